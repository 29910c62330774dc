// The status bar: panes of text along the bottom of a frame, the first one stretching and
// carrying the frame's messages, the others fed by the program and by update handlers.
#include "Bars.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps a row of text panes, works out their rectangles, and paints and updates them.
// SetIndicators builds the pane list and measures it with the font made in CreateEx, so the window
// must exist first. Rectangles are not stored: PaneRects derives them from the pane list and
// client width whenever painting or invalidation needs them. Update handlers reach a pane through
// CStatusCmdUI, which turns enable, check and text calls into pane styles and text. The window
// text messages read and write the first separator pane.
constexpr int kPaneGap = 2;
// Covers the 3 pixels DoPaint takes off each side of a pane's text.
constexpr int kPanePadding = 6;

// Maps command states onto the pane at m_nIndex: disabled sets SBPS_DISABLED, which hides the
// text, and checked sets SBPS_POPOUT, which draws the border raised. The pane setters return early
// when nothing changes, so repeated updates cause no repaint.
class CStatusCmdUI : public CCmdUI {
public:
    CStatusBar* bar = nullptr;
    void Enable(BOOL bOn) override {
        // Records that a handler has decided the state, as CCmdUI expects of an override.
        m_bEnableChanged = TRUE;
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_DISABLED;
        if (!bOn) style |= SBPS_DISABLED;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
    }
    void SetCheck(int nCheck) override {
        UINT style = bar->GetPaneStyle(static_cast<int>(m_nIndex)) & ~SBPS_POPOUT;
        if (nCheck) style |= SBPS_POPOUT;
        bar->SetPaneStyle(static_cast<int>(m_nIndex), style);
    }
    void SetRadio(BOOL bOn) override { SetCheck(bOn ? 1 : 0); }
    void SetText(LPCTSTR lpszText) override { bar->SetPaneText(static_cast<int>(m_nIndex), lpszText); }
};

}  // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_MESSAGE(WM_SETTEXT, &CStatusBar::OnSetText)
    ON_MESSAGE(WM_GETTEXT, &CStatusBar::OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, &CStatusBar::OnGetTextLength)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() {
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyTopBorder = 2;
    m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID) {
    // The font is made once and kept, so a second call does not create it again.
    if (!m_font.m_hObject) {
        LOGFONT lf{};
        ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
        m_font.CreateFontIndirect(&lf);
    }
    if (!CreateBarWindow(0, nullptr, dwStyle, pParentWnd, nID)) return FALSE;
    SetFont(&m_font);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    // Text height plus 8 pixels for the borders and space around it; a font 13 high with no
    // external leading gives 21.
    m_cyHeight = tm.tmHeight + tm.tmExternalLeading + 8;
    return TRUE;
}

// Replaces all panes. A null array yields nIDCount separator panes, to be set up later with
// SetPaneInfo. An id without text still gets its pane, but the result becomes FALSE. A negative
// count fails before the old panes are touched.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (nIDCount < 0) return FALSE;
    m_panes.clear();
    BOOL ok = TRUE;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    for (int i = 0; i < nIDCount; ++i) {
        Pane p;
        p.id = lpIDArray ? lpIDArray[i] : ID_SEPARATOR;
        if (p.id != ID_SEPARATOR) {
            p.text = platform::AfxText(p.id);
            if (p.text.IsEmpty()) ok = FALSE;
            // The width is fixed from this text; SetPaneText does not change it, and longer text
            // is cut with an ellipsis when drawn.
            p.cxText = dc.GetTextExtent(p.text).cx;
        }
        m_panes.push_back(p);
    }
    dc.SelectObject(old);
    // The first plain pane stretches, as the class library does it.
    if (!m_panes.empty() && m_panes[0].id == ID_SEPARATOR) {
        m_panes[0].style |= SBPS_STRETCH | SBPS_NOBORDERS;
    }
    Invalidate();
    // The frame may need to place the bar anew, since CalcFixedLayout depends on the panes.
    if (CFrameWnd* f = GetDockingFrame()) f->RecalcLayout();
    return ok;
}

// Returns the first match, so with several separators ID_SEPARATOR gives the leftmost one.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind) return static_cast<int>(i);
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    // The range check comes before the cast to size_t, which would turn a negative index into a
    // huge one.
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    return m_panes[static_cast<size_t>(nIndex)].id;
}

// Gives one rectangle per pane, in pane order. Fixed panes take their text width plus padding, and
// stretching panes share what is left. With a client 304 wide, no side borders, one stretching
// pane and text widths 34 and 24, the inside is 300, fixed is 40 + 30 + 3 * 2 = 76 and extra is
// 224: the panes span 2 to 226, 228 to 268 and 270 to 300.
void CStatusBar::PaneRects(std::vector<CRect>* out) const {
    out->clear();
    CRect client;
    GetClientRect(&client);
    CRect inside = client;
    inside.top += m_cyTopBorder;
    inside.bottom -= m_cyBottomBorder;
    inside.left += m_cxLeftBorder + kPaneGap;
    inside.right -= m_cxRightBorder + kPaneGap;
    int fixed = 0, stretch = 0;
    for (const Pane& p : m_panes) {
        if (p.style & SBPS_STRETCH) ++stretch;
        else fixed += p.cxText + kPanePadding;
        fixed += kPaneGap;
    }
    // In a window too narrow for the fixed panes the stretching ones shrink to zero width, and the
    // rest may run past the right edge.
    int extra = std::max(0, inside.Width() - fixed);
    int x = inside.left;
    for (const Pane& p : m_panes) {
        int w = (p.style & SBPS_STRETCH) ? (stretch ? extra / stretch : 0) : p.cxText + kPanePadding;
        out->emplace_back(x, inside.top, x + w, inside.bottom);
        x += w + kPaneGap;
    }
}

