/*
 * Edits how a scan line is named and stores the choice in the main settings file. m_bAuto decides
 * which fields are enabled, whether number and step are checked, and whether OnOK takes the typed
 * name or builds one from the fields. With no settings file found, the writing is skipped but the
 * dialog still closes with IDOK.
 */
#include "SuryNameDlg.h"

#include "FixRecorder.h"
#include "GlobalSettingsIni.h"
#include "resource.h"

#include <cstdlib>

using namespace global_settings;

namespace {
constexpr const char* kOwnSection = "Sury Setting";
}  // namespace

BEGIN_MESSAGE_MAP(CSuryNameDlg, CDialog)
    ON_BN_CLICKED(IDC_SURY_AUTO, &CSuryNameDlg::OnAuto)
    ON_CBN_SELCHANGE(IDC_SURY_OPTI, &CSuryNameDlg::OnSelchangeOpti)
END_MESSAGE_MAP()

CSuryNameDlg::CSuryNameDlg(CWnd* pParent) : CDialog(IDD_SURY_NAME, pParent) {}

void CSuryNameDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SURY_NAME, m_strName);
    DDX_Check(pDX, IDC_SURY_AUTO, m_bAuto);
    DDX_Text(pDX, IDC_SURY_HEAD, m_strHead);
    DDX_Text(pDX, IDC_SURY_NUMB, m_strNumb);
    // m_bAuto is exchanged above, so this tests the box as it stands now; a typed name needs no
    // valid number or step.
    if (m_bAuto) DDV_Integer(pDX, m_strNumb);
    DDX_Text(pDX, IDC_SURY_STEP, m_strStep);
    if (m_bAuto) DDV_Integer(pDX, m_strStep);
    DDX_CBIndex(pDX, IDC_SURY_OPTI, m_nOpti);
    DDX_Text(pDX, IDC_SURY_TAIL, m_strTail);
}

BOOL CSuryNameDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    EnableFields();
    return TRUE;
}

void CSuryNameDlg::EnableFields() {
    for (int id : {IDC_SURY_HEAD, IDC_SURY_NUMB, IDC_SURY_STEP, IDC_SURY_TAIL, IDC_SURY_OPTI})
        GetDlgItem(id)->EnableWindow(m_bAuto ? TRUE : FALSE);
    GetDlgItem(IDC_SURY_NAME)->EnableWindow(m_bAuto ? FALSE : TRUE);
}

void CSuryNameDlg::OnAuto() {
    m_bAuto = !m_bAuto;
    EnableFields();
    // Turned on here, the name is built at once from the fields as they stand.
    if (m_bAuto) SetDlgItemText(IDC_SURY_NAME, AutoName());
}

// Reads the controls and not the members, so it works before any UpdateData. The number goes
// through atoi: "012" is passed on as 12, text without leading digits as 0.
CString CSuryNameDlg::AutoName() {
    CString head, number, tail;
    GetDlgItemText(IDC_SURY_HEAD, head);
    GetDlgItemText(IDC_SURY_NUMB, number);
    GetDlgItemText(IDC_SURY_TAIL, tail);
    return AutoLineName(head, std::atoi(number), tail);
}

void CSuryNameDlg::OnSelchangeOpti() {
    const int sel = static_cast<CComboBox*>(GetDlgItem(IDC_SURY_OPTI))->GetCurSel();
    if (sel >= 0) m_nOpti = sel;
}

void CSuryNameDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    // An automatic name is the one the fields make, also when the box was ticked just now.
    if (m_bAuto) m_strName = AutoName();
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteInt(ini, "Auto", m_bAuto, kOwnSection);
        WriteText(ini, "Head", m_strHead, kOwnSection);
        WriteText(ini, "Tail", m_strTail, kOwnSection);
        WriteText(ini, "Numb", m_strNumb, kOwnSection);
        WriteText(ini, "Step", m_strStep, kOwnSection);
        WriteInt(ini, "Opti", m_nOpti, kOwnSection);
    }
    // CDialog::OnOK would run UpdateData again and replace the automatic m_strName with the text
    // of the name field.
    EndDialog(IDOK);
}
