// Colour and size of every measured point, with an optional shift of all of them.
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CEditPointDlg : public CDialog {
public:
    explicit CEditPointDlg(CWnd* pParent = nullptr);

    COLORREF m_crColor = RGB(255, 0, 0);
    int m_nSize = 10;
    int m_bShift = 0;
    double m_dDX = 0.0;
    double m_dDY = 0.0;
    int m_bSaveDefault = 0;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CColorPicker m_btnColor;
    afx_msg void OnShift();
    afx_msg void OnSaveDefault();
    afx_msg void OnColor();
    DECLARE_MESSAGE_MAP()
};
