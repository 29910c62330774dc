/*
 * Edits the lines of a positioning file through a list box. The line store m_Lines is the master
 * copy: an edit, a deletion or a duplication takes the selected text from the list, changes the
 * store by that text and refills the list from it. Selecting a line copies its fields into the
 * edits, under a flag that keeps this filling from being taken for typing. Saving checks the
 * listed lines first and then passes the store's whole text to the shared save routine. A change
 * to the store must be followed by a refill before the selection is used again.
 */
#include "DealEditDatDlg.h"

#include "BrelmontAppBase.h"
#include "CommaField.h"
#include "EditorBars.h"
#include "FieldChecks.h"
#include "NumberFields.h"
#include "PostMessages.h"
#include "ProjectFileDialog.h"

#include <climits>

namespace {

const char kPaneFile[] = "定位文件";
const char kPaneCount[] = "记录总数";
const DWORD kFileFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

// A northing or easting of a point line: metres, or a latitude / longitude text with colons.
CellRule CoordinateCell(AngleKind kind) {
    // A colon decides the form: 31:15:20 is checked as an angle of the given kind, 3456789.12 as a
    // plain number.
    return [kind](const CString& text) {
        return text.Find(':') >= 0 ? AngleRefusal(text, kind) : NumberRefusal(text);
    };
}

}  // namespace

CDealEditDatDlg::CDealEditDatDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// RewriteSelectedLine runs this on each keystroke, so a DDV range check added here would raise its
// message in the middle of typing.
void CDealEditDatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDITDAT_LIST, m_list);
    DDX_Text(pDX, IDC_EDITDAT_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_EDITDAT_TIME, m_strTime);
    DDX_Text(pDX, IDC_EDITDAT_NORTH, m_strNorth);
    DDX_Text(pDX, IDC_EDITDAT_EAST, m_strEast);
    DDX_Text(pDX, IDC_EDITDAT_LABEL, m_strLabel);
    DDX_Text(pDX, IDC_EDITDAT_TASK, m_strTask);
    DDX_Text(pDX, IDC_EDITDAT_DATE, m_strDate);
    DDX_Text(pDX, IDC_EDITDAT_LINE, m_strLine);
    DDX_Text(pDX, IDC_EDITDAT_SWNORTH, m_strSwNorth);
    DDX_Text(pDX, IDC_EDITDAT_SWEAST, m_strSwEast);
}

BEGIN_MESSAGE_MAP(CDealEditDatDlg, CDialog)
    ON_COMMAND(ID_DEALEDIT_NEW, &CDealEditDatDlg::OnFileNew)
    ON_COMMAND(ID_DEALEDIT_OPEN, &CDealEditDatDlg::OnFileOpen)
    ON_COMMAND(ID_DEALEDIT_SAVE, &CDealEditDatDlg::OnFileSave)
    ON_COMMAND(ID_DEALEDIT_SAVEAS, &CDealEditDatDlg::OnFileSaveAs)
    ON_LBN_SELCHANGE(IDC_EDITDAT_LIST, &CDealEditDatDlg::OnSelchangeList)
    ON_EN_CHANGE(IDC_EDITDAT_NUMBER, &CDealEditDatDlg::OnChangeNumber)
    ON_EN_CHANGE(IDC_EDITDAT_TIME, &CDealEditDatDlg::OnChangeTime)
    ON_EN_CHANGE(IDC_EDITDAT_NORTH, &CDealEditDatDlg::OnChangeIgnored)
    ON_EN_CHANGE(IDC_EDITDAT_EAST, &CDealEditDatDlg::OnChangeIgnored)
    ON_EN_CHANGE(IDC_EDITDAT_LABEL, &CDealEditDatDlg::OnChangeIgnored)
    ON_BN_CLICKED(IDC_EDITDAT_DELETE, &CDealEditDatDlg::OnDelete)
    ON_BN_CLICKED(IDC_EDITDAT_INSERT, &CDealEditDatDlg::OnInsert)
END_MESSAGE_MAP()

BOOL CDealEditDatDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!CreateEditorBars(this, m_menu, m_toolBar, m_statusBar, 120)) {
        // EndDialog only marks the dialog for closing; the return is what skips the rest of the
        // set-up.
        EndDialog(IDCANCEL);
        return FALSE;
    }
    SetPaneText(0, kPaneFile);
    SetPaneText(1, kPaneCount);
    return TRUE;
}

// Enter in an edit must not close the editor and lose the changes.
void CDealEditDatDlg::OnOK() {}

void CDealEditDatDlg::SetPaneText(int pane, const CString& text) {
    // The mask keeps the index inside the two-element array. The text is stored even while the bar
    // has no window, so GetPaneText does not depend on the bar.
    m_strPane[pane & 1] = text;
    if (m_statusBar.GetSafeHwnd()) m_statusBar.SetPaneText(pane & 1, text);
}

void CDealEditDatDlg::ShowPathPane() { SetPaneText(0, kPaneFile + m_strPath); }

