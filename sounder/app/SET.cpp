/*
 * Keeps a modeless settings window in step with the shared engine that TheSound returns. Typed
 * numbers and step buttons pass through ApplyField, which writes the clamped value to the engine;
 * values come back through EngineValue, FieldText and SetField. m_bLoading marks text the program
 * writes itself, so that its change notification is not taken for typing. m_dLast filters out
 * repeated values, and m_dBefore holds what a refused field returns to. The range, shift and mode
 * controls write the engine directly.
 */
#include "SET.h"

#include "NumberField.h"
#include "SounderGlobals.h"
#include "resource.h"

#include <algorithm>

namespace {

constexpr int IDC_GAIN = 1064, IDC_FIX = 1003, IDC_SLIDER = 1063;
constexpr int IDC_RANGE_AUTO = 1052, IDC_RANGE_MANUAL = 1053;
constexpr int IDC_SHIFT0 = 1054, IDC_SHIFT2 = 1056;
constexpr int IDC_GAIN_AUTO = 1057, IDC_GAIN_MANUAL = 1058;
constexpr int IDC_GAIN_UP = 1050, IDC_GAIN_DOWN = 1051;
constexpr int IDC_MODE_NORMAL = 1060, IDC_MODE_TRACK = 1061, IDC_MODE_FIXED = 1062;
constexpr UINT_PTR kRepeatUp = 11, kRepeatDown = 12;
constexpr UINT kRepeatMs = 150;
// The limits of the value fields, in the order of CSET's fields: draft, speed, gain, fixed depth.
const NumberLimits* const kFieldLimits[] = {&kDraftLimits, &kSpeedLimits, &kGainLimits, &kFixDepthLimits};

}  // namespace

// A gain step button that repeats its step every 150 ms while it is held down.
class CGainRepeatButton : public CButton {
public:
    // Id of the timer started in the parent, which tells the up button from the down button by it.
    UINT_PTR m_nTimer = 0;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
        CButton::OnLButtonDown(nFlags, point);
        // The timer belongs to the parent, so its ticks arrive in CSET::OnTimer. The first comes
        // about 150 ms after the press; a shorter press gives only the ordinary click.
        if (CWnd* parent = GetParent()) parent->SetTimer(m_nTimer, kRepeatMs, nullptr);
    }
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point) {
        // The timer stops before the base class handles the release, which sends the click. A
        // button held for 400 ms thus gives about two timer steps and then one more from the
        // click.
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
    // The four value fields lie within these ids; other controls send no edit notifications.
    ON_CONTROL_RANGE(EN_CHANGE, IDC_FIX, IDC_GAIN, &CSET::OnFieldChange)
    ON_CONTROL_RANGE(EN_SETFOCUS, IDC_FIX, IDC_GAIN, &CSET::OnFieldFocus)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_FIX, IDC_GAIN, &CSET::OnFieldLeft)
    ON_MESSAGE(WM_CHECK_FIELD, &CSET::OnCheckField)
    ON_WM_HSCROLL()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CSET::CSET() = default;

CSET::~CSET() {
    // The comparison keeps a dialog that is no longer the current one from clearing the pointer to
    // another.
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
    // The dialog template has already made both buttons; subclassing sends their mouse messages
    // through these objects first. The dialog owns the objects and frees them in its destructor.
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
    // SetDlgItemText raises EN_CHANGE before it returns, so the flag has to cover the call.
    // Restoring the former value instead of false keeps the flag up for a caller that had already
    // raised it.
    bool was = m_bLoading;
    m_bLoading = true;
    SetDlgItemText(id, text);
    m_bLoading = was;
}

int CSET::FieldOf(UINT id) {
    for (int f = 0; f < kFields; ++f)
        if (kFieldIds[f] == static_cast<int>(id)) return f;
    // The notification range 1003 to 1064 holds far more ids than the four fields, so callers must
    // test for -1 before indexing an array.
    return -1;
}

double CSET::EngineValue(int field) const {
    const XSound& s = TheSound();
    switch (field) {
    case fieldDraft: return s.m_dDraft;
    case fieldSpeed: return s.m_dSoundSpeed;
    case fieldGain: return s.m_nGain;
    default: return s.m_dFixDepth;
    }
}

// The fewest decimals match the smallest step buttons, 0.01 for the draft and 0.1 for the fixed
// depth. Speed and gain are shown whole, and the cast drops any fraction: 1500.7 shows as 1500.
CString CSET::FieldText(int field, double v) {
    CString text;
    switch (field) {
    case fieldDraft: text = DecimalText(v, 2); break;
    case fieldSpeed:
    case fieldGain: text.Format("%d", static_cast<int>(v)); break;
    default: text = DecimalText(v, 1); break;
    }
    return text;
}

void CSET::ApplyField(int field, double v) {
    switch (field) {
    case fieldDraft: ApplyDraft(v); break;
    case fieldSpeed: ApplySpeed(v); break;
    case fieldGain: ApplyGain(static_cast<int>(v)); break;
    default: ApplyFix(v); break;
    }
    m_dLast[field] = v;
}

