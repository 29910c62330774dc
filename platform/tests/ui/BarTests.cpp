// Control bars of a frame: tool-bar buttons and their update handlers, status-bar panes, docking
// panes that host a dialog, dialog bars, and the view taking what the bars leave.
#include "FrameTestApp.h"

#include <gtest/gtest.h>

namespace frame_test {
namespace {

CRect ClientRectIn(CWnd* wnd, CWnd* in) {
    CRect r;
    wnd->GetWindowRect(&r);
    in->ScreenToClient(&r);
    return r;
}

// Pixels darker than mid-grey in a rectangle of a picture.
int DarkPixels(const platform::Image& img, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = img.Pixel(x, y);
            if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 100) ++n;
        }
    return n;
}

class CPaneDlg : public CDialog {
public:
    CPaneDlg() : CDialog(IDD_PANE) {}
};

class CInfoBar : public CDialogBar {
public:
    int inits = 0;
    int goes = 0;
    afx_msg LRESULT OnInitDialog(WPARAM w, LPARAM l) {
        ++inits;
        return HandleInitDialog(w, l);
    }
    afx_msg void OnGo() { ++goes; }
    afx_msg void OnUpdateGo(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CInfoBar, CDialogBar)
    ON_MESSAGE(WM_INITDIALOG, &CInfoBar::OnInitDialog)
    ON_BN_CLICKED(IDC_BAR_GO, &CInfoBar::OnGo)
    ON_UPDATE_COMMAND_UI(IDC_BAR_GO, &CInfoBar::OnUpdateGo)
END_MESSAGE_MAP()

TEST_F(FrameTest, ToolBarButtonsSendCommandsAndFollowTheirUpdateHandlers) {
    CToolBar& tb = Frame()->m_wndToolBar;
    ASSERT_EQ(tb.GetCount(), 5);
    EXPECT_EQ(tb.GetItemID(2), ID_SEPARATOR);
    EXPECT_EQ(tb.CommandToIndex(ID_TOGGLE), 3);
    Frame()->ShowWindow(SW_SHOW);
    platform::test::Pump();  // the idle pass runs the update handlers
    EXPECT_NE(tb.GetButtonStyle(3) & TBBS_CHECKED, 0u);
    EXPECT_NE(tb.GetButtonStyle(4) & TBBS_DISABLED, 0u);  // no handler for its command
    EXPECT_EQ(tb.GetButtonStyle(0) & TBBS_DISABLED, 0u);

    // The tool bar sits at the top of the frame, the view below it.
    CRect bar = ClientRectIn(&tb, Frame()), view = ClientRectIn(View(), Frame());
    EXPECT_LE(bar.bottom, view.top);
    EXPECT_GT(bar.Height(), 15);

    // A click on the toggle button reaches the view; the button follows its handler.
    CRect button;
    tb.GetItemRect(3, &button);
    platform::test::MouseClick(platform::test::ClientPoint(&tb, button.CenterPoint().x, button.CenterPoint().y));
    platform::test::Pump();
    EXPECT_EQ(Log(), std::vector<std::string>{"view:32776"});
    EXPECT_EQ(tb.GetButtonStyle(3) & TBBS_CHECKED, 0u);
    // A disabled button sends nothing.
    Log().clear();
    tb.GetItemRect(4, &button);
    platform::test::MouseClick(platform::test::ClientPoint(&tb, button.CenterPoint().x, button.CenterPoint().y));
    platform::test::Pump();
    EXPECT_TRUE(Log().empty());

    // The buttons show their images: the first one's large black square, none on the disabled one.
    platform::Image img = platform::test::CaptureWindow(&tb);
    CRect first, last;
    tb.GetItemRect(0, &first);
    tb.GetItemRect(4, &last);
    EXPECT_GT(DarkPixels(img, first), 60);
    EXPECT_EQ(DarkPixels(img, last), 0);
}

TEST_F(FrameTest, ToolBarButtonsShowTheTipsOfTheirCommandsStrings) {
    CToolBar& tb = Frame()->m_wndToolBar;
    Frame()->ShowWindow(SW_SHOW);
    platform::test::Pump();
    auto tipOf = [&](int index) {
        CRect r;
        tb.GetItemRect(index, &r);
        return std::string(platform::test::ToolTipAt(platform::test::ClientPoint(&tb, r.CenterPoint().x, r.CenterPoint().y)));
    };
    // Without the tool-tip style the bar shows none.
    EXPECT_EQ(tipOf(0), "");
    tb.SetBarStyle(tb.GetBarStyle() | CBRS_TOOLTIPS);
    struct Case {
        int index;
        const char* tip;
    };
    const Case cases[] = {
        {0, "新建"},  // the text after '\n'
        {1, "Open"},  // a string without '\n' is the tip itself
        {2, ""},      // a separator
        {3, ""},      // a command without a string
    };
    for (const Case& c : cases) EXPECT_EQ(tipOf(c.index), c.tip) << c.index;
}

TEST_F(FrameTest, TheToolBarAndStatusBarShowAndHideFromTheViewMenu) {
    Frame()->ShowWindow(SW_SHOW);
    platform::test::Pump();
    CRect viewBefore = ClientRectIn(View(), Frame());
    EXPECT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_VIEW_TOOLBAR));
    EXPECT_FALSE(Frame()->m_wndToolBar.IsWindowVisible());
    CRect viewAfter = ClientRectIn(View(), Frame());
    EXPECT_LT(viewAfter.top, viewBefore.top);
    auto items = platform::test::OpenMenuBarPopup(Frame(), 2);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0].checked);
    EXPECT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_VIEW_STATUS_BAR));
    EXPECT_FALSE(Frame()->m_wndStatusBar.IsWindowVisible());
    CRect client;
    Frame()->GetClientRect(&client);
    EXPECT_EQ(ClientRectIn(View(), Frame()).bottom, client.bottom);
    EXPECT_TRUE(platform::test::ChooseMenuItem(Frame(), ID_VIEW_TOOLBAR));
    EXPECT_TRUE(Frame()->m_wndToolBar.IsWindowVisible());
    EXPECT_EQ(ClientRectIn(View(), Frame()).top, viewBefore.top);
}