void CDealEditDatDlg::SetEditText(int id, const CString& text) {
    CString current;
    GetDlgItemText(id, current);
    // Setting an edit's text sends EN_CHANGE and moves its caret, so an edit that already shows
    // the text is left alone.
    if (current != text) SetDlgItemText(id, text);
}

// Also empties m_strPath, so callers set the new path afterwards; until then SaveLines refuses for
// want of a file.
void CDealEditDatDlg::ClearAll() {
    m_strNumber = "0";
    m_strTime = "00:00:00";
    m_strNorth = "00:00:00";
    m_strEast = "00:00:00";
    m_strLabel = "0.0";
    m_strTask.Empty();
    m_strDate.Empty();
    m_strLine.Empty();
    m_strSwNorth = "0.0";
    m_strSwEast = "0.0";
    m_nCount = 0;
    m_strPath.Empty();
    m_Lines.RemoveAll();
    m_list.ResetContent();
}

void CDealEditDatDlg::LoadLines(const CString& path) { m_bLoadFailed = !m_Lines.Load(path); }

BOOL CDealEditDatDlg::CheckLines() {
    // Field, rule and the edit that shows the field (its label names it).
    struct Check {
        int field;
        CellRule rule;
        int edit;
    };
    // The point number is a whole number: a line without one (emptied, or typed over) is no point.
    const Check checks[] = {{0, IntegerCell(0, INT_MAX), IDC_EDITDAT_NUMBER},
                            {1, TimeOfDayCell(), IDC_EDITDAT_TIME},
                            {2, CoordinateCell(AngleKind::Latitude), IDC_EDITDAT_NORTH},
                            {3, CoordinateCell(AngleKind::Longitude), IDC_EDITDAT_EAST}};
    // The index of a line here is used as its row in the list box, which holds only while the box
    // keeps the order in which FillList adds the lines and does not sort them.
    const std::vector<CString> lines = m_Lines.ListedLines();
    for (size_t i = 0; i < lines.size(); ++i) {
        // Point lines have nine fields; the time is the field the editor writes into any line.
        const int fields = CountCommaFields(lines[i]);
        for (const Check& check : checks) {
            // A line of two fields such as 12,08:30:00 has its number and time checked and its
            // coordinates skipped; the number is checked whatever the field count.
            if ((check.field == 1 && fields < 2) || (check.field > 1 && fields != 9)) continue;
            const CString refusal = check.rule(GetCommaField(lines[i], check.field));
            if (refusal.IsEmpty()) continue;
            m_list.SetCurSel(static_cast<int>(i));
            // SetCurSel sends no LBN_SELCHANGE, so the handler is called directly to show the
            // refused line in the edits.
            OnSelchangeList();
            CString label;
            // The label is the window just before the edit in the dialog's order. Each checked
            // edit must therefore directly follow its own label in the template, or the message
            // names the wrong field.
            if (CWnd* edit = GetDlgItem(check.edit))
                if (CWnd* name = edit->GetWindow(GW_HWNDPREV)) name->GetWindowText(label);
            AfxMessageBox(CellRefusalText(static_cast<int>(i) + 1, label, refusal), MB_ICONEXCLAMATION);
            if (CWnd* edit = GetDlgItem(check.edit)) edit->SetFocus();
            return FALSE;
        }
    }
    return TRUE;
}

BOOL CDealEditDatDlg::SaveLines(const CString& path, bool ask) {
    if (path.IsEmpty()) {
        ShowPostMessage(m_hWnd, PostText(IDS_REPORT_NO_FILE_OPEN), MB_OK | MB_ICONWARNING);
        return FALSE;
    }
    // Times and coordinates that no office tool can read are not written into the file.
    if (!CheckLines()) return FALSE;
    // The count passed on is the one FillList took at its last refill.
    return SaveOverEditedFile(m_hWnd, path, m_Lines.Text(), m_nCount, ask);
}

// Rebuilds the list, the header fields and the count from m_Lines. The reset drops the selection,
// so a caller that wants to keep it reads the row before the call and sets it again afterwards.
void CDealEditDatDlg::FillList() {
    m_list.ResetContent();
    const PositionFileHeader header = PositionFileHeader::FromLine(m_Lines.Header());
    m_strTask = header.task;
    m_strDate = header.date;
    m_strLine = header.line;
    m_strSwNorth = header.swNorth;
    m_strSwEast = header.swEast;
    m_bSettingEdits = TRUE;
    SetEditText(IDC_EDITDAT_TASK, m_strTask);
    SetEditText(IDC_EDITDAT_DATE, m_strDate);
    SetEditText(IDC_EDITDAT_LINE, m_strLine);
    SetEditText(IDC_EDITDAT_SWNORTH, m_strSwNorth);
    SetEditText(IDC_EDITDAT_SWEAST, m_strSwEast);
    m_bSettingEdits = FALSE;
    m_nCount = 0;
    for (const CString& line : m_Lines.ListedLines()) {
        m_list.AddString(line);
        ++m_nCount;
    }
    CString count;
    // Twelve listed lines give 记录总数12.
    count.Format("%s%d", kPaneCount, m_nCount);
    SetPaneText(1, count);
}

