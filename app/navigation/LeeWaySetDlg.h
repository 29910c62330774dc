// "Yaw preview settings": the yaw indicator's colours, font and ranges in [Leeway View] of the
// main settings file. Shows what the file holds when it exists; OK writes it back there.
#pragma once

#include "ColorPicker.h"
#include "FontCombo.h"
#include "PlatformUi.h"

class CLeeWaySetDlg : public CDialog {
public:
    explicit CLeeWaySetDlg(CWnd* pParent = nullptr);

    COLORREF m_clrBack = 8421504;
    COLORREF m_clrFront = 16777215;
    COLORREF m_clrLeft = RGB(96, 96, 255);
    COLORREF m_clrRight = RGB(96, 255, 96);
    COLORREF m_clrFont = 0;
    int m_nFontSize = 18;
    CString m_strFace = "宋体";
    int m_nMax = 2000;
    int m_nMaxCur = 60;
    CString m_strWarning = "100.0";
    CString m_strWarningCur = "30";

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    // Reads [Leeway View] into the members when the file exists.
    void LoadLeewaySettings(CString iniPath);
    // Reads the controls, then writes the section when the file exists.
    void SaveLeewaySettings(CString iniPath);

protected:
    CColorPicker m_btnBack, m_btnFront, m_btnLeft, m_btnRight, m_btnFont;
    CComboBox m_cbSize, m_cbMax, m_cbMaxCur;
    CFontCombo m_cbFace;

    void ReadControls();
    afx_msg void OnOkClicked();
    afx_msg void OnSelSize();
    afx_msg void OnSelMax();
    afx_msg void OnSelMaxCur();
    afx_msg void OnSelFace();
    afx_msg void OnPickBack();
    afx_msg void OnPickFront();
    afx_msg void OnPickLeft();
    afx_msg void OnPickRight();
    afx_msg void OnPickFont();
    DECLARE_MESSAGE_MAP()
};
