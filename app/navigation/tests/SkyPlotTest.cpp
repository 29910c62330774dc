// The sky plot: positions on the polar plot, the table rows from GSV texts and from the control's
// records, the marks' looks by receiver family, and the dialog's refresh, pause and copy.
#include "BrelmontAppBase.h"
#include "RealTimeState.h"
#include "SViewDlg.h"
#include "SkyPlot.h"
#include "TestHarness.h"
#include "TestSupport.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::test::DialogDriver;
using platform::test::QueueDialogScript;

// Feeds the sky plot from its two sources and checks the rows, mark styles, pixels and dialog
// texts that come out. Text data goes through SetSatellite into the shared g_strSatInfo, four
// texts a slot; binary data comes from RecordSkyDlg, which overrides the two fetch calls.
// m_nGpsType picks the source: -1 in the text tests, 0 in the record test. The fixture empties the
// shared texts before and after each test, so a satellite set by one cannot show up in the next.
void SetSatellite(int slot, const char* prn, const char* elevation, const char* azimuth, const char* snr) {
    g_strSatInfo[slot * 4] = prn;
    g_strSatInfo[slot * 4 + 1] = elevation;
    g_strSatInfo[slot * 4 + 2] = azimuth;
    g_strSatInfo[slot * 4 + 3] = snr;
}

// A receiver control stand-in that hands out fixed records and mask.
class RecordSkyDlg : public CSViewDlg {
public:
    std::vector<BYTE> records;
    int mask = 0;
    // The count is of whole records, and the buffer's size is not passed in, so a test must keep
    // its records within what the caller provides.
    int FetchSatellites(BYTE* buffer) override {
        std::copy(records.begin(), records.end(), buffer);
        return static_cast<int>(records.size() / kSkyRecordSize);
    }
    int FetchElevationMask() override { return mask; }
};

class SkyPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        savedLanguage = theApp.m_nLanguage;
        for (CString& s : g_strSatInfo) s = "";
        g_strLatitude = "3030.0000";
        g_strLongitude = "11430.0000";
        g_dHeight = 12.345;
    }
    void TearDown() override {
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
        theApp.m_nLanguage = savedLanguage;
        for (CString& s : g_strSatInfo) s = "";
        g_strLatitude = g_strLongitude = "";
        g_dHeight = 0.0;
    }
    int savedLanguage = 0;
};

TEST_F(SkyPlotTest, PositionsOnThePlot) {
    // Distance from the centre falls evenly with elevation, and azimuth turns clockwise from the
    // top. For {45, 270} it is 80 * (90 - 45) / 90 = 40 pixels to the left: x = 100 - 40 = 60, y
    // stays 100.
    struct Case {
        double elevation, azimuth;
        int x, y;
    } cases[] = {{90, 0, 100, 100}, {0, 0, 100, 20}, {0, 90, 180, 100}, {0, 180, 100, 180}, {45, 270, 60, 100}};
    for (const Case& c : cases) {
        const POINT p = SkyPlotPoint(100, 100, 80.0, c.elevation, c.azimuth);
        EXPECT_EQ(p.x, c.x) << c.elevation << "/" << c.azimuth;
        EXPECT_EQ(p.y, c.y) << c.elevation << "/" << c.azimuth;
    }
}

