// One serial device's page of the "COM configuration" sheet: the port, the baud rate and whether
// the device is used. The opener sets the members and the list of port names, and reads m_nPort
// and m_nBaud back after OK.
#pragma once

#include "PlatformUi.h"

class CComSettingPage : public CPropertyPage {
public:
    CComSettingPage();

    CComboBox m_cbPort;
    CComboBox m_cbBaud;
    int m_nPort = 1;         // n of COMn; -1 when the device is not used
    int m_nBaud = 9600;
    int m_nDataBits = -1;    // shown only: every port runs 8-N-1
    int m_nParity = -1;
    int m_nStopBits = -1;
    int m_bEnable = 0;
    CStringArray m_arrComPorts;  // the main frame's port names ("COM%d"), in its order
    // The ports the program reads the receiver, sounder and attitude sensor on now (-1: none):
    // the communication test shows their records, and opens any other port itself.
    int m_arrDevicePorts[3] = {-1, -1, -1};

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    afx_msg void OnSelchangePort();
    afx_msg void OnEnable();
    afx_msg void OnCommTest();
    DECLARE_MESSAGE_MAP()
};

// The number behind "COM" of a port name; -1 without one.
int PortNumberOfName(const CString& name);
