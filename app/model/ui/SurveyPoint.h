// A measured or placed point of the chart: a circle with a cross and an optional name; it can be
// picked as the navigation target.
#pragma once

#include "Graph.h"

#include <cstdio>

class CSurveyPoint : public CGraph {
    DECLARE_SERIAL(CSurveyPoint)
public:
    CSurveyPoint();
    CSurveyPoint(int size, COLORREF colour);
    // A point at (x north, y east) with the given symbol colour and size, no name shown.
    CSurveyPoint(double x, double y, COLORREF colour, int size);
    ~CSurveyPoint() override = default;

    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CChartViewBase* pView) override;
    void OnLButtonDown(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void OnLButtonUp(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void OnMouseMove(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void GetBounds(double* minX, double* minY, double* maxX, double* maxY) override;

    // The client point lies within 4 pixels left/above or 3 right/below of the anchor.
    BOOL HitTest(int x, int y, CChartViewBase* pView);
    BOOL DeleteIfInRect(CChartViewBase* pView, CRect rect);
    void DrawName(CDC* pDC, int px, int py);
    void WriteText(FILE* fp) const;

    double m_dX = 0.0;  // north
    double m_dY = 0.0;  // east
    CString m_strName;
    BOOL m_bShowName = FALSE;
    int m_nSize = 10;
    COLORREF m_crPoint = RGB(255, 0, 0);

private:
    void DrawSymbol(CDC* pDC, CPoint at);
};
