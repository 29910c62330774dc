// Scan line naming at the start of recording: a typed name, or prefix, number, step, postfix and
// how the number changes (0 increase, 1 decrease, 2 fixed) for automatic names ("Sury Setting").
#pragma once

#include "PlatformUi.h"

class CSuryNameDlg : public CDialog {
public:
    explicit CSuryNameDlg(CWnd* pParent = nullptr);

    CString m_strName;
    int m_bAuto = 0;
    CString m_strHead;
    CString m_strNumb;
    CString m_strStep;
    int m_nOpti = 0;
    CString m_strTail;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    void EnableFields();
    // Prefix, number and postfix as the fields show them.
    CString AutoName();
    afx_msg void OnAuto();
    afx_msg void OnSelchangeOpti();
    DECLARE_MESSAGE_MAP()
};
