// The yaw indicator: two scales (course difference above, signed off-track distance below) with
// pointers, alarm marks and coloured halves, and six lines of numbers beside them. A caption-less
// child of the main frame's yaw pane, repainted every 100 ms from the live line values.
#pragma once

#include "PlatformUi.h"

class CLeeWayInfoDlg : public CDialog {
public:
    explicit CLeeWayInfoDlg(CWnd* pParent = nullptr);

    COLORREF m_clrBack = RGB(128, 128, 128);
    COLORREF m_clrFront = RGB(235, 235, 235);
    COLORREF m_clrLeft = RGB(0, 51, 153);
    COLORREF m_clrRight = RGB(51, 153, 51);
    COLORREF m_clrFont = 0;
    int m_nFontSize = 20;
    CString m_strFace = "Arial Narrow";
    int m_nMax = 200;             // metres
    double m_dWarning = 100.0;    // metres
    int m_nMaxCur = 60;           // degrees
    double m_dWarningCur = 30.0;  // degrees
    int m_nDivisions = 80;
    int m_nUnit = 0;              // division width in pixels, set at each paint

    BOOL OnInitDialog() override;
    // Reads [Leeway View] when the file exists.
    void LoadLeewaySettings(CString iniPath);

    // The whole panel into the client rectangle; public so that it can be drawn anywhere.
    void DrawPanel(CDC* pDC, CRect rect);
    void DrawScales(CDC* pDC, CRect rect);
    void DrawScaleBar(CDC* pDC, int cx, int y0, int outward, int range, double warning);
    void DrawWarningBand(CDC* pDC, int cx, int y0, int outward, int range, double warning);
    void DrawWarningMarks(CDC* pDC, int cx, int y0, int range, double warning);
    void DrawWarningMark(CDC* pDC, int x, int y0);
    void DrawScaleLabels(CDC* pDC, int cx, int y, BOOL bottomOnRow, int range);
    void DrawPointer(CDC* pDC, int cx, int y0, double value, int range, int s);
    void DrawTexts(CDC* pDC, CRect rect);

    // The two displayed quantities from the live state.
    static double CourseDifference();
    static double SignedOffTrack();

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
};
