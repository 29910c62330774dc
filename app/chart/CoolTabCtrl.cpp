/*
 * Draws a row of tabs along the top or bottom edge and shows one page window at a time. Layout
 * computes the tab rectangles that OnPaint draws and OnLButtonDown hit-tests, so it has to run
 * after a change of tabs, style, border or size. A click goes through SetCurSel, which hides the
 * old page and either shows the new one at once or starts the timer that moves it in step by step.
 * While a slide or a resize drag is under way m_bPageVisible is 0 and the background is not
 * erased.
 */
#include "CoolTabCtrl.h"

#include "GlobalPens.h"

namespace {
// The slide's step counter, shared by every strip: 10 is idle, 9..1 place the page, 0 ends.
int g_slideStep = 10;
// Pixels moved per step, a tenth of the page width; set on the first tick of a slide.
int g_slideSize = 0;

// A shortened caption loses "two characters": two single-byte ones or one wide one, as the
// platform's double-byte texts count them.
CString DropTwoCharacters(const CString& s) {
    std::string t = s.str();
    int units = 0;
    // The bytes are UTF-8, so the inner loop steps back over continuation bytes (10xxxxxx) and the
    // cut falls on the first byte of a character.
    while (!t.empty() && units < 2) {
        size_t start = t.size() - 1;
        while (start > 0 && (static_cast<unsigned char>(t[start]) & 0xC0) == 0x80) --start;
        // "ab" loses both letters, but a wide character followed by "a" loses both too: "a" brings
        // the count to 1, and the wide one then takes it to 3.
        units += static_cast<unsigned char>(t[start]) < 0x80 ? 1 : 2;
        t.resize(start);
    }
    return CString(t);
}
}  // namespace

BEGIN_MESSAGE_MAP(CCoolTabCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_TIMER()
    ON_WM_SIZING()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CCoolTabCtrl::CCoolTabCtrl() = default;

CCoolTabCtrl::~CCoolTabCtrl() {
    // Runs OnDestroy, which frees the tabs and empties the list, so the loop below then finds
    // nothing. It has to happen here, while this class's message handlers still apply.
    if (m_hWnd) DestroyWindow();
    // Items of a strip that never had a window.
    for (POSITION pos = m_list.GetHeadPosition(); pos;) delete static_cast<TabItem*>(m_list.GetNext(pos));
    m_list.RemoveAll();
}

BOOL CCoolTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The class gets no background brush because OnEraseBkgnd fills the background.
    // WS_CLIPCHILDREN keeps the strip's painting off the pages.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(cls, nullptr, dwStyle | WS_CHILD | WS_CLIPCHILDREN, rect, pParentWnd, nID);
}

int CCoolTabCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // Layout measures captions with this font and OnPaint draws with it, so both must select the
    // same one or the tab widths will not match the text.
    m_font.CreateFont(-12, 0, 0, 0, 400, 0, 0, 0, GB2312_CHARSET, 3, 2, 1, 2, "Arial");
    SetFont(&m_font);
    return 0;
}

void CCoolTabCtrl::OnDestroy() {
    for (POSITION pos = m_list.GetHeadPosition(); pos;) {
        auto* item = static_cast<TabItem*>(m_list.GetNext(pos));
        // An owned page's window goes before its object is deleted. Pages that are not owned stay
        // the responsibility of whoever added them.
        if (item->bOwned && item->pWnd) {
            item->pWnd->DestroyWindow();
            delete item->pWnd;
        }
        delete item;
    }
    m_list.RemoveAll();
    m_font.DeleteObject();
    CWnd::OnDestroy();
}

void CCoolTabCtrl::AddTab(CWnd* pWnd, LPCTSTR caption, HICON hIcon, BOOL bOwned) {
    auto* item = new TabItem;
    item->pWnd = pWnd;
    item->bOwned = bOwned ? 1 : 0;
    item->caption = caption ? caption : "";
    item->hIcon = hIcon;
    m_list.AddTail(item);
    // A page stays hidden until its tab is selected; adding a tab does not select it, not even the
    // first.
    if (pWnd && pWnd->m_hWnd) pWnd->ShowWindow(SW_HIDE);
    if (m_hWnd) {
        Layout();
        Invalidate();
    }
}

CCoolTabCtrl::TabItem* CCoolTabCtrl::GetTab(int nIndex) const {
    // The initial selection of -1 and an index past the end both give null, which callers rely on.
    POSITION pos = nIndex >= 0 ? m_list.FindIndex(nIndex) : nullptr;
    return pos ? static_cast<TabItem*>(m_list.GetAt(pos)) : nullptr;
}

CRect CCoolTabCtrl::GetPageRect() const {
    CRect r;
    GetClientRect(&r);
    // Keeps 23 pixels for the tabs and 2 on the other sides, then room for the border. With tabs
    // below, border 1 and a 200 by 100 client area, (2, 2, 198, 77) shrinks to (4, 4, 196, 75).
    if (m_nStyle & kTabStripTop) r = CRect(r.left + 2, r.top + 23, r.right - 2, r.bottom - 2);
    else r = CRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 23);
    r.DeflateRect(m_nBorder + 1, m_nBorder + 1);
    return r;
}

