#include "PosXyDlg.h"

#include "FieldLimits.h"
#include "resource.h"

CPosXyDlg::CPosXyDlg(CWnd* pParent) : CDialog(IDD_POS_XY, pParent) {}

void CPosXyDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // A shift left empty is no shift.
    DDX_Text(pDX, IDC_SHIFT_X, m_strDX);
    // A shift reaches from one grid coordinate to another.
    if (!CString(m_strDX).Trim().IsEmpty())
        DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDX), -2 * kGridNorthLimit, 2 * kGridNorthLimit);
    DDX_Text(pDX, IDC_SHIFT_Y, m_strDY);
    if (!CString(m_strDY).Trim().IsEmpty())
        DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDY), -2 * kGridEastLimit, 2 * kGridEastLimit);
}
