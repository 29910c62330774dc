/*
 * Edits five display switches that share one integer. OnInitDialog splits g_nGFlag into the
 * check-box members, and OnOK folds them back into it and then into the settings file. The global
 * changes even when there is no file, so a choice then lasts for the run.
 */
#include "SetDgps.h"

#include "GlobalSettingsIni.h"
#include "resource.h"

using namespace global_settings;

int g_nGFlag = 0;

CSetDgps::CSetDgps(CWnd* pParent) : CDialog(IDD_SET_DGPS, pParent) {}

void CSetDgps::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DGPS_MAIN, m_bMain);
    DDX_Check(pDX, IDC_DGPS_SECOND, m_bSecond);
    DDX_Check(pDX, IDC_DGPS_RELATION, m_bRelation);
    DDX_Check(pDX, IDC_DGPS_AXIS, m_bAxis);
    DDX_Check(pDX, IDC_DGPS_TRACE, m_bTrace);
}

BOOL CSetDgps::OnInitDialog() {
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) g_nGFlag = ReadInt(ini, "GFlag", "0");
    m_bMain = (g_nGFlag & kGFlagMain) != 0;
    m_bSecond = (g_nGFlag & kGFlagSecond) != 0;
    m_bRelation = (g_nGFlag & kGFlagRelation) != 0;
    m_bAxis = (g_nGFlag & kGFlagAxis) != 0;
    m_bTrace = (g_nGFlag & kGFlagTrace) != 0;
    // Comes last because the base class copies the members to the check boxes.
    return CDialog::OnInitDialog();
}

void CSetDgps::OnOK() {
    if (!UpdateData(TRUE)) return;
    // Touches one bit and keeps the rest: 9 with bit 8 cleared gives 1.
    const auto set = [](int on, int bit) {
        if (on)
            g_nGFlag |= bit;
        else
            g_nGFlag &= ~bit;
    };
    set(m_bMain, kGFlagMain);
    set(m_bSecond, kGFlagSecond);
    set(m_bRelation, kGFlagRelation);
    set(m_bAxis, kGFlagAxis);
    set(m_bTrace, kGFlagTrace);
    const CString ini = ExistingMainIni();
    if (!ini.IsEmpty()) WriteInt(ini, "GFlag", g_nGFlag);
    EndDialog(IDOK);
}