void CCoolTabCtrl::Layout() {
    int n = GetTabCount();
    if (n == 0 || !m_hWnd) return;
    CRect strip;
    GetWindowRect(&strip);
    ScreenToClient(&strip);
    if (m_nStyle & kTabStripTop) strip = CRect(strip.left + 2, strip.top, strip.right - 6, strip.top + 23);
    else strip = CRect(strip.left + 6, strip.bottom - 23, strip.right - 6, strip.bottom - 1);
    CClientDC dc(this);
    CFont* old = dc.SelectObject(&m_font);
    std::vector<int> natural;
    int total = 0;
    for (int i = 0; i < n; ++i) {
        TabItem* item = GetTab(i);
        // Without equal widths a tab takes its caption plus 9 pixels of margin, and 18 more for an
        // icon.
        int w = (m_nStyle & kTabEqualWidth) ? strip.Width() / n
                                            : dc.GetTextExtent(item->caption).cx + 9 + (item->hIcon ? 18 : 0);
        natural.push_back(w);
        total += w;
    }
    dc.SelectObject(old);
    int x = strip.left;
    for (int i = 0; i < n; ++i) {
        GetTab(i)->rect = CRect(x, strip.top, x + natural[static_cast<size_t>(i)] - 1, strip.bottom);
        x += natural[static_cast<size_t>(i)];
    }
    if (total > strip.Width()) {
        // Too wide: a tab keeps its width only while the tab before it got at least as much.
        x = strip.left;
        // The first tab is compared with the last one's natural width. For widths 100, 40 and 90
        // in a strip of 200: 90 < 100 gives 200 / 3 = 66, then 66 >= 40 keeps 40, then 40 < 90
        // gives 66 again.
        int previous = natural.back();
        for (int i = 0; i < n; ++i) {
            int want = natural[static_cast<size_t>(i)];
            int w = previous >= want ? want : strip.Width() / n;
            GetTab(i)->rect = CRect(x, strip.top, x + w, strip.bottom);
            x += w + 1;
            previous = w;
        }
    }
    CRect page = GetPageRect();
    for (int i = 0; i < n; ++i)
        if (CWnd* w = GetTab(i)->pWnd; w && w->m_hWnd) w->MoveWindow(&page);
}

CString CCoolTabCtrl::FitCaption(CDC* dc, const CString& caption, int width) {
    CString text = caption;
    int cuts = 0;
    // Stops after ten cuts even if the text is still too wide. The width is measured without the
    // dots, so a shortened caption gives up two more characters for them: if "ABCDEF" is the first
    // cut that fits, "ABCD..." is drawn.
    while (cuts < 10 && !text.IsEmpty() && dc->GetTextExtent(text).cx > width) {
        text = DropTwoCharacters(text);
        ++cuts;
    }
    if (cuts > 0) text = DropTwoCharacters(text) + "...";
    return text;
}

void CCoolTabCtrl::OnPaint() {
    CPaintDC dc(this);
    dc.SetBkMode(TRANSPARENT);
    CFont* oldFont = dc.SelectObject(&m_font);
    CPen* oldPen = dc.SelectObject(&g_penSysColor[kPenWhite]);
    bool top = (m_nStyle & kTabStripTop) != 0;
    CRect frame = GetPageRect();
    // Undoes the border deflation in GetPageRect, so the frame lies just outside the page window.
    frame.InflateRect(m_nBorder + 1, m_nBorder + 1);
    dc.Draw3dRect(&frame, RGB(255, 255, 255), RGB(0, 0, 0));
    if (m_nBorder == 2) {
        CRect inner = frame;
        inner.DeflateRect(1, 1);
        dc.Draw3dRect(&inner, GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));
    }
    for (int i = 0; i < GetTabCount(); ++i) {
        TabItem* item = GetTab(i);
        CRect r = item->rect;
        bool selected = i == m_nSelect;
        // The selected tab joins the page over its border.
        if (selected) {
            if (top) r.bottom += 2;
            else r.top -= 2;
        }
        // Filling after the frame was drawn lets the enlarged selected tab wipe out the border
        // beneath it, which makes tab and page look joined.
        dc.FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
        if (top) {
            dc.SelectObject(&g_penSysColor[kPenWhite]);
            dc.MoveTo(r.left, r.bottom - 1);
            dc.LineTo(r.left, r.top + 2);
            dc.LineTo(r.left + 2, r.top);
            dc.LineTo(r.right - 2, r.top);
            dc.SelectObject(&g_penSysColor[kPenBlack]);
            dc.MoveTo(r.right - 2, r.top);
            dc.LineTo(r.right, r.top + 2);
            dc.LineTo(r.right, r.bottom);
            dc.SelectObject(&g_penSysColor[kPenButtonShadow]);
            dc.MoveTo(r.right - 1, r.top + 2);
            dc.LineTo(r.right - 1, r.bottom);
        } else {
            dc.SelectObject(&g_penSysColor[kPenWhite]);
            dc.MoveTo(r.left, r.top);
            dc.LineTo(r.left, r.bottom - 2);
            dc.LineTo(r.left + 2, r.bottom);
            dc.SelectObject(&g_penSysColor[kPenBlack]);
            dc.MoveTo(r.left + 2, r.bottom - 1);
            dc.LineTo(r.right - 2, r.bottom - 1);
            dc.LineTo(r.right, r.bottom - 3);
            dc.LineTo(r.right, r.top - 1);
            dc.SelectObject(&g_penSysColor[kPenButtonShadow]);
            dc.MoveTo(r.left + 2, r.bottom - 2);
            dc.LineTo(r.right - 2, r.bottom - 2);
            dc.MoveTo(r.right - 1, r.bottom - 3);
            dc.LineTo(r.right - 1, r.top - 1);
        }
        int x = r.left + 5;
        // An icon is left out when the tab has no room for its 16 pixels, and the caption then
        // starts at the left margin.
        if (item->hIcon && r.Width() - 5 > 16) {
            ::DrawIconEx(dc.GetSafeHdc(), r.left + 5, r.top + 3, item->hIcon, 16, 16, 0, nullptr, DI_NORMAL);
            x += 18;
        }
        CRect text(x, r.top, r.right - 2, r.bottom);
        CString caption = FitCaption(&dc, item->caption, text.Width());
        dc.DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldFont);
}

