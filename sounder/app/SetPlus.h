// The gain dialog: gain mode and gain, modeless; the radios and the arrows act at once, OK takes
// the typed gain (refused outside -40 to 40), Cancel puts back what was there when it opened. It
// deletes itself when closed.
#pragma once

#include "PlatformUi.h"

class CSetPlus : public CDialog {
public:
    CSetPlus();
    ~CSetPlus() override;
    void RefreshGain();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    afx_msg void OnAuto();
    afx_msg void OnManual();
    afx_msg void OnDeltaPos(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    signed char m_nOldGain = 0;
    BYTE m_nOldAuto = 1;
};
