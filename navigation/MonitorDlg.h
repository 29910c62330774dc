// Port monitor: ten times a second while started, the last record of one device is appended to
// a list that is emptied once it holds more than 16 lines.
#pragma once

#include "PlatformUi.h"

class CMonitorDlg : public CDialog {
public:
    explicit CMonitorDlg(CWnd* pParent = nullptr);

    int m_nKind = 0;  // 0 receiver, 1 sounder, 2 attitude sensor
    int m_nPort = 1;  // for the caption only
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
};
