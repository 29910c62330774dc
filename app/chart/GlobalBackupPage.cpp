/*
 * Switches automatic backup on or off and sets its time value, storing both in the main settings
 * file on Apply. The time can be edited, and its range is enforced, only while the switch is on.
 */
#include "GlobalBackupPage.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

using namespace global_settings;

BEGIN_MESSAGE_MAP(CGlobalBackupPage, CPropertyPage)
    ON_BN_CLICKED(IDC_GLOBAL_BACKUPAUTO, &CGlobalBackupPage::OnBackupAuto)
    ON_EN_CHANGE(IDC_GLOBAL_BACKUPTIME, &CGlobalBackupPage::OnChanged)
END_MESSAGE_MAP()

CGlobalBackupPage::CGlobalBackupPage() : CPropertyPage(IDD_GLOBAL_BACKUP) {}

void CGlobalBackupPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    // The check box must be exchanged first, as the range test depends on it. With the switch off
    // a time of 0 is accepted; with it on, only 1 to 360 pass.
    DDX_Check(pDX, IDC_GLOBAL_BACKUPAUTO, m_bBackupAuto);
    DDX_Text(pDX, IDC_GLOBAL_BACKUPTIME, m_nBackupTime);
    if (m_bBackupAuto) DDV_MinMaxInt(pDX, m_nBackupTime, 1, 360);
}

BOOL CGlobalBackupPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    // The same limits as in DoDataExchange; change them together.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_GLOBAL_BACKUPSPIN))) spin->SetRange(1, 360);
    if (CWnd* time = GetDlgItem(IDC_GLOBAL_BACKUPTIME)) time->EnableWindow(m_bBackupAuto != 0);
    SetModified(FALSE);  // filling the controls changed nothing
    return TRUE;
}

BOOL CGlobalBackupPage::OnApply() {
    if (!UpdateData(TRUE)) return FALSE;
    const CString ini = ExistingMainIni();
    // An empty name means there is no file to write, and Apply goes through without storing
    // anything.
    if (!ini.IsEmpty()) {
        WriteInt(ini, "BackupAuto", m_bBackupAuto);
        WriteInt(ini, "BackupTime", static_cast<int>(m_nBackupTime));
    }
    return CPropertyPage::OnApply();
}

void CGlobalBackupPage::OnBackupAuto() {
    m_bBackupAuto = !m_bBackupAuto;
    if (CWnd* time = GetDlgItem(IDC_GLOBAL_BACKUPTIME)) time->EnableWindow(m_bBackupAuto != 0);
    SetModified();
}

// A change offers Apply.
void CGlobalBackupPage::OnChanged() { SetModified(); }
