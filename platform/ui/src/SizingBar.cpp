// The sizing bar of the add-on kit: a docking pane with a gripper (title and close button) whose
// hosted windows fill it, sized by dragging its inner edge while docked.
#include "FramePrivate.h"

#include "WndState.h"

#include <algorithm>

using namespace platform::ui;

namespace {
// Lays out, paints and resizes a docking pane that stretches its child windows over the area left
// beside a sizing edge and below a gripper. The geometry is derived afresh from the client area
// and the docking style: SizingEdgeRect feeds GetContentRect, which feeds CloseButtonRect, and
// painting, hit testing and child placement all use these. A drag runs from button down through
// mouse moves, which change the stored docked size and have the frame lay out again, so that
// CalcFixedLayout reports the new depth. Releasing the button ends the drag or, over a pressed
// close button, hides the bar.
constexpr int kEdge = 4;
constexpr int kCloseSize = 12;
}  // namespace

IMPLEMENT_DYNAMIC(CSizingControlBar, CControlBar)
IMPLEMENT_DYNAMIC(CCoolBar, CSizingControlBar)

BEGIN_MESSAGE_MAP(CSizingControlBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

CSizingControlBar::CSizingControlBar() {
    // No borders, since GetContentRect works from the whole client area.
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
    m_szHorz = m_szVert = m_szFloat = CSize(200, 200);
}

CSizingControlBar::~CSizingControlBar() = default;

// The one size given serves as the start for horizontal, vertical and floating use; after that a
// drag changes just the docked depth it concerns.
BOOL CSizingControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, CSize sizeDefault, BOOL bHasGripper,
                               UINT nID, DWORD dwStyle) {
    m_szHorz = m_szVert = m_szFloat = sizeDefault;
    m_sizeFloat = sizeDefault;
    m_bHasGripper = bHasGripper;
    // Zero without a gripper, which leaves the content at the full height.
    m_cyGripper = bHasGripper ? 16 : 0;
    // WS_CLIPCHILDREN keeps the background fill in DoPaint from drawing over the hosted windows.
    return CreateBarWindow(0, lpszWindowName, dwStyle | WS_CLIPCHILDREN, pParentWnd, nID);
}

BOOL CSizingControlBar::Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
    return Create(lpszWindowName, pParentWnd, CSize(200, 200), TRUE, nID, dwStyle);
}

// The orientation bits count just while a dock bar holds the pane.
BOOL CSizingControlBar::IsHorzDocked() const { return m_pDockBar && (m_dwStyle & CBRS_ORIENT_HORZ); }
BOOL CSizingControlBar::IsVertDocked() const { return m_pDockBar && (m_dwStyle & CBRS_ORIENT_VERT); }

// Docked, 32767 asks for more length than a row has, and the other dimension is the stored depth,
// raised to the minimum. A vertical bar with m_szVert.cx 150 and m_szMinVert.cx 180 reports a
// width of 180.
CSize CSizingControlBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    if (IsFloating() || (m_dwStyle & CBRS_FLOATING)) return m_szFloat;
    // Docked, the bar takes the whole row; its depth is the user's.
    if (bHorz) return CSize(32767, std::max(m_szHorz.cy, m_szMinHorz.cy));
    return CSize(std::max(m_szVert.cx, m_szMinVert.cx), 32767);
}

// The edge lies opposite the docked side, facing the frame's inner area: a bar docked at the
// bottom is sized by its top 4 pixels. Undocked, the rectangle is empty, so hit tests fail and
// nothing is drawn.
CRect CSizingControlBar::SizingEdgeRect() const {
    CRect c;
    GetClientRect(&c);
    if (!m_pDockBar) return CRect();
    if (m_dwStyle & CBRS_ALIGN_BOTTOM) return CRect(c.left, c.top, c.right, c.top + kEdge);
    if (m_dwStyle & CBRS_ALIGN_TOP) return CRect(c.left, c.bottom - kEdge, c.right, c.bottom);
    if (m_dwStyle & CBRS_ALIGN_LEFT) return CRect(c.right - kEdge, c.top, c.right, c.bottom);
    if (m_dwStyle & CBRS_ALIGN_RIGHT) return CRect(c.left, c.top, c.left + kEdge, c.bottom);
    return CRect();
}