TEST_F(FrameTest, StatusBarPanesShowTheirTexts) {
    CStatusBar& sb = Frame()->m_wndStatusBar;
    ASSERT_EQ(sb.GetCount(), 3);
    EXPECT_EQ(sb.CommandToIndex(ID_PANE_XY), 1);
    EXPECT_EQ(sb.GetPaneText(1), "X: 000000.000 ,Y: 000000.000)");
    Frame()->ShowWindow(SW_SHOW);
    platform::test::Pump();
    // After the idle pass the message pane says the frame is ready.
    EXPECT_EQ(sb.GetPaneText(0), "就绪");
    sb.SetPaneInfo(1, ID_PANE_XY, SBPS_NORMAL, 200);
    sb.SetPaneText(1, "X: 1.500 ,Y: 2.000)");
    Frame()->SetMessageText("测量中");
    EXPECT_EQ(sb.GetPaneText(0), "测量中");
    EXPECT_EQ(sb.GetPaneText(1), "X: 1.500 ,Y: 2.000)");
    UINT id = 0, style = 0;
    int width = 0;
    sb.GetPaneInfo(1, id, style, width);
    EXPECT_EQ(width, 200);

    // The status bar lies along the bottom; its pane shows its text, the idle key pane none.
    CRect bar = ClientRectIn(&sb, Frame()), client;
    Frame()->GetClientRect(&client);
    EXPECT_EQ(bar.bottom, client.bottom);
    platform::test::Pump();
    platform::Image img = platform::test::CaptureWindow(&sb);
    CRect pane, caps;
    sb.GetItemRect(1, &pane);
    sb.GetItemRect(2, &caps);
    EXPECT_EQ(pane.Width(), 206);
    pane.DeflateRect(2, 2);
    caps.DeflateRect(2, 2);
    EXPECT_GT(DarkPixels(img, pane), 20);
    EXPECT_EQ(DarkPixels(img, caps), 0);
}