BOOL CCoolTabCtrl::OnEraseBkgnd(CDC* pDC) {
    if (!m_bPageVisible || !pDC) return TRUE;  // a sliding page is not wiped
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

void CCoolTabCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    for (int i = 0; i < GetTabCount(); ++i) {
        if (GetTab(i)->rect.PtInRect(point)) {
            SetCurSel(i);
            // SetCurSel does not repaint the tabs, so the new selection shows only after this.
            Invalidate();
            break;
        }
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CCoolTabCtrl::SetCurSel(int nIndex) {
    if (nIndex == m_nSelect) return;
    if (TabItem* cur = GetTab(m_nSelect); cur && cur->pWnd && cur->pWnd->m_hWnd) cur->pWnd->ShowWindow(SW_HIDE);
    TabItem* item = GetTab(nIndex);
    if (!item || !item->pWnd) return;
    // Must be set before the timer starts, since OnTimer finds the page to move through m_nSelect.
    // When sliding, the page is first shown by the first tick.
    m_nSelect = nIndex;
    if (m_nStyle & kTabSlide) {
        SetTimer(kSlideTimer, 15, nullptr);
    } else if (item->pWnd->m_hWnd) {
        item->pWnd->MoveWindow(GetPageRect());
        item->pWnd->ShowWindow(SW_SHOW);
    }
}

void CCoolTabCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kSlideTimer) {
        CWnd::OnTimer(nIDEvent);
        return;
    }
    TabItem* item = GetTab(m_nSelect);
    CWnd* page = item ? item->pWnd : nullptr;
    CRect pr = GetPageRect();
    int w = pr.Width();
    // A slide takes eleven ticks. For a page 300 wide the first sets the step to 30 and the left
    // edge to 11 - 300 = -289, the next nine move it from 1 - 270 = -269 to 1 - 30 = -29, and the
    // last puts the page in its final rectangle.
    if (g_slideStep == 10) {
        g_slideSize = w / 10;
        m_bPageVisible = 0;
        if (page) {
            page->MoveWindow(11 - w, pr.top, w - 1, pr.Height());
            page->ShowWindow(SW_SHOW);
        }
        g_slideStep = 9;
    } else if (g_slideStep >= 1) {
        if (page) page->MoveWindow(1 - g_slideStep * g_slideSize, pr.top, w - 1, pr.Height());
        --g_slideStep;
    } else {
        g_slideStep = 10;
        KillTimer(kSlideTimer);
        m_bPageVisible = 1;
        if (page) page->MoveWindow(&pr);
    }
}

void CCoolTabCtrl::OnSizing(UINT nSide, LPRECT lpRect) {
    CWnd::OnSizing(nSide, lpRect);
    // Suppresses erasing during the drag; OnSize turns it on again.
    m_bPageVisible = 0;
    Layout();
}

void CCoolTabCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    m_bPageVisible = 1;
    Layout();
    Invalidate();
}

BOOL CCoolTabCtrl::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The pages' notifications go on to the strip's parent.
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, wParam, lParam);
    // The parent's answer is dropped: the page gets 0, and TRUE ends the handling here.
    if (pResult) *pResult = 0;
    return TRUE;
}
