// The range dialog: range mode, requested range and phase shift, modeless, applied at once;
// Cancel puts back what was there when it opened. It deletes itself when closed.
#pragma once

#include "PlatformUi.h"

class CSetMeasure : public CDialog {
public:
    CSetMeasure();
    ~CSetMeasure() override;
    // The slider, mode and shift radios from the engine.
    void RefreshFromEngine();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnAuto();
    afx_msg void OnManual();
    afx_msg void OnShift(UINT nID);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()

private:
    BYTE m_nOldRange = 0, m_nOldAuto = 1, m_nOldShift = 0;
};
