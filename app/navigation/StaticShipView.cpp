/*
 * Scales a ship shape to a control in whole pixels per ship unit and draws it. FitShipPreview
 * turns the bounds of outline, segments and circles into a scale and an origin, and
 * DrawShipPreview maps the points through them. The control is erased to white; painting then
 * reads the file and draws m_Shape, which lasts between paints so that a failed reading falls back
 * on the last good shape.
 */
#include "StaticShipView.h"

#include <algorithm>

ShipPreviewFit FitShipPreview(const ShipShape& shape, int width, int height) {
    ShipPreviewFit fit;
    bool any = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    // The first point sets all four bounds; starting from the zeros would stretch a shape between
    // x 100 and 110 back to 0.
    auto take = [&](double x, double y) {
        if (!any) {
            minX = maxX = x;
            minY = maxY = y;
            any = true;
            return;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    };
    for (INT_PTR k = 0; k < shape.outline.GetSize(); ++k) take(shape.outline[k].x, shape.outline[k].y);
    for (POSITION pos = shape.lines.GetHeadPosition(); pos;) {
        const ship_line& l = shape.lines.GetNext(pos);
        take(l.x1, l.y1);
        take(l.x2, l.y2);
    }
    for (POSITION pos = shape.circles.GetHeadPosition(); pos;) {
        const ship_circle& c = shape.circles.GetNext(pos);
        take(c.cx - c.r, c.cy - c.r);
        take(c.cx + c.r, c.cy + c.r);
    }
    if (!any) return fit;

    const int usableW = width - 16;
    const int usableH = height - 16;
    const int extentX = static_cast<int>(maxX - minX);
    const int extentY = static_cast<int>(maxY - minY);
    // -1 means no axis has given a scale yet; the smaller one wins so that both axes fit. A 10 by
    // 40 shape in 116 x 116 pixels has 100 usable each way: 10 for x, 2 for y, so 2. More units
    // than pixels give 0 and no fit.
    int scale = -1;
    if (extentX > 0) scale = usableW / extentX;
    if (extentY > 0) scale = scale < 0 ? usableH / extentY : std::min(scale, usableH / extentY);
    if (scale <= 0) return fit;
    fit.valid = true;
    fit.scale = scale;
    fit.minX = minX;
    fit.minY = minY;
    return fit;
}

void DrawShipPreview(CDC* pDC, const ShipShape& shape, int width, int height) {
    const ShipPreviewFit fit = FitShipPreview(shape, width, height);
    if (!fit.valid) return;
    CPen pen(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = pDC->SelectObject(&pen);
    const INT_PTR n = shape.outline.GetSize();
    if (n > 0) {
        const CPoint first = fit.Map(shape.outline[0].x, shape.outline[0].y);
        pDC->MoveTo(first);
        for (INT_PTR k = 1; k < n; ++k) pDC->LineTo(fit.Map(shape.outline[k].x, shape.outline[k].y));
        pDC->LineTo(first);
    }
    // Without the null brush, Ellipse would fill the circles over the lines already drawn.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    for (POSITION pos = shape.lines.GetHeadPosition(); pos;) {
        const ship_line& l = shape.lines.GetNext(pos);
        pDC->MoveTo(fit.Map(l.x1, l.y1));
        pDC->LineTo(fit.Map(l.x2, l.y2));
    }
    for (POSITION pos = shape.circles.GetHeadPosition(); pos;) {
        const ship_circle& c = shape.circles.GetNext(pos);
        const CPoint centre = fit.Map(c.cx, c.cy);
        const int r = static_cast<int>(fit.scale * c.r);
        pDC->Ellipse(centre.x - r, centre.y - r, centre.x + r, centre.y + r);
    }
    if (oldBrush) pDC->SelectObject(oldBrush);
    // The pen must leave the context before the local CPen is destroyed at the return.
    pDC->SelectObject(oldPen);
}

BEGIN_MESSAGE_MAP(CStaticShipView, CStatic)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CStaticShipView::OnEraseBkgnd(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    return TRUE;
}

void CStaticShipView::OnPaint() {
    CPaintDC dc(this);
    ShipShape read;
    if (ReadShipFile(m_strPath, read)) m_Shape = read;  // an unreadable file keeps what was shown
    CRect window;
    GetWindowRect(&window);
    DrawShipPreview(&dc, m_Shape, window.Width(), window.Height());
}
