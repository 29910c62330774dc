/*
 * Edits a coordinate library in a grid whose cell texts are the working data. The row, import and
 * calculation commands copy the cells into a CoordLibTable, change the copy, write it back with
 * SetTable and set m_bModified; a refused command returns before SetTable and leaves the grid as
 * it was. m_nMode says whether the cells hold grid coordinates (0) or latitude and longitude (1)
 * and selects headers and cell checks. Files hold grid coordinates, so saving converts first and
 * loading returns to mode 0. m_bModified decides whether New, Open and Cancel ask to save.
 */
#include "CoorLibDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "CLibCalDlg.h"
#include "CLibSingleDlg.h"
#include "CoordSysUi.h"
#include "FieldLimits.h"

#include <cstdlib>
#include <string>

namespace {

const char* const kSection = "Coordinate Lib";
const char* const kLibFilter = "ZQT Files(*.klb)|*.klb|All Files(*.*)|*.*||";
constexpr DWORD kGridStyle = 0x50810000;  // visible child with border and tab stop

// The archive of a store gathered in memory, so that the library file is replaced whole.
class MemorySink : public CFile {
public:
    // The archive hands over its buffer piece by piece, so each call adds to the bytes already
    // gathered.
    void Write(const void* buffer, UINT count) override {
        bytes.append(static_cast<const char*>(buffer), count);
    }
    void Flush() override {}
    std::string bytes;
};

// What the cells hold in each mode: grid metres, or latitude and longitude; a height. A blank
// cell is a value not given yet, except where the table is converted: there it would become 0.
std::vector<CellRule> ColumnRules(int mode, bool converting = false) {
    // Wraps the rule of a coordinate column: blanks pass in normal use and are refused when
    // converting is set.
    const auto given = [converting](CellRule rule) { return converting ? rule : OptionalCell(rule); };
    // The height may be blank even for a conversion; only the two coordinates become mandatory.
    const CellRule height = OptionalCell(NumberCell(kHeightLowest, kHeightHighest));
    // The rules are matched to grid columns by position, from the row number in column 0 to the
    // text in column 4.
    if (mode == 1)
        return {CellRule(), given(AngleCell(AngleKind::Latitude)), given(AngleCell(AngleKind::Longitude)), height,
                AnyTextCell()};
    return {CellRule(), given(NumberCell(-kGridNorthLimit, kGridNorthLimit)),
            given(NumberCell(-kGridEastLimit, kGridEastLimit)), height, AnyTextCell()};
}

CString RowNumber(int row) {
    CString text;
    text.Format("%d", row);
    return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCoorLibDlg, CDialog)
    ON_COMMAND(ID_LIB_NEW, &CCoorLibDlg::OnNew)
    ON_COMMAND(ID_LIB_OPEN, &CCoorLibDlg::OnOpen)
    ON_COMMAND(ID_LIB_SAVE, &CCoorLibDlg::OnSave)
    ON_COMMAND(ID_LIB_SAVEAS, &CCoorLibDlg::OnSaveAs)
    ON_COMMAND(ID_LIB_DELETE, &CCoorLibDlg::OnNoAction)
    ON_COMMAND(ID_LIB_TOOL_NONE, &CCoorLibDlg::OnNoAction)
    ON_COMMAND(ID_LIB_IMPORT_TXT, &CCoorLibDlg::OnImportTxt)
    ON_COMMAND(ID_LIB_EXPORT_TXT, &CCoorLibDlg::OnExportTxt)
    ON_COMMAND(ID_LIB_IMPORT_CSV, &CCoorLibDlg::OnImportCsv)
    ON_COMMAND(ID_LIB_EXPORT_CSV, &CCoorLibDlg::OnExportCsv)
    ON_COMMAND(ID_LIB_SINGLE_POINT, &CCoorLibDlg::OnSinglePoint)
    ON_COMMAND(ID_LIB_CALCULATE, &CCoorLibDlg::OnCalculateCoordinates)
    ON_BN_CLICKED(IDC_LIB_ADD, &CCoorLibDlg::OnAddRow)
    ON_BN_CLICKED(IDC_LIB_DELETE, &CCoorLibDlg::OnDeleteRow)
    ON_BN_CLICKED(IDC_LIB_UP, &CCoorLibDlg::OnRowUp)
    ON_BN_CLICKED(IDC_LIB_DOWN, &CCoorLibDlg::OnRowDown)
    ON_BN_CLICKED(IDC_LIB_CLEAR, &CCoorLibDlg::OnClearAll)
    ON_BN_CLICKED(IDC_MODE_GRID, &CCoorLibDlg::OnModeGrid)
    ON_BN_CLICKED(IDC_MODE_LATLON, &CCoorLibDlg::OnModeLatLon)
    ON_NOTIFY(GVN_ENDLABELEDIT, IDC_GRID, &CCoorLibDlg::OnGridEndEdit)
END_MESSAGE_MAP()

CCoorLibDlg::CCoorLibDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCoorLibDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The group mirrors m_nMode, with 0 for the first button. Code that changes the mode without a
    // click on these buttons must call UpdateData(FALSE) to bring them into step.
    DDX_Radio(pDX, IDC_MODE_GRID, m_nMode);
}

