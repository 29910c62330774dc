/*
 * Edits the search radius, power, point limits and level range, and closes on OK only when they
 * are consistent.
 */
#include "SectionSetDlg.h"

#include "resource.h"

CSectionSetDlg::CSectionSetDlg(CWnd* pParent) : CDialog(IDD_SECTION_SET, pParent) {}

void CSectionSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_SSET_RADIUS, m_dRadius);
    // A radius of zero or below would never take in a neighbour.
    DDV_MinMaxDouble(pDX, m_dRadius, 0.001, 1000000.0);
    DDX_Text(pDX, IDC_SSET_POWER, m_nPower);
    DDX_Text(pDX, IDC_SSET_MIN_POINTS, m_nMinPoints);
    DDX_Text(pDX, IDC_SSET_MAX_POINTS, m_nMaxPoints);
    DDX_Text(pDX, IDC_SSET_LEVEL_MIN, m_dLevelMin);
    DDX_Text(pDX, IDC_SSET_LEVEL_MAX, m_dLevelMax);
}

void CSectionSetDlg::OnOK() {
    // A field that fails its conversion or range check keeps the dialog open.
    if (!UpdateData(TRUE)) return;
    // Equal limits are accepted, such as 3 and 3 points.
    if (m_nMaxPoints < m_nMinPoints || m_dLevelMax < m_dLevelMin) {
        MessageBox("Min > Max ?");
        return;
    }
    EndDialog(IDOK);
}