// Cuts off the sizing edge first and then the gripper, so on a bottom-docked bar the gripper
// starts below the edge. The top is capped at the bottom, so a bar lower than its gripper gives an
// empty area, not an inverted one.
CRect CSizingControlBar::GetContentRect() const {
    CRect c;
    GetClientRect(&c);
    CRect edge = SizingEdgeRect();
    if (!edge.IsRectEmpty()) {
        if (m_dwStyle & CBRS_ALIGN_BOTTOM) c.top = edge.bottom;
        else if (m_dwStyle & CBRS_ALIGN_TOP) c.bottom = edge.top;
        else if (m_dwStyle & CBRS_ALIGN_LEFT) c.right = edge.left;
        else if (m_dwStyle & CBRS_ALIGN_RIGHT) c.left = edge.right;
    }
    // Floating, the small frame's caption carries the title instead of the gripper.
    if (m_bHasGripper && m_pDockBar) c.top = std::min(c.bottom, c.top + m_cyGripper);
    return c;
}

CRect CSizingControlBar::CloseButtonRect() const {
    if (!m_bHasGripper || !m_pDockBar) return CRect();
    CRect content = GetContentRect();
    // Works back up from the content top into the gripper and centres the button there. With
    // content.top 16, content.right 200 and a 16-pixel gripper, top is 16 - 16 + 2 = 2 and the
    // button is (186, 2, 198, 14).
    int top = content.top - m_cyGripper + (m_cyGripper - kCloseSize) / 2;
    return CRect(content.right - kCloseSize - 2, top, content.right - 2, top + kCloseSize);
}

void CSizingControlBar::FitChildren() {
    if (!m_pState) return;
    CRect content = GetContentRect();
    // Iterates over a copy, because moving a window can run handlers that change the child list.
    std::vector<HWND> kids = m_pState->children;
    for (HWND h : kids) {
        CWnd* w = CWnd::FromHandle(h);
        if (!w) continue;
        CRect now;
        w->GetWindowRect(&now);
        ScreenToClient(&now);
        // Children already in place are left alone; this matters because OnUpdateCmdUI calls here
        // repeatedly. Every child gets the same rectangle.
        if (now != content) w->MoveWindow(&content, TRUE);
    }
}

void CSizingControlBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    FitChildren();
    // The edge, gripper and close button are placed from the client size, so the whole bar is
    // repainted.
    Invalidate();
}

void CSizingControlBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // A window put into the bar after its last resize still gets the bar's area.
    FitChildren();
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

