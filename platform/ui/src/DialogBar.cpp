// Dialog bars: a control bar made from a dialog template, with its controls.
#include "Bars.h"

#include "DialogPrivate.h"
#include "ResourceData.h"
#include "Resources.h"
#include "WndState.h"

using namespace platform::ui;

// Builds a control bar out of a dialog template: Create finds the template, has BuildDialogWindow
// make the bar and its controls, registers the bar with its frame, sends WM_INITDIALOG and asks
// the frame for a new layout. The window size measured during Create is kept in m_sizeDefault, and
// CalcFixedLayout works out its answers from that size.
IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

BEGIN_MESSAGE_MAP(CDialogBar, CControlBar)
    ON_MESSAGE(WM_INITDIALOG, &CDialogBar::HandleInitDialog)
END_MESSAGE_MAP()

LRESULT CDialogBar::HandleInitDialog(WPARAM, LPARAM) { return TRUE; }

CDialogBar::CDialogBar() {
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
}

CDialogBar::~CDialogBar() {
    if (m_hWnd) DestroyWindow();
    delete m_pTemplateFont;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID);
}

BOOL CDialogBar::Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID) {
    if (!pParentWnd || m_hWnd) return FALSE;
    EnsureRuntime();
    HINSTANCE module = AfxGetResourceHandle();
    const auto* t = platform::res::FindDialog(module, lpszTemplateName);
    if (!t) return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParentWnd);
    if (!m_pDockSite) m_pDockSite = pParentWnd->GetParentFrame();
    // The template's window, a child of the frame, with the frame's id for the bar.
    DWORD style = (t->style & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME)) |
                  WS_CHILD | (nStyle & WS_VISIBLE);
    DialogBuild build;
    bool made = BuildDialogWindow(this, *t, module, lpszTemplateName, pParentWnd, style, &build);
    // The font is taken over before the result is tested, so one made for a window that then
    // failed still has an owner. It replaces the font of an earlier attempt.
    delete m_pTemplateFont;
    m_pTemplateFont = build.font;
    if (!made) return FALSE;
    // Kept in a local because a WM_INITDIALOG handler can destroy the bar; StateOf then tests the
    // old handle without reading a member.
    HWND self = m_hWnd;
    SetDlgCtrlID(static_cast<int>(nID));
    SetOwner(m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : pParentWnd);
    CRect r;
    GetWindowRect(&r);
    m_sizeDefault = r.Size();
    if (m_pDockSite && !m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->m_listControlBars.AddTail(this);
    SendMessage(WM_INITDIALOG, 0, 0);
    if (!StateOf(self)) return FALSE;
    if (nStyle & WS_VISIBLE) ShowWindow(SW_SHOWNA);
    if (m_pDockSite) m_pDockSite->RecalcLayout();
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // A bar of 200 by 40 stretched horizontally asks for 32767 by 40, otherwise for 200 by 40.
    if (bStretch) return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
    return m_sizeDefault;
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
