// Drawing a store into a real device context (an image under the offscreen platform).
#include "DxfTestUtil.h"
#include "Dc.h"
#include "DxfRender.h"
#include "TestSupport.h"
#include "UiRuntime.h"

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace dxf_test;

namespace {

// The drawing tests fill a DrawingStore by hand or through the reader, give it a view, draw it
// into an image with DrawStore and compare single pixels or pixel counts with positions worked out
// from the view's scale. The palette and text code tests call their functions directly and need no
// store. The view belongs to the store, so it has to be set before Render, which takes the store
// as const. Black is the background Render paints and the colour that counts as "nothing drawn",
// so an entity drawn in black would go unnoticed by Lit and LitNear.
constexpr COLORREF kBlack = RGB(0, 0, 0);

// The fixture holds no data and its helpers are static, so stores are local to a test and nothing
// carries over from one test to the next.
class DxfRender : public testing::Test {
protected:
    // Runs again before every test in the process, so the call must be harmless when repeated.
    void SetUp() override { platform::EnsureUiRuntime(); }

    // A store whose view shows world (0..w/20, 0..h/20) in a w × h window at 20 pixels a unit.
    static void View(DrawingStore& s, int w, int h) { s.ResetView(0, 0, w, h); }

    // The size must match the one given to View, since rows are counted from the bottom of the
    // view's window. A 400 × 100 view needs Render(s, 400, 100), not the defaults. No foreground
    // is passed, so colour 7 comes out in the palette's white.
    static platform::Image Render(const DrawingStore& s, int w = 200, int h = 200) {
        platform::ImageDC dc(w, h, kBlack);
        EXPECT_EQ(1, DrawStore(s, dc.GetSafeHdc()));
        // With DXF_TEST_DUMP set to a directory, the image is also written there as a PNG for
        // looking at. The file is named after the test alone, so two renders in one test, as in
        // JustificationChoosesTheAlignmentPoint, go to the same path.
        if (const char* dump = std::getenv("DXF_TEST_DUMP")) {
            const auto* info = testing::UnitTest::GetInstance()->current_test_info();
            dc.Capture().SavePng((std::string(dump) + "/" + info->name() + ".png").c_str());
        }
        return dc.Capture();
    }

    // The layer and line type are ids as returned by AddTableEntry, with 0 for none. Colour 256
    // means by layer and 0 by block; the default 7 shows white on Render's black.
    static EntityHeader Header(WORD kind, DWORD layer = 0, SHORT color = 7, DWORD lineType = 0) {
        EntityHeader h;
        h.kind = kind;
        h.layerId = layer;
        h.color = color;
        h.lineTypeId = lineType;
        return h;
    }

    // Counts by subtraction, so a pixel of any colour other than pure black is lit, including a
    // blended one.
    static int Lit(const platform::Image& img) {
        return img.Width() * img.Height() - img.CountColor(kBlack);
    }
    // Searches a square of 2r + 1 pixels a side, 3 × 3 by default, to absorb the rounding of
    // curves. CLR_INVALID is excluded so that a position without a valid pixel is not taken for a
    // drawn one.
    static bool LitNear(const platform::Image& img, int x, int y, int r = 1) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const COLORREF c = img.Pixel(x + dx, y + dy);
                if (c != kBlack && c != CLR_INVALID) return true;
            }
        return false;
    }
};

}  // namespace

// Covers both ends of the table and indexes outside it: 0, 256 and -3 give white. Index 11 is 10's
// red with the other channels raised to half (127), and 12 is the red at 0.8 (204).
TEST_F(DxfRender, PaletteFollowsTheColourIndex) {
    const struct {
        int index;
        COLORREF color;
    } cases[] = {{0, RGB(255, 255, 255)}, {1, RGB(255, 0, 0)},      {5, RGB(0, 0, 255)},
                 {8, RGB(128, 128, 128)}, {10, RGB(255, 0, 0)},     {11, RGB(255, 127, 127)},
                 {12, RGB(204, 0, 0)},    {20, RGB(255, 63, 0)},    {31, RGB(255, 191, 127)},
                 {101, RGB(127, 255, 129)}, {150, RGB(0, 127, 255)}, {249, RGB(76, 38, 47)},
                 {250, RGB(51, 51, 51)},  {255, RGB(255, 255, 255)}, {256, RGB(255, 255, 255)},
                 {-3, RGB(255, 255, 255)}};
    for (const auto& c : cases) EXPECT_EQ(c.color, DxfPaletteColor(c.index)) << c.index;
}

