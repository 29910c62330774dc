// The view and extent records of the DXF library, shared by its exported class and its logic.
#pragma once

#include "Types.h"

// The view through which a drawing is drawn; exchanged whole by Get/SetZoomParameter.
// A world point (x, y) lands at column rcWindow.left + trunc((x - dOriginX) * k) and row
// rcWindow.bottom - trunc((y - dOriginY) * k), with k = dPixelsPerUnit * dZoom.
struct tag_VIEW {
    int nDraw;              // 1 while the store is live; nothing is drawn while 0
    RECT rcWindow;          // window rectangle in device pixels; drawing is clipped to it
    double dOriginX;        // world x at the left edge
    double dOriginY;        // world y at the bottom edge
    double dCornerX;        // world x at the right edge (derived)
    double dCornerY;        // world y at the top edge (derived)
    double dPixelsPerUnit;  // base scale in pixels per drawing unit
    double dZoom;           // zoom factor multiplying the base scale
};

// A drawing's extents: largest y, smallest x, smallest y, largest x.
struct tag_REALRECT {
    double dTop;
    double dLeft;
    double dBottom;
    double dRight;
};

// Progress of CDxfDraw::LoadDxfFile and SaveDxfFile (WM_USER + 1), sent to the window they are
// given: wParam = percentage done (0 first, 100 last), lParam = 0.
constexpr UINT WM_DXF_PROGRESS = 0x0400 + 1;
