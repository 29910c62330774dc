// The yaw indicator: the scale arithmetic with the worked numbers, the panel drawn into a picture,
// its settings section read and written, and the settings dialog driven as a user would.
#include "BrelmontAppBase.h"
#include "LeeWayInfoDlg.h"
#include "LeeWaySetDlg.h"
#include "LeewayScale.h"
#include "LeewaySettings.h"
#include "Pline.h"
#include "ResourceLibrary.h"
#include "RealTimeState.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

TEST(LeewayScale, OffsetsFollowTheThreeSegments) {
    struct Case {
        double a;
        int range, unit, expected;
    } cases[] = {
        {5, 2000, 10, 50},     {20, 2000, 10, 200},     {110, 2000, 10, 245}, {1100, 2000, 10, 335},
        {2000, 2000, 10, 380}, {2500, 2000, 10, 380},   {0, 2000, 10, 0},     {30, 60, 10, 330},
        {0.6, 60, 10, 200},    {6, 60, 10, 300},  // whole M/100 is 0 on a 60 degree scale        {-4, 2000, 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LeewayScaleOffset(c.a, c.range, c.unit), c.expected) << c.a << "/" << c.range;
    EXPECT_EQ(LeewayPointerOffset(-110, 2000, 10), -245);
    EXPECT_EQ(LeewayPointerOffset(30, 60, 10), 330);
}

TEST(LeewayScale, AlarmOffsetsUseWholeNumbers) {
    EXPECT_EQ(LeewayAlarmOffset(30.0, 60, 10), 330);   // the course marks at +-33u
    EXPECT_EQ(LeewayAlarmOffset(100.9, 2000, 10), 240);  // 100 m on a 2000 m scale
    EXPECT_EQ(LeewayAlarmOffset(0.9, 60, 10), 0);      // truncates to nothing
    EXPECT_EQ(LeewayAlarmOffset(0.0, 60, 10), 0);
    EXPECT_EQ(LeewayAlarmOffset(99999.0, 2000, 10), 380);
    EXPECT_EQ(LeewayAlarmOffset(1e300, 2000, 10), 380);
}

TEST(LeewayScale, LabelsAndDeviationColours) {
    const char* distance[] = {"-2000.0", "-200.0", "-20.0", "0", "20.0", "200.0", "2000.0"};
    const char* course[] = {"-60.0", "-6.0", "-0.6", "0", "0.6", "6.0", "60.0"};
    for (int i = -3; i <= 3; ++i) {
        EXPECT_EQ(LeewayScaleLabel(2000, i), CString(distance[i + 3]));
        EXPECT_EQ(LeewayScaleLabel(60, i), CString(course[i + 3]));
    }
    const COLORREF left = RGB(0, 51, 153), right = RGB(51, 153, 51);
    EXPECT_EQ(LeewayDeviationColor(0, 100, left, right), RGB(0, 0, 0));
    EXPECT_EQ(LeewayDeviationColor(12.5, 100, left, right), right);
    EXPECT_EQ(LeewayDeviationColor(-12.5, 100, left, right), left);
    EXPECT_EQ(LeewayDeviationColor(100, 100, left, right), RGB(255, 0, 0));
    EXPECT_EQ(LeewayDeviationColor(-250, 100, left, right), RGB(255, 0, 0));
    EXPECT_EQ(LeewayDeviationColor(3, 0, left, right), RGB(255, 0, 0));  // an alarm text that is no number
}

class LeeWayTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedIni = theApp.m_strIniFile;
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        g_dLineAzimuth = g_dHeading = g_dOffLine = g_dFromLineStart = g_dToLineEnd = 0.0;
        g_nLineSide = 0;
    }
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
        g_dLineAzimuth = g_dHeading = g_dOffLine = 0.0;
        g_nLineSide = 0;
    }
    void WriteIni(const char* text) { testing_support::WriteBytes(dir.file("Quorvane.ini"), text); }
    CString Ini(const char* key) {
        char buffer[MAX_PATH] = {};
        GetPrivateProfileString("Leeway View", key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }
    // The pointer's body: button face a few pixels off the scale line.
    static bool PointerAt(const platform::Image& img, int x, int y0, int s) {
        return img.Pixel(x, y0 - 12 * s) == GetSysColor(COLOR_BTNFACE);
    }

    testing_support::TempDir dir;
    CString savedIni;
};

