// "水深文件导入": settings for drawing a water depth file as depth labels (colours below and above
// a threshold depth, font size, decimals, label style, file type and path).
#pragma once

#include "ColorPicker.h"
#include "PlatformUi.h"

class CDrawNavDepDlg : public CDialog {
public:
    explicit CDrawNavDepDlg(CWnd* pParent = nullptr);
    ~CDrawNavDepDlg() override;

    COLORREF m_crLow = RGB(255, 0, 0);    // depths below the threshold
    COLORREF m_crHigh = RGB(0, 255, 0);   // the other depths
    CString m_strThreshold = "0.0";       // edit 1073
    int m_nFontSize = 16;                 // the number of the chosen text of 1129
    int m_nDecimals = 1;                  // index chosen in 1130
    int m_nStyle = 0;                     // radio 1065..1067
    int m_nFileType = -1;                 // 0 text lines x, y, depth; 1 AutoCAD depth file
    CString m_strPath;                    // edit 1270

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnLowColor();
    afx_msg void OnHighColor();
    afx_msg void OnSelchangeFontSize();
    afx_msg void OnSelchangeDecimals();
    afx_msg void OnSelchangeFileType();
    afx_msg void OnStyle(UINT id);
    afx_msg void OnBrowse();

    CColorPicker m_lowPicker;
    CColorPicker m_highPicker;
    HBITMAP m_hStyleBitmaps[3] = {nullptr, nullptr, nullptr};

    DECLARE_MESSAGE_MAP()
};
