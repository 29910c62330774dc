/*
 * Builds the main window and switches it between its two states, with and without an open project.
 * OnCreate makes the tool bars and the status bar, docks the file bar, hides the project bars,
 * creates the receiver control and ends with the short menu. SwitchMenu and ShowToolBars change
 * the state later and are independent, so a caller has to use both. The status setters format
 * their numbers and share SetStatusPane.
 */
#include "MainFrm.h"

#include "resource.h"

namespace {

constexpr UINT kControlId = 1000;
// Bar ids of the project tool bars, past the class library's own bars (the file tool bar keeps
// its id; the status bar's follows it).
constexpr UINT kViewBarId = AFX_IDW_CONTROLBAR_FIRST + 32;
constexpr UINT kDrawBarId = AFX_IDW_CONTROLBAR_FIRST + 33;
constexpr UINT kControlBarId = AFX_IDW_CONTROLBAR_FIRST + 34;
constexpr UINT kToolsBarId = AFX_IDW_CONTROLBAR_FIRST + 35;

// The separator comes first and gives the stretching message pane. SetStatusPane finds the other
// panes by id, so their order here affects only the layout.
const UINT kIndicators[] = {
    ID_SEPARATOR, ID_INDICATOR_XY, ID_INDICATOR_DISTANCE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};

}  // namespace

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // The program sets its own title; the document's name is not added to it.
    cs.style &= ~FWS_ADDTOTITLE;
    return TRUE;
}

BOOL CMainFrame::CreateToolBar(CToolBar& bar, UINT nIDResource, UINT nIDBar) {
    if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY,
                      CRect(0, 0, 0, 0), nIDBar) ||
        !bar.LoadToolBar(nIDResource))
        return FALSE;
    // Docking must be allowed on the bar as well as on the frame; OnCreate does the frame's part
    // before it docks anything.
    bar.EnableDocking(CBRS_ALIGN_ANY);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 here or below makes the creation of the window fail.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;

    if (!CreateToolBar(m_wndToolBar, IDR_MAINFRAME, AFX_IDW_TOOLBAR)) return -1;
    if (!CreateToolBar(m_wndToolBarView, IDR_TOOLBAR_VIEW, kViewBarId) ||
        !CreateToolBar(m_wndToolBarDraw, IDR_TOOLBAR_DRAW, kDrawBarId) ||
        !CreateToolBar(m_wndToolBarControl, IDR_TOOLBAR_CONTROL, kControlBarId) ||
        !CreateToolBar(m_wndToolBarTools, IDR_TOOLBAR_TOOLS, kToolsBarId))
        return -1;
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof kIndicators / sizeof kIndicators[0])))
        return -1;

    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    // The project bars were created with WS_VISIBLE, so they have to be hidden explicitly for the
    // start without a project.
    ShowToolBars(FALSE);

    // The receiver control lives as long as the frame; the program was registered at start-up.
    m_ocxKestrom.Create(nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, kControlId);

    SwitchMenu(FALSE);
    return 0;
}

// If the menu resource can't be loaded, the method returns before touching the frame and the
// current menu stays in place.
BOOL CMainFrame::SwitchMenu(BOOL projectOpen) {
    CMenu menu;
    if (!menu.LoadMenu(projectOpen ? IDR_MAINFRAME : IDR_MENU_SHORT)) return FALSE;
    HMENU old = m_hMenuDefault;
    // Detach takes the handle away from the local CMenu, whose destructor would otherwise destroy
    // the menu now in use.
    m_hMenuDefault = menu.Detach();
    ::SetMenu(m_hWnd, m_hMenuDefault);
    // SetMenu does not free the menu it replaces. The old one is destroyed only now, when the
    // window no longer uses it.
    if (old && old != m_hMenuDefault) ::DestroyMenu(old);
    DrawMenuBar();
    return TRUE;
}

void CMainFrame::DockControlBarLeftOf(CToolBar* bar, CToolBar* leftOf) {
    // Docked at the screen place just right of the other bar, the bar joins its row.
    RecalcLayout(TRUE);
    // The layout was recalculated first because the other bar may just have been docked itself,
    // and its window rectangle would still be the old one.
    CRect rect;
    leftOf->GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    DockControlBar(bar, AFX_IDW_DOCKBAR_TOP, &rect);
}

void CMainFrame::ShowToolBars(BOOL show) {
    CToolBar* bars[] = {&m_wndToolBarView, &m_wndToolBarDraw, &m_wndToolBarControl, &m_wndToolBarTools};
    if (show) {
        // Each bar is placed after the one docked before it, which gives the row file, view, draw,
        // control, tools.
        CToolBar* leftOf = &m_wndToolBar;
        for (CToolBar* bar : bars) {
            ShowControlBar(bar, TRUE, FALSE);
            DockControlBarLeftOf(bar, leftOf);
            leftOf = bar;
        }
    } else {
        for (CToolBar* bar : bars) ShowControlBar(bar, FALSE, FALSE);
    }
    RecalcLayout();
}

void CMainFrame::SetStatusPane(UINT nID, const CString& text) {
    int index = m_wndStatusBar.CommandToIndex(nID);
    // An id without a pane is ignored.
    if (index < 0) return;
    // The pane gets a fixed width of 200 pixels, so it does not grow or shrink with the text.
    m_wndStatusBar.SetPaneInfo(index, nID, SBPS_NORMAL, 200);
    m_wndStatusBar.SetPaneText(index, text);
}

void CMainFrame::SetStatusXY(double x, double y) {
    CString text;
    text.Format("X: %.3lf ,Y: %.3lf)", x, y);
    SetStatusPane(ID_INDICATOR_XY, text);
}

void CMainFrame::SetStatusDistance(double distance, double angle) {
    CString text;
    text.Format("Distance: %.3lf ,Angle: %.3lf)", distance, angle);
    SetStatusPane(ID_INDICATOR_DISTANCE, text);
}
