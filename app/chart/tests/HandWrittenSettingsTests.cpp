// Settings files as users write them by hand (one key, keys in another order): the dialogs read a
// missing key as they read a missing file.
#include "AxesDlg.h"
#include "BrelmontAppBase.h"
#include "testing/AppIniTest.h"
#include "GlobalDisplayPage.h"
#include "PropertySheetWithLogoDlg.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;

class HandWrittenSettingsTest : public AppIniTest {
protected:
    void Write(const char* text) { testing_support::WriteBytes(dir.file("Quorvane.ini"), text); }
    // The axis dialog's start point and name as shown.
    std::vector<CString> AxisShown() {
        std::vector<CString> shown;
        CAxesDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            shown = {d.Text(IDC_CHART_NAME), d.Text(IDC_AXIS_FROMX), d.Text(IDC_AXIS_FROMY), d.Text(IDC_AXIS_TOX)};
            d.Cancel();
        });
        dlg.DoModal();
        return shown;
    }
};

TEST_F(HandWrittenSettingsTest, TheAxisDialogReadsMissingKeysAsAMissingFile) {
    const std::vector<CString> none = AxisShown();
    EXPECT_EQ(none, (std::vector<CString>{"", "0", "0", "0"}));
    Write("[MainApp]\nLanguage=1\n");
    EXPECT_EQ(AxisShown(), none);
    Write("[Axes Setting]\nToX=10\nName=A1\n");
    EXPECT_EQ(AxisShown(), (std::vector<CString>{"A1", "0", "0", "10"}));
}

TEST_F(HandWrittenSettingsTest, TheTipsBoxShowsWhatTheStartUpDoesWithoutTheKey) {
    Write("[MainApp]\r\nLanguage=1\r\n");
    struct Page : CGlobalDisplayPage {
        using CGlobalDisplayPage::ReadSettings;
    } page;
    page.ReadSettings(theApp.m_strIniFile);
    // No "Startup": the tip of the day does not open at start, so the box is not ticked.
    EXPECT_EQ(page.m_bTips, 0);
    Write("[Day Tips]\r\nStartup=1\r\n");
    page.ReadSettings(theApp.m_strIniFile);
    EXPECT_EQ(page.m_bTips, 1);
}

}  // namespace
