// Drawing through device contexts, checked on the pixels.
#include "Dc.h"
#include "UiRuntime.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Draws with pens, brushes, regions, fonts and blits into in-memory pictures and compares the
// resulting pixels with values worked out by hand. A test usually makes an ImageDC, whose picture
// starts white unless a colour is given, draws through the CDC calls, then reads single pixels
// with GetPixel or takes a snapshot with Capture to count and compare. A snapshot keeps its pixels
// while drawing goes on, so states before and after can be compared. Pens and brushes are mostly
// locals declared after their context and so destroyed before it, which is why tests select a
// stock object or the old one back first.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = 0x0000FF;  // COLORREF is 0x00BBGGRR
constexpr COLORREF kBlue = 0xFF0000;

class DcTest : public ::testing::Test {
protected:
    // The runtime has to be up before a test body makes its first context, so it is started here
    // and not in the tests.
    void SetUp() override { platform::EnsureUiRuntime(); }
};

// The smallest rectangle holding every pixel that is not `background`.
RECT InkBounds(const platform::Image& img, COLORREF background) {
    // Starts inverted so that the first inked pixel sets all four sides. A picture without ink
    // keeps right and bottom at -1, so a caller testing only upper limits would not notice that
    // nothing was drawn.
    RECT r{img.Width(), img.Height(), -1, -1};
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Pixel(x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                // Right and bottom are one past the last inked pixel, as in a RECT passed to
                // Rectangle. Ink in columns 5 to 14 gives left 5 and right 15.
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

// Tells for the pixels x0 up to but not including x1 of row y whether they have exactly the ink
// colour, so a whole dash pattern can be compared in one expectation.
std::vector<bool> RowRun(const platform::Image& img, int y, int x0, int x1, COLORREF ink) {
    std::vector<bool> run;
    for (int x = x0; x < x1; ++x) run.push_back(img.Pixel(x, y) == ink);
    return run;
}

TEST_F(DcTest, ColorrefRedPenDrawsRedPixelsAndLeavesOutTheLastPoint) {
    platform::ImageDC dc(40, 20);
    CPen pen(PS_SOLID, 1, kRed);
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(5, 10);
    dc.LineTo(30, 10);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(30, 10));
    dc.SelectObject(old);

    platform::Image img = dc.Capture();
    // The pen was made from the literal 0x0000FF and is checked here against RGB(255, 0, 0);
    // swapped red and blue channels would fail.
    EXPECT_EQ(img.Pixel(5, 10), RGB(255, 0, 0));
    EXPECT_EQ(img.Pixel(29, 10), kRed);
    EXPECT_EQ(img.Pixel(30, 10), kWhite) << "a line stops before its end point";
    EXPECT_EQ(img.Pixel(4, 10), kWhite);
    // Columns 5 to 29 are drawn, 30 - 5 = 25 pixels, and the count also shows that no red landed
    // on another row.
    EXPECT_EQ(img.CountColor(kRed), 25);

    // A line of no length draws nothing; the old pen came back.
    dc.MoveTo(2, 2);
    dc.LineTo(2, 2);
    EXPECT_EQ(dc.GetPixel(2, 2), kWhite);
    // Selecting the old pen back must restore the stock object itself, so handles are compared,
    // not looks.
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), GetStockObject(BLACK_PEN));
}

TEST_F(DcTest, WidePenIsCentredOnTheLine) {
    platform::ImageDC dc(40, 40);
    CPen pen(PS_SOLID, 5, kBlue);
    dc.SelectObject(&pen);
    dc.MoveTo(5, 20);
    dc.LineTo(35, 20);
    dc.SelectStockObject(BLACK_PEN);
    platform::Image img = dc.Capture();
    // Five rows centred on y = 20 are 18 to 22. The white checks at 16 and 24 leave one row of
    // tolerance on either side.
    for (int y = 18; y <= 22; ++y) EXPECT_EQ(img.Pixel(20, y), kBlue) << y;
    EXPECT_EQ(img.Pixel(20, 16), kWhite);
    EXPECT_EQ(img.Pixel(20, 24), kWhite);
}

