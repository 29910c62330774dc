// The colour picker and its palette, driven through real widgets under the offscreen platform.
#include "ColorPicker.h"
#include "DmsEdit.h"
#include "PlatformUi.h"
#include "TestHarness.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;

// The palette's colour cube uses multiples of 51 and its ramp is grey, so this colour is on no
// swatch and can come just from the screen.
constexpr COLORREF kTeal = RGB(0, 128, 128);

// Hosts two pickers attached in different ways: the first through DDX_Control, the second through
// SubclassDlgItem. Each records its notifications in its own list, so a test can check both the
// number and the colour at that moment. Item 1500 is painted teal as a target for the eyedropper.
class CPickerHostDlg : public CDialog {
public:
    CPickerHostDlg() : CDialog(9001) {}
    CColorPicker m_picker;
    CColorPicker m_picker2;
    CDmsEdit m_latitude;
    CDmsEdit m_longitude;
    COLORREF m_preset = RGB(255, 0, 0);
    std::vector<COLORREF> notified;
    std::vector<COLORREF> notified2;
    int m_number = 5;

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1182, m_picker);
        DDX_Control(pDX, 1501, m_latitude);
        DDX_Text(pDX, 1503, m_number);
        DDV_MinMaxInt(pDX, m_number, 1, 360);
    }
    BOOL OnInitDialog() override {
        // Runs the data exchange that attaches m_picker, so it has to come before SetColor.
        CDialog::OnInitDialog();
        m_picker2.SubclassDlgItem(1183, this);
        m_longitude.SubclassDlgItem(1502, this);
        m_picker.SetColor(m_preset);
        return TRUE;
    }
    afx_msg void OnPicker() { notified.push_back(m_picker.GetColor()); }
    afx_msg void OnPicker2() { notified2.push_back(m_picker2.GetColor()); }
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
        // Other owner-drawn items, the pickers among them, go to the base class, which lets them
        // draw themselves.
        if (id != 1500) return CDialog::OnDrawItem(id, dis);
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, kTeal);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPickerHostDlg, CDialog)
    ON_BN_CLICKED(1182, &CPickerHostDlg::OnPicker)
    ON_BN_CLICKED(1183, &CPickerHostDlg::OnPicker2)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
    }
    void TearDown() override {
        // Handles the messages still waiting before the count below. A script that stops at a
        // failed ASSERT never reaches d.Ok(), and its dialog would show up in that count.
        platform::test::Pump();
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
};

// A point of the palette's client area, on screen.
POINT PalettePoint(CColorPicker& picker, int x, int y) {
    // Needs an open palette, as the coordinates are relative to its window.
    return platform::test::ClientPoint(CWnd::FromHandle(picker.GetPaletteWindow()), x, y);
}

// The middle of a swatch.
POINT SwatchPoint(CColorPicker& picker, int column, int row) { return PalettePoint(picker, 10 * column + 4, 10 * row + 4); }

// A full click near the picker's upper left corner. Pumping afterwards lets the palette appear
// before the test goes on.
void PressPicker(CColorPicker& picker) {
    POINT p = platform::test::ClientPoint(&picker, 6, 6);
    platform::test::MouseDown(p);
    platform::test::MouseUp(p);
    platform::test::Pump();
}

// Column 0 is a grey ramp from white down to black. In the other columns, with c = column - 1,
// blue is 51 * (row % 6), green 51 * (c % 6) and red 51 * (c / 6), plus 153 from row 6 on. For
// column 13, row 8, c is 12: red 102 + 153 = 255, green 0, blue 102.
TEST(PaletteColours, GreyRampAndTheWebSafeCube) {
    struct Case {
        int column, row;
        COLORREF color;
    };
    const Case cases[] = {
        {0, 0, RGB(255, 255, 255)}, {0, 3, RGB(186, 186, 186)}, {0, 11, RGB(0, 0, 0)},
        {1, 0, RGB(0, 0, 0)},       {1, 5, RGB(0, 0, 255)},     {2, 0, RGB(0, 51, 0)},
        {7, 0, RGB(51, 0, 0)},      {1, 6, RGB(153, 0, 0)},     {18, 11, RGB(255, 255, 255)},
        {13, 8, RGB(255, 0, 102)},
    };
    for (const Case& c : cases) EXPECT_EQ(PaletteSwatchColor(c.column, c.row), c.color) << c.column << "," << c.row;
}

