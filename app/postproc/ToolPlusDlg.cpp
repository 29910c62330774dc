/*
 * Runs the dialog that rewrites a comma-separated file with arithmetic on up to three columns.
 * Choosing an input calls LoadPreview, which takes the column count from the first line and fills
 * both the preview grid and the column lists. OnStart first runs UpdateData, so the checks in
 * DoDataExchange see the fields before ReadOperationRows copies the controls into operation rows.
 * ConvertPlusFile then does the work, and its result goes into a report. The output path and the
 * path confirmed in the save dialog decide together whether the user is asked before a file is
 * replaced.
 */
#include "ToolPlusDlg.h"

#include "BrelmontAppBase.h"
#include "CommaField.h"
#include "NumberFields.h"
#include "PostMessages.h"
#include "ProgressStep.h"
#include "ProjectFileDialog.h"

#include <cfloat>
#include <cstdlib>

namespace {

// The three id tables run in parallel: row r has its column list here, and its operation k has the
// operator list and the operand field at [r][k] below.
const int kColumnIds[kPlusRowCount] = {IDC_PLUS_COLUMN1, IDC_PLUS_COLUMN2, IDC_PLUS_COLUMN3};
const int kOperatorIds[kPlusRowCount][2] = {
    {IDC_PLUS_OP1A, IDC_PLUS_OP1B}, {IDC_PLUS_OP2A, IDC_PLUS_OP2B}, {IDC_PLUS_OP3A, IDC_PLUS_OP3B}};
const int kOperandIds[kPlusRowCount][2] = {
    {IDC_PLUS_ARG1A, IDC_PLUS_ARG1B}, {IDC_PLUS_ARG2A, IDC_PLUS_ARG2B}, {IDC_PLUS_ARG3A, IDC_PLUS_ARG3B}};
// The position of a text is the operator code: the selected index is compared with OpDivide and
// stored in op[k], so a change of order here changes the arithmetic.
const char* const kOperatorTexts[] = {"+", "-", "×", "÷"};
constexpr int kPreviewRows = 400;

}  // namespace

CToolPlusDlg::CToolPlusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// Binds the controls and, when saving, checks the operation rows. The column lists are bound
// before the checks because these ask them for their selection.
void CToolPlusDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLUS_PREVIEW, m_listPreview);
    DDX_Text(pDX, IDC_PLUS_INPUT, m_strInput);
    DDX_Text(pDX, IDC_PLUS_OUTPUT, m_strOutput);
    for (int r = 0; r < kPlusRowCount; ++r) DDX_Control(pDX, kColumnIds[r], m_comboColumn[r]);
    DDX_Control(pDX, IDC_PLUS_PROGRESS, m_progress);
    // The operands have no member variables, so there is nothing to write to their fields when
    // loading.
    if (!pDX->m_bSaveAndValidate) return;
    // The operand of every chosen operation is a number, and no divisor is 0.
    for (int r = 0; r < kPlusRowCount; ++r) {
        // A row without a column is skipped, so an operand left in it does not stop the start;
        // ReadOperationRows gives such a row column 0.
        if (m_comboColumn[r].GetCurSel() < 0) continue;
        for (int k = 0; k < 2; ++k) {
            auto* combo = static_cast<CComboBox*>(GetDlgItem(kOperatorIds[r][k]));
            const int op = combo ? combo->GetCurSel() : -1;
            if (op < 0) continue;
            CString operand;
            // The text read here serves the check alone; ReadOperationRows reads the field again
            // for the conversion.
            DDX_RealText(pDX, kOperandIds[r][k], operand, -DBL_MAX, DBL_MAX);
            // The comparison is made on the value, not the text, so "0", "0.00" and "-0" are all
            // refused as divisors.
            if (op == OpDivide && std::atof(operand) == 0.0) RefuseField(pDX, PostText(IDS_FIELD_DIVISOR_ZERO));
        }
    }
}

// IDOK leads to OnStart, which does not end the dialog, so it stays open after a conversion for
// another one.
BEGIN_MESSAGE_MAP(CToolPlusDlg, CDialog)
    ON_BN_CLICKED(IDC_PLUS_BROWSEIN, &CToolPlusDlg::OnBrowseInput)
    ON_BN_CLICKED(IDC_PLUS_BROWSEOUT, &CToolPlusDlg::OnBrowseOutput)
    ON_BN_CLICKED(IDOK, &CToolPlusDlg::OnStart)
END_MESSAGE_MAP()

