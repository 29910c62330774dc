#include "ReviseResetDlg.h"

#include "AngleEntry.h"

CReviseResetDlg::CReviseResetDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CReviseResetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_GRID_X, m_dX);
    DDX_Text(pDX, IDC_GRID_Y, m_dY);
    DDX_Text(pDX, IDC_GRID_H, m_dH);
    DDX_Text(pDX, IDC_LAT, m_dLat);
    DDV_MinMaxDouble(pDX, m_dLat, -AngleLimit(AngleKind::Latitude), AngleLimit(AngleKind::Latitude));
    DDX_Text(pDX, IDC_LON, m_dLon);
    DDV_MinMaxDouble(pDX, m_dLon, -AngleLimit(AngleKind::Longitude), AngleLimit(AngleKind::Longitude));
    DDX_Text(pDX, IDC_HEIGHT, m_dHeight);
    DDX_Text(pDX, IDC_DX, m_dDx);
    DDX_Text(pDX, IDC_DY, m_dDy);
    DDX_Text(pDX, IDC_DH, m_dDh);
}
