/*
 * Moves two shift values between edit fields and members as text, not numbers.
 */
#include "PosXyDlg.h"

#include "resource.h"

CPosXyDlg::CPosXyDlg(CWnd* pParent) : CDialog(IDD_POS_XY, pParent) {}

void CPosXyDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SHIFT_X, m_strDX);
    DDX_Text(pDX, IDC_SHIFT_Y, m_strDY);
}
