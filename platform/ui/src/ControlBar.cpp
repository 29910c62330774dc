// Control bars: their place along the frame's edges, dock bars with rows of docked bars, floating
// bars in small frames of their own, and the update pass of their items.
#include "FramePrivate.h"

#include "WndState.h"

#include <algorithm>
#include <climits>

using namespace platform::ui;

namespace {

// Lays out control bars along a frame's edges, docks them in rows on four dock bars, and floats
// them in small frames. RepositionBars sends WM_SIZEPARENT to the children with one shared
// AFX_SIZEPARENTPARAMS; each bar's OnSizeParent cuts its strip from the remaining rectangle, and
// the leftover goes to the main pane. A dock bar takes part as one bar and arranges its own slots
// in LayoutBars. CFrameWnd moves bars between dock bars and CMiniDockFrameWnd, then calls
// RecalcLayout to run the pass again. EnableDocking must have made a side's dock bar before a bar
// can dock there.
const UINT kDockBars[4][2] = {{AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
                              {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
                              {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
                              {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT}};

// Marks a layout that moves windows (not a query).
char g_moving;

// Moves a window to a rectangle in its parent's client coordinates. A null hDWP marks a query, in
// which nothing may move. An unchanged place is skipped, which spares needless size messages and
// repaints.
void Reposition(AFX_SIZEPARENTPARAMS* layout, HWND hWnd, LPCRECT rect) {
    if (!layout->hDWP) return;
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return;
    CRect now;
    w->GetWindowRect(&now);
    if (CWnd* parent = w->GetParent()) parent->ScreenToClient(&now);
    if (now == *rect) return;
    w->MoveWindow(rect, TRUE);
}

// Tells UpdateDialogControls which controls to gray when no handler exists. Auto check boxes and
// radio buttons are left out because they change their own state and work without a command
// handler.
bool IsButtonThatAutoDisables(WndState* st) {
    if (!st) return false;
    switch (st->kind) {
    case Kind::PushButton:
    case Kind::OwnerDrawButton: return true;
    case Kind::CheckBox:
    case Kind::RadioButton: {
        // The low four bits of a button's style hold its type.
        UINT type = st->style & 0x0F;
        return type != BS_AUTOCHECKBOX && type != BS_AUTO3STATE && type != BS_AUTORADIOBUTTON;
    }
    default: return false;
    }
}

}  // namespace

// ------------------------------------------------------------------ CWnd helpers

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    if (!m_pState) return;
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient) layout.rect = *lpRectClient;
    else GetClientRect(&layout.rect);
    // The flag rides on top of the mode, so it is removed before the modes are compared.
    UINT mode = nFlag & ~static_cast<UINT>(reposNoPosLeftOver);
    // Only whether hDWP is null matters here: null asks for sizes alone, and any address lets
    // Reposition move windows.
    layout.hDWP = mode == reposQuery ? nullptr : &g_moving;
    HWND leftOver = nullptr;
    // Iterates over a copy, since message handlers may create or destroy children. StateOf then
    // looks each handle up again, so a child that is gone is skipped.
    std::vector<HWND> kids = m_pState->children;
    for (HWND h : kids) {
        WndState* c = StateOf(h);
        if (!c) continue;
        // The leftover window is held back until the bars have taken their strips. Bars claim
        // space in child order, so an earlier one gets the outer place.
        if (c->id == nIDLeftOver && nIDLeftOver != 0) leftOver = h;
        else if (c->id >= nIDFirst && c->id <= nIDLast && c->wnd) ::SendMessage(h, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }
    if (mode == reposQuery) {
        if (lpRectParam) {
            // With stretching the answer is the rectangle the bars leave free; without it, the
            // size the bars need, placed at the origin.
            if (bStretch) *lpRectParam = layout.rect;
            else *lpRectParam = RECT{0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy};
        }
        return;
    }
    if (leftOver && !(nFlag & reposNoPosLeftOver)) {
        CRect r(layout.rect);
        // In this mode lpRectParam holds four margins to take off the remaining rectangle, not a
        // rectangle.
        if (mode == reposExtra && lpRectParam) {
            r.left += lpRectParam->left;
            r.top += lpRectParam->top;
            r.right -= lpRectParam->right;
            r.bottom -= lpRectParam->bottom;
        }
        // Bars and margins may use up more than there is; the pane then shrinks to zero size
        // instead of turning inside out.
        if (r.right < r.left) r.right = r.left;
        if (r.bottom < r.top) r.bottom = r.top;
        Reposition(&layout, leftOver, &r);
    }
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    if (!m_pState || !pTarget) return;
    std::vector<HWND> kids = m_pState->children;
    for (HWND h : kids) {
        WndState* c = StateOf(h);
        // Id 0 and 0xFFFF are not command ids, so such children, static labels for instance, get
        // no update.
        if (!c || !c->wnd || c->id == 0 || c->id == 0xFFFF) continue;
        CCmdUI state;
        state.m_nID = c->id;
        state.m_pOther = c->wnd;
        // The control's own reflected update, then the window's, then the target's.
        if (c->wnd->CCmdTarget::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr)) continue;
        // The qualified call bypasses overrides of OnCmdMsg, so just this window's own handlers
        // are asked here; pTarget gets its turn in DoUpdate.
        if (CWnd::OnCmdMsg(c->id, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr)) continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler && IsButtonThatAutoDisables(c));
    }
}