TEST_F(DcTest, RubberBandsDrawnTwiceLeaveThePictureUnchanged) {
    platform::ImageDC dc(80, 60, RGB(0x80, 0x80, 0x80));
    // A background with some structure, so the mix is checked against more than one colour.
    CBrush stripes(HS_DIAGCROSS, RGB(10, 200, 30));
    CRect all(0, 0, 80, 60);
    dc.FillRect(&all, &stripes);
    platform::Image before = dc.Capture();

    // Pairs a raster mode with a pen style. The dotted cases also need the dash pattern to start
    // at the same place on both passes, or the second would not cover the first.
    struct Case {
        int mode;
        int penStyle;
    };
    for (Case c : {Case{R2_NOTXORPEN, PS_SOLID}, Case{R2_XORPEN, PS_SOLID}, Case{R2_NOT, PS_DOT},
                   Case{R2_NOTXORPEN, PS_DOT}}) {
        SCOPED_TRACE(c.mode);
        CPen pen(c.penStyle, 1, kBlue);
        CPen* oldPen = dc.SelectObject(&pen);
        CGdiObject* oldBrush = dc.SelectStockObject(HOLLOW_BRUSH);
        int oldMode = dc.SetROP2(c.mode);
        // Begins with MoveTo, so a second call retraces the same pixels wherever the first one
        // left the current position. Shapes may cross: a pixel hit twice in one pass is hit twice
        // in the next as well, and the total stays even.
        auto band = [&] {
            dc.MoveTo(10, 10);
            dc.LineTo(70, 45);
            dc.Rectangle(15, 12, 60, 50);
            dc.Ellipse(20, 20, 50, 40);
            POINT tri[] = {{5, 55}, {40, 30}, {75, 55}};
            dc.Polyline(tri, 3);
        };
        band();
        platform::Image once = dc.Capture();
        EXPECT_GT(once.CountDifferences(before), 150);
        // The corners of a rectangle are inverted once, not twice.
        EXPECT_NE(once.Pixel(15, 12), before.Pixel(15, 12));
        // Right and bottom are exclusive, so the last corner of Rectangle(15, 12, 60, 50) is (59,
        // 49). A dotted outline may have a gap there, so only the solid pen is checked.
        if (c.penStyle == PS_SOLID) {
            EXPECT_NE(once.Pixel(59, 49), before.Pixel(59, 49));
        }
        band();
        // Exclusive or with the same pen twice cancels out, (d ^ p) ^ p = d, and so do two
        // inversions. The whole picture is compared, so one stray pixel fails.
        EXPECT_EQ(dc.Capture(), before);
        dc.SetROP2(oldMode);
        // The context outlives this pass of the loop but the pen does not, so the pen must be out
        // of the context before the next case.
        dc.SelectObject(oldBrush);
        dc.SelectObject(oldPen);
    }
}

TEST_F(DcTest, NotXorOfABluePenOnWhiteGivesItsInverse) {
    platform::ImageDC dc(10, 10);
    CPen pen(PS_SOLID, 1, kBlue);
    dc.SelectObject(&pen);
    dc.SetROP2(R2_NOTXORPEN);
    dc.MoveTo(0, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(dc.GetPixel(3, 5), kBlue);  // ~(blue ^ white) = blue
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(0, 6);
    dc.LineTo(10, 6);
    // Blue 0xFF0000 ^ white 0xFFFFFF = 0x00FFFF, which as a COLORREF is full red and green, that
    // is yellow.
    EXPECT_EQ(dc.GetPixel(3, 6), RGB(255, 255, 0));
    dc.SetROP2(R2_NOP);
    dc.MoveTo(0, 7);
    dc.LineTo(10, 7);
    // R2_NOP leaves the destination alone, even though the line is drawn with a blue pen.
    EXPECT_EQ(dc.GetPixel(3, 7), kWhite);
    dc.SelectStockObject(BLACK_PEN);
}

TEST_F(DcTest, PenStylesDrawTheirDashPatterns) {
    // Run lengths in pixels for a pen one pixel wide, beginning with a drawn run: {9, 6, 3, 6} is
    // nine on, six off, three on, six off, then over again.
    struct Case {
        int style;
        std::vector<int> pattern;  // on, off, on, off ...
    };
    for (const Case& c : {Case{PS_DASH, {18, 6}}, Case{PS_DOT, {3, 3}}, Case{PS_DASHDOT, {9, 6, 3, 6}},
                          Case{PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3}}}) {
        SCOPED_TRACE(c.style);
        platform::ImageDC dc(60, 5);
        // With an opaque background the gaps would be painted in the background colour; here they
        // keep the picture's own pixels.
        dc.SetBkMode(TRANSPARENT);
        CPen pen(c.style, 1, kBlack);
        dc.SelectObject(&pen);
        dc.MoveTo(0, 2);
        dc.LineTo(60, 2);
        dc.SelectStockObject(BLACK_PEN);
        std::vector<bool> expected;
        // Even entries append drawn pixels and odd ones gaps. The patterns are 24 or 6 pixels long
        // and both divide 48, so whole periods are compared: two of the long ones, eight of the
        // dotted one.
        while (expected.size() < 48)
            for (size_t i = 0; i < c.pattern.size(); ++i) expected.insert(expected.end(), c.pattern[i], i % 2 == 0);
        expected.resize(48);
        EXPECT_EQ(RowRun(dc.Capture(), 2, 0, 48, kBlack), expected);
    }
}

TEST_F(DcTest, OpaqueBackgroundFillsTheGapsOfStyledLines) {
    platform::ImageDC dc(30, 5);
    dc.SetBkColor(kRed);
    CPen pen(PS_DOT, 1, kBlack);
    dc.SelectObject(&pen);
    dc.MoveTo(0, 2);
    dc.LineTo(30, 2);
    dc.SelectStockObject(BLACK_PEN);
    EXPECT_EQ(dc.GetPixel(1, 2), kBlack);
    // A new context has an opaque background, so no mode is set here. The dots are three on and
    // three off: pixel 1 is in the first dot, pixel 4 in the first gap (3 to 5).
    EXPECT_EQ(dc.GetPixel(4, 2), kRed);
}

TEST_F(DcTest, WideStyledPensDrawSolid) {
    platform::ImageDC dc(60, 9);
    CPen pen(PS_DASH, 3, kBlack);
    dc.SelectObject(&pen);
    dc.MoveTo(5, 4);
    dc.LineTo(55, 4);
    dc.SelectStockObject(BLACK_PEN);
    // A dashed pen one pixel wide would leave gaps from the 19th pixel on. With width 3 all 50
    // pixels from 5 to 54 on the middle row must be black.
    EXPECT_EQ(RowRun(dc.Capture(), 4, 5, 55, kBlack), std::vector<bool>(50, true));
}

