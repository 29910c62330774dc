/*
 * Edits an axis and its optional survey lines, keeping the values in one section of the main
 * settings file. On opening, the section is read into the members before the controls are filled
 * from them; on OK the controls are read and checked, the name is required, and the members are
 * written back. Two flags, kept in step with their check boxes by the click handlers, decide which
 * groups of controls are enabled.
 */
#include "AxesDlg.h"

#include "BrelmontAppBase.h"
#include "FieldLimits.h"
#include "resource.h"

#include <cstdlib>

namespace {

const char kSection[] = "Axes Setting";

// The buffer takes 259 characters and the closing zero; a longer value in the file is cut there.
CString ReadKey(const CString& ini, const char* key, const char* defaultValue) {
    char buffer[260] = {};
    GetPrivateProfileString(kSection, key, defaultValue, buffer, sizeof buffer, ini);
    return CString(buffer);
}

// Three decimals, and more where three would change the value: the dialog shows it again from
// here, as typed.
void WriteDouble(const CString& ini, const char* key, double value) {
    // Stops at the first text that reads back as exactly the same number: 0.5 is written as 0.500,
    // while 0.1235 fails at three decimals and is written with four. If none matches, the text
    // with 17 decimals stands.
    CString text;
    for (int decimals = 3; decimals <= 17; ++decimals) {
        text.Format("%.*lf", decimals, value);
        if (std::atof(text) == value) break;
    }
    WritePrivateProfileString(kSection, key, text, ini);
}

void WriteInt(const CString& ini, const char* key, int value) {
    CString text;
    text.Format("%d", value);
    WritePrivateProfileString(kSection, key, text, ini);
}

}  // namespace

BEGIN_MESSAGE_MAP(CAxesDlg, CDialog)
    ON_BN_CLICKED(IDC_CHART_OPTION, &CAxesDlg::OnMore)
    ON_BN_CLICKED(IDC_AXIS_NAMERULE, &CAxesDlg::OnNameRule)
    ON_BN_CLICKED(IDC_AXIS_INTEGER, &CAxesDlg::OnInteger)
    ON_CBN_SELCHANGE(IDC_AXIS_NRULE, &CAxesDlg::OnSelNameRule)
    ON_CBN_SELCHANGE(IDC_AXIS_SRULE, &CAxesDlg::OnSelShowRule)
END_MESSAGE_MAP()

CAxesDlg::CAxesDlg(CWnd* pParent) : CDialog(IDD_AXES, pParent) {}

void CAxesDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHART_NAME, m_strName);
    DDX_Text(pDX, IDC_AXIS_FROMX, m_dFromX);
    DDV_MinMaxDouble(pDX, m_dFromX, -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_AXIS_FROMY, m_dFromY);
    DDV_MinMaxDouble(pDX, m_dFromY, -kGridEastLimit, kGridEastLimit);
    DDX_Text(pDX, IDC_AXIS_TOX, m_dToX);
    DDV_MinMaxDouble(pDX, m_dToX, -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_AXIS_TOY, m_dToY);
    DDV_MinMaxDouble(pDX, m_dToY, -kGridEastLimit, kGridEastLimit);
    // Exchanged before the survey line fields, because their range checks depend on the fresh
    // value.
    DDX_Check(pDX, IDC_CHART_OPTION, m_bMore);
    DDX_Text(pDX, IDC_AXIS_CDP, m_nCDP);
    DDX_Text(pDX, IDC_CHART_SPACE, m_dSpace);
    // Survey lines need a step along the axis; a vanishing one would lay out lines without end.
    if (m_bMore) DDV_MinMaxDouble(pDX, m_dSpace, 0.01, 1e6);
    DDX_Text(pDX, IDC_AXIS_DISTANCE, m_dDistance);
    // The range is checked only while survey lines are wanted; the disabled fields may hold values
    // that nobody can correct in the dialog.
    if (m_bMore) DDV_MinMaxDouble(pDX, m_dDistance, 0.0, 1e6);
    DDX_Text(pDX, IDC_CHART_ANGLE, m_dAngle);
    if (m_bMore) DDV_MinMaxDouble(pDX, m_dAngle, -360.0, 360.0);
    // The naming controls are never shown: their values come from the settings file and go back
    // to it unchanged, so they are set once and not read back.
}

