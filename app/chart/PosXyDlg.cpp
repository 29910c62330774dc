#include "PosXyDlg.h"

#include "resource.h"

CPosXyDlg::CPosXyDlg(CWnd* pParent) : CDialog(IDD_POS_XY, pParent) {}

void CPosXyDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // A shift left empty is no shift.
    DDX_Text(pDX, IDC_SHIFT_X, m_strDX);
    if (!CString(m_strDX).Trim().IsEmpty()) DDV_Number(pDX, m_strDX);
    DDX_Text(pDX, IDC_SHIFT_Y, m_strDY);
    if (!CString(m_strDY).Trim().IsEmpty()) DDV_Number(pDX, m_strDY);
}