TEST_F(SkyPlotTest, RowsFromTextsAndRecords) {
    SetSatellite(0, "05", "45", "120", "38");
    SetSatellite(1, "07", "", "", "");  // no elevation: not listed
    // Slot 11 fills texts 44 to 47, so the scan has to go on past the empty slots. A missing
    // signal does not drop a row; a missing elevation does.
    SetSatellite(11, "30", "12", "301", "");
    const auto rows = SkyRowsFromSatInfo(g_strSatInfo, kSatInfoCount);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].elevation, "45°");
    EXPECT_EQ(rows[0].azimuth, "120°");
    EXPECT_EQ(rows[0].snr, "38");
    EXPECT_EQ(rows[1].prn, "30");
    EXPECT_EQ(rows[1].snr, "");

    // Six bytes a record: number, elevation, azimuth with the low byte first, signal and one more.
    // 0x2C, 0x01 is 0x012C = 300.
    const BYTE records[] = {0x45, 60, 0x2C, 0x01, 41, 0, 0x83, 5, 7, 0, 0, 0};
    const auto recordRows = SkyRowsFromRecords(records, 2);
    ASSERT_EQ(recordRows.size(), 2u);
    EXPECT_EQ(recordRows[0].prn, "69");  // the whole byte
    EXPECT_EQ(recordRows[0].azimuth, "300");
    EXPECT_EQ(recordRows[1].snr, "0");
    EXPECT_EQ(SkyRowsFromRecords(records, 200).size(), 12u);  // never more than the buffer holds
}

TEST_F(SkyPlotTest, MarkStylesByFamily) {
    const BYTE tracked[] = {0x45, 0, 0, 0, 41, 0};
    const BYTE marked[] = {0x83, 0, 0, 0, 0, 0};
    const BYTE plain[] = {0x09, 0, 0, 0, 0, 0};
    // A signal of 41 gives a black fill. The label drops the high bits of the number: 0x45 is 64 +
    // 5, hence 05, where a table row shows 69.
    auto s = SkyRecordStyle(3, tracked);
    EXPECT_EQ(s.fill, RGB(0, 0, 0));
    EXPECT_EQ(s.text, RGB(255, 255, 255));
    EXPECT_EQ(s.label, "05");
    s = SkyRecordStyle(3, marked);
    EXPECT_EQ(s.fill, RGB(255, 255, 255));
    EXPECT_EQ(s.text, RGB(255, 0, 0));
    // Without a signal the text colour depends on family and number: 0x09 is green in family 3 but
    // red in family 0, while 0x83, with its top bit set, is red in family 3.
    EXPECT_EQ(SkyRecordStyle(3, plain).text, RGB(0, 255, 0));
    EXPECT_EQ(SkyRecordStyle(0, tracked).fill, RGB(0, 0, 0));
    EXPECT_EQ(SkyRecordStyle(0, plain).text, RGB(255, 0, 0));
    // 32 needs a sixth bit; keeping only the low five would turn it into 0.
    const BYTE gps32[] = {32, 0, 0, 0, 30, 0};
    EXPECT_EQ(SkyRecordStyle(2, gps32).label, "32");
}

TEST_F(SkyPlotTest, GsvPlotColoursMarksBySignal) {
    SetSatellite(0, "05", "90", "0", "38");  // at the centre, orange
    SetSatellite(1, "07", "0", "90", "");    // on the circle to the right, white
    CSViewDlg dlg;
    dlg.m_nGpsType = -1;
    platform::ImageDC dc(300, 220);
    const CRect area(10, 12, 260, 212);  // h 200: side 190, box (30,17)-(220,207), centre (125,112)
    dlg.DrawPlot(&dc, area);
    const platform::Image img = dc.Capture();
    EXPECT_EQ(img.Pixel(12, 14), RGB(128, 128, 128));
    // Looks through the 15 x 15 pixels around a point, because the label covers part of a mark and
    // a single pixel could miss the fill.
    auto anyIn = [&](POINT c, COLORREF colour) {
        for (int x = c.x - 7; x <= c.x + 7; ++x)
            for (int y = c.y - 7; y <= c.y + 7; ++y)
                if (img.Pixel(x, y) == colour) return true;
        return false;
    };
    EXPECT_TRUE(anyIn({125, 112}, 0x1093FF));
    EXPECT_FALSE(anyIn({125, 112}, RGB(255, 255, 255)));
    EXPECT_TRUE(anyIn({220, 112}, RGB(255, 255, 255)));
    EXPECT_FALSE(anyIn({220, 112}, 0x1093FF));
    EXPECT_EQ(img.Pixel(60, 112 - 10), COLORREF(0xFFFFCC));
    EXPECT_EQ(img.Pixel(125, 40), COLORREF(0xFF8000));  // the north-south line
    EXPECT_EQ(img.Pixel(225, 17 + 5), RGB(0, 0, 0));    // the north arrow's shaft
}

