// The exported widgets and drawing helpers: real edit and static windows under the offscreen
// platform, and drawings rendered into pictures.
#include "DrawHelpers.h"
#include "FontEdit.h"
#include "FontStatic.h"
#include "NumEdit.h"
#include "TestHarness.h"
#include "UiRuntime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180;

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), nullptr, WS_POPUP | WS_VISIBLE, 0, 0, 300, 200,
                                    nullptr, nullptr));
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 10, 200, 30), &parent, 100));
        ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 40, 200, 60), &parent, 101));
    }
    void TearDown() override {
        parent.DestroyWindow();
        platform::test::Pump();
    }
    CString Typed(const char* keys, const char* start = "") {
        edit.SetWindowText(start);
        edit.SetFocus();
        edit.SetSel(static_cast<int>(strlen(start)), static_cast<int>(strlen(start)));
        platform::test::TypeText(keys);
        CString text;
        edit.GetWindowText(text);
        return text;
    }

    CWnd parent;
    CNumEdit edit;
    CEdit other;
};

TEST_F(WidgetsTest, NumberKeysAreFilteredByPlace) {
    struct Case {
        const char* keys;
        const char* start;
        const char* result;
    } cases[] = {
        {"-", "", "-"},
        {"--", "", "-"},          // a second sign at the start is refused
        {"1e-5", "", "1e-5"},     // a sign right after the exponent letter
        {"1.2.3", "", "1.23"},    // one decimal point
        {"e", "", ""},            // no exponent first
        {"-e1", "", "-1"},        // nor right behind the sign
        {"1e5e", "", "1e5"},      // one exponent letter
        {"1e5.", "", "1e5"},      // no point behind the exponent
        {"12a b+", "", "12"},     // other keys are swallowed
        {"-", "5", "5"},          // a sign in the middle is refused
    };
    for (const Case& c : cases) EXPECT_EQ(Typed(c.keys, c.start), CString(c.result)) << c.keys;

    edit.m_nValueKind = 10;  // free text
    EXPECT_EQ(Typed("a-b"), CString("a-b"));

    // Ctrl+A selects the shown value, so that typing replaces it.
    edit.m_nValueKind = 12;
    edit.vSetDoubleVal(-1.5);
    edit.SetFocus();
    platform::test::KeyChord('A', true);
    platform::test::TypeText("-87.3");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("-87.3"));
}

TEST_F(WidgetsTest, LeavingTheEditShowsTheValueInItsKind) {
    struct Case {
        int kind;
        const char* typed;
        const char* shown;
    } cases[] = {
        {6, "2.5", "2.500"},
        {7, "12.9", "12"},
        {9, "3.14159", "3.1"},
        {5, "10", "10.000%"},                // percent of the slope read as a percent
        {0, "1.5", "1.5000000000"},
        // Angles typed as ddd.mmss keep their minutes and seconds with either sign.
        {1, "-87.3015", "-87\xC2\xB0" "30'15.00000\""},
        {1, "87.3015", "87\xC2\xB0" "30'15.00000\""},
        {12, "-87.30", "087\xC2\xB0" "30'00.00000\"W"},
        {11, "-0.45", "00\xC2\xB0" "45'00.00000\"S"},
    };
    for (const Case& c : cases) {
        edit.m_nValueKind = c.kind;
        Typed(c.typed);
        other.SetFocus();
        platform::test::Pump();
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text, CString(c.shown)) << c.kind;
    }
    // An empty text and "?" stay as they are.
    edit.m_nValueKind = 6;
    edit.SetWindowText("?");
    edit.SetFocus();
    other.SetFocus();
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("?"));
}

TEST(NumEditText, AnglesSlopesAndStations) {
    const double a = 30.26 * kDeg;
    EXPECT_NEAR(CNumEdit::dGetValueR("30\xC2\xB0" "15'36\""), a, 1e-12);
    EXPECT_NEAR(CNumEdit::dGetValueR("30\xA1\xE3" "15'36\""), a, 1e-12);  // the older degree sign
    EXPECT_NEAR(CNumEdit::dGetValueR("30.1536"), a, 1e-9);
    EXPECT_NEAR(CNumEdit::dGetValueR("30\xC2\xB0" "15'36\"W"), -a, 1e-12);
    EXPECT_NEAR(CNumEdit::dGetValueR("30.1536S"), -a, 1e-9);
    EXPECT_NEAR(CNumEdit::dGetValueR("-30\xC2\xB0" "15'36\""), -a, 1e-12);
    EXPECT_NEAR(CNumEdit::dGetValueR("30\xC2\xB0" "75'36\""), 30 * kDeg, 1e-12);  // minutes out of range
    EXPECT_EQ(CNumEdit::dGetValueR("\xC2\xB0" "15'"), 0.0);
    EXPECT_EQ(CNumEdit::dGetValueR("?"), 0.0);
    EXPECT_EQ(CNumEdit::dGetValueR(""), 0.0);

    EXPECT_DOUBLE_EQ(CNumEdit::dGetValueRatio1("1:2"), std::atan(0.5));
    EXPECT_DOUBLE_EQ(CNumEdit::dGetValueRatio1("4"), std::atan(0.25));
    EXPECT_DOUBLE_EQ(CNumEdit::dGetValueRatio1("3:0"), std::atan(3.0));
    EXPECT_EQ(CNumEdit::dGetValueRatio1(":2"), 0.0);
    EXPECT_DOUBLE_EQ(CNumEdit::dGetValueRatio2("1:2"), kPi / 2 - std::atan(0.5));
    EXPECT_DOUBLE_EQ(CNumEdit::dGetValueRatio2("-1"), -(std::atan(-1.0) + kPi / 2));
    EXPECT_DOUBLE_EQ(CNumEdit::dGetValuePercent("10%"), std::atan(0.1));
    EXPECT_DOUBLE_EQ(CNumEdit::dGetValue("12.5"), 12.5);
}

