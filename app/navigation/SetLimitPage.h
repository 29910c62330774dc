// "Record limitation": the least fix quality a recorded fix needs (1 single, 2 differential,
// 4 RTK fixed). OK writes "GPSLimit" of section "DatFmt Setting"; the opener takes m_nLimit.
#pragma once

#include "PlatformUi.h"

class CSetLimitPage : public CPropertyPage {
public:
    CSetLimitPage();

    int m_nLimit = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    afx_msg void OnSingle();
    afx_msg void OnDifferential();
    afx_msg void OnRtk();
    DECLARE_MESSAGE_MAP()
};
