// The name of a new chart object, or a new name for an existing one.
#pragma once

#include "PlatformUi.h"

class CGraphNameDlg : public CDialog {
public:
    explicit CGraphNameDlg(CWnd* pParent = nullptr);

    CString m_strName;

    void DoDataExchange(CDataExchange* pDX) override;
};
