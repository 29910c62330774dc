// The grid's rows, columns and cells, sorting, and its notifications to the owner.
#include "GridPrivate.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace platform::ui::grid;

// Keeps the grid's table as a vector of rows, each owning its cells, plus a parallel list of
// column widths, and answers queries and edits on it. Calls that change the number of rows or
// columns end any open edit first, alter the vectors, then correct the fixed counts, focus, anchor
// and selection and finish in AfterStructureChange, which marks the layout for rework. Cell
// setters go through GetCell, which turns a bad index into null. Sorting works out an order of
// indexes first and moves whole rows afterwards. What the owner must hear about leaves as
// WM_NOTIFY messages. Much of this also works before the window exists, with repainting skipped.
IMPLEMENT_DYNAMIC(CGridCtrl, CWnd)

BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_CAPTURECHANGED()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace platform::ui::grid {

// Picks the UTF-8 length by range and puts six bits in each trailing byte. U+4E2D, for example,
// gives 0xE4 (0xE0 | 4), 0xB8 (0x80 | 0x38) and 0xAD (0x80 | 0x2D). The fifth byte of the buffer
// stays zero, so the longest form is still terminated. Code 0 and codes from 0x110000 up give an
// empty string.
CString TextOfChar(UINT ch) {
    char buf[5] = {};
    if (ch < 0x80) {
        buf[0] = static_cast<char>(ch);
    } else if (ch < 0x800) {
        buf[0] = static_cast<char>(0xC0 | (ch >> 6));
        buf[1] = static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        buf[0] = static_cast<char>(0xE0 | (ch >> 12));
        buf[1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        buf[2] = static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x110000) {
        buf[0] = static_cast<char>(0xF0 | (ch >> 18));
        buf[1] = static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        buf[2] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        buf[3] = static_cast<char>(0x80 | (ch & 0x3F));
    }
    return CString(buf);
}

}  // namespace platform::ui::grid

// ------------------------------------------------------------------ construction

CGridCtrl::CGridCtrl(int nRows, int nCols, int nFixedRows, int nFixedCols) {
    // The class has to exist before a dialog can create a child window of that name, which
    // DDX_GridControl then attaches to.
    RegisterWindowClass();
    // Columns come before rows because NewRow sizes each row by m_nCols. The fixed counts come
    // last and enlarge the table if they exceed it: 0 rows with 1 fixed row ends up with 1 row.
    SetColumnCount(std::max(0, nCols));
    SetRowCount(std::max(0, nRows));
    SetFixedColumnCount(std::max(0, nFixedCols));
    SetFixedRowCount(std::max(0, nFixedRows));
}

CGridCtrl::~CGridCtrl() {
    // The children go with the grid's window; the objects must not outlive it half-attached.
    if (m_hWnd) DestroyWindow();
}

BOOL CGridCtrl::RegisterWindowClass() {
    WNDCLASS wc{};
    // Windows sends double-click messages only to classes with CS_DBLCLKS; without it
    // ON_WM_LBUTTONDBLCLK would get nothing.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.lpszClassName = GRIDCTRL_CLASSNAME;
    return AfxRegisterClass(&wc);
}

BOOL CGridCtrl::Create(const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwStyle) {
    if (!RegisterWindowClass()) return FALSE;
    return CWnd::Create(GRIDCTRL_CLASSNAME, nullptr, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// Moves no data in either direction. The first exchange attaches the grid object to the dialog's
// control, and later ones return at once because the object already has a window.
void DDX_GridControl(CDataExchange* pDX, int nIDC, CGridCtrl& rControl) {
    if (rControl.GetSafeHwnd()) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h) rControl.SubclassWindow(h);
}

// ------------------------------------------------------------------ rows and columns

CGridCtrl::Row CGridCtrl::NewRow() const {
    Row row;
    row.height = -1;
    row.cells.resize(static_cast<size_t>(m_nCols));
    for (CGridCell& c : row.cells) c.SetFormat(kDefaultFormat);
    return row;
}

// Brings focus, anchor and selection back inside the table after its size changed. With 5 rows
// left, a focus at row 9 goes to row 4; with no rows it would become -1, so it is cleared instead.
// An anchor outside the table takes the focus cell's place, so the focus must be settled first.
void CGridCtrl::ClampFocusAndSelection() {
    int rows = GetRowCount(), cols = m_nCols;
    CCellID& f = m_idCurrentCell;
    if (f.IsValid()) {
        if (f.row >= rows) f.row = rows - 1;
        if (f.col >= cols) f.col = cols - 1;
        if (f.row < 0 || f.col < 0) f = CCellID();
    }
    if (m_idSelectionAnchor.IsValid() && !IsValid(m_idSelectionAnchor)) m_idSelectionAnchor = m_idCurrentCell;
    if (m_selection.IsValid()) {
        // The selection is cut down to the non-fixed cells that still exist. With 1 fixed row and
        // 5 rows in all, rows 0 to 8 become rows 1 to 4.
        int maxRow = std::min(m_selection.GetMaxRow(), rows - 1);
        int maxCol = std::min(m_selection.GetMaxCol(), cols - 1);
        int minRow = std::max(m_selection.GetMinRow(), m_nFixedRows);
        int minCol = std::max(m_selection.GetMinCol(), m_nFixedCols);
        m_selection = CCellRange(minRow, minCol, maxRow, maxCol);
        if (!m_selection.IsValid()) m_selection = CCellRange();
    }
}

// Last step of each structural change. The clamping comes before the window test, so the indexes
// are also right for a grid that is filled before it is created. The layout is only marked dirty
// here, not computed.
void CGridCtrl::AfterStructureChange() {
    ClampFocusAndSelection();
    if (!m_hWnd) return;
    m_bLayoutDirty = true;
    Invalidate();
}

BOOL CGridCtrl::SetRowCount(int nRows) {
    if (nRows < 0) return FALSE;
    if (nRows == GetRowCount()) return TRUE;
    // The in-place edit remembers its cell by row and column number and hands both back when it
    // ends, so it must end while those numbers still name the same cell.
    EndEditing();
    if (nRows < m_nFixedRows) m_nFixedRows = nRows;
    int old = GetRowCount();
    if (nRows > old) {
        // One allocation for the whole growth; existing rows keep their contents.
        m_rows.reserve(static_cast<size_t>(nRows));
        for (int r = old; r < nRows; ++r) m_rows.push_back(NewRow());
    } else {
        m_rows.resize(static_cast<size_t>(nRows));
    }
    AfterStructureChange();
    return TRUE;
}

// Keeps the rule that GetCell relies on: every row has exactly m_nCols cells, and m_colWidths has
// as many entries. Cells added on the right need the default format set explicitly, and m_nCols
// changes only once all the rows have been resized.
BOOL CGridCtrl::SetColumnCount(int nCols) {
    if (nCols < 0) return FALSE;
    if (nCols == m_nCols) return TRUE;
    EndEditing();
    if (nCols < m_nFixedCols) m_nFixedCols = nCols;
    for (Row& row : m_rows) {
        size_t old = row.cells.size();
        row.cells.resize(static_cast<size_t>(nCols));
        for (size_t c = old; c < row.cells.size(); ++c) row.cells[c].SetFormat(kDefaultFormat);
    }
    m_colWidths.resize(static_cast<size_t>(nCols), -1);
    m_nCols = nCols;
    AfterStructureChange();
    return TRUE;
}

// A count above the number of rows adds rows rather than failing.
BOOL CGridCtrl::SetFixedRowCount(int nFixedRows) {
    if (nFixedRows < 0) return FALSE;
    if (nFixedRows > GetRowCount()) SetRowCount(nFixedRows);
    m_nFixedRows = nFixedRows;
    // m_nVScroll counts the non-fixed rows scrolled past. With 10 rows and 2 fixed it may be at
    // most 8; a larger value goes back to the top.
    if (m_nVScroll > std::max(0, GetRowCount() - m_nFixedRows)) m_nVScroll = 0;
    AfterStructureChange();
    return TRUE;
}

BOOL CGridCtrl::SetFixedColumnCount(int nFixedCols) {
    if (nFixedCols < 0) return FALSE;
    if (nFixedCols > m_nCols) SetColumnCount(nFixedCols);
    m_nFixedCols = nFixedCols;
    if (m_nHScroll > std::max(0, m_nCols - m_nFixedCols)) m_nHScroll = 0;
    AfterStructureChange();
    return TRUE;
}

// A negative position appends, and one equal to the row count does the same; anything beyond gives
// -1. The heading goes into the first cell and is dropped when there are no columns.
int CGridCtrl::InsertRow(LPCTSTR strHeading, int nRow) {
    int count = GetRowCount();
    if (nRow < 0) nRow = count;
    if (nRow > count) return -1;
    EndEditing();
    m_rows.insert(m_rows.begin() + nRow, NewRow());
    if (m_nCols > 0) m_rows[static_cast<size_t>(nRow)].cells[0].SetText(strHeading);
    // A row put among the fixed rows is one of them, so the header stays fixed.
    if (nRow < m_nFixedRows) ++m_nFixedRows;
    // The focus cell and the selection stay with the rows they were on.
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.row >= nRow) ++m_idCurrentCell.row;
    if (m_idSelectionAnchor.IsValid() && m_idSelectionAnchor.row >= nRow) ++m_idSelectionAnchor.row;
    if (m_selection.IsValid()) {
        int lo = m_selection.GetMinRow(), hi = m_selection.GetMaxRow();
        // Each end shifts on its own, so a row inserted inside the selection joins it. For rows 3
        // to 5, inserting at 4 gives 3 to 6, while inserting at 3 moves the block to 4 to 6.
        if (lo >= nRow) ++lo;
        if (hi >= nRow) ++hi;
        m_selection = CCellRange(lo, m_selection.GetMinCol(), hi, m_selection.GetMaxCol());
    }
    AfterStructureChange();
    return nRow;
}

// The heading and nFormat apply only to the cell in row 0; the other cells of the column get the
// default format. With no rows yet, both are dropped, so the rows should be there first. Unlike
// InsertRow, this clears the selection instead of shifting it.
int CGridCtrl::InsertColumn(LPCTSTR strHeading, UINT nFormat, int nColumn) {
    if (nColumn < 0) nColumn = m_nCols;
    if (nColumn > m_nCols) return -1;
    EndEditing();
    for (Row& row : m_rows) {
        CGridCell cell;
        cell.SetFormat(kDefaultFormat);
        row.cells.insert(row.cells.begin() + nColumn, cell);
    }
    m_colWidths.insert(m_colWidths.begin() + nColumn, -1);
    ++m_nCols;
    if (!m_rows.empty()) {
        m_rows[0].cells[static_cast<size_t>(nColumn)].SetText(strHeading);
        m_rows[0].cells[static_cast<size_t>(nColumn)].SetFormat(nFormat);
    }
    if (nColumn < m_nFixedCols) ++m_nFixedCols;
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.col >= nColumn) ++m_idCurrentCell.col;
    if (m_idSelectionAnchor.IsValid() && m_idSelectionAnchor.col >= nColumn) ++m_idSelectionAnchor.col;
    m_selection = CCellRange();
    AfterStructureChange();
    return nColumn;
}

