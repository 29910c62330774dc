/*
 * Edits the readings of one tide station file in a grid of date, time and level. OnNew and OnOpen
 * set m_strPath and unlock the edit buttons; rows then come from single adds, a batch or the
 * loaded file, and SaveTideFile checks the whole grid before writing it. The add and delete
 * handlers share m_strCurrent, the time of the next reading, while m_bModified records that
 * readings were changed. Opening, starting anew and closing go through SaveChangesFirst before
 * anything is reset.
 */
#include "DealTideDlg.h"

#include "ProjectFileDialog.h"
#include "BrelmontAppBase.h"
#include "FieldChecks.h"
#include "NumberFields.h"
#include "PostMessages.h"
#include "PostFileLines.h"
#include "TideStationFile.h"

#include <cstdlib>

namespace {

const char kCreateFirst[] = "请新建一个验潮站文件";
const char kClearData[] = "是否清空数据？";
const char kStationEmpty[] = "验潮站信息不要为空!~";
const char kSaveChanged[] = "验潮文件已经被修改，是否保存";
const char kCaption[] = "验潮数据编辑::";
const DWORD kFileFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// The readings' cells hold what the tide correction reads: a date "YYYY-MM-DD", a time "hh:mm"
// from 00:00 to 24:00 and a level the correction takes (the same as the level field below).
std::vector<CellRule> ReadingRules() {
    // A rule returns an empty string for a cell it accepts and the message to show otherwise; the
    // rules stand in column order. Trimming works on a copy, so the cell keeps its blanks.
    return {[](const CString& text) {
                int date = 0;
                return ReadTideDate(CString(text).Trim(), date) ? CString() : PostText(IDS_FIELD_DATE_YMD);
            },
            [](const CString& text) {
                int minutes = 0;
                return ReadTimeOfDay(CString(text).Trim(), minutes) ? CString() : PostText(IDS_FIELD_TIME_HHMM);
            },
            NumberCell(-1000.0, 1000.0)};
}

// A typed reading is written without blanks, its level with the two decimals of the level field.
std::vector<CellForm> ReadingForms() { return {TrimmedForm(), TrimmedForm(), NumberForm(2)}; }

}  // namespace

CDealTideDlg::CDealTideDlg(CWnd* pParent) : CDialog(IDD, pParent), m_date(CTime::GetCurrentTime()) {}

// UpdateData(TRUE) reads and checks the fields here, and the handlers stop when it returns FALSE.
// m_strCurrent and m_strPath have no field, so changing them needs no refresh.
void CDealTideDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_TIDE_NAME, m_strName);
    // The station's grid position may stay empty until the file is saved (the save asks for it).
    DDX_RealText(pDX, IDC_TIDE_X, m_strX, -1e9, 1e9, true);
    DDX_RealText(pDX, IDC_TIDE_Y, m_strY, -1e9, 1e9, true);
    DDX_DateTimeCtrl(pDX, IDC_TIDE_DATE, m_date);
    DDX_TimeOfDayText(pDX, IDC_TIDE_START, m_strStart);
    DDX_TimeOfDayText(pDX, IDC_TIDE_END, m_strEnd);
    // Readings lie within one day; an interval below a minute would never advance.
    DDX_IntegerText(pDX, IDC_TIDE_INTERVAL, m_strInterval, 1, 1440);
    // The tide correction takes levels from -1000 to 1000 m.
    DDX_RealText(pDX, IDC_TIDE_LEVEL, m_strLevel, -1000.0, 1000.0);
}

