// Port monitor: ten times a second while started, the last record of one device is appended to
// a list that is emptied once it holds more than 16 lines. The monitor shows the chosen port's
// own data: the records of the device the program reads on it, or, when the program does not
// hold the port, the lines the monitor reads from it itself. A note under the list says which
// port is shown and whether anything arrived, or that the port could not be opened.
#pragma once

#include "PlatformUi.h"

#include <memory>
#include <string>

class CSerialPort;

class CMonitorDlg : public CDialog {
public:
    explicit CMonitorDlg(CWnd* pParent = nullptr);
    ~CMonitorDlg() override;

    int m_nKind = 0;  // 0 receiver, 1 sounder, 2 attitude sensor
    int m_nPort = 1;  // the port shown (n of COMn; -1 for none)
    int m_nBaud = 9600;  // the rate the monitor opens a port at that the program does not hold
    // The ports the program reads the receiver, the sounder and the attitude sensor on (-1: none).
    int m_arrDevicePorts[3] = {-1, -1, -1};
    CString m_strLine;

    BOOL OnInitDialog() override;

protected:
    afx_msg void OnStart();
    afx_msg void OnStop();
    afx_msg void OnCopy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSerialData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetNote(const CString& note);
    void AddLine(const CString& line);
    CString PortName() const;
    // Which device's records are shown, on which port.
    CString DeviceNote() const;

    int m_nDeviceKind = -1;  // the device whose records are shown; -1 when the monitor reads the port
    std::unique_ptr<CSerialPort> m_pPort;  // the port the monitor opened itself
    std::string m_strPartial;              // bytes of the line not ended yet
    bool m_bStarted = false;
    bool m_bReceived = false;
};
