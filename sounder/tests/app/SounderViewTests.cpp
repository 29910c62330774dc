// The echogram view driven ping by ping: the echo where the bottom is, the separator column of a
// new window, the zoom window that follows the bottom, marks; and a replay searched by time and
// run backward.
#include "SounderAppFixture.h"

#include "EchoSimulator.h"
#include "SoundRecord.h"

#include <algorithm>
#include <cstring>

namespace {

using platform::test::DialogDriver;
using platform::test::PumpUntil;

class SounderViewTest : public SounderAppTest {
protected:
    void SetUp() override {
        SounderAppTest::SetUp();
        StartProgram();
    }

    // A processed ping at the range in effect with a bottom echo 40 samples long at `depth`.
    void Ping(int range, double depth) {
        XSound& s = TheSound();
        s.m_nRange = static_cast<BYTE>(range);
        s.m_nShift = 0;
        std::memset(s.m_Samples, 0, sizeof s.m_Samples);
        int bottom = static_cast<int>(s.DepthToSamples(depth));
        for (int i = bottom; i < bottom + 40; ++i) s.m_Samples[i] = 5;
        s.m_nSampleCount = bottom + 200;
        s.m_bEchoPresent = 1;
        s.m_dBottomDepth = depth;
        View()->DrawEchogramColumn();
    }
    int LastColumn() const { return TheSound().m_nWriteColumn - 1; }
    COLORREF Pixel(int strip, int y) { return View()->StripPixel(strip, LastColumn(), y); }
};

TEST_F(SounderViewTest, ANewWindowDrawsOneGreyColumnAndThenTheEchoAtItsNewPlace) {
    const COLORREF back = TheSound().m_crBack;
    Ping(0, 3.0);
    // 3 m is sample 180; row y shows sample y * 300 / 475 + 1.
    EXPECT_EQ(Pixel(1, 283), back);
    EXPECT_EQ(Pixel(1, 284), CSounderView::LevelColour(5));
    EXPECT_EQ(Pixel(1, 400), back);
    Ping(1, 3.0);  // range 1 (10 m): only the separator
    for (int y : {0, 142, 286, 474}) EXPECT_EQ(Pixel(1, y), 0x969696u) << y;
    Ping(1, 3.0);
    EXPECT_EQ(Pixel(1, 140), back);
    EXPECT_EQ(Pixel(1, 144), CSounderView::LevelColour(5));
    // Level colours: the echo colour scaled by (8 - level) / 7.
    EXPECT_EQ(CSounderView::LevelColour(1), RGB(255, 0, 0));
    EXPECT_EQ(CSounderView::LevelColour(7), RGB(36, 0, 0));
}

TEST_F(SounderViewTest, TheZoomWindowFollowsTheBottomInStepsOfATenthOfTheSpan) {
    XSound& s = TheSound();
    Ping(1, 7.5);
    EXPECT_DOUBLE_EQ(s.m_dZoomTop, 6.5);
    EXPECT_DOUBLE_EQ(s.m_dZoomBottom, 8.5);
    EXPECT_EQ(View()->ZoomMarkerTop(), 308);  // 6.5 m of 10 m on 475 rows
    Ping(1, 8.4);
    EXPECT_DOUBLE_EQ(s.m_dZoomTop, 6.5);
    // The zoomed strip shows the bottom at 8.4 m near its foot: (8.4 - 6.5) / 2 * 475 = 451.
    EXPECT_EQ(Pixel(2, 449), s.m_crBack);
    EXPECT_EQ(Pixel(2, 453), CSounderView::LevelColour(5));
    Ping(1, 8.5);
    EXPECT_DOUBLE_EQ(s.m_dZoomTop, 7.5);
    EXPECT_DOUBLE_EQ(s.m_dZoomBottom, 9.5);

    // With zoom on the screen carries both echograms; the scale sits at both right edges.
    Command(ID_ZOOM_IN);
    EXPECT_EQ(s.m_bZoom, 1);
    Ping(1, 8.5);
    platform::Image shot = platform::test::CaptureWindow(View());
    ASSERT_GE(shot.Width(), 790);
    EXPECT_EQ(shot.Pixel(790, 50), s.m_crDesk);
    EXPECT_EQ(shot.Pixel(400 - 5, 50), s.m_crDesk);
    EXPECT_EQ(shot.Pixel(100, 500), s.m_crDesk);  // the band below the echogram
    EXPECT_EQ(shot.Pixel(100, 50), s.m_crBack);
    Command(ID_ZOOM_OUT);
    EXPECT_EQ(s.m_bZoom, 0);
}

TEST_F(SounderViewTest, AMarkTakesItsColumnAndNumbersStartAgainAt9000) {
    XSound& s = TheSound();
    Ping(0, 3.0);
    s.m_bMark = 1;
    s.m_nMarkNo = 9000;
    s.m_dAvgDepth = 3.0;
    Ping(0, 3.0);
    EXPECT_EQ(s.m_bMark, 0);
    EXPECT_EQ(s.m_nMarkNo, 0u);
    for (int y : {0, 100, 286, 474}) {
        EXPECT_EQ(Pixel(1, y), RGB(255, 255, 255)) << y;
        EXPECT_EQ(Pixel(2, y), RGB(255, 255, 255)) << y;
    }
    // The mark's text runs up the columns just left of it, in the upper half for a deep bottom.
    int white = 0;
    for (int x = LastColumn() - 20; x < LastColumn() - 1; ++x)
        for (int y = 0; y < 200; ++y) white += View()->StripPixel(1, x, y) == RGB(255, 255, 255);
    EXPECT_GT(white, 20);
}

TEST_F(SounderViewTest, AReplayIsSearchedByTimeAndRunsBackward) {
    const std::string base = m_dir.file("long");
    WriteRecording(base, 900, 3.0);
    XSound& s = TheSound();
    s.m_nSpeedIdx = 6;
    platform::test::QueueFileDialogAnswer(base + ".sd");
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        Command(ID_PLAY_PAUSE);
        SYSTEMTIME target {};
        CTime(1700000000 + 820).GetAsSystemTime(target);
        d.SetDateTime(1036, target);
        d.SetDateTime(1039, target);
        d.Click(1017);
        EXPECT_NEAR(static_cast<int>(s.m_nCursor.load()), 820, 1);
        d.Cancel();
    });
    Command(ID_PLAY_OPEN);
    ASSERT_EQ(s.m_nPlayState, XSound::playPaused);
    // Past the last record: refused, the cursor stays.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        SYSTEMTIME late {};
        CTime(1700000000 + 5000).GetAsSystemTime(late);
        d.SetDateTime(1036, late);
        d.SetDateTime(1039, late);
        d.Click(1017);
        d.Cancel();
    });
    const DWORD before = s.m_nCursor;
    Command(ID_TIME_SEARCH);
    EXPECT_EQ(s.m_nCursor, before);
    ASSERT_FALSE(platform::test::MessageBoxes().empty());
    EXPECT_EQ(platform::test::MessageBoxes().back().text, "超出时间范围");

    s.m_nSpeedIdx = 0;
    Command(ID_PLAY_PAUSE);
    ASSERT_TRUE(PumpUntil([&] { return s.m_nCursor >= 840; }, kThreadWaitMs));
    EXPECT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_PLAY_DIRECTION));
    ASSERT_TRUE(PumpUntil([&] { return s.m_bBackward && s.m_nCursor < 700; }, kThreadWaitMs));
    EXPECT_EQ(s.m_nPlayState, XSound::playReplaying);
    // The echogram runs the other way: the write column moves left.
    const int column = s.m_nWriteColumn;
    ASSERT_TRUE(PumpUntil([&] { return s.m_nWriteColumn < column - 10; }, kThreadWaitMs));
    Command(ID_PLAY_END);
    EXPECT_EQ(s.m_nPlayState, XSound::playLive);
    // A replay's settings are not saved at exit; the live ones are.
}

