// The chart object base: its project-file head, the edit mark, and the drawing context's clipping
// and segment intersections.
#include "ChartTestSupport.h"
#include "Graph.h"
#include "GraphDrawContext.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Shared base for the chart tests: it starts the UI runtime and supplies a temporary directory for
// the archives that StoreObjects and LoadObjects work with.
class GraphTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureUiRuntime(); }
    testing_support::TempDir dir;
};

TEST_F(GraphTest, HeadIsStoredInFileOrderAfterTheClassTagAndLoadsBack) {
    CGraph g;
    // Each field gets a value unlike its neighbours', and some are negative, so swapped fields or
    // a lost sign would show in the byte comparison.
    g.m_bDeleted = TRUE;
    g.m_crColor = 0x00112233;
    g.m_crFill = 0x00445566;
    g.m_nPenWidth = 3;
    g.m_nPenStyle = PS_DOT;
    g.m_nReservedB = 7;
    g.m_nReservedA = -5;
    g.m_nDrawMode = R2_NOTXORPEN;
    g.m_ptFirst = POINT{1, -2};
    g.m_ptSecond = POINT{300, 400};
    const std::string bytes = StoreObjects(dir, {&g});

    // Pen width before pen style, reserved B before reserved A, the points as raw pairs.
    const std::string expected = ClassTag("CGraph") + Le32(1) + Le32(0x00112233) + Le32(0x00445566) + Le16(3) +
                                 Le16(PS_DOT) + Le16(7) + Le32(static_cast<uint32_t>(-5)) + Le32(10) + Le32(1) +
                                 Le32(static_cast<uint32_t>(-2)) + Le32(300) + Le32(400);
    EXPECT_EQ(bytes, expected);

    std::vector<CObject*> loaded = LoadObjects(dir, bytes, 1);
    ASSERT_TRUE(loaded[0]->IsKindOf(RUNTIME_CLASS(CGraph)));
    auto* back = static_cast<CGraph*>(loaded[0]);
    EXPECT_TRUE(back->IsDeleted());
    EXPECT_EQ(back->m_crFill, 0x00445566u);
    EXPECT_EQ(back->m_nPenWidth, 3);
    EXPECT_EQ(back->m_nPenStyle, PS_DOT);
    EXPECT_EQ(back->m_nReservedA, -5);
    EXPECT_EQ(back->m_ptSecond.y, 400);
    // Storing the loaded object again covers the fields not compared one by one: a field lost in
    // loading would change the bytes.
    EXPECT_EQ(StoreObjects(dir, {back}), bytes);
    // The loaded object belongs to the caller, so the test deletes it.
    delete back;
}

