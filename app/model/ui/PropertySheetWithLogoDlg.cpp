/*
 * Paints a two-tone text beside the buttons of a property sheet; OnInitDialog creates its font,
 * and OnPaint uses the text and font at each repaint.
 */
#include "PropertySheetWithLogoDlg.h"

CPropertySheetWithLogoDlg::CPropertySheetWithLogoDlg(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage) {}

CPropertySheetWithLogoDlg::CPropertySheetWithLogoDlg(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(pszCaption, pParentWnd, iSelectPage) {}

BEGIN_MESSAGE_MAP(CPropertySheetWithLogoDlg, CPropertySheet)
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CPropertySheetWithLogoDlg::OnInitDialog() {
    BOOL result = CPropertySheet::OnInitDialog();
    SetLogoFont("Arial", 24, 700, TRUE, FALSE);
    return result;
}

void CPropertySheetWithLogoDlg::SetLogoFont(const CString& face, int height, int weight, BYTE italic,
                                            BYTE underline) {
    // CreateFont needs an empty CFont, so the old handle goes first and the font can be set again.
    m_fontLogo.DeleteObject();
    m_fontLogo.CreateFont(height, 0, 0, 0, weight, italic, underline, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

void CPropertySheetWithLogoDlg::OnPaint() {
    // Built before the early returns, since CPaintDC validates the update region; without it
    // WM_PAINT would keep coming.
    CPaintDC dc(this);
    if (m_strLogo.IsEmpty()) return;
    CWnd* tab = GetTabControl();
    CWnd* ok = GetDlgItem(IDOK);
    if (!tab || !ok) return;
    CRect tabRect, okRect;
    tab->GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);
    ok->GetWindowRect(&okRect);
    ScreenToClient(&okRect);
    // From the tab control's left edge to the OK button's, at the button's height.
    CRect area(tabRect.left, okRect.top, okRect.left, okRect.bottom);

    dc.SetBkMode(TRANSPARENT);
    CFont* old = dc.SelectObject(&m_fontLogo);
    // The highlight copy lies one pixel down and right and is drawn first, so the shadow copy
    // covers it except for a light edge.
    CRect raised = area;
    raised.OffsetRect(1, 1);
    dc.SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    dc.DrawText(m_strLogo, &raised, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    dc.SetTextColor(GetSysColor(COLOR_BTNSHADOW));
    dc.DrawText(m_strLogo, &area, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    dc.SelectObject(old);
}