// Scale area 802 px from x 0 gives 800 px inside the outlines: u = 10, centre x 401.
TEST_F(LeeWayTest, PanelPutsBarsPointersMarksAndTextsWhereTheyBelong) {
    CLeeWayInfoDlg panel;
    panel.m_nMax = 2000;
    panel.m_clrFront = RGB(235, 255, 255);
    g_dLineAzimuth = 100.0;
    g_dHeading = 70.0;  // course difference 30: onto the right-hand alarm mark
    g_nLineSide = -1;
    g_dOffLine = 110.0;  // right of the line: +245 px
    const int width = 1337;  // trunc(0.6 * 1337) = 802
    platform::ImageDC dc(width, 200);
    panel.DrawPanel(&dc, CRect(0, 0, width, 200));
    const platform::Image img = dc.Capture();
    EXPECT_EQ(panel.m_nUnit, 10);
    const int cx = (2 + 802) / 2, cy = (2 + 200) / 2;
    EXPECT_EQ(img.Pixel(0, 50), RGB(128, 128, 128));   // grey outline
    EXPECT_EQ(img.Pixel(1, 50), RGB(255, 255, 255));   // white outline
    EXPECT_EQ(img.Pixel(20, 5), panel.m_clrBack);
    // Course bar: left and right halves, alarm band on the outer (upper) half only.
    EXPECT_EQ(img.Pixel(cx - 365, cy - 25 + 5), panel.m_clrLeft);
    EXPECT_EQ(img.Pixel(cx + 365, cy - 25 + 5), panel.m_clrRight);
    EXPECT_EQ(img.Pixel(cx + 315, cy - 25 - 5), panel.m_clrFront);
    EXPECT_EQ(img.Pixel(cx + 365, cy - 25 - 5), panel.m_clrRight);  // beyond the band
    EXPECT_EQ(img.Pixel(cx - 331, cy - 25 - 5), RGB(255, 0, 0));   // the left alarm mark at -33u
    // Distance bar: its band lies below, and the marks at +-240 px for 100 m.
    EXPECT_EQ(img.Pixel(cx + 235, cy + 25 + 5), panel.m_clrFront);
    EXPECT_EQ(img.Pixel(cx + 235, cy + 25 - 5), panel.m_clrRight);
    EXPECT_EQ(img.Pixel(cx - 241, cy + 25 + 8), RGB(255, 0, 0));
    // The pointers: course body above its line, distance body below.
    EXPECT_TRUE(PointerAt(img, cx + 330, cy - 25, 1));
    EXPECT_TRUE(PointerAt(img, cx + 245, cy + 25, -1));
    EXPECT_FALSE(PointerAt(img, cx - 245, cy + 25, -1));
    // The text area's background and the red course difference (|d| >= 30).
    EXPECT_EQ(img.Pixel(width - 3, 190), RGB(212, 208, 200));
    bool red = false;
    for (int x = 803 + 60; x < 803 + 110; ++x)
        for (int y = 18; y < 33; ++y) red = red || img.Pixel(x, y) == RGB(255, 0, 0);
    EXPECT_TRUE(red);
}

