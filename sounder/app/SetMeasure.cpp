/*
 * Applies range mode, requested range and phase shift to the engine as soon as a control is used.
 * OnInitDialog first saves the three requested values for Cancel, and RefreshFromEngine then
 * brings the controls in line with the engine. OK only has to close, since everything is already
 * in force. The object must be created with new, because it deletes itself once its window is
 * gone.
 */
#include "SetMeasure.h"

#include "SounderGlobals.h"

#include <algorithm>

namespace {
constexpr int IDC_AUTO = 1019, IDC_MANUAL = 1020, IDC_SLIDER = 1016, IDC_SHIFT0 = 1027, IDC_SHIFT2 = 1029;
}

BEGIN_MESSAGE_MAP(CSetMeasure, CDialog)
    ON_BN_CLICKED(IDC_AUTO, &CSetMeasure::OnAuto)
    ON_BN_CLICKED(IDC_MANUAL, &CSetMeasure::OnManual)
    ON_COMMAND_RANGE(IDC_SHIFT0, IDC_SHIFT2, &CSetMeasure::OnShift)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CSetMeasure::CSetMeasure() = default;

CSetMeasure::~CSetMeasure() {
    // Repeats the clearing in PostNcDestroy for an object destroyed without ever having had a
    // window.
    if (g_pMeasureDlg == this) g_pMeasureDlg = nullptr;
}

BOOL CSetMeasure::OnInitDialog() {
    CDialog::OnInitDialog();
    const XSound& s = TheSound();
    m_nOldRange = s.m_nRangeReq;
    m_nOldAuto = s.m_bAutoRange;
    m_nOldShift = s.m_nShiftReq;
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))) {
        slider->SetRange(0, 4);
        slider->SetTicFreq(1);
    }
    RefreshFromEngine();
    return TRUE;
}

void CSetMeasure::RefreshFromEngine() {
    if (!GetSafeHwnd()) return;
    const XSound& s = TheSound();
    if (auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER))) slider->SetPos(s.m_nRangeReq);
    CheckRadioButton(IDC_AUTO, IDC_MANUAL, s.m_bAutoRange ? IDC_AUTO : IDC_MANUAL);
    // Shows the shift in use, not the requested one; there are three buttons, so a shift of 3 or
    // more lights the last.
    CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, IDC_SHIFT0 + std::min<int>(s.m_nShift, 2));
}

void CSetMeasure::OnAuto() {
    XSound& s = TheSound();
    s.m_bAutoRange = 1;
    s.m_nShiftReq = 0;
}

void CSetMeasure::OnManual() { TheSound().m_bAutoRange = 0; }

void CSetMeasure::OnShift(UINT nID) { TheSound().m_nShiftReq = static_cast<BYTE>(nID - IDC_SHIFT0); }

void CSetMeasure::OnHScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    auto* slider = static_cast<CSliderCtrl*>(GetDlgItem(IDC_SLIDER));
    // Acts only when the slider is let go, so dragging from 0 to 4 makes one range request and not
    // one for each stop passed.
    if (!slider || reinterpret_cast<CWnd*>(pScrollBar) != slider || nSBCode != TB_ENDTRACK) return;
    XSound& s = TheSound();
    int pos = slider->GetPos();
    if (pos < 0 || pos > 4) {
        slider->SetPos(s.m_nRangeReq);
        return;
    }
    if (pos != s.m_nRangeReq) {
        s.m_nRangeReq = static_cast<BYTE>(pos);
        // A new range starts again at shift 0, and the radio is moved along to match.
        s.m_nShiftReq = 0;
        CheckRadioButton(IDC_SHIFT0, IDC_SHIFT2, IDC_SHIFT0);
    }
}

void CSetMeasure::OnOK() { DestroyWindow(); }

void CSetMeasure::OnCancel() {
    XSound& s = TheSound();
    s.m_nRangeReq = m_nOldRange;
    s.m_bAutoRange = m_nOldAuto;
    s.m_nShiftReq = m_nOldShift;
    DestroyWindow();
}

void CSetMeasure::PostNcDestroy() {
    if (g_pMeasureDlg == this) g_pMeasureDlg = nullptr;
    delete this;
}
