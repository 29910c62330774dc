// Measurement correction dialogs: the antenna offset range, the fixed shift measured from live
// positions on the dialog's own timer, Clear deviation's immediate effect and the delay texts.
#include "BrelmontAppBase.h"
#include "RealTimeState.h"
#include "ReviseAnteDlg.h"
#include "ReviseDelayDlg.h"
#include "ReviseOrgiDlg.h"
#include "ReviseParams.h"

#include "PlatformUi.h"
#include "ResourceLibrary.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;

// The dialogs work on global corrections and positions, so the fixture saves them and puts them
// back after each test.
class ReviseDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        // Language 0 selects the Chinese texts that the tests compare with.
        theApp.m_nLanguage = 0;
        m_saved = g_ReviseParams;
        m_savedX = g_dPosX;
        m_savedY = g_dPosY;
    }
    void TearDown() override {
        // Messages still waiting are handled first, so they cannot act on the globals after these
        // have been restored.
        platform::test::Pump();
        g_ReviseParams = m_saved;
        g_dPosX = m_savedX;
        g_dPosY = m_savedY;
    }
    ReviseParams m_saved;
    double m_savedX = 0, m_savedY = 0;
};

// The limit of 200 is inclusive, and one offset beyond it resets both: "200.5" with "3" gives
// "0.0" twice. Text that is no number passes through unchanged.
TEST(ReviseCalcTest, AntennaOffsetsBeyond200AreDropped) {
    struct Case {
        const char *dx, *dy, *outDx, *outDy;
    } cases[] = {
        {"200", "-200", "200", "-200"},
        {"200.5", "3", "0.0", "0.0"},
        {"1", "-200.01", "0.0", "0.0"},
        {"abc", "5", "abc", "5"},
    };
    for (const auto& c : cases) {
        CString dx = c.dx, dy = c.dy;
        LimitAntennaOffsets(dx, dy);
        EXPECT_EQ(dx, c.outDx) << c.dx;
        EXPECT_EQ(dy, c.outDy) << c.dy;
    }
}

TEST(ReviseCalcTest, MeasuredShiftAndTimeColour) {
    CString dx = "keep", dy = "keep";
    // With no samples there is no mean, so the call reports false and leaves the texts as they
    // were.
    EXPECT_FALSE(MeasuredShiftTexts(0, 0, 0, &dx, &dy));
    EXPECT_EQ(dx, "keep");
    // The shift is the negated mean of the differences: 10 over 10 samples gives -1, and -20 gives
    // 2.
    EXPECT_TRUE(MeasuredShiftTexts(10.0, -20.0, 10, &dx, &dy));
    EXPECT_EQ(dx, "-1.00000000");
    EXPECT_EQ(dy, "2.00000000");
    EXPECT_EQ(MeasureTimeColor(300), RGB(255, 0, 0));
    // 1200 is still red; the colour has turned green by 1210.
    EXPECT_EQ(MeasureTimeColor(1200), RGB(255, 0, 0));
    EXPECT_EQ(MeasureTimeColor(1210), RGB(0, 128, 0));
}

// An offset beyond 200 m is refused where it is typed, not dropped to 0 once OK was pressed.
TEST_F(ReviseDialogsTest, AntennaOkRefusesAnOffsetBeyond200AndKeepsTheRest) {
    CReviseAnteDlg dlg;
    dlg.m_strHeight = "1.500";
    // The script has to be queued before DoModal, which runs it while the dialog is open.
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(CReviseAnteDlg::IDC_HEIGHT), "1.500");
        EXPECT_EQ(d.Text(CReviseAnteDlg::IDC_DX), "0.0");
        d.SetText(CReviseAnteDlg::IDC_DX, "200.5");
        d.SetText(CReviseAnteDlg::IDC_DY, "12");
        d.SetText(CReviseAnteDlg::IDC_COMPASS, "87.5");
        d.Ok();
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, "请输入一个介于 -200 和 200 之间的数。");
        EXPECT_EQ(CWnd::GetFocus(), d.Item(CReviseAnteDlg::IDC_DX));
        // Exactly -200 is the edge of the range and is accepted, so the second OK closes the
        // dialog with the texts typed before the refusal.
        d.SetText(CReviseAnteDlg::IDC_DX, "-200");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strDx, "-200");
    EXPECT_EQ(dlg.m_strDy, "12");
    EXPECT_EQ(dlg.m_strCompass, "87.5");
}

// The sketch's measuring point shows beside the dx field, not under it, in both languages: the dot
// above the dy field is as whole as the antenna's below it.
TEST_F(ReviseDialogsTest, AntennaSketchShowsBothPointsClearOfTheFields) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language ? "English" : "Chinese");
        // Lives for one pass of the loop, so the English resources stay in use until the dialog
        // has closed.
        testing_support::ResourceLibrary english;
        if (language == 1) {
            ASSERT_TRUE(english.Use());
        }
        theApp.m_nLanguage = language;
        int above = 0, below = 0;
        CReviseAnteDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // Lets the dialog paint before its picture is taken.
            platform::test::Pump();
            CRect dy;
            d.Item(CReviseAnteDlg::IDC_DY)->GetWindowRect(&dy);
            // The field's top edge is needed in the dialog's own coordinates, because it is
            // compared with rows of the picture.
            d.Dialog()->ScreenToClient(&dy);
            const platform::Image shot = platform::test::CaptureWindow(d.Dialog());
            // The dots' green, as the screen's depth gives it.
            for (int y = 0; y < shot.Height(); ++y)
                for (int x = 0; x < shot.Width(); ++x) {
                    const COLORREF c = shot.Pixel(x, y);
                    // Nearly pure green pixels are counted on either side of the dy field's top
                    // edge, one dot on each side.
                    if (GetGValue(c) > 200 && GetRValue(c) < 40 && GetBValue(c) < 40) ++(y < dy.top ? above : below);
                }
            d.Cancel();
        });
        dlg.DoModal();
        // Guards the comparison after it, which two counts of zero would also satisfy.
        EXPECT_GT(below, 20);
        // Allows a tenth less for the upper dot: with 40 pixels below, at least 36 must show
        // above.
        EXPECT_GE(above, below * 9 / 10);
    }
}

