// The point, label, name, property, shift and keyed-entry dialogs driven through their windows.
#include "BrelmontAppBase.h"
#include "ChartTestSupport.h"
#include "EditPointDlg.h"
#include "GraphNameDlg.h"
#include "GraphPropDlg.h"
#include "MoveDlg.h"
#include "PosXyDlg.h"
#include "Text.h"
#include "TextBatDlg.h"
#include "TextParaDlg.h"
#include "XYDlg.h"
#include "resource.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;
using platform::test::MessageBoxes;
using platform::test::QueueDialogScript;

constexpr COLORREF kRed = RGB(255, 0, 0);

// DoModal returns only once its dialog has closed, so each test queues its script first and then
// opens the dialog. The checks inside a script see the live controls, and the checks after DoModal
// see the members the dialog wrote back.
class PointDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        // The message box counts in the tests are totals, so a test has to start from a reset
        // harness.
        platform::test::Reset();
    }
    void TearDown() override {
        // Messages still waiting are handled before the count of open dialogs is taken.
        platform::test::Pump();
        // A script therefore has to end its dialog itself, through an accepted Ok or through
        // Cancel.
        EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
    }
    static CString Load(UINT id) {
        CString s;
        s.LoadString(id);
        return s;
    }
};

TEST_F(PointDialogTest, BatchPointEditAlwaysOpensRedKeepsThePresetSizeAndShiftsOnDemand) {
    CEditPointDlg dlg;
    // Blue goes in so that the result can show it is not kept: the button is painted red and
    // m_crColor comes back red, while the size 6 and the ticked check box survive.
    dlg.m_crColor = RGB(0, 0, 255);
    dlg.m_nSize = 6;
    dlg.m_bSaveDefault = 1;
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        EXPECT_EQ(d.Text(IDC_CHART_SIZE), "6");
        EXPECT_TRUE(d.IsChecked(IDC_SAVE_DEFAULT));
        EXPECT_FALSE(d.IsEnabled(IDC_POINT_DX));
        EXPECT_FALSE(d.IsEnabled(IDC_POINT_DY));
        // The colour is read from the painted pixels of the control rather than from a member, and
        // one pure red pixel is enough.
        platform::Image face = platform::test::CaptureWindow(d.Item(IDC_CHART_COLOR));
        EXPECT_GT(face.CountColor(kRed), 0);
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_crColor, kRed);
    EXPECT_EQ(dlg.m_nSize, 6);
    EXPECT_EQ(dlg.m_bShift, 0);

    CEditPointDlg shift;
    QueueDialogScript([&](DialogDriver& d) {
        // The two offset boxes are disabled until this option is clicked. The click also sets
        // m_bShift, which stayed 0 in the first dialog.
        d.Click(IDC_CHART_OPTION);
        EXPECT_TRUE(d.IsEnabled(IDC_POINT_DX));
        d.SetText(IDC_POINT_DX, "1.5");
        d.SetText(IDC_POINT_DY, "-2");
        d.SetText(IDC_CHART_SIZE, "0");  // below the spin's range
        d.Ok();
        // The refused Ok raises one message box and leaves the dialog open, so the script can
        // correct the size to 12 and press Ok again. The count runs from SetUp, so it also shows
        // that the first dialog raised no message.
        EXPECT_EQ(MessageBoxes().size(), 1u);
        d.SetText(IDC_CHART_SIZE, "12");
        d.Ok();
    });
    ASSERT_EQ(shift.DoModal(), IDOK);
    EXPECT_EQ(shift.m_bShift, 1);
    EXPECT_DOUBLE_EQ(shift.m_dDX, 1.5);
    EXPECT_DOUBLE_EQ(shift.m_dDY, -2.0);
    EXPECT_EQ(shift.m_nSize, 12);
}

