// "Show" page of the display settings: start-up image and tips, scale and grid, the chart's
// colours, map border and auto-open. Read from and written to the main settings file.
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CGlobalDisplayPage : public CPropertyPage {
public:
    CGlobalDisplayPage();

    int m_bStart = 1;      // "Start"
    int m_bTips = 1;       // "Startup" of "Day Tips"
    int m_bRuler = 1;      // "Ruler"
    int m_bGrid = 1;       // "Grid"
    double m_dSpace = 50.0;  // "Space", stored as its whole part
    int m_nBColor = 16777215;  // "BColor" background
    int m_nGColor = 8421504;   // "GColor" grid
    int m_nRColor = 0;         // "RColor" scale
    int m_nOColor = 0;         // "OColor" border
    int m_bOutline = 1;    // "Outline"
    int m_bAutoOpen = 1;   // "AutoOpen"

    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void DoDataExchange(CDataExchange* pDX) override;

protected:
    CColorPicker m_btnBColor;
    CColorPicker m_btnGColor;
    CColorPicker m_btnRColor;
    CColorPicker m_btnOColor;

    void ReadSettings(const CString& ini);
    afx_msg void OnGrid();
    afx_msg void OnChanged();
    afx_msg void OnBColor();
    afx_msg void OnGColor();
    afx_msg void OnRColor();
    afx_msg void OnOColor();
    DECLARE_MESSAGE_MAP()
};