BOOL CGridCtrl::DeleteRow(int nRow) {
    if (nRow < 0 || nRow >= GetRowCount()) return FALSE;
    EndEditing();
    m_rows.erase(m_rows.begin() + nRow);
    if (nRow < m_nFixedRows) --m_nFixedRows;
    // The focus stays at its place (the next row moves up into it), or moves up past the end.
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.row > nRow) --m_idCurrentCell.row;
    if (m_idSelectionAnchor.IsValid() && m_idSelectionAnchor.row > nRow) --m_idSelectionAnchor.row;
    if (m_selection.IsValid()) {
        // The tests differ on purpose: lo moves only for a row above it, hi also for the row it
        // stands on. For rows 3 to 5, deleting 4 gives 3 to 4. For row 3 alone, deleting it gives
        // hi 2 below lo 3, which means nothing is left to select.
        int lo = m_selection.GetMinRow(), hi = m_selection.GetMaxRow();
        if (lo > nRow) --lo;
        if (hi >= nRow) --hi;
        m_selection = hi >= lo ? CCellRange(lo, m_selection.GetMinCol(), hi, m_selection.GetMaxCol()) : CCellRange();
    }
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.row >= GetRowCount()) m_idCurrentCell.row = GetRowCount() - 1;
    // The step up past the end can land in the header. With 1 fixed row and 1 other that had the
    // focus, deleting the latter moves the focus to row 0, which is fixed, so it is cleared.
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.row < m_nFixedRows) m_idCurrentCell = CCellID();
    AfterStructureChange();
    return TRUE;
}

