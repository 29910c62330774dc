// The fixture of dialog tests that read and write the main settings file: the offscreen runtime,
// the harness reset, and the application's settings path in a temporary folder of its own.
#pragma once

#include "BrelmontAppBase.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

class AppIniTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedIni = theApp.m_strIniFile;
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
    }
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
    }
    testing_support::TempDir dir;
    CString savedIni;
};
