// Controls inside a dialog: list view, spin with buddy, tab control, owner drawing and colours,
// slider, progress, date-time picker and sorted combo boxes, worked through the harness.
#include "PlatformUi.h"
#include "TestHarness.h"
#include "UiTestResources.h"

#include <gtest/gtest.h>

namespace {

using platform::test::DialogDriver;

// Works the controls of a modal dialog, built from template 301, through scripts that run while it
// is open. Each test queues its script before DoModal, and the script ends with Ok, which lets
// DoModal return IDOK. The dialog's message handlers record notifications in public counters and
// vectors, which the scripts compare with the state of the controls. Scripts also set the refuse
// flags to make the dialog turn a change down. The resources must be registered before a dialog is
// created.
class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::test::Reset();
        ui_test::RegisterTestResources();
    }
    // Handles messages still waiting after the dialog has closed, so they do not run into the next
    // test.
    void TearDown() override { platform::test::Pump(); }
};

// An owner-drawn combo box that measures and draws its own items.
class COwnerCombo : public CComboBox {
public:
    int measured = 0;
    // Holds one entry for each draw request, so an item drawn again appears again.
    std::vector<UINT> drawnItems;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        ++measured;
        mis->itemHeight = 20;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        drawnItems.push_back(dis->itemID);
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(0, 0, 255));
    }
};

// The dialog under test. Controls whose classes or handlers matter are attached to members; the
// others are fetched by their numbers when needed.
class CControlsDlg : public CDialog {
public:
    CControlsDlg() : CDialog(301) {}
    CListCtrl m_list;
    CSpinButtonCtrl m_spin;
    CTabCtrl m_tab;
    COwnerCombo m_ownerCombo;
    CBrush m_red{RGB(255, 0, 0)};
    std::vector<std::pair<int, UINT>> itemChanges;  // row, new state
    std::vector<int> clicks;
    std::vector<int> spinScrolls;
    std::vector<std::pair<UINT, int>> sliderScrolls;
    int tabChanges = 0;
    // The two refuse flags are read by the handlers at the moment of the notification, so a script
    // can switch them while the dialog is open.
    bool refuseTabChange = false;
    bool refuseSpinAbove = false;
    int drawn = 0;
    int dateChanges = 0;

