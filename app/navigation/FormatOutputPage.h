// Output sentence page of the "Data format settings" sheet: boat number, interval in seconds and
// the sentence's format (0 "X,Y,H,D", 1 "B,L,H,D").
#pragma once

#include "PlatformUi.h"

class CFormatOutputPage : public CPropertyPage {
public:
    CFormatOutputPage();

    CString m_strBoatId;   // the frame gives g_nOutputId as "%03d"
    int m_nInterval = 1;
    int m_nFormat = 0;

    void DoDataExchange(CDataExchange* pDX) override;
};
