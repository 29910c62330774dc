/*
 * Links the chart cursor and two coordinate fields in both directions. Cursor messages are turned
 * into world coordinates and written to the fields; OK and Next read the fields, convert them to a
 * client point and send that to the chart window, which can fetch the unrounded values through
 * TypedWorld during the call.
 */
#include "XYDlg.h"

#include "resource.h"

BEGIN_MESSAGE_MAP(CXYDlg, CDialog)
    ON_MESSAGE(WM_XY_TRACK_POINT, &CXYDlg::OnTrackPoint)
    ON_BN_CLICKED(IDC_XY_NEXT, &CXYDlg::OnNextPoint)
END_MESSAGE_MAP()

CXYDlg::CXYDlg() = default;

BOOL CXYDlg::Create(CChartViewBase* pView, CWnd* pParentWnd) {
    m_pView = pView;
    return CDialog::Create(IDD_XY, pParentWnd);
}

// Only taken from the fields: the cursor writes them while the mouse moves.
void CXYDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    if (!pDX->m_bSaveAndValidate) return;
    DDX_Text(pDX, IDC_SHIFT_X, m_dX);
    DDX_Text(pDX, IDC_SHIFT_Y, m_dY);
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

bool CXYDlg::TypedWorld(const POINT* sent, double* x, double* y) const {
    // Compares addresses, not coordinates: a mouse point on the same pixel must not pick up the
    // typed position.
    if (sent != &m_ptSent) return false;
    *x = m_dX;
    *y = m_dY;
    return true;
}

BOOL CXYDlg::EnterPoint(WPARAM which) {
    if (!m_pView) return TRUE;
    if (!UpdateData(TRUE)) return FALSE;
    // With other tools the input counts as accepted but nothing is sent, so OK still hides the
    // dialog.
    if (m_pView->m_nTool != kToolLine && m_pView->m_nTool != kToolPoint) return TRUE;
    m_ptSent = m_pView->WorldToScreen(m_dX, m_dY);
    // SendMessage returns after the view has handled the point, so m_ptSent and the typed values
    // stay unchanged meanwhile.
    if (CWnd* view = m_pView->GetChartWnd())
        view->SendMessage(WM_XY_ENTER_POINT, which, reinterpret_cast<LPARAM>(&m_ptSent));
    return TRUE;
}

void CXYDlg::OnOK() {
    if (EnterPoint(0)) ShowWindow(SW_HIDE);
}

void CXYDlg::OnNextPoint() { EnterPoint(1); }

// The view keeps the dialog for its whole life; closing only hides it.
void CXYDlg::OnCancel() { ShowWindow(SW_HIDE); }