TEST_F(WidgetsTest, ValuesShownByKindReadBackTheSame) {
    struct Case {
        int kind;
        double value;
        double tolerance;
    } cases[] = {
        {1, 30.26 * kDeg, 1e-9},  {2, 12345.678, 1e-3}, {3, 0.3, 1e-3},     {4, 0.3, 1e-3},
        {5, 0.1, 1e-5},          {8, -10.5 * kDeg, 1e-7}, {11, 0.7, 1e-9},  {12, -2.1, 1e-9},
        {13, 1.2, 1e-10},        {16, 1.2, 1e-12},
    };
    for (const Case& c : cases) {
        edit.m_nValueKind = c.kind;
        edit.vSetDoubleVal(c.value);
        double expected = c.value;
        if (c.kind == 8) expected += 2 * kPi;  // shown within a full turn
        EXPECT_NEAR(edit.dGetValueAll(), expected, c.tolerance) << c.kind;
    }
    edit.m_nValueKind = 8;
    edit.vSetDoubleVal(30.26 * kDeg);
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, CString("30\xC2\xB0" "15'36.000\""));
}

TEST_F(WidgetsTest, FontEditTakesItsFontWhenAttached) {
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(10, 70, 200, 90), &parent, 102));
    plain.UnsubclassWindow();
    CFontEdit fancy;
    fancy.SetFontStatic("Tahoma", 20, RGB(255, 0, 0), FS_ITALIC);
    ASSERT_TRUE(fancy.SubclassDlgItem(102, &parent));
    LOGFONT lf {};
    ASSERT_NE(fancy.GetFont(), nullptr);
    fancy.GetFont()->GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, 20);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);  // bold whatever the style
    EXPECT_TRUE(lf.lfItalic);
    EXPECT_EQ(fancy.m_crTextColor, RGB(255, 0, 0));
    fancy.SetFontStyle(FS_NORMAL);
    EXPECT_FALSE(fancy.m_bItalic);
    fancy.SetAlignment(FS_RIGHT);
    EXPECT_TRUE(fancy.m_bRight && !fancy.m_bLeft && !fancy.m_bCenter);

    // It paints its own background and text.
    fancy.SetBackground(0, 0, 255);
    fancy.SetWindowText("");
    platform::Image img = platform::test::CaptureWindow(&fancy);
    EXPECT_EQ(img.Pixel(img.Width() / 2, img.Height() / 2), RGB(0, 0, 255));
    fancy.SetWindowText("WWWW");
    fancy.Invalidate();
    platform::test::Pump();
    img = platform::test::CaptureWindow(&fancy);
    int reddish = 0;  // the text colour set with the font, blended into the blue at the edges
    for (COLORREF c : img.Pixels()) reddish += GetRValue(c) > 160 && GetBValue(c) < 96;
    EXPECT_GT(reddish, 10);
}

TEST_F(WidgetsTest, FlashingTextBlinksAndComesBack) {
    CFontStatic label;
    ASSERT_TRUE(label.Create("Fix", WS_CHILD | WS_VISIBLE, CRect(10, 100, 100, 120), &parent, 103));
    CString text;
    label.FlashText(TRUE);
    label.SendMessage(WM_TIMER, 1);
    label.GetWindowText(text);
    EXPECT_EQ(text, CString(""));
    label.SendMessage(WM_TIMER, 1);
    label.GetWindowText(text);
    EXPECT_EQ(text, CString("Fix"));
    label.SendMessage(WM_TIMER, 1);
    // Flashing on again while the text is hidden puts it back before saving it.
    label.FlashText(TRUE);
    label.GetWindowText(text);
    EXPECT_EQ(text, CString("Fix"));
    EXPECT_EQ(label.m_strSavedText, CString("Fix"));
    label.SendMessage(WM_TIMER, 1);
    label.FlashText(FALSE);
    label.GetWindowText(text);
    EXPECT_EQ(text, CString("Fix"));
    EXPECT_FALSE(label.m_bFlashing);
}

