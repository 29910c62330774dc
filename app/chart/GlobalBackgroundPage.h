// "Background" page: the DXF map drawn behind the chart and whether it is shown. Written to the
// main settings file; the opener gives the values.
#pragma once

#include "PlatformUi.h"

class CGlobalBackgroundPage : public CPropertyPage {
public:
    CGlobalBackgroundPage();

    CString m_strDxfPath;  // "DxfPath"
    int m_bDxfShow = 0;    // "DxfShow"

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    afx_msg void OnBrowse();
    afx_msg void OnDxfShow();
    afx_msg void OnChanged();
    DECLARE_MESSAGE_MAP()
};
