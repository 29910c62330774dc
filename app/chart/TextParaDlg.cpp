/*
 * Extends the shared label dialog with the label's position and text, refusing coordinates outside
 * the grid limits.
 */
#include "TextParaDlg.h"

#include "FieldLimits.h"
#include "resource.h"

CTextParaDlg::CTextParaDlg(CWnd* pParent) : CLabelStyleDlg(IDD_TEXT_PARA, pParent, "宋体") {}

void CTextParaDlg::DoDataExchange(CDataExchange* pDX) {
    CLabelStyleDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CHART_TEXT_X, m_strX);
    // Follows its own DDX_Text directly, so a refusal returns the focus to that field.
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strX), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_CHART_TEXT_Y, m_strY);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strY), -kGridEastLimit, kGridEastLimit);
    DDX_Text(pDX, IDC_CHART_TEXT, m_strText);
}