TEST_F(FrameTest, ADockingPaneHostsADialogAndShowsAndHides) {
    CTestFrame* f = Frame();
    f->ShowWindow(SW_SHOW);
    CSizingControlBar pane;
    ASSERT_TRUE(pane.Create("偏航信息窗口", f, CSize(800, 110), TRUE, 124));
    pane.SetBarStyle(pane.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    CPaneDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_PANE, &pane));
    dlg.ShowWindow(SW_SHOW);
    pane.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    f->DockControlBar(&pane, AFX_IDW_DOCKBAR_BOTTOM);
    platform::test::Pump();

    CRect client;
    f->GetClientRect(&client);
    CRect bar = ClientRectIn(&pane, f), view = ClientRectIn(View(), f), status = ClientRectIn(&f->m_wndStatusBar, f);
    // Across the frame above the status bar, as deep as asked; the view ends where it begins.
    EXPECT_EQ(bar.Width(), client.Width());
    EXPECT_EQ(bar.Height(), 110);
    EXPECT_EQ(bar.bottom, status.top);
    EXPECT_EQ(view.bottom, bar.top);
    EXPECT_EQ(dlg.GetParent(), &pane);
    EXPECT_EQ(pane.GetDockingFrame(), f);
    // The dialog fills the pane below its gripper.
    CRect inner = ClientRectIn(&dlg, &pane), content = pane.GetContentRect();
    EXPECT_EQ(inner, content);
    EXPECT_GT(content.top, 0);

    // Dragging its upper edge up makes it deeper; the view and the hosted dialog follow.
    POINT from = platform::test::ClientPoint(&pane, bar.Width() / 2, 1);
    POINT to{from.x, from.y - 30};
    platform::test::MouseDown(from);
    platform::test::MouseMove(to, MK_LBUTTON);
    platform::test::MouseUp(to);
    CRect deeper = ClientRectIn(&pane, f);
    EXPECT_EQ(deeper.Height(), 140);
    EXPECT_EQ(deeper.bottom, status.top);
    EXPECT_EQ(ClientRectIn(View(), f).bottom, deeper.top);
    EXPECT_EQ(ClientRectIn(&dlg, &pane), pane.GetContentRect());
    bar = deeper;

    f->ShowControlBar(&pane, FALSE, FALSE);
    EXPECT_FALSE(pane.IsWindowVisible());
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(ClientRectIn(View(), f).bottom, status.top);
    f->ShowControlBar(&pane, TRUE, FALSE);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(ClientRectIn(View(), f).bottom, bar.top);

    // The gripper's close button hides it, as the user would.
    platform::test::Pump();
    CRect close(content.right - 14, content.top - 14, content.right - 2, content.top - 2);
    platform::test::MouseClick(platform::test::ClientPoint(&pane, close.CenterPoint().x, close.CenterPoint().y));
    EXPECT_FALSE(pane.IsWindowVisible());

    // Floating, it lives in a small window of its own and the view takes the whole middle.
    f->ShowControlBar(&pane, TRUE, FALSE);
    f->FloatControlBar(&pane, CPoint(480, 120), CBRS_ALIGN_TOP);
    CWnd* mini = pane.GetParent();
    ASSERT_NE(mini, nullptr);
    EXPECT_EQ(mini->GetStyle() & WS_CHILD, 0u);
    EXPECT_TRUE(pane.IsFloating());
    EXPECT_TRUE(pane.IsWindowVisible());
    EXPECT_EQ(ClientRectIn(View(), f).bottom, status.top);
    f->ShowControlBar(&pane, FALSE, FALSE);
    EXPECT_FALSE(mini->IsWindowVisible());
    pane.DestroyWindow();
}