// Codes work in either case, %%u and %%o vanish, and an unknown code such as %%x loses its percent
// signs but keeps its letter. A single percent sign, or a pair with nothing after it, stays as it
// is.
TEST_F(DxfRender, TextControlCodes) {
    const struct {
        const char* in;
        // \xC3\x98 is Ø in UTF-8. The literal with a 2 after it is split in two because a hex
        // escape takes in every hex digit that follows, so \x982 would be read as one escape too
        // large for a char.
        const char* out;
    } cases[] = {{"%%%", "%"},          {"50%%c", "50\xC3\x98"}, {"%%C2", "\xC3\x98" "2"},
                 {"90%%d", "90?"},      {"%%p0.5", "?0.5"},      {"%%uUnder%%u", "Under"},
                 {"%%oOver", "Over"},   {"%%x", "x"},            {"5%", "5%"},
                 {"a%b", "a%b"},        {"%%", "%%"},            {"end%%", "end%%"}};
    for (const auto& c : cases) EXPECT_EQ(c.out, DxfTextControlCodes(c.in)) << c.in;
}

TEST_F(DxfRender, LinesLandWhereTheViewPutsThem) {
    DrawingStore s;
    View(s, 200, 200);
    s.AddEntity(0, Header(ENT_LINE, 0, 1), LineData{{1, 1, 0}, {9, 1, 0}});
    const platform::Image img = Render(s);
    // Row = bottom − trunc(y × 20) = 180; columns 20 to 180.
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(20, 180));
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(180, 180));
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(100, 180));
    // 180 − 20 + 1 = 161, so the line is one pixel thick and has both its ends. GDI's LineTo
    // leaves out the last pixel, so a renderer that relied on it alone would light 160.
    EXPECT_EQ(161, Lit(img));
}

TEST_F(DxfRender, ColoursComeFromTheLayerUnlessExplicit) {
    DrawingStore s;
    View(s, 200, 200);
    LayerRecord off;
    off.name = "off";
    // A negative layer colour marks the layer as switched off.
    off.color = -3;
    const DWORD offLayer = s.AddTableEntry(off);
    LayerRecord green;
    green.name = "green";
    green.color = 3;
    const DWORD greenLayer = s.AddTableEntry(green);
    // Each line gets a row of its own: y = 9 lands on row 200 − 9 × 20 = 20, and each unit lower
    // adds 20 rows, down to 120 for y = 4.
    s.AddEntity(0, Header(ENT_LINE, offLayer, 256), LineData{{0, 9, 0}, {9, 9, 0}});
    s.AddEntity(0, Header(ENT_LINE, offLayer, 5), LineData{{0, 8, 0}, {9, 8, 0}});
    s.AddEntity(0, Header(ENT_LINE, greenLayer, 256), LineData{{0, 7, 0}, {9, 7, 0}});
    // Colour 0 is by block, but at the top level there is no insert to take a colour from, so the
    // layer's green is expected.
    s.AddEntity(0, Header(ENT_LINE, greenLayer, 0), LineData{{0, 6, 0}, {9, 6, 0}});
    s.AddEntity(0, Header(ENT_LINE, greenLayer, 6), LineData{{0, 5, 0}, {9, 5, 0}});
    s.AddEntity(0, Header(ENT_LINE, 0, 256), LineData{{0, 4, 0}, {9, 4, 0}});
    const platform::Image img = Render(s);
    EXPECT_EQ(kBlack, img.Pixel(50, 20));  // layer off: not drawn, whatever the colour
    EXPECT_EQ(kBlack, img.Pixel(50, 40));
    EXPECT_EQ(RGB(0, 255, 0), img.Pixel(50, 60));
    EXPECT_EQ(RGB(0, 255, 0), img.Pixel(50, 80));
    EXPECT_EQ(RGB(255, 0, 255), img.Pixel(50, 100));
    EXPECT_EQ(RGB(255, 255, 255), img.Pixel(50, 120));  // no layer, by layer: palette entry 0
}

