/*
 * Exchanges two shift texts with the dialog and checks each as a number, X against twice the north
 * limit and Y against twice the east limit, since x is north and y is east here.
 */
#include "MoveDlg.h"

#include "FieldLimits.h"
#include "resource.h"

CMoveDlg::CMoveDlg(CWnd* pParent) : CDialog(IDD_MOVE, pParent) {}

void CMoveDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SHIFT_X, m_strX);
    // A shift reaches from one grid coordinate to another.
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strX), -2 * kGridNorthLimit, 2 * kGridNorthLimit);
    DDX_Text(pDX, IDC_SHIFT_Y, m_strY);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strY), -2 * kGridEastLimit, 2 * kGridEastLimit);
}

BOOL CMoveDlg::OnInitDialog() {
    if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
    return CDialog::OnInitDialog();
}
