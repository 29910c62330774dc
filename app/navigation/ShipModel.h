// The survey boat as the chart draws it: an outline in the ship's frame, turned by the heading
// and placed at the current position. Everything is drawn with R2_NOTXORPEN, so drawing the same
// ship twice removes it; the ship update moves the ship that way.
#pragma once

#include "ChartViewBase.h"
#include "PlatformUi.h"
#include "ShipShape.h"

class ShipModel {
public:
    ShipModel();                          // the built-in hull
    explicit ShipModel(CString path);     // the built-in hull, then LoadFromFile(path)

    void SetDefault();
    // Replaces the outline, segments and circles with the file's; FALSE, model unchanged, when
    // the file cannot be opened.
    BOOL LoadFromFile(CString path);

    // Heading in degrees, clockwise from north; north and east are survey metres.
    void Draw(CDC* pDC, CChartViewBase* view, double north, double east, double heading) const;
    // Survey point (x north, y east) of the ship point (x starboard, y forward).
    CFloatPoint TransformPoint(CChartViewBase* view, double x, double y, double north, double east,
                               double heading) const;
    // A 1-pixel line between two survey points, inverting (the navigation line).
    static void DrawLine(CDC* pDC, CChartViewBase* view, double north1, double east1, double north2,
                         double east2, int penStyle, COLORREF colour);

    double m_dScale = 1.0;
    COLORREF m_crColor = 255;
    int m_nWidth = 1;
    // 0: coordinates are metres; above 0 (screen and fixed size): coordinates are pixels.
    int m_nSizeMode = 0;
    ShipShape m_Shape;

private:
    double ShipLength(CChartViewBase* view, double value) const;
};

// A circle of radius metres around a survey point, hollow, inverting (navigation target circles).
void DrawNavCircle(CDC* pDC, CChartViewBase* view, double north, double east, double radius, int penStyle,
                   COLORREF colour);
