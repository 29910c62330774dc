// Text output: alignment, escapement, background, formatting in a rectangle and measuring.
#include "Dc.h"
#include "UiRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Ink takes white as "nothing drawn", and the tests never clear a new ImageDC first, so they rely
// on its image starting out white.
constexpr COLORREF kWhite = RGB(255, 255, 255);
// A COLORREF holds red in its lowest byte and blue in its third, so 0x0000FF is red and 0xFF0000
// is blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

class DcTextTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureUiRuntime(); }
};

// Bounds of the pixels that differ from the background.
CRect Ink(const platform::Image& img, COLORREF background = kWhite) {
    // Starts inside out, so that the first differing pixel sets all four edges. An image without
    // ink keeps (width, height, -1, -1), which IsRectEmpty reports as empty because its width and
    // height are negative.
    CRect r(img.Width(), img.Height(), -1, -1);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (img.Pixel(x, y) != background) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                // Right and bottom are exclusive, as usual for a CRect: a single pixel at (3, 4)
                // gives (3, 4, 4, 5), one pixel wide and one high.
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

// A font of the given character height (negative LOGFONT height) and escapement.
class TestFont : public CFont {
public:
    explicit TestFont(int height, int escapement = 0, int width = 0, const char* face = "Arial") {
        // Smoothing is turned off so that glyph pixels have exactly the text colour; the tests
        // that count colours depend on it. A width of 0 keeps the face's natural proportions.
        CreateFont(-height, width, escapement, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                   CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, FF_SWISS, face);
    }
};

TEST_F(DcTextTest, TextOutDrawsInTheTextColourAtItsAlignment) {
    TestFont font(20);
    struct Case {
        UINT align;
        const char* what;
    };
    const Case cases[] = {{TA_LEFT | TA_TOP, "left top"},        {TA_RIGHT | TA_TOP, "right top"},
                          {TA_CENTER | TA_TOP, "centre top"},    {TA_LEFT | TA_BOTTOM, "left bottom"},
                          {TA_LEFT | TA_BASELINE, "left baseline"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ImageDC dc(200, 100);
        dc.SelectObject(&font);
        dc.SetTextColor(kRed);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextAlign(c.align);
        TEXTMETRIC tm{};
        // The metrics and the extent describe whichever font is selected, so both are read before
        // the stock font goes back in.
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        CSize extent = dc.GetTextExtent("Wave");
        ASSERT_TRUE(dc.TextOut(100, 50, "Wave"));
        dc.SelectStockObject(SYSTEM_FONT);
        platform::Image img = dc.Capture();
        CRect ink = Ink(img);
        ASSERT_FALSE(ink.IsRectEmpty());
        // Red and white must add up to all 20000 pixels; one blended edge pixel would leave the
        // sum short.
        EXPECT_EQ(img.CountColor(kRed) + img.CountColor(kWhite), 200 * 100) << "text is not smoothed at this quality";
        // The alignment flags are overlapping bit values: TA_LEFT is 0, TA_RIGHT 2 and TA_CENTER
        // 6. Masking with TA_CENTER therefore separates all three, where testing for the TA_RIGHT
        // bit would also match centred text.
        int h = c.align & TA_CENTER;
        int anchor = h == TA_LEFT ? ink.left : (h == TA_RIGHT ? ink.right : ink.CenterPoint().x);
        // The tolerance covers the small gaps that glyphs leave at the sides of their advance
        // width; the extent counts those gaps, the ink does not.
        EXPECT_NEAR(anchor, 100, 3);
        EXPECT_NEAR(ink.Width(), extent.cx, 4);
        // The same holds vertically: TA_TOP is 0, TA_BOTTOM 8 and TA_BASELINE 24, so the
        // TA_BASELINE mask yields one of three distinct values.
        UINT v = c.align & TA_BASELINE;
        if (v == TA_TOP) {
            EXPECT_GE(ink.top, 50);
            EXPECT_LE(ink.bottom, 50 + tm.tmHeight);
        } else if (v == TA_BOTTOM) {
            EXPECT_LE(ink.bottom, 50);
            EXPECT_GE(ink.top, 50 - tm.tmHeight);
        } else {
            EXPECT_NEAR(ink.bottom, 50, 1) << "no descender in this word";
        }
    }
}

TEST_F(DcTextTest, OpaqueBackgroundFillsTheTextCell) {
    TestFont font(16);
    platform::ImageDC dc(100, 40);
    dc.SelectObject(&font);
    // No background mode is set, because a new context is opaque by default; that is the mode
    // under test.
    dc.SetBkColor(kBlue);
    CSize extent = dc.GetTextExtent("abc");
    dc.TextOut(10, 5, "abc");
    dc.SelectStockObject(SYSTEM_FONT);
    platform::Image img = dc.Capture();
    // Ink counts the blue cell as well as the glyphs, so the bounds must match the measured extent
    // exactly, without a tolerance for side gaps.
    EXPECT_EQ(Ink(img), CRect(10, 5, 10 + extent.cx, 5 + extent.cy));
    EXPECT_GT(img.CountColor(kBlue), extent.cx * extent.cy / 2);
}

TEST_F(DcTextTest, EscapementTurnsTheTextCounterClockwise) {
    // Horizontal, then a quarter turn up (900), then a quarter turn down (2700), from (100, 100).
    TestFont flat(20), up(20, 900), down(20, 2700);
    CRect bounds[3];
    CFont* fonts[3] = {&flat, &up, &down};
    // Each direction gets a context of its own; drawn into one image, the three texts would merge
    // into a single set of bounds.
    for (int i = 0; i < 3; ++i) {
        platform::ImageDC dc(200, 200);
        dc.SelectObject(fonts[i]);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(100, 100, "Rotated");
        dc.SelectStockObject(SYSTEM_FONT);
        bounds[i] = Ink(dc.Capture());
    }
    EXPECT_GT(bounds[0].Width(), bounds[0].Height() * 2);
    // Turned up: the text runs from the origin upwards; its top faces left, so the cell below the
    // aligned top lies to the right of the origin.
    EXPECT_GT(bounds[1].Height(), bounds[1].Width() * 2);
    // Device y grows downwards, so text running up from the origin has its lowest edge at y = 100.
    // The limit of 101 leaves a pixel for rounding.
    EXPECT_LE(bounds[1].bottom, 101);
    EXPECT_GE(bounds[1].left, 99);
    // Turning must not stretch the text: its length, measured as width when flat, comes back as
    // height.
    EXPECT_NEAR(bounds[1].Height(), bounds[0].Width(), 3);
    // Turned down: from the origin downwards, its top facing right and the cell to the left.
    EXPECT_GT(bounds[2].Height(), bounds[2].Width() * 2);
    EXPECT_GE(bounds[2].top, 99);
    EXPECT_LE(bounds[2].right, 101);
}

TEST_F(DcTextTest, FontHeightsFollowTheCharacterOrCellConvention) {
    platform::ImageDC dc(10, 10);
    CFont byChar, byCell;
    // A negative height asks for the character height without internal leading, a positive one for
    // the height of the whole cell. The same 30 therefore gives two different font sizes.
    byChar.CreateFont(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    byCell.CreateFont(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    TEXTMETRIC a{}, b{};
    dc.SelectObject(&byChar);
    dc.GetTextMetrics(&a);
    dc.SelectObject(&byCell);
    dc.GetTextMetrics(&b);
    // Both fonts are declared after the context and so are destroyed before it. The stock font has
    // to replace them first, since a GDI object must not be deleted while it is selected.
    dc.SelectStockObject(SYSTEM_FONT);
    EXPECT_EQ(a.tmHeight - a.tmInternalLeading, 30);
    EXPECT_NEAR(b.tmHeight, 30, 1);
    EXPECT_EQ(a.tmHeight, a.tmAscent + a.tmDescent);
    EXPECT_GT(a.tmAveCharWidth, 0);
}

TEST_F(DcTextTest, WidthAndWeightChangeTheGlyphs) {
    platform::ImageDC dc(10, 10);
    // The third argument is the average character width. All three fonts share the height 40, so
    // differences in extent come from the width alone.
    TestFont natural(40), narrow(40, 0, 8), wide(40, 0, 40);
    dc.SelectObject(&natural);
    CSize n = dc.GetTextExtent("MMMMMM");
    dc.SelectObject(&narrow);
    CSize s = dc.GetTextExtent("MMMMMM");
    dc.SelectObject(&wide);
    CSize w = dc.GetTextExtent("MMMMMM");
    dc.SelectStockObject(SYSTEM_FONT);
    // The multiplication comes first because the division is on integers: for n.cx = 200 the
    // limits are 150 and 250, whereas a leading 3 / 4 would give 0.
    EXPECT_LT(s.cx, n.cx * 3 / 4);
    EXPECT_GT(w.cx, n.cx * 5 / 4);
    EXPECT_EQ(s.cy, n.cy);
}

TEST_F(DcTextTest, ChineseTextRendersFromUtf8AndGbkBytes) {
    TestFont font(24, 0, 0, "宋体");
    platform::ImageDC a(120, 40), b(120, 40);
    for (platform::ImageDC* dc : {&a, &b}) {
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
    }
    a.TextOut(5, 5, "水深");
    const char gbk[] = "\xCB\xAE\xC9\xEE";  // the same two characters in GBK
    // The length is in bytes: two characters of two bytes each. CB AE could also be read as UTF-8,
    // but in C9 EE the second byte is no continuation byte, so the string as a whole is not valid
    // UTF-8 and must be taken as GBK.
    b.TextOut(5, 5, gbk, 4);
    EXPECT_EQ(a.GetTextExtent("水深").cx, b.GetTextExtent(gbk, 4).cx);
    a.SelectStockObject(SYSTEM_FONT);
    b.SelectStockObject(SYSTEM_FONT);
    // One glyph of this size is about 24 pixels wide, so more than 30 shows that both characters
    // were drawn.
    EXPECT_GT(Ink(a.Capture()).Width(), 30);
    EXPECT_EQ(a.Capture(), b.Capture());
}

TEST_F(DcTextTest, UpdateCurrentPositionMovesByTheExtent) {
    TestFont font(16);
    platform::ImageDC dc(200, 40);
    dc.SelectObject(&font);
    // With TA_UPDATECP, TextOut ignores the coordinates passed to it, here (0, 0), and starts at
    // the current position set by MoveTo.
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveTo(10, 5);
    dc.TextOut(0, 0, "abc");
    CSize e = dc.GetTextExtent("abc");
    // Only x advances; y stays at 5, so that a following TextOut would continue on the same line.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(10 + e.cx, 5));
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(DcTextTest, DrawTextAlignsAndCentresOnOneLine) {
    TestFont font(16);
    platform::ImageDC dc(200, 60);
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CRect box(0, 0, 200, 60);
    int h = dc.DrawText("Centre", &box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    dc.SelectStockObject(SYSTEM_FONT);
    CRect ink = Ink(dc.Capture());
    EXPECT_NEAR(ink.CenterPoint().x, 100, 2);
    EXPECT_NEAR(ink.CenterPoint().y, 30, 4);
    TEXTMETRIC tm{};
    // The font was taken out before the capture and has to be selected again, or GetTextMetrics
    // would describe the stock font.
    dc.SelectObject(&font);
    dc.GetTextMetrics(&tm);
    EXPECT_EQ(h, (60 - tm.tmHeight) / 2 + tm.tmHeight) << "offset of the text's bottom from the top";

    // The box ends at 150 in an image 200 wide, so alignment to the rectangle cannot be confused
    // with alignment to the image.
    CRect right(0, 0, 150, 60);
    platform::ImageDC r(200, 60);
    r.SelectObject(&font);
    // The background mode stays opaque here, but the default background colour is white, so the
    // text cell does not count as ink.
    r.DrawText("Right", &right, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM);
    r.SelectStockObject(SYSTEM_FONT);
    CRect rink = Ink(r.Capture());
    EXPECT_NEAR(rink.right, 150, 2);
    EXPECT_LE(rink.bottom, 60);
    EXPECT_GT(rink.top, 30);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(DcTextTest, DrawTextBreaksWordsAndMeasuresWithCalcRect) {
    TestFont font(14);
    platform::ImageDC dc(300, 300);
    dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    const char* text = "one two three four five six seven eight nine ten";
    // The width of 80 is the limit for breaking lines; the height starts at 0 because DT_CALCRECT
    // works it out and writes it back.
    CRect calc(0, 0, 80, 0);
    int h = dc.DrawText(text, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, calc.Height());
    EXPECT_GT(h, tm.tmHeight * 3);
    // Lines are stacked at exactly tmHeight, so the total has to be a whole multiple of it.
    EXPECT_EQ(h % tm.tmHeight, 0);
    EXPECT_LE(calc.Width(), 80);
    EXPECT_EQ(Ink(dc.Capture()).IsRectEmpty(), TRUE) << "measuring draws nothing";

    // As wide as the measured rectangle, 80 pixels, so the lines break at the same words and the
    // two heights can be compared.
    CRect box(10, 10, 90, 290);
    dc.DrawText(text, &box, DT_WORDBREAK);
    CRect ink = Ink(dc.Capture());
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 90);
    // The ink leaves out the blank parts of the cells above the first line and below the last,
    // hence a tolerance of one line.
    EXPECT_NEAR(ink.Height(), h, tm.tmHeight);

    // Explicit line breaks without word breaking; one line measures its own width.
    CRect lines(0, 0, 10, 0);
    // "\r\n" counts as one break, so the text has three lines and not four. The width of 10 does
    // not matter without DT_WORDBREAK.
    EXPECT_EQ(dc.DrawText("a\r\nb\nc", &lines, DT_CALCRECT), 3 * tm.tmHeight);
    CRect one(0, 0, 0, 0);
    dc.DrawText("single", &one, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(one.Width(), dc.GetTextExtent("single").cx);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(DcTextTest, DrawTextClipsToItsRectangleAndEllipsizes) {
    TestFont font(16);
    const char* text = "a rather long line of text";
    platform::ImageDC clipped(300, 40), free(300, 40), dots(300, 40);
    // The box is 50 pixels wide, too narrow for the text. The three contexts differ just in what
    // keeps the text inside it: clipping, nothing, or shortening.
    CRect box(10, 5, 60, 35);
    clipped.SelectObject(&font);
    clipped.DrawText(text, &box, DT_SINGLELINE);
    free.SelectObject(&font);
    free.DrawText(text, &box, DT_SINGLELINE | DT_NOCLIP);
    dots.SelectObject(&font);
    // DT_NOCLIP is deliberate: with clipping on, the ink would end at 60 even if the text had not
    // been shortened.
    dots.DrawText(text, &box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    for (platform::ImageDC* dc : {&clipped, &free, &dots}) dc->SelectStockObject(SYSTEM_FONT);
    EXPECT_LE(Ink(clipped.Capture()).right, 60);
    // Shows that the text really is longer than the box, without which the other two checks would
    // prove nothing.
    EXPECT_GT(Ink(free.Capture()).right, 100);
    EXPECT_LE(Ink(dots.Capture()).right, 60);
}

TEST_F(DcTextTest, PrefixMarksAreRemovedAndUnderline) {
    TestFont font(16);
    platform::ImageDC dc(100, 30);
    dc.SelectObject(&font);
    CRect a(0, 0, 0, 0), b(0, 0, 0, 0), c(0, 0, 0, 0);
    dc.DrawText("&File", &a, DT_SINGLELINE | DT_CALCRECT);
    dc.DrawText("File", &b, DT_SINGLELINE | DT_CALCRECT);
    dc.DrawText("&File", &c, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(a.Width(), b.Width());
    // With DT_NOPREFIX the ampersand is an ordinary character and takes up width of its own.
    EXPECT_GT(c.Width(), b.Width());

    platform::ImageDC plain(100, 30), marked(100, 30);
    for (platform::ImageDC* d : {&plain, &marked}) d->SelectObject(&font);
    CRect box(0, 0, 100, 30);
    plain.DrawText("File", &box, DT_SINGLELINE);
    marked.DrawText("&File", &box, DT_SINGLELINE);
    for (platform::ImageDC* d : {&plain, &marked, &dc}) d->SelectStockObject(SYSTEM_FONT);
    // No letter of "File" reaches below the baseline, so the underline is the lowest ink and
    // pushes the bottom edge down.
    EXPECT_GT(Ink(marked.Capture()).bottom, Ink(plain.Capture()).bottom) << "the F is underlined";
}

TEST_F(DcTextTest, ExtTextOutFillsAndClipsItsRectangle) {
    TestFont font(20);
    platform::ImageDC dc(200, 50);
    dc.SelectObject(&font);
    dc.SetBkColor(kBlue);
    dc.SetBkMode(TRANSPARENT);
    CRect box(10, 10, 40, 40);
    // ETO_OPAQUE fills the rectangle with the background colour even though the background mode is
    // transparent; ETO_CLIPPED cuts off the text that runs past x = 40.
    dc.ExtTextOut(12, 12, ETO_OPAQUE | ETO_CLIPPED, &box, "Clipped text", nullptr);
    dc.SelectStockObject(SYSTEM_FONT);
    platform::Image img = dc.Capture();
    CRect ink = Ink(img);
    // Equality checks both flags at once: the fill has to reach all four edges, and no glyph may
    // pass them.
    EXPECT_TRUE(ink == box) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
    EXPECT_GT(img.CountColor(kBlue), 300);
    // The context's own clipping is back afterwards.
    dc.SetPixel(100, 45, kRed);
    EXPECT_EQ(dc.GetPixel(100, 45), kRed);
}

TEST_F(DcTextTest, ExtTextOutPlacesCharactersByTheGivenAdvances) {
    TestFont font(16);
    platform::ImageDC spaced(200, 30), natural(200, 30);
    for (platform::ImageDC* dc : {&spaced, &natural}) {
        dc->SelectObject(&font);
        dc->SetBkMode(TRANSPARENT);
    }
    // Each entry is the distance from one character's origin to the next. The three origins fall
    // at x = 5, 45 and 85, so the ink spans 80 pixels plus the width of one glyph.
    INT dx[] = {40, 40, 40};
    spaced.ExtTextOut(5, 5, 0, nullptr, "iii", 3, dx);
    natural.ExtTextOut(5, 5, 0, nullptr, "iii", 3, nullptr);
    for (platform::ImageDC* dc : {&spaced, &natural}) dc->SelectStockObject(SYSTEM_FONT);
    EXPECT_GE(Ink(spaced.Capture()).Width(), 80);
    EXPECT_LT(Ink(natural.Capture()).Width(), 30);
}

TEST_F(DcTextTest, BytesOfNeitherCodePageAreReadAsWesternCharacters) {
    // A lone 0xD8, as drawings write the diameter sign, is the same character as UTF-8 "Ø".
    TestFont font(16);
    platform::ImageDC lone(60, 30), utf8(60, 30);
    lone.SelectObject(&font);
    utf8.SelectObject(&font);
    // In both UTF-8 and GBK, 0xD8 opens a two-byte sequence, and here no second byte follows. What
    // remains is the Western reading, in which 0xD8 is "Ø".
    lone.TextOut(5, 5, "\xD8", 1);
    // C3 98 decodes to 3 * 64 + 24 = 0xD8. The pair is also well-formed GBK, so the images match
    // only if UTF-8 is tried first.
    utf8.TextOut(5, 5, "\xC3\x98", 2);
    lone.SelectStockObject(SYSTEM_FONT);
    utf8.SelectStockObject(SYSTEM_FONT);
    // Two blank images would also compare equal, so something must have been drawn.
    EXPECT_FALSE(Ink(lone.Capture()).IsRectEmpty());
    EXPECT_EQ(lone.Capture(), utf8.Capture());
}

TEST_F(DcTextTest, PointFontsAreMeasuredAtTheScreensResolution) {
    CFont font;
    // The size is given in tenths of a point: 120 * 96 / 720 = 16 pixels, stored as a negative
    // height because it is a character height.
    ASSERT_TRUE(font.CreatePointFont(120, "Arial"));
    LOGFONT lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -16);  // 12 points at 96 pixels an inch
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    platform::ImageDC dc(10, 10);
    dc.SelectObject(&font);
    CString face;
    dc.GetTextFace(face);
    EXPECT_EQ(face, "Arial");
    dc.SelectStockObject(SYSTEM_FONT);
}

}  // namespace