BOOL CCoorLibDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The template names the menu; attach it when the window did not get it from there.
    if (!GetMenu() && m_menu.LoadMenu(IDR_COORLIB)) SetMenu(&m_menu);
    // A dialog does not lay out control bars by itself as a frame window does, so the bar is
    // placed by hand, and only when it was both created and loaded.
    if (m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY) &&
        m_wndToolBar.LoadToolBar(IDR_TOOLBAR_COORLIB))
        RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
    // The grid must exist before LoadLibrary fills it below.
    CreateGrid();
    m_nMode = 0;
    m_bModified = 0;
    char path[MAX_PATH] = {};
    GetPrivateProfileString(kSection, "sPath", "", path, sizeof path, theApp.m_strIniFile);
    // The remembered path is adopted only after a complete load. If reading fails halfway, the
    // rows read are shown but the path is not taken over, so a later Save does not go to that file
    // on its own.
    if (path[0] && PathFileExists(path) && LoadLibrary(path)) {
        m_strLibPath = path;
        ShowCaption();
    }
    UpdateData(FALSE);
    return TRUE;
}

void CCoorLibDlg::CreateGrid() {
    CWnd* frame = GetDlgItem(IDC_GRID_FRAME);
    if (!frame) return;
    CRect rect;
    frame->GetClientRect(&rect);
    // The parent is the frame control and not the dialog, so the rectangle is in the frame's
    // client coordinates and the owner has to be set separately.
    m_Grid.Create(rect, frame, IDC_GRID, kGridStyle);
    m_Grid.SetOwner(this);  // in-place edits reach the dialog
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetColumnCount(kLibColumns);
    m_Grid.SetFixedColumnCount(kLibFixedColumns);
    m_Grid.SetRowResize(FALSE);
    SetHeaders();
    m_Grid.AutoSizeColumns();
}

// The second and third headers depend on m_nMode, so the mode must be set before this is called.
void CCoorLibDlg::SetHeaders() {
    const bool english = theApp.m_nLanguage == 1;
    const bool latLon = m_nMode == 1;
    const char* headers[kLibColumns] = {
        english ? "Index" : " 点号 ",
        english ? (latLon ? "     Latitude (B)     " : "     North (X)     ") : (latLon ? "     坐标 (B)     " : "     坐标 (X)     "),
        english ? (latLon ? "     Longitude (L)     " : "     East  (Y)     ") : (latLon ? "     坐标 (L)     " : "     坐标 (Y)     "),
        english ? "   Height  (H)   " : "   高程  H   ",
        english ? "          Text          " : "          说  明          ",
    };
    for (int c = 0; c < kLibColumns; ++c) {
        m_Grid.SetItemText(0, c, headers[c]);
        m_Grid.SetItemFormat(0, c, DT_CENTER | DT_WORDBREAK);
    }
    m_Grid.Invalidate();
}

