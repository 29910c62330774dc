// "Other" page: how often speed and heading are worked out, the speed unit and whether shifting
// the view asks for coordinates. Written to the main settings file; the opener gives the values.
#pragma once

#include "PlatformUi.h"

class CGlobalOtherPage : public CPropertyPage {
public:
    CGlobalOtherPage();

    CString m_strVFreq;  // "VFreq": fixes per speed calculation
    int m_nVUnits = 0;   // "VUnits": 0 m/s, 1 km/h, 2 mile/h, 3 knots
    CString m_strCFreq;  // "CFreq": metres per heading calculation
    int m_bVMove = 0;    // "VMove"

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    afx_msg void OnVMove();
    afx_msg void OnChanged();
    DECLARE_MESSAGE_MAP()
};