TEST_F(DcTest, HatchBrushesFillWithTheirPatterns) {
    struct Case {
        int hatch;
        // Tells whether the hatch has ink at a pixel. The patterns repeat every eight pixels and
        // are counted from the picture's top-left corner, so the 32 x 32 picture holds four
        // periods each way. The lambdas below capture nothing, which lets them convert to this
        // plain function pointer.
        bool (*set)(int x, int y);
    };
    const Case cases[] = {
        {HS_HORIZONTAL, [](int, int y) { return y % 8 == 3; }},
        {HS_VERTICAL, [](int x, int) { return x % 8 == 4; }},
        {HS_FDIAGONAL, [](int x, int y) { return x % 8 == y % 8; }},
        {HS_BDIAGONAL, [](int x, int y) { return (x + y) % 8 == 7; }},
        {HS_CROSS, [](int x, int y) { return y % 8 == 3 || x % 8 == 4; }},
        {HS_DIAGCROSS, [](int x, int y) { return x % 8 == y % 8 || (x + y) % 8 == 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hatch);
        platform::ImageDC dc(32, 32);
        CBrush brush(c.hatch, kBlue);
        dc.SetBkMode(TRANSPARENT);
        CRect area(0, 0, 32, 32);
        dc.FillRect(&area, &brush);
        platform::Image img = dc.Capture();
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if ((img.Pixel(x, y) == kBlue) != c.set(x, y)) ++wrong;
        EXPECT_EQ(wrong, 0);
        // Opaque background fills the holes with the background colour.
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(kRed);
        dc.FillRect(&area, &brush);
        // The holes were still white after the transparent fill, so a count of zero shows that
        // this second fill reached all of them.
        EXPECT_EQ(dc.Capture().CountColor(kWhite), 0);
    }
}

TEST_F(DcTest, HatchedShapeUnderXorInvertsOnlyThePattern) {
    platform::ImageDC dc(40, 40);
    CBrush brush(HS_HORIZONTAL, kBlack);
    dc.SelectObject(&brush);
    dc.SelectStockObject(NULL_PEN);
    dc.SetBkMode(TRANSPARENT);
    // The brush is black, so under this mode its lines invert the picture: ~(0 ^ d) = ~d. White
    // turns black, and a second pass turns it white again.
    dc.SetROP2(R2_NOTXORPEN);
    platform::Image before = dc.Capture();
    dc.Rectangle(5, 5, 33, 33);
    platform::Image once = dc.Capture();
    EXPECT_EQ(once.Pixel(6, 11), kBlack);  // a hatch line, on the picture's 8-pixel grid: ~(black ^ white)
    EXPECT_EQ(once.Pixel(6, 12), kWhite);  // between the lines nothing changes
    // Columns 5 to 31 make 27 pixels, and of rows 5 to 31 only 11, 19 and 27 satisfy y % 8 == 3.
    // That gives 81 black pixels.
    EXPECT_EQ(once.CountColor(kBlack), 27 * 3);  // without a pen the fill stops a pixel short
    dc.Rectangle(5, 5, 33, 33);
    EXPECT_EQ(dc.Capture(), before);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
}

TEST_F(DcTest, FilledShapesUnderXorComeOffWhenDrawnAgain) {
    struct Shape {
        const char* name;
        // A captureless lambda again, so the same call can be made twice with the same arguments.
        void (*draw)(CDC& dc);
    };
    const Shape shapes[] = {
        {"ellipse", [](CDC& dc) { dc.Ellipse(5, 5, 45, 35); }},
        {"pie", [](CDC& dc) { dc.Pie(5, 5, 45, 35, 45, 20, 25, 5); }},
        {"chord", [](CDC& dc) { dc.Chord(5, 5, 45, 35, 45, 20, 25, 5); }},
        {"round rectangle", [](CDC& dc) { dc.RoundRect(5, 5, 45, 35, 10, 10); }},
        {"rectangle", [](CDC& dc) { dc.Rectangle(5, 5, 45, 35); }},
        {"polygons", [](CDC& dc) {
             POINT pts[] = {{5, 5}, {40, 5}, {5, 30}, {45, 35}, {45, 10}, {20, 35}};
             // The first three points form one triangle and the last three the other; the counts
             // must add up to the number of points.
             INT counts[] = {3, 3};
             dc.PolyPolygon(pts, counts, 2);
         }},
    };
    for (const Shape& shape : shapes) {
        // -1 stands for a solid brush; the other value is passed on as a hatch style.
        for (int hatch : {-1, HS_DIAGCROSS}) {
            SCOPED_TRACE(shape.name);
            platform::ImageDC dc(50, 40, RGB(90, 120, 150));
            platform::Image before = dc.Capture();
            CBrush brush;
            if (hatch < 0)
                brush.CreateSolidBrush(RGB(200, 10, 60));
            else
                brush.CreateHatchBrush(hatch, RGB(200, 10, 60));
            CPen pen(PS_SOLID, 1, RGB(0, 255, 0));
            dc.SelectObject(&brush);
            dc.SelectObject(&pen);
            dc.SetROP2(R2_XORPEN);
            shape.draw(dc);
            platform::Image once = dc.Capture();
            EXPECT_GT(once.CountDifferences(before), 60);
            // The colour is the background mixed with the pen alone: (90, 120, 150) ^ (0, 255, 0)
            // = (90, 135, 150). Outline pixels that the fill had also touched would have another
            // value, so finding this one shows that fill and outline are not both applied there.
            EXPECT_EQ(once.CountColor(RGB(90, 120, 150) ^ RGB(0, 255, 0)) > 0, true) << "the outline shows";
            shape.draw(dc);
            EXPECT_EQ(dc.Capture(), before);
            // Brush and pen are destroyed before the context at the end of the pass, so stock
            // objects take their places first.
            dc.SelectStockObject(WHITE_BRUSH);
            dc.SelectStockObject(BLACK_PEN);
        }
    }
}

TEST_F(DcTest, RegionsAndFramesFillWithABrush) {
    platform::ImageDC dc(40, 40);
    CBrush red(kRed), blue(kBlue);
    CRgn rgn;
    rgn.CreateEllipticRgn(0, 0, 20, 20);
    dc.FillRgn(&rgn, &red);
    EXPECT_EQ(dc.GetPixel(10, 10), kRed);
    // The corner of the region's box lies outside the ellipse, so a fill of the whole box would
    // show here.
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    dc.FrameRgn(&rgn, &blue, 2, 2);
    EXPECT_EQ(dc.GetPixel(10, 10), kRed);
    CRect box;
    // The top row of the ellipse is read from the region and not assumed. The frame lies inside
    // the region: two blue rows from box.top, then the red fill.
    rgn.GetRgnBox(&box);
    EXPECT_EQ(dc.GetPixel(10, box.top), kBlue);
    EXPECT_EQ(dc.GetPixel(10, box.top + 1), kBlue);
    EXPECT_EQ(dc.GetPixel(10, box.top + 2), kRed);
    dc.InvertRgn(&rgn);
    // Each channel is inverted: (255, 0, 0) becomes (0, 255, 255).
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 255, 255));

    // The region is in logical units: it moves with the viewport.
    dc.SetViewportOrg(20, 20);
    dc.SelectObject(&blue);
    // PaintRgn takes no brush and uses the selected one, unlike FillRgn above.
    dc.PaintRgn(&rgn);
    EXPECT_EQ(dc.GetPixel(10, 10), kBlue);  // logical (10, 10) is pixel (30, 30)
    dc.SetViewportOrg(0, 0);
    // With the origin back at zero, logical and pixel coordinates agree again, so this reads the
    // painted spot directly.
    EXPECT_EQ(dc.GetPixel(30, 30), kBlue);
    dc.SelectStockObject(WHITE_BRUSH);

    platform::ImageDC frame(10, 10);
    CRect r(2, 2, 8, 8);
    frame.FrameRect(&r, &red);
    platform::Image img = frame.Capture();
    // A frame one pixel thick round a 6 x 6 box: 36 pixels less the 4 x 4 inside is 20.
    EXPECT_EQ(img.CountColor(kRed), 20);
    EXPECT_EQ(img.Pixel(2, 2), kRed);
    EXPECT_EQ(img.Pixel(7, 7), kRed);
    EXPECT_EQ(img.Pixel(3, 3), kWhite);
}