void CAxesDlg::LoadSettings(const CString& ini) {
    // A key missing from the section reads as the dialog's own default, as a missing file does.
    m_strName = ReadKey(ini, "Name", "");
    m_dFromX = std::atof(ReadKey(ini, "FromX", "0"));
    m_dFromY = std::atof(ReadKey(ini, "FromY", "0"));
    m_dToX = std::atof(ReadKey(ini, "ToX", "0"));
    m_dToY = std::atof(ReadKey(ini, "ToY", "0"));
    m_bMore = std::atoi(ReadKey(ini, "More", "0"));
    m_nCDP = std::atoi(ReadKey(ini, "CDP", "0"));
    m_dSpace = std::atof(ReadKey(ini, "Space", "0"));
    m_dDistance = std::atof(ReadKey(ini, "Distance", "0"));
    m_dAngle = std::atof(ReadKey(ini, "Angle", "0"));
    m_bNameRule = std::atoi(ReadKey(ini, "BNRule", "0"));
    m_nNameRule = std::atoi(ReadKey(ini, "NRule", "0"));
    m_nShowRule = std::atoi(ReadKey(ini, "SRule", "0"));
    m_bInteger = std::atoi(ReadKey(ini, "Integer", "0"));
}

void CAxesDlg::SaveSettings(const CString& ini) const {
    WritePrivateProfileString(kSection, "Name", m_strName, ini);
    WriteDouble(ini, "FromX", m_dFromX);
    WriteDouble(ini, "FromY", m_dFromY);
    WriteDouble(ini, "ToX", m_dToX);
    WriteDouble(ini, "ToY", m_dToY);
    WriteInt(ini, "More", m_bMore);
    WriteInt(ini, "CDP", m_nCDP);
    WriteDouble(ini, "Space", m_dSpace);
    WriteDouble(ini, "Distance", m_dDistance);
    WriteDouble(ini, "Angle", m_dAngle);
    WriteInt(ini, "BNRule", m_bNameRule);
    WriteInt(ini, "NRule", m_nNameRule);
    WriteInt(ini, "SRule", m_nShowRule);
    WriteInt(ini, "Integer", m_bInteger);
}

BOOL CAxesDlg::OnInitDialog() {
    const CString& ini = theApp.m_strIniFile;
    // The settings must be in the members before the base class runs, since its OnInitDialog fills
    // the controls through DoDataExchange. The naming controls are not exchanged there and are set
    // by hand afterwards.
    if (PathFileExists(ini)) LoadSettings(ini);
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_AXIS_NAMERULE, m_bNameRule ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_AXIS_INTEGER, m_bInteger ? BST_CHECKED : BST_UNCHECKED);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AXIS_NRULE))) combo->SetCurSel(m_nNameRule);
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AXIS_SRULE))) combo->SetCurSel(m_nShowRule);
    EnableSurveyLines();
    EnableNaming();
    return TRUE;
}

void CAxesDlg::EnableSurveyLines() {
    for (int id : {IDC_AXIS_CDP, IDC_CHART_SPACE, IDC_AXIS_DISTANCE, IDC_CHART_ANGLE})
        if (CWnd* wnd = GetDlgItem(id)) wnd->EnableWindow(m_bMore != 0);
}

void CAxesDlg::EnableNaming() {
    for (int id : {IDC_AXIS_NRULE, IDC_AXIS_SRULE, IDC_AXIS_INTEGER})
        if (CWnd* wnd = GetDlgItem(id)) wnd->EnableWindow(m_bNameRule != 0);
}

void CAxesDlg::OnMore() {
    // Flips the member instead of reading the check box; both started from the same value, so they
    // stay in step.
    m_bMore = !m_bMore;
    EnableSurveyLines();
}

void CAxesDlg::OnNameRule() {
    m_bNameRule = !m_bNameRule;
    EnableNaming();
}

void CAxesDlg::OnInteger() { m_bInteger = !m_bInteger; }

void CAxesDlg::OnSelNameRule() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AXIS_NRULE))) m_nNameRule = combo->GetCurSel();
}

void CAxesDlg::OnSelShowRule() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_AXIS_SRULE))) m_nShowRule = combo->GetCurSel();
}

void CAxesDlg::OnOK() {
    // A failed check has already shown its message and put the focus on the field, so the dialog
    // just stays open.
    if (!UpdateData(TRUE)) return;
    if (m_strName.IsEmpty()) {
        // The same text in both languages.
        AfxMessageBox("请输入轴线名称");
        return;
    }
    const CString& ini = theApp.m_strIniFile;
    // Writing to a missing file would create it, so the values are then kept in the members only
    // and the dialog still ends with OK.
    if (PathFileExists(ini)) SaveSettings(ini);
    EndDialog(IDOK);
}