TEST_F(PointDialogTest, NameMoveAndViewShiftCarryTheirTexts) {
    CGraphNameDlg name;
    name.m_strName = "P7";
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_CHART_NAME), "P7");
        d.SetText(IDC_CHART_NAME, "P8");
        d.Ok();
    });
    ASSERT_EQ(name.DoModal(), IDOK);
    EXPECT_EQ(name.m_strName, "P8");

    CMoveDlg move;
    move.m_strCaption = "平移测量点";
    QueueDialogScript([&](DialogDriver& d) {
        CString caption;
        d.Dialog()->GetWindowText(caption);
        EXPECT_EQ(caption, "平移测量点");
        // This dialog fills its boxes with a formatted zero. The untouched X comes back as that
        // text, and the typed Y comes back as typed, not padded to four decimals.
        EXPECT_EQ(d.Text(IDC_SHIFT_X), "0.0000");
        d.SetText(IDC_SHIFT_Y, "-12.5");
        d.Ok();
    });
    ASSERT_EQ(move.DoModal(), IDOK);
    EXPECT_EQ(move.m_strX, "0.0000");
    EXPECT_EQ(move.m_strY, "-12.5");

    CPosXyDlg pos;
    QueueDialogScript([&](DialogDriver& d) {
        // Unlike the move dialog before it, this one opens with empty boxes under the same control
        // ids. A box left alone comes back as an empty text, not as a zero.
        EXPECT_EQ(d.Text(IDC_SHIFT_X), "");
        d.SetText(IDC_SHIFT_X, "3");
        d.Ok();
    });
    ASSERT_EQ(pos.DoModal(), IDOK);
    EXPECT_EQ(pos.m_strDX, "3");
    EXPECT_EQ(pos.m_strDY, "");
}

TEST_F(PointDialogTest, PropertiesEnableWhatTheKindOfObjectHas) {
    // One row per kind. A line opens the pen style and width and closes the size box, and a label
    // opens the text box and the button for more. A point has both flags false, which leaves it
    // the size box. A null caption1 means that the caption is loaded from IDS_GRAPH_LENGTH.
    struct Case {
        UINT typeId;
        bool line, label;
        const char* caption1;
        UINT caption3;
    };
    const Case cases[] = {
        {IDS_GRAPH_LINE, true, false, nullptr, IDS_GRAPH_SIZE},
        {IDS_GRAPH_POINT, false, false, "X  ：", IDS_GRAPH_SIZE},
        {IDS_GRAPH_LABEL, false, true, "X  ：", IDS_GRAPH_HEIGHT},
    };
    for (const Case& c : cases) {
        // The rows share the same checks, so a failure needs the type id to tell which row it came
        // from.
        SCOPED_TRACE(c.typeId);
        CGraphPropDlg dlg;
        // The kind reaches the dialog as its resource text, not as an id, so the text has to be
        // loaded from the same string the dialog goes by.
        dlg.m_strType = Load(c.typeId);
        dlg.m_strValue1 = "12.5";
        dlg.m_strValue2 = "3.5";
        dlg.m_strColor = "255";
        QueueDialogScript([&](DialogDriver& d) {
            EXPECT_EQ(d.IsEnabled(IDC_PEN_STYLE), c.line);
            EXPECT_EQ(d.IsEnabled(IDC_PEN_WIDTH), c.line);
            EXPECT_EQ(d.IsEnabled(IDC_CHART_SIZE), !c.line);
            EXPECT_EQ(d.IsEnabled(IDC_CHART_TEXT), c.label);
            EXPECT_EQ(d.IsEnabled(IDC_PROP_MORE), c.label);
            EXPECT_TRUE(d.IsEnabled(IDC_PROP_COLOR));
            EXPECT_EQ(d.Text(IDC_PROP_CAPTION1), c.caption1 ? CString(c.caption1) : Load(IDS_GRAPH_LENGTH));
            EXPECT_EQ(d.Text(IDC_PROP_CAPTION3), Load(c.caption3));
            EXPECT_EQ(d.ComboItems(IDC_PEN_STYLE).size(), 5u);
            // Typing into a line's length is refused by its read-only box.
            d.Type(IDC_PROP_VALUE1, "9");
            // The typed key lands after the text already there, so "12.5" and "9" give "12.59" for
            // a point or a label.
            EXPECT_EQ(d.Text(IDC_PROP_VALUE1), c.line ? "12.5" : "12.59");
            d.Ok();
        });
        ASSERT_EQ(dlg.DoModal(), IDOK);
    }
    // The three type names differ, so the kinds can be told apart.
    EXPECT_NE(Load(IDS_GRAPH_LINE), Load(IDS_GRAPH_POINT));
    EXPECT_NE(Load(IDS_GRAPH_POINT), Load(IDS_GRAPH_LABEL));
    EXPECT_FALSE(Load(IDS_GRAPH_LINE).IsEmpty());
}