TEST_F(DcTest, RectangleAndEllipseKeepTheirBoxesRightAndBottomEdgesOut) {
    platform::ImageDC dc(40, 40);
    CBrush fill(kRed);
    dc.SelectObject(&fill);
    dc.Rectangle(5, 5, 15, 12);
    platform::Image img = dc.Capture();
    // InkBounds gives exclusive edges as well, so they equal the arguments: the last inked column
    // is 14 and the last row 11.
    EXPECT_EQ(InkBounds(img, kWhite).right, 15);
    EXPECT_EQ(InkBounds(img, kWhite).bottom, 12);
    EXPECT_EQ(img.Pixel(5, 5), kBlack);
    EXPECT_EQ(img.Pixel(14, 11), kBlack);
    EXPECT_EQ(img.Pixel(6, 6), kRed);
    EXPECT_EQ(img.Pixel(13, 10), kRed);

    platform::ImageDC e(40, 40);
    e.Ellipse(10, 10, 31, 21);
    RECT box = InkBounds(e.Capture(), kWhite);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 31);
    EXPECT_EQ(box.bottom, 21);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(DcTest, ArcRunsCounterClockwiseFromStartRadialToEndRadial) {
    platform::ImageDC dc(60, 60);
    // Quarter from the top (90 degrees) to the left (180 degrees): the upper left quarter only.
    dc.Arc(10, 10, 51, 51, 30, 0, 0, 30);
    RECT box = InkBounds(dc.Capture(), kWhite);
    // The centre of the box is near (30, 30), so 32 leaves a little slack for rounding at the ends
    // of the quarter. A blank picture would meet all four limits; the two pixel checks below prove
    // that the arc is there.
    EXPECT_LE(box.right, 32);
    EXPECT_LE(box.bottom, 32);
    EXPECT_GE(box.left, 10);
    EXPECT_GE(box.top, 10);
    EXPECT_EQ(dc.GetPixel(28, 10), kBlack);
    EXPECT_EQ(dc.GetPixel(10, 28), kBlack);

    // The same radials clockwise give the other three quarters.
    platform::ImageDC cw(60, 60);
    cw.SetArcDirection(AD_CLOCKWISE);
    cw.Arc(10, 10, 51, 51, 30, 0, 0, 30);
    RECT big = InkBounds(cw.Capture(), kWhite);
    EXPECT_GE(big.right, 50);
    EXPECT_GE(big.bottom, 50);

    // Pie fills its wedge.
    platform::ImageDC pie(60, 60);
    CBrush fill(kRed);
    pie.SelectObject(&fill);
    pie.Pie(10, 10, 51, 51, 60, 30, 30, 0);  // from the right to the top: upper right quarter
    // The centre is near (30, 30), so (40, 20) lies in the filled quarter and (20, 40) in the
    // opposite one, which stays empty.
    EXPECT_EQ(pie.GetPixel(40, 20), kRed);
    EXPECT_EQ(pie.GetPixel(20, 40), kWhite);
    pie.SelectStockObject(WHITE_BRUSH);
}

