// The water depth chart: the depth mapping with its clamps, the running profile across repaints
// and reopenings, the chart drawn into a picture, and the dialog's settings and refusal.
#include "BrelmontAppBase.h"
#include "DepthChart.h"
#include "DepthDlg.h"
#include "RealTimeState.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

// The expected values fit the depth's share of the range times height - 2, with fractions cut off.
// At height 202, 99.9 of 0..100 gives 199.8 and so 199 unclamped, while 100 gives 200 and is
// clamped to 199. A range of zero width counts as clamped on both sides: 0 at the limit itself,
// the bottom value below it.
TEST(DepthChart, DepthsMapDownwardsAndClampToTheWaterArea) {
    struct Case {
        double depth, min, max;
        int height, expected;
        bool clamped;
    } cases[] = {
        {50, 0, 100, 202, 100, false}, {150, 0, 100, 202, 199, true}, {-5, 0, 100, 202, 0, true},
        {0, 0, 100, 202, 0, false},    {100, 0, 100, 202, 199, true}, {99.9, 0, 100, 202, 199, false},
        {30, 20, 40, 102, 50, false},  {10, 10, 10, 102, 0, true},    {12, 10, 10, 102, 99, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of what is expected, so a function that never sets the flag fails
        // the check.
        bool clamped = !c.clamped;
        EXPECT_EQ(DepthChartOffset(c.depth, c.min, c.max, c.height, &clamped), c.expected) << c.depth;
        EXPECT_EQ(clamped, c.clamped) << c.depth;
    }
}

TEST(DepthChart, ComboOffersTheStepsOfEachRange) {
    const std::vector<int> d = DepthChartComboDepths();
    // The sum lists the sizes of the five groups, so indices 10, 20 and 36 checked below are the
    // first entries of the second, third and fourth.
    ASSERT_EQ(d.size(), 10u + 10u + 16u + 5u + 5u);
    EXPECT_EQ(d.front(), 0);
    EXPECT_EQ(d[9], 18);
    EXPECT_EQ(d[10], 20);
    EXPECT_EQ(d[19], 200);
    EXPECT_EQ(d[20], 250);
    EXPECT_EQ(d[36], 1100);
    EXPECT_EQ(d.back(), 4000);
}

// Water from y 30 to 232: H = 202, so 50 m of 0..100 lies 100 px below the water line.
TEST(DepthChart, DrawsSkyWaterProfileAndBoat) {
    platform::EnsureUiRuntime();
    DepthProfile profile;
    DepthChartSettings s;  // 0..100 m, 5 lines, 1 px a repaint
    const CRect area(0, 0, 300, 232);
    platform::ImageDC dc(300, 232);
    DrawDepthChart(&dc, area, s, profile, 50.0);
    // 150 m lies beyond the maximum of 100, so this second point is clamped to offset 199. The
    // same profile is passed again because it carries the points and the boat's position from one
    // repaint to the next.
    DrawDepthChart(&dc, area, s, profile, 150.0);
    const platform::Image img = dc.Capture();
    ASSERT_EQ(profile.points.size(), 2u);
    EXPECT_EQ(profile.points[0].x, 2);
    EXPECT_EQ(profile.points[0].y, 30 + 100);
    EXPECT_EQ(profile.points[1].x, 3);
    EXPECT_EQ(profile.points[1].y, 30 + 199);
    EXPECT_EQ(profile.t, 2);
    EXPECT_EQ(img.Pixel(0, 10), RGB(0, 0, 0));          // sky outline
    EXPECT_EQ(img.Pixel(150, 10), RGB(235, 255, 255));  // sky
    EXPECT_EQ(img.Pixel(150, 60), RGB(0, 102, 204));    // water
    // The line runs from 2,130 to 3,229; at y 150 it has covered a fifth of the way and is still
    // in column 2.
    EXPECT_EQ(img.Pixel(2, 150), RGB(255, 0, 0));       // the clamped profile turns red
    EXPECT_EQ(img.Pixel(3, 26), RGB(0, 0, 0));          // the hull under the boat at x 3
    EXPECT_EQ(img.Pixel(60, 26), RGB(235, 255, 255));  // clear of the hull and the top label
}

// Uses 5 px a repaint in a chart 700 px wide, first without a depth and then with a steady one
// until the profile starts over.
TEST(DepthChart, NoDepthMovesOnlyTheBoatAheadAndTheProfileRestartsAtTheRight) {
    platform::EnsureUiRuntime();
    DepthProfile profile;
    DepthChartSettings s;
    s.ship = 5;
    const CRect area(0, 0, 700, 200);
    platform::ImageDC dc(700, 200);
    DrawDepthChart(&dc, area, s, profile, 0.0);
    EXPECT_TRUE(profile.points.empty());
    EXPECT_EQ(dc.Capture().Pixel(2 + 60, 26), RGB(0, 0, 0));  // the boat waits 60 px ahead
    // A fresh profile makes the repaint count below start from x 2.
    profile = DepthProfile{};
    int repaints = 0;
    // The bound ends the test with a failed count if the profile never restarts.
    while (repaints < 1000) {
        DrawDepthChart(&dc, area, s, profile, 20.0);
        ++repaints;
        // A restart shows as the point list falling back to one entry. The very first repaint also
        // leaves one point, hence the second condition.
        if (profile.points.size() == 1 && repaints > 1) break;
    }
    // Point n lies at 2 + 5 * (n - 1): the 140th at 697 still fits, the 141st at 702 does not, and
    // the next repaint begins again.
    EXPECT_EQ(repaints, 142);  // the 141st point lies at x 702, past 698: about 14 s
    EXPECT_EQ(profile.points.front().x, 2);
}

// Points the application at a settings file in a temporary folder and sets the global depth to 0.
// Both are globals shared with other tests, so TearDown puts the old path back and clears the
// depth again.
class DepthDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedIni = theApp.m_strIniFile;
        // This sets the name alone; a test that needs the file writes it itself.
        theApp.m_strIniFile = dir.file("Quorvane.ini").c_str();
        g_dDepth = 0.0;
    }
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_strIniFile = savedIni;
        g_dDepth = 0.0;
    }
    CString Ini(const char* key) {
        char buffer[MAX_PATH] = {};
        // The default text tells a key that is absent from one stored with an empty value.
        GetPrivateProfileString("Depth View", key, "<none>", buffer, sizeof buffer, theApp.m_strIniFile);
        return buffer;
    }
    testing_support::TempDir dir;
    CString savedIni;
};