BOOL CGridCtrl::DeleteColumn(int nColumn) {
    if (nColumn < 0 || nColumn >= m_nCols) return FALSE;
    EndEditing();
    for (Row& row : m_rows) row.cells.erase(row.cells.begin() + nColumn);
    m_colWidths.erase(m_colWidths.begin() + nColumn);
    --m_nCols;
    if (nColumn < m_nFixedCols) --m_nFixedCols;
    // Deleting the focused last column leaves the focus index one past the end;
    // AfterStructureChange pulls it back to the new last column.
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.col > nColumn) --m_idCurrentCell.col;
    if (m_idCurrentCell.IsValid() && m_idCurrentCell.col < m_nFixedCols) m_idCurrentCell = CCellID();
    m_selection = CCellRange();
    AfterStructureChange();
    return TRUE;
}

// Header rows, columns, widths and the sort column survive, so the grid can be refilled at once.
// The scroll position returns to the top because the rows it counted are gone.
BOOL CGridCtrl::DeleteNonFixedRows() {
    EndEditing();
    if (GetRowCount() > m_nFixedRows) m_rows.resize(static_cast<size_t>(m_nFixedRows));
    m_idCurrentCell = CCellID();
    m_idSelectionAnchor = CCellID();
    m_selection = CCellRange();
    m_nVScroll = 0;
    AfterStructureChange();
    return TRUE;
}

