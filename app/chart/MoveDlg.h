// An X and Y offset for shifting chart objects, a picked point or a vertex.
#pragma once

#include "PlatformUi.h"

class CMoveDlg : public CDialog {
public:
    explicit CMoveDlg(CWnd* pParent = nullptr);

    CString m_strX = "0.0000";
    CString m_strY = "0.0000";
    CString m_strCaption;  // replaces the dialog's caption when set

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