TEST_F(LeeWayTest, BoatLeftOfTheLineMovesTheDistancePointerLeftInTheLeftColour) {
    CLeeWayInfoDlg panel;
    panel.m_nMax = 2000;
    g_nLineSide = 1;
    g_dOffLine = 12.5;
    EXPECT_DOUBLE_EQ(CLeeWayInfoDlg::SignedOffTrack(), -12.5);
    const int width = 1337;
    platform::ImageDC dc(width, 200);
    panel.DrawPanel(&dc, CRect(0, 0, width, 200));
    const platform::Image img = dc.Capture();
    const int cx = 402, cy = 101;
    EXPECT_TRUE(PointerAt(img, cx - 125, cy + 25, -1));  // 12.5 m: trunc(12.5*2000*10/2000)
    EXPECT_FALSE(PointerAt(img, cx + 125, cy + 25, -1));
    bool leftColour = false;
    for (int x = 803 + 220; x < 803 + 290; ++x)
        for (int y = 18; y < 33; ++y) leftColour = leftColour || img.Pixel(x, y) == panel.m_clrLeft;
    EXPECT_TRUE(leftColour);
}

TEST_F(LeeWayTest, SettingsSectionRoundTripsAndAMissingFileKeepsTheFallbacks) {
    LeewaySettings s;
    EXPECT_FALSE(ReadLeewaySection(theApp.m_strIniFile, s));
    EXPECT_FALSE(WriteLeewaySection(theApp.m_strIniFile, s));
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
    EXPECT_EQ(s.nMax, 200);

    WriteIni("[Leeway View]\r\nMax=4000\r\nWarning=abc\r\n");
    ASSERT_TRUE(ReadLeewaySection(theApp.m_strIniFile, s));
    EXPECT_EQ(s.nMax, 4000);
    EXPECT_EQ(s.strWarning, "abc");
    // A key missing from a file written by hand reads as a missing file does.
    const LeewaySettings fallback;
    EXPECT_EQ(s.clrFront, fallback.clrFront);
    EXPECT_EQ(s.clrLeft, fallback.clrLeft);
    EXPECT_EQ(s.nFontSize, fallback.nFontSize);
    EXPECT_EQ(s.strFace, fallback.strFace);
    // One key of another section only, and the keys in another order.
    LeewaySettings one;
    WriteIni("[MainApp]\nLanguage=1\n");
    ASSERT_TRUE(ReadLeewaySection(theApp.m_strIniFile, one));
    EXPECT_EQ(one.nMax, fallback.nMax);
    EXPECT_EQ(one.clrBack, fallback.clrBack);
    EXPECT_EQ(one.nFontSize, fallback.nFontSize);
    EXPECT_EQ(one.strWarningCur, fallback.strWarningCur);
    LeewaySettings reordered;
    WriteIni("[Leeway View]\nWarningCur=12\nSize=24\nBack=255\n[MainApp]\nLanguage=1\n");
    ASSERT_TRUE(ReadLeewaySection(theApp.m_strIniFile, reordered));
    EXPECT_EQ(reordered.strWarningCur, "12");
    EXPECT_EQ(reordered.nFontSize, 24);
    EXPECT_EQ(reordered.clrBack, 255u);
    EXPECT_EQ(reordered.nMax, fallback.nMax);
    WriteIni("[Leeway View]\r\nMax=4000\r\nWarning=abc\r\n");

    CLeeWayInfoDlg panel;
    panel.LoadLeewaySettings(theApp.m_strIniFile);
    EXPECT_EQ(panel.m_nMax, 4000);
    EXPECT_DOUBLE_EQ(panel.m_dWarning, 0.0);  // not a number: no alarm band or marks
    platform::ImageDC dc(1337, 200);
    panel.DrawPanel(&dc, CRect(0, 0, 1337, 200));
    EXPECT_EQ(dc.Capture().Pixel(402 + 5, 101 + 25 + 5), panel.m_clrRight);
}

