#include "DealEditSSDlg.h"

#include "AppUtilities.h"
#include "BrelmontAppBase.h"
#include "DepthRecordText.h"
#include "DepthRowMark.h"
#include "EditorBars.h"
#include "FieldChecks.h"
#include "NumberFields.h"
#include "PostFileLines.h"
#include "PostMessages.h"
#include "ProjectFileDialog.h"

namespace {

const char* const kTitlesZh[kDepthFieldCount] = {"点号(N)",        "  日期 (D)  ",  "  时间 (T)  ",
                                                 "   纬度 (B)   ", "   经度 (L)   ", " 水深 (S) ",
                                                 "错误报告 (E)",   "水面高程 (H)"};
const char* const kTitlesEn[kDepthFieldCount] = {"Index(N)",           "  Date (D)  ",       "  Time (T)  ",
                                                 "   Latitude(B)   ", "   Longitude(L)   ", " Depth (S) ",
                                                 "Error (E)",          "Height (H)"};
// What each field of a fix line holds: the fix number, the date and time, latitude and
// longitude in hundredths of an arc-second, the depth, the error field and the height (m).
std::vector<CellRule> ColumnRules() {
    const long long quarter = 90LL * 3600 * 100;
    // Blanks typed around a date or a time are left out, as around a number.
    const auto trimmed = [](CellRule rule) { return [rule](const CString& text) { return rule(CString(text).Trim()); }; };
    // "E": a whole number, or the recorder's mark of a row without a sounding of its moment.
    const CellRule whole = IntegerCell(-2147483648LL, 2147483647);
    const CellRule error = [whole](const CString& text) {
        const CString mark = CString(text).Trim();
        return mark == DepthMarkText(DepthMark::NotCurrent) || mark == DepthMarkText(DepthMark::Demo) ? CString()
                                                                                                      : whole(text);
    };
    return {IntegerCell(0, 2147483647),         trimmed(MonthDayYearCell()), trimmed(TimeOfDayCell()),
            IntegerCell(-quarter, quarter),     IntegerCell(-2 * quarter, 2 * quarter),
            NumberCell(-12000, 12000),          error,
            NumberCell(-12000, 12000)};
}

// A typed cell is written as the survey writes the field: whole numbers, the date and time
// without blanks, the depth and the height with three decimals.
std::vector<CellForm> ColumnForms() {
    return {IntegerForm(),  TrimmedForm(),  TrimmedForm(),  IntegerForm(),
            IntegerForm(),  NumberForm(3),  IntegerForm(),  NumberForm(3)};
}

const char kPaneFile[] = "水深文件";
const char kPaneCount[] = "记录数：";

}  // namespace

CDealEditSSDlg::CDealEditSSDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

BEGIN_MESSAGE_MAP(CDealEditSSDlg, CDialog)
    ON_COMMAND(ID_DEALEDIT_OPEN, &CDealEditSSDlg::OnFileOpen)
    ON_COMMAND(ID_DEALEDIT_SAVE, &CDealEditSSDlg::OnFileSave)
    ON_BN_CLICKED(IDC_EDITSS_ADD, &CDealEditSSDlg::OnAddRow)
    ON_BN_CLICKED(IDC_EDITSS_INSERT, &CDealEditSSDlg::OnInsertRow)
    ON_BN_CLICKED(IDC_EDITSS_DELETE, &CDealEditSSDlg::OnDeleteRow)
    ON_BN_CLICKED(IDC_EDITSS_CLEAR, &CDealEditSSDlg::OnClearRows)
    ON_BN_CLICKED(IDC_EDITSS_OPERATION, &CDealEditSSDlg::OnOperation)
    ON_NOTIFY(GVN_ENDLABELEDIT, kGridId, &CDealEditSSDlg::OnEndEditCell)
END_MESSAGE_MAP()

