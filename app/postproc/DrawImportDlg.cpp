/*
 * Lets the user match the columns of a comma-separated file to coordinates, name and mark, and
 * shows the first rows as a guide. The list starts with help text; OnOpenFile clears it and
 * LoadPreview rebuilds its columns and the four column boxes from the file's first line. The
 * change handlers copy the combo selections into public members, while the start line arrives
 * through the data exchange. ShowFormat and ShowType adapt labels and enabled boxes to those
 * members, so they run after each change.
 */
#include "DrawImportDlg.h"

#include "BrelmontAppBase.h"
#include "Codepage.h"
#include "CommaField.h"
#include "NumberFields.h"
#include "ProjectFileDialog.h"
#include "resource.h"

#include <string>

namespace {

// The order must match the members array in OnSelchangeColumns, which pairs the two by index.
const UINT kColumnLists[] = {IDC_DRAWIMP_XCOL, IDC_DRAWIMP_YCOL, IDC_DRAWIMP_NAMECOL, IDC_DRAWIMP_MARKCOL};

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

CDrawImportDlg::CDrawImportDlg(CWnd* pParent) : CDialog(IDD_DRAW_IMPORT, pParent) {}

BEGIN_MESSAGE_MAP(CDrawImportDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_DRAWIMP_FORMAT, &CDrawImportDlg::OnSelchangeFormat)
    ON_CBN_SELCHANGE(IDC_DRAWIMP_XCOL, &CDrawImportDlg::OnSelchangeColumns)
    ON_CBN_SELCHANGE(IDC_DRAWIMP_YCOL, &CDrawImportDlg::OnSelchangeColumns)
    ON_CBN_SELCHANGE(IDC_DRAWIMP_NAMECOL, &CDrawImportDlg::OnSelchangeColumns)
    ON_CBN_SELCHANGE(IDC_DRAWIMP_MARKCOL, &CDrawImportDlg::OnSelchangeColumns)
    ON_CBN_SELCHANGE(IDC_DRAWIMP_TYPE, &CDrawImportDlg::OnSelchangeType)
    ON_BN_CLICKED(IDC_DRAWIMP_OPEN, &CDrawImportDlg::OnOpenFile)
END_MESSAGE_MAP()

void CDrawImportDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DRAWIMP_LIST, m_list);
    DDX_Control(pDX, IDC_DRAWIMP_SPIN, m_spin);
    // The first line to import, within the spin control's range.
    DDX_TextInRange(pDX, IDC_DRAWIMP_START, m_nStartLine, 1, 100);
}

BOOL CDrawImportDlg::OnInitDialog() {
    // The members are reset before the base call, whose data exchange writes the start line into
    // its edit. The zeros agree with the first entries selected in the combo boxes below.
    m_nStartLine = 1;
    m_nFormat = m_nXColumn = m_nYColumn = m_nObjectType = m_nNameColumn = m_nMarkColumn = 0;
    CDialog::OnInitDialog();
    m_spin.SetRange(1, 100);
    m_spin.SetPos(1);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWIMP_FORMAT))) combo->SetCurSel(0);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWIMP_TYPE))) combo->SetCurSel(0);
    m_list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    m_list.InsertColumn(0, LoadText(IDS_DRAWIMP_ROW), LVCFMT_LEFT, 36);
    m_list.InsertColumn(1, LoadText(IDS_DRAWIMP_CONTENT), LVCFMT_LEFT, 320);
    // Help rows fill the list until a file is opened; ClearList then removes them together with
    // their two columns.
    const struct {
        const char* number;
        UINT text;
    } help[] = {{"", IDS_DRAWIMP_HELP0},
                {"1.", IDS_DRAWIMP_HELP1},
                {"2.", IDS_DRAWIMP_HELP2},
                {"3.", IDS_DRAWIMP_HELP3},
                {"4.", IDS_DRAWIMP_HELP4}};
    for (int i = 0; i < 5; ++i) {
        m_list.InsertItem(i, help[i].number);
        m_list.SetItemText(i, 1, LoadText(help[i].text));
    }
    ShowFormat();
    ShowType();
    return TRUE;
}

void CDrawImportDlg::ShowFormat() {
    static const char* const kForms[] = {"", "dd.dddd", "ddmm.mm", "ddmmss.ss", "dd:mm:ss"};
    const bool plane = m_nFormat == 0;
    SetDlgItemText(IDC_DRAWIMP_XLABEL, plane ? "X" : "B");
    SetDlgItemText(IDC_DRAWIMP_YLABEL, plane ? "Y" : "L");
    // The range test keeps a format outside 0 to 4 from reading past the table.
    SetDlgItemText(IDC_DRAWIMP_FORM, m_nFormat >= 0 && m_nFormat <= 4 ? kForms[m_nFormat] : "");
}

