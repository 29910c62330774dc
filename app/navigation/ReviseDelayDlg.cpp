/*
 * Moves one delay text to and from its edit box with a check against -60 to 60, and turns the
 * remark control's text red.
 */
#include "ReviseDelayDlg.h"

BEGIN_MESSAGE_MAP(CReviseDelayDlg, CDialog)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CReviseDelayDlg::CReviseDelayDlg(CWnd* pParent) : CDialog(IDD, pParent), m_strDelay("0.00") {}

void CReviseDelayDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DELAY, m_strDelay);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDelay), -60.0, 60.0);  // seconds: a minute either way
}

HBRUSH CReviseDelayDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    // The base call has already supplied the brush, so only the text colour changes.
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_REMARK) pDC->SetTextColor(RGB(255, 0, 0));
    return brush;
}