// A bad index gives an empty rectangle.
void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    if (!lpRect) return;
    std::vector<CRect> rects;
    PaneRects(&rects);
    *lpRect = nIndex >= 0 && nIndex < static_cast<int>(rects.size()) ? rects[static_cast<size_t>(nIndex)] : CRect();
}

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return CString();
    return m_panes[static_cast<size_t>(nIndex)].text;
}

// Null counts as empty text. Setting the text already shown succeeds without a repaint, and
// bUpdate FALSE stores the text without asking for one.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    CString text = lpszNewText ? lpszNewText : "";
    if (p.text == text) return TRUE;
    p.text = text;
    if (bUpdate) {
        CRect r;
        GetItemRect(nIndex, &r);
        InvalidateRect(&r, TRUE);
    }
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        cxWidth = 0;
        return;
    }
    const Pane& p = m_panes[static_cast<size_t>(nIndex)];
    nID = p.id;
    nStyle = p.style;
    cxWidth = p.cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    bool changed = p.id != nID || p.style != nStyle || p.cxText != cxWidth;
    p.id = nID;
    p.style = nStyle;
    p.cxText = cxWidth;
    // A new width or stretch style moves the neighbouring panes, so the whole bar is invalidated.
    if (changed) Invalidate();
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetCount()) return 0;
    return m_panes[static_cast<size_t>(nIndex)].style;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    Pane& p = m_panes[static_cast<size_t>(nIndex)];
    if (p.style == nStyle) return;
    // XOR leaves the bits that differ, so resize is true just when SBPS_STRETCH is switched on or
    // off. Other styles change the look of this pane alone, and its rectangle is enough.
    bool resize = ((p.style ^ nStyle) & SBPS_STRETCH) != 0;
    p.style = nStyle;
    if (resize) {
        Invalidate();
    } else {
        CRect r;
        GetItemRect(nIndex, &r);
        InvalidateRect(&r, TRUE);
    }
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    (void)bHorz;
    int width = 0;
    for (const Pane& p : m_panes) width += p.cxText + kPanePadding + kPaneGap;
    // A stretching bar asks for 32767 so that it fills the row. The height of 20 serves until
    // CreateEx has measured the font.
    return CSize(bStretch ? 32767 : width, m_cyHeight > 0 ? m_cyHeight : 20);
}

void CStatusBar::DoPaint(CDC* pDC) {
    CControlBar::DoPaint(pDC);
    std::vector<CRect> rects;
    PaneRects(&rects);
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    CFont* old = pDC->SelectObject(&m_font);
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = rects[i];
        if (!(p.style & SBPS_NOBORDERS)) {
            // Swapping the two colours turns the border over: light at the top left looks raised,
            // dark there looks sunken, which is the normal state.
            if (p.style & SBPS_POPOUT) pDC->Draw3dRect(&r, hi, sh);
            else pDC->Draw3dRect(&r, sh, hi);
        }
        // A disabled pane shows no text.
        if (p.style & SBPS_DISABLED) continue;
        CRect t = r;
        // Taking 3 pixels off both sides leaves exactly cxText for a fixed pane's text.
        t.DeflateRect(3, 1);
        pDC->DrawText(p.text, &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    pDC->SelectObject(old);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL) {
    CStatusCmdUI state;
    state.bar = this;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    // The loop counts in state.m_nIndex itself, because the CStatusCmdUI methods use it to find
    // their pane.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // Panes are never disabled for lack of a handler; the message pane has none.
        if (state.m_nID != ID_SEPARATOR) state.DoUpdate(pTarget, FALSE);
    }
}

// The window text of a status bar is its first pane's, as the frame's messages use it.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    // The pane is found by id and need not be at index 0; without a separator pane the message
    // fails.
    int index = CommandToIndex(ID_SEPARATOR);
    if (index < 0) return FALSE;
    return SetPaneText(index, reinterpret_cast<LPCTSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    int index = CommandToIndex(ID_SEPARATOR);
    CString text = index >= 0 ? GetPaneText(index) : CString();
    auto* buf = reinterpret_cast<char*>(lParam);
    int n = static_cast<int>(wParam);
    if (!buf || n <= 0) return 0;
    // Leaves room for the terminator, so a buffer of 1 receives an empty text and the result is 0.
    int len = std::min(text.GetLength(), n - 1);
    std::memcpy(buf, text.GetString(), static_cast<size_t>(len));
    buf[len] = 0;
    return len;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    int index = CommandToIndex(ID_SEPARATOR);
    // Reads the same pane as OnGetText, so a buffer of this length plus one holds the whole text.
    return index >= 0 ? GetPaneText(index).GetLength() : 0;
}
