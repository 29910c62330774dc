/*
 * Edits the engine's sound speed in one number field, going through SetSoundSpeed instead of
 * writing the field, and reports in m_bChanged whether OK gave a value other than the one at
 * opening.
 */
#include "SetSpeed.h"

#include "NumberField.h"
#include "SounderGlobals.h"
#include "resource.h"

CSetSpeed::CSetSpeed(CWnd* pParent) : CDialog(IDD_SET_SPEED, pParent) {}

BOOL CSetSpeed::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dOld = TheSound().m_dSoundSpeed;
    SetDlgItemText(1002, OldText());
    return TRUE;
}

CString CSetSpeed::OldText() const {
    return DecimalText(m_dOld, 1);
}

void CSetSpeed::OnOK() {
    double v = 0;
    if (!ReadNumberField(this, 1002, kSpeedLimits, v)) {
        RefuseNumberField(this, 1002, kSpeedLimits, OldText());
        return;
    }
    TheSound().SetSoundSpeed(v);
    m_bChanged = v != m_dOld;
    CDialog::OnOK();
}
