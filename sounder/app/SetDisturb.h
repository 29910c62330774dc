// The anti-interference dialog: bottom mode and fixed depth, modeless; OK and Apply take the
// choice (a fixed depth outside 0 to 500 m is refused). It is only hidden when closed and shown
// again by the next command.
#pragma once

#include "PlatformUi.h"

class CSetDisturb : public CDialog {
public:
    CSetDisturb();
    // The radios and the field from the engine.
    void LoadFromEngine();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnApply();
    DECLARE_MESSAGE_MAP()

private:
    // False when the fixed depth typed is refused.
    bool Apply();
};
