/*
 * Carries the rows, azimuth and distance of a dialog between its controls and members through MFC
 * data exchange.
 */
#include "CLibCalDlg.h"

CCLibCalDlg::CCLibCalDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCLibCalDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_START_ROW, m_nStartRow);
    DDX_Text(pDX, IDC_AZIMUTH, m_dAzimuth);
    DDX_Text(pDX, IDC_DISTANCE, m_dDistance);
    DDX_Text(pDX, IDC_RESULT_ROW, m_nResultRow);
}
