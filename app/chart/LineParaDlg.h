// Direction and interval of the survey lines laid out over a region, and their naming rule.
#pragma once

#include "PlatformUi.h"

class CLineParaDlg : public CDialog {
public:
    explicit CLineParaDlg(CWnd* pParent = nullptr);

    CString m_strAngle = "30.0";  // degrees
    CString m_strSpace = "50.0";  // metres
    CString m_strCaption;         // replaces the dialog's caption when set
    int m_bAutoName = 0;
    CString m_strPrefix;
    CString m_strStartNum;
    int m_nCountMode = 0;         // 1 increasing, 2 decreasing, 3 fixed; 0 none chosen
    CString m_strStep;
    CString m_strPostfix;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void EnableNaming();
    afx_msg void OnAutoName();
    afx_msg void OnSelCountMode();
    DECLARE_MESSAGE_MAP()
};
