// The depth-output dialog: port, baud rate and telegram format of the depth-output port, and the
// button that opens or closes it.
#pragma once

#include "PlatformUi.h"
#include "SerialPort.h"

class CSetCom : public CDialog {
public:
    explicit CSetCom(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnOpenClose();
    afx_msg void OnSelPort();
    afx_msg void OnSelBaud();
    afx_msg void OnSelFormat();
    DECLARE_MESSAGE_MAP()

private:
    void ShowPortState();

    SerialPortOwner* m_pOwner;
};
