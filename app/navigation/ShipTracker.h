// The ship on the chart after every record: the symbol moved by drawing it again where it was
// (inverting pens remove it) and then at the new place, the navigation line with it, the
// scan-line distances, the point-navigation circles' flags, and keeping the ship on screen.
#pragma once

#include "ChartViewBase.h"
#include "MapWindow.h"
#include "PlatformUi.h"

#include <functional>

struct PointNavigation;

// Scan-line values of the live state for a ship at (x, y): g_dOffLine, g_nLineSide,
// g_dFromLineStart and g_dToLineEnd against g_ScanLine; all 0 while no scan line is chosen.
void ComputeScanLineValues(double x, double y);

// Moves the map window so that (x, y) is at the centre of its client area, at the same scale,
// unless the ship lies more than 10 pixels inside every edge or mode is above 2 (manual or
// follow-the-mouse shifts are not automatic). TRUE when the window moved.
BOOL KeepShipInView(MapWindow& mw, double x, double y, int mode);

class ShipTracker {
public:
    // Draws the ship symbol at (north, east) with a heading in degrees; the ship model's drawing,
    // which inverts, so a second call at the same place removes it.
    std::function<void(CDC*, double north, double east, double heading)> m_fnDrawShip;
    // Draws the navigation line between two survey points, inverting, in the navigation pen.
    std::function<void(CDC*, double north1, double east1, double north2, double east2)> m_fnDrawNavLine;
    // Draws the double-GPS antenna and target marks.
    std::function<void(CDC*)> m_fnDrawDoubleGpsMarks;

    int m_nShipDrawn = 0;  // cleared whenever the chart is repainted whole
    double m_dLastX = 0.0, m_dLastY = 0.0, m_dLastH = 0.0;
    double m_dPrevHeading = 0.0;

    // One update with the ship at (x, y, h). nav is the point navigation (null when none);
    // doubleGpsView: double-GPS work with its view option on. TRUE when the whole chart must be
    // repainted because the boat entered or left a navigation circle.
    BOOL UpdateShip(CDC* pDC, double x, double y, double h, double heading, PointNavigation* nav,
                    BOOL doubleGpsView);

private:
    bool m_bFirst = true;
};