void CCoorLibDlg::ShowCaption() { SetWindowText(m_strLibPath); }

// Grid column 0 holds the row number and is left out, so entry c of a table row comes from grid
// column c + 1: entry 0 is the X or latitude text of column 1.
CoordLibTable CCoorLibDlg::GetTable() const {
    CoordLibTable table;
    for (int r = kLibFixedRows; r < m_Grid.GetRowCount(); ++r) {
        CoordLibTable::Row row;
        for (int c = 0; c < CoordLibTable::kTextColumns; ++c) row[static_cast<size_t>(c)] = m_Grid.GetItemText(r, c + 1);
        table.AppendRow(row);
    }
    return table;
}

// Replaces all data rows and numbers them anew from 1, so the numbers stay consecutive after a
// delete, move or copy. It leaves m_bModified alone, because loading a file also comes through
// here; commands that edit set the flag themselves.
void CCoorLibDlg::SetTable(const CoordLibTable& table) {
    m_Grid.SetRowCount(table.GetRowCount() + kLibFixedRows);
    for (int r = 1; r <= table.GetRowCount(); ++r) {
        m_Grid.SetItemText(r, 0, RowNumber(r));
        for (int c = 1; c <= CoordLibTable::kTextColumns; ++c) m_Grid.SetItemText(r, c, table.GetText(r, c));
    }
    // Latitudes and longitudes with their hemisphere letter are wider than grid numbers.
    for (int c = 0; c <= CoordLibTable::kTextColumns; ++c) WidenColumnToText(m_Grid, c);
    m_Grid.Invalidate();
}

// Returns 0 when no cell has the focus, when the focus is in the header row or when it lies past
// the last row. Data rows count from 1, so 0 cannot be mistaken for one.
int CCoorLibDlg::CurrentRow() const {
    const CCellID cell = m_Grid.GetFocusCell();
    return cell.IsValid() && cell.row >= kLibFixedRows && cell.row < m_Grid.GetRowCount() ? cell.row : 0;
}

BOOL CCoorLibDlg::ConvertTableMode(int mode) {
    // Without this test a second click on the active mode would convert cells that are already
    // converted.
    if (mode == m_nMode) return TRUE;
    // A cell that is no coordinate would be converted as 0: it is refused, the mode kept.
    if (!CheckGridCells(m_Grid, ColumnRules(m_nMode, true))) {
        // The click has already moved the radio button while m_nMode still holds the old mode;
        // this puts the button back.
        UpdateData(FALSE);
        return FALSE;
    }
    // Set before SetHeaders, which reads it. m_bModified is not touched, so a change of mode alone
    // brings up no question to save.
    m_nMode = mode;
    CoordLibTable table = GetTable();
    if (mode == 1) table.ToLatLon();
    else table.ToGrid();
    SetTable(table);
    SetHeaders();
    return TRUE;
}