TEST_F(FrameTest, ToolBarsDockBesideEachOtherInOneRow) {
    CTestFrame* f = Frame();
    f->ShowWindow(SW_SHOW);
    CToolBar second, third;
    ASSERT_TRUE(second.CreateEx(f, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, CRect(0, 0, 0, 0), 170));
    ASSERT_TRUE(second.LoadToolBar(IDR_MAINFRAME));
    ASSERT_TRUE(third.CreateEx(f, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, CRect(0, 0, 0, 0), 138));
    ASSERT_TRUE(third.LoadToolBar(IDR_MAINFRAME));
    second.EnableDocking(CBRS_ALIGN_ANY);
    third.EnableDocking(CBRS_ALIGN_ANY);
    // Docked one pixel into the neighbour's rectangle, each joins its row right after it.
    auto dockBeside = [&](CToolBar* bar, CToolBar* left) {
        f->RecalcLayout();
        CRect r;
        left->GetWindowRect(&r);
        r.OffsetRect(1, 0);
        f->DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &r);
    };
    dockBeside(&second, &f->m_wndToolBar);
    dockBeside(&third, &second);
    CRect a = ClientRectIn(&f->m_wndToolBar, f), b = ClientRectIn(&second, f), c = ClientRectIn(&third, f);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(b.top, c.top);
    EXPECT_GE(b.left, a.right);
    EXPECT_GE(c.left, b.right);
    EXPECT_EQ(f->GetControlBar(170), &second);
    // Hidden, a bar leaves its row; the others keep their order.
    f->ShowControlBar(&second, FALSE, FALSE);
    EXPECT_LT(ClientRectIn(&third, f).left, c.left);
    second.DestroyWindow();
    third.DestroyWindow();
}

TEST_F(FrameTest, DockingWithoutASideTakesTheSideTheBarIsAlignedTo) {
    CTestFrame* f = Frame();
    f->ShowWindow(SW_SHOW);
    CToolBar low;
    ASSERT_TRUE(low.CreateEx(f, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, CRect(0, 0, 0, 0), 171));
    ASSERT_TRUE(low.LoadToolBar(IDR_MAINFRAME));
    low.EnableDocking(CBRS_ALIGN_ANY);
    f->DockControlBar(&low);
    // A pane the user may not dock still goes to the side it is aligned to.
    CSizingControlBar pane;
    ASSERT_TRUE(pane.Create("导航信息窗口", f, CSize(300, 160), TRUE, 126));
    pane.SetBarStyle(CBRS_TOP | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC);
    pane.EnableDocking(0);
    f->DockControlBar(&pane);
    platform::test::Pump();

    ASSERT_NE(low.GetParent(), nullptr);
    EXPECT_EQ(low.GetParent()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_BOTTOM));
    ASSERT_NE(pane.GetParent(), nullptr);
    EXPECT_EQ(pane.GetParent()->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
    CRect bar = ClientRectIn(&low, f), view = ClientRectIn(View(), f), status = ClientRectIn(&f->m_wndStatusBar, f);
    EXPECT_EQ(view.bottom, bar.top);
    EXPECT_LE(bar.bottom, status.top);
    EXPECT_EQ(view.top, ClientRectIn(&pane, f).bottom);
    pane.DestroyWindow();
    low.DestroyWindow();
}

TEST_F(FrameTest, ADialogBarAlongTheLeftEdgeUpdatesItsButtons) {
    CTestFrame* f = Frame();
    f->ShowWindow(SW_SHOW);
    CInfoBar bar;
    ASSERT_TRUE(bar.Create(f, IDD_INFOBAR, CBRS_LEFT | WS_VISIBLE, 334));
    EXPECT_EQ(bar.inits, 1);
    f->RecalcLayout();
    platform::test::Pump();
    CRect r = ClientRectIn(&bar, f), view = ClientRectIn(View(), f), top = ClientRectIn(&f->m_wndToolBar, f);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(view.left, r.right);
    EXPECT_EQ(r.top, top.bottom);  // below the docked tool bar, as it was made after the docking
    EXPECT_EQ(r.Width(), bar.m_sizeDefault.cx);
    // The idle pass disables the button that no handler on the frame's route answers; the bar's
    // own update handler keeps the other one enabled.
    EXPECT_TRUE(bar.GetDlgItem(IDC_BAR_GO)->IsWindowEnabled());
    EXPECT_FALSE(bar.GetDlgItem(IDC_BAR_DEAD)->IsWindowEnabled());
    platform::test::DialogDriver(&bar).Click(IDC_BAR_GO);
    EXPECT_EQ(bar.goes, 1);
    f->ShowControlBar(&bar, FALSE, FALSE);
    EXPECT_EQ(ClientRectIn(View(), f).left, 0);
    bar.DestroyWindow();
}

}  // namespace
}  // namespace frame_test
