/*
 * Runs the dialog that rewrites or filters one segment of the lines in a text file, the segment
 * being marked by characters or by byte positions. DoDataExchange moves the fields into members
 * and checks them according to the chosen mark mode and operator. CurrentConversion packs those
 * members into one settings object, which the file conversion and the single-line helpers share.
 * The members must therefore be current first, which OnStart ensures with UpdateData. Choosing an
 * input shows its first lines unchanged.
 */
#include "ToolSpeDlg.h"

#include "BrelmontAppBase.h"
#include "NumberFields.h"
#include "PostMessages.h"
#include "ProgressStep.h"
#include "ProjectFileDialog.h"

#include <cfloat>
#include <cstdlib>

namespace {

// The position of a text is the operator code that DoDataExchange compares with OpDivide and
// SpeFilter, so the order must follow those codes.
const char* const kOperatorTexts[] = {"+", "-", "×", "÷", "替换", "追加", "前缀", "过滤"};
// The index is the mark mode: 0 takes the marks as characters, 1 as positions.
const char* const kMarkModeTexts[] = {"1.按指定字符", "2.按指定位置"};
constexpr int kPreviewLines = 400;

}  // namespace

CToolSpeDlg::CToolSpeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

// The order matters: the operator and the mark mode are exchanged before the marks and the
// parameter, because they decide how those fields are read and checked.
void CToolSpeDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SPE_INPUT, m_strInput);
    DDX_Text(pDX, IDC_SPE_OUTPUT, m_strOutput);
    // The start line within the spin control's range, 1 to 100.
    short startLine = m_nStartLine;
    // The field goes through a local, so the member takes the typed value after the range check
    // has passed.
    DDX_Text(pDX, IDC_SPE_STARTLINE, startLine);
    DDV_MinMaxShort(pDX, startLine, 1, 100);
    m_nStartLine = startLine;
    DDX_CBIndex(pDX, IDC_SPE_OPERATOR, m_nOperator);
    DDX_CBIndex(pDX, IDC_SPE_MARKMODE, m_nMarkMode);
    if (m_nMarkMode == 1) {
        // Byte positions count from 1.
        DDX_IntegerText(pDX, IDC_SPE_STARTMARK, m_strStartMark, 1, 1000000);
        DDX_IntegerText(pDX, IDC_SPE_ENDMARK, m_strEndMark, 1, 1000000);
    } else {
        // In character mode a mark may be any text, so a digit typed here is a character to look
        // for and no range applies.
        DDX_Text(pDX, IDC_SPE_STARTMARK, m_strStartMark);
        DDX_Text(pDX, IDC_SPE_ENDMARK, m_strEndMark);
    }
    // The four arithmetic operators need a number. No selection (-1) falls into the other branch,
    // where the parameter is plain text.
    if (m_nOperator >= OpAdd && m_nOperator <= OpDivide) {
        DDX_RealText(pDX, IDC_SPE_PARAM, m_strParam, -DBL_MAX, DBL_MAX);
        // m_strParam already holds the typed text, since the exchange above has run; a divisor
        // such as "0.0" is refused by its value.
        if (pDX->m_bSaveAndValidate && m_nOperator == OpDivide && std::atof(m_strParam) == 0.0)
            RefuseField(pDX, PostText(IDS_FIELD_DIVISOR_ZERO));
    } else {
        DDX_Text(pDX, IDC_SPE_PARAM, m_strParam);
        // The filter test is limited to saving, so filling the fields when the dialog opens cannot
        // refuse a parameter.
        if (pDX->m_bSaveAndValidate && m_nOperator == SpeFilter && !IsFilterParameter(m_strParam))
            RefuseField(pDX, PostText(IDS_FIELD_FILTER));
    }
    DDX_Control(pDX, IDC_SPE_PREVIEW, m_listPreview);
    DDX_Control(pDX, IDC_SPE_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_SPE_STARTSPIN, m_spinStart);
}

// IDOK leads to OnStart, which does not end the dialog, so several files can be converted in one
// session.
BEGIN_MESSAGE_MAP(CToolSpeDlg, CDialog)
    ON_BN_CLICKED(IDC_SPE_BROWSEIN, &CToolSpeDlg::OnBrowseInput)
    ON_BN_CLICKED(IDC_SPE_BROWSEOUT, &CToolSpeDlg::OnBrowseOutput)
    ON_CBN_SELCHANGE(IDC_SPE_MARKMODE, &CToolSpeDlg::OnSelchangeMarkMode)
    ON_BN_CLICKED(IDOK, &CToolSpeDlg::OnStart)
END_MESSAGE_MAP()

