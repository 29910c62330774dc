#include "SET.h"

#include "SounderGlobals.h"
#include "resource.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int IDC_DRAFT = 1040, IDC_SPEED = 1045, IDC_GAIN = 1064, IDC_FIX = 1003, IDC_SLIDER = 1063;
constexpr int IDC_RANGE_AUTO = 1052, IDC_RANGE_MANUAL = 1053;
constexpr int IDC_SHIFT0 = 1054, IDC_SHIFT2 = 1056;
constexpr int IDC_GAIN_AUTO = 1057, IDC_GAIN_MANUAL = 1058;
constexpr int IDC_GAIN_UP = 1050, IDC_GAIN_DOWN = 1051;
constexpr int IDC_MODE_NORMAL = 1060, IDC_MODE_TRACK = 1061, IDC_MODE_FIXED = 1062;
constexpr UINT_PTR kRepeatUp = 11, kRepeatDown = 12;
constexpr UINT kRepeatMs = 150;

CString Text(const char* format, double v) {
    CString s;
    s.Format(format, v);
    return s;
}

}  // namespace

// A gain step button that repeats its step every 150 ms while it is held down.
class CGainRepeatButton : public CButton {
public:
    UINT_PTR m_nTimer = 0;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        CButton::OnLButtonDown(nFlags, point);
        if (CWnd* parent = GetParent()) parent->SetTimer(m_nTimer, kRepeatMs, nullptr);
    }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) {
        if (CWnd* parent = GetParent()) parent->KillTimer(m_nTimer);
        CButton::OnLButtonUp(nFlags, point);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGainRepeatButton, CButton)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CSET, CDialog)
    ON_COMMAND_RANGE(1041, 1044, &CSET::OnDraftStep)
    ON_COMMAND_RANGE(1046, 1049, &CSET::OnSpeedStep)
    ON_BN_CLICKED(1066, &CSET::OnFixPlus1)
    ON_BN_CLICKED(1067, &CSET::OnFixMinus1)
    ON_BN_CLICKED(1059, &CSET::OnFixPlus01)
    ON_BN_CLICKED(1065, &CSET::OnFixMinus01)
    ON_BN_CLICKED(IDC_GAIN_UP, &CSET::OnGainUp)
    ON_BN_CLICKED(IDC_GAIN_DOWN, &CSET::OnGainDown)
    ON_BN_CLICKED(IDC_RANGE_AUTO, &CSET::OnRangeAuto)
    ON_BN_CLICKED(IDC_RANGE_MANUAL, &CSET::OnRangeManual)
    ON_COMMAND_RANGE(IDC_SHIFT0, IDC_SHIFT2, &CSET::OnShift)
    ON_BN_CLICKED(IDC_GAIN_AUTO, &CSET::OnGainAuto)
    ON_BN_CLICKED(IDC_GAIN_MANUAL, &CSET::OnGainManual)
    ON_COMMAND_RANGE(IDC_MODE_NORMAL, IDC_MODE_FIXED, &CSET::OnBottomMode)
    ON_BN_CLICKED(IDC_SET_DEFAULT, &CSET::OnDefault)
    ON_EN_CHANGE(IDC_DRAFT, &CSET::OnChangeDraft)
    ON_EN_CHANGE(IDC_SPEED, &CSET::OnChangeSpeed)
    ON_EN_CHANGE(IDC_GAIN, &CSET::OnChangeGain)
    ON_EN_CHANGE(IDC_FIX, &CSET::OnChangeFix)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSET::CSET() = default;

CSET::~CSET() {
    if (g_pSetDlg == this) g_pSetDlg = nullptr;
    delete m_pGainUp;
    delete m_pGainDown;
}

BOOL CSET::OnInitDialog() {
    CDialog::OnInitDialog();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))) {
        slider->SetRange(0, 4);
        slider->SetTicFreq(1);
    }
    m_pGainUp = new CGainRepeatButton;
    m_pGainUp->m_nTimer = kRepeatUp;
    m_pGainUp->SubclassDlgItem(IDC_GAIN_UP, this);
    m_pGainDown = new CGainRepeatButton;
    m_pGainDown->m_nTimer = kRepeatDown;
    m_pGainDown->SubclassDlgItem(IDC_GAIN_DOWN, this);
    LoadFields();
    return TRUE;
}

void CSET::SetField(int id, const CString& text) {
    bool was = m_bLoading;
    m_bLoading = true;
    SetDlgItemText(id, text);
    m_bLoading = was;
}