BEGIN_MESSAGE_MAP(CDealTideDlg, CDialog)
    ON_BN_CLICKED(IDC_TIDE_ADD, &CDealTideDlg::OnAddReading)
    ON_BN_CLICKED(IDC_TIDE_DELETE, &CDealTideDlg::OnDeleteReading)
    ON_BN_CLICKED(IDC_TIDE_CLEAR, &CDealTideDlg::OnClear)
    ON_BN_CLICKED(IDC_TIDE_ADDBATCH, &CDealTideDlg::OnAddReadings)
    ON_EN_CHANGE(IDC_TIDE_START, &CDealTideDlg::OnStartTimeChange)
    ON_COMMAND(ID_DEALTIDE_NEW, &CDealTideDlg::OnNew)
    ON_COMMAND(ID_DEALTIDE_OPEN, &CDealTideDlg::OnOpen)
    ON_COMMAND(ID_DEALTIDE_SAVE, &CDealTideDlg::OnSave)
    ON_COMMAND(ID_DEALTIDE_SAVEAS, &CDealTideDlg::OnSaveAs)
    ON_COMMAND(ID_DEALTIDE_EXIT, &CDealTideDlg::OnExit)
    ON_NOTIFY(GVN_ENDLABELEDIT, kGridId, &CDealTideDlg::OnEndEditCell)
END_MESSAGE_MAP()

BOOL CDealTideDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CRect rect;
    // The frame control marks the grid's place; its rectangle comes in screen coordinates, while
    // Create needs client ones.
    if (CWnd* frame = GetDlgItem(IDC_DEAL_GRIDFRAME)) {
        frame->GetWindowRect(&rect);
        ScreenToClient(&rect);
    }
    m_Grid.Create(rect, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP);
    InitTideGrid();
    EnableEditButtons(FALSE);
    m_bModified = FALSE;
    m_bFileOpen = FALSE;
    UpdateData(FALSE);
    return TRUE;
}

