// The grid on screen: sizes, scrolling, drawing, the mouse and the keyboard, and editing in place.
#include "GridPrivate.h"
#include "WndState.h"

#include <QGuiApplication>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

using namespace platform::ui::grid;

namespace platform::ui::grid {
// Measures, lays out and paints a table with fixed header rows and columns, and turns scrolling,
// mouse and keys into changes of focus, selection and cell text. Scroll positions count rows and
// columns after the fixed ones, not pixels, so drawing and hit testing both walk the fixed items
// first and then continue at fixed plus scroll. A size change only marks the layout dirty; the
// next call that needs geometry runs UpdateScrollBars. Focus moves go through MoveFocusTo, and
// edits run from EditCell to OnEndInPlaceEdit. Both notify the owner, whose handler may destroy
// the window or change the table, so window and cell are checked again afterwards.
bool ShiftHeld() { return (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0; }
bool ControlHeld() { return (QGuiApplication::keyboardModifiers() & Qt::ControlModifier) != 0; }
}  // namespace platform::ui::grid

// ------------------------------------------------------------------ window set-up

int CGridCtrl::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    SetUpWindow();
    return 0;
}

// An existing window attached to the grid is set up here, a newly created one in OnCreate.
// SetUpWindow tolerates running twice for the same window, because it makes only the scroll bars
// that are missing.
void CGridCtrl::PreSubclassWindow() {
    CWnd::PreSubclassWindow();
    SetUpWindow();
}

// Resets what belongs to the window, not to the table: sizes set for single rows and columns
// survive. Clearing m_bDestroying lets a grid whose earlier window was destroyed notify its owner
// again.
void CGridCtrl::SetUpWindow() {
    m_bDestroying = false;
    m_nDefRowHeight = m_nDefColWidth = 0;  // the window's font decides them from now on
    // A plain child window takes no focus; the grid takes it by click and by Tab.
    if (m_pState && m_pState->widget) m_pState->widget->setFocusPolicy(Qt::StrongFocus);
    // A bar object can outlive its window, so the handle is tested as well as the pointer. The
    // bars start with an empty rectangle; UpdateScrollBars gives them their place.
    if (!m_pVScroll || !m_pVScroll->GetSafeHwnd()) {
        m_pVScroll = std::make_unique<CScrollBar>();
        m_pVScroll->Create(WS_CHILD | SBS_VERT, CRect(0, 0, 0, 0), this, kVScrollId);
    }
    if (!m_pHScroll || !m_pHScroll->GetSafeHwnd()) {
        m_pHScroll = std::make_unique<CScrollBar>();
        m_pHScroll->Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 0, 0), this, kHScrollId);
    }
    m_bVBar = m_bHBar = false;
    ClampFocusAndSelection();
    UpdateScrollBars();
    Invalidate();
}

void CGridCtrl::OnDestroy() {
    // An edit in progress keeps its text; nobody is told any more.
    m_bDestroying = true;
    // The flag has to be set before this call: OnEndInPlaceEdit tests it to store the text without
    // asking the owner and to return before redrawing or moving the focus.
    EndEditing();
    m_mouseMode = MouseMode::None;
    CWnd::OnDestroy();
}

