#include "GraphPropDlg.h"

#include "FieldLimits.h"
#include "Text.h"
#include "TextParaDlg.h"
#include "resource.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CGraphPropDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_PEN_STYLE, &CGraphPropDlg::OnSelStyle)
    ON_EN_CHANGE(IDC_PROP_COLOR, &CGraphPropDlg::OnChangeColor)
    ON_BN_CLICKED(IDC_CHART_COLOR, &CGraphPropDlg::OnColor)
    ON_BN_CLICKED(IDC_PROP_MORE, &CGraphPropDlg::OnMore)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

}  // namespace

CGraphPropDlg::CGraphPropDlg(CWnd* pParent) : CDialog(IDD_GRAPH_PROP, pParent) {}

void CGraphPropDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHART_COLOR, m_btnColor);
    DDX_Text(pDX, IDC_PROP_TYPE, m_strType);
    DDX_Text(pDX, IDC_PROP_COUNT, m_strCount);
    DDX_Text(pDX, IDC_PROP_VALUE1, m_strValue1);
    // A point's or label's X and Y are typed; a line's length and area are only shown.
    if (KindFromType() != kLine)
        DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strValue1), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_PROP_VALUE2, m_strValue2);
    if (KindFromType() != kLine) DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strValue2), -kGridEastLimit, kGridEastLimit);
    DDX_CBIndex(pDX, IDC_PEN_STYLE, m_nStyle);
    DDX_Text(pDX, IDC_PROP_COLOR, m_strColor);
    DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strColor), 0, 0xFFFFFF);
    DDX_Text(pDX, IDC_PEN_WIDTH, m_nWidth);
    DDV_MinMaxShort(pDX, m_nWidth, 0, 50);
    DDX_Text(pDX, IDC_CHART_SIZE, m_nSize);
    DDV_MinMaxInt(pDX, m_nSize, 1, 100);
    DDX_Text(pDX, IDC_CHART_TEXT, m_strText);
}

CGraphPropDlg::Kind CGraphPropDlg::KindFromType() const {
    if (m_strType == LoadText(IDS_GRAPH_POINT)) return kPoint;
    if (m_strType == LoadText(IDS_GRAPH_LABEL)) return kLabel;
    return kLine;
}

BOOL CGraphPropDlg::OnInitDialog() {
    m_bSyncing = TRUE;
    CDialog::OnInitDialog();
    auto* widthSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PEN_WIDTH_SPIN));
    widthSpin->SetRange32(0, 50);
    widthSpin->SetPos32(m_nWidth);
    auto* sizeSpin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_PROP_SIZE_SPIN));
    sizeSpin->SetRange32(1, 100);
    sizeSpin->SetPos32(m_nSize);
    m_btnColor.SetColor(static_cast<COLORREF>(std::atol(m_strColor)));

    const Kind kind = KindFromType();
    const BOOL line = kind == kLine;
    GetDlgItem(IDC_PEN_STYLE)->EnableWindow(line);
    GetDlgItem(IDC_PEN_WIDTH)->EnableWindow(line);
    GetDlgItem(IDC_PEN_WIDTH_SPIN)->EnableWindow(line);
    GetDlgItem(IDC_CHART_SIZE)->EnableWindow(!line);
    GetDlgItem(IDC_PROP_SIZE_SPIN)->EnableWindow(!line);
    GetDlgItem(IDC_CHART_TEXT)->EnableWindow(kind == kLabel);
    GetDlgItem(IDC_PROP_MORE)->EnableWindow(kind == kLabel);
    static_cast<CEdit*>(GetDlgItem(IDC_PROP_VALUE1))->SetReadOnly(line);
    static_cast<CEdit*>(GetDlgItem(IDC_PROP_VALUE2))->SetReadOnly(line);
    if (line) {
        SetDlgItemText(IDC_PROP_CAPTION1, LoadText(IDS_GRAPH_LENGTH));
        SetDlgItemText(IDC_PROP_CAPTION2, LoadText(IDS_GRAPH_AREA));
        SetDlgItemText(IDC_PROP_CAPTION3, LoadText(IDS_GRAPH_SIZE));
    } else {
        SetDlgItemText(IDC_PROP_CAPTION1, "X  ：");
        SetDlgItemText(IDC_PROP_CAPTION2, "Y  ：");
        SetDlgItemText(IDC_PROP_CAPTION3, LoadText(kind == kLabel ? IDS_GRAPH_HEIGHT : IDS_GRAPH_SIZE));
    }
    m_bSyncing = FALSE;
    return TRUE;
}