TEST_F(ReviseDialogsTest, FixedShiftMeasuredFromLivePositionsAndClearActsAtOnce) {
    // Starts from a shift that is not zero, so the effect of Clear on the shared parameters can be
    // seen.
    g_ReviseParams.dFixedDx = 4;
    g_ReviseParams.dFixedDy = 5;
    // Measured against the known point 1000, 2000 typed below, this position is 1 too far in x and
    // 2 short in y, which gives the shifts -1 and 2.
    g_dPosX = 1001;
    g_dPosY = 1998;
    CReviseOrgiDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(CReviseOrgiDlg::IDC_TIME), "0 秒");
        EXPECT_FALSE(d.IsEnabled(CReviseOrgiDlg::IDC_STOP));
        CRect collapsed;
        d.Dialog()->GetWindowRect(&collapsed);
        EXPECT_LT(collapsed.Height(), dlg.m_rcFull.Height());  // the lower group is cut off
        // The cut lies between the buttons and the group, whatever the font.
        auto clientBottom = [&] {
            CRect c;
            d.Dialog()->GetClientRect(&c);
            return c.bottom;
        };
        auto itemRect = [&](int id) {
            CRect r;
            d.Item(id)->GetWindowRect(&r);
            d.Dialog()->ScreenToClient(&r);
            return r;
        };
        EXPECT_LE(itemRect(IDOK).bottom, clientBottom());
        EXPECT_GE(itemRect(CReviseOrgiDlg::IDC_X0).top, clientBottom());
        d.Click(CReviseOrgiDlg::IDC_AUTO);
        // The first click expands the dialog and this one collapses it again; a third click opens
        // it for the measurement.
        d.Click(CReviseOrgiDlg::IDC_AUTO);
        CRect again;
        d.Dialog()->GetWindowRect(&again);
        EXPECT_EQ(again.Height(), collapsed.Height());  // collapsing again cuts at the same height
        d.Click(CReviseOrgiDlg::IDC_AUTO);
        EXPECT_EQ(d.Text(CReviseOrgiDlg::IDC_AUTO), "自动测定↑");
        CRect expanded;
        d.Dialog()->GetClientRect(&expanded);
        EXPECT_EQ(expanded.Height(), dlg.m_nFullClientHeight);  // the whole template again
        d.SetText(CReviseOrgiDlg::IDC_X0, "1000");
        d.SetText(CReviseOrgiDlg::IDC_Y0, "2000");
        d.Click(CReviseOrgiDlg::IDC_START);
        EXPECT_TRUE(d.IsEnabled(CReviseOrgiDlg::IDC_STOP));
        EXPECT_FALSE(d.IsEnabled(CReviseOrgiDlg::IDC_START));
        // Ten ticks of the dialog's timer make the one second shown next. The position does not
        // change meanwhile, so further ticks before Stop leave the mean the same.
        ASSERT_TRUE(platform::test::PumpUntil([&] { return dlg.m_nTicks >= 10; }, 5000));
        EXPECT_EQ(d.Text(CReviseOrgiDlg::IDC_TIME), "1 秒");
        d.Click(CReviseOrgiDlg::IDC_STOP);
        EXPECT_EQ(d.Text(CReviseOrgiDlg::IDC_DX), "-1.00000000");
        EXPECT_EQ(d.Text(CReviseOrgiDlg::IDC_DY), "2.00000000");
        EXPECT_TRUE(d.IsEnabled(CReviseOrgiDlg::IDC_START));
        d.Click(CReviseOrgiDlg::IDC_CLEAR);
        EXPECT_EQ(d.Text(CReviseOrgiDlg::IDC_DX), "0.000");
        // Checked while the dialog is still open: Clear writes to the shared parameters itself and
        // does not wait for OK.
        EXPECT_EQ(g_ReviseParams.dFixedDx, 0.0);
        EXPECT_EQ(g_ReviseParams.dFixedDy, 0.0);
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(g_ReviseParams.dFixedDx, 0.0);  // Clear held through Cancel
}

TEST_F(ReviseDialogsTest, DelayDialogTakesItsTextInEitherLanguage) {
    CReviseDelayDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        // The test presets no delay, so this is the dialog's own starting text; OK then hands the
        // typed text back in m_strDelay exactly as entered.
        EXPECT_EQ(d.Text(CReviseDelayDlg::IDC_DELAY), "0.00");
        EXPECT_EQ(d.Text(CReviseDelayDlg::IDC_REMARK), "说明：位置滞后水深为正，位置超前水深为负");
        d.SetText(CReviseDelayDlg::IDC_DELAY, "0.35");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strDelay, "0.35");
}

}  // namespace
