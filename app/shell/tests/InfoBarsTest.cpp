// The two information bars: drawn into pictures and checked at the rows, blocks and needle the
// layout puts them, hosted in a frame as the main window hosts them, in Chinese and in English.
#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "LiveFreshness.h"
#include "RealTimeState.h"
#include "SetDgps.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "ViewLeft.h"
#include "ViewRight.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

constexpr COLORREF kRedText = RGB(255, 0, 0);  // COLORREF 0x0000FF

class InfoBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedIni = theApp.m_strIniFile;
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        Clear();
    }
    void TearDown() override {
        platform::test::Pump();
        theApp.m_strIniFile = savedIni;
        theApp.m_nLanguage = 0;
        Clear();
    }
    static void Clear() {
        g_bDualFreq = 0;
        g_dHeading = g_dSensorHeading = 0.0;
        g_bSensorHeading = 0;
        g_nFixQuality = 0;
        g_dDepth = g_dDepthLow = 0.0;
        g_LiveFresh.Reset();
        g_nGFlag = 0;
        g_GpsFix1 = GpsFixRecord();
        g_GpsFix2 = GpsFixRecord();
        g_TracePoint = TracePoint();
        g_dPosX = g_dPosY = 0.0;
        g_AxisLine = AxisLine();
        g_strAxisName = "";
    }
    static bool IsRed(COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80; }

    testing_support::TempDir dir;
    CString savedIni;
};

platform::Image DrawLeft(CViewLeft& bar, int height = 560) {
    platform::ImageDC dc(182, height);
    bar.DrawInfoPanel(&dc, CRect(0, 0, 182, height));
    return dc.Capture();
}

}  // namespace

TEST_F(InfoBarsTest, LeftBarTableGrowsByOneRowForADualFrequencySounder) {
    CViewLeft bar;
    for (int dual : {0, 1}) {
        g_bDualFreq = dual;
        g_dDepth = 12.5;
        g_dDepthLow = 13.25;
        g_LiveFresh.depth.Measured();  // just sounded
        g_LiveFresh.depthLow.Measured();
        const platform::Image img = DrawLeft(bar);
        const int table = 2, h = dual ? 388 : 368, k = dual ? 21 : 20;
        const int lastLine = table + 10 + 18 * (k - 1);
        EXPECT_EQ(img.Pixel(30, lastLine), RGB(0, 0, 0)) << dual;
        EXPECT_NE(img.Pixel(30, lastLine + 18), RGB(0, 0, 0)) << dual;
        // The etched box below the table, grey then white one pixel lower.
        EXPECT_EQ(img.Pixel(100, h + 3), RGB(128, 128, 128)) << dual;
        EXPECT_EQ(img.Pixel(100, h + 163), RGB(255, 255, 255)) << dual;
        // Red depth figures: one row, or two with the low frequency.
        const int highRed = img.CountColor(kRedText, CRect(77, table + 332, 175, table + 350));
        const int lowRed = img.CountColor(kRedText, CRect(77, table + 351, 175, table + 370));
        EXPECT_GT(highRed, 20) << dual;
        if (dual) EXPECT_GT(lowRed, 20);
        else EXPECT_EQ(lowRed, 0);
    }
}

TEST_F(InfoBarsTest, DialNeedlePointsByTheHeadingAndPrefersTheSensor) {
    CViewLeft bar;
    const int h = 368, cx = 86, cy = h + 4 + 80;
    auto redAbove = [&](const platform::Image& img) { return img.CountColor(RGB(255, 0, 0), CRect(cx - 8, cy - 70, cx + 8, cy - 20)); };
    auto redBelow = [&](const platform::Image& img) { return img.CountColor(RGB(255, 0, 0), CRect(cx - 8, cy + 20, cx + 8, cy + 70)); };
    g_dHeading = 0.0;
    platform::Image north = DrawLeft(bar);
    EXPECT_GT(redAbove(north), 50);
    EXPECT_GT(redBelow(north), 50);  // the tail
    g_dHeading = 90.0;
    platform::Image east = DrawLeft(bar);
    EXPECT_EQ(redAbove(east), 0);
    EXPECT_GT(east.CountColor(RGB(255, 0, 0), CRect(cx + 20, cy - 8, cx + 70, cy + 8)), 50);
    EXPECT_DOUBLE_EQ(bar.m_dDialHeading, 90.0);
    // Once a heading sentence was seen the dial follows the sensor heading.
    g_bSensorHeading = 1;
    g_dSensorHeading = 180.0;
    platform::Image south = DrawLeft(bar);
    EXPECT_DOUBLE_EQ(bar.m_dDialHeading, 180.0);
    // The barbs sit near the tip: at 180 they are below the centre.
    EXPECT_GT(south.CountColor(RGB(255, 0, 0), CRect(cx - 8, cy + 50, cx + 8, cy + 70)),
              south.CountColor(RGB(255, 0, 0), CRect(cx - 8, cy - 70, cx + 8, cy - 50)));
}

