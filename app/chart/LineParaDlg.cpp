/*
 * Edits the direction, interval and naming rule of a line layout as texts, checking them as
 * numbers during the data exchange. The check box and the mode list also act at once through their
 * handlers, which keep m_bAutoName and m_nCountMode current and enable the naming controls to
 * match.
 */
#include "LineParaDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CLineParaDlg, CDialog)
    ON_BN_CLICKED(IDC_CHART_OPTION, &CLineParaDlg::OnAutoName)
    ON_CBN_SELCHANGE(IDC_NAME_MODE, &CLineParaDlg::OnSelCountMode)
END_MESSAGE_MAP()

CLineParaDlg::CLineParaDlg(CWnd* pParent) : CDialog(IDD_LINE_PARA, pParent) {}

void CLineParaDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHART_ANGLE, m_strAngle);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strAngle), -360.0, 360.0);
    DDX_Text(pDX, IDC_CHART_SPACE, m_strSpace);
    // A vanishing interval would lay out lines without end; a non-positive one none at all.
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strSpace), 0.1, 1e6);
    // The check box is exchanged before the naming fields because its new value decides whether
    // their numbers are checked; with naming off, start and step may stay empty.
    DDX_Check(pDX, IDC_CHART_OPTION, m_bAutoName);
    DDX_Text(pDX, IDC_NAME_PREFIX, m_strPrefix);
    DDX_Text(pDX, IDC_NAME_START, m_strStartNum);
    if (m_bAutoName) DDV_Integer(pDX, m_strStartNum);
    DDX_Text(pDX, IDC_NAME_STEP, m_strStep);
    if (m_bAutoName && m_nCountMode != 3) DDV_Integer(pDX, m_strStep);  // a fixed number has no step
    DDX_Text(pDX, IDC_NAME_POSTFIX, m_strPostfix);
}

BOOL CLineParaDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
    // The list index is the mode less one, so mode 0 becomes -1, which clears the selection. The
    // base call must come first, as it fills the controls.
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAME_MODE))) combo->SetCurSel(m_nCountMode - 1);
    EnableNaming();
    return TRUE;
}

void CLineParaDlg::EnableNaming() {
    for (int id : {IDC_NAME_PREFIX, IDC_NAME_POSTFIX, IDC_NAME_START, IDC_NAME_STEP, IDC_NAME_MODE})
        if (CWnd* wnd = GetDlgItem(id)) wnd->EnableWindow(m_bAutoName != 0);
}

void CLineParaDlg::OnAutoName() {
    m_bAutoName = !m_bAutoName;
    EnableNaming();
}

void CLineParaDlg::OnSelCountMode() {
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_NAME_MODE))) m_nCountMode = combo->GetCurSel() + 1;
}