TEST(DrawHelpers, ScaleBarLabels) {
    struct Case {
        double metres;
        const char* label;
    } cases[] = {{0.5, "500mm"}, {0.9994, "999mm"}, {0.9996, "1m"}, {12.4, "12m"}, {1500, "2Km"},
                 {999.6, "1Km"}, {9999400, "9999Km"}, {9999600, ""}};
    for (const Case& c : cases) EXPECT_EQ(strRulerLabel(c.metres), CString(c.label)) << c.metres;
}

TEST(DrawHelpers, SymbolsArrowsAndScaleBarDrawWhereTheySay) {
    platform::EnsureUiRuntime();
    const COLORREF symbol = 0x10000;
    {
        platform::ImageDC dc(40, 40);
        vDrawGPSPt(&dc, 20, 20);
        const platform::Image img = dc.Capture();
        EXPECT_EQ(img.Pixel(12, 20), symbol);
        EXPECT_EQ(img.Pixel(27, 20), symbol);
        EXPECT_EQ(img.Pixel(20, 12), symbol);
        EXPECT_EQ(img.Pixel(25, 25), RGB(255, 255, 255));
    }
    {
        platform::ImageDC dc(40, 40);
        vDrawStakePt(&dc, 20, 20);
        const platform::Image img = dc.Capture();
        EXPECT_GT(img.CountColor(symbol), 40);
        EXPECT_EQ(img.Pixel(20, 20), RGB(255, 255, 255));  // hollow
    }
    {
        // A filled arrow from left to right: a black head around the end point.
        platform::ImageDC dc(100, 40);
        tARROWSTRUCT arrow {10, static_cast<float>(kPi / 6), true};
        ArrowTo(&dc, 10, 20, 90, 20, &arrow);
        const platform::Image img = dc.Capture();
        EXPECT_EQ(img.Pixel(85, 20), RGB(0, 0, 0));
        EXPECT_EQ(img.Pixel(80, 22), RGB(0, 0, 0));
        EXPECT_EQ(img.Pixel(76, 23), RGB(0, 0, 0));
        EXPECT_EQ(img.Pixel(76, 26), RGB(255, 255, 255));  // the wings end 5 pixels off the line
        EXPECT_EQ(img.Pixel(50, 23), RGB(255, 255, 255));
    }
    {
        // The north mark: its left half in teal, its right half in the current (white) brush.
        platform::ImageDC dc(40, 40);
        vDrawCompass(&dc);
        const platform::Image img = dc.Capture();
        EXPECT_EQ(img.Pixel(18, 22), RGB(0, 0x80, 0x80));
        EXPECT_EQ(img.Pixel(24, 22), RGB(255, 255, 255));
        EXPECT_EQ(img.Pixel(22, 10), RGB(0, 0, 0));  // the outline between them
    }
    {
        // Arrowhead pointing up (azimuth 0): the tip at the point, the body below it.
        platform::ImageDC dc(40, 40);
        vDrawArrowHead(&dc, 20, 5, 0.0);
        const platform::Image img = dc.Capture();
        EXPECT_EQ(img.Pixel(20, 20), RGB(0, 0, 0));
        EXPECT_EQ(img.Pixel(20, 2), RGB(255, 255, 255));
    }
    {
        // 120 m across 240 pixels: the bar stands 64 pixels from the right and 24 from the bottom.
        platform::ImageDC dc(240, 100);
        CRectRange range;
        range.dMaxX = 120;
        CRect client(0, 0, 240, 100);
        DrawRuler(&dc, &range, &client);
        const platform::Image img = dc.Capture();
        for (int row = 93; row <= 96; ++row) EXPECT_EQ(img.Pixel(200, row), RGB(0, 0, 0)) << row;  // 4-pixel bar
        EXPECT_EQ(img.Pixel(200, 92), RGB(255, 255, 255));
        EXPECT_EQ(img.Pixel(236, 94), RGB(0, 0, 0));   // one pixel longer than the width
        EXPECT_EQ(img.Pixel(237, 94), RGB(255, 255, 255));
        EXPECT_EQ(img.Pixel(176, 88), RGB(0, 0, 0));   // left tick
        EXPECT_EQ(img.Pixel(236, 88), RGB(0, 0, 0));   // right tick
        EXPECT_EQ(img.Pixel(176, 84), RGB(255, 255, 255));  // ticks start at half height
        EXPECT_EQ(strRulerLabel(range.Width() / client.Width() * 60), CString("30m"));
    }
}

}  // namespace