// ------------------------------------------------------------------ CControlBar

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CControlBar::CControlBar() = default;

// Leaves the dock bar's slots and the frame's list before the window goes, as both keep plain
// pointers that would otherwise outlive the bar.
CControlBar::~CControlBar() {
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    if (m_pDockSite) {
        POSITION pos = m_pDockSite->m_listControlBars.Find(this);
        if (pos) m_pDockSite->m_listControlBars.RemoveAt(pos);
    }
    if (m_hWnd) DestroyWindow();
}

BOOL CControlBar::CreateBarWindow(DWORD dwExStyle, LPCTSTR lpszWindowName, DWORD dwStyle, CWnd* pParentWnd, UINT nID) {
    if (!pParentWnd) return FALSE;
    // The incoming style mixes two sets: the CBRS bits are kept in m_dwStyle, and the rest goes to
    // the window itself. Other code reads alignment and borders from m_dwStyle, not from the
    // window style.
    m_dwStyle = dwStyle & CBRS_ALL;
    DWORD wndStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
    // A bar inside a frame docks there and tells the frame its commands; a bar inside a dialog
    // belongs to the dialog (no frame lays it out, its clicks reach the dialog's handlers).
    m_pDockSite = dynamic_cast<CFrameWnd*>(pParentWnd);
    // A parent that is itself a child window, such as a dock bar, leads to the frame around it. A
    // popup dialog leaves m_pDockSite null.
    if (!m_pDockSite && (pParentWnd->GetStyle() & WS_CHILD)) m_pDockSite = pParentWnd->GetParentFrame();
    if (!CreateEx(dwExStyle, cls, lpszWindowName, wndStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    // OnCommand forwards unhandled commands to this owner, so it is the frame even when the direct
    // parent is another window.
    SetOwner(m_pDockSite ? static_cast<CWnd*>(m_pDockSite) : pParentWnd);
    if (m_pDockSite && !m_pDockSite->m_listControlBars.Find(this)) m_pDockSite->m_listControlBars.AddTail(this);
    return TRUE;
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
    if (m_dwStyle == dwStyle) return;
    m_dwStyle = dwStyle;
    Invalidate();
}

// Records the sides the bar accepts; nothing moves until CFrameWnd::DockControlBar compares them
// with the dock bars.
void CControlBar::EnableDocking(DWORD dwDockStyle) { m_dwDockStyle = dwDockStyle & CBRS_ALIGN_ANY; }

BOOL CControlBar::IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0 && !m_pDockBar; }

BOOL CControlBar::IsVisible() const { return IsWindowVisible(); }

CFrameWnd* CControlBar::GetDockingFrame() const {
    if (m_pDockSite) return m_pDockSite;
    return GetParentFrame();
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

int CControlBar::GetCount() const { return 0; }

// A bare bar asks for 32767 along its edge when stretched and for no thickness. That number means
// "as long as possible": OnSizeParent clips it to the free space, and LayoutBars replaces it with
// the rest of the row.
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size;
    size.cx = bStretch && bHorz ? 32767 : 0;
    size.cy = bStretch && !bHorz ? 32767 : 0;
    return size;
}

CSize CControlBar::CalcDynamicLayout(int, DWORD) { return CalcFixedLayout(TRUE, (m_dwStyle & CBRS_ORIENT_HORZ) != 0); }

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

// Shrinks rect to the area for the bar's items. A gripper takes 8 more pixels at the leading end,
// enough for the 3-pixel handle that DrawGripper places 2 or 3 pixels in.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    if (m_dwStyle & CBRS_GRIPPER) {
        if (bHorz) rect.left += 8;
        else rect.top += 8;
    }
}