// Resets the fixed counts too, so a caller that refills the grid has to set its header rows and
// columns again.
BOOL CGridCtrl::DeleteAllItems() {
    EndEditing();
    m_rows.clear();
    m_colWidths.clear();
    m_nCols = m_nFixedRows = m_nFixedCols = 0;
    m_idCurrentCell = m_idSelectionAnchor = CCellID();
    m_selection = CCellRange();
    m_nVScroll = m_nHScroll = 0;
    m_nSortColumn = -1;
    AfterStructureChange();
    return TRUE;
}

// ------------------------------------------------------------------ cells

BOOL CGridCtrl::IsValid(int nRow, int nCol) const {
    return nRow >= 0 && nRow < GetRowCount() && nCol >= 0 && nCol < m_nCols;
}

BOOL CGridCtrl::IsValid(const CCellRange& range) const {
    // Two opposite corners inside the table are enough, since a range is a rectangle.
    return range.IsValid() && IsValid(range.GetMinRow(), range.GetMinCol()) &&
           IsValid(range.GetMaxRow(), range.GetMaxCol());
}

// The pointer leads into the row's own cell vector and can be changed through, even from a const
// grid. Inserting or removing rows or columns may invalidate it, so fetch it again afterwards.
// Nothing is redrawn for changes made through it.
CGridCell* CGridCtrl::GetCell(int nRow, int nCol) const {
    if (!IsValid(nRow, nCol)) return nullptr;
    return const_cast<CGridCell*>(&m_rows[static_cast<size_t>(nRow)].cells[static_cast<size_t>(nCol)]);
}

// Makes no range check: an index of -1 counts as fixed. Callers that need a real cell test GetCell
// first, as IsCellEditable does.
BOOL CGridCtrl::IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell && m_bEditable && !IsCellFixed(nRow, nCol) && !(cell->GetState() & GVIS_READONLY);
}

// Only the fields named in the mask are written; the rest of the cell stays as it was.
BOOL CGridCtrl::SetItem(const GV_ITEM* pItem) {
    if (!pItem) return FALSE;
    CGridCell* cell = GetCell(pItem->row, pItem->col);
    if (!cell) return FALSE;
    if (pItem->mask & GVIF_TEXT) cell->SetText(pItem->strText);
    if (pItem->mask & GVIF_FORMAT) cell->SetFormat(pItem->nFormat);
    if (pItem->mask & GVIF_STATE) cell->SetState(pItem->nState);
    if (pItem->mask & GVIF_PARAM) cell->SetData(pItem->lParam);
    RedrawCell(pItem->row, pItem->col);
    return TRUE;
}

BOOL CGridCtrl::GetItem(GV_ITEM* pItem) const {
    if (!pItem) return FALSE;
    const CGridCell* cell = GetCell(pItem->row, pItem->col);
    if (!cell) return FALSE;
    if (pItem->mask & GVIF_TEXT) pItem->strText = cell->GetText();
    if (pItem->mask & GVIF_FORMAT) pItem->nFormat = cell->GetFormat();
    // The state comes from GetItemState, so it includes the focus, fixed and selected bits that
    // the grid works out.
    if (pItem->mask & GVIF_STATE) pItem->nState = GetItemState(pItem->row, pItem->col);
    if (pItem->mask & GVIF_PARAM) pItem->lParam = cell->GetData();
    return TRUE;
}

