// A child window made without WS_VISIBLE stays hidden when its parent is shown afterwards.
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

namespace {

// Paints two black statics in one popup, one created without WS_VISIBLE, and counts black pixels
// in a capture to see which of them is really drawn before and after the hidden one is shown.
TEST(ChildVisibility, AChildMadeHiddenStaysHiddenWhenItsParentIsShown) {
    platform::EnsureUiRuntime();
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr));
    CStatic hidden, shown;
    ASSERT_TRUE(hidden.Create("", WS_CHILD | SS_BLACKRECT, CRect(10, 10, 50, 50), &parent, 1));
    ASSERT_TRUE(shown.Create("", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, CRect(60, 10, 100, 50), &parent, 2));
    parent.ShowWindow(SW_SHOW);
    // Showing only makes the windows due for painting; the pump lets that happen before the
    // capture.
    platform::test::Pump(50);
    platform::Image img = platform::test::CaptureWindow(&parent);
    EXPECT_EQ(img.CountColor(RGB(0, 0, 0), CRect(10, 10, 50, 50)), 0);
    // The static covers 40 by 40 pixels, 1600 in all, so 1000 leaves room for an edge.
    EXPECT_GT(img.CountColor(RGB(0, 0, 0), CRect(60, 10, 100, 50)), 1000);
    EXPECT_FALSE(hidden.IsWindowVisible());
    // Shown later, it appears.
    hidden.ShowWindow(SW_SHOW);
    platform::test::Pump(50);
    img = platform::test::CaptureWindow(&parent);
    EXPECT_GT(img.CountColor(RGB(0, 0, 0), CRect(10, 10, 50, 50)), 1000);
    parent.DestroyWindow();
}

}  // namespace