TEST_F(DcTest, PolygonFillModes) {
    // A pentagram: the centre is outside with the alternate mode and inside with winding.
    POINT star[] = {{50, 5}, {79, 95}, {2, 39}, {98, 39}, {21, 95}};
    for (int mode : {ALTERNATE, WINDING}) {
        platform::ImageDC dc(100, 100);
        CBrush fill(kBlue);
        dc.SelectObject(&fill);
        // Without a pen, the checked pixels can get their colour from the fill only.
        dc.SelectStockObject(NULL_PEN);
        dc.SetPolyFillMode(mode);
        dc.Polygon(star, 5);
        EXPECT_EQ(dc.GetPixel(50, 50), mode == WINDING ? kBlue : kWhite);
        // The top arm is enclosed once, so both modes fill it.
        EXPECT_EQ(dc.GetPixel(50, 20), kBlue);
        dc.SelectStockObject(WHITE_BRUSH);
        dc.SelectStockObject(BLACK_PEN);
    }
}

TEST_F(DcTest, ClipRectanglesAndRegionsClip) {
    platform::ImageDC dc(60, 60);
    CBrush fill(kRed);
    dc.IntersectClipRect(10, 10, 30, 30);
    CRect all(0, 0, 60, 60);
    dc.FillRect(&all, &fill);
    platform::Image img = dc.Capture();
    // The clip leaves 20 x 20 pixels of the fill. Its right and bottom edges are exclusive too, so
    // (30, 30) stays white.
    EXPECT_EQ(img.CountColor(kRed), 400);
    EXPECT_EQ(img.Pixel(10, 10), kRed);
    EXPECT_EQ(img.Pixel(30, 30), kWhite);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(10, 10, 30, 30));
    EXPECT_FALSE(dc.PtVisible(35, 20));

    // A polygon region, then clipping removed again.
    POINT tri[] = {{0, 0}, {60, 0}, {0, 60}};
    CRgn rgn;
    ASSERT_TRUE(rgn.CreatePolygonRgn(tri, 3, ALTERNATE));
    EXPECT_TRUE(rgn.PtInRegion(10, 10));
    EXPECT_FALSE(rgn.PtInRegion(50, 50));
    CBrush blue(kBlue);
    dc.SelectClipRgn(&rgn);
    dc.FillRect(&all, &blue);
    // (5, 5) lay outside the earlier rectangle. Blue there shows that SelectClipRgn replaces the
    // clip and does not intersect with it.
    EXPECT_EQ(dc.GetPixel(5, 5), kBlue);
    EXPECT_EQ(dc.GetPixel(55, 55), CLR_INVALID);  // outside the clip
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(55, 55), kWhite);
    img = dc.Capture();
    EXPECT_EQ(img.Pixel(55, 55), kWhite);
    EXPECT_EQ(img.Pixel(50, 5), kBlue);

    // The region belongs to the context once selected: deleting the object keeps the clip.
    {
        CRgn temp;
        temp.CreateRectRgn(0, 0, 5, 5);
        dc.SelectClipRgn(&temp);
    }
    dc.FillRect(&all, &fill);
    // Only the new 5 x 5 square is red. The 400 red pixels from the first fill are gone, because
    // the blue triangle covered them: even the farthest, (29, 29), has x + y = 58, below 60.
    EXPECT_EQ(dc.Capture().CountColor(kRed), 25);
}

TEST_F(DcTest, ExcludedRectanglesStayUntouched) {
    platform::ImageDC dc(20, 20);
    dc.ExcludeClipRect(5, 5, 10, 10);
    CRect all(0, 0, 20, 20);
    CBrush fill(kRed);
    dc.FillRect(&all, &fill);
    EXPECT_EQ(dc.Capture().CountColor(kWhite), 25);
}

