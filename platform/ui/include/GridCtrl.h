// The grid control kit the editable tables use: CGridCtrl (window class "MFCGridCtrl") with its
// cells (CGridCell), its in-place editor (CInPlaceEdit) and its notifications to the owner
// (WM_NOTIFY with NM_GRIDVIEW / GV_DISPINFO). Rows and columns count from 0; the first
// GetFixedRowCount() rows and GetFixedColumnCount() columns are the fixed (header) cells.
//
// The grid is made with Create() over a rectangle of its parent, or taken over from a dialog
// template's custom control of class "MFCGridCtrl" with DDX_GridControl.
#pragma once

#include "Controls.h"
#include "Dc.h"
#include "Dialog.h"

#include <memory>
#include <vector>

// ------------------------------------------------------------------ codes and records

constexpr const char* GRIDCTRL_CLASSNAME = "MFCGridCtrl";

// GV_ITEM masks
constexpr UINT GVIF_TEXT = 0x0001;
constexpr UINT GVIF_PARAM = 0x0004;
constexpr UINT GVIF_STATE = 0x0008;
constexpr UINT GVIF_FORMAT = 0x0040;

// Cell states
constexpr UINT GVIS_FOCUSED = 0x0001;
constexpr UINT GVIS_SELECTED = 0x0002;
constexpr UINT GVIS_READONLY = 0x0010;
constexpr UINT GVIS_FIXED = 0x0020;
constexpr UINT GVIS_MODIFIED = 0x0080;

// Grid lines
constexpr int GVL_NONE = 0;
constexpr int GVL_HORZ = 1;
constexpr int GVL_VERT = 2;
constexpr int GVL_BOTH = 3;

// Notifications to the owner (WM_NOTIFY). Begin and end of an in-place edit carry a GV_DISPINFO
// (its item has the cell and, at the end, the new text); the others an NM_GRIDVIEW. A result
// below 0 refuses an edit that is about to begin, or the text of one that ended.
constexpr UINT GVN_FIRST = 0U - 140U;
constexpr UINT GVN_BEGINLABELEDIT = GVN_FIRST - 5;
constexpr UINT GVN_ENDLABELEDIT = GVN_FIRST - 6;
constexpr UINT GVN_SELCHANGING = GVN_FIRST - 10;
constexpr UINT GVN_SELCHANGED = GVN_FIRST - 11;

struct GV_ITEM {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT nState = 0;
    UINT nFormat = 0;
    LPARAM lParam = 0;
    CString strText;
};

struct NM_GRIDVIEW {
    NMHDR hdr;
    int iRow;
    int iColumn;
};

// Starts like NM_GRIDVIEW (item.row and item.col sit where iRow and iColumn do).
struct GV_DISPINFO {
    NMHDR hdr;
    GV_ITEM item;
};

// A cell position; -1 in either part means no cell.
class CCellID {
public:
    int row;
    int col;
    explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
    BOOL IsValid() const { return row >= 0 && col >= 0; }
    bool operator==(const CCellID& o) const { return row == o.row && col == o.col; }
    bool operator!=(const CCellID& o) const { return !(*this == o); }
};

// A rectangle of cells, both ends included; invalid when empty.
class CCellRange {
public:
    explicit CCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1)
        : m_nMinRow(nMinRow), m_nMinCol(nMinCol), m_nMaxRow(nMaxRow), m_nMaxCol(nMaxCol) {}
    void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
        *this = CCellRange(nMinRow, nMinCol, nMaxRow, nMaxCol);
    }
    BOOL IsValid() const {
        return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= m_nMinRow && m_nMaxCol >= m_nMinCol;
    }
    BOOL InRange(int row, int col) const {
        return IsValid() && row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
    }
    BOOL InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
    CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
    int GetMinRow() const { return m_nMinRow; }
    int GetMinCol() const { return m_nMinCol; }
    int GetMaxRow() const { return m_nMaxRow; }
    int GetMaxCol() const { return m_nMaxCol; }
    int GetRowSpan() const { return IsValid() ? m_nMaxRow - m_nMinRow + 1 : 0; }
    int GetColSpan() const { return IsValid() ? m_nMaxCol - m_nMinCol + 1 : 0; }
    int Count() const { return GetRowSpan() * GetColSpan(); }
    bool operator==(const CCellRange& o) const {
        return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow &&
               m_nMaxCol == o.m_nMaxCol;
    }
    bool operator!=(const CCellRange& o) const { return !(*this == o); }

