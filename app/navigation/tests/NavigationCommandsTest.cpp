// The point-navigation and heading-control commands through their dialogs.
#include "NavigationCommands.h"
#include "PointNavigation.h"
#include "RealTimeState.h"
#include "TestHarness.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

// Runs the point-navigation command through its real dialog and checks what reaches the
// PointNavigation object and the global target. The target starts at zero for each test, so a
// later non-zero value can only come from the command.
class NavigationCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        g_dPosX = 1000.0;
        g_dPosY = 2000.0;
        g_dNavTargetX = g_dNavTargetY = 0.0;
    }
};

}  // namespace

TEST_F(NavigationCommandsTest, OkTakesTheTargetAndCirclesAndStartsNavigation) {
    PointNavigation nav;
    nav.m_dPreviewRadius = 150.0;
    nav.m_dAlertRadius = 100.0;
    nav.m_dTargetX = 12.5;
    // Filled inside the script, because the fields can be read only while the dialog is open, and
    // compared after it has closed.
    CString shownX, shownPreview;
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        shownX = d.Text(IDC_NAV_X);
        shownPreview = d.Text(IDC_NAV_PREVVALUE);
        // The click toggles the box, so it is sent only when custom mode is off; the coordinate
        // fields accept input only in that mode.
        if (!d.IsChecked(IDC_NAV_CUSTOM)) d.Click(IDC_NAV_CUSTOM);
        d.SetText(IDC_NAV_X, "3456789.1234");
        d.SetText(IDC_NAV_Y, "512345.5");
        d.SetText(IDC_NAV_PREVVALUE, "80.5");
        d.SetText(IDC_NAV_ALERTVALUE, "30");
        d.Ok();
    });
    ASSERT_EQ(RunPointNavigation(nav, nullptr), IDOK);
    // The current values are shown with four decimals for coordinates and two for radii.
    EXPECT_STREQ(shownX, "12.5000");
    EXPECT_STREQ(shownPreview, "150.00");
    EXPECT_EQ(nav.m_bNavigating, 1);
    EXPECT_DOUBLE_EQ(nav.m_dTargetX, 3456789.1234);
    EXPECT_DOUBLE_EQ(nav.m_dTargetY, 512345.5);
    EXPECT_DOUBLE_EQ(nav.m_dTargetH, 0.0);
    // An accepted target goes both into the object and into the globals that the navigation panel
    // reads.
    EXPECT_DOUBLE_EQ(g_dNavTargetX, 3456789.1234);
    EXPECT_DOUBLE_EQ(g_dNavTargetY, 512345.5);
    EXPECT_DOUBLE_EQ(nav.m_dPreviewRadius, 80.5);
    EXPECT_DOUBLE_EQ(nav.m_dAlertRadius, 30.0);
}

TEST_F(NavigationCommandsTest, CancelLeavesNavigationAsItWas) {
    PointNavigation nav;
    nav.m_dTargetX = 5.0;
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        if (!d.IsChecked(IDC_NAV_CUSTOM)) d.Click(IDC_NAV_CUSTOM);
        d.SetText(IDC_NAV_X, "99");
        d.Cancel();
    });
    EXPECT_EQ(RunPointNavigation(nav, nullptr), IDCANCEL);
    EXPECT_EQ(nav.m_bNavigating, 0);
    EXPECT_DOUBLE_EQ(nav.m_dTargetX, 5.0);
    // The global stays at zero rather than taking the object's old 5.0, so a cancelled dialog
    // publishes nothing at all.
    EXPECT_DOUBLE_EQ(g_dNavTargetX, 0.0);
}
