/*
 * Lets the user pick a kind of line and the colour, width and pen style to give it. OnInitDialog
 * fills the lists in the program's language, and each change is copied straight into the public
 * members by its handler rather than by DoDataExchange. Cancel therefore does not restore them,
 * and a caller should use them only after IDOK.
 */
#include "EditLineBatDlg.h"

#include "BrelmontAppBase.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CEditLineBatDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_CHART_KIND, &CEditLineBatDlg::OnSelKind)
    ON_CBN_SELCHANGE(IDC_LINE_WIDTH, &CEditLineBatDlg::OnSelWidth)
    ON_CBN_SELCHANGE(IDC_PEN_STYLE, &CEditLineBatDlg::OnSelStyle)
    ON_BN_CLICKED(IDC_LINE_COLOR, &CEditLineBatDlg::OnColor)
END_MESSAGE_MAP()

CEditLineBatDlg::CEditLineBatDlg(CWnd* pParent) : CDialog(IDD_EDIT_LINE_BAT, pParent) {}

void CEditLineBatDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LINE_COLOR, m_btnColor);
}

BOOL CEditLineBatDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const bool english = theApp.m_nLanguage == 1;
    static const char* const kKindsZh[] = {"计划线", "航迹线", "所有线"};
    static const char* const kKindsEn[] = {"Planned line", "Trochoid", "All line"};
    // In the order of the GDI styles solid, dash, dot, dash-dot, dash-dot-dot.
    static const char* const kStylesZh[] = {"实线", "虚线", "点线", "点划线", "双点划线"};
    static const char* const kStylesEn[] = {"real line", "broken line", "piont line", "dashdotted",
                                            "double dashdotted"};
    auto* kinds = static_cast<CComboBox*>(GetDlgItem(IDC_CHART_KIND));
    auto* styles = static_cast<CComboBox*>(GetDlgItem(IDC_PEN_STYLE));
    auto* widths = static_cast<CComboBox*>(GetDlgItem(IDC_LINE_WIDTH));
    // The list positions are the stored values of m_nKind and m_nStyle, so both languages need the
    // same order and the boxes must not sort their entries.
    for (const char* text : english ? kKindsEn : kKindsZh) kinds->AddString(text);
    for (const char* text : english ? kStylesEn : kStylesZh) styles->AddString(text);
    kinds->SetCurSel(m_nKind);
    // The colour button is attached by the data exchange in CDialog::OnInitDialog, so it can be
    // set only after that call.
    m_btnColor.SetColor(m_crColor);
    // SetCurSel sends no selection message, so the members are untouched; the first entries match
    // their defaults, width 1 and style 0.
    widths->SetCurSel(0);
    styles->SetCurSel(0);
    return TRUE;
}

void CEditLineBatDlg::OnSelKind() { m_nKind = static_cast<CComboBox*>(GetDlgItem(IDC_CHART_KIND))->GetCurSel(); }

void CEditLineBatDlg::OnSelWidth() {
    // Positions count from 0 and widths from 1, so the third entry gives width 3.
    m_nWidth = static_cast<CComboBox*>(GetDlgItem(IDC_LINE_WIDTH))->GetCurSel() + 1;
}

void CEditLineBatDlg::OnSelStyle() { m_nStyle = static_cast<CComboBox*>(GetDlgItem(IDC_PEN_STYLE))->GetCurSel(); }

void CEditLineBatDlg::OnColor() { m_crColor = m_btnColor.GetColor(); }