void CSizingControlBar::DoPaint(CDC* pDC) {
    CRect c;
    GetClientRect(&c);
    COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    pDC->FillSolidRect(&c, face);
    CRect edge = SizingEdgeRect();
    if (!edge.IsRectEmpty()) pDC->Draw3dRect(&edge, hi, sh);
    if (!m_bHasGripper || !m_pDockBar) return;
    CRect content = GetContentRect();
    CRect grip(content.left, content.top - m_cyGripper, content.right, content.top);
    CRect close = CloseButtonRect();
    CString title;
    GetWindowText(title);
    CFont* font = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    CFont* old = pDC->SelectObject(font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    CRect text(grip.left + 4, grip.top, close.left - 4, grip.bottom);
    pDC->DrawText(title, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    SIZE ext{0, 0};
    ::GetTextExtentPoint32(pDC->m_hDC, title, title.GetLength(), &ext);
    // The grip lines run from the title to the close button.
    int from = std::min<LONG>(text.right, text.left + ext.cx + 6);
    // A title that fills its space puts from at close.left - 4, which fails this test, so no grip
    // lines are drawn.
    if (from < close.left - 6) {
        int mid = grip.top + grip.Height() / 2;
        pDC->Draw3dRect(from, mid - 3, close.left - 4 - from, 3, hi, sh);
        pDC->Draw3dRect(from, mid + 1, close.left - 4 - from, 3, hi, sh);
    }
    pDC->SelectObject(old);
    if (m_closePressed) pDC->Draw3dRect(&close, sh, hi);
    else pDC->Draw3dRect(&close, hi, sh);
    CPen pen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(close.left + 3, close.top + 3);
    pDC->LineTo(close.right - 3, close.bottom - 3);
    // LineTo leaves out its end point, so both strokes cover offsets 3 to 8 of the 12-pixel button
    // and form an even cross.
    pDC->MoveTo(close.right - 4, close.top + 3);
    pDC->LineTo(close.left + 2, close.bottom - 3);
    // The pen is a local object and must leave the device context before its destructor deletes
    // it.
    pDC->SelectObject(oldPen);
}

void CSizingControlBar::OnLButtonDown(UINT, CPoint point) {
    // The close button is tested before the edge, so a press on it never starts a drag.
    if (CloseButtonRect().PtInRect(point)) {
        m_closePressed = true;
        SetCapture();
        InvalidateRect(CloseButtonRect(), TRUE);
        return;
    }
    if (SizingEdgeRect().PtInRect(point)) {
        m_sizing = true;
        // The start is kept in screen coordinates because the bar itself resizes during the drag,
        // and on right or bottom docking its client origin moves too.
        ClientToScreen(&point);
        m_sizingFrom = point;
        m_sizingStart = (m_dwStyle & CBRS_ORIENT_HORZ) ? CSize(0, m_szHorz.cy) : CSize(m_szVert.cx, 0);
        SetCapture();
    }
}

// The size is computed from the start of the drag, not from the last move, so hitting the minimum
// causes no drift. Docked at the bottom, the bar grows as the mouse goes up: a start of 200 with
// dy -30 gives 230.
void CSizingControlBar::OnMouseMove(UINT, CPoint point) {
    if (!m_sizing) return;
    ClientToScreen(&point);
    int dx = point.x - m_sizingFrom.x, dy = point.y - m_sizingFrom.y;
    if (m_dwStyle & CBRS_ALIGN_BOTTOM) m_szHorz.cy = std::max(m_szMinHorz.cy, static_cast<int>(m_sizingStart.cy - dy));
    else if (m_dwStyle & CBRS_ALIGN_TOP) m_szHorz.cy = std::max(m_szMinHorz.cy, static_cast<int>(m_sizingStart.cy + dy));
    else if (m_dwStyle & CBRS_ALIGN_LEFT) m_szVert.cx = std::max(m_szMinVert.cx, static_cast<int>(m_sizingStart.cx + dx));
    else if (m_dwStyle & CBRS_ALIGN_RIGHT) m_szVert.cx = std::max(m_szMinVert.cx, static_cast<int>(m_sizingStart.cx - dx));
    if (CFrameWnd* f = GetDockingFrame()) f->RecalcLayout();
}

void CSizingControlBar::OnLButtonUp(UINT, CPoint point) {
    bool wasClose = m_closePressed;
    // Both flags are cleared before the repaint and before the frame is called, so the button is
    // drawn raised again.
    m_closePressed = false;
    m_sizing = false;
    if (CWnd::GetCapture() == this) ReleaseCapture();
    if (wasClose) {
        InvalidateRect(CloseButtonRect(), TRUE);
        // Closing needs the release over the button as well; sliding off before letting go cancels
        // it.
        if (CloseButtonRect().PtInRect(point))
            if (CFrameWnd* f = GetDockingFrame()) f->ShowControlBar(this, FALSE, FALSE);
    }
}