void CDealEditDatDlg::OnFileOpen() {
    ClearAll();
    CProjectFileDialog dlg(TRUE, "pos", nullptr, kFileFlags, theApp.GetFileFilter(1), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    ShowPathPane();
    LoadLines(m_strPath);
    // After a failed load the list stays as ClearAll left it, empty.
    if (!m_bLoadFailed) FillList();
}

void CDealEditDatDlg::OnFileSave() { SaveLines(m_strPath, true); }

void CDealEditDatDlg::OnFileSaveAs() {
    CProjectFileDialog dlg(FALSE, "pos", nullptr, kFileFlags, theApp.GetFileFilter(1), this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    SaveLines(m_strPath, false);  // the file dialog asked before replacing a file
    ShowPathPane();
}

void CDealEditDatDlg::OnFileNew() {
    CProjectFileDialog dlg(FALSE, nullptr, nullptr, kFileFlags, theApp.GetFileFilter(1), this);
    if (dlg.DoModal() != IDOK) return;
    // Cleared only once a name is chosen, so a cancelled dialog keeps the loaded lines. The path
    // is set after ClearAll because that empties it.
    ClearAll();
    m_strPath = dlg.GetPathName();
    ShowPathPane();
}

void CDealEditDatDlg::OnSelchangeList() {
    int sel = m_list.GetCurSel();
    // With no row selected GetCurSel returns LB_ERR, which is -1.
    if (sel < 0) return;
    CString line;
    m_list.GetText(sel, line);
    m_strNumber = GetCommaField(line, 0);
    m_strTime = GetCommaField(line, 1);
    m_strNorth = GetCommaField(line, 2);
    m_strEast = GetCommaField(line, 3);
    // Fields are counted from 0, so the label is the seventh field of the line.
    m_strLabel = GetCommaField(line, 6);
    // Filling the edits from the line would rewrite the line with itself; nothing to do then.
    m_bSettingEdits = TRUE;
    SetEditText(IDC_EDITDAT_NUMBER, m_strNumber);
    SetEditText(IDC_EDITDAT_TIME, m_strTime);
    SetEditText(IDC_EDITDAT_NORTH, m_strNorth);
    SetEditText(IDC_EDITDAT_EAST, m_strEast);
    SetEditText(IDC_EDITDAT_LABEL, m_strLabel);
    m_bSettingEdits = FALSE;
}

// Runs on each change of an edit, so typing 15 over the number writes 1 into the line first and
// then 15. Half-typed values therefore reach the store, and the fields are checked when saving
// instead of here.
template <typename Rule>
void CDealEditDatDlg::RewriteSelectedLine(Rule rule) {
    if (m_bSettingEdits) return;
    // Must come before the rule is called: the rules read m_strNumber and m_strTime, which hold
    // the typed text only after this transfer.
    UpdateData(TRUE);
    int sel = m_list.GetCurSel();
    if (sel < 0) return;
    CString old;
    m_list.GetText(sel, old);
    m_Lines.ReplaceLast(old, rule(old));
    FillList();
    // The refill dropped the selection. Without setting it again the next keystroke would find no
    // selected row and be ignored.
    m_list.SetCurSel(sel);
}

// The line gets the typed text without the blanks around it, as the time is checked.
void CDealEditDatDlg::OnChangeNumber() {
    // Trim works on a copy, so the member still matches what the edit shows.
    RewriteSelectedLine([this](const CString& old) { return ReplacePointNumber(old, CString(m_strNumber).Trim()); });
}

void CDealEditDatDlg::OnChangeTime() {
    RewriteSelectedLine([this](const CString& old) { return ReplaceTimeField(old, CString(m_strTime).Trim()); });
}

// Text typed into the north, east and label edits does not reach the line; selecting a line puts
// its own values back.
void CDealEditDatDlg::OnChangeIgnored() {}

void CDealEditDatDlg::OnDelete() {
    int sel = m_list.GetCurSel();
    if (sel < 0) return;
    CString line;
    m_list.GetText(sel, line);
    if (line.IsEmpty()) return;
    m_Lines.RemoveLast(line);
    FillList();
    // The row above is selected next: deleting row 5 selects row 4, and deleting row 0 selects the
    // new row 0. In an emptied list nothing is selected.
    m_list.SetCurSel(sel > 0 ? sel - 1 : 0);
}

void CDealEditDatDlg::OnInsert() {
    int sel = m_list.GetCurSel();
    if (sel < 0) return;
    CString line;
    m_list.GetText(sel, line);
    m_Lines.InsertCopyAfterLast(line);
    FillList();
    // The list has grown by one row, so this row exists even when the last one was copied: with
    // rows 0 to 4, copying row 4 selects row 5.
    m_list.SetCurSel(sel + 1);
}