// One-pixel lines, light at the top and left and dark at the bottom and right, give a raised look.
// The rectangle is not shrunk here; CalcInsideRect does that from the border sizes.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, hi);
    if (m_dwStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, sh);
    if (m_dwStyle & CBRS_BORDER_LEFT) pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), hi);
    if (m_dwStyle & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), sh);
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
    if (!(m_dwStyle & CBRS_GRIPPER) || IsFloating()) return;
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_ORIENT_HORZ)
        pDC->Draw3dRect(rect.left + 2, rect.top + 3, 3, rect.Height() - 6, hi, sh);
    else
        pDC->Draw3dRect(rect.left + 3, rect.top + 2, rect.Width() - 6, 3, hi, sh);
}

void CControlBar::DoPaint(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    DrawBorders(pDC, r);
    DrawGripper(pDC, r);
}

void CControlBar::OnPaint() {
    CPaintDC dc(this);
    DoPaint(&dc);
}

BOOL CControlBar::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

// Gives up its slot while the window is still being destroyed, so a later LayoutBars does not meet
// it. The destructor repeats this for a bar that never had its window destroyed.
void CControlBar::OnDestroy() {
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
    // An auto-deleting bar must come from new, and nobody may use it after its window is gone.
    if (m_bAutoDelete) delete this;
}

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The bar's own handlers first, then its owner (the frame) hears of it.
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    CWnd* owner = GetOwner();
    // A bar that owns itself would send the command back to this method without end.
    if (!owner || owner == this || owner->m_hWnd == nullptr) return FALSE;
    // The command counts as handled once it is passed on, whatever the owner did with it.
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    // Hidden bars skip the update of their items; ShowControlBar therefore requests an idle update
    // after showing one.
    if (!IsWindowVisible()) return 0;
    CFrameWnd* target = GetDockingFrame();
    if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
    return 0;
}

// Cuts this bar's strip from the shared rectangle. With 800 by 600 free, a top bar 30 high gets 0
// to 30 and leaves rect.top at 30; a bottom bar 20 high then gets 580 to 600. Both the totals and
// the rectangle are updated in a query too, where Reposition moves nothing.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD style = m_dwStyle;
    // Tests the bar's own visible bit, not whether it shows on screen, so bars are laid out while
    // their frame is still hidden.
    if (!(GetStyle() & WS_VISIBLE) || !(style & CBRS_ALIGN_ANY) || (style & CBRS_FLOATING)) return 0;
    CRect rect(layout->rect);
    CSize avail = rect.Size();
    bool horz = (style & CBRS_ORIENT_HORZ) != 0;
    CSize size = CalcFixedLayout(layout->bStretch, horz);
    // Cuts the wish to what earlier bars left, which also turns a stretched 32767 into the real
    // length.
    size.cx = std::min(size.cx, avail.cx);
    size.cy = std::min(size.cy, avail.cy);
    if (horz) {
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max(layout->sizeTotal.cx, size.cx);
        if (style & CBRS_ALIGN_TOP) {
            layout->rect.top += size.cy;
        } else {
            rect.top = rect.bottom - size.cy;
            layout->rect.bottom -= size.cy;
        }
    } else {
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max(layout->sizeTotal.cy, size.cy);
        if (style & CBRS_ALIGN_LEFT) {
            layout->rect.left += size.cx;
        } else {
            rect.left = rect.right - size.cx;
            layout->rect.right -= size.cx;
        }
    }
    rect.right = rect.left + size.cx;
    rect.bottom = rect.top + size.cy;
    Reposition(layout, m_hWnd, &rect);
    return 0;
}

// ------------------------------------------------------------------ CDockBar

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, &CDockBar::OnSizeParent)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The dock bar deletes itself after its window is destroyed, so it has to be created with new,
    // as EnableDocking does.
    m_bAutoDelete = TRUE;
    SetBorders(0, 0, 0, 0);
    return CreateBarWindow(0, nullptr, dwStyle | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, pParentWnd, nID);
}

