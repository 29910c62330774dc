// Shared set-up of the post-processing dialog tests: the windows half under the offscreen
// platform, the harness's queues and a temporary folder for the files.
#pragma once

#include "BrelmontAppBase.h"
#include "PlatformUi.h"
#include "ResourceLibrary.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace postproc_test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        m_savedLanguage = theApp.m_nLanguage;
        theApp.m_nLanguage = 0;
    }
    void TearDown() override {
        platform::test::Pump();
        theApp.m_nLanguage = m_savedLanguage;
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
    std::string File(const std::string& name) const { return m_dir.file(name); }

    testing_support::TempDir m_dir;
    int m_savedLanguage = 0;
};

// The English resource library as the program's resources, for one test.
class EnglishResources {
public:
    ~EnglishResources() { Release(); }
    // Loads it from the build's program folder; false when it is not there.
    bool Use() {
        if (!m_library.Use()) return false;
        theApp.m_hResDll = m_library.Handle();
        theApp.m_nLanguage = 1;
        return true;
    }
    void Release() {
        if (!m_library.Handle()) return;
        theApp.m_hResDll = nullptr;
        m_library.Release();
    }

private:
    testing_support::ResourceLibrary m_library;
};

// Texts of the message boxes shown so far.
inline std::vector<std::string> MessageTexts() {
    std::vector<std::string> texts;
    for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text.str());
    return texts;
}

// Pixels dark enough to be ink.
inline int DarkPixels(const platform::Image& image, const RECT& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = image.Pixel(x, y);
            if (c != CLR_INVALID && GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) ++count;
        }
    return count;
}

}  // namespace postproc_test