BOOL CToolPlusDlg::OnInitDialog() {
    // The base call runs the first data exchange, which binds m_listPreview and m_progress; the
    // lines below need them attached.
    CDialog::OnInitDialog();
    for (int r = 0; r < kPlusRowCount; ++r)
        for (int k = 0; k < 2; ++k)
            if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kOperatorIds[r][k]))) {
                combo->ResetContent();
                for (const char* text : kOperatorTexts) combo->AddString(text);
            }
    m_listPreview.SetExtendedStyle(m_listPreview.GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    // These two columns stand until the first preview, when LoadPreview removes them and builds
    // one column for each field.
    m_listPreview.InsertColumn(0, "编号", LVCFMT_LEFT, 40);
    m_listPreview.InsertColumn(1, "内容", LVCFMT_CENTER, 320);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

// The file is opened before anything is cleared, so a failed open leaves the old preview and
// column lists in place.
BOOL CToolPlusDlg::LoadPreview(const CString& path) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    m_listPreview.DeleteAllItems();
    while (m_listPreview.GetHeaderCtrl()->GetItemCount() > 0) m_listPreview.DeleteColumn(0);

    CString line;
    file.ReadString(line);
    // The first line alone sets the number of columns: with n = 3 the lists offer 1 to 3, and a
    // later line with five fields shows its first three.
    const int n = CountCommaFields(line);
    for (int r = 0; r < kPlusRowCount; ++r) {
        // Refilling the list drops its selection, so the columns have to be chosen again after a
        // new input.
        m_comboColumn[r].ResetContent();
        for (int i = 1; i <= n; ++i) {
            CString item;
            item.Format("%d", i);
            m_comboColumn[r].AddString(item);
        }
    }
    m_listPreview.InsertColumn(0, theApp.m_nLanguage == 1 ? "Row\\Col" : "行\\列", LVCFMT_CENTER, 40);
    for (int i = 1; i <= n; ++i) {
        CString title;
        title.Format("%d", i);
        m_listPreview.InsertColumn(i, title, LVCFMT_CENTER, 60);
    }
    int row = 0;
    // The body runs before the next read because the first line is already in hand from the column
    // count. At row 400 the loop ends without reading a further line.
    do {
        CString number;
        number.Format("%d", row + 1);
        m_listPreview.InsertItem(row, number);
        // Field i goes to grid column i + 1, since column 0 holds the row number.
        for (int i = 0; i < n; ++i) m_listPreview.SetItemText(row, i + 1, GetCommaField(line, i));
        ++row;
    } while (row < kPreviewRows && file.ReadString(line));
    file.Close();
    return TRUE;
}

void CToolPlusDlg::OnBrowseInput() {
    // Takes over a typed output path directly from its field; UpdateData would also run the
    // operand checks on rows that may still be half filled.
    GetDlgItemText(IDC_PLUS_OUTPUT, m_strOutput);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(1));
    if (dlg.DoModal() != IDOK) return;
    m_strInput = dlg.GetPathName();
    SetDlgItemText(IDC_PLUS_INPUT, m_strInput);
    LoadPreview(m_strInput);
}

void CToolPlusDlg::OnBrowseOutput() {
    GetDlgItemText(IDC_PLUS_INPUT, m_strInput);
    CProjectFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(1));
    if (dlg.DoModal() != IDOK) return;
    // Both members get the same path, which lets OnStart recognise an output that the save dialog
    // has already asked about.
    m_strOutput = m_strConfirmedPath = dlg.GetPathName();
    SetDlgItemText(IDC_PLUS_OUTPUT, m_strOutput);
}

void CToolPlusDlg::ReadOperationRows(PlusOperationRow rows[kPlusRowCount]) {
    for (int r = 0; r < kPlusRowCount; ++r) {
        rows[r] = PlusOperationRow();
        // The list holds 1 to n in order, so index 2 is the item "3" and gives column 3.
        rows[r].column = m_comboColumn[r].GetCurSel() + 1;  // no selection gives 0
        for (int k = 0; k < 2; ++k) {
            auto* combo = static_cast<CComboBox*>(GetDlgItem(kOperatorIds[r][k]));
            rows[r].op[k] = combo ? combo->GetCurSel() : OpNone;
            // A list without a selection returns -1, which is turned into the code for no
            // operation.
            if (rows[r].op[k] < 0) rows[r].op[k] = OpNone;
            GetDlgItemText(kOperandIds[r][k], rows[r].operand[k]);
        }
    }
}

void CToolPlusDlg::OnStart() {
    if (!UpdateData(TRUE)) return;
    if (m_strInput.IsEmpty() || m_strOutput.IsEmpty()) {
        ShowPostMessage(m_hWnd, PostText(m_strInput.IsEmpty() ? IDS_REPORT_CHOOSE_INPUT : IDS_REPORT_CHOOSE_OUTPUT),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    PlusOperationRow rows[kPlusRowCount];
    ReadOperationRows(rows);
    // UpdateData has just reread the output field, so a path edited after the save dialog no
    // longer matches and is asked about if it would replace a file.
    const bool confirmed = m_strOutput == m_strConfirmedPath;
    m_strConfirmedPath.Empty();  // a second start onto the file just written asks
    if (!confirmed && !AskReplaceFiles(m_hWnd, OutputsThatReplace({m_strOutput}, {m_strInput}))) return;
    FileReport report;
    AddToReport(report, m_strInput, m_strOutput,
                ConvertPlusFile(m_strInput, m_strOutput, rows, [this](int pos) { StepProgress(m_progress, pos); }));
    report.Show(m_hWnd);
}
