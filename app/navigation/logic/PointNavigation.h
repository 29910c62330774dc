// Point navigation of the chart view: the target the boat is steered to, the preview and alert
// circles around it with their pens, and whether the boat is inside either circle. The target is
// mirrored in g_dNavTargetX/Y for the navigation panels.
#pragma once

#include "PlatformCore.h"

// Defined with the navigation information panel, which reads them.
extern double g_dNavTargetX, g_dNavTargetY;  // grid X (north), Y (east)
extern COLORREF g_nNavFontColor;             // text colour of the navigation information panel
extern int g_nNavFontSize;                   // its text height in pixels
extern int g_nNavDistUnit;                   // 0 metres and kilometres, 1 nautical miles

struct PointNavigation {
    int m_bNavigating = 0;
    double m_dTargetX = 0.0;
    double m_dTargetY = 0.0;
    double m_dTargetH = 0.0;
    double m_dPreviewRadius = 150.0;
    double m_dAlertRadius = 100.0;

    COLORREF m_crLine = 65280;
    int m_nLineStyle = 2;
    COLORREF m_crPreview = 16711680;
    int m_nPreviewStyle = 2;
    COLORREF m_crAlert = 255;
    int m_nAlertStyle = 2;

    int m_bShowLine = 1;
    int m_bPreviewAlways = 1;
    int m_bAlertAlways = 1;
    int m_bShowInfo = 1;

    // Whether the boat was inside the circles at the last update.
    int m_bInPreview = 0;
    int m_bInAlert = 0;

    // Tests the boat at (x, y) against both radii; TRUE when either flag changed, so the caller
    // repaints the whole chart (circles and panels follow the flags).
    BOOL UpdateProximity(double x, double y);
    // Sets the target here and in g_dNavTargetX/Y; the height is always 0.
    void SetTarget(double x, double y);
};
