// The information bar docked at the left of the main window: the live survey values in a table
// (line, fix number, position, fix quality, satellites, clock, speed, heading, off-line values,
// depth) and a heading dial, repainted every 100 ms from the live state.
#pragma once

#include "PlatformUi.h"

constexpr UINT kIdViewLeft = 334;  // template and bar id
constexpr UINT_PTR kViewLeftTimer = 22;

// Speed unit of the live speed (0 m/s, 1 km/h, 2 and 3 knots), copied from the view's settings.
extern int g_nSpeedUnit;

class CViewLeft : public CDialogBar {
    DECLARE_DYNAMIC(CViewLeft)
public:
    CViewLeft();
    ~CViewLeft() override;

    double m_dDialHeading = 0.0;  // the heading last drawn by the dial

    // The whole bar into rect (public so that it can be drawn into any context).
    void DrawInfoPanel(CDC* pDC, RECT rect);
    void DrawInfoGrid(CDC* pDC, RECT r);
    void DrawInfoTexts(CDC* pDC, RECT r);
    void DrawHeadingDial(CDC* pDC, RECT d);

    // The fix-quality text and its colour; in control mode always "未定位" in the normal colour.
    static CString FixQualityText(int gpsType, int quality, COLORREF* colour);

    // Rows of measured values whose value is older than its limit now (LiveFreshness.h): rows 3 to
    // 11, 16 and 17 follow the position, 14 (the speed) too once a speed was taken, 15 the heading
    // it shows; kDepthRow and kDepthLowRow the depths. Such a row shows LostText() in grey instead
    // of its last value.
    static constexpr int kDepthRow = 18;
    static constexpr int kDepthLowRow = 19;
    static bool RowLost(int row);
    static CString LostText();

protected:
    // Docked in a main frame that has no project open (the grid rows then say so).
    BOOL NoProjectOpen();
    afx_msg LRESULT OnInitDialog(WPARAM, LPARAM);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnEmptyCommand() {}
    DECLARE_MESSAGE_MAP()
};

// The main frame's receiver type (-1 when the program reads NMEA itself, 0 or more while the hosted
// control owns the receiver port); -1 without a main frame.
int MainFrameGpsType();
