// The tip of the day: one line at a time from "Quorvane.tip" in the program folder, remembering
// across runs where the reader stopped and whether tips are wanted at start-up.
#pragma once

#include "PlatformUi.h"

class CTipDlg : public CDialog {
public:
    explicit CTipDlg(CWnd* pParent = nullptr);
    ~CTipDlg() override;

    int m_bStartup = 0;
    CString m_strTip;
    CString m_strIniFile;
    CStdioFile* m_pStream = nullptr;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    // The next tip line from the current file position, wrapping once at the end of the file.
    void GetNextTipString(CString& strNext);

    afx_msg void OnNextTip();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnPaint();
    void PaintTipText(CDC& dc);
    DECLARE_MESSAGE_MAP()
};
