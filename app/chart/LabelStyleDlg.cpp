#include "LabelStyleDlg.h"

#include "NumberText.h"
#include "resource.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CLabelStyleDlg, CDialog)
    ON_EN_CHANGE(IDC_LABEL_HEIGHT, &CLabelStyleDlg::OnChangeHeight)
    ON_EN_CHANGE(IDC_LABEL_WIDTH, &CLabelStyleDlg::OnChangeWidth)
    ON_BN_CLICKED(IDC_LABEL_FIXRATIO, &CLabelStyleDlg::OnFixRatio)
    ON_BN_CLICKED(IDC_CHART_COLOR, &CLabelStyleDlg::OnColorButton)
    ON_EN_CHANGE(IDC_LABEL_COLOR, &CLabelStyleDlg::OnChangeColor)
    ON_CBN_SELCHANGE(IDC_CHART_LIST, &CLabelStyleDlg::OnSelFont)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CLabelStyleDlg::CLabelStyleDlg(UINT nIDTemplate, CWnd* pParent, const char* face)
    : CDialog(nIDTemplate, pParent), m_strFace(face) {}

void CLabelStyleDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // A label of no height cannot be seen or picked again.
    DDX_Text(pDX, IDC_LABEL_HEIGHT, m_strHeight);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strHeight), 0.01, 10000.0);
    DDX_Text(pDX, IDC_LABEL_WIDTH, m_strWidth);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strWidth), 0.0, 10000.0);
    DDX_Text(pDX, IDC_LABEL_SPACE, m_strSpace);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strSpace), -10000.0, 10000.0);
    DDX_Text(pDX, IDC_LABEL_CHARANGLE, m_strCharAngle);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strCharAngle), -360.0, 360.0);
    DDX_Text(pDX, IDC_LABEL_ANGLE, m_strAngle);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strAngle), -360.0, 360.0);
    DDX_Text(pDX, IDC_LABEL_COLOR, m_strColor);
    // The colour is not used (nor can be typed) while its field is off.
    if (CWnd* colour = GetDlgItem(IDC_LABEL_COLOR); colour && colour->IsWindowEnabled())
        DDV_MinMaxInt(pDX, DDV_Integer(pDX, m_strColor), 0, 0xFFFFFF);
    DDX_Check(pDX, IDC_LABEL_FIXRATIO, m_bFixRatio);
    if (pDX->m_bSaveAndValidate && m_comboFont.GetSafeHwnd()) m_comboFont.GetWindowText(m_strFace);
}

BOOL CLabelStyleDlg::OnInitDialog() {
    m_bSyncing = TRUE;  // the texts shown now are the caller's, not typed
    CDialog::OnInitDialog();
    m_comboFont.SubclassDlgItem(IDC_CHART_LIST, this);
    m_comboFont.Initialize();
    const int face = m_comboFont.FindStringExact(-1, m_strFace);
    if (face >= 0) m_comboFont.SetCurSel(face);
    m_bSyncing = FALSE;
    TakeRatio();
    return TRUE;
}

void CLabelStyleDlg::TakeRatio() {
    CString height, width;
    GetDlgItemText(IDC_LABEL_HEIGHT, height);
    GetDlgItemText(IDC_LABEL_WIDTH, width);
    const double h = std::atof(height), w = std::atof(width);
    // Zero texts (the defaults) give no ratio; dividing by them would poison every later change.
    if (h > 0.0 && w > 0.0) m_dRatio = w / h;
}

void CLabelStyleDlg::OnChangeHeight() {
    if (m_bSyncing || !IsDlgButtonChecked(IDC_LABEL_FIXRATIO)) return;
    CString height, width;
    GetDlgItemText(IDC_LABEL_HEIGHT, height);
    // Only a number carries over: a text being typed or put right leaves the width alone, and
    // its own refusal, not the width's, tells what is wrong.
    double h = 0.0;
    if (!ReadWholeNumber(height, h)) return;
    width.Format("%.1f", h * m_dRatio);
    m_bSyncing = TRUE;
    SetDlgItemText(IDC_LABEL_WIDTH, width);
    m_bSyncing = FALSE;
}

void CLabelStyleDlg::OnChangeWidth() {
    if (m_bSyncing || !IsDlgButtonChecked(IDC_LABEL_FIXRATIO) || m_dRatio == 0.0) return;
    CString height, width;
    GetDlgItemText(IDC_LABEL_WIDTH, width);
    double w = 0.0;
    if (!ReadWholeNumber(width, w)) return;
    height.Format("%.1f", w / m_dRatio);
    m_bSyncing = TRUE;
    SetDlgItemText(IDC_LABEL_HEIGHT, height);
    m_bSyncing = FALSE;
}

void CLabelStyleDlg::OnFixRatio() {
    m_bFixRatio = IsDlgButtonChecked(IDC_LABEL_FIXRATIO) ? 1 : 0;
    if (m_bFixRatio) TakeRatio();
}

void CLabelStyleDlg::OnColorButton() {
    CString text;
    GetDlgItemText(IDC_LABEL_COLOR, text);
    CColorDialog dlg(static_cast<COLORREF>(std::atol(text)), CC_FULLOPEN, this);
    if (dlg.DoModal() != IDOK) return;
    text.Format("%ld", static_cast<long>(dlg.GetColor()));
    SetDlgItemText(IDC_LABEL_COLOR, text);
}

void CLabelStyleDlg::OnChangeColor() {
    if (CWnd* edit = GetDlgItem(IDC_LABEL_COLOR)) edit->Invalidate();
}

void CLabelStyleDlg::OnSelFont() {
    const int sel = m_comboFont.GetCurSel();
    if (sel >= 0) m_comboFont.GetLBText(sel, m_strFace);
    Invalidate();
}

HBRUSH CLabelStyleDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_LABEL_COLOR) {
        // The colour text is written in the colour it names.
        CString text;
        pWnd->GetWindowText(text);
        pDC->SetTextColor(static_cast<COLORREF>(std::atol(text)));
    }
    return brush;
}
