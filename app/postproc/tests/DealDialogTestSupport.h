// Common set-up of the post-processing dialog tests: the offscreen windows, a fresh harness, a
// temporary program folder with an empty parameter file, and the Chinese interface.
#pragma once

#include "BrelmontAppBase.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

// Tests run against the one global theApp, so the two settings changed here are saved first and
// put back afterwards, or they would leak into the next test.
class DealDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        platform::SetProgramDir(tmp.dir().c_str());
        par = tmp.file("Quorvane.par");
        // Empty, so a key found later was stored by the dialog under test.
        testing_support::WriteBytes(par, "");
        savedPar = theApp.m_strParFile;
        savedLanguage = theApp.m_nLanguage;
        theApp.m_strParFile = par.c_str();
        theApp.m_nLanguage = 0;
    }
    void TearDown() override {
        theApp.m_strParFile = savedPar;
        theApp.m_nLanguage = savedLanguage;
        // The member tmp outlives TearDown, so the program folder is released before the temporary
        // one goes.
        platform::SetProgramDir(nullptr);
        platform::test::Pump();
        // A script that forgets to close its dialog fails its test here.
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
    std::string File(const std::string& name, const std::string& bytes) {
        std::string path = tmp.file(name);
        testing_support::WriteBytes(path, bytes);
        return path;
    }
    std::string Read(const std::string& name) { return testing_support::ReadBytes(tmp.file(name)); }
    static CString Setting(const std::string& file, const char* section, const char* key) {
        char buffer[260] = {};
        GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, file.c_str());
        return CString(buffer);
    }

    testing_support::TempDir tmp;
    std::string par;
    CString savedPar;
    int savedLanguage = 0;
};