int CDockBar::GetDockedCount() const { return static_cast<int>(m_slots.size()); }

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
    if (!pBar) return;
    // Out of its old place first: another dock bar or a floating frame.
    CWnd* oldParent = pBar->GetParent();
    // Leaving comes before rows are counted: if the bar was already in this dock bar, its old row
    // may close up and the numbers shift.
    if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveControlBar(pBar);
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(oldParent);

    bool horz = Horizontal();
    int row = 0;
    int pos = 0;
    int rows = 0;
    for (const Slot& s : m_slots) rows = std::max(rows, s.row + 1);
    if (lpRect) {
        // The row under the rectangle's top (left for a side bar), else a new row at that end.
        CRect r(*lpRect);
        ScreenToClient(&r);
        // "Along" runs in the direction of a row and "across" from row to row, so one set of steps
        // serves horizontal and vertical dock bars.
        int along = horz ? r.left : r.top;
        int across = horz ? r.top : r.left;
        pos = std::max(0, along);
        // Starts as a new row after the last one and stays so when the point hits no bar.
        row = rows;
        for (const Slot& s : m_slots) {
            CRect b;
            s.bar->GetWindowRect(&b);
            ScreenToClient(&b);
            int lo = horz ? b.top : b.left, hi = horz ? b.bottom : b.right;
            if (across >= lo && across < hi) {
                row = s.row;
                break;
            }
        }
        // A point before the first row opens a new row 0 there, and the other rows move up by one.
        if (across < 0) {
            for (Slot& s : m_slots) ++s.row;
            row = 0;
        }
    } else {
        row = rows;
    }
    // Within the row, after the bars that start at or before the place.
    auto at = m_slots.begin();
    // Inserting here keeps m_slots sorted by row, with the new bar ahead of any that starts
    // further along. LayoutBars depends on that order when it places bars one after another.
    for (; at != m_slots.end(); ++at) {
        if (at->row > row) break;
        if (at->row == row) {
            CRect b;
            at->bar->GetWindowRect(&b);
            ScreenToClient(&b);
            if ((horz ? b.left : b.top) > pos) break;
        }
    }
    m_slots.insert(at, Slot{pBar, row, pos});
    pBar->m_pDockBar = this;
    DWORD align = m_dwStyle & CBRS_ALIGN_ANY;
    // The bar takes over this side's alignment, from which its orientation follows, and is no
    // longer marked as floating.
    pBar->m_dwStyle = (pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | align;
    if (pBar->GetParent() != this) pBar->SetParent(this);
    // The old floating frame goes only after SetParent has taken the bar out, because destroying a
    // window destroys its children too. Clearing m_pBar first keeps its handlers off the bar.
    if (mini) {
        mini->m_pBar = nullptr;
        mini->DestroyWindow();
    }
    LayoutBars();
}

// Drops the bar's slot and back pointer, and does nothing if the bar is not here. Row numbers stay
// without gaps: when the only bar of row 1 leaves, row 2 becomes row 1. Bars are not moved here,
// so a caller that wants the space closed must run a layout.
void CDockBar::RemoveControlBar(CControlBar* pBar) {
    auto it = std::find_if(m_slots.begin(), m_slots.end(), [pBar](const Slot& s) { return s.bar == pBar; });
    if (it == m_slots.end()) return;
    int row = it->row;
    m_slots.erase(it);
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
    // An emptied row closes up.
    bool rowLeft = std::any_of(m_slots.begin(), m_slots.end(), [row](const Slot& s) { return s.row == row; });
    if (!rowLeft)
        for (Slot& s : m_slots)
            if (s.row > row) --s.row;
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    (void)bHorz;
    // Each row is as thick as its thickest visible bar, and rows add up: rows of 26 and 30 pixels
    // make 56. Hidden bars count for nothing, so a dock bar without visible bars takes no space.
    bool horz = Horizontal();
    std::vector<int> thickness;
    std::vector<int> length;
    for (const Slot& s : m_slots) {
        if (!s.bar->IsWindow() || !(s.bar->GetStyle() & WS_VISIBLE)) continue;
        CSize sz = s.bar->CalcFixedLayout(FALSE, horz);
        if (static_cast<int>(thickness.size()) <= s.row) {
            thickness.resize(static_cast<size_t>(s.row) + 1, 0);
            length.resize(static_cast<size_t>(s.row) + 1, 0);
        }
        int across = horz ? sz.cy : sz.cx;
        int along = horz ? sz.cx : sz.cy;
        thickness[static_cast<size_t>(s.row)] = std::max(thickness[static_cast<size_t>(s.row)], across);
        // Bounds what a single bar adds to its row, as one that wants the whole row reports 32767.
        length[static_cast<size_t>(s.row)] += std::min(along, 32767);
    }
    int total = 0, longest = 0;
    for (size_t i = 0; i < thickness.size(); ++i) {
        total += thickness[i];
        longest = std::max(longest, length[i]);
    }
    if (bStretch) longest = 32767;
    return horz ? CSize(longest, total) : CSize(total, longest);
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
    LRESULT r = CControlBar::OnSizeParent(wParam, lParam);
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    // A dock bar that keeps its own rectangle gets no size message, yet its bars may have changed,
    // so they are arranged in each moving pass. A query leaves them alone.
    if (layout->hDWP) LayoutBars();
    return r;
}

