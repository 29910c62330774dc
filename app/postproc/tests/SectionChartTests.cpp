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

// However many samples a section has, no label is written over another nor cut at the panel's
// edge: the title, the corners and the ends of both scales stay, and so does a profile level
// wherever there is room for it.
TEST_F(SectionChartTest, LabelsNeverOverlap) {
    struct Case {
        int w, h, samples;
    } cases[] = {{520, 300, 10}, {520, 300, 50}, {520, 300, 100}, {300, 200, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples);
        platform::ImageDC dc(c.w, c.h);
        SectionChart chart;
        chart.AttachDC(&dc, CRect(0, 0, c.w, c.h));
        chart.SetRanges(0, 104.4, 2, -12, c.samples, c.samples);
        chart.SetCornerValues(3456789.1234, 512345.6789, 3456889.1234, 512345.6789);
        chart.SetTitle("S1");
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i <= c.samples; ++i) points.emplace_back(104.4 * i / c.samples, -0.1 * i);
        chart.SetPoints(points);
        chart.Fill(RGB(255, 255, 255));
        chart.Paint();
        const std::vector<CRect>& labels = chart.GetLabelRects();
        ASSERT_GE(labels.size(), 1u + 4 + 4);  // title, corners, the scales' ends
        for (size_t i = 0; i < labels.size(); ++i) {
            // Whole inside the panel, however narrow the margins the divisions leave.
            EXPECT_GE(labels[i].left, 0) << i;
            EXPECT_GE(labels[i].top, 0) << i;
            EXPECT_LE(labels[i].right, c.w) << i;
            EXPECT_LE(labels[i].bottom, c.h) << i;
            for (size_t j = i + 1; j < labels.size(); ++j) {
                CRect common;
                EXPECT_FALSE(common.IntersectRect(&labels[i], &labels[j])) << i << " and " << j;
            }
        }
        EXPECT_GT(labels.size(), 9u + 1);  // some profile levels too
    }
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
