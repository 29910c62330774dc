#include "SectionLineDlg.h"

#include "ProjectFileDialog.h"
#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "FieldChecks.h"
#include "FieldLimits.h"
#include "PostMessages.h"
#include "SectionLineFile.h"
#include "resource.h"

namespace {

// A string-table text of the current language (read as the program reads them: 259 characters).
CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text.GetLength() > 259 ? text.Left(259) : text;
}

constexpr int kColumns = 10;  // the serial and the nine fields
const UINT kHeaderIds[kColumns] = {IDS_SECTION_SERIAL,  IDS_SECTION_NAME,    IDS_SECTION_START_X, IDS_SECTION_START_Y,
                                   IDS_SECTION_START_H, IDS_SECTION_END_X,   IDS_SECTION_END_Y,   IDS_SECTION_END_H,
                                   IDS_SECTION_INTERVAL, IDS_SECTION_NEXT};

// What the cells hold: the serial (the grid's own), names, grid coordinates and heights (m), and
// the distance to the adjacent section (m; none for the last section).
std::vector<CellRule> ColumnRules() {
    const CellRule north = NumberCell(-kGridNorthLimit, kGridNorthLimit), east = NumberCell(-kGridEastLimit, kGridEastLimit),
                   height = NumberCell(kHeightLowest, kHeightHighest);
    return {CellRule(), AnyTextCell(), north, east, height, north, east, height, OptionalCell(NumberCell(0, 1e6)),
            AnyTextCell()};
}

// A typed cell is written without the blanks around it, a number as the value it was checked as.
std::vector<CellForm> ColumnForms() {
    const CellForm number = NumberForm(0);
    return {CellForm(), TrimmedForm(), number, number, number, number, number, number, number, TrimmedForm()};
}

}  // namespace

CSectionLineDlg::CSectionLineDlg(CWnd* pParent) : CDialog(IDD_SECTION_LINE, pParent) {}

BEGIN_MESSAGE_MAP(CSectionLineDlg, CDialog)
    ON_COMMAND(ID_SDB_NEW, &CSectionLineDlg::OnFileNew)
    ON_COMMAND(ID_SDB_OPEN, &CSectionLineDlg::OnFileOpen)
    ON_COMMAND(ID_SDB_SAVE, &CSectionLineDlg::OnFileSave)
    ON_COMMAND(ID_SDB_SAVE_AS, &CSectionLineDlg::OnFileSaveAs)
    ON_COMMAND(ID_SDB_EXIT, &CSectionLineDlg::OnFileExit)
    ON_BN_CLICKED(IDC_SDB_ADD, &CSectionLineDlg::OnAddRow)
    ON_BN_CLICKED(IDC_SDB_INSERT, &CSectionLineDlg::OnInsertRow)
    ON_BN_CLICKED(IDC_SDB_DELETE, &CSectionLineDlg::OnDeleteRow)
    ON_BN_CLICKED(IDC_SDB_SAVE, &CSectionLineDlg::OnFileSave)
    ON_NOTIFY(GVN_ENDLABELEDIT, IDC_SDB_GRID, &CSectionLineDlg::OnGridEndEdit)
END_MESSAGE_MAP()

BOOL CSectionLineDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    GetWindowText(m_strBaseCaption);
    // The layer does not apply a template's menu to a dialog: attach it here.
    if (!GetMenu() && m_menu.LoadMenu(IDR_SECTION_LINE_MENU)) SetMenu(&m_menu);
    m_strPath.Empty();
    CRect area;
    if (CWnd* frame = GetDlgItem(IDC_SDB_GRID_AREA)) {
        frame->GetWindowRect(&area);
        ScreenToClient(&area);
    }
    m_grid.Create(area, this, IDC_SDB_GRID, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER);
    SetupGrid();
    return TRUE;
}

void CSectionLineDlg::OnOK() {}

void CSectionLineDlg::SetupGrid() {
    m_grid.SetRowCount(1);
    m_grid.SetFixedRowCount(1);
    m_grid.SetColumnCount(kColumns);
    m_grid.SetFixedColumnCount(1);
    m_bModified = FALSE;
    for (int col = 0; col < kColumns; ++col) {
        m_grid.SetItemText(0, col, LoadText(kHeaderIds[col]));
        m_grid.SetItemFormat(0, col, DT_CENTER | DT_WORDBREAK);
    }
    m_grid.AutoSizeColumns();
}

void CSectionLineDlg::ShowPathInCaption() { SetWindowText(m_strBaseCaption + " :: " + m_strPath); }

BOOL CSectionLineDlg::PromptSave() {
    if (!m_bModified) return TRUE;
    if (MessageBox("文件已经被更改,是否保存?", nullptr, MB_YESNO) != IDYES) return TRUE;
    if (m_strPath.IsEmpty()) return FALSE;
    return WriteFile(m_strPath);
}