// Follows the settings from the file into the controls, then from changed controls through Apply
// into the members and back into the file.
TEST_F(DepthDlgTest, ShowsTheFileAndSavesWhatWasChosen) {
    testing_support::WriteBytes(dir.file("Quorvane.ini"), "[Depth View]\r\nMinDepth=10.00\r\nMaxDepth=250.00\r\nLine=8\r\nShip=3\r\n");
    g_dDepth = 42.0;
    CDepthDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_DEPTH_MIN).size(), 46u);
        EXPECT_EQ(d.ComboItems(IDC_DEPTH_LINE).size(), 4u);
        EXPECT_EQ(d.ComboItems(IDC_DEPTH_MIN)[d.ComboIndex(IDC_DEPTH_MIN)], "10");
        EXPECT_EQ(d.ComboItems(IDC_DEPTH_MAX)[d.ComboIndex(IDC_DEPTH_MAX)], "250");
        // Index 2 of the four line choices is the 8 from the file.
        EXPECT_EQ(d.ComboIndex(IDC_DEPTH_LINE), 2);
        EXPECT_FALSE(d.Dialog()->GetDlgItem(IDC_DEPTH_COLOR1)->IsWindowVisible());
        // The repaints happen while messages are pumped. With the depth at 42 they add points,
        // which the profile checks after the dialog rely on.
        platform::test::Pump(250);  // a few repaints advance the shared profile
        d.SelectComboString(IDC_DEPTH_MIN, "4");
        d.SelectComboString(IDC_DEPTH_MAX, "1500");
        d.SelectComboString(IDC_DEPTH_LINE, "10");
        d.SetSliderPos(IDC_DEPTH_SHIP, 5);
        d.Click(IDC_DEPTH_APPLY);
        // Apply has already saved, so closing with Cancel takes nothing back.
        d.Cancel();
    });
    // The profile outlives a dialog and may hold repaints of earlier tests, so its counter is
    // compared with the value before this one rather than with 0.
    const int before = TheDepthProfile().t;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_GT(TheDepthProfile().t, before);
    EXPECT_FALSE(TheDepthProfile().points.empty());
    EXPECT_DOUBLE_EQ(dlg.m_dMinDepth, 4.0);
    EXPECT_EQ(dlg.m_nLine, 10);
    EXPECT_EQ(dlg.m_nShip, 5);
    EXPECT_EQ(Ini("MaxDepth"), "1500.00");
    EXPECT_EQ(Ini("MinDepth"), "4.00");
    EXPECT_EQ(Ini("Line"), "10");
    EXPECT_EQ(Ini("Ship"), "5");
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
}

// Line is changed as well, to show that a refused Apply stores none of the settings, not just the
// depths.
TEST_F(DepthDlgTest, MinimumAboveMaximumIsRefusedAndWritesNothing) {
    testing_support::WriteBytes(dir.file("Quorvane.ini"), "[Depth View]\r\nLine=3\r\n");
    CDepthDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        d.SelectComboString(IDC_DEPTH_MIN, "20");
        d.SelectComboString(IDC_DEPTH_MAX, "10");
        d.SelectComboString(IDC_DEPTH_LINE, "8");
        d.Click(IDC_DEPTH_APPLY);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    // The text asks whether the maximum depth is less than the minimum depth.
    EXPECT_EQ(platform::test::MessageBoxes()[0].text, "最大深度 < 最小深度 ?");
    EXPECT_DOUBLE_EQ(dlg.m_dMinDepth, 20.0);  // the chosen depths stay in the dialog
    // The line count keeps the 3 read from the file, although 8 was selected when Apply was
    // refused.
    EXPECT_EQ(dlg.m_nLine, 3);
    // The key was not in the file at the start and must not have been added.
    EXPECT_EQ(Ini("MinDepth"), "<none>");
    EXPECT_EQ(Ini("Line"), "3");
}

// The file named in SetUp is never written here, so the controls show the built-in 100 m and 5
// lines. Apply must not create it either.
TEST_F(DepthDlgTest, WithoutASettingsFileKeepsTheDefaultsAndCreatesNoFile) {
    CDepthDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ComboItems(IDC_DEPTH_MAX)[d.ComboIndex(IDC_DEPTH_MAX)], "100");
        EXPECT_EQ(d.ComboItems(IDC_DEPTH_LINE)[d.ComboIndex(IDC_DEPTH_LINE)], "5");
        d.Click(IDC_DEPTH_APPLY);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(PathFileExists(theApp.m_strIniFile));
}

}  // namespace
