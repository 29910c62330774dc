// "Navigation information settings": text colour, text height and distance unit of the
// navigation information panel. The caller passes the values in and takes them back after OK.
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CNavInfoSetDlg : public CDialog {
public:
    explicit CNavInfoSetDlg(CWnd* pParent = nullptr);

    COLORREF m_nFontColor = RGB(0, 255, 0);
    int m_nFontSize = 20;  // 20 to 38, step 2
    int m_nDistUnit = 0;   // 0 metres and kilometres, 1 nautical miles

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CColorPicker m_clrFont;
    CComboBox m_cbFontSize;
    CComboBox m_cbDistUnit;

    afx_msg void OnSelSize();
    afx_msg void OnSelUnit();
    afx_msg void OnPickColor();
    DECLARE_MESSAGE_MAP()
};