void CSET::LoadFields() {
    const XSound& s = TheSound();
    for (int f = 0; f < kFields; ++f) {
        // The engine's value becomes both the last one applied and the one to fall back on, so a
        // later refusal cannot bring back a number from before the reload.
        m_dLast[f] = m_dBefore[f] = EngineValue(f);
        SetField(kFieldIds[f], FieldText(f, m_dLast[f]));
    }
    CheckRadioButton(IDC_RANGE_AUTO, IDC_RANGE_MANUAL, s.m_bAutoRange ? IDC_RANGE_AUTO : IDC_RANGE_MANUAL);
    // With automatic range the first shift button is marked whatever m_nShift holds. Otherwise the
    // cap keeps the id within the three buttons: a shift of 3 still marks IDC_SHIFT2.
    CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, s.m_bAutoRange ? IDC_SHIFT0 : IDC_SHIFT0 + std::min<int>(s.m_nShift, 2));
    CheckRadioButton(IDC_GAIN_AUTO, IDC_GAIN_MANUAL, s.m_bAutoGain ? IDC_GAIN_AUTO : IDC_GAIN_MANUAL);
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))) slider->SetPos(s.m_nRangeReq);
    // The engine's codes do not follow the button order: 1 is the third button, 2 is the second,
    // and every other value shows as normal.
    int mode = s.m_nBottomMode == 1 ? IDC_MODE_FIXED : (s.m_nBottomMode == 2 ? IDC_MODE_TRACK : IDC_MODE_NORMAL);
    CheckRadioButton(IDC_MODE_NORMAL, IDC_MODE_FIXED, mode);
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
    // Recorded as the last value so that a gain set by the engine is not applied again as if it
    // had been typed. The format pads to two digits: 5 shows as 05 and -5 as -05.
    m_dLast[fieldGain] = TheSound().m_nGain;
    SetField(IDC_GAIN, gain);
}

// ---------------------------------------------------------------- values

void CSET::ApplyDraft(double v) { TheSound().m_dDraft = std::clamp(v, kDraftLimits.low, kDraftLimits.high); }

void CSET::ApplySpeed(double v) { TheSound().SetSoundSpeed(std::clamp(v, kSpeedLimits.low, kSpeedLimits.high)); }

void CSET::ApplyGain(int v) {
    // The clamp must come before the narrowing cast; an unclamped 300 would turn into 44 in a
    // signed char.
    TheSound().m_nGain = static_cast<signed char>(std::clamp(v, XSound::kMinGain, XSound::kMaxGain));
}

void CSET::ApplyFix(double v) { TheSound().m_dFixDepth = std::clamp(v, kFixDepthLimits.low, kFixDepthLimits.high); }

void CSET::StepField(int field, double delta) {
    ApplyField(field, EngineValue(field) + delta);
    SetField(kFieldIds[field], FieldText(field, EngineValue(field)));
}

void CSET::OnDraftStep(UINT nID) {
    // The order must follow the button ids from 1041 on: 1043 picks index 2 and adds 0.1.
    static constexpr double kSteps[] = {0.01, -0.01, 0.1, -0.1};
    StepField(fieldDraft, kSteps[nID - 1041]);
}

void CSET::OnSpeedStep(UINT nID) {
    // Same scheme from 1046 on: 1049 picks index 3 and subtracts 10.
    static constexpr double kSteps[] = {1, -1, 10, -10};
    StepField(fieldSpeed, kSteps[nID - 1046]);
}

// Serves both clicks and timer ticks. At a limit it returns before writing anything, so a button
// held there leaves engine and field alone.
void CSET::StepGain(int delta) {
    int gain = TheSound().m_nGain;
    if (delta > 0 && gain >= XSound::kMaxGain) return;
    if (delta < 0 && gain < XSound::kMinGain + 1) return;
    ApplyField(fieldGain, gain + delta);
    SetField(IDC_GAIN, FieldText(fieldGain, TheSound().m_nGain));
}

void CSET::OnGainUp() { StepGain(+1); }
void CSET::OnGainDown() { StepGain(-1); }

void CSET::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRepeatUp) StepGain(+1);
    else if (nIDEvent == kRepeatDown) StepGain(-1);
    else CDialog::OnTimer(nIDEvent);
}

void CSET::OnFixPlus1() { StepField(fieldFix, 1); }
void CSET::OnFixMinus1() { StepField(fieldFix, -1); }
void CSET::OnFixPlus01() { StepField(fieldFix, 0.1); }
void CSET::OnFixMinus01() { StepField(fieldFix, -0.1); }

