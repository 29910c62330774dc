// An X and Y offset for shifting the chart view.
#pragma once

#include "PlatformUi.h"

class CPosXyDlg : public CDialog {
public:
    explicit CPosXyDlg(CWnd* pParent = nullptr);

    CString m_strDX;
    CString m_strDY;

    void DoDataExchange(CDataExchange* pDX) override;
};
