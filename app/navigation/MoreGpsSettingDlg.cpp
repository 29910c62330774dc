/*
 * Loads two point names and two flags from the main settings file into members, shows them through
 * data exchange and writes them back on OK. Check box clicks flip the members directly, and OnOK
 * reads the controls again before saving. When ExistingMainIni gives an empty path, both loading
 * and saving are skipped, yet OK still closes the dialog.
 */
#include "MoreGpsSettingDlg.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

using namespace global_settings;

namespace {
constexpr const char* kOwnSection = "MGps Setting";
}  // namespace

BEGIN_MESSAGE_MAP(CMoreGpsSettingDlg, CDialog)
    ON_BN_CLICKED(IDC_MGPSV_DEFAULT, &CMoreGpsSettingDlg::OnDefault)
    ON_BN_CLICKED(IDC_MGPSV_ACTIVE, &CMoreGpsSettingDlg::OnActive)
END_MESSAGE_MAP()

CMoreGpsSettingDlg::CMoreGpsSettingDlg(CWnd* pParent) : CDialog(IDD_MOREGPS_SETTING, pParent) {}

void CMoreGpsSettingDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MGPSV_TARGET, m_strTarget);
    DDX_Text(pDX, IDC_MGPSV_TRACE, m_strTrace);
    DDX_Check(pDX, IDC_MGPSV_DEFAULT, m_bDefault);
    DDX_Check(pDX, IDC_MGPSV_ACTIVE, m_bActive);
}

BOOL CMoreGpsSettingDlg::OnInitDialog() {
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        m_strTarget = ReadText(ini, "Target", "测量点1", kOwnSection);
        m_strTrace = ReadText(ini, "Trace", "测量点2", kOwnSection);
        m_bDefault = ReadInt(ini, "default", "1", kOwnSection);
        m_bActive = ReadInt(ini, "Active", "0", kOwnSection);
    }
    // The base class runs last because its OnInitDialog calls UpdateData(FALSE), which copies the
    // members loaded above into the controls.
    return CDialog::OnInitDialog();
}

void CMoreGpsSettingDlg::OnDefault() {
    m_bDefault = !m_bDefault;
    // Only switching the flag on replaces both names; switching it off leaves the current text in
    // place.
    if (m_bDefault) {
        m_strTarget = "测量点";
        m_strTrace = "跟踪点";
        SetDlgItemText(IDC_MGPSV_TARGET, m_strTarget);
        SetDlgItemText(IDC_MGPSV_TRACE, m_strTrace);
    }
}

void CMoreGpsSettingDlg::OnActive() { m_bActive = !m_bActive; }

void CMoreGpsSettingDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) {
        WriteInt(ini, "Default", m_bDefault, kOwnSection);
        WriteText(ini, "Target", m_strTarget, kOwnSection);
        WriteText(ini, "Trace", m_strTrace, kOwnSection);
        WriteInt(ini, "Active", m_bActive, kOwnSection);
    }
    EndDialog(IDOK);
}
