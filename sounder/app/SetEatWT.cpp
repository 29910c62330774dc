/*
 * Edits the engine's draft in one number field, keeping the value found at opening both as the
 * text handed over with a refusal and as the reference for m_bChanged.
 */
#include "SetEatWT.h"

#include "NumberField.h"
#include "SounderGlobals.h"
#include "resource.h"

CSetEatWT::CSetEatWT(CWnd* pParent) : CDialog(IDD_SET_EATWT, pParent) {}

BOOL CSetEatWT::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dOld = TheSound().m_dDraft;
    SetDlgItemText(1002, OldText());
    return TRUE;
}

CString CSetEatWT::OldText() const {
    return DecimalText(m_dOld, 2);
}

void CSetEatWT::OnOK() {
    double v = 0;
    if (!ReadNumberField(this, 1002, kDraftLimits, v)) {
        RefuseNumberField(this, 1002, kDraftLimits, OldText());
        return;
    }
    TheSound().m_dDraft = v;
    m_bChanged = v != m_dOld;
    CDialog::OnOK();
}
