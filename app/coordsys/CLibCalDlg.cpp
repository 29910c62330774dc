/*
 * Collects the four inputs of an azimuth and distance calculation; on OK each value is
 * range-checked right after it is read, so the first bad field gets the message and stops the
 * exchange there.
 */
#include "CLibCalDlg.h"

#include "AngleEntry.h"
#include "FieldLimits.h"

#include <climits>

CCLibCalDlg::CCLibCalDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCLibCalDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Rows count from 1.
    DDX_Text(pDX, IDC_START_ROW, m_nStartRow);
    DDV_MinMaxShort(pDX, m_nStartRow, 1, SHRT_MAX);
    DDX_Text(pDX, IDC_AZIMUTH, m_dAzimuth);
    DDV_MinMaxDouble(pDX, m_dAzimuth, -AngleLimit(AngleKind::Turn), AngleLimit(AngleKind::Turn));
    DDX_Text(pDX, IDC_DISTANCE, m_dDistance);
    DDV_MinMaxDouble(pDX, m_dDistance, 0.0, kDistanceLimit);
    DDX_Text(pDX, IDC_RESULT_ROW, m_nResultRow);
    DDV_MinMaxShort(pDX, m_nResultRow, 1, SHRT_MAX);
}
