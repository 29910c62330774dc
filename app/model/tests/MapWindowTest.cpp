// The chart's world-to-screen record and its mapping.
#include "MapWindow.h"

#include <gtest/gtest.h>

namespace {

// World x is north and runs up the screen, world y is east and runs to the right. At one pixel per
// unit, (768, 1024) is therefore the top right corner, pixel (1024, 0).
TEST(MapWindow, FreshRecordPutsTheSurveyOriginAtTheBottomLeft) {
    const RECT rc{0, 0, 1024, 768};
    const MapWindow mw = MakeInitialMapWindow(&rc);
    EXPECT_EQ(MapWorldToScreen(mw, 0, 0), CPoint(0, 768));
    EXPECT_EQ(MapWorldToScreen(mw, 768, 1024), CPoint(1024, 0));
    EXPECT_DOUBLE_EQ(mw.dMaxY, 1024.0);
    EXPECT_DOUBLE_EQ(mw.dMaxX, 768.0);

    const MapWindow fallback = MakeInitialMapWindow(nullptr);
    EXPECT_EQ(fallback.rcClient.right, 1024);
    EXPECT_EQ(fallback.rcClient.bottom, 768);
    const RECT small{0, 0, 300, 200};
    EXPECT_DOUBLE_EQ(MakeInitialMapWindow(&small).dMaxX, 200.0);
}

TEST(MapWindow, PixelsAreTruncatedTowardZeroAndScreenToWorldIsExact) {
    MapWindow mw;
    mw.dZoom = 2.0;
    mw.dMinY = 100.0;
    mw.dMinX = 50.0;
    // 0.9 pixel either side of the left edge both land on pixel 0.
    EXPECT_EQ(MapWorldToScreen(mw, 50.0, 100.45).x, 0);
    // (99.55 - 100) * 2 = -0.9, which truncation turns into 0; rounding down would give -1.
    EXPECT_EQ(MapWorldToScreen(mw, 50.0, 99.55).x, 0);
    EXPECT_EQ(MapWorldToScreen(mw, 50.0, 101.0).x, 2);
    EXPECT_EQ(MapWorldToScreenLength(mw, 1.9), 3);

    double x = 0, y = 0;
    MapScreenToWorld(mw, 0, mw.rcClient.bottom, &x, &y);
    EXPECT_DOUBLE_EQ(x, 50.0);
    EXPECT_DOUBLE_EQ(y, 100.0);
    // Three pixels right and five up at two pixels per unit: y = 100 + 3/2 and x = 50 + 5/2.
    MapScreenToWorld(mw, 3, mw.rcClient.bottom - 5, &x, &y);
    EXPECT_DOUBLE_EQ(x, 52.5);
    EXPECT_DOUBLE_EQ(y, 101.5);
    EXPECT_DOUBLE_EQ(MapScreenToWorldLength(mw, 5), 2.5);
}

TEST(MapWindow, FittingToAClientAreaKeepsTheNearEdgesAndDerivesTheFarOnes) {
    MapWindow mw;
    mw.dMinY = 10.0;
    mw.dMinX = 20.0;
    mw.dMaxY = mw.dMaxX = 12345.0;  // whatever the caller left there
    mw.dZoom = 4.0;
    mw.dFactor2 = 0.5;
    const MapWindow fitted = FitMapWindowToClient(mw, 800, 600);
    EXPECT_EQ(fitted.rcClient.right, 800);
    EXPECT_EQ(fitted.rcClient.left, 0);
    // The scale in force is dZoom times dFactor2, 4 * 0.5 = 2 pixels per unit, so 800 pixels span
    // 400 units and 600 span 300.
    EXPECT_DOUBLE_EQ(fitted.dMaxY - fitted.dMinY, 800 / 2.0);
    EXPECT_DOUBLE_EQ(fitted.dMaxX, 20.0 + 300.0);
}

}  // namespace
