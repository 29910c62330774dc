#include "See.h"

#include "SounderGlobals.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CSee, CDialog)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {
constexpr UINT_PTR kClockTimer = 6;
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
    ModifyStyleEx(0, WS_EX_TOPMOST);
    SetWindowPos(nullptr, 0, 412, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    return TRUE;
}

void CSee::ShowDepth(double depth) {
    if (!TheSound().m_bProcessEnable || !GetSafeHwnd()) return;
    CString text;
    text.Format(depth < 100 ? "%.2f" : "%.1f", depth);
    SetDlgItemText(IDC_DEPTH_FIELD, text);
}

void CSee::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kClockTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    const XSound& s = TheSound();
    if (!s.m_bProcessEnable) return;
    CTime t = s.m_nPlayState != XSound::playLive ? CTime(static_cast<std::time_t>(s.m_tPing.load()))
                                                  : CTime::GetCurrentTime();
    CString text = t.Format("%Y-%m-%d %H:%M:%S");
    CString old;
    GetDlgItemText(IDC_CLOCK_FIELD, old);
    if (old != text) SetDlgItemText(IDC_CLOCK_FIELD, text);
}

HBRUSH CSee::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    if (pWnd && pWnd->GetDlgCtrlID() == IDC_DEPTH_FIELD) {
        const XSound& s = TheSound();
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
void CSee::OnOK() {}
void CSee::OnCancel() { DestroyWindow(); }

void CSee::PostNcDestroy() {
    KillTimer(kClockTimer);
    if (g_pSeeDlg == this) g_pSeeDlg = nullptr;
    delete this;
}