TEST_F(DcTest, SaveAndRestoreBringBackObjectsModesAndClip) {
    platform::ImageDC dc(20, 20);
    int saved = dc.SaveDC();
    CPen pen(PS_SOLID, 1, kRed);
    dc.SelectObject(&pen);
    dc.SetROP2(R2_XORPEN);
    dc.SetTextColor(kBlue);
    dc.IntersectClipRect(0, 0, 5, 5);
    dc.SetViewportOrg(3, 3);
    // Undoes all the changes above in one call. It also takes the red pen out of the context
    // before that pen is destroyed.
    EXPECT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetCurrentPen()->GetSafeHandle(), GetStockObject(BLACK_PEN));
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    // (15, 15) is outside the 5 x 5 clip set after the save, so seeing it again means the old clip
    // is back.
    EXPECT_TRUE(dc.PtVisible(15, 15));
    EXPECT_FALSE(dc.RestoreDC(saved)) << "a state is restored once";
    // -1 is the last saved state.
    dc.SetBkMode(TRANSPARENT);
    dc.SaveDC();
    dc.SetBkMode(OPAQUE);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
}

TEST_F(DcTest, PenSelectedWhenItsObjectIsDestroyedStaysUsable) {
    platform::ImageDC dc(20, 20);
    {
        CPen pen(PS_SOLID, 1, kRed);
        dc.SelectObject(&pen);
    }  // deleted while selected: it goes when the context lets go of it
    dc.MoveTo(0, 5);
    dc.LineTo(10, 5);
    EXPECT_EQ(dc.GetPixel(3, 5), kRed);
    // The wrapper is gone, so the plain call is used: it returns the handle of the pen it
    // replaces, and that is the moment the delayed deletion takes effect. The handle may be
    // compared or queried afterwards, not drawn with.
    HGDIOBJ stale = SelectObject(dc.GetSafeHdc(), GetStockObject(BLACK_PEN));
    EXPECT_NE(stale, nullptr);
    EXPECT_EQ(GetObjectType(stale), 0u) << "released with the selection";
}

TEST_F(DcTest, MappingModesMoveAndScaleDrawing) {
    platform::ImageDC dc(100, 100);
    dc.SetViewportOrg(10, 20);
    dc.SetPixel(0, 0, kRed);
    EXPECT_EQ(dc.Capture().Pixel(10, 20), kRed);
    CPoint p(5, 5);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(15, 25));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(5, 5));

    dc.SetViewportOrg(0, 0);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(100, -100);
    dc.SetViewportOrg(0, 100);  // y grows upwards, ten pixels a unit
    CPoint q(2, 3);
    dc.LPtoDP(&q);
    // One unit is ten pixels and the vertical extent is negative: x = 2 * 10 = 20, y = 100 - 3 *
    // 10 = 70.
    EXPECT_EQ(q, CPoint(20, 70));
    CBrush fill(kBlue);
    CRect r(1, 1, 3, 2);
    dc.FillRect(&r, &fill);
    platform::Image img = dc.Capture();
    // Two units by one unit is 20 x 10 pixels. Logical y from 1 to 2 becomes rows 80 to 89, so
    // (10, 80) is the top-left pixel and row 90 is just outside.
    EXPECT_EQ(img.CountColor(kBlue), 200);
    EXPECT_EQ(img.Pixel(10, 80), kBlue);
    EXPECT_EQ(img.Pixel(10, 90), kWhite);

    // The isotropic mode keeps units square.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    // The order matters in this mode: the viewport is fitted to the window extent already set. 100
    // x 100 units in 50 x 200 pixels allow half a pixel per unit across, and the height shrinks to
    // 50 to match.
    dc.SetViewportExt(50, 200);
    CSize ext = dc.GetViewportExt();
    EXPECT_EQ(ext, CSize(50, 50));

    dc.SetMapMode(MM_LOMETRIC);  // 0.1 mm, y up
    // The origin (0, 100) from the flipped mapping would otherwise shift the result.
    dc.SetViewportOrg(0, 0);
    CPoint mm(254, -254);  // one inch right and down
    dc.LPtoDP(&mm);
    // 254 units of 0.1 mm are 25.4 mm, one inch, which is 96 pixels at the screen's 96 dots per
    // inch.
    EXPECT_EQ(mm, CPoint(96, 96));
}

TEST_F(DcTest, ScaledMappingsScalePensAndFontsButMeasureInLogicalUnits) {
    platform::ImageDC dc(100, 100);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    CPen pen(PS_SOLID, 3, kBlack);
    dc.SelectObject(&pen);
    dc.MoveTo(5, 25);
    dc.LineTo(45, 25);
    dc.SelectStockObject(BLACK_PEN);
    platform::Image img = dc.Capture();
    int thick = 0;
    for (int y = 40; y < 60; ++y) thick += img.Pixel(50, y) == kBlack;
    // Two pixels per unit turn the pen of width 3 into six rows. They are counted in column 50,
    // well inside the line, which runs from pixel 10 to 90.
    EXPECT_EQ(thick, 6);

    CFont font;
    font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&font);
    TEXTMETRIC scaled{};
    dc.GetTextMetrics(&scaled);
    CSize logical = dc.GetTextExtent("Depth");
    // The font stays selected while the scale changes. It was realised at twice the size and
    // measured back in logical units before; now the same font is measured at its plain size.
    dc.SetMapMode(MM_TEXT);
    TEXTMETRIC plain{};
    dc.GetTextMetrics(&plain);
    CSize device = dc.GetTextExtent("Depth");
    dc.SelectStockObject(SYSTEM_FONT);
    // Glyph metrics are hinted per pixel size, so the two agree only roughly.
    EXPECT_NEAR(scaled.tmHeight, plain.tmHeight, 2);
    EXPECT_NEAR(logical.cx, device.cx, 3);
}