TEST_F(DxfRender, InsertsPlaceScaleTurnAndColourTheirBlocks) {
    DrawingStore s;
    View(s, 200, 200);
    BlockRecord b;
    b.name = "TICK";
    const DWORD block = s.AddBlock(b);
    s.AddEntity(block, Header(ENT_LINE, 0, 0), LineData{{0, 0, 0}, {1, 0, 0}});  // by block
    s.AddEntity(block, Header(ENT_POINT, 0, 3), PointData{{1, 1, 0}});
    InsertData ins;
    ins.blockId = block;
    // The block is scaled, then turned, then moved. Its point (1, 1) becomes (2, 2), then (−2, 2),
    // then (3, 7), which is pixel (60, 60). Turning or scaling after the move would put it
    // elsewhere.
    ins.insert = {5, 5, 0};
    ins.scale = {2, 2, 1};
    ins.rotation = 90;
    // The insert's colour 1 reaches only the block's colour-0 line; the point has an explicit
    // colour 3 and keeps it.
    s.AddEntity(0, Header(ENT_INSERT, 0, 1), ins);
    const platform::Image img = Render(s);
    // The line turns to run upwards from (5, 5) to (5, 7) in the insert's red.
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(100, 100));
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(100, 70));
    // Without the turn the line would run right from (5, 5) and light this pixel.
    EXPECT_EQ(kBlack, img.Pixel(120, 100));
    // (1, 1) of the block lands at (3, 7), in its own green.
    EXPECT_EQ(RGB(0, 255, 0), img.Pixel(60, 60));
}

TEST_F(DxfRender, DashedLinesShowGapsAndShortOnesAreSolid) {
    DrawingStore s;
    View(s, 400, 100);
    LineTypeRecord dashed;
    dashed.name = "DASHED";
    dashed.dashCount = 2;
    // A positive element is a dash and a negative one a gap, in drawing units: here 20 pixels on
    // and 10 off.
    dashed.dashes[0] = 1.0;
    dashed.dashes[1] = -0.5;
    dashed.totalLength = 1.5;
    const DWORD lt = s.AddTableEntry(dashed);
    s.AddEntity(0, Header(ENT_LINE, 0, 1, lt), LineData{{0, 4, 0}, {19, 4, 0}});
    // 1.2 units against a pattern of 1.5, so it is drawn without gaps. It covers columns 20 to 44
    // on row 60, which are all checked below.
    s.AddEntity(0, Header(ENT_LINE, 0, 2, lt), LineData{{1, 2, 0}, {2.2, 2, 0}});  // shorter than one pattern
    const platform::Image img = Render(s, 400, 100);
    int on = 0, off = 0;
    // The conditional yields one of the two counters itself, not a copy, so the increment applies
    // to it. Of the 381 columns about 254 should be on and 127 off; the limits leave room for how
    // the pattern is placed.
    for (int x = 0; x <= 380; ++x) (img.Pixel(x, 20) == kBlack ? off : on)++;
    EXPECT_GT(on, 200);
    EXPECT_GT(off, 80);  // one third of each 30-pixel pattern is a gap
    for (int x = 20; x <= 44; ++x) EXPECT_EQ(RGB(255, 255, 0), img.Pixel(x, 60)) << x;
}