void CSET::LoadFields() {
    const XSound& s = TheSound();
    m_dLastDraft = s.m_dDraft;
    m_dLastSpeed = std::trunc(s.m_dSoundSpeed);
    m_dLastFix = s.m_dFixDepth;
    m_nLastGain = s.m_nGain;
    SetField(IDC_DRAFT, Text("%.2f", s.m_dDraft));
    CString speed;
    speed.Format("%d", static_cast<int>(s.m_dSoundSpeed));
    SetField(IDC_SPEED, speed);
    CheckRadioButton(IDC_RANGE_AUTO, IDC_RANGE_MANUAL, s.m_bAutoRange ? IDC_RANGE_AUTO : IDC_RANGE_MANUAL);
    CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, s.m_bAutoRange ? IDC_SHIFT0 : IDC_SHIFT0 + std::min<int>(s.m_nShift, 2));
    CheckRadioButton(IDC_GAIN_AUTO, IDC_GAIN_MANUAL, s.m_bAutoGain ? IDC_GAIN_AUTO : IDC_GAIN_MANUAL);
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))) slider->SetPos(s.m_nRangeReq);
    CString gain;
    gain.Format("%d", int(s.m_nGain));
    SetField(IDC_GAIN, gain);
    int mode = s.m_nBottomMode == 1 ? IDC_MODE_FIXED : (s.m_nBottomMode == 2 ? IDC_MODE_TRACK : IDC_MODE_NORMAL);
    CheckRadioButton(IDC_MODE_NORMAL, IDC_MODE_FIXED, mode);
    SetField(IDC_FIX, Text("%.1f", s.m_dFixDepth));
}

void CSET::RefreshRange() {
    if (!GetSafeHwnd()) return;
    const XSound& s = TheSound();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))) slider->SetPos(s.m_nRangeReq);
    CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, IDC_SHIFT0 + std::min<int>(s.m_nShiftReq, 2));
}

void CSET::RefreshGain() {
    if (!GetSafeHwnd()) return;
    CString gain;
    gain.Format("%.2d", int(TheSound().m_nGain));
    m_nLastGain = TheSound().m_nGain;
    SetField(IDC_GAIN, gain);
}

// ---------------------------------------------------------------- values

void CSET::ApplyDraft(double v) {
    v = std::clamp(v, 0.0, 100.0);
    TheSound().m_dDraft = v;
    m_dLastDraft = v;
}

void CSET::ApplySpeed(double v) {
    if (v > 1700) v = 1700;
    // A speed of zero or below cannot be processed: the engine keeps the one it has.
    TheSound().SetSoundSpeed(v);
    m_dLastSpeed = TheSound().m_dSoundSpeed;
}

void CSET::ApplyGain(int v) {
    v = std::clamp(v, -40, 40);
    TheSound().m_nGain = static_cast<signed char>(v);
    m_nLastGain = v;
}

void CSET::ApplyFix(double v) {
    v = std::clamp(v, 0.0, 500.0);
    TheSound().m_dFixDepth = v;
    m_dLastFix = v;
}

void CSET::OnDraftStep(UINT nID) {
    static constexpr double kSteps[] = {0.01, -0.01, 0.1, -0.1};
    ApplyDraft(TheSound().m_dDraft + kSteps[nID - 1041]);
    SetField(IDC_DRAFT, Text("%.2f", TheSound().m_dDraft));
}

void CSET::OnSpeedStep(UINT nID) {
    static constexpr double kSteps[] = {1, -1, 10, -10};
    double v = TheSound().m_dSoundSpeed + kSteps[nID - 1046];
    if (kSteps[nID - 1046] > 0 && v > 1700) v = 1700;
    TheSound().SetSoundSpeed(v);
    m_dLastSpeed = TheSound().m_dSoundSpeed;
    CString speed;
    speed.Format("%d", static_cast<int>(TheSound().m_dSoundSpeed));
    SetField(IDC_SPEED, speed);
}

void CSET::StepGain(int delta) {
    int gain = TheSound().m_nGain;
    if (delta > 0 && gain >= 40) return;
    if (delta < 0 && gain < -39) return;
    ApplyGain(gain + delta);
    CString text;
    text.Format("%d", int(TheSound().m_nGain));
    SetField(IDC_GAIN, text);
}

void CSET::OnGainUp() { StepGain(+1); }
void CSET::OnGainDown() { StepGain(-1); }

void CSET::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRepeatUp) StepGain(+1);
    else if (nIDEvent == kRepeatDown) StepGain(-1);
    else CDialog::OnTimer(nIDEvent);
}