TEST_F(SounderViewTest, TheMonitorWindowShowsTheDepthInLargeBoldDigits) {
    ASSERT_NE(g_pSeeDlg, nullptr);
    Frame()->ShowDepth(12.34);
    platform::test::Pump();
    CString shown;
    g_pSeeDlg->GetDlgItemText(IDC_DEPTH_FIELD, shown);
    EXPECT_EQ(shown, "12.34");

    // The digits' pixels (the text colour on the monitor's background) span most of the field's
    // height: a font 80 pixels high, bold.
    CWnd* field = g_pSeeDlg->GetDlgItem(IDC_DEPTH_FIELD);
    CRect r;
    field->GetWindowRect(&r);
    g_pSeeDlg->ScreenToClient(&r);
    const platform::Image shot = platform::test::CaptureWindow(g_pSeeDlg);
    const COLORREF ink = TheSound().m_crSeeEdit;
    auto isInk = [&](COLORREF c) {
        return std::abs(GetRValue(c) - GetRValue(ink)) < 40 && std::abs(GetGValue(c) - GetGValue(ink)) < 40 &&
               std::abs(GetBValue(c) - GetBValue(ink)) < 40;
    };
    int top = r.bottom, bottom = r.top, inkPixels = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (isInk(shot.Pixel(x, y))) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                ++inkPixels;
            }
    EXPECT_GE(bottom - top, 45) << "digits " << bottom - top << " pixels high";
    // Bold strokes: the ink covers a good share of the digits' box.
    EXPECT_GE(inkPixels, 1500);
}

}  // namespace
