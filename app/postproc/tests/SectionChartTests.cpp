// The section chart's geometry, labels and pixels.
#include "SectionChart.h"

#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

namespace {

// Pixels dark enough to be ink (text is smoothed, so not all of it is pure black).
int DarkPixels(const platform::Image& image, const RECT& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            COLORREF c = image.Pixel(x, y);
            if (c != CLR_INVALID && GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128) ++count;
        }
    return count;
}

class SectionChartTest : public ::testing::Test {
protected:
    void SetUp() override { platform::EnsureUiRuntime(); }
};

TEST_F(SectionChartTest, PlotAreaIsAWholeNumberOfPixelsPerDivision) {
    struct Case {
        int w, h, nx, ny;
        RECT plot;
    };
    const Case cases[] = {
        {400, 300, 10, 10, {75, 66, 325, 226}},
        {400, 300, 10, 30, {75, 31, 325, 241}},  // the default 30 divisions of 7 pixels
        {517, 333, 7, 3, {119, 121, 392, 211}},
    };
    for (const Case& c : cases) {
        platform::ImageDC dc(c.w, c.h);
        SectionChart chart;
        chart.AttachDC(&dc, CRect(0, 0, c.w, c.h));
        chart.SetRanges(0, 100, 10, 60, c.nx, c.ny);
        CRect plot = chart.GetPlotArea();
        EXPECT_EQ(plot, CRect(c.plot)) << c.w << "x" << c.h;
        EXPECT_EQ(plot.Width() % c.nx, 0);
        EXPECT_EQ(plot.Height() % c.ny, 0);
    }
}

TEST_F(SectionChartTest, LevelLabelsRunFromTheTopValueDown) {
    SectionChart chart;
    chart.SetRanges(0, 250, 12, -3, 10, 10);
    const char* const expected[] = {"12.00", "9.00", "6.00", "3.00", "0.00", "-3.00"};
    for (int k = 0; k < 6; ++k) EXPECT_STREQ(chart.LevelLabel(2 * k), expected[k]);
    EXPECT_STREQ(chart.DistanceLabel(4), "100.00");
}

TEST_F(SectionChartTest, TheProfileIsDrawnOnlyFromThreePointsOn) {
    platform::ImageDC dc(400, 300);
    SectionChart chart;
    chart.AttachDC(&dc, CRect(0, 0, 400, 300));
    chart.SetRanges(0, 100, 10, 0, 10, 10);  // plot 75,66 - 325,226; level 5 lies at y 146
    chart.SetTitle("S1");
    chart.SetCornerValues(1, 2, 3, 4);
    chart.SetPoints({{0, 5}, {60, 5}});
    chart.Fill(RGB(255, 255, 255));
    chart.Paint();
    platform::Image two = platform::CaptureDC(&dc);
    EXPECT_EQ(two.Pixel(140, 146), RGB(255, 255, 255));
    EXPECT_EQ(two.Pixel(0, 0), RGB(0, 0, 0));        // the panel's outline
    EXPECT_EQ(two.Pixel(75, 100), RGB(0, 0, 0));      // the frame
    EXPECT_EQ(two.Pixel(175, 150), RGB(0, 0, 0));     // a grid line at an even division
    EXPECT_EQ(two.Pixel(150, 150), RGB(255, 255, 255));
    EXPECT_GT(DarkPixels(two, RECT{150, 20, 260, 50}), 10);  // the title above the plot

    chart.SetPoints({{0, 5}, {60, 5}, {100, 9}});
    chart.Fill(RGB(255, 255, 255));
    chart.Paint();
    platform::Image three = platform::CaptureDC(&dc);
    // Each point's level label is written over the line with the context's opaque background,
    // so the line shows between the labels.
    for (int x : {130, 140, 200, 220}) EXPECT_EQ(three.Pixel(x, 146), RGB(0, 0, 0)) << x;
    // The rising segment from (60, 5) to (100, 9) passes (80, 7): pixel (275, 114).
    EXPECT_GT(three.CountColor(RGB(0, 0, 0), RECT{273, 112, 278, 117}), 0);
    EXPECT_EQ(three.Pixel(140, 160), RGB(255, 255, 255));
}

TEST_F(SectionChartTest, DrawsIntoAWindowAndReleasesItsContext) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    {
        SectionChart chart;
        ASSERT_TRUE(chart.Attach(&wnd));
        EXPECT_EQ(chart.GetPanel(), CRect(0, 0, 300, 200));
        chart.SetRanges(0, 10, 1, 0, 10, 10);
        chart.SetPoints({{0, 0.5}, {5, 0.5}, {10, 0.5}});
        chart.Fill(RGB(255, 255, 255));
        chart.Paint();
        platform::Image image = platform::CaptureDC(chart.GetDC());
        CRect plot = chart.GetPlotArea();
        const int y = plot.top + plot.Height() / 2;
        EXPECT_EQ(image.Pixel(plot.left + plot.Width() / 2 - 7, y), RGB(0, 0, 0));
    }
    wnd.DestroyWindow();
}

}  // namespace
