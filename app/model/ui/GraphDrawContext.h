// A short-lived helper that a chart object's drawing builds on the stack: it knows the view, the
// device context and the world rectangle visible in the client area, clips world segments to that
// rectangle and maps them to pixels. Also the plane segment intersections.
#pragma once

#include "ChartViewBase.h"
#include "FloatPoint.h"

class GraphDrawContext {
public:
    CDC* m_pDC = nullptr;
    CChartViewBase* m_pView = nullptr;
    MapWindow m_MapWindow;
    // Visible rectangle of the client area.
    double m_dMinEast = 0.0;
    double m_dMaxEast = 0.0;
    double m_dMinNorth = 0.0;
    double m_dMaxNorth = 0.0;

    void Setup(CDC* pDC, CChartViewBase* pView);
    // Bounds included.
    BOOL IsVisible(const CFloatPoint& p) const;
    CPoint ToScreen(const CFloatPoint& p) const;
    // More than 2 pixels long on screen.
    BOOL IsLongEnough(const CFloatPoint& a, const CFloatPoint& b) const;
    // Clips the segment (x north, y east) to the visible rectangle. 16: both ends inside; else the
    // sum of the bits of the edges met (left 1, right 2, top 4, bottom 8); 0: nothing visible.
    int ClipSegment(double x1, double y1, double x2, double y2, CFloatPoint* out1, CFloatPoint* out2) const;
    // Draws the clipped segment with the pen already selected, unless it is 2 pixels or shorter.
    void DrawSegment(double x1, double y1, double x2, double y2);
    BOOL IntersectSegments(const CFloatPoint& a1, const CFloatPoint& a2, const CFloatPoint& b1, const CFloatPoint& b2,
                           double* x, double* y) const;
};

// The plane intersection of two segments (only x and y are used); also catches collinear segments
// that touch in exactly one point. The outputs are written as soon as the case is known.
BOOL IntersectSegments(const CFloatPoint& a1, const CFloatPoint& a2, const CFloatPoint& b1, const CFloatPoint& b2,
                       double* x, double* y);