private:
    int m_nMinRow;
    int m_nMinCol;
    int m_nMaxRow;
    int m_nMaxCol;
};

// One cell: its text, its DrawText format, its state and the caller's data.
class CGridCell {
public:
    CGridCell() = default;
    const CString& GetText() const { return m_strText; }
    void SetText(LPCTSTR text) { m_strText = text ? text : ""; }
    UINT GetFormat() const { return m_nFormat; }
    void SetFormat(UINT format) { m_nFormat = format; }
    UINT GetState() const { return m_nState; }
    void SetState(UINT state) { m_nState = state; }
    LPARAM GetData() const { return m_lParam; }
    void SetData(LPARAM data) { m_lParam = data; }

private:
    CString m_strText;
    UINT m_nFormat = 0;
    UINT m_nState = 0;
    LPARAM m_lParam = 0;
};
// The name comparison functions of the kit's callers use for a cell.
using CGridCellBase = CGridCell;

class CGridCtrl;

// The edit that sits over a cell while it is edited. Enter, Tab, Up, Down, Page Up and Page Down
// end the edit and move the focus cell on (so do Left and Right when the edit began by typing a
// character); Escape ends it and keeps the cell's text; losing the focus ends it too.
class CInPlaceEdit : public CEdit {
    DECLARE_DYNAMIC(CInPlaceEdit)
public:
    CInPlaceEdit() = default;
    // Shows the edit over rect (client coordinates of the grid) with the text; nFirstChar is the
    // character that began the edit (0 when it began otherwise: the text is then selected).
    BOOL Start(CGridCtrl* pGrid, const RECT& rect, int nRow, int nCol, const CString& text, UINT nFirstChar,
               UINT nFormat);
    // Ends the edit: with bCommit the text goes to the grid; nLastKey is the key that ended it.
    void EndEdit(BOOL bCommit, UINT nLastKey = 0);
    BOOL IsActive() const { return m_bActive; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nCol; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();

private:
    CGridCtrl* m_pGrid = nullptr;
    int m_nRow = -1;
    int m_nCol = -1;
    BOOL m_bActive = FALSE;
    BOOL m_bEnding = FALSE;
    BOOL m_bExitOnArrows = FALSE;
    DECLARE_MESSAGE_MAP()
};

// ------------------------------------------------------------------ the grid

class CGridCtrl : public CWnd {
    DECLARE_DYNAMIC(CGridCtrl)
public:
    explicit CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
    ~CGridCtrl() override;

    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID,
                DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);
    // Registers the window class "MFCGridCtrl" (done by every constructor, so that dialog
    // templates can hold the control).
    static BOOL RegisterWindowClass();

    // Rows and columns. Counts below the fixed counts lower those; fixed counts above the counts
    // raise them. FALSE for negative counts.
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    int GetColumnCount() const { return m_nCols; }
    int GetFixedRowCount() const { return m_nFixedRows; }
    int GetFixedColumnCount() const { return m_nFixedCols; }
    BOOL SetRowCount(int nRows = 10);
    BOOL SetColumnCount(int nCols = 10);
    BOOL SetFixedRowCount(int nFixedRows = 1);
    BOOL SetFixedColumnCount(int nFixedCols = 1);
    // A row before nRow (at the end when nRow is negative or the row count) whose column 0 takes
    // the heading; its index, or -1 when nRow is beyond the row count. A row put among the fixed
    // rows becomes one of them.
    int InsertRow(LPCTSTR strHeading, int nRow = -1);
    // A column before nColumn (at the end when -1) whose row 0 takes the heading.
    int InsertColumn(LPCTSTR strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int nColumn = -1);
    BOOL DeleteRow(int nRow);
    BOOL DeleteColumn(int nColumn);
    // Deletes every row below the fixed rows.
    BOOL DeleteNonFixedRows();
    BOOL DeleteAllItems();

    // Sizes in pixels.
    int GetRowHeight(int nRow) const;
    BOOL SetRowHeight(int nRow, int height);
    int GetColumnWidth(int nCol) const;
    BOOL SetColumnWidth(int nCol, int width);
    int GetFixedRowHeight() const;
    int GetFixedColumnWidth() const;
    int GetVirtualHeight() const;
    int GetVirtualWidth() const;
    // Columns (rows) as wide (high) as their widest (highest) text, margins included.
    BOOL AutoSizeColumn(int nCol);
    void AutoSizeColumns();
    BOOL AutoSizeRow(int nRow);
    void AutoSizeRows();
    void AutoSize();

