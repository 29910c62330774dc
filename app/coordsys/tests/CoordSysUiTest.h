// The fixture of the dialog tests: the Qt offscreen runtime, the harness reset, a temporary
// program folder with the application's data-file paths in it, Chinese texts.
#pragma once

#include "BrelmontAppBase.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CoordSysUiTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        m_savedProgramDir = platform::ProgramDir();
        platform::SetProgramDir(m_dir.dir().c_str());
        theApp.m_nLanguage = 0;
        theApp.m_hResDll = nullptr;
        theApp.m_strIniFile = m_dir.file("Quorvane.ini").c_str();
        theApp.m_strDatumFile = m_dir.file("Cavrel.dat").c_str();
    }
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        platform::SetProgramDir(m_savedProgramDir);
    }
    std::string File(const char* name) const { return m_dir.file(name); }
    // The texts of the message boxes shown so far.
    static std::vector<std::string> Messages() {
        std::vector<std::string> texts;
        for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text.GetString());
        return texts;
    }

    testing_support::TempDir m_dir;
    CString m_savedProgramDir;
};
