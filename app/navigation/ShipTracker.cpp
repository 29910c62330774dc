/*
 * Moves the ship mark from fix to fix and keeps the figures derived from its position. UpdateShip
 * draws the old mark again in inverting mode to remove it, then stores the new position and
 * heading, updates the scan line values and draws the new mark; the order matters because the
 * removal needs the previous values. KeepShipInView separately recentres a map window when the
 * ship nears its edge.
 */
#include "ShipTracker.h"

#include "PlaneGeometry.h"
#include "Pline.h"
#include "PointNavigation.h"
#include "RealTimeState.h"

#include <cmath>

void ComputeScanLineValues(double x, double y) {
    const ScanLine& s = g_ScanLine;
    if (!s.chosen) {
        // No line to steer along: nothing to measure against.
        g_dOffLine = g_dFromLineStart = g_dToLineEnd = 0.0;
        g_nLineSide = 0;
        return;
    }
    g_dOffLine = PointLineDistance(x, y, s.x1, s.y1, s.x2, s.y2);
    const double a = (x - s.x2) * (y - s.y1);
    const double b = (y - s.y2) * (x - s.x1);
    g_nLineSide = b > a ? -1 : (b < a ? 1 : 0);
    g_dFromLineStart = std::hypot(x - s.x1, y - s.y1);
    g_dToLineEnd = std::hypot(x - s.x2, y - s.y2);
}

BOOL KeepShipInView(MapWindow& mw, double x, double y, int mode) {
    if (mode > 2) return FALSE;
    const RECT& rc = mw.rcClient;
    const CPoint p = MapWorldToScreen(mw, x, y);
    const int margin = 10;
    // A ship exactly 10 pixels from an edge already counts as too close.
    if (p.x - rc.left > margin && rc.right - p.x > margin && p.y - rc.top > margin && rc.bottom - p.y > margin)
        return FALSE;
    const double k = mw.Scale();
    // Pixels divided by the scale give the world size, so the zoom stays: 800 pixels at scale 2
    // span 400 units, 200 on each side of y. y runs across the window's width and x along its
    // height.
    const double width = (rc.right - rc.left) / k;
    const double height = (rc.bottom - rc.top) / k;
    mw.dMinY = y - width / 2.0;
    mw.dMaxY = mw.dMinY + width;
    mw.dMinX = x - height / 2.0;
    mw.dMaxX = mw.dMinX + height;
    return TRUE;
}

BOOL ShipTracker::UpdateShip(CDC* pDC, double x, double y, double h, double heading, PointNavigation* nav,
                             BOOL doubleGpsView) {
    if (m_bFirst) {
        m_dPrevHeading = heading;
        m_bFirst = false;
    }
    const int oldRop = pDC ? pDC->SetROP2(R2_NOTXORPEN) : 0;

    const bool navigating = nav && nav->m_bNavigating;
    BOOL repaint = FALSE;
    if (navigating) repaint = nav->UpdateProximity(x, y);

    // The first update has no earlier mark to remove; an inverting drawing would add one instead.
    if (m_nShipDrawn == 0) {
        m_dLastX = x;
        m_dLastY = y;
        m_dLastH = h;
    } else if (pDC) {
        if (m_fnDrawShip) m_fnDrawShip(pDC, m_dLastX, m_dLastY, m_dPrevHeading);
        if (navigating && nav->m_bShowLine && m_fnDrawNavLine)
            m_fnDrawNavLine(pDC, nav->m_dTargetX, nav->m_dTargetY, m_dLastX, m_dLastY);
    }
    m_dLastX = x;
    m_dLastY = y;
    m_dLastH = h;
    m_dPrevHeading = heading;

    ComputeScanLineValues(x, y);

    if (pDC) {
        pDC->SetROP2(oldRop);
        if (m_fnDrawShip) m_fnDrawShip(pDC, x, y, heading);
        if (navigating && nav->m_bShowLine && m_fnDrawNavLine)
            m_fnDrawNavLine(pDC, nav->m_dTargetX, nav->m_dTargetY, x, y);
    }
    ++m_nShipDrawn;
    if (doubleGpsView && g_nGpsWork == 3 && pDC && m_fnDrawDoubleGpsMarks) m_fnDrawDoubleGpsMarks(pDC);
    return repaint;
}