void CGraphPropDlg::OnSelStyle() { m_nStyle = static_cast<CComboBox*>(GetDlgItem(IDC_PEN_STYLE))->GetCurSel(); }

void CGraphPropDlg::OnChangeColor() {
    if (m_bSyncing) return;
    CString text;
    GetDlgItemText(IDC_PROP_COLOR, text);
    const COLORREF colour = static_cast<COLORREF>(std::atol(text));
    if (colour != m_btnColor.GetColor()) {
        m_bSyncing = TRUE;  // the picker's own notification must not rewrite what is being typed
        m_btnColor.SetColor(colour);
        m_bSyncing = FALSE;
    }
    Invalidate();
}

void CGraphPropDlg::OnColor() {
    CString text;
    GetDlgItemText(IDC_PROP_COLOR, text);
    const COLORREF colour = m_btnColor.GetColor();
    if (static_cast<COLORREF>(std::atol(text)) == colour) return;
    text.Format("%ld", static_cast<long>(colour));
    m_bSyncing = TRUE;
    SetDlgItemText(IDC_PROP_COLOR, text);
    m_bSyncing = FALSE;
    if (CWnd* edit = GetDlgItem(IDC_PROP_COLOR)) edit->Invalidate();
}

void CGraphPropDlg::OnMore() {
    if (!m_pText) return;
    CText& label = *m_pText;
    CTextParaDlg dlg(this);
    dlg.m_strX.Format("%f", label.m_dX);
    dlg.m_strY.Format("%f", label.m_dY);
    dlg.m_strHeight.Format("%.0f", label.m_dHeight);
    dlg.m_strWidth.Format("%.0f", label.m_dWidth);
    dlg.m_strSpace.Format("%.0f", label.m_dSpace);
    dlg.m_strAngle.Format("%.0f", label.m_dAngle);
    dlg.m_strCharAngle.Format("%.0f", label.m_dCharAngle);
    dlg.m_strColor.Format("%d", static_cast<int>(label.m_crText));
    dlg.m_strFace = label.m_strFace;
    dlg.m_strText = label.m_strText;
    if (dlg.DoModal() != IDOK) return;
    // The label changes at once, whatever this dialog's own end.
    label.m_dX = std::atof(dlg.m_strX);
    label.m_dY = std::atof(dlg.m_strY);
    label.m_dHeight = std::atof(dlg.m_strHeight);
    label.m_dWidth = std::atof(dlg.m_strWidth);
    label.m_dSpace = std::atof(dlg.m_strSpace);
    label.m_dAngle = std::atof(dlg.m_strAngle);
    label.m_dCharAngle = std::atof(dlg.m_strCharAngle);
    label.m_crText = static_cast<COLORREF>(std::atol(dlg.m_strColor));
    label.m_strFace = dlg.m_strFace;
    label.m_strText = dlg.m_strText;
    SetDlgItemText(IDC_PROP_VALUE1, dlg.m_strX);
    SetDlgItemText(IDC_PROP_VALUE2, dlg.m_strY);
    SetDlgItemText(IDC_PROP_COLOR, dlg.m_strColor);
    SetDlgItemText(IDC_CHART_TEXT, dlg.m_strText);
    CString size;
    size.Format("%d", static_cast<int>(label.m_dHeight));
    SetDlgItemText(IDC_CHART_SIZE, size);
}

HBRUSH CGraphPropDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_PROP_COLOR) {
        CString text;
        pWnd->GetWindowText(text);
        pDC->SetTextColor(static_cast<COLORREF>(std::atol(text)));
    }
    return brush;
}