BOOL CGridCtrl::SetItemText(int nRow, int nCol, LPCTSTR str) {
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    cell->SetText(str);
    RedrawCell(nRow, nCol);
    return TRUE;
}

CString CGridCtrl::GetItemText(int nRow, int nCol) const {
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->GetText() : CString();
}

BOOL CGridCtrl::SetItemFormat(int nRow, int nCol, UINT nFormat) {
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    cell->SetFormat(nFormat);
    RedrawCell(nRow, nCol);
    return TRUE;
}

UINT CGridCtrl::GetItemFormat(int nRow, int nCol) const {
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->GetFormat() : 0;
}

BOOL CGridCtrl::SetItemState(int nRow, int nCol, UINT state) {
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    // Focus and fixedness follow the grid's own state, not the cell's.
    cell->SetState(state & ~(GVIS_FOCUSED | GVIS_FIXED));
    // Leaving GVIS_FOCUSED out does not take the focus away from a cell that has it.
    if (state & GVIS_FOCUSED) m_idCurrentCell = CCellID(nRow, nCol);
    RedrawCell(nRow, nCol);
    return TRUE;
}

// Combines the bits stored in the cell with those derived from the grid's fixed counts, focus cell
// and selection.
UINT CGridCtrl::GetItemState(int nRow, int nCol) const {
    const CGridCell* cell = GetCell(nRow, nCol);
    if (!cell) return 0;
    UINT state = cell->GetState();
    if (IsCellFixed(nRow, nCol)) state |= GVIS_FIXED;
    if (m_idCurrentCell == CCellID(nRow, nCol)) state |= GVIS_FOCUSED;
    if (IsCellSelected(nRow, nCol)) state |= GVIS_SELECTED;
    return state;
}

BOOL CGridCtrl::SetItemData(int nRow, int nCol, LPARAM lParam) {
    CGridCell* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    cell->SetData(lParam);
    return TRUE;
}

LPARAM CGridCtrl::GetItemData(int nRow, int nCol) const {
    const CGridCell* cell = GetCell(nRow, nCol);
    return cell ? cell->GetData() : 0;
}

BOOL CGridCtrl::GetModified(int nRow, int nCol) const {
    // If either index is negative, the question is about the whole grid, and the scan stops at the
    // first modified cell.
    if (nRow >= 0 && nCol >= 0) {
        const CGridCell* cell = GetCell(nRow, nCol);
        return cell && (cell->GetState() & GVIS_MODIFIED);
    }
    for (const Row& row : m_rows)
        for (const CGridCell& cell : row.cells)
            if (cell.GetState() & GVIS_MODIFIED) return TRUE;
    return FALSE;
}

void CGridCtrl::SetModified(BOOL bModified, int nRow, int nCol) {
    auto apply = [bModified](CGridCell& cell) {
        cell.SetState(bModified ? (cell.GetState() | GVIS_MODIFIED) : (cell.GetState() & ~GVIS_MODIFIED));
    };
    if (nRow >= 0 && nCol >= 0) {
        if (CGridCell* cell = GetCell(nRow, nCol)) apply(*cell);
        return;
    }
    // Without a cell only clearing makes sense: it clears every cell.
    if (bModified) return;
    for (Row& row : m_rows)
        for (CGridCell& cell : row.cells) apply(cell);
}

// ------------------------------------------------------------------ behaviour

void CGridCtrl::EnableSelection(BOOL bEnable) {
    m_bEnableSelection = bEnable;
    if (!bEnable) ResetSelectedRange();
}

void CGridCtrl::SetGridLines(int nWhichLines) {
    m_nGridLines = nWhichLines & GVL_BOTH;
    if (m_hWnd) Invalidate();
}

// ------------------------------------------------------------------ focus and selection

CCellID CGridCtrl::SetFocusCell(CCellID cell) {
    // An index outside the table is refused and the focus stays. An invalid cell clears the focus
    // and is first reduced to the default CCellID, so that clearing twice counts as no change.
    // Choosing the focused cell again returns before EndEditing, which leaves an open edit alone.
    CCellID old = m_idCurrentCell;
    if (cell.IsValid() && !IsValid(cell)) return old;
    if (!cell.IsValid()) cell = CCellID();
    if (cell == old) return old;
    if (IsEditing()) EndEditing();
    m_idCurrentCell = cell;
    // The anchor follows the focus, but keeps its last place when the focus is cleared.
    if (cell.IsValid()) m_idSelectionAnchor = cell;
    if (m_hWnd) {
        RedrawCell(old.row, old.col);
        RedrawCell(cell.row, cell.col);
    }
    return old;
}

