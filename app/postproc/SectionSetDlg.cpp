#include "SectionSetDlg.h"

#include "NumberFields.h"
#include "resource.h"

CSectionSetDlg::CSectionSetDlg(CWnd* pParent) : CDialog(IDD_SECTION_SET, pParent) {}

void CSectionSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // A radius of zero or below would never take in a neighbour.
    DDX_TextInRange(pDX, IDC_SSET_RADIUS, m_dRadius, 0.001, 1000000.0);
    // The weights are distance to the power -p: they fall with distance, and beyond 10 they only
    // overflow.
    DDX_TextInRange(pDX, IDC_SSET_POWER, m_nPower, 0, 10);
    // At least one neighbour is needed for a level.
    DDX_TextInRange(pDX, IDC_SSET_MIN_POINTS, m_nMinPoints, 1, 10000);
    DDX_TextInRange(pDX, IDC_SSET_MAX_POINTS, m_nMaxPoints, 1, 10000);
    // Levels from the deepest trench to above the highest peak, in metres.
    DDX_TextInRange(pDX, IDC_SSET_LEVEL_MIN, m_dLevelMin, -12000.0, 12000.0);
    DDX_TextInRange(pDX, IDC_SSET_LEVEL_MAX, m_dLevelMax, -12000.0, 12000.0);
}

void CSectionSetDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    if (m_nMaxPoints < m_nMinPoints || m_dLevelMax < m_dLevelMin) {
        MessageBox("Min > Max ?");
        return;
    }
    EndDialog(IDOK);
}