TEST_F(InfoBarsTest, FixQualityTextsAndColours) {
    struct Case {
        int gpsType, quality;
        const char* text;
        COLORREF colour;
    } cases[] = {
        {-1, 0, "未定位", 0x0000FF},  {-1, 1, "单点定位", 0x4848FF}, {-1, 2, "伪距差分", 0x9090FF},
        {-1, 3, "Unknown", 0x804000}, {-1, 4, "RTK固定", 0x804000},  {-1, 5, "RTK浮动", 0xDA0096},
        {-1, 6, "推导", 0x0000FF},    {-1, 8, "模拟模式", 0x0000FF}, {-1, 9, "WAAS", 0x804000},
        {-1, 65537, "单点定位", 0x4848FF},  // read as a 16-bit value
        {-1, 12, "Unknown", 0x804000},
        {0, 4, "未定位", 0x804000},  // the control owns the receiver: always unpositioned, normal colour
    };
    for (const Case& c : cases) {
        COLORREF colour = 0;
        EXPECT_STREQ(CViewLeft::FixQualityText(c.gpsType, c.quality, &colour), c.text) << c.quality;
        EXPECT_EQ(colour, c.colour) << c.quality;
    }
    EXPECT_STREQ(CViewRight::GetSolutionText(3), "Unknown");
    EXPECT_STREQ(CViewRight::GetSolutionText(5), "RTK浮动");
}

TEST_F(InfoBarsTest, RightBarStacksTheSwitchedBlocks) {
    CViewRight bar;
    const COLORREF title = RGB(200, 200, 200), back = RGB(212, 208, 200);
    auto draw = [&](int flag) {
        bar.m_nGFlag = flag;
        platform::ImageDC dc(200, 700);
        bar.DrawPanel(&dc, CRect(0, 0, 200, 700));
        return dc.Capture();
    };
    // Only the background and the frame.
    platform::Image none = draw(0);
    EXPECT_EQ(none.Pixel(0, 300), RGB(128, 128, 128));
    EXPECT_EQ(none.CountColor(back, CRect(2, 2, 198, 698)), 196 * 696);

    // Second antenna alone: 5 pixels below the top of the blocks (one pixel inside the frame).
    platform::Image second = draw(kGFlagSecond);
    EXPECT_EQ(second.Pixel(100, 1 + 5 + 1), title);
    EXPECT_EQ(second.Pixel(100, 1 + 3), back);
    // Both antennas: the second after a nine-row block of 182 pixels and the 5-pixel gap.
    platform::Image both = draw(kGFlagMain | kGFlagSecond);
    EXPECT_EQ(both.Pixel(100, 1 + 1), title);
    EXPECT_EQ(both.Pixel(100, 1 + 187 + 1), title);
    EXPECT_EQ(both.Pixel(100, 1 + 183), back);  // the gap
    // Every block on: the relation block (4 rows, 92 pixels) follows, then the tracking point.
    platform::Image all = draw(31);
    EXPECT_EQ(all.Pixel(100, 1 + 187 + 187 + 1), title);
    EXPECT_EQ(all.Pixel(100, 1 + 187 + 187 + 97 + 1), title);
    EXPECT_EQ(all.Pixel(100, 1 + 187 + 187 + 97 + 97 + 1), title);
}

