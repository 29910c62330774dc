// Positioning output delay, with its remark in red.
#pragma once

#include "PlatformUi.h"

class CReviseDelayDlg : public CDialog {
public:
    explicit CReviseDelayDlg(CWnd* pParent = nullptr);

    enum { IDD = 165 };
    enum { IDC_DELAY = 1099, IDC_REMARK = 1100 };

    // Held as text; the range check converts it to a number during the data exchange. The
    // constructor starts it at "0.00".
    CString m_strDelay;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
