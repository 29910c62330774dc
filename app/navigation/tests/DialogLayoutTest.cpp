// The boat, navigation and antenna dialogs in Chinese and in English: each label has room for its
// text in the dialog's font.
#include "BrelmontAppBase.h"
#include "DiyShipDlg.h"
#include "LabelRoom.h"
#include "NavInfoSetDlg.h"
#include "NavSettingDlg.h"
#include "ReviseAnteDlg.h"
#include "ResourceLibrary.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::test::DialogDriver;

// The parameter is the language number put into theApp: 1 also brings in the English resource
// library, while 0 leaves m_english without a Use call. TearDown restores the global application
// state, so a test here leaves nothing behind for the next one.
class DialogLayoutTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        m_savedIni = theApp.m_strIniFile;
        m_savedLanguage = theApp.m_nLanguage;
        // The settings file is redirected into the temporary folder before a dialog is built, so
        // what a dialog reads or writes through this path stays within the test.
        theApp.m_strIniFile = m_dir.file("Quorvane.ini").c_str();
        theApp.m_nLanguage = GetParam();
        if (GetParam() == 1) {
            ASSERT_TRUE(m_english.Use());
        }
    }
    // Messages still queued are handled first, while the English resources and the test's settings
    // path are still in place.
    void TearDown() override {
        platform::test::Pump();
        m_english.Release();
        theApp.m_strIniFile = m_savedIni;
        theApp.m_nLanguage = m_savedLanguage;
    }

    // Opens the dialog as its command does and checks its labels against its template.
    void Check(const char* name, UINT templateId, const std::function<INT_PTR()>& open) {
        SCOPED_TRACE(name);
        const auto* t = platform::res::FindDialog(m_english.Handle(), MAKEINTRESOURCE(templateId));
        ASSERT_NE(t, nullptr);
        bool shown = false;
        // The script is queued before open() because DoModal does not return until the dialog
        // closes. It captures locals by reference, which holds because the modal loop runs inside
        // this call.
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            shown = true;
            EXPECT_EQ(testing_support::ClippedLabels(static_cast<CDialog*>(d.Dialog()), *t), "");
            d.Cancel();
        });
        open();
        // Without this flag a dialog that failed to open would pass, since the label check sits
        // inside the script.
        EXPECT_TRUE(shown);
    }

    testing_support::TempDir m_dir;
    testing_support::ResourceLibrary m_english;
    CString m_savedIni;
    int m_savedLanguage = 0;
};

TEST_P(DialogLayoutTest, EveryLabelHasRoomForItsText) {
    Check("boat editor", IDD_DIY_SHIP, [] {
        CDiyShipDlg dlg;
        return dlg.DoModal();
    });
    Check("point navigation", IDD_NAV_SETTING, [] {
        CSurveyPointArray points;
        CNavSettingDlg dlg;
        // The dialog keeps a bare pointer, so the array is declared first and outlives it.
        dlg.m_pPoints = &points;
        return dlg.DoModal();
    });
    Check("navigation information", IDD_NAV_INFO_SET, [] {
        CNavInfoSetDlg dlg;
        return dlg.DoModal();
    });
    Check("antenna deviation", CReviseAnteDlg::IDD, [] {
        CReviseAnteDlg dlg;
        return dlg.DoModal();
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogLayoutTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "English" : "Chinese"; });

}  // namespace
