// The parameter dialog: every sounding setting in one modeless window, each applied at once.
// It deletes itself when closed and clears the program's pointer to it.
#pragma once

#include "PlatformUi.h"

class CGainRepeatButton;

class CSET : public CDialog {
public:
    CSET();
    ~CSET() override;

    // The engine changed the range, shift or gain.
    void RefreshRange();
    void RefreshGain();
    // Every field from the engine.
    void LoadFields();
    // One step of a held gain button (+1 or -1).
    void StepGain(int delta);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnDraftStep(UINT nID);
    afx_msg void OnSpeedStep(UINT nID);
    afx_msg void OnFixPlus1();
    afx_msg void OnFixMinus1();
    afx_msg void OnFixPlus01();
    afx_msg void OnFixMinus01();
    afx_msg void OnGainUp();
    afx_msg void OnGainDown();
    afx_msg void OnRangeAuto();
    afx_msg void OnRangeManual();
    afx_msg void OnShift(UINT nID);
    afx_msg void OnGainAuto();
    afx_msg void OnGainManual();
    afx_msg void OnBottomMode(UINT nID);
    afx_msg void OnDefault();
    afx_msg void OnChangeDraft();
    afx_msg void OnChangeSpeed();
    afx_msg void OnChangeGain();
    afx_msg void OnChangeFix();
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void SetField(int id, const CString& text);
    void ApplyDraft(double v);
    void ApplySpeed(double v);
    void ApplyGain(int v);
    void ApplyFix(double v);

    bool m_bLoading = false;
    double m_dLastDraft = -1, m_dLastSpeed = -1, m_dLastFix = -1;
    int m_nLastGain = 1000;
    CGainRepeatButton* m_pGainUp = nullptr;
    CGainRepeatButton* m_pGainDown = nullptr;
};
