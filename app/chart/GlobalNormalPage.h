// "General" page of the chart's default drawing settings: line colour, width and type, point
// colour and size, text colour and size. Read from and written to the main settings file.
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CGlobalNormalPage : public CPropertyPage {
public:
    CGlobalNormalPage();

    int m_nLineColor = 0;          // "LineColor"
    int m_nPointColor = 255;       // "PointColor"
    int m_nFontColor = 16711680;   // "FontColor"
    int m_nLineWidth = 1;          // "LineWidth": the chosen number
    int m_nLineStyle = 0;          // "LineStyle": GDI pen style 0 to 4
    int m_nPointSize = 5;          // "PointSize"
    int m_nFontSize = 14;          // "FontSize"
    CString m_strFontFace = "Arial";  // "FontFace", always written as "Arial"

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CColorPicker m_btnLineColor;
    CColorPicker m_btnPointColor;
    CColorPicker m_btnFontColor;

    void ReadSettings(const CString& ini);
    afx_msg void OnSelLineWidth();
    afx_msg void OnSelLineStyle();
    afx_msg void OnSelPointSize();
    afx_msg void OnSelFontSize();
    afx_msg void OnLineColor();
    afx_msg void OnPointColor();
    afx_msg void OnFontColor();
    DECLARE_MESSAGE_MAP()
};
