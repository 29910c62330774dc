#include "SetEatWT.h"

#include "SounderGlobals.h"
#include "resource.h"

#include <cstdlib>

CSetEatWT::CSetEatWT(CWnd* pParent) : CDialog(IDD_SET_EATWT, pParent) {}

BOOL CSetEatWT::OnInitDialog() {
    CDialog::OnInitDialog();
    m_dOld = TheSound().m_dDraft;
    CString text;
    text.Format("%.2f", m_dOld);
    SetDlgItemText(1002, text);
    return TRUE;
}

void CSetEatWT::OnOK() {
    CString text;
    GetDlgItemText(1002, text);
    double v = std::atof(text);
    TheSound().m_dDraft = v;
    m_bChanged = v != m_dOld;
    CDialog::OnOK();
}