// Cutting the grid to one row leaves only the header, so readings still there are removed. OnOpen
// relies on this before LoadTideFile appends its rows.
void CDealTideDlg::InitTideGrid() {
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetColumnCount(3);
    m_Grid.SetFixedColumnCount(0);
    m_Grid.SetRowResize(FALSE);
    const int widths[] = {100, 100, 60};
    const char* const titles[] = {"日期", "时间", "水位"};
    for (int c = 0; c < 3; ++c) {
        m_Grid.SetColumnWidth(c, widths[c]);
        m_Grid.SetItemText(0, c, titles[c]);
        m_Grid.SetItemFormat(0, c, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    }
    m_Grid.SetRowHeight(0, 20);
    m_Grid.Invalidate();
}

// Changes members only: the grid, m_bModified and m_bFileOpen keep their state, and the screen
// follows with the next UpdateData(FALSE).
void CDealTideDlg::ResetFields() {
    m_strName.Empty();
    m_strX.Empty();
    m_strY.Empty();
    m_strStart = "08:30";
    m_strEnd = "18:30";
    m_strInterval = "10";
    m_strLevel = "0.00";
    m_strCurrent = m_strStart;
    m_strPath.Empty();
}

void CDealTideDlg::SetEditorCaption() { SetWindowText(kCaption + m_strPath); }

void CDealTideDlg::EnableEditButtons(BOOL bEnable) {
    for (int id : {IDC_TIDE_ADD, IDC_TIDE_DELETE, IDC_TIDE_CLEAR, IDC_TIDE_ADDBATCH})
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(bEnable);
}

BOOL CDealTideDlg::RequireFile() {
    if (m_bFileOpen) return TRUE;
    MessageBox(kCreateFirst, nullptr, MB_OK);
    return FALSE;
}

// Leaves m_bModified alone because LoadTideFile uses it too; the add handlers set the flag
// themselves.
void CDealTideDlg::AppendReading(const CString& date, const CString& time, const CString& level) {
    int r = m_Grid.InsertRow(date);
    m_Grid.SetRowHeight(r, 18);
    m_Grid.SetItemText(r, 1, time);
    m_Grid.SetItemText(r, 2, level);
}

void CDealTideDlg::OnAddReading() {
    if (!UpdateData(TRUE)) return;
    if (!RequireFile()) return;
    // Once the time is the error marker, single adds stop until a new start time replaces
    // m_strCurrent.
    if (m_strCurrent != kTideTimeError) {
        CString date;
        // Gives the form the date rule reads: 5 March 2024 becomes 2024-03-05.
        date.Format("%4d-%.2d-%.2d", m_date.GetYear(), m_date.GetMonth(), m_date.GetDay());
        AppendReading(date, m_strCurrent, m_strLevel);
        // Stepped after the row is stored, so the row gets the old time. The interval has already
        // passed its field check of 1 to 1440.
        m_strCurrent = AdvanceTideTime(m_strCurrent, std::atoi(m_strInterval));
        m_bModified = TRUE;
        m_Grid.Invalidate();
    }
    UpdateData(FALSE);
}

void CDealTideDlg::OnAddReadings() {
    if (!UpdateData(TRUE)) return;
    if (!RequireFile()) return;
    CString date;
    date.Format("%4d-%.2d-%.2d", m_date.GetYear(), m_date.GetMonth(), m_date.GetDay());
    // The batch runs from m_strCurrent, not from the start field, so it carries on after single
    // adds. Its rows share one date and level.
    for (const CString& time : BatchTideTimes(m_strCurrent, m_strEnd, std::atoi(m_strInterval))) {
        AppendReading(date, time, m_strLevel);
        m_bModified = TRUE;
    }
    m_Grid.Invalidate();
    UpdateData(FALSE);
}

void CDealTideDlg::OnDeleteReading() {
    if (!UpdateData(TRUE)) return;
    if (!RequireFile()) return;
    if (m_Grid.GetRowCount() > m_Grid.GetFixedRowCount()) {
        // Takes the last row, whichever cell has the focus, and m_strCurrent then goes back one
        // interval, the reverse of the step in OnAddReading.
        m_Grid.DeleteRow(m_Grid.GetRowCount() - 1);
        m_bModified = TRUE;
        m_strCurrent = RetreatTideTime(m_strCurrent, std::atoi(m_strInterval));
        m_Grid.Invalidate();
    }
}

void CDealTideDlg::OnClear() {
    if (!UpdateData(TRUE)) return;
    if (!RequireFile()) return;
    if (MessageBox(kClearData, nullptr, MB_YESNO) != IDYES) return;
    m_Grid.DeleteNonFixedRows();
    InitTideGrid();
    m_bModified = TRUE;
    m_strCurrent = m_strStart;
}

// Runs at each change of the text, so it reads the field directly: UpdateData(TRUE) would also
// check a half-typed time such as "08:". The add handlers make that check before they use
// m_strCurrent.
void CDealTideDlg::OnStartTimeChange() {
    GetDlgItemText(IDC_TIDE_START, m_strStart);
    m_strStart.Trim();  // the next reading's time, as the field's check takes it
    m_strCurrent = m_strStart;
}

// The answer No returns TRUE with m_bModified still set; OnNew and OnOpen clear it once the new
// file is chosen.
BOOL CDealTideDlg::SaveChangesFirst() {
    if (!m_bModified) return TRUE;
    int answer = MessageBox(kSaveChanged, nullptr, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return FALSE;
    if (answer == IDYES) {
        if (!SaveTideFile(m_strPath)) return FALSE;  // the table would be lost
        m_bModified = FALSE;
    }
    return TRUE;
}

void CDealTideDlg::OnNew() {
    // Must come before ResetFields, which empties the path the save writes to.
    if (!SaveChangesFirst()) return;
    ResetFields();
    CProjectFileDialog dlg(FALSE, "tid", nullptr, kFileFlags, theApp.GetFileFilter(9), this);
    if (dlg.DoModal() != IDOK) return;
    // Only the path is kept here; the file itself is written by a later save.
    m_strPath = dlg.GetPathName();
    m_strName = postfile::FileTitleOfPath(m_strPath);
    m_bModified = FALSE;
    m_bFileOpen = TRUE;
    m_Grid.DeleteNonFixedRows();
    InitTideGrid();
    SetEditorCaption();
    EnableEditButtons(TRUE);
    UpdateData(FALSE);
}

void CDealTideDlg::OnOpen() {
    if (!SaveChangesFirst()) return;
    ResetFields();
    CProjectFileDialog dlg(TRUE, "tid", nullptr, kFileFlags, theApp.GetFileFilter(9), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    // The file supplies position and readings but no station name, so the name is taken from the
    // path.
    m_strName = postfile::FileTitleOfPath(m_strPath);
    SetEditorCaption();
    InitTideGrid();
    LoadTideFile(m_strPath);
    m_bModified = FALSE;
    m_bFileOpen = TRUE;
    EnableEditButtons(TRUE);
    UpdateData(FALSE);
}

void CDealTideDlg::OnSave() {
    // A refused or failed save leaves the flag set, so closing asks again.
    if (SaveTideFile(m_strPath)) m_bModified = FALSE;
}

void CDealTideDlg::OnSaveAs() {
    CProjectFileDialog dlg(FALSE, "tid", nullptr, kFileFlags, theApp.GetFileFilter(9), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    SetEditorCaption();
    if (SaveTideFile(m_strPath)) m_bModified = FALSE;
    UpdateData(FALSE);
}

void CDealTideDlg::OnExit() { OnCancel(); }

void CDealTideDlg::OnCancel() {
    // Ends an open cell edit first, so that OnEndEditCell can set m_bModified before
    // SaveChangesFirst looks at it.
    m_Grid.EndEditing();
    if (!SaveChangesFirst()) return;
    ResetFields();
    InitTideGrid();
    EndDialog(IDCANCEL);
}

// Enter in an edit must not wipe the readings that are not saved yet.
void CDealTideDlg::OnOK() {}

BOOL CDealTideDlg::SaveTideFile(const CString& path) {
    m_Grid.EndEditing();
    if (!UpdateData(TRUE)) return FALSE;
    if (m_strName.IsEmpty() || m_strX.IsEmpty() || m_strY.IsEmpty()) {
        MessageBox(kStationEmpty, nullptr, MB_OK);
        return FALSE;
    }
    // An emptied table is refused, so the file on disk keeps its former readings.
    if (m_Grid.GetRowCount() <= m_Grid.GetFixedRowCount()) {
        ShowPostMessage(m_hWnd, PostText(IDS_REPORT_NOTHING_TO_SAVE), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // A reading the correction cannot read is refused here, not written (a file opened with one).
    if (!CheckGridCells(m_Grid, ReadingRules())) return FALSE;
    TideStationFile file;
    file.x = m_strX;
    file.y = m_strY;
    for (int r = m_Grid.GetFixedRowCount(); r < m_Grid.GetRowCount(); ++r)
        file.readings.push_back({m_Grid.GetItemText(r, 0), m_Grid.GetItemText(r, 1), m_Grid.GetItemText(r, 2)});
    const BOOL written = file.Save(path);
    ReportSaved(m_hWnd, path, written != FALSE, static_cast<int>(file.readings.size()));
    return written;
}

void CDealTideDlg::LoadTideFile(const CString& path) {
    TideStationFile file;
    if (!file.Load(path)) return;
    m_strX = file.x;
    m_strY = file.y;
    for (const TideReadingText& r : file.readings) AppendReading(r.date, r.time, r.level);
    m_Grid.AutoSizeColumns();
    m_Grid.Invalidate();
}

// Applies the rules SaveTideFile uses for the whole grid, so typed and loaded cells meet the same
// test. Only an accepted change marks the table as modified.
void CDealTideDlg::OnEndEditCell(NMHDR* pNotify, LRESULT* pResult) {
    // Sent only when the text changed; a text the reading cannot hold is refused at once.
    if (CheckEditedCell(m_Grid, pNotify, pResult, ReadingRules(), ReadingForms())) m_bModified = TRUE;
}
