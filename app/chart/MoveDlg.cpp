#include "MoveDlg.h"

#include "resource.h"

CMoveDlg::CMoveDlg(CWnd* pParent) : CDialog(IDD_MOVE, pParent) {}

void CMoveDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SHIFT_X, m_strX);
    DDV_Number(pDX, m_strX);
    DDX_Text(pDX, IDC_SHIFT_Y, m_strY);
    DDV_Number(pDX, m_strY);
}

BOOL CMoveDlg::OnInitDialog() {
    if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
    return CDialog::OnInitDialog();
}
