// The heading-control command through its dialog.
#include "ControlHeading.h"
#include "RealTimeState.h"
#include "TestHarness.h"
#include "resource.h"

#include <gtest/gtest.h>

// The first run confirms with OK and the second cancels. The second relies on the mode the first
// one left, so their order matters.
TEST(ControlHeadingTest, TakesTheModeAndCorrectionOnOkOnly) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    g_nHeadingMode = 0;
    g_dManualHeading = 0.0;
    g_bHeadingCorr = 1;
    g_dHeadingCorr = 1.5;
    CString shownCorrection;
    // Queued before the dialog opens, since RunControlHeading does not return until it is closed.
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        shownCorrection = d.Text(IDC_COURSE_CORRECT);
        d.Click(IDC_COURSE_MANUAL);
        d.SetText(IDC_COURSE_ANGLE, "87.5");
        d.SetText(IDC_COURSE_CORRECT, "-2.25");
        d.Ok();
    });
    ASSERT_EQ(RunControlHeading(), IDOK);
    // Captured before the script typed anything, so this is the stored 1.5 as the dialog formats
    // it.
    EXPECT_STREQ(shownCorrection, "1.50");
    EXPECT_EQ(g_nHeadingMode, 3);
    EXPECT_DOUBLE_EQ(g_dManualHeading, 87.5);
    EXPECT_EQ(g_bHeadingCorr, 1);
    EXPECT_DOUBLE_EQ(g_dHeadingCorr, -2.25);

    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        d.Click(IDC_COURSE_AUTO);
        d.Cancel();
    });
    EXPECT_EQ(RunControlHeading(), IDCANCEL);
    // Still manual: the click on automatic was dropped with the cancel.
    EXPECT_EQ(g_nHeadingMode, 3);
}
