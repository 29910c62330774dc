/*
 * Moves the dialog's name, grid, geodetic and adjustment values between the controls and the
 * members, and checks the range of every number when the dialog is read. There is no other logic
 * here, so the members are the dialog's whole result.
 */
#include "ReviseResetDlg.h"

#include "AngleEntry.h"
#include "FieldLimits.h"

#include <utility>

CReviseResetDlg::CReviseResetDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CReviseResetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
    DDX_Text(pDX, IDC_GRID_X, m_dX);
    // A check has to come straight after its own field's transfer, because a refusal puts the
    // focus back on the control exchanged last.
    DDV_MinMaxDouble(pDX, m_dX, -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_GRID_Y, m_dY);
    DDV_MinMaxDouble(pDX, m_dY, -kGridEastLimit, kGridEastLimit);
    DDX_Text(pDX, IDC_GRID_H, m_dH);
    DDV_MinMaxDouble(pDX, m_dH, kHeightLowest, kHeightHighest);
    DDX_Text(pDX, IDC_LAT, m_dLat);
    DDV_MinMaxDouble(pDX, m_dLat, -AngleLimit(AngleKind::Latitude), AngleLimit(AngleKind::Latitude));
    DDX_Text(pDX, IDC_LON, m_dLon);
    DDV_MinMaxDouble(pDX, m_dLon, -AngleLimit(AngleKind::Longitude), AngleLimit(AngleKind::Longitude));
    DDX_Text(pDX, IDC_HEIGHT, m_dHeight);
    DDV_MinMaxDouble(pDX, m_dHeight, kHeightLowest, kHeightHighest);
    // An adjustment moves a point by the error of its survey, never a kilometre.
    for (auto [id, value] : {std::pair{IDC_DX, &m_dDx}, std::pair{IDC_DY, &m_dDy}, std::pair{IDC_DH, &m_dDh}}) {
        // The pairs hold pointers, so the loop fills the members themselves and not copies.
        DDX_Text(pDX, id, *value);
        DDV_MinMaxDouble(pDX, *value, -1000.0, 1000.0);
    }
}
