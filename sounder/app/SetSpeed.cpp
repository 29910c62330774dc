#include "SetSpeed.h"

#include "SounderGlobals.h"
#include "resource.h"

#include <cstdlib>

CSetSpeed::CSetSpeed(CWnd* pParent) : CDialog(IDD_SET_SPEED, pParent) {}

BOOL CSetSpeed::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dOld = TheSound().m_dSoundSpeed;
    CString text;
    text.Format("%.1f", m_dOld);
    SetDlgItemText(1002, text);
    return TRUE;
}

void CSetSpeed::OnOK() {
    CString text;
    GetDlgItemText(1002, text);
    // A speed of zero or below (or no number) cannot be processed: the engine keeps its own.
    if (!TheSound().SetSoundSpeed(std::atof(text))) {
        SounderMessageBox(IDS_SPEED_ABOVE_ZERO);
        return;
    }
    m_bChanged = TheSound().m_dSoundSpeed != m_dOld;
    CDialog::OnOK();
}
