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
    afx_msg void OnFieldChange(UINT nID);
    afx_msg void OnFieldFocus(UINT nID);
    afx_msg void OnFieldLeft(UINT nID);
    afx_msg LRESULT OnCheckField(WPARAM wParam, LPARAM lParam);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    // The four value fields.
    enum { fieldDraft, fieldSpeed, fieldGain, fieldFix, kFields };
    static constexpr int kFieldIds[kFields] = {1040, 1045, 1064, 1003};
    static constexpr UINT WM_CHECK_FIELD = WM_USER + 100;  // wParam: the field left
    static int FieldOf(UINT id);
    static CString FieldText(int field, double v);
    double EngineValue(int field) const;
    // Applies a value (clamped to the field's limits) and remembers it as the field's last.
    void ApplyField(int field, double v);
    void StepField(int field, double delta);
    // True when the field holds a number within its limits; otherwise the value it had when it
    // got the focus comes back, said (say) or silently.
    bool CheckField(int field, bool say);
    void SetField(int id, const CString& text);
    void ApplyDraft(double v);
    void ApplySpeed(double v);
    void ApplyGain(int v);
    void ApplyFix(double v);

    bool m_bLoading = false;
    double m_dLast[kFields] = {};    // last value applied from each field
    double m_dBefore[kFields] = {};  // each field's value when it got the focus
    CGainRepeatButton* m_pGainUp = nullptr;
    CGainRepeatButton* m_pGainDown = nullptr;
};