// Measuring, painting and the edit control all take their font from here, so a column sized to its
// text also fits when drawn. The order is the grid's own font, the parent's, then the stock GUI
// font.
CFont* CGridCtrl::GridFont() const {
    if (CFont* f = GetFont()) return f;
    if (CWnd* parent = GetParent())
        if (CFont* f = parent->GetFont()) return f;
    return CFont::FromHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

// Computed on first need; a row height of 0 means "not measured yet". The lower limits keep both
// results positive, so the test at the top holds after one run. With a text height of 16, no
// leading and a vertical margin of 1, for example, a row gets 16 + 2 + 4 = 22 pixels.
void CGridCtrl::EnsureDefaultSizes() const {
    if (m_nDefRowHeight > 0) return;
    // A null window gives a DC for the whole screen, so measuring does not depend on the grid
    // having a window.
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(GridFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    m_nDefRowHeight = std::max<int>(tm.tmHeight + tm.tmExternalLeading + 2 * kVerticalMargin + 4, 8);
    m_nDefColWidth = std::max<int>(tm.tmAveCharWidth * 10 + 2 * m_nMargin + 2, 16);
}

// ------------------------------------------------------------------ sizes

int CGridCtrl::GetRowHeight(int nRow) const {
    // Returns -1 for a row that does not exist. A negative stored height means "use the default",
    // while 0 is a real height and hides the row.
    if (nRow < 0 || nRow >= GetRowCount()) return -1;
    int h = m_rows[static_cast<size_t>(nRow)].height;
    if (h >= 0) return h;
    EnsureDefaultSizes();
    return m_nDefRowHeight;
}

int CGridCtrl::GetColumnWidth(int nCol) const {
    // Follows the same rules as GetRowHeight: -1 outside the table, a negative stored width stands
    // for the default, and 0 hides the column.
    if (nCol < 0 || nCol >= m_nCols) return -1;
    int w = m_colWidths[static_cast<size_t>(nCol)];
    if (w >= 0) return w;
    EnsureDefaultSizes();
    return m_nDefColWidth;
}

void CGridCtrl::AfterSizeChange() {
    // Without a window there is nothing to lay out; SetUpWindow does it when one arrives.
    // Otherwise the work is only marked as due, so a loop over many rows or columns costs one
    // layout instead of one per change.
    if (!m_hWnd) return;
    m_bLayoutDirty = true;
    Invalidate();
}

// The cast lets const geometry queries bring a stale layout up to date first. Without it they
// would answer with old scroll positions and bar flags.
void CGridCtrl::EnsureLayout() const {
    if (m_bLayoutDirty && m_hWnd) const_cast<CGridCtrl*>(this)->UpdateScrollBars();
}

BOOL CGridCtrl::SetRowHeight(int nRow, int height) {
    // Negative heights are refused because a negative stored value stands for the default height;
    // 0 is accepted.
    if (nRow < 0 || nRow >= GetRowCount() || height < 0) return FALSE;
    m_rows[static_cast<size_t>(nRow)].height = height;
    AfterSizeChange();
    return TRUE;
}

BOOL CGridCtrl::SetColumnWidth(int nCol, int width) {
    if (nCol < 0 || nCol >= m_nCols || width < 0) return FALSE;
    m_colWidths[static_cast<size_t>(nCol)] = width;
    AfterSizeChange();
    return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const {
    int h = 0;
    for (int r = 0; r < m_nFixedRows; ++r) h += GetRowHeight(r);
    return h;
}

int CGridCtrl::GetFixedColumnWidth() const {
    int w = 0;
    for (int c = 0; c < m_nFixedCols; ++c) w += GetColumnWidth(c);
    return w;
}

// Visits every row, fixed ones included, so the cost grows with the table. UpdateScrollBars
// compares the sum with the client height to decide whether a vertical bar is needed.
int CGridCtrl::GetVirtualHeight() const {
    int h = 0;
    for (int r = 0; r < GetRowCount(); ++r) h += GetRowHeight(r);
    return h;
}

int CGridCtrl::GetVirtualWidth() const {
    int w = 0;
    for (int c = 0; c < m_nCols; ++c) w += GetColumnWidth(c);
    return w;
}

// The width is that of the widest line, the height is the number of lines times the line height.
// Empty text counts as one line, and a trailing line break adds one: "ab\r\n" is measured as "ab"
// and "", two lines.
CSize CGridCtrl::TextExtent(CDC& dc, const CString& text) const {
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    CSize size(0, 0);
    std::string s = text.str();
    size_t start = 0;
    int lines = 0;
    while (true) {
        size_t end = s.find('\n', start);
        std::string line = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Text may hold CR LF pairs; a CR left at the end of the line would be measured as a
        // character.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        CSize e = dc.GetTextExtent(line.c_str(), static_cast<int>(line.size()));
        size.cx = std::max(size.cx, e.cx);
        ++lines;
        if (end == std::string::npos) break;
        // After a final line break start equals the length of the string. substr allows that and
        // yields an empty last line.
        start = end + 1;
    }
    size.cy = lines * lineHeight;
    return size;
}

// Fits the column to its widest text, header rows included, because it walks all of m_rows. With a
// widest text of 50 pixels and m_nMargin of 4 the column becomes 50 + 8 + 2 = 60. Each row is
// expected to hold a cell for every column.
BOOL CGridCtrl::AutoSizeColumn(int nCol) {
    if (nCol < 0 || nCol >= m_nCols) return FALSE;
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(GridFont());
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    int width = tm.tmAveCharWidth * 2;  // an empty column stays wide enough to click
    for (const Row& row : m_rows)
        width = std::max<int>(width, TextExtent(dc, row.cells[static_cast<size_t>(nCol)].GetText()).cx);
    dc.SelectObject(old);
    // Margins on both sides, and the pixel of the grid line or the header's edge on each side.
    m_colWidths[static_cast<size_t>(nCol)] = width + 2 * m_nMargin + 2;
    AfterSizeChange();
    return TRUE;
}

void CGridCtrl::AutoSizeColumns() {
    for (int c = 0; c < m_nCols; ++c) AutoSizeColumn(c);
}

BOOL CGridCtrl::AutoSizeRow(int nRow) {
    if (nRow < 0 || nRow >= GetRowCount()) return FALSE;
    CClientDC dc(nullptr);
    CFont* old = dc.SelectObject(GridFont());
    int height = 0;
    for (const CGridCell& cell : m_rows[static_cast<size_t>(nRow)].cells)
        height = std::max<int>(height, TextExtent(dc, cell.GetText()).cy);
    // A row without cells still gets the height of one text line, since TextExtent counts empty
    // text as a line.
    if (m_rows[static_cast<size_t>(nRow)].cells.empty()) height = TextExtent(dc, CString()).cy;
    dc.SelectObject(old);
    m_rows[static_cast<size_t>(nRow)].height = height + 2 * kVerticalMargin + 2;
    AfterSizeChange();
    return TRUE;
}

void CGridCtrl::AutoSizeRows() {
    for (int r = 0; r < GetRowCount(); ++r) AutoSizeRow(r);
}

void CGridCtrl::AutoSize() {
    AutoSizeColumns();
    AutoSizeRows();
}

// ------------------------------------------------------------------ geometry

CRect CGridCtrl::DataArea() const {
    // The client area less the scroll bars that are showing, or an empty rectangle without a
    // window. The layout is settled before the bar flags are read, because a pending size change
    // can switch a bar on or off.
    CRect r(0, 0, 0, 0);
    if (!m_hWnd) return r;
    EnsureLayout();
    GetClientRect(&r);
    // The maximum keeps the rectangle from turning inside out when the client area is narrower
    // than the bar.
    if (m_bVBar) r.right = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    if (m_bHBar) r.bottom = std::max(r.top, r.bottom - GetSystemMetrics(SM_CYHSCROLL));
    return r;
}

// Gives the top in client coordinates, or INT_MIN for a row scrolled away above. With one fixed
// row and a scroll position of 3, the first scrolling row in sight is 4: row 5 starts at the fixed
// height plus the height of row 4, and rows 1 to 3 give INT_MIN. Rows below the visible area still
// get a position.
int CGridCtrl::RowTop(int nRow) const {
    EnsureLayout();
    int y = 0;
    if (nRow < m_nFixedRows) {
        for (int r = 0; r < nRow; ++r) y += GetRowHeight(r);
        return y;
    }
    int first = m_nFixedRows + m_nVScroll;
    if (nRow < first) return INT_MIN;
    y = GetFixedRowHeight();
    for (int r = first; r < nRow; ++r) y += GetRowHeight(r);
    return y;
}

// Works like RowTop: fixed columns never move, columns scrolled off to the left give INT_MIN, and
// those past the right edge still get a position.
int CGridCtrl::ColumnLeft(int nCol) const {
    EnsureLayout();
    int x = 0;
    if (nCol < m_nFixedCols) {
        for (int c = 0; c < nCol; ++c) x += GetColumnWidth(c);
        return x;
    }
    int first = m_nFixedCols + m_nHScroll;
    if (nCol < first) return INT_MIN;
    x = GetFixedColumnWidth();
    for (int c = first; c < nCol; ++c) x += GetColumnWidth(c);
    return x;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) const {
    // Fails for cells scrolled away above or to the left, but succeeds for cells beyond the right
    // or bottom edge. Use VisibleCellRect where the cell has to be in sight.
    if (!pRect || !IsValid(nRow, nCol)) return FALSE;
    int top = RowTop(nRow), left = ColumnLeft(nCol);
    if (top == INT_MIN || left == INT_MIN) return FALSE;
    *pRect = RECT{left, top, left + GetColumnWidth(nCol), top + GetRowHeight(nRow)};
    return TRUE;
}

bool CGridCtrl::VisibleCellRect(int nRow, int nCol, CRect* rect) const {
    if (!m_hWnd || !IsValid(nRow, nCol)) return false;
    CRect area = DataArea();
    // Walk only as far as the area reaches.
    auto edge = [](int index, int fixed, int first, int limit, auto sizeOf, int* pos) {
        // The sum stops once it reaches the limit, so a far-off row in a long table is rejected
        // without adding up all the rows before it. The position stored then is not the true one,
        // but the result is false and the caller drops it.
        int p = 0;
        if (index < fixed) {
            for (int i = 0; i < index; ++i) p += sizeOf(i);
        } else {
            if (index < first) return false;
            for (int i = 0; i < fixed; ++i) p += sizeOf(i);
            for (int i = first; i < index && p < limit; ++i) p += sizeOf(i);
        }
        *pos = p;
        return p < limit;
    };
    int top = 0, left = 0;
    if (!edge(nRow, m_nFixedRows, m_nFixedRows + m_nVScroll, area.bottom, [this](int r) { return GetRowHeight(r); },
              &top) ||
        !edge(nCol, m_nFixedCols, m_nFixedCols + m_nHScroll, area.right, [this](int c) { return GetColumnWidth(c); },
              &left))
        return false;
    *rect = CRect(left, top, left + GetColumnWidth(nCol), top + GetRowHeight(nRow));
    return rect->right > area.left && rect->bottom > area.top;
}

BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) const {
    CRect cell;
    // A cell that is only partly in sight counts as visible.
    return VisibleCellRect(nRow, nCol, &cell);
}

// Returns an invalid id for points on a scroll bar, outside the client area or past the last row
// or column. It walks the items in the order OnPaint places them, so the cell found is the one
// drawn there.
CCellID CGridCtrl::GetCellFromPt(CPoint point) const {
    CRect area = DataArea();
    if (!area.PtInRect(point)) return CCellID();
    // An item ends just before its edge, so an item of size 0 can never be hit. With a fixed row
    // of 20 and scrolling rows of 18, position 20 is not below 20 but is below 38, which gives the
    // first scrolling row.
    auto find = [](int pos, int fixed, int first, int count, auto sizeOf) {
        int edge = 0;
        for (int i = 0; i < fixed; ++i) {
            edge += sizeOf(i);
            if (pos < edge) return i;
        }
        for (int i = first; i < count; ++i) {
            edge += sizeOf(i);
            if (pos < edge) return i;
        }
        return -1;
    };
    int row = find(point.y, m_nFixedRows, m_nFixedRows + m_nVScroll, GetRowCount(),
                   [this](int r) { return GetRowHeight(r); });
    int col = find(point.x, m_nFixedCols, m_nFixedCols + m_nHScroll, m_nCols,
                   [this](int c) { return GetColumnWidth(c); });
    if (row < 0 || col < 0) return CCellID();
    return CCellID(row, col);
}

int CGridCtrl::ColumnDividerAt(CPoint point) const {
    // Column widths can be dragged only in the fixed rows; without any there is no divider to
    // find.
    if (m_nFixedRows == 0 || point.y < 0 || point.y >= GetFixedRowHeight()) return -1;
    CRect area = DataArea();
    int x = 0;
    // Adds the column's width to the shared x, so it must be called once per column and in display
    // order. A right edge at 100 is caught from 97 to 102. Where the zones of narrow columns
    // overlap, the column further left wins because it is tested first.
    auto test = [&](int c) {
        x += GetColumnWidth(c);
        return point.x >= x - 3 && point.x <= x + 2 && x <= area.right;
    };
    for (int c = 0; c < m_nFixedCols; ++c)
        if (test(c)) return c;
    for (int c = m_nFixedCols + m_nHScroll; c < m_nCols && x <= area.right; ++c)
        if (test(c)) return c;
    return -1;
}

int CGridCtrl::RowDividerAt(CPoint point) const {
    // The counterpart of ColumnDividerAt for rows: dividers exist only within the fixed columns,
    // and y is summed up by test in the same way.
    if (m_nFixedCols == 0 || point.x < 0 || point.x >= GetFixedColumnWidth()) return -1;
    CRect area = DataArea();
    int y = 0;
    auto test = [&](int r) {
        y += GetRowHeight(r);
        return point.y >= y - 3 && point.y <= y + 2 && y <= area.bottom;
    };
    for (int r = 0; r < m_nFixedRows; ++r)
        if (test(r)) return r;
    for (int r = m_nFixedRows + m_nVScroll; r < GetRowCount() && y <= area.bottom; ++r)
        if (test(r)) return r;
    return -1;
}

// ------------------------------------------------------------------ scrolling

int CGridCtrl::MaxScroll(bool vertical) const {
    // Finds the position at which the last items just fill the area, by counting from the end how
    // many fit. With 10 rows, 1 of them fixed, 100 pixels left and rows of 30, three fit, so the
    // result is 9 - 3 = 6 and the last page shows rows 7 to 9.
    CRect area = DataArea();
    int count = vertical ? GetRowCount() : m_nCols;
    int fixed = vertical ? m_nFixedRows : m_nFixedCols;
    int avail = vertical ? area.Height() - GetFixedRowHeight() : area.Width() - GetFixedColumnWidth();
    int nonFixed = count - fixed;
    if (nonFixed <= 0) return 0;
    int used = 0, fit = 0;
    for (int i = count - 1; i >= fixed; --i) {
        int size = vertical ? GetRowHeight(i) : GetColumnWidth(i);
        if (used + size > avail) break;
        used += size;
        ++fit;
    }
    // At least one item is counted as fitting, so the last one can still be scrolled to when it is
    // larger than the area.
    return nonFixed - std::max(fit, 1);
}

void CGridCtrl::UpdateScrollBars() {
    if (!m_hWnd || !m_pVScroll || !m_pVScroll->GetSafeHwnd() || !m_pHScroll || !m_pHScroll->GetSafeHwnd()) return;
    // Must be cleared before anything is measured: MaxScroll calls DataArea, which calls
    // EnsureLayout, and a flag still set would lead straight back here.
    m_bLayoutDirty = false;
    CRect client;
    GetClientRect(&client);
    int sbw = GetSystemMetrics(SM_CXVSCROLL), sbh = GetSystemMetrics(SM_CYHSCROLL);
    int totalH = GetVirtualHeight(), totalW = GetVirtualWidth();
    bool v = false, h = false;
    // Each bar takes room from the other direction, so the first answer for the vertical bar may
    // change. With a client area of 200 by 100, content of 220 by 90 and bars of 17, pass one
    // wants only the horizontal bar; that leaves a height of 83, so pass two adds the vertical
    // one.
    for (int pass = 0; pass < 2; ++pass) {
        v = totalH > client.Height() - (h ? sbh : 0);
        h = totalW > client.Width() - (v ? sbw : 0);
    }
    // The flags have to be stored before apply runs, because MaxScroll measures through DataArea,
    // which subtracts the bars according to them.
    m_bVBar = v;
    m_bHBar = h;
    if (v) m_pVScroll->MoveWindow(client.right - sbw, 0, sbw, std::max(0, client.Height() - (h ? sbh : 0)));
    if (h) m_pHScroll->MoveWindow(0, client.bottom - sbh, std::max(0, client.Width() - (v ? sbw : 0)), sbh);
    m_pVScroll->ShowWindow(v ? SW_SHOW : SW_HIDE);
    m_pHScroll->ShowWindow(h ? SW_SHOW : SW_HIDE);

    auto apply = [this](bool vertical) {
        int maxPos = MaxScroll(vertical);
        int& pos = vertical ? m_nVScroll : m_nHScroll;
        // A smaller table or a larger window can leave the old position past the end. It is
        // corrected here without a repaint; SetUpWindow, AfterSizeChange and OnSize ask for that
        // themselves.
        pos = std::clamp(pos, 0, maxPos);
        int nonFixed = vertical ? GetRowCount() - m_nFixedRows : m_nCols - m_nFixedCols;
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        si.nMin = 0;
        // The bar counts in items, and its largest reachable position is nMax - nPage + 1. With 9
        // scrolling rows and maxPos 6, nMax is 8 and nPage is 3, which gives 6 again.
        si.nMax = std::max(0, nonFixed - 1);
        si.nPage = static_cast<UINT>(std::max(1, nonFixed - maxPos));
        si.nPos = pos;
        (vertical ? m_pVScroll : m_pHScroll)->SetScrollInfo(&si, TRUE);
    };
    apply(true);
    apply(false);
}

// Callers may pass any number, such as -1 or INT_MAX, since it is clamped here. If the position
// does not change, nothing is repainted and an edit in progress goes on.
void CGridCtrl::ScrollTo(bool vertical, int pos) {
    pos = std::clamp(pos, 0, MaxScroll(vertical));
    int& cur = vertical ? m_nVScroll : m_nHScroll;
    if (pos == cur) return;
    EndEditing();  // the edit would stay where the cell was
    cur = pos;
    CScrollBar* bar = vertical ? m_pVScroll.get() : m_pHScroll.get();
    if (bar && bar->GetSafeHwnd()) bar->SetScrollPos(pos);
    Invalidate();
}

// Counts the rows that fit completely from the current scroll position, so the result varies with
// row heights. It is at least 1, so that paging still moves when a single row is taller than the
// area.
int CGridCtrl::PageRows() const {
    int avail = DataArea().Height() - GetFixedRowHeight(), used = 0, n = 0;
    for (int r = m_nFixedRows + m_nVScroll; r < GetRowCount(); ++r) {
        used += GetRowHeight(r);
        if (used > avail) break;
        ++n;
    }
    return std::max(n, 1);
}

BOOL CGridCtrl::EnsureVisible(int nRow, int nCol) {
    if (!IsValid(nRow, nCol)) return FALSE;
    // Without a window there is nothing to scroll, yet a valid cell still counts as success.
    if (!m_hWnd) return TRUE;
    auto ensure = [this](bool vertical, int index) {
        int fixed = vertical ? m_nFixedRows : m_nFixedCols;
        // Fixed rows and columns do not scroll, so there is nothing to do for them.
        if (index < fixed) return;
        int first = index - fixed;
        int scroll = vertical ? m_nVScroll : m_nHScroll;
        // A cell before the visible part becomes the first one shown after the fixed ones.
        if (first < scroll) {
            ScrollTo(vertical, first);
            return;
        }
        CRect area = DataArea();
        int avail = vertical ? area.Height() - GetFixedRowHeight() : area.Width() - GetFixedColumnWidth();
        // The smallest scroll from here at which the cell ends inside the area.
        int s = scroll;
        // With one fixed row, rows of 30, 100 pixels free and scroll 0, row 5 needs 150 pixels
        // from position 0, 120 from 1 and 90 from 2, so the grid scrolls to 2. The loop ends at
        // first at the latest, which puts a cell larger than the area at its start.
        while (s < first) {
            int used = 0;
            for (int i = fixed + s; i <= index; ++i) used += vertical ? GetRowHeight(i) : GetColumnWidth(i);
            if (used <= avail) break;
            ++s;
        }
        ScrollTo(vertical, s);
    };
    ensure(true, nRow);
    ensure(false, nCol);
    return TRUE;
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    // The cases only compute a wish; ScrollTo brings it into range, which is why stepping below 0
    // and INT_MAX for the bottom both work.
    int pos = m_nVScroll;
    switch (nSBCode) {
    case SB_LINEUP: --pos; break;
    case SB_LINEDOWN: ++pos; break;
    case SB_PAGEUP: pos -= PageRows(); break;
    case SB_PAGEDOWN: pos += PageRows(); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(static_cast<WORD>(nPos)); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = INT_MAX; break;
    // Other codes, such as the end of a scroll action, carry no new position and leave the grid
    // where it is.
    default: return;
    }
    ScrollTo(true, pos);
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    int pos = m_nHScroll;
    switch (nSBCode) {
    case SB_LINELEFT: --pos; break;
    case SB_LINERIGHT: ++pos; break;
    // A horizontal page is a fixed three columns, unlike PageRows, which measures.
    case SB_PAGELEFT: pos -= 3; break;
    case SB_PAGERIGHT: pos += 3; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = static_cast<int>(static_cast<WORD>(nPos)); break;
    case SB_LEFT: pos = 0; break;
    case SB_RIGHT: pos = INT_MAX; break;
    default: return;
    }
    ScrollTo(false, pos);
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
    int notches = zDelta / WHEEL_DELTA;
    // Fine-grained wheels send less than one full step of 120. Such a delta counts as a whole
    // notch: 40 / 120 is 0, becomes 1, and scrolls up three rows like a full step.
    if (notches == 0) notches = zDelta > 0 ? 1 : zDelta < 0 ? -1 : 0;
    ScrollTo(true, m_nVScroll - 3 * notches);
    return TRUE;
}

void CGridCtrl::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Done at once and not just marked, because the bars are child windows that have to follow the
    // new edges.
    UpdateScrollBars();
    Invalidate();
}

// ------------------------------------------------------------------ drawing

void CGridCtrl::Refresh() {
    // Unlike the other redraw calls, this one does not wait for the next paint message:
    // UpdateWindow paints right away.
    if (!m_hWnd) return;
    Invalidate();
    UpdateWindow();
}

BOOL CGridCtrl::RedrawCell(int nRow, int nCol) {
    // A change of the table waiting to be laid out repaints everything anyway.
    if (m_bLayoutDirty) return m_hWnd && IsValid(nRow, nCol);
    CRect rect;
    // FALSE means that the cell is out of sight or does not exist, so there was nothing to
    // repaint.
    if (!VisibleCellRect(nRow, nCol, &rect)) return FALSE;
    InvalidateRect(&rect, FALSE);
    return TRUE;
}

BOOL CGridCtrl::RedrawRow(int nRow) {
    if (m_bLayoutDirty) return m_hWnd && nRow >= 0 && nRow < GetRowCount();
    CRect rect;
    // Column 0 serves to find the row's top and bottom. Without fixed columns it may be scrolled
    // away, and then the first scrolling column in sight takes its place.
    if (m_nCols == 0 || !VisibleCellRect(nRow, 0, &rect)) {
        if (!IsValid(nRow, m_nFixedCols + m_nHScroll) || !VisibleCellRect(nRow, m_nFixedCols + m_nHScroll, &rect))
            return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    // The strip spans the whole client width, so all visible cells of the row are repainted
    // together.
    CRect row(client.left, rect.top, client.right, rect.bottom);
    InvalidateRect(&row, FALSE);
    return TRUE;
}

BOOL CGridCtrl::RedrawColumn(int nCol) {
    if (m_bLayoutDirty) return m_hWnd && nCol >= 0 && nCol < m_nCols;
    CRect rect;
    // Row 0 gives the column's left and right edges; if it is scrolled away, the first scrolling
    // row in sight is used, as RedrawRow does with columns.
    if (GetRowCount() == 0 || !VisibleCellRect(0, nCol, &rect)) {
        if (!IsValid(m_nFixedRows + m_nVScroll, nCol) || !VisibleCellRect(m_nFixedRows + m_nVScroll, nCol, &rect))
            return FALSE;
    }
    CRect client;
    GetClientRect(&client);
    CRect column(rect.left, client.top, rect.right, client.bottom);
    InvalidateRect(&column, FALSE);
    return TRUE;
}

BOOL CGridCtrl::OnEraseBkgnd(CDC*) { return TRUE; }  // painting covers everything

void CGridCtrl::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd paints nothing, so the space past the last row and column has to be filled here
    // or old pixels would remain.
    dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
    CRect area = DataArea();
    CFont* oldFont = dc.SelectObject(GridFont());
    dc.SetBkMode(TRANSPARENT);

    std::vector<std::pair<int, int>> rows, cols;  // index and position of what is in sight
    int y = 0;
    // y runs on from the fixed rows into the scrolling ones, so the first scrolling row in sight
    // lies directly below the headers. Collecting the positions once saves a walk through the rows
    // for every cell.
    for (int r = 0; r < m_nFixedRows && y < area.bottom; y += GetRowHeight(r), ++r) rows.emplace_back(r, y);
    for (int r = m_nFixedRows + m_nVScroll; r < GetRowCount() && y < area.bottom; y += GetRowHeight(r), ++r)
        rows.emplace_back(r, y);
    int x = 0;
    for (int c = 0; c < m_nFixedCols && x < area.right; x += GetColumnWidth(c), ++c) cols.emplace_back(c, x);
    for (int c = m_nFixedCols + m_nHScroll; c < m_nCols && x < area.right; x += GetColumnWidth(c), ++c)
        cols.emplace_back(c, x);

    int saved = dc.SaveDC();
    // Keeps cells that are cut off at the edge from being drawn into the strips of the scroll
    // bars.
    dc.IntersectClipRect(&area);
    for (auto [r, top] : rows) {
        int h = GetRowHeight(r);
        // Rows and columns of size 0 are hidden and are not drawn.
        if (h <= 0) continue;
        for (auto [c, left] : cols) {
            int w = GetColumnWidth(c);
            if (w <= 0) continue;
            DrawCell(dc, r, c, CRect(left, top, left + w, top + h));
        }
    }
    // Restoring has to come before the old font is selected: the saved state holds the grid's font
    // and would bring it back.
    dc.RestoreDC(saved);
    dc.SelectObject(oldFont);
}

void CGridCtrl::DrawCell(CDC& dc, int nRow, int nCol, const CRect& rect) {
    const CGridCell& cell = m_rows[static_cast<size_t>(nRow)].cells[static_cast<size_t>(nCol)];
    bool fixed = IsCellFixed(nRow, nCol);
    bool focus = m_idCurrentCell == CCellID(nRow, nCol);
    // The focus cell keeps the normal background even inside the selection; its frame marks it
    // instead.
    bool selected = !fixed && !focus && IsCellSelected(nRow, nCol);
    // Clipping only ever narrows, so each cell saves and restores the state. Otherwise the next
    // cell would be clipped to its overlap with this one, which is nothing.
    int saved = dc.SaveDC();
    dc.IntersectClipRect(&rect);

    CRect inner = rect;
    COLORREF text;
    if (fixed) {
        // Headers look like buttons: face colour with a raised edge.
        dc.FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
        dc.Draw3dRect(&rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        inner.DeflateRect(1, 1);
        text = GetSysColor(COLOR_BTNTEXT);
    } else {
        dc.FillSolidRect(&rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // Lines are drawn only along the right and bottom edges, so neighbouring cells share one
        // line instead of showing two.
        if (m_nGridLines & GVL_VERT) dc.FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), kGridLineColor);
        if (m_nGridLines & GVL_HORZ) dc.FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, kGridLineColor);
        // Leaves out the pixel of the grid line, so that the focus frame and the text stay off it.
        inner.right -= 1;
        inner.bottom -= 1;
        text = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    }
    if (focus) {
        COLORREF frame = GetSysColor(COLOR_WINDOWTEXT);
        dc.Draw3dRect(&inner, frame, frame);
        // The frame is two pixels thick while the grid has the keyboard and one pixel otherwise,
        // which is why OnSetFocus and OnKillFocus redraw this cell.
        if (GetFocus() == this) {
            CRect second = inner;
            second.DeflateRect(1, 1);
            dc.Draw3dRect(&second, frame, frame);
        }
    }

    CRect textRect = inner;
    textRect.DeflateRect(m_nMargin, kVerticalMargin);
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the character after it.
    UINT format = cell.GetFormat() | DT_NOPREFIX;
    const CString& s = cell.GetText();
    if (!(format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) {
        // The platform centres only single lines; wrapped text is placed here by its height.
        CRect calc = textRect;
        dc.DrawText(s, &calc, (format & ~(DT_VCENTER | DT_BOTTOM | DT_END_ELLIPSIS)) | DT_CALCRECT);
        int free = textRect.Height() - calc.Height();
        // With 40 pixels of room and text 30 high, 10 are free: centred text moves down 5, bottom
        // text 10. Text that is too tall is not moved, so its beginning stays in view.
        if (free > 0) textRect.top += (format & DT_BOTTOM) ? free : free / 2;
        format &= ~(DT_VCENTER | DT_BOTTOM);
    }
    dc.SetTextColor(text);
    dc.DrawText(s, &textRect, format);
    dc.RestoreDC(saved);
}

// ------------------------------------------------------------------ focus and keys

void CGridCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    // Remembers that the focus has only just arrived, so the click that brought it selects a cell
    // and does not open the editor. OnLButtonDown reads and clears the flag.
    m_bFreshFocus = true;
    RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
}