TEST_F(DcTest, MemoryContextsBlitTheirPixels) {
    platform::ImageDC screen(50, 40, RGB(1, 2, 3));
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 20, 10));
    CBitmap* old = mem.SelectObject(&bitmap);
    ASSERT_NE(old, nullptr);
    CBrush green(RGB(0, 200, 0));
    CRect all(0, 0, 20, 10);
    mem.FillRect(&all, &green);
    // The single red pixel and the black bottom row make the source uneven, so a shifted or
    // flipped copy is noticed.
    mem.SetPixel(3, 4, kRed);
    mem.MoveTo(0, 9);
    mem.LineTo(20, 9);

    EXPECT_TRUE(screen.BitBlt(7, 5, 20, 10, &mem, 0, 0, SRCCOPY));
    platform::Image out = screen.Capture();
    platform::Image src = platform::CaptureDC(&mem);
    int differ = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            if (out.Pixel(7 + x, 5 + y) != src.Pixel(x, y)) ++differ;
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(out.Pixel(6, 5), RGB(1, 2, 3));
    // The copy covers columns 7 to 26; 6 and 27 are its neighbours and must keep the screen's
    // colour.
    EXPECT_EQ(out.Pixel(27, 5), RGB(1, 2, 3));

    // A bitmap is selected into one context at a time.
    CDC other;
    other.CreateCompatibleDC(nullptr);
    EXPECT_EQ(other.SelectObject(&bitmap), nullptr);
    mem.SelectObject(old);
    // Works only because the first context let go of the bitmap on the line before.
    EXPECT_NE(other.SelectObject(&bitmap), nullptr);
}

TEST_F(DcTest, RasterOperationsOfBlits) {
    struct Case {
        DWORD rop;
        COLORREF expected;  // for source 0x0F0F0F... onto destination
    };
    const COLORREF src = RGB(0xF0, 0x0F, 0x55), dst = RGB(0xCC, 0xCC, 0x0F), pat = RGB(0x11, 0x22, 0x33);
    // Inverting also sets the unused top byte, which a colour read from a pixel does not have, so
    // it is masked off.
    auto inv = [](COLORREF c) { return ~c & 0x00FFFFFF; };
    const Case cases[] = {
        {SRCCOPY, src},       {SRCAND, src & dst},          {SRCPAINT, src | dst},
        {SRCINVERT, src ^ dst}, {NOTSRCCOPY, inv(src)},     {SRCERASE, src & inv(dst)},
        {DSTINVERT, inv(dst)},  {PATCOPY, pat},             {PATINVERT, pat ^ dst},
        {BLACKNESS, 0},         {WHITENESS, 0xFFFFFF},      {MERGECOPY, src & pat},
        {0x00B8074A /* PSDPxax */, ((pat ^ dst) & src) ^ pat},
    };
    platform::ImageDC source(4, 4, src);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        // A fresh target per case, since many of the operations read the destination and would
        // otherwise mix with the last result.
        platform::ImageDC target(4, 4, dst);
        CBrush brush(pat);
        target.SelectObject(&brush);
        target.BitBlt(0, 0, 4, 4, &source, 0, 0, c.rop);
        EXPECT_EQ(target.GetPixel(1, 1), c.expected);
        target.SelectStockObject(WHITE_BRUSH);
    }
}

TEST_F(DcTest, StretchAndTransparentBlits) {
    platform::ImageDC source(2, 2, kWhite);
    source.SetPixel(0, 0, kRed);
    source.SetPixel(1, 1, kBlue);
    platform::ImageDC target(10, 10, kBlack);
    target.StretchBlt(0, 0, 8, 8, &source, 0, 0, 2, 2, SRCCOPY);
    // Each source pixel becomes a 4 x 4 block: (3, 3) is the last pixel of the red block and (4,
    // 4) the first of the blue one.
    EXPECT_EQ(target.GetPixel(3, 3), kRed);
    EXPECT_EQ(target.GetPixel(4, 4), kBlue);
    EXPECT_EQ(target.GetPixel(7, 0), kWhite);
    // A negative width mirrors.
    target.StretchBlt(8, 0, -2, 2, &source, 0, 0, 2, 2, SRCCOPY);
    // The two columns left of x = 8 are filled from right to left, so the source's red left column
    // lands on 7.
    EXPECT_EQ(target.GetPixel(7, 0), kRed);

    platform::ImageDC keyed(10, 10, kBlack);
    keyed.TransparentBlt(0, 0, 2, 2, &source, 0, 0, 2, 2, kWhite);
    EXPECT_EQ(keyed.GetPixel(0, 0), kRed);
    // The source is white here, the key colour, so the black target shows through.
    EXPECT_EQ(keyed.GetPixel(1, 0), kBlack);
}