TEST_F(PickerTest, PresetColourNotifiesOnceAfterInitialisationAndPaintsTheWell) {
    CPickerHostDlg dlg;
    CColorPicker fresh;
    // A picker that was never given a colour reports the button face.
    EXPECT_EQ(fresh.GetColor(), GetSysColor(COLOR_BTNFACE));
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        // OnInitDialog set the preset, and exactly one notification must have arrived by the time
        // the queue is empty.
        EXPECT_EQ(dlg.notified, std::vector<COLORREF>{RGB(255, 0, 0)});
        platform::Image face = platform::test::CaptureWindow(&dlg.m_picker);
        ASSERT_FALSE(face.IsNull());
        EXPECT_EQ(face.Pixel(face.Width() / 2 - 4, face.Height() / 2), RGB(255, 0, 0));
        EXPECT_EQ(face.Pixel(0, 0), RGB(255, 255, 255));  // raised edge while closed
        // The notch in the lower right holds the black arrow on the button face.
        RECT notch{face.Width() - 9, face.Height() - 7, face.Width() - 2, face.Height() - 2};
        // Counts pixels in a small area rather than testing single ones, so the exact shape of the
        // arrow does not matter.
        EXPECT_GT(face.CountColor(RGB(0, 0, 0), notch), 3);
        EXPECT_GT(face.CountColor(GetSysColor(COLOR_BTNFACE), notch), 3);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(PickerTest, AClickOpensThePaletteAndAClickOnASwatchChoosesIt) {
    CPickerHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        // The pump above delivers the notification of the preset, and clearing then leaves the
        // list to what the palette sends.
        dlg.notified.clear();
        PressPicker(dlg.m_picker);
        ASSERT_TRUE(dlg.m_picker.IsPaletteOpen());  // the release of the opening press leaves it open
        // Kept in a variable because the test asks about this window again after it has closed.
        HWND palette = dlg.m_picker.GetPaletteWindow();
        CRect wr, cr;
        ::GetWindowRect(palette, &wr);
        ::GetClientRect(palette, &cr);
        // The client width is 19 columns of 10 pixels less the last grid line, 189; one pixel of
        // border on each side makes 191. Twelve rows take 120 pixels of the height and the strip
        // below takes the rest.
        EXPECT_EQ(wr.Width(), 191);
        EXPECT_EQ(cr, CRect(0, 0, 189, 148));
        CRect br;
        dlg.m_picker.GetWindowRect(&br);
        // A rectangle's bottom is exclusive, so the palette's first row covers the picker's last
        // one.
        EXPECT_EQ(wr.TopLeft(), CPoint(br.left, br.bottom - 1));

        platform::Image img = platform::test::CaptureWindow(CWnd::FromHandle(palette));
        // Swatch 3,2 has its middle at 34,24. Each swatch is 9 pixels wide and the tenth is the
        // grid line, which is why x = 9 below is black.
        EXPECT_EQ(img.Pixel(3 * 10 + 4, 2 * 10 + 4), PaletteSwatchColor(3, 2));
        EXPECT_EQ(img.Pixel(9, 5), RGB(0, 0, 0));            // grid line
        EXPECT_EQ(img.Pixel(100, 140), RGB(192, 192, 192));   // lower strip
        EXPECT_EQ(img.Pixel(20, 130), RGB(255, 0, 0));        // preview of the opening colour

        platform::test::MouseMove(SwatchPoint(dlg.m_picker, 5, 7));
        platform::test::Pump();
        img = platform::test::CaptureWindow(CWnd::FromHandle(palette));
        // The preview follows the cursor before anything is chosen.
        EXPECT_EQ(img.Pixel(20, 130), PaletteSwatchColor(5, 7));
        platform::test::MouseClick(SwatchPoint(dlg.m_picker, 5, 7));
        platform::test::Pump();
        EXPECT_FALSE(dlg.m_picker.IsPaletteOpen());
        // Closing destroys the window and also unregisters its class, so the next opening has to
        // register it again.
        EXPECT_FALSE(::IsWindow(palette));
        WNDCLASS wc;
        EXPECT_FALSE(GetClassInfo(nullptr, "ColorPalette", &wc));
        EXPECT_EQ(dlg.m_picker.GetColor(), PaletteSwatchColor(5, 7));
        EXPECT_EQ(dlg.notified, std::vector<COLORREF>{PaletteSwatchColor(5, 7)});
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Here the opening press is not released on the picker, so one button-up on the swatch both ends
// the drag and makes the choice.
TEST_F(PickerTest, PressDragAndReleaseOnASwatchChoosesIt) {
    CPickerHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        dlg.notified.clear();
        platform::test::MouseDown(platform::test::ClientPoint(&dlg.m_picker, 6, 6));
        platform::test::Pump();
        ASSERT_TRUE(dlg.m_picker.IsPaletteOpen());
        platform::test::MouseMove(SwatchPoint(dlg.m_picker, 10, 3));
        platform::test::MouseUp(SwatchPoint(dlg.m_picker, 10, 3));
        platform::test::Pump();
        EXPECT_FALSE(dlg.m_picker.IsPaletteOpen());
        EXPECT_EQ(dlg.notified, std::vector<COLORREF>{PaletteSwatchColor(10, 3)});
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// With the palette open, the mouse still reports to it outside its own window, so a colour can be
// taken from elsewhere on the screen.
TEST_F(PickerTest, TheEyedropperTakesAnyColourOnTheScreen) {
    CPickerHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        dlg.notified.clear();
        PressPicker(dlg.m_picker);
        HWND palette = dlg.m_picker.GetPaletteWindow();
        // The host fills this item with teal, so the colour under the cursor is known.
        POINT onSwatch = platform::test::ClientPoint(d.Item(1500), 20, 20);
        platform::test::MouseMove(onSwatch);
        platform::test::Pump();
        EXPECT_EQ(::GetCursor(), dlg.m_picker.GetEyedropperCursor());
        platform::Image img = platform::test::CaptureWindow(CWnd::FromHandle(palette));
        EXPECT_EQ(img.Pixel(20, 130), kTeal);
        // A release is enough; no new press is needed to take the colour.
        platform::test::MouseUp(onSwatch);
        platform::test::Pump();
        EXPECT_EQ(dlg.m_picker.GetColor(), kTeal);
        EXPECT_EQ(dlg.notified, std::vector<COLORREF>{kTeal});
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// The preset is itself a swatch, which lets the second half of the test click on the colour the
// picker already has.
TEST_F(PickerTest, ReleasingOnTheLowerStripOrOnTheSameColourChangesNothing) {
    CPickerHostDlg dlg;
    dlg.m_preset = PaletteSwatchColor(2, 2);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        dlg.notified.clear();
        PressPicker(dlg.m_picker);
        // Passing over another swatch first shows that a preview alone does not change the colour.
        platform::test::MouseMove(SwatchPoint(dlg.m_picker, 9, 9));
        // At y = 135 the point is below the 120 pixels of swatches, where the arrow cursor returns
        // and a release just closes the palette.
        platform::test::MouseMove(PalettePoint(dlg.m_picker, 100, 135));
        platform::test::Pump();
        EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_ARROW));
        platform::test::MouseUp(PalettePoint(dlg.m_picker, 100, 135));
        platform::test::Pump();
        EXPECT_FALSE(dlg.m_picker.IsPaletteOpen());
        EXPECT_EQ(dlg.m_picker.GetColor(), PaletteSwatchColor(2, 2));
        EXPECT_TRUE(dlg.notified.empty());

        PressPicker(dlg.m_picker);
        platform::test::MouseClick(SwatchPoint(dlg.m_picker, 2, 2));  // the colour it has
        platform::test::Pump();
        EXPECT_FALSE(dlg.m_picker.IsPaletteOpen());
        EXPECT_TRUE(dlg.notified.empty());
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

// Uses the second picker, so the path is also tested for a control attached with SubclassDlgItem.
TEST_F(PickerTest, MoreColoursRunsTheColourDialogPresetToTheCurrentColour) {
    CPickerHostDlg dlg;
    // Queued before the dialog runs, because the colour dialog opens in the middle of the script.
    platform::test::QueueColorAnswer(RGB(1, 2, 3));
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        dlg.notified2.clear();
        dlg.m_picker2.SetColor(RGB(9, 9, 9));
        platform::test::Pump();
        // Drops whatever SetColor sent, so the final check sees just the colour from the dialog.
        dlg.notified2.clear();
        PressPicker(dlg.m_picker2);
        POINT button = PalettePoint(dlg.m_picker2, 167 + 8, 126 + 8);
        platform::test::MouseMove(button);  // over the button the capture lets go
        // While the palette holds the capture, the button would not receive its own click.
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        platform::test::MouseClick(button);
        platform::test::Pump();
        EXPECT_FALSE(dlg.m_picker2.IsPaletteOpen());
        ASSERT_FALSE(platform::test::CommonDialogs().empty());
        const auto& rec = platform::test::CommonDialogs().back();
        EXPECT_EQ(rec.kind, platform::test::CommonDialogKind::Color);
        EXPECT_EQ(rec.initialColor, RGB(9, 9, 9));
        // CC_RGBINIT makes the dialog start from the given colour, and CC_FULLOPEN opens it with
        // the custom colour part showing.
        EXPECT_EQ(rec.flags & (CC_RGBINIT | CC_FULLOPEN), CC_RGBINIT | CC_FULLOPEN);
        EXPECT_EQ(dlg.m_picker2.GetColor(), RGB(1, 2, 3));
        EXPECT_EQ(dlg.notified2, std::vector<COLORREF>{RGB(1, 2, 3)});
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(PickerTest, APickerNearTheScreenEdgeOpensItsPaletteInsideTheScreen) {
    CPickerHostDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
        CRect dr;
        d.Dialog()->GetWindowRect(&dr);
        // Leaves 60 by 70 pixels of the dialog on the screen, too little for a palette 191 wide to
        // open at its usual place.
        d.Dialog()->MoveWindow(sw - 60, sh - 70, dr.Width(), dr.Height());
        platform::test::Pump();
        PressPicker(dlg.m_picker);
        ASSERT_TRUE(dlg.m_picker.IsPaletteOpen());
        CRect wr, br;
        ::GetWindowRect(dlg.m_picker.GetPaletteWindow(), &wr);
        dlg.m_picker.GetWindowRect(&br);
        // Sideways the palette is moved just far enough to end at the screen's right edge.
        EXPECT_EQ(wr.right, sw);
        EXPECT_EQ(wr.bottom, br.bottom - 1);  // moved up by its own height
        EXPECT_LE(wr.bottom, sh);
        // A click on the strip closes the palette without a choice, so no open palette is left
        // when the dialog ends.
        platform::test::MouseClick(PalettePoint(dlg.m_picker, 100, 135));
        platform::test::Pump();
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