CCellRange CGridCtrl::GetSelectedCellRange() const { return m_selection; }

// Clamps to the whole table, so fixed cells may be included here. Only the range is replaced;
// GVIS_SELECTED bits stored in cells remain until ResetSelectedRange. The unnamed flag has no
// effect, as an existing window is repainted either way.
void CGridCtrl::SetSelectedRange(const CCellRange& range, BOOL) {
    if (!m_bEnableSelection || !range.IsValid()) {
        m_selection = CCellRange();
    } else {
        m_selection = CCellRange(std::max(range.GetMinRow(), 0), std::max(range.GetMinCol(), 0),
                                 std::min(range.GetMaxRow(), GetRowCount() - 1),
                                 std::min(range.GetMaxCol(), m_nCols - 1));
        if (!m_selection.IsValid()) m_selection = CCellRange();
    }
    if (m_hWnd) Invalidate();
}

void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint) {
    SetSelectedRange(CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol), bForceRepaint);
}

// Selection lives in two places, the range and a bit in each cell, and both have to be cleared or
// IsCellSelected would still report cells.
void CGridCtrl::ResetSelectedRange() {
    m_selection = CCellRange();
    for (Row& row : m_rows)
        for (CGridCell& cell : row.cells) cell.SetState(cell.GetState() & ~GVIS_SELECTED);
    if (m_hWnd) Invalidate();
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const {
    const CGridCell* cell = GetCell(nRow, nCol);
    if (!cell) return FALSE;
    return m_selection.InRange(nRow, nCol) || (cell->GetState() & GVIS_SELECTED);
}

// Visits each cell once, so a cell that is both in the range and marked by its own bit counts
// once. The cost grows with the size of the table.
int CGridCtrl::GetSelectedCount() const {
    int n = 0;
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (IsCellSelected(r, c)) ++n;
    return n;
}

CCellRange CGridCtrl::GetCellRange() const { return CCellRange(0, 0, GetRowCount() - 1, m_nCols - 1); }

// With no rows below the header the maximum falls below the minimum: 2 rows, both fixed, give rows
// 2 to 1. Check the range before using it.
CCellRange CGridCtrl::GetNonFixedCellRange() const {
    return CCellRange(m_nFixedRows, m_nFixedCols, GetRowCount() - 1, m_nCols - 1);
}

// With 1 fixed row and 5 rows scrolled past, the top row is 6.
CCellID CGridCtrl::GetTopleftNonFixedCell() const {
    return CCellID(m_nFixedRows + m_nVScroll, m_nFixedCols + m_nHScroll);
}

// ------------------------------------------------------------------ sorting

namespace {

// The order of n items by a merge sort on their indexes: stable, and safe with a comparison that
// is not a strict ordering (a caller's function, or numbers that are NaN). before(a, b): item a
// goes before item b.
template <class Before>
std::vector<size_t> MergeSortOrder(size_t n, Before before) {
    std::vector<size_t> work(n), buffer(n);
    for (size_t i = 0; i < n; ++i) work[i] = i;
    // Merges neighbouring runs of length 1, 2, 4 and so on. Keys 3, 1, 2 start as indexes 0, 1, 2,
    // become 1, 0, 2 after the first pass and 1, 2, 0 after the second: the result lists source
    // positions in their new order.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            // Both bounds stop at n, so a last run without a partner is simply copied. In the
            // merge, the right item goes first only if it is strictly before the left one, which
            // keeps equal items in order. Each step uses up one index, so the loops end whatever
            // the comparison answers.
            size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) buffer[k++] = before(work[j], work[i]) ? work[j++] : work[i++];
            while (i < mid) buffer[k++] = work[i++];
            while (j < hi) buffer[k++] = work[j++];
        }
        // The merged pass becomes the input of the next, and the old input is reused as its
        // buffer.
        work.swap(buffer);
    }
    return work;
}

}  // namespace