// Typed values: a number within the field's limits is applied at once when it differs from the
// last one applied from the field; anything else waits (typing may not be over). When the field
// is left, or OK pressed, with anything else in it, it is refused: the value it had when it got
// the focus comes back.
void CSET::OnFieldChange(UINT nID) {
    const int f = FieldOf(nID);
    if (f < 0 || m_bLoading) return;
    double v = 0;
    // For a speed typed as 1450, the texts 1, 14 and 145 lie below the lower limit and change
    // nothing; the engine is written once, at the fourth digit.
    if (ReadNumberField(this, kFieldIds[f], *kFieldLimits[f], v) && v != m_dLast[f]) ApplyField(f, v);
}

void CSET::OnFieldFocus(UINT nID) {
    const int f = FieldOf(nID);
    if (f >= 0) m_dBefore[f] = EngineValue(f);
}

void CSET::OnFieldLeft(UINT nID) {
    // Checked once the focus has settled, not inside its change.
    const int f = FieldOf(nID);
    // A refusal opens a message box and sets the focus itself, so it has to wait in the message
    // queue. The message carries the field's index, not its control id.
    if (f >= 0) PostMessage(WM_CHECK_FIELD, static_cast<WPARAM>(f), 0);
}

LRESULT CSET::OnCheckField(WPARAM wParam, LPARAM) {
    // WPARAM is unsigned, so this one comparison keeps the index within the arrays.
    if (wParam < kFields) CheckField(static_cast<int>(wParam), true);
    return 0;
}

bool CSET::CheckField(int field, bool say) {
    double v = 0;
    if (ReadNumberField(this, kFieldIds[field], *kFieldLimits[field], v)) return true;
    const double kept = m_dBefore[field];
    // Typing may already have applied an earlier number. With 1500 before, 1450 reaches the engine
    // as soon as it is complete; going on to 14500 is refused, and the 1450 must be undone too.
    if (EngineValue(field) != kept) ApplyField(field, kept);
    m_dLast[field] = kept;
    const bool was = m_bLoading;
    // Both branches write the text without SetField, so the flag is raised here for them.
    m_bLoading = true;
    if (say) RefuseNumberField(this, kFieldIds[field], *kFieldLimits[field], FieldText(field, kept));
    else SetDlgItemText(kFieldIds[field], FieldText(field, kept));
    m_bLoading = was;
    return false;
}

// ---------------------------------------------------------------- range, gain and bottom

void CSET::OnRangeAuto() {
    XSound& s = TheSound();
    s.m_bAutoRange = 1;
    // A shift chosen under manual range is dropped together with its button mark.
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
    // Ids 1054 to 1056 give shifts 0 to 2.
    s.m_nShiftReq = static_cast<BYTE>(nID - IDC_SHIFT0);
}

void CSET::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
    // TB_ENDTRACK comes when the movement ends, so the positions passed while dragging do not
    // reach the engine.
    if (!slider || reinterpret_cast<CWnd*>(pScrollBar) != slider || nSBCode != TB_ENDTRACK) return;
    XSound& s = TheSound();
    int pos = slider->GetPos();
    if (pos < 0 || pos > 4) {
        slider->SetPos(s.m_nRangeReq);
        return;
    }
    // A new range starts unshifted, but letting the slider go where it was keeps the chosen shift.
    if (pos != s.m_nRangeReq) {
        s.m_nRangeReq = static_cast<BYTE>(pos);
        s.m_nShiftReq = 0;
        CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, IDC_SHIFT0);
    }
}

void CSET::OnGainAuto() { TheSound().m_bAutoGain = 1; }
void CSET::OnGainManual() { TheSound().m_bAutoGain = 0; }

void CSET::OnBottomMode(UINT nID) {
    // Indexed by button position, and the counterpart of the choice in LoadFields: 1061 gives 2
    // and 1062 gives 1.
    static constexpr BYTE kModes[] = {0, 2, 1};  // normal, tracking, fixed depth
    TheSound().m_nBottomMode = kModes[nID - IDC_MODE_NORMAL];
}

void CSET::OnDefault() {
    const CString text = SounderText(IDS_RESTORE_DEFAULTS);
    if (::MessageBox(GetSafeHwnd(), text, "Tips", MB_OKCANCEL | MB_ICONQUESTION) == IDCANCEL) return;
    // These writes bypass ApplyField, so LoadFields must follow them to bring the controls,
    // m_dLast and m_dBefore into line.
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

// The base class is not called, because its EndDialog is meant for modal dialogs; DestroyWindow
// leads to PostNcDestroy instead. The first refused field stops the closing, and the fields after
// it are not checked.
void CSET::OnOK() {
    for (int f = 0; f < kFields; ++f)
        if (!CheckField(f, true)) return;
    DestroyWindow();
}

// Cancel does not take back settings: a usable number was applied while it was typed and stays in
// the engine.
void CSET::OnCancel() {
    // A number being typed that cannot be used is dropped.
    for (int f = 0; f < kFields; ++f) CheckField(f, false);
    DestroyWindow();
}

// The framework calls this last, once the window is gone, so the object can delete itself here. It
// must therefore have been created with new, and no member may be touched afterwards.
void CSET::PostNcDestroy() {
    if (g_pSetDlg == this) g_pSetDlg = nullptr;
    delete this;
}