TEST_F(PointDialogTest, PropertiesKeepTheColourTextAndThePickerTogether) {
    CGraphPropDlg dlg;
    dlg.m_strType = Load(IDS_GRAPH_LINE);
    // The text is the decimal value of a COLORREF, which holds red in its lowest byte. So 65280 is
    // 255 * 256, pure green, 255 is pure red, and 16711680 is 255 * 65536, pure blue.
    dlg.m_strColor = "65280";
    dlg.m_nWidth = 3;
    dlg.m_nStyle = PS_DOT;
    QueueDialogScript([&](DialogDriver& d) {
        platform::test::Pump();
        // A static_cast checks nothing at run time, so the control under this id has to be a real
        // CColorPicker object.
        auto* picker = static_cast<CColorPicker*>(d.Item(IDC_CHART_COLOR));
        EXPECT_EQ(picker->GetColor(), RGB(0, 255, 0));
        // The list index is used directly as the pen style, which works because the five entries
        // stand in the order of the GDI constants: PS_SOLID is 0, PS_DOT is 2 and PS_DASHDOTDOT is
        // 4.
        EXPECT_EQ(d.ComboIndex(IDC_PEN_STYLE), PS_DOT);
        EXPECT_EQ(d.Text(IDC_PEN_WIDTH), "3");
        // The link is tried in both directions, first from the text to the picker and then from
        // the picker to the text. Pumping before each reading lets posted messages be handled
        // first.
        d.SetText(IDC_PROP_COLOR, "255");
        platform::test::Pump();
        EXPECT_EQ(picker->GetColor(), kRed);
        picker->SetColor(RGB(0, 0, 255));
        platform::test::Pump();
        EXPECT_EQ(d.Text(IDC_PROP_COLOR), "16711680");
        d.SelectComboIndex(IDC_PEN_STYLE, PS_DASHDOTDOT);
        d.SetText(IDC_PEN_WIDTH, "51");  // beyond the spin's range
        d.Ok();
        EXPECT_EQ(MessageBoxes().size(), 1u);
        // The width 51 was refused with the dialog still open. The value 0 lies inside the range
        // and comes back as 0.
        d.SetText(IDC_PEN_WIDTH, "0");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strColor, "16711680");
    EXPECT_EQ(dlg.m_nStyle, PS_DASHDOTDOT);
    EXPECT_EQ(dlg.m_nWidth, 0);
}

TEST_F(PointDialogTest, TheLabelEditedThroughItsParametersKeepsThemWhenThePropertiesAreCancelled) {
    // As the checks show, 15 is the angle of the characters and 30 that of the label, followed by
    // the height 2.5, the width 1.25 and the spacing 0.5. The fractions are chosen so that a
    // display in whole numbers alters them.
    CText label(100.25, 200.5, 15, 30, 2.5, 1.25, 0.5, RGB(0, 0, 255), "Arial", "水深");
    CGraphPropDlg dlg;
    dlg.m_strType = Load(IDS_GRAPH_LABEL);
    // The dialog works on the caller's label through this pointer, so the label has to outlive it.
    dlg.m_pText = &label;
    dlg.m_strText = label.m_strText;
    QueueDialogScript([&](DialogDriver& d) {
        // The click on IDC_PROP_MORE opens a second modal dialog and does not return until that
        // one closes. Its script must therefore be queued before the click, from inside the script
        // already running.
        QueueDialogScript([&](DialogDriver& para) {
            EXPECT_EQ(para.Text(IDC_CHART_TEXT_X), "100.250000");
            EXPECT_EQ(para.Text(IDC_LABEL_HEIGHT), "2");  // "%.0f" of 2.5 rounds to even
            EXPECT_EQ(para.Text(IDC_LABEL_ANGLE), "30");
            EXPECT_EQ(para.Text(IDC_LABEL_CHARANGLE), "15");
            EXPECT_EQ(para.Text(IDC_LABEL_COLOR), "16711680");
            EXPECT_EQ(para.Text(IDC_CHART_TEXT), "水深");
            para.Click(IDC_LABEL_FIXRATIO);  // no fixed ratio: the height alone changes
            para.SetText(IDC_LABEL_HEIGHT, "6");
            para.SetText(IDC_CHART_TEXT, "12.5");
            para.Ok();
        });
        d.Click(IDC_PROP_MORE);
        // The properties have taken over the new values once the inner dialog is accepted. For a
        // label the size box holds the height, hence 6.
        EXPECT_EQ(d.Text(IDC_PROP_VALUE1), "100.250000");
        EXPECT_EQ(d.Text(IDC_CHART_SIZE), "6");
        EXPECT_EQ(d.Text(IDC_CHART_TEXT), "12.5");
        // The inner Ok has already written into the label, so cancelling here does not bring the
        // old values back.
        d.Cancel();
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_DOUBLE_EQ(label.m_dHeight, 6.0);
    // The width 1.25 was shown as 1 and the spacing 0.5 as 0, because a tie goes to the even
    // number. Accepting the dialog read those texts back.
    EXPECT_DOUBLE_EQ(label.m_dWidth, 1.0);  // whole numbers replace fractions not retyped
    EXPECT_DOUBLE_EQ(label.m_dSpace, 0.0);
    EXPECT_DOUBLE_EQ(label.m_dAngle, 30.0);
    EXPECT_EQ(label.m_strText, "12.5");
    EXPECT_EQ(label.m_crText, RGB(0, 0, 255));
}

TEST_F(PointDialogTest, LabelParametersKeepTheWidthToHeightRatioWhileFixed) {
    CTextParaDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_TRUE(d.IsChecked(IDC_LABEL_FIXRATIO));
        EXPECT_EQ(d.Text(IDC_CHART_TEXT_X), "0.0");
        // The starting ratio of width to height is 0.4, so a height of 10 gives 4.0 and a width of
        // 8 gives 8 / 0.4 = 20.0. The box that follows is rewritten with one decimal, and the
        // typed one keeps its text.
        d.SetText(IDC_LABEL_HEIGHT, "10");
        EXPECT_EQ(d.Text(IDC_LABEL_WIDTH), "4.0");
        d.SetText(IDC_LABEL_WIDTH, "8");
        EXPECT_EQ(d.Text(IDC_LABEL_HEIGHT), "20.0");
        d.Click(IDC_LABEL_FIXRATIO);
        d.SetText(IDC_LABEL_HEIGHT, "3");
        EXPECT_EQ(d.Text(IDC_LABEL_WIDTH), "8");
        d.Click(IDC_LABEL_FIXRATIO);  // on again: the ratio is taken afresh, 8 / 3
        // The new ratio 8 / 3 applied to a height of 6 gives 16.0.
        d.SetText(IDC_LABEL_HEIGHT, "6");
        EXPECT_EQ(d.Text(IDC_LABEL_WIDTH), "16.0");

        // The answer is queued before the click, as the colour dialog opens during it. The text
        // expected is 1 + 2 * 256 + 3 * 65536 = 197121.
        platform::test::QueueColorAnswer(RGB(1, 2, 3));
        d.Click(IDC_CHART_COLOR);
        EXPECT_EQ(d.Text(IDC_LABEL_COLOR), "197121");
        // A cancelled colour dialog must leave the earlier choice in place.
        platform::test::QueueColorCancel();
        d.Click(IDC_CHART_COLOR);
        EXPECT_EQ(d.Text(IDC_LABEL_COLOR), "197121");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strHeight, "6");
    EXPECT_EQ(dlg.m_strWidth, "16.0");
    EXPECT_EQ(dlg.m_strColor, "197121");
    ASSERT_GE(platform::test::CommonDialogs().size(), 1u);
    // The first colour dialog opened on black, value 0, since no colour had been set before it.
    EXPECT_EQ(platform::test::CommonDialogs()[0].initialColor, 0u);
}

TEST_F(PointDialogTest, BatchLabelsEnableColourOrDepthStyleByKind) {
    CTextBatDlg dlg;
    QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(d.Text(IDC_LABEL_HEIGHT), "0");
        EXPECT_EQ(d.ComboIndex(IDC_CHART_KIND), 0);
        EXPECT_TRUE(d.IsEnabled(IDC_LABEL_COLOR));
        EXPECT_FALSE(d.IsEnabled(IDC_PEN_STYLE));
        // Changing the kind switches the controls at once: kind 0 has a colour and no style, and
        // kind 1 has a style and no colour.
        d.SelectComboIndex(IDC_CHART_KIND, 1);
        EXPECT_FALSE(d.IsEnabled(IDC_LABEL_COLOR));
        EXPECT_FALSE(d.IsEnabled(IDC_CHART_COLOR));
        EXPECT_TRUE(d.IsEnabled(IDC_PEN_STYLE));
        d.SelectComboIndex(IDC_PEN_STYLE, 2);
        d.SetText(IDC_LABEL_HEIGHT, "5");
        // The ratio of 0.4 holds here too, as 5 * 0.4 = 2.0, although the height started at "0".
        EXPECT_EQ(d.Text(IDC_LABEL_WIDTH), "2.0");
        d.Ok();
    });
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nKind, 1);
    EXPECT_EQ(dlg.m_nStyle, 2);
    EXPECT_EQ(dlg.m_strWidth, "2.0");
}

