/*
 * Shows the depth and a clock in a window that places itself by the echogram. Depths are pushed in
 * through ShowDepth, while a 400 ms timer drives the clock and repeats the first placements; depth
 * and clock stand still while m_bProcessEnable is off. The field's colours are read from the
 * engine whenever it is painted.
 */
#include "See.h"

#include "MainFrame.h"
#include "SounderGlobals.h"
#include "SounderView.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSee, CDialog)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kClockTimer = 6;
constexpr int kGap = 8;  // pixels between the echogram and the window beside it
}

CSee::CSee() = default;

CSee::~CSee() {
    if (g_pSeeDlg == this) g_pSeeDlg = nullptr;
}

int CSee::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
    SetTimer(kClockTimer, 400, nullptr);
    return 0;
}

BOOL CSee::OnInitDialog() {
    CDialog::OnInitDialog();
    m_font.CreateFont(80, 0, 0, 0, 700, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
    if (CWnd* field = GetDlgItem(IDC_DEPTH_FIELD)) field->SetFont(&m_font);
    // Owned by the main frame, it stays above the echogram but not above the settings dialogs
    // or other programs.
    PlaceBesideEchogram();
    return TRUE;
}

void CSee::PlaceBesideEchogram() {
    CRect self;
    GetWindowRect(&self);
    CPoint at(0, 412);
    auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (CSounderView* view = frame ? frame->GetSounderView() : nullptr) {
        CRect client;
        view->GetClientRect(&client);
        view->ClientToScreen(&client);
        // With the view's client area from x 100 to 1300 and an echogram 700 pixels wide, left is
        // 808 and 492 pixels remain; a wider window goes to the fallback position.
        const int left = client.left + TheSound().m_nDisplayWidth + kGap;
        if (client.right - left >= self.Width()) at = CPoint(left, client.top + kGap);
    }
    if (self.TopLeft() == at) return;
    SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSee::ShowDepth(double depth) {
    if (!TheSound().m_bProcessEnable || !GetSafeHwnd()) return;
    CString text;
    // One decimal is dropped from 100 on, so 99.5 and 123.4 both take five characters.
    text.Format(depth < 100 ? "%.2f" : "%.1f", depth);
    SetDlgItemText(IDC_DEPTH_FIELD, text);
}

void CSee::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kClockTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    // A window manager may still be placing the new window by its own rules: the first ticks
    // put it back beside the echogram.
    if (m_nSettleTicks > 0) {
        // Three ticks cover about the first 1.2 seconds; after that the window stays where the
        // user moves it.
        --m_nSettleTicks;
        PlaceBesideEchogram();
    }
    const XSound& s = TheSound();
    if (!s.m_bProcessEnable) return;
    // A replay shows the time of its current ping, not the present time.
    CTime t = s.m_nPlayState != XSound::playLive ? CTime(static_cast<std::time_t>(s.m_tPing.load()))
                                                  : CTime::GetCurrentTime();
    CString text = t.Format("%Y-%m-%d %H:%M:%S");
    CString old;
    GetDlgItemText(IDC_CLOCK_FIELD, old);
    // Ticks come more often than the seconds change, so an unchanged text is not written and
    // redrawn.
    if (old != text) SetDlgItemText(IDC_CLOCK_FIELD, text);
}

HBRUSH CSee::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_DEPTH_FIELD) {
        const XSound& s = TheSound();
        // The control paints with the brush after this handler returns, so the brush must be a
        // member and is remade only when the colour changes.
        if (m_brushColour != s.m_crSeeBack) {
            m_brush.DeleteObject();
            m_brush.CreateSolidBrush(s.m_crSeeBack);
            m_brushColour = s.m_crSeeBack;
        }
        pDC->SetTextColor(s.m_crSeeEdit);
        pDC->SetBkColor(s.m_crSeeBack);
        return static_cast<HBRUSH>(m_brush.GetSafeHandle());
    }
    return CDialog::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CSee::OnClose() { DestroyWindow(); }
// Enter reaches a dialog as OnOK; the empty body keeps it from closing the window.
void CSee::OnOK() {}
void CSee::OnCancel() { DestroyWindow(); }

void CSee::PostNcDestroy() {
    KillTimer(kClockTimer);
    if (g_pSeeDlg == this) g_pSeeDlg = nullptr;
    delete this;
}
