#include "GraphNameDlg.h"

#include "resource.h"

CGraphNameDlg::CGraphNameDlg(CWnd* pParent) : CDialog(IDD_GRAPH_NAME, pParent) {}

void CGraphNameDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHART_NAME, m_strName);
}
