/*
 * Links the typed coordinates with the chart: tracked cursor points are converted to survey
 * positions for the two fields, and typed values go back to the view as client points.
 */
#include "XYDlg.h"

#include "resource.h"

#include <cstdlib>

BEGIN_MESSAGE_MAP(CXYDlg, CDialog)
    ON_MESSAGE(WM_XY_TRACK_POINT, &CXYDlg::OnTrackPoint)
    ON_BN_CLICKED(IDC_XY_NEXT, &CXYDlg::OnNextPoint)
END_MESSAGE_MAP()

CXYDlg::CXYDlg() = default;

BOOL CXYDlg::Create(CChartViewBase* pView, CWnd* pParentWnd) {
    m_pView = pView;
    return CDialog::Create(IDD_XY, pParentWnd);
}

LRESULT CXYDlg::OnTrackPoint(WPARAM, LPARAM lParam) {
    const auto* point = reinterpret_cast<const POINT*>(lParam);
    if (!m_pView || !point) return 0;
    double x = 0.0, y = 0.0;
    m_pView->ScreenToWorld(point->x, point->y, &x, &y);
    CString text;
    text.Format("%.4f", x);
    SetDlgItemText(IDC_SHIFT_X, text);
    text.Format("%.4f", y);
    SetDlgItemText(IDC_SHIFT_Y, text);
    return 0;
}

void CXYDlg::EnterPoint(WPARAM which) {
    // A field that holds no number counts as 0, as atof returns it. Tools other than 1 and 2 send
    // nothing.
    if (!m_pView) return;
    CString x, y;
    GetDlgItemText(IDC_SHIFT_X, x);
    GetDlgItemText(IDC_SHIFT_Y, y);
    POINT client = m_pView->WorldToScreen(std::atof(x), std::atof(y));
    if (m_pView->m_nTool != 1 && m_pView->m_nTool != 2) return;
    // SendMessage returns after the view has handled the point, so the address of a local is
    // enough.
    if (CWnd* view = m_pView->GetChartWnd())
        view->SendMessage(WM_XY_ENTER_POINT, which, reinterpret_cast<LPARAM>(&client));
}

void CXYDlg::OnOK() {
    EnterPoint(0);
    ShowWindow(SW_HIDE);
}

void CXYDlg::OnNextPoint() { EnterPoint(1); }

// The view keeps the dialog for its whole life; closing only hides it.
void CXYDlg::OnCancel() { ShowWindow(SW_HIDE); }