TEST_F(GraphTest, AHeadCutShortFailsWithEndOfFile) {
    CGraph g;
    const std::string bytes = StoreObjects(dir, {&g});
    // The 42-byte head ends the file, so subtracting its size gives the offset just after the
    // class tag. The cuts are counted from there; for example, head + 41 leaves out just the last
    // byte of the second point.
    const size_t head = bytes.size() - 42;
    // Inside the colour, inside the reserved fields, inside the first point, inside the second.
    for (size_t keep : {head + 6, head + 20, head + 30, head + 41}) {
        SCOPED_TRACE(keep);
        try {
            LoadObjects(dir, bytes.substr(0, keep), 1);
            // Reached if loading returns normally, so a silent success counts as a failure too.
            ADD_FAILURE() << "loaded a cut head";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    }
}

TEST_F(GraphTest, ResetRestoresDefaultsButKeepsReservedAndHitFields) {
    CGraph g(RGB(1, 2, 3), 4, PS_DASH);
    // This constructor uses its one colour for the fill as well as the line.
    EXPECT_EQ(g.m_crFill, RGB(1, 2, 3));
    g.m_bDeleted = g.m_bEdit = g.m_bDragging = TRUE;
    g.m_nDrawMode = R2_NOTXORPEN;
    g.m_nReservedA = 9;
    g.m_nHitIndex = 2;
    g.Reset();
    EXPECT_EQ(g.m_crColor, 0u);
    EXPECT_EQ(g.m_nPenWidth, 1);
    EXPECT_EQ(g.m_nPenStyle, PS_SOLID);
    EXPECT_FALSE(g.m_bDeleted || g.m_bEdit || g.m_bDragging);
    EXPECT_EQ(g.m_nDrawMode, R2_COPYPEN);
    // Reset leaves these two alone, so code that reuses an object must not expect them to be
    // cleared.
    EXPECT_EQ(g.m_nReservedA, 9);
    EXPECT_EQ(g.m_nHitIndex, 2);
}

TEST_F(GraphTest, EditMarkIsARedSquareOnlyWhileEditingAndInvertsAway) {
    platform::ImageDC dc(40, 40);
    CGraph g;
    // Without the edit flag the call must draw nothing, even though position and size are valid.
    g.DrawEditMark(&dc, 20, 20, 3, R2_COPYPEN);
    EXPECT_EQ(dc.Capture().CountColor(kRed), 0);

    g.m_bEdit = TRUE;
    const int rop = dc.GetROP2();
    g.DrawEditMark(&dc, 20, 20, 3, R2_COPYPEN);
    platform::Image image = dc.Capture();
    // Half-size 3 around 20 covers pixels 17 to 22 in both directions, 6 * 6 = 36. The right and
    // bottom edges are exclusive, which is why pixel 23 stays white.
    EXPECT_EQ(image.CountColor(kRed), 36);
    EXPECT_EQ(image.Pixel(17, 17), kRed);
    EXPECT_EQ(image.Pixel(22, 22), kRed);
    EXPECT_EQ(image.Pixel(23, 23), kWhite);
    // The mark sets its own raster mode, so it must put the caller's back, or later drawing would
    // use the wrong one.
    EXPECT_EQ(dc.GetROP2(), rop);

    platform::ImageDC marks(40, 40);
    // NOTXOR on white gives the pen colour, and on that same colour gives white again. The second
    // identical call therefore erases the mark without a repaint.
    g.DrawEditMark(&marks, 10, 10, 3, R2_NOTXORPEN);
    EXPECT_EQ(marks.Capture().CountColor(kRed), 36);
    g.DrawEditMark(&marks, 10, 10, 3, R2_NOTXORPEN);
    EXPECT_EQ(marks.Capture().CountColor(kWhite), 40 * 40);
}

// The default view shows east 0..1024 and north 0..768 at one pixel per metre.
class DrawContextTest : public GraphTest {
protected:
    TestChartView view;
    platform::ImageDC dc{1024, 768};
    GraphDrawContext gdc;
    void SetUp() override {
        GraphTest::SetUp();
        // The context takes its visible range from the view during Setup, so the base SetUp and
        // this call must come before a test uses it.
        gdc.Setup(&dc, &view);
    }
};

TEST_F(DrawContextTest, VisibleRectangleFollowsTheMapWindowWithItsEdgesInside) {
    EXPECT_DOUBLE_EQ(gdc.m_dMaxEast, 1024.0);
    EXPECT_DOUBLE_EQ(gdc.m_dMaxNorth, 768.0);
    EXPECT_TRUE(gdc.IsVisible(CFloatPoint(0.0, 0.0)));
    // CFloatPoint holds north in x and east in y, so the far corner is (768, 1024), not (1024,
    // 768).
    EXPECT_TRUE(gdc.IsVisible(CFloatPoint(768.0, 1024.0)));
    EXPECT_FALSE(gdc.IsVisible(CFloatPoint(768.001, 10.0)));
    EXPECT_FALSE(gdc.IsVisible(CFloatPoint(10.0, -0.001)));
    // North points up while screen rows count down, so north 0 maps to y = 768.
    EXPECT_EQ(gdc.ToScreen(CFloatPoint(0.0, 0.0)), CPoint(0, 768));

    view.mw.dZoom = 2.0;
    view.mw.dMinY = 100.0;
    // Setup is run again to pick up the changed window. At zoom 2 the 1024 pixels span 512 metres,
    // so east runs from 100 to 612, and 768 pixels give north 384.
    gdc.Setup(&dc, &view);
    EXPECT_DOUBLE_EQ(gdc.m_dMinEast, 100.0);
    EXPECT_DOUBLE_EQ(gdc.m_dMaxEast, 612.0);
    EXPECT_DOUBLE_EQ(gdc.m_dMaxNorth, 384.0);
}

TEST_F(DrawContextTest, ClipSegmentGivesTheVisibleStretchAndTheEdgesMet) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2;  // north, east
        int result;
        CFloatPoint out1, out2;
    };
    // The result is a sum of bits: 1 left, 2 right, 4 top, 8 bottom, and 16 for a segment wholly
    // inside. With one crossing, the inner end comes out first, whatever the direction. With two,
    // the points follow the order of the bits, so bottom to top returns the top point first.
    // Through left and top, north and east rise equally: east 0 is met at north 710, and north 768
    // at east 58.
    const Case cases[] = {
        {"inside", 100, 100, 200, 300, 16, {100, 100}, {200, 300}},
        {"out through the right edge", 100, 100, 100, 2000, 2, {100, 100}, {100, 1024}},
        {"in from the left edge", 100, -50, 100, 10, 1, {100, 10}, {100, 0}},
        {"across, left to right", 100, -50, 100, 2000, 3, {100, 0}, {100, 1024}},
        {"across, bottom to top", -10, 500, 900, 500, 12, {768, 500}, {0, 500}},
        {"through left and top", 700, -10, 800, 90, 5, {710, 0}, {768, 58}},
        {"missing the area", 900, -50, 1000, 2000, 0, {}, {}},
        {"touching only a corner", 10, -10, -10, 10, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFloatPoint o1(-1, -1), o2(-1, -1);
        EXPECT_EQ(gdc.ClipSegment(c.x1, c.y1, c.x2, c.y2, &o1, &o2), c.result);
        // With result 0 there is no visible stretch, so the output points are not compared.
        if (c.result == 0) continue;
        EXPECT_NEAR(o1.x, c.out1.x, 1e-9);
        EXPECT_NEAR(o1.y, c.out1.y, 1e-9);
        EXPECT_NEAR(o2.x, c.out2.x, 1e-9);
        EXPECT_NEAR(o2.y, c.out2.y, 1e-9);
    }
}

