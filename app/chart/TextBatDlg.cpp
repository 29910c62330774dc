/*
 * Adds a label kind and a depth style to the shared label dialog, and enables either the colour
 * controls or the style list to match the kind, at opening and on each new selection.
 */
#include "TextBatDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CTextBatDlg, CLabelStyleDlg)
    ON_CBN_SELCHANGE(IDC_CHART_KIND, &CTextBatDlg::OnSelKind)
END_MESSAGE_MAP()

// Every text of the batch dialog starts as "0", the face too.
CTextBatDlg::CTextBatDlg(CWnd* pParent) : CLabelStyleDlg(IDD_TEXT_BAT, pParent, "0") {}

void CTextBatDlg::DoDataExchange(CDataExchange* pDX) {
    CLabelStyleDlg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CHART_KIND, m_nKind);
    DDX_CBIndex(pDX, IDC_PEN_STYLE, m_nStyle);
}

BOOL CTextBatDlg::OnInitDialog() {
    CLabelStyleDlg::OnInitDialog();
    EnableForKind(m_nKind);
    return TRUE;
}

void CTextBatDlg::EnableForKind(int kind) {
    const BOOL depth = kind == 1;
    GetDlgItem(IDC_LABEL_COLOR)->EnableWindow(!depth);
    GetDlgItem(IDC_CHART_COLOR)->EnableWindow(!depth);
    GetDlgItem(IDC_PEN_STYLE)->EnableWindow(depth);
}

// Asks the list itself, since m_nKind still holds the value of the last data exchange.
void CTextBatDlg::OnSelKind() { EnableForKind(static_cast<CComboBox*>(GetDlgItem(IDC_CHART_KIND))->GetCurSel()); }