TEST_F(DxfRender, DegenerateLineTypesDoNotHang) {
    DrawingStore s;
    View(s, 200, 200);
    LineTypeRecord dots;
    dots.name = "DOTS";
    dots.dashCount = 2;
    // A zero-length element is a dot. It moves the pen nowhere, so only the gap after it carries
    // the pattern forward.
    dots.dashes[0] = 0;
    dots.dashes[1] = -0.5;
    dots.totalLength = 0.5;
    LineTypeRecord zero;
    zero.name = "ZERO";
    zero.dashCount = 3;  // every element empty, though the pattern claims a length
    // A total length alone does not make a usable pattern. A loop that steps by the elements would
    // never advance here, because all three are empty.
    zero.totalLength = 1;
    LineTypeRecord none;
    none.name = "NONE";
    none.totalLength = 1;
    const DWORD d = s.AddTableEntry(dots), z = s.AddTableEntry(zero), n = s.AddTableEntry(none);
    s.AddEntity(0, Header(ENT_LINE, 0, 1, d), LineData{{0, 1, 0}, {9, 1, 0}});
    s.AddEntity(0, Header(ENT_LINE, 0, 1, z), LineData{{0, 2, 0}, {9, 2, 0}});
    s.AddEntity(0, Header(ENT_LINE, 0, 1, n), LineData{{0, 3, 0}, {9, 3, 0}});
    s.AddEntity(0, Header(ENT_CIRCLE, 0, 1, d), CircleData{{5, 6, 0}, 2});
    // No pixel of the circles is checked; they are here so that closed curves meet the same
    // patterns. Their lowest point is y = 3, row 140, clear of rows 180 and 160, which are read
    // below.
    s.AddEntity(0, Header(ENT_CIRCLE, 0, 1, z), CircleData{{5, 6, 0}, 3});
    const platform::Image img = Render(s);
    // Dots: single pixels every 10 pixels.
    int dots1 = 0;
    for (int x = 0; x <= 180; ++x) dots1 += img.Pixel(x, 180) != kBlack;
    // 9 units with a dot every 0.5 gives 19 dots, in the middle of the accepted range.
    EXPECT_GE(dots1, 15);
    EXPECT_LE(dots1, 25);
    for (int x = 0; x <= 180; ++x) EXPECT_NE(kBlack, img.Pixel(x, 160)) << x;  // no pattern: solid
}

TEST_F(DxfRender, DashedCirclesGoRoundInWholePatterns) {
    DrawingStore s;
    View(s, 200, 200);
    LineTypeRecord dashed;
    dashed.name = "D";
    dashed.dashCount = 2;
    dashed.dashes[0] = 0.5;
    dashed.dashes[1] = -0.5;
    dashed.totalLength = 1;
    const DWORD lt = s.AddTableEntry(dashed);
    s.AddEntity(0, Header(ENT_CIRCLE, 0, 4, lt), CircleData{{5, 5, 0}, 3});
    const platform::Image img = Render(s);
    int lit = 0, dark = 0;
    // Samples every half degree. At a radius of 60 pixels that is a step of about half a pixel, so
    // no dash or gap is jumped over. Dashes and gaps are 10 pixels each, but LitNear widens the
    // dashes by about a pixel at either end, so somewhat more than half of the 720 samples count
    // as lit.
    for (int i = 0; i < 720; ++i) {
        const double a = i * 3.14159265358979 / 360;
        const int x = 100 + static_cast<int>(std::lround(60 * std::cos(a)));
        // The sine is subtracted because rows grow downwards while y grows upwards.
        const int y = 100 - static_cast<int>(std::lround(60 * std::sin(a)));
        (LitNear(img, x, y) ? lit : dark)++;
    }
    EXPECT_GT(lit, 200);
    EXPECT_GT(dark, 200);
}

