// The rover configuration dialog against the real receiver control hosted by class id: what it
// shows comes from the control and what OK sets lands in the control.
#include "DKestromOcx.h"
#include "PlatformUi.h"
#include "SetRoverConfigDlg.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// One copy of the control library for the process, in a folder of its own (never the build's).
const std::string& RoverProgramFolder() {
    // The lambda runs on the first call only, so the library is copied once for the whole process.
    // The folder object is never deleted: the library stays loaded across tests, and its folder
    // must not vanish between them.
    static testing_support::TempDir* folder = [] {
        auto* dir = new testing_support::TempDir;
        std::filesystem::copy_file(std::string(SUITE_BIN_DIR) + "/libFalcrest.so", dir->file("libFalcrest.so"));
        return dir;
    }();
    static const std::string path = folder->dir();
    return path;
}

class CRoverHost : public CWnd {
public:
    BOOL CreateTop() {
        return CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    }
    CDKestromOcx m_ocx;
};

class RoverConfigDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        platform::SetConfigDir(config.dir().c_str());
        // The program and module folders are the shared copy, while the configuration folder set
        // above belongs to this one test, so stored settings do not pass from test to test.
        platform::SetProgramDir(RoverProgramFolder().c_str());
        platform::SetModuleDir(RoverProgramFolder().c_str());
        HMODULE module = LoadLibrary("Falcrest.ocx");
        ASSERT_NE(module, nullptr);
        auto reg = reinterpret_cast<LPFNREGISTERSERVER>(GetProcAddress(module, "DllRegisterServer"));
        ASSERT_NE(reg, nullptr);
        // Registration has to come before m_ocx.Create, which finds the control by its class id;
        // the host window in turn must exist first, as it is the control's parent.
        ASSERT_EQ(reg(), S_OK);
        ASSERT_TRUE(host.CreateTop());
        ASSERT_TRUE(host.m_ocx.Create(nullptr, WS_VISIBLE, CRect(0, 0, 100, 30), &host, 1000));
    }
    void TearDown() override {
        // The window goes first, and the pump then handles what its destruction posted while the
        // folders are still set.
        host.DestroyWindow();
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        platform::SetConfigDir(nullptr);
        platform::SetProgramDir(nullptr);
        platform::SetModuleDir(nullptr);
    }

    testing_support::TempDir config;
    // Declared after config, so it is destroyed before the folder is removed.
    CRoverHost host;
};

TEST_F(RoverConfigDlgTest, ShowsTheControlsRoverOptionsAndStoresTheEditedOnesThere) {
    // The arguments are station, module, VRS, elevation mask and base limit; the script below
    // finds them as empty text, External, VRS checked, 10 and LimitBase unchecked.
    host.m_ocx.vSetRoverStation("", 1, 1, 10.0f, 0);
    CSetRoverConfigDlg dlg;
    dlg.m_pOcx = &host.m_ocx;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_ROVER_STATION), "");  // an empty index shows an empty edit
        EXPECT_TRUE(d.IsChecked(IDC_ROVER_EXTERNAL));
        EXPECT_TRUE(d.IsChecked(IDC_ROVER_VRS));
        EXPECT_FALSE(d.IsChecked(IDC_ROVER_LIMITBASE));
        EXPECT_DOUBLE_EQ(std::atof(d.Text(IDC_ROVER_ELEVMASK)), 10.0);
        EXPECT_EQ(d.ComboItems(IDC_ROVER_DIFFORMAT).size(), 6u);
        EXPECT_EQ(d.ComboIndex(IDC_ROVER_DIFFORMAT), 0);
        d.SetText(IDC_ROVER_STATION, "0042");
        d.Click(IDC_ROVER_PDA);
        d.Click(IDC_ROVER_LIMITBASE);
        d.SetText(IDC_ROVER_ELEVMASK, "15.5");
        d.SelectComboIndex(IDC_ROVER_DIFFORMAT, 4);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nDifFormat, 4);
    char text[kKestromOcxTextBuffer] = {};
    // Starting at -1 tells a value the control wrote from one it left alone.
    short module = -1, vrs = -1, limit = -1;
    float mask = 0;
    host.m_ocx.vGetRadioPar(reinterpret_cast<short*>(text), &module, &vrs, &mask, &limit);
    EXPECT_STREQ(text, "0042");
    // Clicking PDA moved the module from 1 to 2; VRS was not touched and stays 1.
    EXPECT_EQ(module, 2);
    EXPECT_EQ(vrs, 1);
    EXPECT_EQ(mask, 15.5f);
    EXPECT_EQ(limit, 1);
}

}  // namespace
