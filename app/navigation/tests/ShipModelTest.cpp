// Ship outline files, the chart's ship model and its drawing, the navigation marks and the
// preview's fit: real files in temporary folders and real pictures.
#include "ShipModel.h"
#include "ShipShape.h"
#include "StaticShipView.h"

#include "PlatformUi.h"
#include "TestSupport.h"
#include "UiRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

struct Line4 {
    double x1, y1, x2, y2;
};

std::vector<std::pair<double, double>> Outline(const ShipShape& s) {
    std::vector<std::pair<double, double>> out;
    for (INT_PTR k = 0; k < s.outline.GetSize(); ++k) out.emplace_back(s.outline[k].x, s.outline[k].y);
    return out;
}

std::vector<std::vector<double>> Lines(const ShipShape& s) {
    std::vector<std::vector<double>> out;
    for (POSITION p = s.lines.GetHeadPosition(); p;) {
        const ship_line& l = s.lines.GetNext(p);
        out.push_back({l.x1, l.y1, l.x2, l.y2});
    }
    return out;
}

std::vector<std::vector<double>> Circles(const ShipShape& s) {
    std::vector<std::vector<double>> out;
    for (POSITION p = s.circles.GetHeadPosition(); p;) {
        const ship_circle& c = s.circles.GetNext(p);
        out.push_back({c.cx, c.cy, c.r});
    }
    return out;
}

// A chart over a 400 x 400 picture: survey (0, 0) at the bottom-left, the given pixels per metre.
class ShipChart : public CChartViewBase {
public:
    explicit ShipChart(double pixelsPerMetre = 1.0) {
        RECT rc{0, 0, 400, 400};
        mw = MakeInitialMapWindow(&rc);
        mw.dZoom = pixelsPerMetre;
    }
    MapWindow mw;
    void GetMapWindow(MapWindow* out) const override { *out = mw; }
    CWnd* GetChartWnd() override { return nullptr; }
    int GetFixNumber() const override { return 0; }
};

// Colours of the pixels around p: a drawn line may land a pixel off a computed point, an ellipse's
// edge up to two pixels inside its bounding square.
bool AnyNear(const platform::Image& img, CPoint p, COLORREF colour, int reach = 1) {
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (img.Pixel(p.x + dx, p.y + dy) == colour) return true;
    return false;
}

class ShipFileTest : public ::testing::Test {
protected:
    TempDir dir;
    CString Write(const char* name, const std::string& text) {
        const std::string path = dir.file(name);
        WriteBytes(path, text);
        return CString(path.c_str());
    }
};

TEST_F(ShipFileTest, WritesTheCurrentFormatAndReadsItBackWithSegmentsAndCirclesReversed) {
    ShipShape shape;
    shape.outline.Add(CFloatPoint(0, 30));
    shape.outline.Add(CFloatPoint(-5.5, -30));
    shape.outline.Add(CFloatPoint(5.25, -30));
    shape.lines.AddTail(ship_line{0, 30, 0, -30});
    shape.lines.AddTail(ship_line{-1, 2, 3, -4});
    shape.circles.AddTail(ship_circle{0, 0, 5});
    shape.circles.AddTail(ship_circle{1, 2, 0.5});
    const CString path = dir.file("boat.shp").c_str();
    ASSERT_TRUE(WriteShipFile(path, shape));
    EXPECT_EQ(ReadBytes(path.GetString()),
              "version:1\r\npline:3\r\n0.000,30.000\r\n-5.500,-30.000\r\n5.250,-30.000\r\n"
              "line:0.000,30.000,0.000,-30.000\r\nline:-1.000,2.000,3.000,-4.000\r\n"
              "circle:0.000,0.000,5.000\r\ncircle:1.000,2.000,0.500\r\n");

    ShipShape read;
    int bad = -1;
    ASSERT_TRUE(ReadShipFile(path, read, &bad));
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(Outline(read), Outline(shape));
    EXPECT_EQ(Lines(read), (std::vector<std::vector<double>>{{-1, 2, 3, -4}, {0, 30, 0, -30}}));
    EXPECT_EQ(Circles(read), (std::vector<std::vector<double>>{{1, 2, 0.5}, {0, 0, 5}}));

    // An outline without points writes no "pline" block.
    ShipShape circleOnly;
    circleOnly.circles.AddTail(ship_circle{0, 0, 4});
    ASSERT_TRUE(WriteShipFile(path, circleOnly));
    EXPECT_EQ(ReadBytes(path.GetString()), "version:1\r\ncircle:0.000,0.000,4.000\r\n");
}