TEST_F(DxfRender, CirclesArcsSolidsAndPolylines) {
    DrawingStore s;
    View(s, 200, 200);
    s.AddEntity(0, Header(ENT_CIRCLE), CircleData{{5, 5, 0}, 2});
    // A quarter arc from 0 to 90 degrees around (2, 2): in the upper right of its centre.
    s.AddEntity(0, Header(ENT_ARC, 0, 1), ArcData{{2, 2, 0}, 1, 0, 90});
    SolidData solid;
    solid.corner[0] = {7, 7, 0};
    solid.corner[1] = {9, 7, 0};
    solid.corner[2] = {7, 9, 0};
    solid.corner[3] = {9, 9, 0};
    s.AddEntity(0, Header(ENT_SOLID, 0, 3), solid);
    const platform::Image img = Render(s);
    EXPECT_TRUE(LitNear(img, 140, 100, 2));  // circle's rightmost point
    EXPECT_EQ(kBlack, img.Pixel(100, 100));  // outline only
    // 2 + cos 45° = 2.707 units, or 54 pixels, both across and up from the bottom: column 54, row
    // 200 − 54 = 146.
    EXPECT_TRUE(LitNear(img, 54, 146));      // on the arc at 45 degrees
    EXPECT_FALSE(LitNear(img, 26, 174, 2));  // the opposite quarter is empty
    // The solid's corners in the order first, second, third, fourth make a bow tie, not a square.
    EXPECT_EQ(RGB(0, 255, 0), img.Pixel(160, 55));
    // This pixel is world (7.1, 8), in the left notch between the two triangles, which meet at (8,
    // 8). Joining the corners as a ring would fill it.
    EXPECT_EQ(kBlack, img.Pixel(142, 40));
}

TEST_F(DxfRender, PolylineBulgesCurveToTheirSide) {
    // In the file: (1, 5) with bulge 1 to (9, 5), a half circle counter-clockwise (below the
    // chord), then straight on to (9, 9).
    const std::string file = EntitiesFile(Lines({"0", "POLYLINE", "70", "0", "0", "VERTEX", "10", "1", "20", "5",
                                                 "42", "1", "0", "VERTEX", "10", "9", "20", "5", "0", "VERTEX",
                                                 "10", "9", "20", "9", "0", "SEQEND"}));
    DrawingStore s;
    // The polyline comes through the reader, so the bulge in group 42 is followed from the text to
    // the pixels. A bulge is the tangent of a quarter of the arc's angle: 1 means 180 degrees,
    // here a radius of 4 around (5, 5).
    ASSERT_EQ(1, Load(s, file));
    View(s, 200, 200);
    const platform::Image img = Render(s);
    EXPECT_TRUE(LitNear(img, 100, 180, 2));  // the bottom of the half circle: (5, 1)
    // A bulge turned to the wrong side would pass through (5, 9), which is this pixel.
    EXPECT_FALSE(LitNear(img, 100, 20, 2));
    EXPECT_TRUE(LitNear(img, 180, 40));  // the straight part up to (9, 9)
}

TEST_F(DxfRender, TextIsDrawnNearItsAlignmentPoint) {
    DrawingStore s;
    View(s, 200, 200);
    TextData t;
    t.text = "WWW";
    t.height = 1;
    t.first = {2, 5, 0};
    s.AddEntity(0, Header(ENT_TEXT, 0, 2), t);
    TextData tiny = t;
    tiny.height = 0.01;  // under two pixels: not drawn
    tiny.first = {2, 8, 0};
    s.AddEntity(0, Header(ENT_TEXT, 0, 2), tiny);
    const platform::Image img = Render(s);
    // The alignment point (2, 5) is pixel (40, 100). The rectangle reaches 40 rows above that
    // baseline and only 4 below it.
    const RECT above{40, 60, 120, 104};
    EXPECT_GT(img.CountColor(RGB(255, 255, 0), above), 20);
    // No yellow may lie outside the rectangle. The tiny text starts at row 40, above the
    // rectangle's top at 60, so any pixel drawn for it would break this equality.
    EXPECT_EQ(img.CountColor(RGB(255, 255, 0)), img.CountColor(RGB(255, 255, 0), above));
}