void CGridCtrl::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
}

// Tab is not claimed, so the dialog can still use it to move between controls.
UINT CGridCtrl::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// Only computes the target and changes nothing, so it serves both key presses in the grid and the
// key that ended an edit. False means that the key is not a navigation key. True with an invalid
// cell in out means that there is no cell outside the fixed ones to go to.
bool CGridCtrl::Navigate(CCellID cur, UINT key, bool ctrl, bool shift, CCellID* out) const {
    switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: case VK_PRIOR: case VK_NEXT:
    case VK_HOME: case VK_END: case VK_TAB: case VK_RETURN: break;
    default: return false;
    }
    int rows = GetRowCount(), cols = m_nCols;
    int firstRow = m_nFixedRows, firstCol = m_nFixedCols;
    if (rows <= firstRow || cols <= firstCol) {
        *out = CCellID();
        return true;
    }
    // With no current cell, any navigation key goes to the first scrolling cell in sight, limited
    // to the last row and column.
    if (!IsValid(cur)) {
        *out = CCellID(std::min(firstRow + m_nVScroll, rows - 1), std::min(firstCol + m_nHScroll, cols - 1));
        return true;
    }
    CCellID next = cur;
    switch (key) {
    // At an edge the limit returns the cell itself, so callers compare the result with the current
    // cell before moving.
    case VK_UP: next.row = std::max(firstRow, cur.row - 1); break;
    case VK_DOWN:
    case VK_RETURN: next.row = std::min(rows - 1, cur.row + 1); break;
    case VK_LEFT: next.col = std::max(firstCol, cur.col - 1); break;
    case VK_RIGHT: next.col = std::min(cols - 1, cur.col + 1); break;
    case VK_PRIOR: next.row = std::max(firstRow, cur.row - PageRows()); break;
    case VK_NEXT: next.row = std::min(rows - 1, cur.row + PageRows()); break;
    case VK_HOME:
        next.col = firstCol;
        if (ctrl) next.row = firstRow;
        break;
    case VK_END:
        next.col = cols - 1;
        if (ctrl) next.row = rows - 1;
        break;
    case VK_TAB:
        // Along the row, then on to the next (or previous) row; the ends stay put.
        if (!shift) {
            // With 5 columns and 1 fixed, Tab goes from (3,4) to (4,1), past the fixed column. The
            // maximum brings a start inside the fixed part to the first cell beyond it.
            if (cur.col < cols - 1) next.col = std::max(firstCol, cur.col + 1);
            else if (cur.row < rows - 1) next = CCellID(std::max(firstRow, cur.row + 1), firstCol);
        } else {
            // The same path backwards: from (4,1) to (3,4) in that table. At the first cell that
            // is not fixed the position stays.
            if (cur.col > firstCol) next.col = cur.col - 1;
            else if (cur.row > firstRow) next = CCellID(cur.row - 1, cols - 1);
        }
        break;
    default: break;
    }
    *out = next;
    return true;
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_F2) {
        if (m_idCurrentCell.IsValid()) EditCell(m_idCurrentCell.row, m_idCurrentCell.col);
        return;
    }
    // Tab and Enter belong to the dialog around the grid; the grid moves on them only while editing.
    CCellID next;
    if (nChar != VK_TAB && nChar != VK_RETURN && Navigate(m_idCurrentCell, nChar, ControlHeld(), ShiftHeld(), &next)) {
        // At an edge the target equals the current cell: nothing moves and no notification is
        // sent, but the key still counts as handled.
        if (next.IsValid() && next != m_idCurrentCell) MoveFocusTo(next, ShiftHeld());
        return;
    }
    CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const CCellID& f = m_idCurrentCell;
    if (f.IsValid() && IsCellEditable(f.row, f.col)) {
        // A printable character starts an edit in which it replaces the cell's text. Control codes
        // below 0x20 and 0x7F do not.
        if (nChar >= 0x20 && nChar != 0x7F) {
            EditCell(f.row, f.col, nChar);
            return;
        }
        // Enter as a character opens the editor with the text the cell already has, like F2.
        if (nChar == '\r') {
            EditCell(f.row, f.col);
            return;
        }
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// With extend, the selection spans from the anchor to the new cell and the anchor stays, so
// repeated Shift moves grow or shrink it from the same corner. Otherwise the anchor follows the
// focus. An invalid cell is ignored without a notification.
void CGridCtrl::MoveFocusTo(CCellID cell, bool extend) {
    if (!IsValid(cell)) return;
    HWND self = m_hWnd;
    SendNotifyToOwner(cell.row, cell.col, GVN_SELCHANGING);
    // The handle was copied beforehand because the owner's handler may have destroyed the window
    // or removed the cell. Going on would then store a focus that no longer exists.
    if (!::IsWindow(self) || !IsValid(cell)) return;
    if (IsEditing()) EndEditing();
    if (extend && m_bEnableSelection && IsValid(m_idSelectionAnchor)) {
        // Minimum and maximum put the corners in order whichever way the selection grows: anchor
        // (5,3) and cell (2,4) give rows 2 to 5 and columns 3 to 4.
        m_selection = CCellRange(std::min(m_idSelectionAnchor.row, cell.row), std::min(m_idSelectionAnchor.col, cell.col),
                                 std::max(m_idSelectionAnchor.row, cell.row), std::max(m_idSelectionAnchor.col, cell.col));
    } else {
        m_idSelectionAnchor = cell;
        m_selection = m_bEnableSelection ? CCellRange(cell.row, cell.col, cell.row, cell.col) : CCellRange();
    }
    m_idCurrentCell = cell;
    EnsureVisible(cell.row, cell.col);
    Invalidate();
    // Comes last, when focus, selection and scroll position are in place, so the handler sees the
    // finished state and nothing here runs after it.
    SendNotifyToOwner(cell.row, cell.col, GVN_SELCHANGED);
}

// ------------------------------------------------------------------ mouse

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    // Has to be read before SetFocus, which raises the flag again through OnSetFocus. It tells a
    // click into a grid already in use from the click that activates it.
    bool focusedBefore = GetFocus() == this && !m_bFreshFocus;
    m_bFreshFocus = false;
    HWND self = m_hWnd;
    if (GetFocus() != this) SetFocus();  // ends an edit in progress
    // Ending the edit may notify the owner, whose handler can close the window.
    if (!::IsWindow(self)) return;
    // Cleared a second time because SetFocus may just have set it; otherwise the next click on the
    // focus cell would not open the editor.
    m_bFreshFocus = false;

    // Dividers are tested before cells because their zones lie on top of the header cells.
    int divider = m_bAllowColumnResize ? ColumnDividerAt(point) : -1;
    if (divider >= 0) {
        m_mouseMode = MouseMode::SizingColumn;
        m_nSizingIndex = divider;
        // With the mouse captured, the drag goes on when the pointer leaves the grid, and the
        // button release still arrives here.
        SetCapture();
        return;
    }
    divider = m_bAllowRowResize ? RowDividerAt(point) : -1;
    if (divider >= 0) {
        m_mouseMode = MouseMode::SizingRow;
        m_nSizingIndex = divider;
        SetCapture();
        return;
    }

    CCellID cell = GetCellFromPt(point);
    if (!cell.IsValid()) return;
    int rows = GetRowCount(), cols = m_nCols;
    bool fixedRow = cell.row < m_nFixedRows, fixedCol = cell.col < m_nFixedCols;
    if (fixedRow && fixedCol) {
        // The corner selects every cell that is not fixed.
        if (m_bEnableSelection && GetNonFixedCellRange().IsValid()) {
            m_selection = GetNonFixedCellRange();
            m_idSelectionAnchor = m_selection.GetTopLeft();
            Invalidate();
        }
        return;
    }
    if (fixedRow) {
        // A column header: the focus goes to that column, the column is selected.
        if (rows <= m_nFixedRows) return;
        // Keeps the row of the current cell so that the view does not jump; without a usable row
        // the first one that is not fixed is taken.
        int row = m_idCurrentCell.IsValid() && m_idCurrentCell.row >= m_nFixedRows ? m_idCurrentCell.row : m_nFixedRows;
        MoveFocusTo(CCellID(row, cell.col), false);
        if (m_bEnableSelection && ::IsWindow(self)) {
            // Set after MoveFocusTo, which has just reduced the selection to a single cell.
            m_selection = CCellRange(m_nFixedRows, cell.col, rows - 1, cell.col);
            Invalidate();
        }
        return;
    }
    if (fixedCol) {
        // A row header: the focus goes to that row, the row is selected.
        if (cols <= m_nFixedCols) return;
        // The mirror image of the column header: the current column is kept if it is not fixed,
        // and the row selection again replaces the single cell left by MoveFocusTo.
        int col = m_idCurrentCell.IsValid() && m_idCurrentCell.col >= m_nFixedCols ? m_idCurrentCell.col : m_nFixedCols;
        MoveFocusTo(CCellID(cell.row, col), false);
        if (m_bEnableSelection && ::IsWindow(self)) {
            m_selection = CCellRange(cell.row, m_nFixedCols, cell.row, cols - 1);
            Invalidate();
        }
        return;
    }
    // A plain click on the cell that already has the focus opens the editor; with Shift or Ctrl
    // the click is left to the selection.
    if (cell == m_idCurrentCell && focusedBefore && !(nFlags & (MK_SHIFT | MK_CONTROL))) {
        EditCell(cell.row, cell.col);
        return;
    }
    MoveFocusTo(cell, (nFlags & MK_SHIFT) != 0);
    // Dragging out a range makes sense only with selection enabled, and the notifications sent by
    // MoveFocusTo may have closed the window.
    if (m_bEnableSelection && ::IsWindow(self)) {
        m_mouseMode = MouseMode::Selecting;
        SetCapture();
    }
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    switch (m_mouseMode) {
    case MouseMode::SizingColumn: {
        int left = ColumnLeft(m_nSizingIndex);
        // Puts the column's last pixel under the pointer: with left at 100 and the pointer at 149
        // the width is 50. The minimum of 2 keeps the column from being dragged down to a hidden
        // one.
        if (left != INT_MIN) SetColumnWidth(m_nSizingIndex, std::max(2, point.x - left + 1));
        return;
    }
    case MouseMode::SizingRow: {
        int top = RowTop(m_nSizingIndex);
        if (top != INT_MIN) SetRowHeight(m_nSizingIndex, std::max(2, point.y - top + 1));
        return;
    }
    case MouseMode::Selecting: {
        CRect area = DataArea();
        // Dragging past an edge scrolls on.
        if (point.y >= area.bottom) ScrollTo(true, m_nVScroll + 1);
        else if (point.y < GetFixedRowHeight()) ScrollTo(true, m_nVScroll - 1);
        if (point.x >= area.right) ScrollTo(false, m_nHScroll + 1);
        else if (point.x < GetFixedColumnWidth()) ScrollTo(false, m_nHScroll - 1);
        // Pulls the point back into the scrolling part, so a pointer beyond an edge or over a
        // header still selects up to the nearest visible cell.
        CPoint p(std::clamp<int>(point.x, GetFixedColumnWidth(), std::max(0, static_cast<int>(area.right) - 1)),
                 std::clamp<int>(point.y, GetFixedRowHeight(), std::max(0, static_cast<int>(area.bottom) - 1)));
        CCellID cell = GetCellFromPt(p);
        // There may be no cell under the point, for example below the last row of a short table;
        // the selection then stays as it was.
        if (!cell.IsValid() || IsCellFixed(cell.row, cell.col) || !IsValid(m_idSelectionAnchor)) return;
        CCellRange range(std::min(m_idSelectionAnchor.row, cell.row), std::min(m_idSelectionAnchor.col, cell.col),
                         std::max(m_idSelectionAnchor.row, cell.row), std::max(m_idSelectionAnchor.col, cell.col));
        // Most mouse moves stay within one cell, so a repaint is requested only when the range
        // really changes.
        if (range != m_selection) {
            m_selection = range;
            Invalidate();
        }
        return;
    }
    case MouseMode::None: break;
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CGridCtrl::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_mouseMode != MouseMode::None) {
        // Reset before the capture is released, so that the drag is already over when
        // OnCaptureChanged comes.
        m_mouseMode = MouseMode::None;
        if (GetCapture() == this) ReleaseCapture();
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

void CGridCtrl::OnCaptureChanged(CWnd* pWnd) {
    // When another window takes the mouse, no button release may arrive here, so the drag has to
    // end now or later moves would continue it.
    if (pWnd != this) m_mouseMode = MouseMode::None;
    CWnd::OnCaptureChanged(pWnd);
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    int divider = m_bAllowColumnResize ? ColumnDividerAt(point) : -1;
    // A double click on a column divider fits the column to its text; cells are considered only
    // after that.
    if (divider >= 0) {
        AutoSizeColumn(divider);
        return;
    }
    CCellID cell = GetCellFromPt(point);
    if (cell.IsValid() && !IsCellFixed(cell.row, cell.col)) {
        EditCell(cell.row, cell.col);
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT && m_hWnd) {
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        // The mode is tested too, because during a drag the pointer may leave the divider's zone
        // and should keep its shape.
        if (m_mouseMode == MouseMode::SizingColumn || (m_bAllowColumnResize && ColumnDividerAt(p) >= 0)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        if (m_mouseMode == MouseMode::SizingRow || (m_bAllowRowResize && RowDividerAt(p) >= 0)) {
            ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// ------------------------------------------------------------------ editing in place

BOOL CGridCtrl::IsEditing() const { return m_pEdit && m_pEdit->IsActive(); }

void CGridCtrl::EndEditing() {
    if (IsEditing()) m_pEdit->EndEdit(TRUE);
}

// Opens the editor on a cell; a non-zero nFirstChar is the typed character that replaces the text.
// Returns FALSE when the cell cannot be edited, the owner objects or the editor does not start.
// The focus can have moved to the cell by then.
BOOL CGridCtrl::EditCell(int nRow, int nCol, UINT nFirstChar) {
    if (!m_hWnd || !IsCellEditable(nRow, nCol)) return FALSE;
    HWND self = m_hWnd;
    if (IsEditing()) EndEditing();
    // Ending the previous edit may have reached the owner, so window and cell are tested once
    // more.
    if (!::IsWindow(self) || !IsCellEditable(nRow, nCol)) return FALSE;
    CCellID cell(nRow, nCol);
    // Moves focus and selection directly, without the SELCHANGING and SELCHANGED notifications
    // that MoveFocusTo sends.
    if (m_idCurrentCell != cell) {
        m_idCurrentCell = m_idSelectionAnchor = cell;
        m_selection = m_bEnableSelection ? CCellRange(nRow, nCol, nRow, nCol) : CCellRange();
        Invalidate();
    }
    // Has to come before GetCellRect, which fails for a cell scrolled away above or to the left,
    // and before the editor opens, since scrolling ends an edit.
    EnsureVisible(nRow, nCol);
    // The owner can forbid the edit with a negative answer.
    if (SendDispInfoToOwner(nRow, nCol, GVN_BEGINLABELEDIT, GetItemText(nRow, nCol)) < 0) return FALSE;
    if (!::IsWindow(self) || !IsCellEditable(nRow, nCol)) return FALSE;
    CRect rect;
    if (!GetCellRect(nRow, nCol, &rect)) return FALSE;
    rect.right -= 1;  // inside the grid lines
    rect.bottom -= 1;
    if (!m_pEdit) m_pEdit = std::make_unique<CInPlaceEdit>();
    CString text = nFirstChar ? TextOfChar(nFirstChar) : GetItemText(nRow, nCol);
    if (!m_pEdit->Start(this, rect, nRow, nCol, text, nFirstChar, GetItemFormat(nRow, nCol))) return FALSE;
    m_pEdit->SetFont(GridFont(), FALSE);
    return TRUE;
}

void CGridCtrl::OnEndInPlaceEdit(int nRow, int nCol, const CString& text, BOOL bCommit, UINT nLastKey) {
    HWND self = m_hWnd;
    // Unchanged text ends the edit quietly: the owner is not asked and the cell is not marked as
    // modified.
    if (bCommit && IsValid(nRow, nCol) && GetItemText(nRow, nCol) != text) {
        CString old = GetItemText(nRow, nCol);
        // Stored before the owner is asked, so a handler that reads the grid already finds the new
        // text. The old text is kept for a refusal and is put back only if the cell still holds
        // the refused one, so text set by the handler survives.
        SetItemText(nRow, nCol, text);
        // While the window is being destroyed, or without one, nobody is asked and 0 counts as
        // consent.
        LRESULT answer = (m_bDestroying || !self) ? 0 : SendDispInfoToOwner(nRow, nCol, GVN_ENDLABELEDIT, text);
        if (self && !::IsWindow(self)) return;
        if (answer < 0) {
            // The owner refused the text: the cell gets its old one back.
            if (IsValid(nRow, nCol) && GetItemText(nRow, nCol) == text) SetItemText(nRow, nCol, old);
        } else {
            SetModified(TRUE, nRow, nCol);
        }
    }
    if (m_bDestroying || !m_hWnd) return;
    RedrawCell(nRow, nCol);
    CCellID next;
    // The key that closed the editor also moves the focus, counted from the edited cell: Enter
    // goes one row down, Tab to the next cell. Escape stays put. Ctrl is passed as false, so Home
    // and End stay within the row.
    if (nLastKey && nLastKey != VK_ESCAPE && Navigate(CCellID(nRow, nCol), nLastKey, false, ShiftHeld(), &next) &&
        next.IsValid() && next != m_idCurrentCell)
        MoveFocusTo(next, false);
}
