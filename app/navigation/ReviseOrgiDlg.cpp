/*
 * Takes a fixed grid shift as typed text or works it out from live positions. While a measurement
 * runs, each timer tick adds the live position minus the known point to two sums, and stopping
 * turns those sums into minus their mean and shows it in the shift fields. Start resets the sums
 * and the tick count, so it has to come before Stop. Folding the measuring panel changes only the
 * window's size and place.
 */
#include "ReviseOrgiDlg.h"

#include "BrelmontAppBase.h"
#include "FieldLimits.h"
#include "RealTimeState.h"
#include "ReviseParams.h"

#include <algorithm>
#include <cstdlib>

COLORREF MeasureTimeColor(int ticks) { return ticks > 1200 ? RGB(0, 128, 0) : RGB(255, 0, 0); }

BOOL MeasuredShiftTexts(double sumDx, double sumDy, int ticks, CString* dx, CString* dy) {
    if (ticks <= 0) return FALSE;
    // The sums hold live minus known, so the minus sign gives what must be added to the live
    // position: a sum of 30 over 10 ticks gives "-3.00000000".
    dx->Format("%.8f", -(sumDx / ticks));
    dy->Format("%.8f", -(sumDy / ticks));
    return TRUE;
}

BEGIN_MESSAGE_MAP(CReviseOrgiDlg, CDialog)
    ON_BN_CLICKED(IDC_AUTO, &CReviseOrgiDlg::OnAutoMeasure)
    ON_BN_CLICKED(IDC_START, &CReviseOrgiDlg::OnStartMeasure)
    ON_BN_CLICKED(IDC_STOP, &CReviseOrgiDlg::OnStopMeasure)
    ON_BN_CLICKED(IDC_CLEAR, &CReviseOrgiDlg::OnClearDeviation)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CReviseOrgiDlg::CReviseOrgiDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_strDx("0.000000"), m_strDy("0.000000"), m_strX0("0.000000"), m_strY0("0.000000") {}

void CReviseOrgiDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Each range check must directly follow the exchange of its own field, because a failed check
    // returns the focus to the control exchanged last.
    DDX_Text(pDX, IDC_DX, m_strDx);
    // A shift reaches from one grid coordinate to another.
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDx), -2 * kGridNorthLimit, 2 * kGridNorthLimit);
    DDX_Text(pDX, IDC_DY, m_strDy);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strDy), -2 * kGridEastLimit, 2 * kGridEastLimit);
    DDX_Text(pDX, IDC_X0, m_strX0);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strX0), -kGridNorthLimit, kGridNorthLimit);
    DDX_Text(pDX, IDC_Y0, m_strY0);
    DDV_MinMaxDouble(pDX, DDV_Number(pDX, m_strY0), -kGridEastLimit, kGridEastLimit);
    DDX_Control(pDX, IDC_TIME, m_stTime);
}

BOOL CReviseOrgiDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nTicks = 0;
    ShowTime();
    GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
    // Taken before the first fold: ShowMeasurePanel relies on this full width and height from then
    // on.
    GetWindowRect(&m_rcFull);
    // 120 pixels at the template's own font; here the cut follows the template at the font used.
    CRect client, fold(0, 0, 0, kFoldTopDlu);
    GetClientRect(&client);
    MapDialogRect(&fold);
    m_nFullClientHeight = client.Height();
    // With a client height of 300 pixels and the fold line at 120, collapsing removes 180.
    m_nFoldHeight = std::max(0, client.Height() - fold.bottom);
    m_bExpanded = FALSE;
    ShowMeasurePanel(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CReviseOrgiDlg::ShowTime() {
    CString text;
    text.Format("%d 秒", m_nTicks / 10);
    m_stTime.SetWindowText(text);
}

void CReviseOrgiDlg::ShowMeasurePanel(BOOL bExpand) {
    const int w = m_rcFull.Width();
    // Sized by the client area, so the window's frame counts the same on every fold.
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // The first difference is the frame. A window of 330 with a client area of 300 and a fold of
    // 180 becomes 30 + 300 - 180 = 150 when collapsed, and 330 again when expanded.
    const int h = window.Height() - client.Height() + m_nFullClientHeight - (bExpand ? 0 : m_nFoldHeight);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
    // Centred by the full height in both states, so the top edge stays put when the panel folds.
    const int y = (GetSystemMetrics(SM_CYSCREEN) - m_rcFull.Height()) / 2;
    SetWindowPos(nullptr, x, y, w, h, SWP_SHOWWINDOW);
}

void CReviseOrgiDlg::OnAutoMeasure() {
    m_bExpanded = !m_bExpanded;
    ShowMeasurePanel(m_bExpanded);
    const BOOL english = theApp.m_nLanguage == 1;
    const char* text = m_bExpanded ? (english ? "Auto↑" : "自动测定↑") : (english ? "Auto↓" : "自动测定↓");
    GetDlgItem(IDC_AUTO)->SetWindowText(text);
}

void CReviseOrgiDlg::OnStartMeasure() {
    // Brings the typed known point into the members that OnTimer reads; a rejected field means no
    // measurement starts.
    if (!UpdateData(TRUE)) return;
    SetTimer(1, 100, nullptr);
    m_dSumDx = m_dSumDy = 0.0;
    m_nTicks = 0;
    GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
    GetDlgItem(IDC_START)->EnableWindow(FALSE);
}

void CReviseOrgiDlg::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != 1) return;
    ++m_nTicks;
    // Ten ticks of 100 ms make a second, the finest step the text shows.
    if (m_nTicks % 10 == 0) {
        ShowTime();
        m_stTime.Invalidate();
    }
    m_dSumDx += g_dPosX - std::atof(m_strX0);
    m_dSumDy += g_dPosY - std::atof(m_strY0);
}

HBRUSH CReviseOrgiDlg::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    HBRUSH brush = CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_TIME) pDC->SetTextColor(MeasureTimeColor(m_nTicks));
    return brush;
}

void CReviseOrgiDlg::OnStopMeasure() {
    KillTimer(1);
    MeasuredShiftTexts(m_dSumDx, m_dSumDy, m_nTicks, &m_strDx, &m_strDy);  // no sample yet: texts stay
    UpdateData(FALSE);
    GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
    GetDlgItem(IDC_START)->EnableWindow(TRUE);
}

void CReviseOrgiDlg::OnClearDeviation() {
    // Clears the shared parameters at once, without waiting for OK. A running measurement keeps
    // its sums.
    g_ReviseParams.dFixedDx = 0.0;
    g_ReviseParams.dFixedDy = 0.0;
    m_strDx = "0.000";
    m_strDy = "0.000";
    UpdateData(FALSE);
}
