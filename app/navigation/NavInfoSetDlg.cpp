/*
 * Offers a text size, a distance unit and a colour, and keeps the choices in public members.
 * OnInitDialog shows the members in the controls, and each change handler copies its control back
 * at once. The members therefore change even if the dialog is then cancelled, so a caller must
 * check the result of DoModal before using them.
 */
#include "NavInfoSetDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CNavInfoSetDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_NAVINFO_SIZE, &CNavInfoSetDlg::OnSelSize)
    ON_CBN_SELCHANGE(IDC_NAVINFO_UNIT, &CNavInfoSetDlg::OnSelUnit)
    ON_BN_CLICKED(IDC_NAVINFO_COLOR, &CNavInfoSetDlg::OnPickColor)
END_MESSAGE_MAP()

CNavInfoSetDlg::CNavInfoSetDlg(CWnd* pParent) : CDialog(IDD_NAV_INFO_SET, pParent) {}

void CNavInfoSetDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NAVINFO_COLOR, m_clrFont);
    DDX_Control(pDX, IDC_NAVINFO_SIZE, m_cbFontSize);
    DDX_Control(pDX, IDC_NAVINFO_UNIT, m_cbDistUnit);
}

BOOL CNavInfoSetDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    for (int size = 20; size <= 38; size += 2) {
        CString text;
        text.Format("%d", size);
        m_cbFontSize.AddString(text);
    }
    // Rows go up by two sizes: size 24 selects row 2, and OnSelSize turns row 2 back into 24.
    m_cbFontSize.SetCurSel((m_nFontSize - 20) / 2);
    m_cbDistUnit.SetCurSel(m_nDistUnit);
    m_clrFont.SetColor(m_nFontColor);
    return TRUE;
}

void CNavInfoSetDlg::OnSelSize() {
    const int index = m_cbFontSize.GetCurSel();
    if (index >= 0) m_nFontSize = 2 * index + 20;
}

void CNavInfoSetDlg::OnSelUnit() {
    const int index = m_cbDistUnit.GetCurSel();
    if (index >= 0) m_nDistUnit = index;
}

void CNavInfoSetDlg::OnPickColor() { m_nFontColor = m_clrFont.GetColor(); }