// A chart view window that records the points the keyed-entry dialog hands it.
class CEntryView : public CWnd, public TestChartView {
public:
    struct Entry {
        WPARAM which;
        POINT point;
    };
    std::vector<Entry> entries;
    CWnd* GetChartWnd() override { return this; }
    afx_msg LRESULT OnEnterPoint(WPARAM wParam, LPARAM lParam) {
        // lParam points at a POINT owned by the sender, so the point is copied and stays valid
        // after the message returns.
        entries.push_back({wParam, *reinterpret_cast<const POINT*>(lParam)});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CEntryView, CWnd)
    ON_MESSAGE(WM_XY_ENTER_POINT, &CEntryView::OnEnterPoint)
END_MESSAGE_MAP()

TEST_F(PointDialogTest, KeyedEntryShowsTheCursorAndHandsTypedPointsToDigitisingTools) {
    CEntryView view;
    // The map window and the view window are both 200 by 100, so one map unit matches one pixel.
    const RECT rc{0, 0, 200, 100};
    view.mw = MakeInitialMapWindow(&rc);
    ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "chart", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr));
    CXYDlg xy;
    // The view is passed twice because the one object is both a window and a chart view. The
    // dialog is modeless and starts hidden.
    ASSERT_TRUE(xy.Create(&view, &view));
    EXPECT_FALSE(xy.IsWindowVisible());
    DialogDriver d(&xy);

    POINT cursor{30, 40};
    // The message is sent and not posted, so the pointer to the local cursor is still good while
    // it is handled. A hidden dialog follows the cursor too.
    xy.SendMessage(WM_XY_TRACK_POINT, 0, reinterpret_cast<LPARAM>(&cursor));
    // The X box counts upwards from the bottom edge and the Y box counts to the right. The pixel
    // (30, 40) therefore reads X = 100 - 40 = 60 and Y = 30.
    EXPECT_EQ(d.Text(IDC_SHIFT_X), "60.0000");
    EXPECT_EQ(d.Text(IDC_SHIFT_Y), "30.0000");

    xy.ShowWindow(SW_SHOW);
    // With tool 0 nothing is handed over, although the boxes hold a usable point.
    view.m_nTool = 0;
    d.Click(IDC_XY_NEXT);
    EXPECT_TRUE(view.entries.empty());

    view.m_nTool = 1;
    // This is the same mapping turned round: X = 90 becomes the pixel row 100 - 90 = 10, and Y =
    // 150 becomes the column 150.
    d.SetText(IDC_SHIFT_X, "90");
    d.SetText(IDC_SHIFT_Y, "150");
    d.Click(IDC_XY_NEXT);
    ASSERT_EQ(view.entries.size(), 1u);
    EXPECT_EQ(view.entries[0].which, 1u);
    EXPECT_EQ(view.entries[0].point.x, 150);
    EXPECT_EQ(view.entries[0].point.y, 10);
    EXPECT_TRUE(xy.IsWindowVisible());

    view.m_nTool = 2;
    // Ok hands over the point as well, this time with 0 in wParam where the Next button sent 1,
    // and then hides the dialog.
    d.Ok();
    ASSERT_EQ(view.entries.size(), 2u);
    EXPECT_EQ(view.entries[1].which, 0u);
    EXPECT_FALSE(xy.IsWindowVisible());
    // Ok only hid the window, so it is destroyed here, ahead of the view it was created with.
    xy.DestroyWindow();
    view.DestroyWindow();
}

}  // namespace