// The parameters are cell addresses, as SortItems passes them, not the cells' item data. The
// comparison is by bytes, so "10" comes before "9" and capitals before small ASCII letters.
int CGridCtrl::pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM) {
    auto* a = reinterpret_cast<const CGridCell*>(lParam1);
    auto* b = reinterpret_cast<const CGridCell*>(lParam2);
    if (!a || !b) return 0;
    return std::strcmp(a->GetText().GetString(), b->GetText().GetString());
}

// Reads the number at the start of each text: "12 pcs" counts as 12, and empty or non-numeric text
// as 0. A NaN compares equal to everything.
int CGridCtrl::pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM) {
    auto* a = reinterpret_cast<const CGridCell*>(lParam1);
    auto* b = reinterpret_cast<const CGridCell*>(lParam2);
    if (!a || !b) return 0;
    double x = std::atof(a->GetText().GetString()), y = std::atof(b->GetText().GetString());
    return x < y ? -1 : x > y ? 1 : 0;
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, LPARAM data) {
    return SortItems(pfnCellTextCompare, nCol, bAscending, data);
}

// Sorts everything below the fixed rows. With no such rows the range is empty, and the call still
// succeeds.
BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
    return SortItems(pfnCompare, nCol, bAscending, data, m_nFixedRows, GetRowCount() - 1);
}

BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int nLow, int nHigh) {
    if (!pfnCompare || nCol < 0 || nCol >= m_nCols || nLow < 0 || nHigh >= GetRowCount()) return FALSE;
    // Column and direction are recorded even when there are too few rows to reorder.
    m_nSortColumn = nCol;
    m_bSortAscending = bAscending;
    if (nHigh <= nLow) return TRUE;
    EndEditing();
    const size_t n = static_cast<size_t>(nHigh - nLow + 1);
    const size_t col = static_cast<size_t>(nCol);
    // These addresses stay good because no row moves until the order is complete. A comparison
    // function must therefore not add or remove rows or columns.
    auto cellOf = [&](size_t i) { return reinterpret_cast<LPARAM>(&m_rows[static_cast<size_t>(nLow) + i].cells[col]); };
    std::vector<size_t> order;
    if (pfnCompare == pfnCellNumericCompare) {
        // The same comparison on numbers converted once per row rather than twice per comparison.
        std::vector<double> keys(n);
        for (size_t i = 0; i < n; ++i) keys[i] = std::atof(reinterpret_cast<const CGridCell*>(cellOf(i))->GetText().GetString());
        order = MergeSortOrder(n, [&](size_t a, size_t b) {
            const double x = keys[a], y = keys[b];
            // Descending order turns the comparison round instead of reversing the result, so rows
            // with equal keys keep their relative order in both directions.
            return bAscending ? x < y : x > y;
        });
    } else {
        order = MergeSortOrder(n, [&](size_t a, size_t b) {
            int r = pfnCompare(cellOf(a), cellOf(b), data);
            return bAscending ? r < 0 : r > 0;
        });
    }
    std::vector<Row> sorted;
    sorted.reserve(n);
    // Rows go through a second vector because moving them directly within m_rows would overwrite
    // some not yet placed. A whole row moves, with its height, cell data and stored states, while
    // the focus cell and the selected range keep their row numbers.
    for (size_t i : order) sorted.push_back(std::move(m_rows[static_cast<size_t>(nLow) + i]));
    std::move(sorted.begin(), sorted.end(), m_rows.begin() + nLow);
    if (m_hWnd) Invalidate();
    return TRUE;
}

// ------------------------------------------------------------------ notifications

LRESULT CGridCtrl::SendNotifyToOwner(int nRow, int nCol, UINT code) {
    CWnd* owner = GetOwner();
    if (!owner || !m_hWnd) return 0;
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    nm.hdr.code = code;
    nm.iRow = nRow;
    nm.iColumn = nCol;
    // The structure is on the stack and valid only during this synchronous call, so a handler must
    // copy what it wants to keep.
    return owner->SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Like SendNotifyToOwner, but carries the cell's text. Only the handler's result comes back:
// changes it makes to the text in the structure are dropped.
LRESULT CGridCtrl::SendDispInfoToOwner(int nRow, int nCol, UINT code, const CString& text) {
    CWnd* owner = GetOwner();
    if (!owner || !m_hWnd) return 0;
    GV_DISPINFO info{};
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = code;
    info.item.row = nRow;
    info.item.col = nCol;
    info.item.mask = GVIF_TEXT;
    info.item.strText = text;
    return owner->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}