BOOL CToolSpeDlg::OnInitDialog() {
    // The lists hold the same items in both languages.
    if (auto* ops = static_cast<CComboBox*>(GetDlgItem(IDC_SPE_OPERATOR))) {
        // The lists are filled before the base call below, because its data exchange selects items
        // by index and needs them to be there. Clearing first keeps the indexes equal to the
        // positions in the text tables.
        ops->ResetContent();
        for (const char* text : kOperatorTexts) ops->AddString(text);
    }
    if (auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_SPE_MARKMODE))) {
        modes->ResetContent();
        for (const char* text : kMarkModeTexts) modes->AddString(text);
    }
    CDialog::OnInitDialog();
    // The dialog opens in character mode whatever the member held before; the member, the list and
    // the labels are set together so that they agree.
    m_nMarkMode = 0;
    static_cast<CComboBox*>(GetDlgItem(IDC_SPE_MARKMODE))->SetCurSel(0);
    UpdateMarkLabels();
    m_spinStart.SetRange(1, 100);
    m_spinStart.SetPos(1);
    // The exchange in the base call wrote the member's earlier value, 0 in a new dialog, into the
    // field. Member, field and spin control are now all set to 1, the lowest value the range check
    // accepts.
    m_nStartLine = 1;
    SetDlgItemInt(IDC_SPE_STARTLINE, 1);
    m_progress.SetRange(0, 100);
    m_progress.SetPos(0);
    return TRUE;
}

// Words the two mark labels for the mode in m_nMarkMode, so the member has to be set before the
// call.
void CToolSpeDlg::UpdateMarkLabels() {
    CString start, end;
    start.LoadString(m_nMarkMode == 1 ? IDS_SPE_START_POSITION : IDS_SPE_START_CHARACTER);
    end.LoadString(m_nMarkMode == 1 ? IDS_SPE_END_POSITION : IDS_SPE_END_CHARACTER);
    SetDlgItemText(IDC_SPE_STARTLABEL, start);
    SetDlgItemText(IDC_SPE_ENDLABEL, end);
}

void CToolSpeDlg::OnSelchangeMarkMode() {
    auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_SPE_MARKMODE));
    // The mode is read straight from the list, without UpdateData, so marks typed for the other
    // mode are not checked while the user is still switching.
    m_nMarkMode = modes ? modes->GetCurSel() : 0;
    UpdateMarkLabels();
}

void CToolSpeDlg::OnBrowseInput() {
    // Keeps an output path typed by hand without running the field checks.
    GetDlgItemText(IDC_SPE_OUTPUT, m_strOutput);
    CProjectFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(6));
    if (dlg.DoModal() != IDOK) return;
    m_strInput = dlg.GetPathName();
    SetDlgItemText(IDC_SPE_INPUT, m_strInput);
    CStdioFile file;
    if (!file.Open(m_strInput, CFile::modeRead | CFile::typeText)) return;
    // The old preview is cleared after the new file has opened.
    m_listPreview.ResetContent();
    CString line;
    // The count is tested before the read, so no line past the 400th is read for the preview.
    for (int i = 0; i < kPreviewLines && file.ReadString(line); ++i) m_listPreview.AddString(line);
    file.Close();
}

void CToolSpeDlg::OnBrowseOutput() {
    GetDlgItemText(IDC_SPE_INPUT, m_strInput);
    CProjectFileDialog dlg(FALSE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, theApp.GetFileFilter(6));
    if (dlg.DoModal() != IDOK) return;
    // The second member remembers that the save dialog has dealt with this path; OnStart compares
    // the two.
    m_strOutput = m_strConfirmedPath = dlg.GetPathName();
    SetDlgItemText(IDC_SPE_OUTPUT, m_strOutput);
}

// Works from the members, not the controls: text typed since the last data exchange is not in the
// result. With no operator selected, -1 becomes OpNone.
SpecialConversion CToolSpeDlg::CurrentConversion() const {
    SpecialConversion how;
    how.markMode = m_nMarkMode;
    how.startMark = m_strStartMark;
    how.endMark = m_strEndMark;
    how.op = m_nOperator < 0 ? OpNone : m_nOperator;
    how.parameter = m_strParam;
    how.startLine = m_nStartLine;
    return how;
}

CString CToolSpeDlg::AdjustSegment(const CString& segment) {
    SpecialConversion how = CurrentConversion();
    return how.op == OpNone ? segment : ApplySpecialOperator(segment, how.op, how.parameter);
}

CString CToolSpeDlg::ConvertLine(const CString& line) { return ConvertSpecialLine(line, CurrentConversion()); }

void CToolSpeDlg::OnStart() {
    if (!UpdateData(TRUE)) return;  // a field the conversion cannot use was refused
    if (m_strInput.IsEmpty() || m_strOutput.IsEmpty()) {
        ShowPostMessage(m_hWnd, PostText(m_strInput.IsEmpty() ? IDS_REPORT_CHOOSE_INPUT : IDS_REPORT_CHOOSE_OUTPUT),
                        MB_OK | MB_ICONWARNING);
        return;
    }
    // The comparison comes before the path is emptied, and after UpdateData has reread the output
    // field, so an output edited by hand does not count as confirmed.
    const bool confirmed = m_strOutput == m_strConfirmedPath;
    m_strConfirmedPath.Empty();  // a second start onto the file just written asks
    if (!confirmed && !AskReplaceFiles(m_hWnd, OutputsThatReplace({m_strOutput}, {m_strInput}))) return;
    FileReport report;
    // CurrentConversion hands over the settings as they stand now, and the callback moves the bar,
    // whose range OnInitDialog set to 0 to 100.
    AddToReport(report, m_strInput, m_strOutput,
                ConvertSpecialFile(m_strInput, m_strOutput, CurrentConversion(),
                                   [this](int pos) { StepProgress(m_progress, pos); }));
    report.Show(m_hWnd);
}