TEST_F(DcTest, MonochromeBitmapsTakeTextAndBackgroundColours) {
    const BYTE bits[] = {0x80, 0x00, 0x00, 0x00};  // 2 x 2, only the top-left pixel white
    CBitmap mono;
    ASSERT_TRUE(mono.CreateBitmap(2, 2, 1, 1, bits));
    CDC mem;
    mem.CreateCompatibleDC(nullptr);
    mem.SelectObject(&mono);
    platform::ImageDC target(2, 2);
    target.SetTextColor(kRed);
    target.SetBkColor(kBlue);
    target.BitBlt(0, 0, 2, 2, &mem, 0, 0, SRCCOPY);
    // A set bit takes the background colour and a clear bit the text colour. Rows are padded to
    // two bytes and the top bit is the leftmost pixel, so 0x80 sets only (0, 0).
    EXPECT_EQ(target.GetPixel(0, 0), kBlue);
    EXPECT_EQ(target.GetPixel(1, 1), kRed);
    mem.SelectStockObject(BLACK_PEN);
}

TEST_F(DcTest, SetPixelOutsideThePictureOrClipFails) {
    platform::ImageDC dc(5, 5);
    EXPECT_EQ(dc.SetPixel(2, 2, kRed), kRed);
    EXPECT_EQ(dc.SetPixel(5, 2, kRed), CLR_INVALID);
    EXPECT_EQ(dc.SetPixel(-1, 0, kRed), CLR_INVALID);
    dc.IntersectClipRect(0, 0, 2, 2);
    EXPECT_EQ(dc.SetPixel(3, 3, kRed), CLR_INVALID);
    // Only the first call drew; the failed ones must not have changed another pixel.
    EXPECT_EQ(dc.Capture().CountColor(kRed), 1);
}

TEST_F(DcTest, FillSolidRectAnd3dFramesUseTheClassLibrarysEdges) {
    platform::ImageDC dc(10, 10);
    dc.FillSolidRect(1, 1, 8, 8, kBlue);
    EXPECT_EQ(dc.GetBkColor(), kBlue) << "FillSolidRect leaves its colour as the background colour";
    dc.Draw3dRect(1, 1, 8, 8, kRed, kBlack);
    platform::Image img = dc.Capture();
    EXPECT_EQ(img.Pixel(1, 1), kRed);
    EXPECT_EQ(img.Pixel(7, 1), kRed);
    EXPECT_EQ(img.Pixel(8, 1), kBlack);  // the top-right corner belongs to the right edge
    EXPECT_EQ(img.Pixel(1, 8), kBlack);
    EXPECT_EQ(img.Pixel(4, 4), kBlue);

    CRect r(0, 0, 10, 10);
    dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // BF_ADJUST shrinks the rectangle to what the edge leaves free. The sunken edge has an outer
    // and an inner line, so each side moves in by two.
    EXPECT_EQ(r, CRect(2, 2, 8, 8));
    EXPECT_EQ(dc.GetPixel(0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(dc.GetPixel(9, 9), GetSysColor(COLOR_3DHIGHLIGHT));
    EXPECT_EQ(dc.GetPixel(1, 1), GetSysColor(COLOR_3DDKSHADOW));
}

TEST_F(DcTest, FocusRectanglesAndInversionUndoThemselves) {
    platform::ImageDC dc(20, 20, RGB(30, 60, 90));
    platform::Image before = dc.Capture();
    CRect r(2, 2, 18, 12);
    dc.DrawFocusRect(&r);
    EXPECT_GT(dc.Capture().CountDifferences(before), 10);
    dc.DrawFocusRect(&r);
    // The focus rectangle has just been drawn a second time and is gone, so the inversion starts
    // from the first picture: 255 - 30 = 225, 255 - 60 = 195, 255 - 90 = 165.
    dc.InvertRect(&r);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(225, 195, 165));
    dc.InvertRect(&r);
    EXPECT_EQ(dc.Capture(), before);
}

TEST_F(DcTest, DeviceCapsOfTheScreen) {
    platform::ImageDC dc(4, 4);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), 0);
    EXPECT_FALSE(dc.IsPrinting());
}

TEST_F(DcTest, MemDcCopiesItsDrawingOnDestruction) {
    platform::ImageDC target(30, 30);
    target.SetBkColor(RGB(9, 9, 9));
    CRect area(10, 10, 20, 20);
    {
        CMemDC mem(&target, &area);
        EXPECT_EQ(mem->GetPixel(10, 10), RGB(9, 9, 9)) << "starts filled with the background colour";
        mem->SetPixel(12, 13, kRed);
        // The memory context uses the target's own coordinates, so the same (12, 13) is read on
        // both sides.
        EXPECT_EQ(target.GetPixel(12, 13), kWhite) << "nothing reaches the target before the copy";
    }
    EXPECT_EQ(target.GetPixel(12, 13), kRed);
    // The whole area is copied, including pixels that were never drawn on, so the background
    // colour arrives too; (9, 9) lies just outside.
    EXPECT_EQ(target.GetPixel(10, 10), RGB(9, 9, 9));
    EXPECT_EQ(target.GetPixel(9, 9), kWhite);
}

TEST_F(DcTest, FromHandleGivesTheWrapperThatOwnsTheContext) {
    platform::ImageDC dc(4, 4);
    EXPECT_EQ(CDC::FromHandle(dc.GetSafeHdc()), &dc);
    HDC raw = CreateCompatibleDC(nullptr);
    CDC* temp = CDC::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    // Asking twice for a handle without a wrapper of its own gives the same temporary one. The
    // test still deletes the raw handle itself and does not use the wrapper afterwards.
    EXPECT_EQ(CDC::FromHandle(raw), temp);
    EXPECT_TRUE(DeleteDC(raw));
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

}  // namespace