TEST_F(DxfRender, TextHeightFollowsTheScaleInPoints) {
    // Height 2.5 at 20 pixels a unit is 50 points, a font 67 pixels high on a 96-dot screen: its
    // capitals stand about two thirds of that.
    DrawingStore s;
    View(s, 300, 200);
    TextData t;
    t.text = "H";
    t.height = 2.5;
    t.first = {2, 2, 0};
    s.AddEntity(0, Header(ENT_TEXT, 0, 1), t);
    const platform::Image img = Render(s, 300, 200);
    // The starting values are inverted, so if nothing is drawn the height comes out as −1 − 200 +
    // 1 = −200 and the first check fails.
    int top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            if (img.Pixel(x, y) == RGB(255, 0, 0)) top = std::min(top, y), bottom = std::max(bottom, y);
    EXPECT_GE(bottom - top + 1, 38);
    EXPECT_LE(bottom - top + 1, 55);
}

TEST_F(DxfRender, JustificationChoosesTheAlignmentPoint) {
    // Draws the same text with one justification and returns its red pixels in the upper left and
    // lower right quarters. The first point (1, 8) is pixel (20, 40) and the second (6, 2) is
    // pixel (120, 160), so the quarter that fills shows which point was used.
    const auto drawnAt = [&](WORD justification) {
        DrawingStore s;
        View(s, 200, 200);
        TextData t;
        t.text = "MM";
        t.height = 1;
        t.first = {1, 8, 0};   // upper left
        t.second = {6, 2, 0};  // lower right
        t.justification = justification;
        s.AddEntity(0, Header(ENT_TEXT, 0, 1), t);
        const platform::Image img = Render(s);
        return std::pair{img.CountColor(RGB(255, 0, 0), RECT{0, 0, 100, 100}),
                         img.CountColor(RGB(255, 0, 0), RECT{100, 100, 200, 200})};
    };
    const auto left = drawnAt(0);
    EXPECT_GT(left.first, 20);
    EXPECT_EQ(0, left.second);
    const auto centred = drawnAt(1);
    EXPECT_EQ(0, centred.first);
    EXPECT_GT(centred.second, 20);
}

TEST_F(DxfRender, DimensionsAreDrawnThroughTheirBlock) {
    DrawingStore s;
    View(s, 200, 200);
    DimStyleRecord style;
    style.name = "STD";
    style.arrow1 = style.arrow2 = "ClosedFilled";
    style.arrowSize = 0.5;
    style.dimexo = 0.25;
    style.dimexe = 0.5;
    // 1 puts the text above the dimension line. Text set into the line would interrupt it around
    // its middle, and that is the pixel checked below.
    style.dimtad = 1;
    style.dimtxt = 0.5;
    style.dimLineColor = 0;  // by block: the dimension's own colour
    style.extLineColor = 3;
    // The style is added first because the dimension refers to it by the id returned here.
    const DWORD styleId = s.AddTableEntry(style);
    DimensionData d;
    d.def1 = {1, 2, 0};
    d.def2 = {9, 2, 0};
    d.dimLine = {5, 5, 0};
    d.dimStyleId = styleId;
    s.AddEntity(0, Header(ENT_DIMENSION, 0, 1), d);
    const platform::Image img = Render(s);
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(100, 100));  // the dimension line at y = 5, in red
    // The extension line stands at x = 1, column 20. Row 130 is y = 3.5, between the measured
    // point at y = 2 and the dimension line at y = 5.
    EXPECT_EQ(RGB(0, 255, 0), img.Pixel(20, 130));   // the first extension line, in green
    EXPECT_GT(img.CountColor(RGB(255, 0, 0), RECT{20, 95, 32, 106}), 10);  // the first arrow, filled
}

TEST_F(DxfRender, NothingIsDrawnOutsideTheWindow) {
    DrawingStore s;
    // The last two arguments are a width and a height, so the window covers 50 to 150 of the
    // 200-pixel image and leaves a margin in which stray pixels would show.
    s.ResetView(50, 50, 100, 100);
    s.AddEntity(0, Header(ENT_LINE), LineData{{-100, -100, 0}, {100, 100, 0}});
    s.AddEntity(0, Header(ENT_CIRCLE), CircleData{{2.5, 2.5, 0}, 3});
    // (−1, −1) is pixel (30, 170), outside the window but inside the image, so the image's own
    // edge cannot hide it.
    s.AddEntity(0, Header(ENT_POINT), PointData{{-1, -1, 0}});
    const platform::Image img = Render(s);
    int inside = 0;
    for (int y = 50; y <= 150; ++y)
        for (int x = 50; x <= 150; ++x) inside += img.Pixel(x, y) != kBlack;
    EXPECT_GT(inside, 100);
    EXPECT_EQ(inside, Lit(img));
}