TEST_F(SkyPlotTest, ControlPlotDrawsTheMaskCircleAndRecordMarks) {
    RecordSkyDlg dlg;
    dlg.m_nGpsType = 0;
    dlg.mask = 10;
    dlg.records = {3, 0, 90, 0, 40, 0};  // elevation 0, azimuth 90, with signal
    platform::ImageDC dc(300, 220);
    dlg.DrawPlot(&dc, CRect(10, 12, 260, 212));
    const platform::Image img = dc.Capture();
    // Radius 95 * 8/9 = 84: a dashed ring left of the centre in its own colour.
    bool ring = false;
    for (int x = 125 - 86; x <= 125 - 82; ++x) ring = ring || img.Pixel(x, 112) == COLORREF(0x808000);
    // The first loop can fall in a gap between dashes, so this one follows the ring along its left
    // side. Twelve rows from the centre a ring of radius 84 has moved in by less than a pixel, so
    // one column is enough.
    for (int y = 100; y < 124 && !ring; ++y) ring = img.Pixel(125 - 84, y) == COLORREF(0x808000);
    EXPECT_TRUE(ring);
    EXPECT_EQ(img.Pixel(125 + 95 - 5, 112 + 5), RGB(0, 0, 0));  // black fill: a signal
}

TEST_F(SkyPlotTest, DialogListsRefreshesPausesAndCopies) {
    SetSatellite(0, "05", "45", "120", "38");
    SetSatellite(2, "12", "30", "200", "");
    theApp.m_nLanguage = 1;
    CSViewDlg dlg;
    dlg.m_nGpsType = -1;
    // Queued first because DoModal returns only when the dialog ends, which the script brings
    // about with its last call.
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.ListItems(IDC_SKY_LIST).size(), 2u);
        EXPECT_EQ(d.Text(IDC_SKY_SATE), "2");
        EXPECT_FALSE(d.IsEnabled(IDC_SKY_COPY));
        // Changed while the dialog is open: nothing tells it, so the third row appears only if it
        // reads the shared texts again by itself.
        SetSatellite(3, "20", "10", "10", "22");
        ASSERT_TRUE(platform::test::PumpUntil([&] { return d.ListItems(IDC_SKY_LIST).size() == 3u; }, 3000));
        EXPECT_EQ(d.Text(IDC_SKY_SATE), "3");
        EXPECT_FALSE(d.Text(IDC_SKY_LAT).IsEmpty());
        d.Click(IDC_SKY_PAUSE);
        EXPECT_EQ(d.Text(IDC_SKY_PAUSE), "Continue");
        d.SelectListIndex(IDC_SKY_LIST, 0);
        EXPECT_TRUE(d.IsEnabled(IDC_SKY_COPY));
        SetSatellite(4, "21", "11", "11", "23");
        platform::test::Pump(1300);
        EXPECT_EQ(d.ListItems(IDC_SKY_LIST).size(), 3u);  // paused
        EXPECT_EQ(d.ListIndex(IDC_SKY_LIST), 0);
        platform::test::QueueMessageBoxAnswer(IDOK);
        d.Click(IDC_SKY_COPY);
        d.Click(IDC_SKY_PAUSE);
        EXPECT_EQ(d.Text(IDC_SKY_PAUSE), "Pause");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    const CString clip(static_cast<const char*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(clip.Find("PRN:\t05\r\n"), 0);
    EXPECT_GE(clip.Find("Elevation:\t45°\r\n"), 0);
    // Three, not four: the copy was made before the pause ended.
    EXPECT_GE(clip.Find("卫星数:\t3\r\n"), 0);
    EXPECT_GE(clip.Find("高程 H:\t12.35\r\n"), 0);
}

}  // namespace