BOOL CDealEditSSDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CreateEditorBars(this, m_menu, m_toolBar, m_statusBar, 100)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    SetPaneText(0, kPaneFile);
    SetPaneText(1, kPaneCount);
    CRect rect;
    if (CWnd* frame = GetDlgItem(IDC_DEAL_GRIDFRAME)) {
        frame->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    m_Grid.Create(rect, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    InitGrid();
    return TRUE;
}

void CDealEditSSDlg::SetPaneText(int pane, const CString& text) {
    m_strPane[pane & 1] = text;
    if (m_statusBar.GetSafeHwnd()) m_statusBar.SetPaneText(pane & 1, text);
}

void CDealEditSSDlg::InitGrid() {
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetColumnCount(kDepthFieldCount);
    m_Grid.SetRowResize(FALSE);
    const char* const* titles = theApp.m_nLanguage == 0 ? kTitlesZh : kTitlesEn;
    for (int c = 0; c < kDepthFieldCount; ++c) {
        m_Grid.SetItemText(0, c, titles[c]);
        m_Grid.SetItemFormat(0, c, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
    m_Grid.AutoSizeColumns();
}

// Enter ends a cell edit in the grid; it must not close the editor and lose the table.
void CDealEditSSDlg::OnOK() {}

BOOL CDealEditSSDlg::ReadDepthFile(const CString& path) {
    std::vector<CString> lines;
    if (!postfile::ReadTextLines(path, lines)) return FALSE;
    m_Grid.DeleteNonFixedRows();
    // The columns were sized to their headers: the dates and positions read are wider. They are
    // sized to the longest text of each column alone, a row of them for the moment, so that a long
    // file is not measured cell by cell.
    CString longest[kDepthFieldCount];
    for (const CString& line : lines) {
        CString fields[kDepthFieldCount];
        if (!SplitDepthFileLine(line, fields)) continue;
        for (int c = 0; c < kDepthFieldCount; ++c)
            if (fields[c].GetLength() > longest[c].GetLength()) longest[c] = fields[c];
    }
    const int sizing = m_Grid.InsertRow(longest[0]);
    for (int c = 1; c < kDepthFieldCount; ++c) m_Grid.SetItemText(sizing, c, longest[c]);
    m_Grid.AutoSizeColumns();
    m_Grid.DeleteRow(sizing);
    m_nCount = 0;
    for (const CString& line : lines) {
        CString fields[kDepthFieldCount];
        if (!SplitDepthFileLine(line, fields)) continue;
        int r = m_Grid.InsertRow(fields[0]);
        for (int c = 1; c < kDepthFieldCount; ++c) m_Grid.SetItemText(r, c, fields[c]);
        ++m_nCount;
    }
    m_Grid.Invalidate();
    return TRUE;
}


void CDealEditSSDlg::OnFileOpen() {
    CProjectFileDialog dlg(TRUE, "dep", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(2), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    if (!ReadDepthFile(m_strPath)) return;
    m_bModified = FALSE;
    SetPaneText(0, m_strPath);
    CString count;
    count.Format("%s %d", kPaneCount, m_nCount);
    SetPaneText(1, count);
}

void CDealEditSSDlg::OnFileSave() {
    m_Grid.EndEditing();
    // Save rewrites the file that was opened; it creates none.
    if (m_strPath.IsEmpty() || !PathFileExists(m_strPath)) {
        ShowPostMessage(m_hWnd, PostText(IDS_REPORT_NO_FILE_OPEN), MB_OK | MB_ICONWARNING);
        return;
    }
    if (SaveAndReport(true)) m_bModified = FALSE;
}

BOOL CDealEditSSDlg::SaveAndReport(bool ask) {
    if (RefuseRecordedFile(m_hWnd, m_strPath, m_arrRecording, IDS_SAVE_RECORDING)) return FALSE;
    // Every office tool reads these fields as numbers, dates and times: a cell that is none is
    // refused rather than written into the record file.
    if (!CheckGridCells(m_Grid, ColumnRules())) return FALSE;
    postfile::TextWriter out;
    for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r) {
        CString fields[kDepthFieldCount];
        for (int c = 0; c < kDepthFieldCount; ++c) fields[c] = m_Grid.GetItemText(r, c);
        out.WriteLine(JoinDepthFileFields(fields));
    }
    return SaveOverEditedFile(m_hWnd, m_strPath, out, m_Grid.GetRowCount() - m_Grid.GetFixedRowCount(), ask);
}

int CDealEditSSDlg::DataRowOfFocus() const {
    int r = m_Grid.GetFocusCell().row;
    return (r >= m_Grid.GetFixedRowCount() && r < m_Grid.GetRowCount()) ? r : -1;
}

void CDealEditSSDlg::OnAddRow() {
    m_Grid.InsertRow(" ");
    m_bModified = TRUE;
    m_Grid.Invalidate();
}

void CDealEditSSDlg::OnInsertRow() {
    int r = DataRowOfFocus();
    if (r < 0) return;
    m_Grid.InsertRow(" ", r);
    m_bModified = TRUE;
    m_Grid.Invalidate();
}

void CDealEditSSDlg::OnDeleteRow() {
    int r = DataRowOfFocus();
    if (r < 0) return;
    m_Grid.DeleteRow(r);
    m_bModified = TRUE;
    m_Grid.Invalidate();
}

void CDealEditSSDlg::OnClearRows() {
    if (m_Grid.GetRowCount() <= m_Grid.GetFixedRowCount()) return;
    if (MessageBoxById(m_hWnd, IDS_WHETHER_CLEAR, MB_YESNO) == IDYES) m_Grid.DeleteNonFixedRows();
    m_bModified = TRUE;
    m_Grid.Invalidate();
}

// A cell typed into changes the file as much as a row added: Exit must offer to save it.
void CDealEditSSDlg::OnEndEditCell(NMHDR* pNotify, LRESULT* pResult) {
    // Sent only when the text changed; a text the field cannot hold is refused at once.
    if (!CheckEditedCell(m_Grid, pNotify, pResult, ColumnRules(), ColumnForms())) return;
    m_bModified = TRUE;
    if (const auto* item = reinterpret_cast<const NM_GRIDVIEW*>(pNotify)) WidenColumnToText(m_Grid, item->iColumn);
}

void CDealEditSSDlg::OnCancel() {
    m_Grid.EndEditing();
    if (m_bModified && MessageBoxById(m_hWnd, IDS_FILE_MODIFIED_SAVE, MB_YESNO) == IDYES) {
        if (m_strPath.IsEmpty()) {  // nowhere to save: the table stays open rather than lost
            ShowPostMessage(m_hWnd, PostText(IDS_REPORT_NO_FILE_OPEN), MB_OK | MB_ICONWARNING);
            return;
        }
        if (!SaveAndReport(false)) return;  // the question above asked
        m_bModified = FALSE;
    }
    CDialog::OnCancel();
}

void CDealEditSSDlg::OnOperation() {
    HMODULE module = LoadLibrary("Quorvane.dll");
    if (!module) {
        MessageBox("load DLL failed", nullptr, MB_OK);
        return;
    }
    using Entry = void (*)();
    auto entry = reinterpret_cast<Entry>(GetProcAddress(module, "WaterOptDlg"));
    if (!entry) {
        MessageBox("find function failed", nullptr, MB_OK);
        return;
    }
    entry();
}