TEST_F(DxfRender, DeepZoomExtremeValuesAndCyclicBlocks) {
    DrawingStore s;
    View(s, 200, 200);
    tag_VIEW v = s.view;
    v.dZoom = 500;  // 10,000 pixels a unit: a 20 km line is 2e8 pixels long
    // Only the zoom changes. World (0, 0) stays at the lower left corner, and the window now shows
    // just 0.02 units each way.
    s.SetView(v);
    LineTypeRecord dashed;
    dashed.name = "D";
    dashed.dashCount = 2;
    dashed.dashes[0] = 0.002;
    dashed.dashes[1] = -0.002;
    dashed.totalLength = 0.004;
    const DWORD lt = s.AddTableEntry(dashed);
    // The line holds 20,000 / 0.004 = 5 million patterns, of which 5 fall in the window. Walking
    // them all from the start would be slow here and endless for the 1e300 line below.
    s.AddEntity(0, Header(ENT_LINE, 0, 1, lt), LineData{{-1e4, 0.002, 0}, {1e4, 0.002, 0}});
    // The top of the circle is at y = 0.004, 40 pixels up. Over the window's 0.02 units a radius
    // of 1000 bends by far less than a pixel, so the curve can be looked for at column 100. The
    // arc lies 80 pixels up in the same way.
    s.AddEntity(0, Header(ENT_CIRCLE), CircleData{{0, -1e3, 0}, 1e3 + 0.004});
    s.AddEntity(0, Header(ENT_ARC), ArcData{{0, -1e3, 0}, 1e3 + 0.008, 0, 180});
    // Values no drawing holds: they must neither hang nor overflow.
    s.AddEntity(0, Header(ENT_LINE, 0, 1, lt), LineData{{-1e300, 1, 0}, {1e300, -1, 0}});
    s.AddEntity(0, Header(ENT_CIRCLE, 0, 1, lt), CircleData{{1e300, 0, 0}, 1e300});
    BlockRecord b;
    b.name = "SELF";
    const DWORD block = s.AddBlock(b);
    InsertData self;
    self.blockId = block;
    // The block inserts itself, so drawing it must stop descending at some point and still draw
    // the point that comes after the inner insert.
    s.AddEntity(block, Header(ENT_INSERT), self);
    s.AddEntity(block, Header(ENT_POINT), PointData{{0.001, 0.001, 0}});
    s.AddEntity(0, Header(ENT_INSERT), self);
    const auto start = std::chrono::steady_clock::now();
    const platform::Image img = Render(s);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    int dashes = 0;
    for (int x = 0; x < 200; ++x) dashes += img.Pixel(x, 180) != kBlack;  // the line, 20 pixels up
    // Dashes and gaps are 20 pixels each, so about 100 of the 200 columns should be lit. A solid
    // line would give 200 and a missing one 0.
    EXPECT_GT(dashes, 60);
    EXPECT_LT(dashes, 140);
    EXPECT_TRUE(LitNear(img, 100, 160));  // the circle's top, 40 pixels up
    EXPECT_TRUE(LitNear(img, 100, 120));  // the arc's top, 80 pixels up
    EXPECT_TRUE(LitNear(img, 10, 190));   // the block's point, once
}

