// The ship update on an image: moving the inverting symbol, the navigation circles' flags, the
// scan-line distances and keeping the ship on screen.
#include "MapWindow.h"
#include "Pline.h"
#include "PointNavigation.h"
#include "RealTimeState.h"
#include "ShipTracker.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Puts back the shared values these tests move, for the tests that follow in this program.
struct SharedValuesGuard {
    ~SharedValuesGuard() {
        g_ScanLine = ScanLine();
        g_dOffLine = g_dFromLineStart = g_dToLineEnd = 0.0;
        g_nLineSide = 0;
        g_dNavTargetX = g_dNavTargetY = 0.0;
    }
};

// The ship as a 5 x 5 square at its pixel (1 metre = 1 pixel, x north up, y east right).
void DrawSquareShip(CDC* dc, double north, double east) {
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    const int rop = dc->SetROP2(R2_NOTXORPEN);
    const int px = static_cast<int>(east), py = 100 - static_cast<int>(north);
    for (int y = py - 2; y <= py + 2; ++y) {
        dc->MoveTo(px - 2, y);
        dc->LineTo(px + 3, y);
    }
    dc->SetROP2(rop);
    dc->SelectObject(old);
}

}  // namespace

TEST(ShipTrackerTest, TheShipMovesWithoutLeavingATraceAndHeadingsFollow) {
    SharedValuesGuard guard;
    platform::EnsureUiRuntime();
    platform::ImageDC dc(100, 100);
    ShipTracker ship;
    std::vector<double> headings;
    ship.m_fnDrawShip = [&](CDC* d, double n, double e, double heading) {
        headings.push_back(heading);
        DrawSquareShip(d, n, e);
    };
    EXPECT_FALSE(ship.UpdateShip(&dc, 50, 20, 0, 30, nullptr, FALSE));
    platform::Image first = dc.Capture();
    EXPECT_NE(first.Pixel(20, 50), kWhite);
    EXPECT_EQ(first.CountColor(kWhite), 100 * 100 - 25);

    ship.UpdateShip(&dc, 60, 70, 0, 45, nullptr, FALSE);
    platform::Image second = dc.Capture();
    EXPECT_EQ(second.Pixel(20, 50), kWhite);  // the old ship is gone
    EXPECT_NE(second.Pixel(70, 40), kWhite);
    EXPECT_EQ(second.CountColor(kWhite), 100 * 100 - 25);
    EXPECT_EQ(ship.m_nShipDrawn, 2);
    // Drawn at 30, then erased at 30 and drawn at 45.
    EXPECT_EQ(headings, (std::vector<double>{30, 30, 45}));
}

TEST(ShipTrackerTest, NavigationCirclesRepaintOnlyWhenTheBoatCrossesThemAndTheLineFollows) {
    SharedValuesGuard guard;
    platform::EnsureUiRuntime();
    platform::ImageDC dc(100, 100);
    PointNavigation nav;
    nav.m_bNavigating = 1;
    nav.SetTarget(0, 0);
    nav.m_dPreviewRadius = 150;
    nav.m_dAlertRadius = 100;
    EXPECT_DOUBLE_EQ(g_dNavTargetX, 0.0);

    ShipTracker ship;
    int lines = 0;
    ship.m_fnDrawNavLine = [&](CDC*, double, double, double, double) { ++lines; };
    const struct {
        double x;
        BOOL repaint;
        int preview, alert;
    } steps[] = {{200, FALSE, 0, 0}, {160, FALSE, 0, 0}, {150, TRUE, 1, 0}, {120, FALSE, 1, 0},
                 {100, TRUE, 1, 1},  {99, FALSE, 1, 1},  {300, TRUE, 0, 0}};
    for (const auto& s : steps) {
        EXPECT_EQ(ship.UpdateShip(&dc, s.x, 0, 0, 0, &nav, FALSE), s.repaint) << s.x;
        EXPECT_EQ(nav.m_bInPreview, s.preview) << s.x;
        EXPECT_EQ(nav.m_bInAlert, s.alert) << s.x;
    }
    // One line at the first update, then one erased and one drawn at each.
    EXPECT_EQ(lines, 1 + 2 * 6);

    nav.m_bShowLine = 0;
    ship.UpdateShip(&dc, 10, 0, 0, 0, &nav, FALSE);
    EXPECT_EQ(lines, 13);
}

TEST(ShipTrackerTest, ScanLineDistancesAndSide) {
    SharedValuesGuard guard;
    g_ScanLine = ScanLine{0, 0, 0, 100, true};  // a line running east from the origin
    const struct {
        double x, y;
        double off, fromStart, toEnd;
        int side;
    } cases[] = {
        {30, 40, 30, 50, std::hypot(30, 60), 1},
        {-30, 40, 30, 50, std::hypot(30, 60), -1},
        {0, 50, 0, 50, 50, 0},
    };
    for (const auto& c : cases) {
        ComputeScanLineValues(c.x, c.y);
        EXPECT_NEAR(g_dOffLine, c.off, 1e-9);
        EXPECT_EQ(g_nLineSide, c.side) << c.x;
        EXPECT_NEAR(g_dFromLineStart, c.fromStart, 1e-9);
        EXPECT_NEAR(g_dToLineEnd, c.toEnd, 1e-9);
    }
    ShipTracker ship;
    ship.UpdateShip(nullptr, 30, 40, 0, 0, nullptr, FALSE);
    EXPECT_EQ(g_nLineSide, 1);
}

TEST(KeepShipInViewTest, RecentresAtTenPixelsFromAnEdgeButNotAtEleven) {
    RECT rc{0, 0, 400, 300};
    MapWindow base = MakeInitialMapWindow(&rc);
    base.dMinX = 1000;
    base.dMinY = 500;
    base.dZoom = 2;  // 2 pixels a metre
    base = FitMapWindowToClient(base, 400, 300);
    // (north, east) of a ship at pixel (px, py).
    auto at = [&](int px, int py) { return std::pair<double, double>{1000 + (300 - py) / 2.0, 500 + px / 2.0}; };
    const struct {
        int px, py;
        bool moves;
    } cases[] = {{11, 150, false}, {10, 150, true},  {389, 150, false}, {390, 150, true},
                 {200, 11, false}, {200, 10, true},  {200, 289, false}, {200, 290, true},
                 {-50, 150, true}, {200, 400, true}, {200, 150, false}};
    for (const auto& c : cases) {
        MapWindow mw = base;
        const auto [x, y] = at(c.px, c.py);
        EXPECT_EQ(KeepShipInView(mw, x, y, 0) != FALSE, c.moves) << c.px << "," << c.py;
        if (c.moves) {
            const CPoint p = MapWorldToScreen(mw, x, y);
            EXPECT_EQ(p.x, 200);
            EXPECT_EQ(p.y, 150);
            EXPECT_DOUBLE_EQ(mw.Scale(), 2.0);
            EXPECT_DOUBLE_EQ(mw.dMaxY - mw.dMinY, 200.0);
        } else {
            EXPECT_DOUBLE_EQ(mw.dMinX, base.dMinX);
        }
    }
    MapWindow mw = base;
    const auto [x, y] = at(-50, 150);
    EXPECT_TRUE(KeepShipInView(mw, x, y, 2));  // follow-the-mouse still keeps the ship
    mw = base;
    EXPECT_FALSE(KeepShipInView(mw, x, y, 3));
    EXPECT_DOUBLE_EQ(mw.dMinY, base.dMinY);
}
