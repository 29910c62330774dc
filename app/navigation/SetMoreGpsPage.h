// Double-GPS work: the ports of the two receivers (never the same one), which of them is the main
// one, the ship-frame positions of both antennas and of the two measure points, and whether the
// routes of all measured points are recorded. OK writes section "DevCom Setting" and "Trace" of
// "Trace Setting".
#pragma once

#include "PlatformUi.h"

class CSetMoreGpsPage : public CPropertyPage {
public:
    CSetMoreGpsPage();

    int m_nPort1 = 1;     // "GPS"
    int m_nPort2 = 2;     // "POS"
    int m_bDouble = 0;    // "WORK" 3 when set
    double m_dGeometry[8] = {};  // GPSX1, GPSY1, GPSX2, GPSY2, TARGETX1, TARGETY1, TARGETX2, TARGETY2
    int m_nMain = 0;      // "TAG"
    int m_bTrace = 1;     // "Trace"
    CStringArray m_arrComPorts;  // the main frame's port names ("COM%d")

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

    static const char* const kGeometryKeys[8];

protected:
    void PortChanged(int comboId, int& port, int otherPort);
    afx_msg void OnSelchangePort1();
    afx_msg void OnSelchangePort2();
    afx_msg void OnDouble();
    DECLARE_MESSAGE_MAP()
};