// The real drawings draw pixels where their entities lie.
TEST_F(DxfRender, RealDrawingsDrawTheirEntities) {
    for (const char* file : {"dxf/AC1003_LINE_Example.dxf", "dxf/ASCII_R12.dxf", "dxf/POLI-ALL210_12.DXF",
                             "dxf/issue1106.dxf"}) {
        SCOPED_TRACE(file);
        REQUIRE_TESTDATA(file);
        DrawingStore s;
        ASSERT_EQ(1, DxfReader(s, 0, testdata_path.c_str(), nullptr));
        s.ResetView(0, 0, 640, 480);
        // FitExtents needs the window that ResetView sets, so it comes second. The scale and
        // origin are read from the view only after it has changed them.
        ASSERT_EQ(1, s.FitExtents());
        const platform::Image img = Render(s, 640, 480);
        const double k = s.view.dPixelsPerUnit * s.view.dZoom;
        // Repeats the view's mapping, truncation included, to predict where a world point lands in
        // the 480-row window.
        const auto px = [&](double x, double y) {
            return POINT{static_cast<int>((x - s.view.dOriginX) * k), 480 - static_cast<int>((y - s.view.dOriginY) * k)};
        };
        int checked = 0;
        // Only top-level entities are looked up, as those inside blocks would first need their
        // insert's scale, turn and position. Each handled kind is tested at one point on its
        // outline: a line's middle, a circle's rightmost point, a polyline's first vertex.
        for (const StoredEntity& e : s.TopLevel().items) {
            POINT p{};
            if (auto* l = std::get_if<LineData>(&e.data)) p = px((l->start.x + l->end.x) / 2, (l->start.y + l->end.y) / 2);
            else if (auto* c = std::get_if<CircleData>(&e.data)) p = px(c->centre.x + c->radius, c->centre.y);
            else if (auto* pl = std::get_if<PolylineData>(&e.data)) p = px(pl->vertices[0].x, pl->vertices[0].y);
            else continue;
            EXPECT_TRUE(LitNear(img, p.x, p.y, 2)) << "entity " << e.header.id << " at " << p.x << "," << p.y;
            ++checked;
        }
        // Without this, a file with none of the three kinds would pass with nothing checked.
        EXPECT_GT(checked, 0);
    }
}

// Colour 7, and 0 where nothing gave a colour, take the foreground the caller gives (black on a
// light background); every other colour stays the palette's, white 255 too.
TEST_F(DxfRender, TheForegroundColourDrawsColourSevenAndUncolouredEntities) {
    DrawingStore s;
    View(s, 200, 200);
    LayerRecord seven;
    seven.name = "seven";
    seven.color = 7;
    const DWORD layer = s.AddTableEntry(seven);
    s.AddEntity(0, Header(ENT_LINE, layer, 256), LineData{{0, 9, 0}, {9, 9, 0}});
    // By layer but on no layer, so the colour falls back to 0, which takes the foreground just as
    // 7 does.
    s.AddEntity(0, Header(ENT_LINE, 0, 256), LineData{{0, 8, 0}, {9, 8, 0}});
    s.AddEntity(0, Header(ENT_LINE, 0, 7), LineData{{0, 7, 0}, {9, 7, 0}});
    s.AddEntity(0, Header(ENT_LINE, 0, 255), LineData{{0, 6, 0}, {9, 6, 0}});
    s.AddEntity(0, Header(ENT_LINE, 0, 1), LineData{{0, 5, 0}, {9, 5, 0}});
    const COLORREF white = RGB(255, 255, 255);
    // Render is not used here because it paints a black background and passes no foreground.
    platform::ImageDC dc(200, 200, white);
    ASSERT_EQ(1, DrawStore(s, dc.GetSafeHdc(), kBlack));
    const platform::Image img = dc.Capture();
    EXPECT_EQ(kBlack, img.Pixel(50, 20));
    EXPECT_EQ(kBlack, img.Pixel(50, 40));
    EXPECT_EQ(kBlack, img.Pixel(50, 60));
    // White on white cannot show that the line was drawn, only that colour 255 did not take the
    // black foreground.
    EXPECT_EQ(white, img.Pixel(50, 80));
    EXPECT_EQ(RGB(255, 0, 0), img.Pixel(50, 100));
    // Without a foreground given, the palette's white.
    EXPECT_EQ(white, Render(s).Pixel(50, 20));
}