void CDockBar::OnSize(UINT, int, int) { LayoutBars(); }

// Places the visible bars row by row, starting each at its wished position or right after its
// neighbor, whichever is later. The wished position in the slot is not overwritten, so a bar that
// was pushed aside returns when there is room.
void CDockBar::LayoutBars() {
    if (!m_hWnd) return;
    bool horz = Horizontal();
    CRect client;
    GetClientRect(&client);
    int rowLength = horz ? client.Width() : client.Height();
    int rows = 0;
    for (const Slot& s : m_slots) rows = std::max(rows, s.row + 1);
    int offset = 0;
    for (int row = 0; row < rows; ++row) {
        int thick = 0;
        int next = 0;
        for (const Slot& s : m_slots) {
            if (s.row != row || !s.bar->IsWindow() || !(s.bar->GetStyle() & WS_VISIBLE)) continue;
            CSize sz = s.bar->CalcFixedLayout(FALSE, horz);
            int along = horz ? sz.cx : sz.cy;
            int across = horz ? sz.cy : sz.cx;
            int start = std::max(next, s.pos);
            // A bar that wants the whole row (a sizing bar) gets what the row has left.
            if (along >= 32767) along = std::max(0, rowLength - start);
            // A bar that would stick out is pulled back, but not over its neighbor: in a row of
            // 500, with the last bar ending at 100, a bar 120 long wished at 450 starts at 380.
            if (start + along > rowLength) start = std::max(next, rowLength - along);
            CRect r = horz ? CRect(start, offset, start + along, offset + across)
                           : CRect(offset, start, offset + across, start + along);
            CRect now;
            s.bar->GetWindowRect(&now);
            ScreenToClient(&now);
            if (now != r) s.bar->MoveWindow(&r, TRUE);
            next = start + along;
            thick = std::max(thick, across);
        }
        offset += thick;
    }
}

// Draws nothing, so a dock bar shows neither borders nor a gripper, only its background.
void CDockBar::DoPaint(CDC*) {}

// ------------------------------------------------------------------ floating frames

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, CControlBar* pBar, CPoint point) {
    // Set before CreateEx so that messages during creation find them. The bar is not yet a child
    // then, and the parent checks in OnSize and RecalcLayout keep it untouched. The size of 100 by
    // 60 is provisional until FitToBar.
    m_pDockSite = pDockSite;
    m_pBar = pBar;
    CString title;
    pBar->GetWindowText(title);
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, title, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, point.x,
                  point.y, 100, 60, pDockSite ? pDockSite->m_hWnd : nullptr, nullptr, nullptr))
        return FALSE;
    return TRUE;
}

// Sizes the frame so that its client area fits the bar. The remembered floating size is used, and
// a missing width or height comes from the bar's natural size, limited to 800 by 600.
void CMiniDockFrameWnd::FitToBar() {
    if (!m_pBar || !m_pBar->IsWindow()) return;
    CSize size = m_pBar->m_sizeFloat;
    if (size.cx <= 0 || size.cy <= 0) {
        CSize natural = m_pBar->CalcFixedLayout(FALSE, (m_pBar->m_dwStyle & CBRS_ORIENT_VERT) == 0);
        if (size.cx <= 0) size.cx = std::min<LONG>(natural.cx, 800);
        if (size.cy <= 0) size.cy = std::min<LONG>(natural.cy, 600);
    }
    CRect w, c;
    GetWindowRect(&w);
    GetClientRect(&c);
    // The caption and borders are measured from the window itself: 108 by 90 around a client area
    // of 100 by 60 adds 8 and 30 to the bar's size.
    int extraX = w.Width() - c.Width(), extraY = w.Height() - c.Height();
    SetWindowPos(nullptr, 0, 0, size.cx + extraX, size.cy + extraY, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RecalcLayout();
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    // Acts only once the bar has really become a child, as m_pBar is set earlier than that.
    if (!m_pBar || !m_pBar->IsWindow() || m_pBar->GetParent() != this) return;
    CRect c;
    GetClientRect(&c);
    m_pBar->MoveWindow(&c, TRUE);
}

void CMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Zero sizes are not remembered; FitToBar would take them as no size at all. Other sizes,
    // including those the user drags, are kept for the next floating.
    if (m_pBar && m_pBar->IsWindow() && m_pBar->GetParent() == this && cx > 0 && cy > 0) {
        m_pBar->m_sizeFloat = CSize(cx, cy);
        RecalcLayout();
    }
}