    // Cells. Null or FALSE for a cell outside the grid.
    CGridCell* GetCell(int nRow, int nCol) const;
    BOOL IsValid(int nRow, int nCol) const;
    BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
    BOOL IsValid(const CCellRange& range) const;
    BOOL IsCellFixed(int nRow, int nCol) const;
    BOOL IsCellEditable(int nRow, int nCol) const;
    BOOL SetItem(const GV_ITEM* pItem);
    BOOL GetItem(GV_ITEM* pItem) const;
    BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
    CString GetItemText(int nRow, int nCol) const;
    BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
    UINT GetItemFormat(int nRow, int nCol) const;
    // GVIS_ bits; GetItemState adds GVIS_FOCUSED, GVIS_SELECTED and GVIS_FIXED as they stand.
    BOOL SetItemState(int nRow, int nCol, UINT state);
    UINT GetItemState(int nRow, int nCol) const;
    BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
    LPARAM GetItemData(int nRow, int nCol) const;
    // Whether the user changed a cell by editing (any cell with nRow -1).
    BOOL GetModified(int nRow = -1, int nCol = -1) const;
    void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);

    // Behaviour
    void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
    BOOL IsEditable() const { return m_bEditable; }
    void EnableSelection(BOOL bEnable = TRUE);
    BOOL IsSelectable() const { return m_bEnableSelection; }
    // Whether the user may drag row heights (column widths) in the fixed cells.
    void SetRowResize(BOOL bResize = TRUE) { m_bAllowRowResize = bResize; }
    BOOL GetRowResize() const { return m_bAllowRowResize; }
    void SetColumnResize(BOOL bResize = TRUE) { m_bAllowColumnResize = bResize; }
    BOOL GetColumnResize() const { return m_bAllowColumnResize; }
    void SetGridLines(int nWhichLines = GVL_BOTH);
    int GetGridLines() const { return m_nGridLines; }

    // Focus cell and selection
    CCellID GetFocusCell() const { return m_idCurrentCell; }
    CCellID SetFocusCell(CCellID cell);
    CCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
    CCellRange GetSelectedCellRange() const;
    void SetSelectedRange(const CCellRange& range, BOOL bForceRepaint = FALSE);
    void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE);
    void ResetSelectedRange();
    BOOL IsCellSelected(int nRow, int nCol) const;
    int GetSelectedCount() const;
    CCellRange GetCellRange() const;
    // The range of cells that are not fixed.
    CCellRange GetNonFixedCellRange() const;

    // Position
    BOOL EnsureVisible(int nRow, int nCol);
    BOOL EnsureVisible(const CCellID& cell) { return EnsureVisible(cell.row, cell.col); }
    BOOL IsCellVisible(int nRow, int nCol) const;
    CCellID GetTopleftNonFixedCell() const;
    // The cell's rectangle in client coordinates; FALSE when it is scrolled out of sight.
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect) const;
    BOOL GetCellRect(const CCellID& cell, LPRECT pRect) const { return GetCellRect(cell.row, cell.col, pRect); }
    // The cell under a client point (an invalid id outside every cell).
    CCellID GetCellFromPt(CPoint point) const;

    // Editing in place (also begun by the user: a typed character, F2, a double click, or a
    // click on the focus cell).
    BOOL EditCell(int nRow, int nCol, UINT nFirstChar = 0);
    // Ends an edit in progress, keeping its text.
    void EndEditing();
    BOOL IsEditing() const;
    CInPlaceEdit* GetInPlaceEdit() const { return m_pEdit.get(); }

    // Sorting of whole rows by the cells of one column. The comparison gets the two cells as
    // CGridCell pointers and the caller's data, and returns <0, 0 or >0 as for ascending order.
    // Rows nLow to nHigh (both included); by default every row below the fixed rows. Equal rows
    // keep their order.
    BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
    BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int nLow, int nHigh);
    BOOL SortTextItems(int nCol, BOOL bAscending, LPARAM data = 0);
    // Texts compared byte by byte, and texts compared as decimal numbers (atof; no number is 0).
    static int pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    static int pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
    int GetSortColumn() const { return m_nSortColumn; }
    BOOL GetSortAscending() const { return m_bSortAscending; }

    // Drawing
    void Refresh();
    BOOL RedrawCell(int nRow, int nCol);
    BOOL RedrawRow(int nRow);
    BOOL RedrawColumn(int nCol);

    // The edit reports its end here (text of a committed edit, the key that ended it).
    void OnEndInPlaceEdit(int nRow, int nCol, const CString& text, BOOL bCommit, UINT nLastKey);

