/*
 * Holds the hull shape and draws it through the view: ship coordinates are scaled, turned by the
 * heading, moved to the survey position and then turned into pixels. Drawing inverts the pixels,
 * so a second Draw removes the ship only with the same position, heading, scale, view and shape;
 * change these after the removal, not before. The drawing functions put back the device context's
 * pen, brush and mix mode.
 */
#include "ShipModel.h"

#include <cmath>

namespace {

// SetPixel ignores the mix mode, so a lone pixel is drawn as a one-pixel line: that keeps it
// inverting like the rest of the ship, and a second drawing removes it too.
void InvertingPixel(CDC* pDC, CPoint p, COLORREF colour) {
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(p);
    // LineTo leaves out its end point, so exactly the pixel at p is drawn.
    pDC->LineTo(p.x + 1, p.y);
    pDC->SelectObject(old);
}

}  // namespace

ShipModel::ShipModel() { SetDefault(); }

ShipModel::ShipModel(CString path) {
    // Done first, so that a file that cannot be opened still leaves the built-in hull.
    SetDefault();
    LoadFromFile(path);
}

void ShipModel::SetDefault() {
    m_dScale = 1.0;
    m_crColor = 255;
    m_nWidth = 1;
    m_nSizeMode = 0;
    m_Shape.Clear();
    // The hull is 20 wide and 60 long with the bow at (0, 30); Draw closes it, so the first point
    // is not repeated.
    static const double hull[][2] = {{0, 30}, {-5, 15}, {-10, 0}, {-6, -30}, {6, -30}, {10, 0}, {5, 15}};
    for (const auto& p : hull) m_Shape.outline.Add(CFloatPoint(p[0], p[1], 0.0));
    m_Shape.lines.AddTail(ship_line{0, 30, 0, -30});
    m_Shape.lines.AddTail(ship_line{-10, 0, 10, 0});
    m_Shape.circles.AddTail(ship_circle{0, 0, 5});
}

BOOL ShipModel::LoadFromFile(CString path) { return ReadShipFile(path, m_Shape); }

double ShipModel::ShipLength(CChartViewBase* view, double value) const {
    const double v = m_dScale * value;
    // In pixel mode the scaled value is cut to whole pixels, then converted to a survey length, so
    // that the later conversion to the screen undoes it and the size does not follow the zoom: 5
    // at scale 1.5 is 7 pixels.
    if (m_nSizeMode > 0) return view->ScreenToWorldLength(static_cast<int>(v));
    return v;
}

CFloatPoint ShipModel::TransformPoint(CChartViewBase* view, double x, double y, double north, double east,
                                      double heading) const {
    const double theta = heading * M_PI / 180.0;
    const double a = ShipLength(view, x);
    const double b = ShipLength(view, y);
    const double c = std::cos(theta), s = std::sin(theta);
    // Turns clockwise: at heading 90 the cosine is 0 and the sine 1, so with lengths in metres at
    // scale 1 the bow point (0, 30) lands 30 east and the starboard point (10, 0) lands 10 south.
    return CFloatPoint(north + b * c - a * s, east + a * c + b * s, 0.0);
}

void ShipModel::Draw(CDC* pDC, CChartViewBase* view, double north, double east, double heading) const {
    if (!pDC || !view) return;
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(PS_SOLID, m_nWidth, m_crColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);

    InvertingPixel(pDC, view->WorldToScreen(north, east), m_crColor);

    auto screen = [&](double x, double y) {
        const CFloatPoint p = TransformPoint(view, x, y, north, east, heading);
        return view->WorldToScreen(p.x, p.y);
    };

    const INT_PTR n = m_Shape.outline.GetSize();
    if (n > 0) {
        const CPoint first = screen(m_Shape.outline[0].x, m_Shape.outline[0].y);
        pDC->MoveTo(first);
        for (INT_PTR k = 1; k < n; ++k) pDC->LineTo(screen(m_Shape.outline[k].x, m_Shape.outline[k].y));
        pDC->LineTo(first);
    }
    for (POSITION pos = m_Shape.lines.GetHeadPosition(); pos;) {
        const ship_line& l = m_Shape.lines.GetNext(pos);
        pDC->MoveTo(screen(l.x1, l.y1));
        pDC->LineTo(screen(l.x2, l.y2));
    }
    for (POSITION pos = m_Shape.circles.GetHeadPosition(); pos;) {
        const ship_circle& c = m_Shape.circles.GetNext(pos);
        const CPoint centre = screen(c.cx, c.cy);
        const int r = view->WorldToScreenLength(ShipLength(view, c.r));
        pDC->Ellipse(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
        InvertingPixel(pDC, centre, RGB(255, 0, 0));
    }

    // The pen must leave the device context before its destructor deletes it.
    pDC->SelectObject(oldPen);
    if (oldBrush) pDC->SelectObject(oldBrush);
    pDC->SetROP2(oldRop);
}

void ShipModel::DrawLine(CDC* pDC, CChartViewBase* view, double north1, double east1, double north2, double east2,
                         int penStyle, COLORREF colour) {
    if (!pDC || !view) return;
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    // GDI draws the dashed and dotted styles of such a pen only at width 1.
    CPen pen(penStyle, 1, colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(view->WorldToScreen(north1, east1));
    pDC->LineTo(view->WorldToScreen(north2, east2));
    pDC->SelectObject(oldPen);
    pDC->SetROP2(oldRop);
}

void DrawNavCircle(CDC* pDC, CChartViewBase* view, double north, double east, double radius, int penStyle,
                   COLORREF colour) {
    if (!pDC || !view) return;
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    CPen pen(penStyle, 1, colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    const CPoint c = view->WorldToScreen(north, east);
    // The radius is in metres already, so neither a ship's scale nor its size mode applies.
    const int r = view->WorldToScreenLength(radius);
    pDC->Ellipse(c.x - r, c.y - r, c.x + r, c.y + r);
    pDC->SelectObject(oldPen);
    if (oldBrush) pDC->SelectObject(oldBrush);
    pDC->SetROP2(oldRop);
}