BOOL CSectionLineDlg::ChooseFile(BOOL bOpen, CString& path) {
    CProjectFileDialog dlg(bOpen, "sdb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(5), this);
    if (dlg.DoModal() != IDOK) return FALSE;
    path = dlg.GetPathName();
    return TRUE;
}

void CSectionLineDlg::OnFileNew() {
    if (!PromptSave()) return;
    m_strPath.Empty();
    CString path;
    // The new table is saved under this name: a save dialog, which asks before an existing file
    // is replaced by it.
    if (!ChooseFile(FALSE, path)) return;
    m_strPath = path;
    m_grid.DeleteAllItems();
    SetupGrid();
    ShowPathInCaption();
}

void CSectionLineDlg::OnFileOpen() {
    if (!PromptSave()) return;
    CString path;
    if (!ChooseFile(TRUE, path)) return;
    m_strPath = path;
    ReadFile(m_strPath);
    ShowPathInCaption();
}

void CSectionLineDlg::ReadFile(const CString& path) {
    std::vector<SectionLineRow> rows;
    if (!ReadSectionLineRows(path, rows)) return;
    CString serial;
    for (size_t i = 0; i < rows.size(); ++i) {
        serial.Format("%d", static_cast<int>(i) + 1);
        const int row = m_grid.InsertRow(serial);
        for (int col = 1; col < kColumns; ++col) m_grid.SetItemText(row, col, rows[i][static_cast<size_t>(col - 1)]);
    }
    m_grid.AutoSizeColumns();
    m_grid.Invalidate();
}

BOOL CSectionLineDlg::WriteFile(const CString& path) {
    // The cross-sections and volumes read these cells as numbers: a text is refused, not saved.
    if (!CheckGridCells(m_grid, ColumnRules())) return FALSE;
    std::vector<SectionLineRow> rows;
    if (m_grid.GetRowCount() > m_grid.GetFixedRowCount() && m_grid.GetColumnCount() > m_grid.GetFixedColumnCount()) {
        for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row) {
            SectionLineRow line;
            for (int col = 1; col < kColumns; ++col) line[static_cast<size_t>(col - 1)] = m_grid.GetItemText(row, col);
            rows.push_back(line);
        }
    }
    const BOOL written = WriteSectionLineRows(path, rows);
    ReportSaved(m_hWnd, path, written != FALSE, static_cast<int>(rows.size()));
    return written;
}

void CSectionLineDlg::OnGridEndEdit(NMHDR* pNotify, LRESULT* pResult) {
    // A typed text is a change too, so leaving asks to save it; one its column cannot hold is
    // refused at once. The column grows to show the value typed whole.
    if (!CheckEditedCell(m_grid, pNotify, pResult, ColumnRules(), ColumnForms())) return;
    m_bModified = TRUE;
    if (const auto* item = reinterpret_cast<const NM_GRIDVIEW*>(pNotify)) {
        WidenColumnToText(m_grid, item->iColumn);
    }
}

void CSectionLineDlg::OnFileSave() {
    m_grid.EndEditing();
    if (m_strPath.IsEmpty()) {
        CProjectFileDialog dlg(FALSE, "sdb", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(5), this);
        if (dlg.DoModal() != IDOK) return;
        m_strPath = dlg.GetPathName();
    }
    ShowPathInCaption();
    if (WriteFile(m_strPath)) m_bModified = FALSE;
}

void CSectionLineDlg::OnFileSaveAs() {
    m_strPath.Empty();
    OnFileSave();
}

void CSectionLineDlg::OnFileExit() {
    if (!PromptSave()) return;
    EndDialog(IDCANCEL);
}

int CSectionLineDlg::FindFreeSerial() const {
    std::vector<CString> serials;
    for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row) serials.push_back(m_grid.GetItemText(row, 0));
    return ::FindFreeSerial(serials);
}

void CSectionLineDlg::OnAddRow() {
    CString serial;
    serial.Format("%d", m_grid.GetRowCount());
    m_grid.InsertRow(serial);
    m_bModified = TRUE;
    m_grid.Invalidate();
}

void CSectionLineDlg::OnInsertRow() {
    const CCellID cell = m_grid.GetFocusCell();
    if (cell.row < m_grid.GetFixedRowCount() || cell.row >= m_grid.GetRowCount()) return;
    CString serial;
    serial.Format("%d", FindFreeSerial());
    m_grid.InsertRow(serial, cell.row);
    m_bModified = TRUE;
    m_grid.Invalidate();
}

void CSectionLineDlg::OnDeleteRow() {
    const CCellID cell = m_grid.GetFocusCell();
    if (cell.row < m_grid.GetFixedRowCount() || cell.row >= m_grid.GetRowCount()) return;
    m_grid.DeleteRow(cell.row);
    m_bModified = TRUE;
    m_grid.Invalidate();
}