TEST_F(LeeWayTest, PanelStartsItsTimerAndZeroesTheLineValues) {
    g_nLineSide = 1;
    g_dOffLine = g_dFromLineStart = g_dToLineEnd = 7.0;
    CLeeWayInfoDlg panel;
    EXPECT_EQ(g_nLineSide, 0);
    g_nLineSide = 1;
    g_dOffLine = 3.0;
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW, CRect(0, 0, 800, 200), nullptr, 0));
    ASSERT_TRUE(panel.Create(IDD_LEEWAY_INFO, &host));
    EXPECT_EQ(g_nLineSide, 0);
    EXPECT_DOUBLE_EQ(g_dOffLine, 0.0);
    EXPECT_EQ(panel.m_nMax, 200);  // no settings file
    EXPECT_EQ(panel.m_strFace, "Arial Narrow");
    panel.MoveWindow(0, 0, 800, 120);
    panel.ShowWindow(SW_SHOW);
    platform::test::Pump(250);
    const platform::Image img = platform::test::CaptureWindow(&panel);
    EXPECT_EQ(img.Pixel(0, 60), RGB(128, 128, 128));
    EXPECT_EQ(img.Pixel(790, 110), RGB(212, 208, 200));

    // A double click on the scales edits the settings and applies them at once; one on the texts
    // does nothing.
    host.ShowWindow(SW_SHOW);
    platform::test::Pump(50);
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_LEEWAY_WARNING), "100.00");
        d.SelectComboString(IDC_LEEWAY_MAX, "500");
        d.SetText(IDC_LEEWAY_WARNINGCUR, "12.5");
        d.Ok();
    });
    CPoint onScales(100, 60), onTexts(700, 60);
    panel.ClientToScreen(&onScales);
    panel.ClientToScreen(&onTexts);
    platform::test::MouseDoubleClick(onScales);
    platform::test::Pump(50);
    EXPECT_EQ(panel.m_nMax, 500);
    EXPECT_DOUBLE_EQ(panel.m_dWarningCur, 12.5);
    platform::test::MouseDoubleClick(onTexts);
    platform::test::Pump(50);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    panel.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(LeeWayTest, SettingsDialogShowsTheFileAndWritesWhatWasChosen) {
    WriteIni("[Leeway View]\r\nBack=255\r\nSize=22\r\nMax=500\r\nMaxCur=90\r\nWarning=12.5\r\nWarningCur=15\r\n");
    CLeeWaySetDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_LEEWAY_SIZE).size(), 6u);
        EXPECT_EQ(d.ComboItems(IDC_LEEWAY_MAX).size(), 9u);
        EXPECT_EQ(d.ComboItems(IDC_LEEWAY_MAXCUR).size(), 36u);
        EXPECT_EQ(d.ComboIndex(IDC_LEEWAY_SIZE), 4);
        EXPECT_EQ(d.ComboIndex(IDC_LEEWAY_MAX), 2);
        EXPECT_EQ(d.ComboIndex(IDC_LEEWAY_MAXCUR), 8);
        EXPECT_EQ(d.Text(IDC_LEEWAY_WARNING), "12.5");
        EXPECT_EQ(d.Text(IDC_LEEWAY_WARNINGCUR), "15");
        d.SelectComboString(IDC_LEEWAY_MAX, "8000");
        d.SelectComboIndex(IDC_LEEWAY_SIZE, 0);
        d.SetText(IDC_LEEWAY_WARNING, "250.0");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMax, 8000);
    EXPECT_EQ(dlg.m_nFontSize, 14);
    EXPECT_EQ(dlg.m_clrBack, 255u);
    EXPECT_EQ(Ini("Max"), "8000");
    EXPECT_EQ(Ini("Size"), "14");
    EXPECT_EQ(Ini("MaxCur"), "90");
    EXPECT_EQ(Ini("Back"), "255");
    EXPECT_EQ(Ini("Warning"), "250.0");
    EXPECT_EQ(Ini("WarningCur"), "15");
    EXPECT_EQ(Ini("Front"), "15461355");  // RGB(235, 235, 235), the panel's own default
}