TEST_F(ShipFileTest, ReadsOlderAndOddFilesLineByLine) {
    using Pts = std::vector<std::pair<double, double>>;
    struct Case {
        const char* name;
        std::string text;
        Pts outline;
        size_t lines, circles;
        int bad;
    };
    const Case cases[] = {
        {"version 0 triangle", "3\n0 10\n-5 -10\n5 -10\n", {{0, 10}, {-5, -10}, {5, -10}}, 0, 0, 0},
        {"version 0 then items", "2\r\n1 2\r\n3 4\r\nline:0,1,2,3\r\ncircle:0,0,1\r\n", {{1, 2}, {3, 4}}, 1, 1, 0},
        {"one circle only", "version:1\ncircle:0,0,4\n", {}, 0, 1, 0},
        // A capital V is not "vers": the first line is a (bad) point count, "pline" is not read.
        {"capital V", "Version:1\npline:1\n1,2\nline:0,0,1,1\n", {}, 1, 0, 1},
        {"pline blocks append", "version:1\npline:1\n1,1\nsomething else\npline:2\n2,2\n3,3\n",
         {{1, 1}, {2, 2}, {3, 3}}, 0, 0, 0},
        {"pline count past the end", "version:1\npline:5\n1,1\n", {{1, 1}}, 0, 0, 0},
        // A bad number line keeps the values before it and the rest of the file is read.
        {"bad point keeps the last values", "version:1\npline:3\n1,2\nx,y\n5,6\ncircle:0,0,1\n",
         {{1, 2}, {1, 2}, {5, 6}}, 0, 1, 1},
        {"empty file", "", {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShipShape shape;
        shape.outline.Add(CFloatPoint(99, 99));  // replaced by the read
        int bad = -1;
        ASSERT_TRUE(ReadShipFile(Write("case.shp", c.text), shape, &bad));
        EXPECT_EQ(Outline(shape), c.outline);
        EXPECT_EQ(Lines(shape).size(), c.lines);
        EXPECT_EQ(Circles(shape).size(), c.circles);
        EXPECT_EQ(bad, c.bad);
    }
}

TEST_F(ShipFileTest, MissingFileLeavesShapeAndModelUnchanged) {
    ShipShape shape;
    shape.outline.Add(CFloatPoint(1, 2));
    EXPECT_FALSE(ReadShipFile(dir.file("absent.shp").c_str(), shape));
    EXPECT_EQ(Outline(shape), (std::vector<std::pair<double, double>>{{1, 2}}));

    ShipModel missing(CString(dir.file("absent.shp").c_str()));
    EXPECT_EQ(missing.m_Shape.outline.GetSize(), 7);  // the built-in hull
    EXPECT_FALSE(missing.LoadFromFile(dir.file("absent.shp").c_str()));
    EXPECT_EQ(missing.m_Shape.outline.GetSize(), 7);

    ShipModel empty(Write("empty.shp", ""));
    EXPECT_TRUE(empty.m_Shape.IsEmpty());
}

TEST_F(ShipFileTest, CopyIntoKeelmarkWritesTextModeLinesAndSkipsAnUnreadableSource) {
    const CString source = Write("a.shp", "version:1\npline:1\n1.000,2.000\r\ncircle:0,0,4");
    const CString target = dir.file("Keelmark.dat").c_str();
    ASSERT_TRUE(CopyShipFile(source, target));
    EXPECT_EQ(ReadBytes(target.GetString()), "version:1\r\npline:1\r\n1.000,2.000\r\ncircle:0,0,4\r\n");

    EXPECT_FALSE(CopyShipFile(dir.file("absent.shp").c_str(), target));
    EXPECT_EQ(ReadBytes(target.GetString()), "version:1\r\npline:1\r\n1.000,2.000\r\ncircle:0,0,4\r\n");
}

TEST(ShipModelTest, DefaultHull) {
    ShipModel m;
    EXPECT_EQ(m.m_dScale, 1.0);
    EXPECT_EQ(m.m_crColor, 255u);
    EXPECT_EQ(m.m_nWidth, 1);
    EXPECT_EQ(m.m_nSizeMode, 0);
    EXPECT_EQ(Outline(m.m_Shape), (std::vector<std::pair<double, double>>{
                                      {0, 30}, {-5, 15}, {-10, 0}, {-6, -30}, {6, -30}, {10, 0}, {5, 15}}));
    EXPECT_EQ(Lines(m.m_Shape), (std::vector<std::vector<double>>{{0, 30, 0, -30}, {-10, 0, 10, 0}}));
    EXPECT_EQ(Circles(m.m_Shape), (std::vector<std::vector<double>>{{0, 0, 5}}));
}

TEST(ShipModelTest, TransformPointTurnsByTheHeadingAndScalesScreenSizedShips) {
    ShipChart chart(2.0);
    ShipModel m;
    struct Case {
        double x, y, heading;
        double north, east;
    };
    const Case cases[] = {
        {0, 30, 0, 130, 200},    // bow north
        {10, 0, 0, 100, 210},    // starboard east
        {0, 30, 90, 100, 230},   // bow east
        {10, 0, 90, 90, 200},    // starboard south
        {0, 30, 180, 70, 200},   // bow 30 m south
    };
    for (const Case& c : cases) {
        const CFloatPoint p = m.TransformPoint(&chart, c.x, c.y, 100, 200, c.heading);
        EXPECT_NEAR(p.x, c.north, 1e-9) << c.x << "," << c.y << " at " << c.heading;
        EXPECT_NEAR(p.y, c.east, 1e-9) << c.x << "," << c.y << " at " << c.heading;
    }
    // Screen size: ship units are pixels, truncated, then metres at 2 pixels a metre.
    m.m_nSizeMode = 1;
    const CFloatPoint p = m.TransformPoint(&chart, 0, 30.7, 100, 200, 0);
    EXPECT_NEAR(p.x, 115, 1e-9);
}

TEST(ShipModelTest, DrawsTheTurnedOutlineAndASecondDrawingRemovesIt) {
    platform::EnsureUiRuntime();
    ShipChart chart;
    ShipModel m;
    const COLORREF red = RGB(255, 0, 0);
    platform::ImageDC dc(400, 400);
    const platform::Image blank = dc.Capture();

    m.Draw(&dc, &chart, 200, 200, 90);
    platform::Image once = dc.Capture();
    // Heading 90: the bow point (0, 30) lies 30 m east of the position, the stern corners west.
    EXPECT_TRUE(AnyNear(once, chart.WorldToScreen(200, 230), red));
    EXPECT_TRUE(AnyNear(once, chart.WorldToScreen(200 - 6, 170), red));
    EXPECT_TRUE(AnyNear(once, chart.WorldToScreen(200 + 6, 170), red));
    // Nothing at the heading-0 bow (30 m north), outside the hull.
    EXPECT_EQ(once.CountColor(red, RECT{195, 160, 206, 175}), 0);
    // The circle of radius 5 around the centre.
    EXPECT_TRUE(AnyNear(once, CPoint(200, 200 - 5), red));

    m.Draw(&dc, &chart, 200, 200, 90);
    EXPECT_EQ(dc.Capture().CountDifferences(blank), 0);
}

TEST(ShipModelTest, CircleOnlyShipDrawsTheCircleAndPositionWithoutOutline) {
    platform::EnsureUiRuntime();
    TempDir dir;
    WriteBytes(dir.file("c.shp"), "version:1\ncircle:0,0,4\n");
    ShipChart chart(5.0);
    ShipModel m(CString(dir.file("c.shp").c_str()));
    m.m_crColor = RGB(0, 0, 255);
    platform::ImageDC dc(400, 400);
    m.Draw(&dc, &chart, 40, 40, 0);
    const platform::Image img = dc.Capture();
    const CPoint c = chart.WorldToScreen(40, 40);
    EXPECT_TRUE(AnyNear(img, CPoint(c.x + 20, c.y), RGB(0, 0, 255), 2));  // 4 m at 5 px a metre
    // The position pixel (blue) and the red centre pixel, both inverting: ~(blue ^ red) is green.
    EXPECT_EQ(img.Pixel(c.x, c.y), RGB(0, 255, 0));
    // No outline: the hull's bow (30 m at 5 px a metre) would be 150 px up.
    EXPECT_EQ(img.CountColor(RGB(0, 0, 255), RECT{c.x - 60, 0, c.x + 60, c.y - 30}), 0);
}

TEST(ShipModelTest, NavigationLineAndCircleInvert) {
    platform::EnsureUiRuntime();
    ShipChart chart(2.0);
    platform::ImageDC dc(400, 400);
    const platform::Image blank = dc.Capture();
    DrawNavCircle(&dc, &chart, 100, 100, 10, PS_SOLID, RGB(0, 128, 0));
    ShipModel::DrawLine(&dc, &chart, 50, 50, 50, 150, PS_SOLID, RGB(0, 0, 255));
    platform::Image img = dc.Capture();
    const CPoint c = chart.WorldToScreen(100, 100);
    EXPECT_TRUE(AnyNear(img, CPoint(c.x + 20, c.y), RGB(0, 128, 0), 2));
    EXPECT_EQ(img.Pixel(c.x, c.y), RGB(255, 255, 255));  // hollow
    EXPECT_GT(img.CountColor(RGB(0, 0, 255)), 150);
    DrawNavCircle(&dc, &chart, 100, 100, 10, PS_SOLID, RGB(0, 128, 0));
    ShipModel::DrawLine(&dc, &chart, 50, 50, 50, 150, PS_SOLID, RGB(0, 0, 255));
    EXPECT_EQ(dc.Capture().CountDifferences(blank), 0);
}

TEST(ShipPreviewTest, FitsTheExtentWithIntegerScalesAndSkipsDegenerateAxes) {
    ShipModel hull;  // x -10..10, y -30..30 (the circle inside)
    ShipPreviewFit fit = FitShipPreview(hull.m_Shape, 216, 216);
    ASSERT_TRUE(fit.valid);
    EXPECT_EQ(fit.scale, 3);  // min(200 / 20, 200 / 60)
    EXPECT_EQ(fit.Map(0, 30), CPoint(34, 184));  // the bow at the bottom
    EXPECT_EQ(fit.Map(-10, -30), CPoint(4, 4));

    ShipShape vertical;
    vertical.lines.AddTail(ship_line{2, 0, 2, 10});
    fit = FitShipPreview(vertical, 116, 116);
    ASSERT_TRUE(fit.valid);
    EXPECT_EQ(fit.scale, 10);

    EXPECT_FALSE(FitShipPreview(ShipShape(), 116, 116).valid);
    ShipShape dot;
    dot.outline.Add(CFloatPoint(1, 1));
    EXPECT_FALSE(FitShipPreview(dot, 116, 116).valid);
}

TEST(ShipPreviewTest, DrawsTheClosedOutlineInRed) {
    platform::EnsureUiRuntime();
    ShipModel hull;
    platform::ImageDC dc(216, 216);
    DrawShipPreview(&dc, hull.m_Shape, 216, 216);
    const platform::Image img = dc.Capture();
    const COLORREF red = RGB(255, 0, 0);
    const ShipPreviewFit fit = FitShipPreview(hull.m_Shape, 216, 216);
    // The closing edge from (5, 15) back to the bow (0, 30), and the circle's left edge.
    EXPECT_TRUE(AnyNear(img, fit.Map(2.5, 22.5), red));
    EXPECT_TRUE(AnyNear(img, fit.Map(-5, 0), red));
}

}  // namespace
