// Double-GPS view settings: the names of the two measure points, whether the default names are
// used and whether the measure point is highlighted (section "MGps Setting").
#pragma once

#include "PlatformUi.h"

class CMoreGpsSettingDlg : public CDialog {
public:
    explicit CMoreGpsSettingDlg(CWnd* pParent = nullptr);

    CString m_strTarget = "测量点1";
    CString m_strTrace = "测量点2";
    int m_bDefault = 1;
    int m_bActive = 0;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    afx_msg void OnDefault();
    afx_msg void OnActive();
    DECLARE_MESSAGE_MAP()
};
