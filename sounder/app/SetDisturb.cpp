/*
 * Carries the bottom mode and the fixed depth between the controls and the engine. LoadFromEngine
 * fills the controls, and Apply writes them back and reports whether the input was taken, which
 * decides if OK may close. Closing only hides the window, so its controls outlive it; Cancel
 * therefore reloads them before hiding, or the next showing would start with abandoned input.
 */
#include "SetDisturb.h"

#include "NumberField.h"
#include "SounderGlobals.h"

namespace {
constexpr int IDC_NORMAL = 1011, IDC_TRACK = 1013, IDC_FIXED = 1014, IDC_DEPTH = 1002, IDC_APPLY = 8;
}

BEGIN_MESSAGE_MAP(CSetDisturb, CDialog)
    ON_BN_CLICKED(IDC_APPLY, &CSetDisturb::OnApply)
END_MESSAGE_MAP()

CSetDisturb::CSetDisturb() = default;

BOOL CSetDisturb::OnInitDialog() {
    CDialog::OnInitDialog();
    LoadFromEngine();
    return TRUE;
}

void CSetDisturb::LoadFromEngine() {
    if (!GetSafeHwnd()) return;
    const XSound& s = TheSound();
    int mode = s.m_nBottomMode == 1 ? IDC_FIXED : (s.m_nBottomMode == 2 ? IDC_TRACK : IDC_NORMAL);
    CheckRadioButton(IDC_NORMAL, IDC_FIXED, mode);
    SetDlgItemText(IDC_DEPTH, DecimalText(s.m_dFixDepth.Get(), 1));
}

bool CSetDisturb::Apply() {
    XSound& s = TheSound();
    if (IsDlgButtonChecked(IDC_NORMAL)) {
        s.m_nBottomMode = 0;
    } else if (IsDlgButtonChecked(IDC_TRACK)) {
        s.m_nBottomMode = 2;
    } else if (IsDlgButtonChecked(IDC_FIXED)) {
        double depth = 0;
        if (!ReadNumberField(this, IDC_DEPTH, kFixDepthLimits, depth)) {
            // Mode and depth stay as they were.
            RefuseNumberField(this, IDC_DEPTH, kFixDepthLimits, DecimalText(s.m_dFixDepth.Get(), 1));
            return false;
        }
        // The depth is stored before the mode, so fixed mode is not switched on while the previous
        // depth is still in place.
        s.m_dFixDepth = depth;
        s.m_nBottomMode = 1;
    }
    return true;
}

void CSetDisturb::OnApply() { Apply(); }

void CSetDisturb::OnOK() {
    if (Apply()) ShowWindow(SW_HIDE);
}

void CSetDisturb::OnCancel() {
    LoadFromEngine();
    ShowWindow(SW_HIDE);
}
