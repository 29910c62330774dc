/*
 * Edits the engine's gain by arrows or by typing, and its gain mode by two radios. The arrows and
 * radios change the engine directly, while a typed value counts only on OK. Cancel writes back the
 * gain and mode saved in OnInitDialog. The object must come from new, as PostNcDestroy deletes it.
 */
#include "SetPlus.h"

#include "NumberField.h"
#include "SounderGlobals.h"

#include <algorithm>

namespace {
constexpr int IDC_AUTO = 1021, IDC_MANUAL = 1022, IDC_GAIN = 1023, IDC_SPIN = 1030;
constexpr int kSpinMiddle = 50;
}

BEGIN_MESSAGE_MAP(CSetPlus, CDialog)
    ON_BN_CLICKED(IDC_AUTO, &CSetPlus::OnAuto)
    ON_BN_CLICKED(IDC_MANUAL, &CSetPlus::OnManual)
    ON_NOTIFY(UDN_DELTAPOS, IDC_SPIN, &CSetPlus::OnDeltaPos)
END_MESSAGE_MAP()

CSetPlus::CSetPlus() = default;

CSetPlus::~CSetPlus() {
    if (g_pPlusDlg == this) g_pPlusDlg = nullptr;
}

BOOL CSetPlus::OnInitDialog() {
    CDialog::OnInitDialog();
    const XSound& s = TheSound();
    m_nOldGain = s.m_nGain;
    m_nOldAuto = s.m_bAutoGain;
    CheckRadioButton(IDC_AUTO, IDC_MANUAL, s.m_bAutoGain ? IDC_AUTO : IDC_MANUAL);
    // The control's default inverted range; kept in the middle so that both arrows always step.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN))) {
        spin->SetRange(100, 0);
        spin->SetPos(kSpinMiddle);
    }
    RefreshGain();
    return TRUE;
}

void CSetPlus::RefreshGain() {
    if (!GetSafeHwnd()) return;
    CString text;
    // At least two digits are shown, so 5 reads 05 and -3 reads -03.
    text.Format("%.2d", int(TheSound().m_nGain));
    SetDlgItemText(IDC_GAIN, text);
}

void CSetPlus::OnAuto() { TheSound().m_bAutoGain = 1; }
void CSetPlus::OnManual() { TheSound().m_bAutoGain = 0; }

void CSetPlus::OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* ud = reinterpret_cast<NMUPDOWN*>(pNMHDR);
    XSound& s = TheSound();
    // The inverted sign makes a negative delta raise the gain. The clamp comes before the
    // narrowing cast: from 38, a delta of -5 gives 43, which is stored as 40.
    s.m_nGain = static_cast<signed char>(std::clamp(s.m_nGain - ud->iDelta, -40, 40));
    RefreshGain();
    // A zero result lets the control add its delta afterwards, so the position is set that much
    // short of the middle: a delta of 1 sets 49, which then becomes 50.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN))) spin->SetPos(kSpinMiddle - ud->iDelta);
    *pResult = 0;
}

void CSetPlus::OnOK() {
    double v = 0;
    if (!ReadNumberField(this, IDC_GAIN, kGainLimits, v)) {
        // The gain the arrows or the engine left stays.
        CString kept;
        kept.Format("%.2d", int(TheSound().m_nGain));
        RefuseNumberField(this, IDC_GAIN, kGainLimits, kept);
        return;
    }
    // The cast drops any fraction.
    TheSound().m_nGain = static_cast<signed char>(v);
    DestroyWindow();
}

void CSetPlus::OnCancel() {
    XSound& s = TheSound();
    s.m_nGain = m_nOldGain;
    s.m_bAutoGain = m_nOldAuto;
    DestroyWindow();
}

void CSetPlus::PostNcDestroy() {
    if (g_pPlusDlg == this) g_pPlusDlg = nullptr;
    delete this;
}