// Files as a user writes them: a key left out takes the value the bar has without a file.
TEST_F(InfoBarsTest, RightBarNamesComeFromTheSettingsFile) {
    const struct {
        const char* name;
        const char* ini;  // none: no file
        int flag, defaultNames;
        const char *target, *trace;
    } cases[] = {
        {"no file", nullptr, 0, 1, "测量点", "跟踪点"},
        {"one name", "[Global Setting]\r\nGFlag=24\r\n[MGps Setting]\r\ndefault=0\r\nTrace=T1\r\n", 24, 0, "测量点", "T1"},
        {"other order", "[MGps Setting]\r\nTarget=M1\r\ndefault=0\r\n[Global Setting]\r\nGFlag=3\r\n", 3, 0, "M1", "跟踪点"},
        {"names only", "[MGps Setting]\r\nTrace=T2\r\nTarget=M2\r\n", 0, 1, "M2", "T2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(dir.file("Quorvane.ini").c_str());
        if (c.ini) std::ofstream(dir.file("Quorvane.ini")) << c.ini;
        g_nGFlag = 0;
        CViewRight bar;
        bar.LoadSettings(theApp.m_strIniFile);
        EXPECT_EQ(bar.m_nGFlag, c.flag);
        EXPECT_EQ(g_nGFlag, c.flag);
        EXPECT_EQ(bar.m_bDefaultNames, c.defaultNames);
        EXPECT_STREQ(bar.m_strTargetName, c.target);
        EXPECT_STREQ(bar.m_strTraceName, c.trace);
    }
}

TEST_F(InfoBarsTest, BothBarsLiveInAFrameAndRepaintOnTheirTimers) {
    {
        std::ofstream ini(dir.file("Quorvane.ini"));
        ini << "[Global Setting]\r\nGFlag=1\r\n";
    }
    CFrameWnd* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 700)));
    CViewLeft left;
    CViewRight right;
    ASSERT_TRUE(left.Create(frame, kIdViewLeft, CBRS_LEFT | WS_VISIBLE, kIdViewLeft));
    ASSERT_TRUE(right.Create(frame, kIdViewRight, CBRS_RIGHT | WS_VISIBLE, kIdViewRight));
    EXPECT_EQ(right.m_nGFlag, 1);
    frame->ShowWindow(SW_SHOW);
    g_nFixNumber = 42;
    g_GpsFix1.nQuality = 4;
    platform::test::Pump(250);
    platform::Image l = platform::test::CaptureWindow(&left);
    EXPECT_GT(l.CountColor(RGB(0xF8, 0xF8, 0xF8)), 1000);  // value cells
    platform::Image r = platform::test::CaptureWindow(&right);
    EXPECT_EQ(r.Pixel(50, 3), RGB(200, 200, 200));
    // The switches follow g_nGFlag at the next tick.
    g_nGFlag = 0;
    platform::test::Pump(250);
    EXPECT_EQ(right.m_nGFlag, 0);
    r = platform::test::CaptureWindow(&right);
    EXPECT_EQ(r.Pixel(50, 3), RGB(212, 208, 200));
    left.DestroyWindow();
    right.DestroyWindow();
    frame->DestroyWindow();
}

TEST_F(InfoBarsTest, EnglishTextsComeFromTheResourceLibrary) {
    platform::SetModuleDir(SUITE_BIN_DIR);
    HINSTANCE library = LoadLibrary("Ostrelle.dll");
    platform::SetModuleDir(nullptr);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(platform::ResourceParseErrors(library).find("InfoBars"), std::string::npos)
        << platform::ResourceParseErrors(library);
    AfxSetResourceHandle(library);
    theApp.m_nLanguage = 1;
    COLORREF colour = 0;
    const CString quality = CViewLeft::FixQualityText(-1, 2, &colour);
    const CString header = LoadResString(65300), dial = LoadResString(65403);
    const CString solution = CViewRight::GetSolutionText(8);
    // The English bars draw as well.
    CViewLeft bar;
    const platform::Image img = DrawLeft(bar);
    AfxSetResourceHandle(AfxGetInstanceHandle());
    theApp.m_nLanguage = 0;
    FreeLibrary(library);
    EXPECT_STREQ(quality, "Pseudo range difference");
    EXPECT_STREQ(header, "ITEM");
    EXPECT_STREQ(dial, "Heading instruction");
    EXPECT_STREQ(solution, "Simulation mode");
    EXPECT_GT(img.CountColor(RGB(0, 0x40, 0x80)), 50);  // label texts
    EXPECT_STREQ(LoadResString(65300), "数据名称");
}

TEST_F(InfoBarsTest, LeftBarLabelsAndDialTitleKeepInsideTheirRoomInBothLanguages) {
    platform::SetModuleDir(SUITE_BIN_DIR);
    HINSTANCE english = LoadLibrary("Ostrelle.dll");
    platform::SetModuleDir(nullptr);
    ASSERT_NE(english, nullptr);
    const COLORREF panel = RGB(0xD4, 0xD0, 0xC8);
    g_dHeading = 180.0;  // the needle away from the title's corner
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        AfxSetResourceHandle(language ? english : AfxGetInstanceHandle());
        theApp.m_nLanguage = language;
        CViewLeft bar;
        const platform::Image img = DrawLeft(bar);
        // Nothing of a right-aligned label spills left of the table's edge (x 2).
        EXPECT_EQ(img.CountColor(panel, CRect(0, 12, 2, 352)), 2 * (352 - 12));
        // The dial (square from x 6, top 372; centre x 86): the title ends before the needle's
        // tip and the north label.
        EXPECT_EQ(img.CountColor(panel, CRect(83, 374, 87, 381)), 4 * 7);
    }
    AfxSetResourceHandle(AfxGetInstanceHandle());
    theApp.m_nLanguage = 0;
    FreeLibrary(english);
}
