// What the two label parameter dialogs share: character height, width and spacing with an
// optional fixed width-to-height ratio, the rotations, the colour text with its colour dialog and
// the font face.
#pragma once

#include "FontCombo.h"
#include "PlatformUi.h"

class CLabelStyleDlg : public CDialog {
public:
    CLabelStyleDlg(UINT nIDTemplate, CWnd* pParent, const char* face);

    CString m_strHeight = "0";     // metres
    CString m_strWidth = "0";      // metres
    CString m_strSpace = "0";      // metres
    CString m_strCharAngle = "0";  // degrees, each character
    CString m_strAngle = "0";      // degrees, the line of text
    CString m_strColor = "0";      // decimal COLORREF
    CString m_strFace;
    int m_bFixRatio = 1;
    double m_dRatio = 0.4;         // width / height

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CFontCombo m_comboFont;
    BOOL m_bSyncing = FALSE;  // a text set by the ratio does not echo back

    // The ratio from the height and width texts; kept when they give none.
    void TakeRatio();
    afx_msg void OnChangeHeight();
    afx_msg void OnChangeWidth();
    afx_msg void OnFixRatio();
    afx_msg void OnColorButton();
    afx_msg void OnChangeColor();
    afx_msg void OnSelFont();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()
};