void CMiniDockFrameWnd::OnClose() {
    // Closing hides the bar and its frame without destroying them, so ShowControlBar can bring
    // both back.
    if (m_pDockSite && m_pBar) m_pDockSite->ShowControlBar(m_pBar, FALSE, FALSE);
    else ShowWindow(SW_HIDE);
}

// ------------------------------------------------------------------ docking in frames

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    for (const auto& d : kDockBars) {
        if (!(d[1] & dwDockStyle & CBRS_ALIGN_ANY)) continue;
        // A side that already has its dock bar is skipped, so repeated calls can add sides without
        // doubling any.
        if (GetControlBar(d[0])) continue;
        auto* dock = new CDockBar;
        if (!dock->Create(this, WS_CHILD | WS_VISIBLE | d[1], d[0])) delete dock;
    }
}

// Finds bars by window id among those registered with this frame; a bar without a window is passed
// over. Id 0 finds nothing.
CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    if (nID == 0) return nullptr;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
    }
    return nullptr;
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    if (!pBar) return;
    CDockBar* dock = nullptr;
    if (nDockBarID) {
        dock = dynamic_cast<CDockBar*>(GetControlBar(nDockBarID));
    } else {
        // Without a side the bar goes to the side it is aligned to, as the class library does
        // (even a bar the user may not dock); else to the first side both accept.
        DWORD align = pBar->m_dwStyle & CBRS_ALIGN_ANY;
        for (const auto& d : kDockBars)
            if ((d[1] & CBRS_ALIGN_ANY) == align && (dock = dynamic_cast<CDockBar*>(GetControlBar(d[0]))) != nullptr)
                break;
        // The second pass runs only when the aligned side has no dock bar, and takes the first
        // side in table order that the bar accepts and that exists.
        for (const auto& d : kDockBars) {
            if (dock) break;
            if (!(pBar->m_dwDockStyle & d[1] & CBRS_ALIGN_ANY)) continue;
            dock = dynamic_cast<CDockBar*>(GetControlBar(d[0]));
        }
    }
    // Without a matching dock bar the bar stays where it is.
    if (!dock) return;
    dock->DockControlBar(pBar, lpRect);
    RecalcLayout();
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    if (!pBar) return;
    auto* mini = dynamic_cast<CMiniDockFrameWnd*>(pBar->GetParent());
    if (!mini) {
        mini = new CMiniDockFrameWnd;
        if (!mini->Create(this, pBar, point)) return;
        // Follows the frame's creation, so a failed creation leaves the bar docked as before.
        if (pBar->m_pDockBar) pBar->m_pDockBar->RemoveControlBar(pBar);
        bool visible = (pBar->GetStyle() & WS_VISIBLE) != 0;
        pBar->SetParent(mini);
        // The new orientation must be set before FitToBar, which reads it to ask for the bar's
        // natural size.
        pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | CBRS_FLOATING | (dwStyle & CBRS_ALIGN_ANY);
        mini->FitToBar();
        if (visible) mini->ShowWindow(SW_SHOWNA);
    } else {
        pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | CBRS_FLOATING | (dwStyle & CBRS_ALIGN_ANY);
        // A bar that already floats keeps its frame, which is only moved and fitted again.
        mini->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        mini->FitToBar();
    }
    // The bar may have left a dock bar, and this gives the freed space back to the pane.
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    (void)bDelay;
    if (!pBar || !pBar->m_hWnd) return;
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    // A floating bar and its small frame are shown and hidden together, otherwise an empty frame
    // would remain on screen.
    if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(pBar->GetParent())) {
        mini->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
        if (bShow) mini->RecalcLayout();
    }
    RecalcLayout();
    RequestIdleUpdate();
}

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving bars can lead back here through size messages; the flag makes such nested calls
    // return at once.
    if (m_bInRecalcLayout || !m_hWnd) return;
    m_bInRecalcLayout = TRUE;
    // The range covers every child id, so any child that answers WM_SIZEPARENT takes part, and the
    // window with the first pane's id fills what is left.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault, nullptr, nullptr, TRUE);
    m_bInRecalcLayout = FALSE;
}

// Nothing is put off: the layout runs within this call.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify) { RecalcLayout(bNotify); }