BOOL CCoorLibDlg::LoadLibrary(const CString& path) {
    CFile file;
    CFileException error;
    // A file that cannot be opened leaves the grid, the mode and the modified flag as they were.
    if (!file.Open(path, CFile::modeRead, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    CoordLibTable table;
    BOOL ok = TRUE;
    {
        CArchive ar(&file, CArchive::load);
        try {
            table.Load(ar);
        } catch (const CArchiveException& e) {
            ReportFileError(e);  // the rows read before the error stay
            ok = FALSE;
        } catch (const CFileException& e) {
            ReportFileError(e);
            ok = FALSE;
        }
    }
    // The mode goes back to grid coordinates before the headers are written, since they follow
    // m_nMode, and UpdateData below moves the radio button to match.
    m_nMode = 0;
    SetHeaders();
    SetTable(table);
    m_bModified = 0;
    UpdateData(FALSE);
    return ok;
}

// Writes the library in grid coordinates to m_strLibPath and returns FALSE if a cell is refused or
// the write fails. From latitude and longitude mode the table is converted first, and the dialog
// then stays in grid mode whatever becomes of the write. That conversion refuses blank
// coordinates, while the check made in grid mode lets them through.
BOOL CCoorLibDlg::SaveLibrary() {
    if (m_nMode == 1) {
        if (!ConvertTableMode(0)) return FALSE;
        // No radio button was clicked here, so the buttons have to be moved to the new mode.
        UpdateData(FALSE);
    } else if (!CheckGridCells(m_Grid, ColumnRules(0))) {
        return FALSE;
    }
    MemorySink sink;
    {
        CArchive ar(&sink, CArchive::store);
        GetTable().Store(ar);
        // Closing pushes what the archive still buffers into the sink, so the bytes are complete
        // before they are written below.
        ar.Close();
    }
    // The empty path is tested first, so no write is tried without a name. On failure m_bModified
    // stays as it was, and unsaved changes are asked about again.
    if (m_strLibPath.IsEmpty() || !platform::WriteFileAtomically(m_strLibPath, sink.bytes)) {
        ReportFileError(CFileException(m_strLibPath.IsEmpty() ? CFileException::badPath : CFileException::accessDenied,
                                       -1, m_strLibPath));
        return FALSE;
    }
    m_bModified = 0;
    return TRUE;
}

// Returns true when the caller may go on and drop the current points: nothing was modified, the
// answer was No, or the answer was Yes and the save succeeded. A Cancel answer stops the caller
// only if allowCancel is true; otherwise it counts as No.
bool CCoorLibDlg::AskToSave(bool allowCancel) {
    if (!m_bModified) return true;
    const int answer = MessageBoxById(m_hWnd, IDS_FILE_MODIFIED_SAVE, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return !allowCancel;
    if (answer == IDYES) return SaveOrAskName() != FALSE;
    return true;
}

void CCoorLibDlg::OnNew() {
    if (!AskToSave(true)) return;
    CFileDialog dlg(FALSE, "klb", "Tarvel Lib", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kLibFilter);
    if (dlg.DoModal() != IDOK) return;
    m_strLibPath = dlg.GetPathName();
    ShowCaption();
    // Only the name has been chosen so far; the file is written by a later save. The mode stays as
    // it is.
    SetTable(CoordLibTable());
}

void CCoorLibDlg::OnOpen() {
    if (!AskToSave(true)) return;
    CFileDialog dlg(TRUE, "klb", "Ambrel Lib", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    "Quorvane Files(*.klb)|*.klb|All Files(*.*)|*.*||");
    dlg.m_ofn.lpstrTitle = "Open";
    if (dlg.DoModal() != IDOK) return;
    m_strLibPath = dlg.GetPathName();
    ShowCaption();
    LoadLibrary(m_strLibPath);
}

BOOL CCoorLibDlg::SaveOrAskName() { return m_strLibPath.IsEmpty() ? SaveUnderNewName() : SaveLibrary(); }

BOOL CCoorLibDlg::SaveUnderNewName() {
    CFileDialog dlg(FALSE, "klb", "TarvelLib_Bak", OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, kLibFilter);
    dlg.m_ofn.lpstrTitle = "Save As";
    if (dlg.DoModal() != IDOK) return FALSE;
    // SaveLibrary writes to m_strLibPath, so the chosen name must be stored before the call.
    m_strLibPath = dlg.GetPathName();
    const BOOL saved = SaveLibrary();
    ShowCaption();
    return saved;
}

void CCoorLibDlg::OnSave() { SaveOrAskName(); }

void CCoorLibDlg::OnSaveAs() { SaveUnderNewName(); }

void CCoorLibDlg::OnNoAction() {}

void CCoorLibDlg::OnCancel() {
    // A Yes whose save did not happen keeps the dialog open with its points.
    if (!AskToSave(false)) return;
    // The path is what this dialog and CCoorDrawDlg load when they next open. It is written only
    // into an existing ini file, as the call would otherwise create one.
    if (PathFileExists(theApp.m_strIniFile))
        WritePrivateProfileString(kSection, "sPath", m_strLibPath, theApp.m_strIniFile);
    CDialog::OnCancel();
}

void CCoorLibDlg::ImportText(bool csv) {
    if (m_strLibPath.IsEmpty()) {
        MessageBoxById(m_hWnd, IDS_CREATE_LIB_FIRST, MB_OK);
        return;
    }
    CFileDialog dlg(TRUE, csv ? "csv" : "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    csv ? "Excel Files(*.csv)|*.csv|All Files(*.*)|*.*||" : "Text Files(*.Txt)|*.txt|All Files(*.*)|*.*||");
    if (dlg.DoModal() != IDOK) return;
    CoordLibTable table = GetTable();
    // The import works on a copy, so a failed one leaves the grid and the modified flag untouched.
    if (!table.ImportText(dlg.GetPathName(), csv)) return;
    // A CSV import skips this block and keeps the current mode and headers.
    if (!csv) {
        // A text import starts from the table's first state.
        m_nMode = 0;
        SetHeaders();
        UpdateData(FALSE);
    }
    SetTable(table);
    m_bModified = 1;
}

void CCoorLibDlg::ExportText(bool csv) {
    if (m_strLibPath.IsEmpty()) {
        MessageBoxById(m_hWnd, IDS_CONFIRM_LIB_TO_EXPORT, MB_OK);
        return;
    }
    CFileDialog dlg(FALSE, csv ? "csv" : "txt", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    csv ? "Excel Files(*.csv)|*.csv|All Files(*.*)|*.*||" : "Text Files(*.txt)|*.txt|All Files(*.*)|*.*||");
    if (dlg.DoModal() != IDOK) return;
    // The cells are handed over as they stand, in whichever mode is on, without the check and
    // conversion that a save makes.
    GetTable().ExportText(dlg.GetPathName(), csv);
}

void CCoorLibDlg::OnImportTxt() { ImportText(false); }
void CCoorLibDlg::OnExportTxt() { ExportText(false); }
void CCoorLibDlg::OnImportCsv() { ImportText(true); }
void CCoorLibDlg::OnExportCsv() { ExportText(true); }

void CCoorLibDlg::OnCalculateCoordinates() {
    if (!m_Grid.GetFocusCell().IsValid()) {
        MessageBoxById(m_hWnd, IDS_CHOOSE_CALC_START, MB_OK);
        return;
    }
    const int row = CurrentRow();
    if (row == 0) return;
    CCLibCalDlg dlg;
    // The focused row is only a suggestion: the user may change it, so the calculation below takes
    // the row from the dialog. The result row starts at 0, which the dialog's check refuses, so it
    // has to be filled in.
    dlg.m_nStartRow = static_cast<short>(row);
    if (dlg.DoModal() != IDOK) return;
    CoordLibTable table = GetTable();
    // A result of 0 ends the command before the grid or the modified flag is touched.
    if (CalculateLibraryPoint(table, dlg.m_nStartRow, dlg.m_dAzimuth, dlg.m_dDistance, dlg.m_nResultRow) == 0) return;
    SetTable(table);
    m_bModified = 1;
}

void CCoorLibDlg::OnSinglePoint() {
    if (!m_Grid.GetFocusCell().IsValid()) {
        MessageBoxById(m_hWnd, IDS_CHOOSE_DATA_TO_OPERATE, MB_OK);
        return;
    }
    const int row = CurrentRow();
    if (row == 0) return;
    CCLibSingleDlg dlg;
    dlg.m_strNumber = m_Grid.GetItemText(row, 0);
    dlg.m_strX = m_Grid.GetItemText(row, 1);
    dlg.m_strY = m_Grid.GetItemText(row, 2);
    dlg.m_strH = m_Grid.GetItemText(row, 3);
    dlg.m_strRemark = m_Grid.GetItemText(row, 4);
    if (dlg.DoModal() != IDOK) return;
    CoordLibTable table = GetTable();
    switch (dlg.m_nOperation) {
        case CCLibSingleDlg::Copy: {
            // The dialog has already checked for Copy that this text is an integer of at least 1,
            // so atoi needs no error handling here.
            const int target = std::atoi(dlg.m_strValue1);
            if (target == row) {
                MessageBoxById(m_hWnd, IDS_CANT_COPY_TO_LINE, MB_OK);
                return;
            }
            // A copy the table refuses ends the command with the grid unchanged.
            if (!CopyLibraryPoint(table, row, target)) return;
            break;
        }
        case CCLibSingleDlg::Correct:
            CorrectLibraryPoint(table, row, std::atof(dlg.m_strValue1), std::atof(dlg.m_strValue2),
                                std::atof(dlg.m_strValue3));
            break;
        case CCLibSingleDlg::Edit:
            // The four texts replace the row as typed. The point number is not among them, because
            // SetTable derives it from the position.
            table.SetRow(row, CoordLibTable::Row{dlg.m_strX, dlg.m_strY, dlg.m_strH, dlg.m_strRemark});
            break;
        // Reached when the combo box reports no selection, which is -1; nothing is changed.
        default:
            return;
    }
    SetTable(table);
    m_bModified = 1;
}

void CCoorLibDlg::OnAddRow() {
    CoordLibTable table = GetTable();
    table.AppendRow();
    SetTable(table);
    m_bModified = 1;
}

void CCoorLibDlg::OnDeleteRow() {
    CoordLibTable table = GetTable();
    // CurrentRow gives 0 when no data row has the focus, and a refused delete leaves the grid and
    // the modified flag alone.
    if (!table.DeleteRow(CurrentRow())) return;
    SetTable(table);
    m_bModified = 1;
}

void CCoorLibDlg::OnRowUp() {
    CoordLibTable table = GetTable();
    const int row = CurrentRow();
    if (!table.MoveUp(row)) return;
    SetTable(table);
    // The focus follows the point: after row 3 moves up it is on row 2, so another click moves the
    // same point further.
    m_Grid.SetFocusCell(row - 1, m_Grid.GetFocusCell().col);
    m_bModified = 1;
}

void CCoorLibDlg::OnRowDown() {
    CoordLibTable table = GetTable();
    const int row = CurrentRow();
    if (!table.MoveDown(row)) return;
    SetTable(table);
    // As in OnRowUp the focus stays with the point, here from row 3 to row 4, in the same column.
    m_Grid.SetFocusCell(row + 1, m_Grid.GetFocusCell().col);
    m_bModified = 1;
}

void CCoorLibDlg::OnClearAll() {
    // With only the header row left there is nothing to clear and no question is asked.
    if (m_Grid.GetRowCount() <= kLibFixedRows) return;
    if (MessageBoxById(m_hWnd, IDS_CLEAR_ALL_COORDS, MB_YESNO) != IDYES) return;
    // The path and the mode are kept; the file on disk keeps its points until the next save.
    SetTable(CoordLibTable());
    m_bModified = 1;
}

void CCoorLibDlg::OnModeGrid() { ConvertTableMode(0); }
void CCoorLibDlg::OnModeLatLon() { ConvertTableMode(1); }

void CCoorLibDlg::OnGridEndEdit(NMHDR* pNotify, LRESULT* pResult) {
    // The library keeps the texts: a taken one is kept without the blanks typed around it.
    const CellForm trimmed = TrimmedForm();
    // Rules and forms both go by column, and column 0 has no trimming. The rules are those for
    // normal use, so a coordinate may be emptied here. A refused edit returns before the table
    // counts as modified.
    if (!CheckEditedCell(m_Grid, pNotify, pResult, ColumnRules(m_nMode), {CellForm(), trimmed, trimmed, trimmed, trimmed}))
        return;
    m_bModified = 1;
    // The grid's notification structure begins with the NMHDR, so the cast reaches the edited
    // cell; only its column can have become too narrow.
    if (const auto* item = reinterpret_cast<const NM_GRIDVIEW*>(pNotify)) {
        WidenColumnToText(m_Grid, item->iColumn);
    }
}