void CDrawImportDlg::ShowType() {
    if (CWnd* w = GetDlgItem(IDC_DRAWIMP_NAMECOL)) w->EnableWindow(TRUE);
    // Only a design line, type 0, has a mark; points and labels leave the box disabled.
    if (CWnd* w = GetDlgItem(IDC_DRAWIMP_MARKCOL)) w->EnableWindow(m_nObjectType == 0);
    const bool chinese = theApp.m_nLanguage == 0;
    const char* caption = m_nObjectType == 2 ? (chinese ? "文本" : "Text") : (chinese ? "名字" : "Name");
    SetDlgItemText(IDC_DRAWIMP_NAMELABEL, caption);
}

void CDrawImportDlg::OnSelchangeFormat() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWIMP_FORMAT))) {
        const int sel = combo->GetCurSel();
        // An index of -1 means no selection, and the earlier format stays.
        if (sel >= 0) m_nFormat = sel;
    }
    ShowFormat();
}

void CDrawImportDlg::OnSelchangeColumns() {
    // One handler serves all four boxes, so it reads each of them again instead of finding out
    // which one changed. The stored index is zero-based: choosing entry "3" stores 2.
    int* const members[] = {&m_nXColumn, &m_nYColumn, &m_nNameColumn, &m_nMarkColumn};
    for (int i = 0; i < 4; ++i)
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(kColumnLists[i])))) {
            const int sel = combo->GetCurSel();
            if (sel >= 0) *members[i] = sel;
        }
}

void CDrawImportDlg::OnSelchangeType() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_DRAWIMP_TYPE))) {
        const int sel = combo->GetCurSel();
        if (sel >= 0) m_nObjectType = sel;
    }
    ShowType();
}

void CDrawImportDlg::ClearList() {
    m_list.DeleteAllItems();
    // The remaining columns move down after each deletion, so index 0 is deleted until the call
    // fails on a list without columns.
    while (m_list.DeleteColumn(0)) {
    }
}

void CDrawImportDlg::OnOpenFile() {
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, "All Files(*.*)|*.*||", this);
    if (dlg.DoModal() != IDOK) return;
    m_strPath = dlg.GetPathName();
    ClearList();
    LoadPreview(m_strPath);
}

BOOL CDrawImportDlg::LoadPreview(const CString& path) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    CString line;
    // Files from other programs may be in the Chinese code page.
    auto readLine = [&file, &line]() {
        if (!file.ReadString(line)) return false;
        line = platform::TextFromEitherCodePage(std::string(line.GetString(), static_cast<size_t>(line.GetLength()))).c_str();
        return true;
    };
    // An empty file counts as opened: the result is TRUE, the list stays empty and the column
    // boxes keep their entries.
    if (!readLine()) return TRUE;
    // The first line fixes the number of columns for the whole preview. With three fields, the
    // boxes offer 1 to 3 and the list gets four columns, the row number included; further fields
    // in later lines are not shown.
    const int fields = CountCommaFields(line);
    CString number;
    for (UINT id : kColumnLists) {
        auto* combo = static_cast<CComboBox*>(GetDlgItem(static_cast<int>(id)));
        if (!combo) continue;
        combo->ResetContent();
        for (int i = 1; i <= fields; ++i) {
            number.Format("%d", i);
            combo->AddString(number);
        }
    }
    m_list.InsertColumn(0, LoadText(IDS_DRAWIMP_ROW), LVCFMT_CENTER, 36);
    for (int i = 1; i <= fields; ++i) {
        number.Format("%d", i);
        m_list.InsertColumn(i, number, LVCFMT_CENTER, 60);
    }
    int row = 0;
    do {
        number.Format("%d", row + 1);
        m_list.InsertItem(row, number);
        // Column 0 holds the row number, so field i goes into column i + 1.
        for (int i = 0; i < fields; ++i) m_list.SetItemText(row, i + 1, GetCommaField(line, i));
        // The first line was already read to count the fields, so the loop shows a row before it
        // reads the next. The row limit is tested first, which stops reading once 400 rows are
        // shown.
        ++row;
    } while (row < kMaxPreviewRows && readLine());
    return TRUE;
}