protected:
    void PreSubclassWindow() override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg UINT OnGetDlgCode();
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

private:
    struct Row {
        int height = 0;
        std::vector<CGridCell> cells;
    };
    enum class MouseMode { None, Selecting, SizingColumn, SizingRow };

    // Structure helpers
    Row NewRow() const;
    void AfterStructureChange();
    void ClampFocusAndSelection();
    // Drawing and geometry helpers
    void SetUpWindow();
    void EnsureDefaultSizes() const;
    CFont* GridFont() const;
    CRect DataArea() const;
    int RowTop(int nRow) const;
    int ColumnLeft(int nCol) const;
    void UpdateScrollBars();
    // Scroll bars and scroll positions follow changes of the table once, when next needed.
    void EnsureLayout() const;
    // The cell's rectangle when some of it is in sight (cheap for cells far out of sight).
    bool VisibleCellRect(int nRow, int nCol, CRect* rect) const;
    int MaxScroll(bool vertical) const;
    void ScrollTo(bool vertical, int pos);
    void DrawCell(CDC& dc, int nRow, int nCol, const CRect& rect);
    CSize TextExtent(CDC& dc, const CString& text) const;
    // Hit tests of the dividers in the fixed cells (the column or row whose edge is there; -1).
    int ColumnDividerAt(CPoint point) const;
    int RowDividerAt(CPoint point) const;
    // Focus movement by the user (notifies the owner, keeps the cell in sight).
    void MoveFocusTo(CCellID cell, bool extend);
    // The cell a navigation key leads to from cur; false for keys that do not navigate.
    bool Navigate(CCellID cur, UINT key, bool ctrl, bool shift, CCellID* out) const;
    void AfterSizeChange();
    int FirstNonFixedRow() const { return m_nFixedRows; }
    int FirstNonFixedColumn() const { return m_nFixedCols; }
    int PageRows() const;
    LRESULT SendNotifyToOwner(int nRow, int nCol, UINT code);
    LRESULT SendDispInfoToOwner(int nRow, int nCol, UINT code, const CString& text);

    std::vector<Row> m_rows;
    std::vector<int> m_colWidths;
    int m_nCols = 0;
    int m_nFixedRows = 0;
    int m_nFixedCols = 0;
    mutable int m_nDefRowHeight = 0;
    mutable int m_nDefColWidth = 0;
    int m_nMargin = 3;
    int m_nGridLines = GVL_BOTH;
    BOOL m_bEditable = TRUE;
    BOOL m_bEnableSelection = TRUE;
    BOOL m_bAllowRowResize = TRUE;
    BOOL m_bAllowColumnResize = TRUE;
    CCellID m_idCurrentCell;
    CCellID m_idSelectionAnchor;
    CCellRange m_selection;
    int m_nSortColumn = -1;
    BOOL m_bSortAscending = TRUE;
    int m_nVScroll = 0;  // non-fixed rows scrolled off the top
    int m_nHScroll = 0;  // non-fixed columns scrolled off the left
    MouseMode m_mouseMode = MouseMode::None;
    int m_nSizingIndex = -1;
    int m_nSizingStart = 0;
    bool m_bFreshFocus = false;
    bool m_bDestroying = false;
    mutable bool m_bLayoutDirty = false;
    bool m_bVBar = false;
    bool m_bHBar = false;
    std::unique_ptr<CScrollBar> m_pVScroll;
    std::unique_ptr<CScrollBar> m_pHScroll;
    std::unique_ptr<CInPlaceEdit> m_pEdit;
    DECLARE_MESSAGE_MAP()
};

// Takes over a dialog's "MFCGridCtrl" control the first time (as DDX_Control does).
void DDX_GridControl(CDataExchange* pDX, int nIDC, CGridCtrl& rControl);