    // Attaches the members to the template's controls. For the owner-drawn combo box this is what
    // routes measuring and drawing to the overrides of COwnerCombo.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, 1131, m_list);
        DDX_Control(pDX, 1240, m_spin);
        DDX_Control(pDX, 1300, m_tab);
        DDX_Control(pDX, 1291, m_ownerCombo);
    }
    BOOL OnInitDialog() override {
        // The base call runs DoDataExchange, so it must come first: until then m_list, m_spin and
        // m_tab have no window to work on.
        CDialog::OnInitDialog();
        // The check boxes come with this style, so it is set before SetCheck.
        m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
        m_list.InsertColumn(0, "验潮站", LVCFMT_CENTER, 80);
        m_list.InsertColumn(1, "验潮文件", LVCFMT_LEFT, 240);
        for (int i = 0; i < 3; ++i) {
            CString name;
            name.Format("S%d", i);
            // The row returned by InsertItem is used for the second column and the item data; row
            // 1 gets the text S1 and the data 101.
            int row = m_list.InsertItem(i, name);
            m_list.SetItemText(row, 1, "/data/" + name + ".tid");
            m_list.SetItemData(row, 100 + i);
        }
        m_list.SetCheck(1, TRUE);
        // The range comes before the position, so that 5 is judged against 1 to 360.
        m_spin.SetRange(1, 360);
        m_spin.SetPos(5);
        m_tab.InsertItem(0, "第一");
        m_tab.InsertItem(1, "第二");
        auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(1248));
        slider->SetRange(1, 10);
        slider->SetPos(1);
        return TRUE;
    }
    afx_msg void OnItemChanged(NMHDR* nm, LRESULT*) {
        auto* lv = reinterpret_cast<NMLISTVIEW*>(nm);
        itemChanges.emplace_back(lv->iItem, lv->uNewState);
    }
    afx_msg void OnListClick(NMHDR* nm, LRESULT*) { clicks.push_back(reinterpret_cast<NMITEMACTIVATE*>(nm)->iItem); }
    // A nonzero result refuses the step. With the flag set, 5 + 1 = 6 passes and 6 + 1 = 7 is
    // refused.
    afx_msg void OnDeltaPos(NMHDR* nm, LRESULT* result) {
        auto* ud = reinterpret_cast<NMUPDOWN*>(nm);
        *result = refuseSpinAbove && ud->iPos + ud->iDelta > 6;
    }
    afx_msg void OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
        // The cast serves only to compare addresses, as the scroll message names its sender as a
        // CScrollBar. Only final positions are kept, not the end-of-scroll code.
        if (bar == reinterpret_cast<CScrollBar*>(&m_spin) && code == SB_THUMBPOSITION) spinScrolls.push_back(static_cast<int>(pos));
    }
    afx_msg void OnHScroll(UINT code, UINT pos, CScrollBar*) { sliderScrolls.emplace_back(code, static_cast<int>(pos)); }
    afx_msg void OnTabChanging(NMHDR*, LRESULT* result) { *result = refuseTabChange; }
    afx_msg void OnTabChange(NMHDR*, LRESULT*) { ++tabChanges; }
    afx_msg void OnDateChange(NMHDR*, LRESULT*) { ++dateChanges; }
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
        // Other owner-drawn controls go to the base class, which passes the request on to the
        // control's own DrawItem; m_ownerCombo depends on this.
        if (id != 1182) return CDialog::OnDrawItem(id, dis);
        ++drawn;
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 255) : RGB(0, 128, 0));
    }
    // Picks the background brush for the dialog and for static 1200, whose text colour is set on
    // the device context before the control draws. Both brushes are stock objects, so nobody has
    // to delete them.
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
        if (nCtlColor == CTLCOLOR_DLG) return static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
        if (pWnd && pWnd->GetDlgCtrlID() == 1200 && nCtlColor == CTLCOLOR_STATIC) {
            pDC->SetTextColor(RGB(255, 0, 0));
            return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        }
        return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CControlsDlg, CDialog)
    ON_NOTIFY(LVN_ITEMCHANGED, 1131, &CControlsDlg::OnItemChanged)
    ON_NOTIFY(NM_CLICK, 1131, &CControlsDlg::OnListClick)
    ON_NOTIFY(UDN_DELTAPOS, 1240, &CControlsDlg::OnDeltaPos)
    ON_NOTIFY(TCN_SELCHANGING, 1300, &CControlsDlg::OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, 1300, &CControlsDlg::OnTabChange)
    ON_NOTIFY(DTN_DATETIMECHANGE, 1062, &CControlsDlg::OnDateChange)
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_DRAWITEM()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