void CSET::OnFixPlus1() {
    ApplyFix(TheSound().m_dFixDepth + 1);
    SetField(IDC_FIX, Text("%.1f", TheSound().m_dFixDepth));
}
void CSET::OnFixMinus1() {
    ApplyFix(TheSound().m_dFixDepth - 1);
    SetField(IDC_FIX, Text("%.1f", TheSound().m_dFixDepth));
}
void CSET::OnFixPlus01() {
    ApplyFix(TheSound().m_dFixDepth + 0.1);
    SetField(IDC_FIX, Text("%.1f", TheSound().m_dFixDepth));
}
void CSET::OnFixMinus01() {
    ApplyFix(TheSound().m_dFixDepth - 0.1);
    SetField(IDC_FIX, Text("%.1f", TheSound().m_dFixDepth));
}

// Typed values: applied when they differ from the last value applied from the field; the field
// shows the value only when it had to be clamped, so that typing goes on undisturbed.
void CSET::OnChangeDraft() {
    if (m_bLoading) return;
    CString text;
    GetDlgItemText(IDC_DRAFT, text);
    double typed = std::atof(text);
    double v = std::clamp(typed, 0.0, 100.0);
    if (v != m_dLastDraft) ApplyDraft(v);
    if (v != typed) SetField(IDC_DRAFT, Text("%.2f", v));
}

void CSET::OnChangeSpeed() {
    if (m_bLoading) return;
    CString text;
    GetDlgItemText(IDC_SPEED, text);
    double typed = std::atof(text);
    double v = std::min(typed, 1700.0);
    if (v != m_dLastSpeed) ApplySpeed(v);
    if (v != typed) {
        CString speed;
        speed.Format("%d", static_cast<int>(v));
        SetField(IDC_SPEED, speed);
    }
}

void CSET::OnChangeGain() {
    if (m_bLoading) return;
    CString text;
    GetDlgItemText(IDC_GAIN, text);
    int typed = std::atoi(text);
    int v = std::clamp(typed, -40, 40);
    if (v != m_nLastGain) ApplyGain(v);
    if (v != typed) {
        CString gain;
        gain.Format("%d", v);
        SetField(IDC_GAIN, gain);
    }
}

void CSET::OnChangeFix() {
    if (m_bLoading) return;
    CString text;
    GetDlgItemText(IDC_FIX, text);
    double typed = std::atof(text);
    double v = std::clamp(typed, 0.0, 500.0);
    if (v != m_dLastFix) ApplyFix(v);
    if (v != typed) SetField(IDC_FIX, Text("%.1f", v));
}

// ---------------------------------------------------------------- range, gain and bottom

void CSET::OnRangeAuto() {
    XSound& s = TheSound();
    s.m_bAutoRange = 1;
    s.m_nShiftReq = 0;
    CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, IDC_SHIFT0);
}

void CSET::OnRangeManual() { TheSound().m_bAutoRange = 0; }

void CSET::OnShift(UINT nID) {
    XSound& s = TheSound();
    if (s.m_bAutoRange && s.m_nRange <= 3) {
        // The automatic range keeps the window unshifted below range 4.
        CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, IDC_SHIFT0);
        return;
    }
    s.m_nShiftReq = static_cast<BYTE>(nID - IDC_SHIFT0);
}

void CSET::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
    if (!slider || reinterpret_cast<CWnd*>(pScrollBar) != slider || nSBCode != TB_ENDTRACK) return;
    XSound& s = TheSound();
    int pos = slider->GetPos();
    if (pos < 0 || pos > 4) {
        slider->SetPos(s.m_nRangeReq);
        return;
    }
    if (pos != s.m_nRangeReq) {
        s.m_nRangeReq = static_cast<BYTE>(pos);
        s.m_nShiftReq = 0;
        CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, IDC_SHIFT0);
    }
}

void CSET::OnGainAuto() { TheSound().m_bAutoGain = 1; }
void CSET::OnGainManual() { TheSound().m_bAutoGain = 0; }

void CSET::OnBottomMode(UINT nID) {
    static constexpr BYTE kModes[] = {0, 2, 1};  // normal, tracking, fixed depth
    TheSound().m_nBottomMode = kModes[nID - IDC_MODE_NORMAL];
}

void CSET::OnDefault() {
    const CString text = SounderText(IDS_RESTORE_DEFAULTS);
    if (::MessageBox(GetSafeHwnd(), text, "Tips", MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) return;
    XSound& s = TheSound();
    s.m_dDraft = 0.5;
    s.SetSoundSpeed(1500);
    s.m_bAutoRange = 1;
    s.m_nRangeReq = 0;
    s.m_nShiftReq = 0;
    s.m_bAutoGain = 1;
    s.m_nGain = -15;
    s.m_nBottomMode = 0;
    s.m_dFixDepth = 0;
    LoadFields();
}

void CSET::OnOK() { DestroyWindow(); }
void CSET::OnCancel() { DestroyWindow(); }

void CSET::PostNcDestroy() {
    if (g_pSetDlg == this) g_pSetDlg = nullptr;
    delete this;
}