TEST_F(DrawContextTest, DrawSegmentDrawsOnlyTheClippedPartOfSegmentsLongerThanTwoPixels) {
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    dc.SelectObject(&pen);
    // At one pixel per metre, an east difference of 2 is 2 pixels, right at the limit that is
    // still skipped.
    gdc.DrawSegment(50, 10, 50, 12);  // 2 pixels: skipped
    EXPECT_EQ(dc.Capture().CountColor(RGB(0, 0, 0)), 0);
    gdc.DrawSegment(60, 10, 60, 13);  // 3 pixels: drawn
    EXPECT_GT(dc.Capture().CountColor(RGB(0, 0, 0)), 0);

    gdc.DrawSegment(300, -500, 300, 5000);  // both ends far outside, crossing the whole width
    platform::Image image = dc.Capture();
    // North 300 lands on row 768 - 300 = 468. Pixels near both sides show that the line spans the
    // surface although neither end lies on it.
    EXPECT_EQ(image.Pixel(0, 468), RGB(0, 0, 0));
    EXPECT_EQ(image.Pixel(1000, 468), RGB(0, 0, 0));
    gdc.DrawSegment(1000, -500, 1000, 5000);  // above the area: nothing
    // Comparing whole images shows that not one pixel changed, wherever a stray line might have
    // fallen.
    EXPECT_EQ(dc.Capture(), image);
}

// One case for both forms: free is the result expected from the free function, member the one from
// the drawing context's method.
struct Intersection {
    const char* what;
    CFloatPoint a1, a2, b1, b2;
    BOOL free, member;
    double x, y;  // when found
};

TEST_F(DrawContextTest, SegmentIntersectionsOfBothForms) {
    // The forms differ where collinear segments share just an end point: the free function reports
    // that point, the method reports none. Overlapping segments have no single meeting point and
    // fail in both, as does a segment shrunk to a point, even when it lies on the other one.
    const Intersection cases[] = {
        {"crossing", {0, 0}, {10, 10}, {0, 10}, {10, 0}, TRUE, TRUE, 5, 5},
        {"lines meet beyond the segments", {0, 0}, {1, 1}, {10, 0}, {9, 1}, FALSE, FALSE, 0, 0},
        {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, FALSE, FALSE, 0, 0},
        {"A parallel to the y axis", {5, -5}, {5, 5}, {0, 0}, {10, 0}, TRUE, TRUE, 5, 0},
        {"B parallel to the y axis", {0, 0}, {10, 0}, {5, 5}, {5, -5}, TRUE, TRUE, 5, 0},
        {"A parallel to y, short of B", {5, 1}, {5, 5}, {0, 0}, {10, 0}, FALSE, FALSE, 0, 0},
        {"both parallel to y, apart", {5, 0}, {5, 5}, {6, 0}, {6, 5}, FALSE, FALSE, 0, 0},
        {"both parallel to y, end to end", {5, 0}, {5, 5}, {5, 5}, {5, 9}, TRUE, FALSE, 5, 5},
        {"both parallel to y, overlapping", {5, 0}, {5, 5}, {5, 3}, {5, 9}, FALSE, FALSE, 0, 0},
        {"collinear, end to end", {0, 0}, {5, 5}, {5, 5}, {9, 9}, TRUE, FALSE, 5, 5},
        {"collinear, overlapping", {0, 0}, {5, 5}, {3, 3}, {9, 9}, FALSE, FALSE, 0, 0},
        {"a single point", {1, 1}, {1, 1}, {0, 0}, {2, 2}, FALSE, FALSE, 0, 0},
    };
    for (const Intersection& c : cases) {
        SCOPED_TRACE(c.what);
        double x = -1, y = -1;
        EXPECT_EQ(IntersectSegments(c.a1, c.a2, c.b1, c.b2, &x, &y), c.free);
        if (c.free) {
            EXPECT_DOUBLE_EQ(x, c.x);
            EXPECT_DOUBLE_EQ(y, c.y);
        }
        // The method may overwrite x and y here, since the free function's point has already been
        // checked; for this form just the result is compared.
        EXPECT_EQ(gdc.IntersectSegments(c.a1, c.a2, c.b1, c.b2, &x, &y), c.member);
    }
}

}  // namespace