TEST_F(ControlTest, ReportListViewWithChecksSelectionAndNotifications) {
    CControlsDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CListCtrl& l = dlg.m_list;
        EXPECT_EQ(l.GetHeaderCtrl()->GetItemCount(), 2);
        EXPECT_EQ(l.GetItemCount(), 3);
        EXPECT_EQ(l.GetItemText(2, 1), "/data/S2.tid");
        EXPECT_EQ(l.GetItemData(1), 101u);
        EXPECT_TRUE(l.GetCheck(1));
        EXPECT_FALSE(l.GetCheck(0));
        EXPECT_EQ(l.GetColumnWidth(1), 240);
        // Filling the list during initialisation may already have recorded changes; clearing them
        // leaves only those of the next action.
        dlg.itemChanges.clear();

        d.SelectListIndex(1131, 2);
        EXPECT_EQ(dlg.clicks, std::vector<int>{2});
        ASSERT_FALSE(dlg.itemChanges.empty());
        // Only the last change is compared, since one selection may send several.
        EXPECT_EQ(dlg.itemChanges.back(), std::make_pair(2, LVIS_SELECTED));
        POSITION pos = l.GetFirstSelectedItemPosition();
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(l.GetNextSelectedItem(pos), 2);
        // The position becomes null once the last selected row has been handed out.
        EXPECT_EQ(pos, nullptr);
        EXPECT_EQ(l.GetSelectionMark(), 2);

        dlg.itemChanges.clear();
        d.SetListViewCheck(1131, 0, true);
        ASSERT_EQ(dlg.itemChanges.size(), 1u);
        // State image 2 is the ticked box and image 1 the empty one; the macro shifts the index
        // into the state bits, giving 0x2000.
        EXPECT_EQ(dlg.itemChanges[0], std::make_pair(0, INDEXTOSTATEIMAGEMASK(2)));
        EXPECT_TRUE(l.GetCheck(0));

        l.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);  // programmatic changes notify too
        EXPECT_EQ(l.GetSelectedCount(), 2u);
        // The search starts after the given row, so row 0 is passed over although it is selected
        // too.
        EXPECT_EQ(l.GetNextItem(0, LVNI_SELECTED), 2);
        l.DeleteItem(1);
        // Deleting row 1 moves S2 up from row 2 to row 1.
        EXPECT_EQ(l.GetItemText(1, 0), "S2");
        l.DeleteAllItems();
        EXPECT_EQ(l.GetItemCount(), 0);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ControlTest, SpinButtonsStepTheirBuddyWithinTheRangeAndAskTheOwner) {
    CControlsDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(dlg.m_spin.GetBuddy(), d.Item(1099));
        EXPECT_EQ(d.Text(1099), "5");
        d.SetSpinPos(1240, 8);
        EXPECT_EQ(d.Text(1099), "8");
        // The way from 5 to 8 is made in single steps, each with its own scroll message.
        EXPECT_EQ(dlg.spinScrolls, (std::vector<int>{6, 7, 8}));
        // A typed value is where the arrows start from.
        d.SetText(1099, "359");
        d.SetSpinPos(1240, 400);
        // One step leads from 359 to 360, the upper limit, and the remaining steps towards 400
        // change nothing.
        EXPECT_EQ(d.Text(1099), "360");
        // The low word is the position; the high word of the value is kept for an error mark.
        EXPECT_EQ(LOWORD(dlg.m_spin.GetPos()), 360);
        d.SetText(1099, "abc1");
        BOOL err = FALSE;
        dlg.m_spin.GetPos32(&err);
        EXPECT_FALSE(err);  // the edit takes only digits
        dlg.refuseSpinAbove = true;
        dlg.m_spin.SetPos(5);
        d.SetSpinPos(1240, 9);
        // From 5 the step to 6 is allowed and the one to 7 refused, so the target of 9 is not
        // reached.
        EXPECT_EQ(d.Text(1099), "6");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ControlTest, TabSelectionCanBeRefusedByTheOwner) {
    CControlsDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        EXPECT_EQ(dlg.m_tab.GetItemCount(), 2);
        EXPECT_EQ(dlg.m_tab.GetCurSel(), 0);
        dlg.refuseTabChange = true;
        d.SelectTab(1300, 1);
        EXPECT_EQ(dlg.m_tab.GetCurSel(), 0);
        // A refused change ends at the question: the selection stays and TCN_SELCHANGE is not
        // sent.
        EXPECT_EQ(dlg.tabChanges, 0);
        dlg.refuseTabChange = false;
        d.SelectTab(1300, 1);
        EXPECT_EQ(dlg.m_tab.GetCurSel(), 1);
        EXPECT_EQ(dlg.tabChanges, 1);
        dlg.m_tab.SetCurSel(0);  // no notification for the owner's own change
        EXPECT_EQ(dlg.tabChanges, 1);
        CRect r;
        dlg.m_tab.GetClientRect(&r);
        CRect inside = r;
        // FALSE turns the control's rectangle into the page area below the tabs, and TRUE turns it
        // back; the round trip must give the same rectangle.
        dlg.m_tab.AdjustRect(FALSE, &inside);
        EXPECT_GT(inside.top, r.top);
        dlg.m_tab.AdjustRect(TRUE, &inside);
        EXPECT_EQ(inside, r);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ControlTest, OwnerDrawnButtonsAndControlColoursAreDrawnAsTheOwnerSays) {
    CControlsDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        CWnd* button = d.Item(1182);
        platform::Image img = platform::test::CaptureWindow(button);
        ASSERT_FALSE(img.IsNull());
        EXPECT_GT(dlg.drawn, 0);
        EXPECT_EQ(img.Pixel(img.Width() / 2, img.Height() / 2), RGB(0, 128, 0));
        int clicks = 0;
        platform::test::MouseDown(platform::test::ClientPoint(button, 3, 3));
        // Captured while the mouse button is still down, as the selected state and its blue fill
        // last only until the release.
        platform::Image pressed = platform::test::CaptureWindow(button);
        EXPECT_EQ(pressed.Pixel(2, 2), RGB(0, 0, 255));
        platform::test::MouseUp(platform::test::ClientPoint(button, 3, 3));
        (void)clicks;

        platform::Image text = platform::test::CaptureWindow(d.Item(1200));
        int reddish = 0;
        // Smoothed glyph edges mix red with the white ground, so pixels close to red count as well
        // as pure ones.
        for (COLORREF c : text.Pixels())
            if (GetRValue(c) > 180 && GetGValue(c) < 120 && GetBValue(c) < 120) ++reddish;
        EXPECT_GT(reddish, 0);  // red text
        EXPECT_EQ(text.Pixel(text.Width() - 1, 1), RGB(255, 255, 255));  // on the white brush
        platform::Image whole = platform::test::CaptureWindow(d.Dialog());
        EXPECT_EQ(whole.Pixel(2, 2), RGB(128, 128, 128));  // the dialog's own brush
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ControlTest, SliderProgressDateTimeAndSortedComboBox) {
    CControlsDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* slider = static_cast<CSliderCtrl*>(d.Item(1248));
        EXPECT_EQ(slider->GetRangeMax(), 10);
        d.SetSliderPos(1248, 7);
        EXPECT_EQ(slider->GetPos(), 7);
        ASSERT_FALSE(dlg.sliderScrolls.empty());
        // Moving the slider can send several scroll codes; the last one marks the end of tracking
        // at the new position.
        EXPECT_EQ(dlg.sliderScrolls.back(), std::make_pair(TB_ENDTRACK, 7));

        auto* progress = static_cast<CProgressCtrl*>(d.Item(1268));
        progress->SetRange(0, 100);
        progress->SetStep(40);
        progress->StepIt();
        progress->StepIt();
        EXPECT_EQ(progress->GetPos(), 80);
        progress->StepIt();  // past the end it starts again
        // From 80 another 40 would make 120, which is 20 beyond the end of the range, so the bar
        // goes on from 20.
        EXPECT_EQ(progress->GetPos(), 20);

        auto* date = static_cast<CDateTimeCtrl*>(d.Item(1062));
        CTime t(2021, 3, 4, 0, 0, 0);
        date->SetTime(&t);
        // Setting the date from the program sends no notification, unlike the user's change that
        // follows.
        EXPECT_EQ(dlg.dateChanges, 0);
        // The third field is the day of the week, left at 0; the day of the month is the fourth,
        // 6.
        d.SetDateTime(1062, SYSTEMTIME{2022, 5, 0, 6, 0, 0, 0, 0});
        EXPECT_EQ(dlg.dateChanges, 1);
        CTime got;
        EXPECT_EQ(date->GetTime(got), GDT_VALID);
        EXPECT_EQ(got.GetYear(), 2022);
        EXPECT_EQ(got.GetDay(), 6);

        auto* combo = static_cast<CComboBox*>(d.Item(1290));
        for (const char* s : {"40", "5", "100", "20"}) combo->AddString(s);
        // The box sorts its entries as text and not as numbers, so 100 comes first and 5 last.
        EXPECT_EQ(d.ComboItems(1290), (std::vector<CString>{"100", "20", "40", "5"}));
        EXPECT_EQ(combo->GetCurSel(), CB_ERR);
        EXPECT_EQ(combo->FindStringExact(-1, "20"), 1);
        // The search begins after index 1, passes 40 and 5, and then starts over at 100, which
        // begins with 1.
        EXPECT_EQ(combo->FindString(1, "1"), 0);  // the search wraps round
        combo->SetItemData(2, 0xBEEF);
        EXPECT_EQ(combo->GetItemData(2), 0xBEEFu);
        // The text need not be one of the list's entries.
        combo->SetWindowText("7");
        CString text;
        combo->GetWindowText(text);
        EXPECT_EQ(text, "7");
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

TEST_F(ControlTest, OwnerDrawnComboItemsAreMeasuredAndDrawnByTheirControl) {
    CControlsDlg dlg;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        for (const char* s : {"甲", "乙", "丙"}) dlg.m_ownerCombo.AddString(s);
        dlg.m_ownerCombo.ShowDropDown(TRUE);
        // Opening the list does not draw it at once; the pump gives the items time to be painted.
        platform::test::Pump();
        EXPECT_TRUE(dlg.m_ownerCombo.GetDroppedState());
        EXPECT_GE(dlg.m_ownerCombo.measured, 1);
        // Looks for each index anywhere in the record, so neither the order of drawing nor
        // repeated drawing matters.
        for (UINT i = 0; i < 3; ++i)
            EXPECT_NE(std::find(dlg.m_ownerCombo.drawnItems.begin(), dlg.m_ownerCombo.drawnItems.end(), i),
                      dlg.m_ownerCombo.drawnItems.end());
        dlg.m_ownerCombo.ShowDropDown(FALSE);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
}

}  // namespace
