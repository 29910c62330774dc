// Network page of the "COM configuration" sheet: whether data travel over the network, the
// server's address and port. OK writes "NetWork", "Server" and "Port" of "DevCom Setting".
#pragma once

#include "PlatformUi.h"

class CSetNetWorkPage : public CPropertyPage {
public:
    CSetNetWorkPage();

    int m_nMode = 0;  // 0 TCP, 1 UDP; not stored
    CString m_strServer = "127.0.0.1";
    int m_nNetPort = 5025;
    int m_bNetwork = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    afx_msg void OnNetwork();
    DECLARE_MESSAGE_MAP()
};