TEST_F(LeeWayTest, TheFontComboStartsOnTheStoredFaceAndListsPlainFamilyNames) {
    // A face the machine has: its entry is selected. One it lacks (the preset's SimSun on most
    // Linux machines): its name stands in the field and OK keeps it.
    std::vector<CString> installed;
    EnumFontFamilies(nullptr, nullptr, [](const LOGFONT* lf, const TEXTMETRIC*, DWORD, LPARAM list) {
        reinterpret_cast<std::vector<CString>*>(list)->push_back(lf->lfFaceName);
        return 1;
    }, reinterpret_cast<LPARAM>(&installed));
    ASSERT_FALSE(installed.empty());
    const CString have = installed.back();
    const CString lacking = "宋体-NotInstalled";
    for (const CString& face : {have, lacking}) {
        SCOPED_TRACE(face.GetString());
        WriteIni(("[Leeway View]\r\nFace=" + std::string(face.GetString()) + "\r\n").c_str());
        CLeeWaySetDlg dlg;
        QueueDialogScript([&](DialogDriver& d) {
            const std::vector<CString> items = d.ComboItems(IDC_LEEWAY_FACE);
            EXPECT_EQ(items.size(), installed.size());
            for (const CString& item : items) EXPECT_LT(item.Find(" ["), 0) << item.GetString();
            EXPECT_EQ(d.Text(IDC_LEEWAY_FACE), face);
            if (face == have) {
                ASSERT_GE(d.ComboIndex(IDC_LEEWAY_FACE), 0);
                EXPECT_EQ(items[static_cast<size_t>(d.ComboIndex(IDC_LEEWAY_FACE))], have);
            } else {
                EXPECT_EQ(d.ComboIndex(IDC_LEEWAY_FACE), -1);
            }
            d.Ok();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(Ini("Face"), face);
    }
}

TEST_F(LeeWayTest, SettingsDialogWithoutAFileWritesNothingAndStillCloses) {
    CLeeWaySetDlg dlg;
    dlg.m_nMax = 300;  // no entry begins with it
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboIndex(IDC_LEEWAY_MAX), -1);
        EXPECT_EQ(d.ComboIndex(IDC_LEEWAY_SIZE), 2);  // the preset 18
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nMax, 300);
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

}  // namespace

// The two coloured values start after their labels in both languages (the English labels are
// wider than the room the Chinese ones leave).
TEST_F(LeeWayTest, DeviationValuesStartAfterTheirLabelsInBothLanguages) {
    const int savedLanguage = theApp.m_nLanguage;
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        theApp.m_nLanguage = language;
        testing_support::ResourceLibrary english;
        if (language == 1) {
            ASSERT_TRUE(english.Use());
        }
        CLeeWayInfoDlg panel;
        panel.m_nMax = 2000;
        g_dLineAzimuth = 100.0;
        g_dHeading = 70.0;  // course difference 30: red
        g_nLineSide = -1;
        g_dOffLine = 110.0;  // past the 100 m alarm: red
        const int width = 1337, texts = 803;  // the text area starts right of the 802 px scales
        platform::ImageDC dc(width, 200);
        panel.DrawPanel(&dc, CRect(0, 0, width, 200));
        const platform::Image img = dc.Capture();
        // Per column: last label ink (grey to black) and first red ink on the first text row.
        for (auto [from, to] : {std::pair{texts, texts + 160}, std::pair{texts + 160, width}}) {
            int lastInk = -1, firstRed = width;
            for (int x = from; x < to; ++x)
                for (int y = 16; y < 38; ++y) {
                    const COLORREF p = img.Pixel(x, y);
                    const int r = GetRValue(p), g = GetGValue(p), b = GetBValue(p);
                    if (r - g > 60) firstRed = std::min(firstRed, x);
                    else if (r < 150 && std::abs(r - g) < 20 && std::abs(g - b) < 20) lastInk = std::max(lastInk, x);
                }
            ASSERT_LT(firstRed, width);
            EXPECT_LT(lastInk, firstRed);
        }
    }
    theApp.m_nLanguage = savedLanguage;
}
