/*
 * Takes the values for one operation on a single library point. m_nOperation holds the combo box
 * index, which matches the Operation values, and steers both which fields are shown and which are
 * checked on OK. The values stay texts here; the caller converts them after DoModal returns IDOK.
 */
#include "CLibSingleDlg.h"

#include "CoordSysUi.h"
#include "FieldLimits.h"

#include <climits>

BEGIN_MESSAGE_MAP(CCLibSingleDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_OPERATION, &CCLibSingleDlg::OnSelChangeOperation)
END_MESSAGE_MAP()

CCLibSingleDlg::CCLibSingleDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CCLibSingleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Only the control is attached here. The choice itself is already in m_nOperation, put there
    // by OnSelChangeOperation, and the checks below depend on it.
    DDX_Control(pDX, IDC_OPERATION, m_OperationList);
    DDX_Text(pDX, IDC_POINT_NUMBER, m_strNumber);
    // Only what the chosen operation uses is checked: the point for an edit (the height may stay
    // empty), the target row for a copy, the three shifts for a correction.
    DDX_Text(pDX, IDC_POINT_X, m_strX);
    if (m_nOperation == Edit) DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strX), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_POINT_Y, m_strY);
    if (m_nOperation == Edit) DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strY), -kGridEastLimit, kGridEastLimit);
    DDX_Text(pDX, IDC_POINT_H, m_strH);
    // The blank test trims a copy, so m_strH keeps what was typed.
    if (m_nOperation == Edit && !CString(m_strH).Trim().IsEmpty())
        DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strH), kHeightLowest, kHeightHighest);
    DDX_Text(pDX, IDC_POINT_REMARK, m_strRemark);
    DDX_Text(pDX, IDC_VALUE_1, m_strValue1);
    if (m_nOperation == Copy) DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strValue1), 1, INT_MAX);
    if (m_nOperation == Correct) DDV_Number(pDX, m_strValue1);
    DDX_Text(pDX, IDC_VALUE_2, m_strValue2);
    if (m_nOperation == Correct) DDV_Number(pDX, m_strValue2);
    DDX_Text(pDX, IDC_VALUE_3, m_strValue3);
    if (m_nOperation == Correct) DDV_Number(pDX, m_strValue3);
    DDX_Text(pDX, IDC_LABEL_1, m_strLabel1);
}

// Copy and Correct share the first value field, so its label changes with the operation; Edit
// hides the field.
void CCLibSingleDlg::ShowByOperation() {
    if (m_nOperation == Copy) m_strLabel1 = "指定行";
    if (m_nOperation == Correct) m_strLabel1 = "△X";
    SetDlgItemText(IDC_LABEL_1, m_strLabel1);
    ShowDlgItems(this, {IDC_LABEL_1, IDC_VALUE_1}, m_nOperation == Copy || m_nOperation == Correct);
    ShowDlgItems(this, {IDC_LABEL_2, IDC_LABEL_3, IDC_VALUE_2, IDC_VALUE_3}, m_nOperation == Correct);
}

BOOL CCLibSingleDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The base OnInitDialog runs the exchange that attaches m_OperationList, so the selection can
    // only be set after it.
    m_OperationList.SetCurSel(m_nOperation);
    ShowByOperation();
    UpdateData(FALSE);
    return TRUE;
}

void CCLibSingleDlg::OnSelChangeOperation() {
    m_nOperation = m_OperationList.GetCurSel();
    ShowByOperation();
}
