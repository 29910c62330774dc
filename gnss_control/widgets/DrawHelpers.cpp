/*
 * Draws arrows, survey symbols, small text and a scale bar into a device context supplied by the
 * caller. The shorter overloads reduce their input to the longer ones: the integer arrow builds
 * two points, and the ranged ruler turns a ground extent into a position, a size and a label.
 * Pens, brushes, fonts and modes changed on the way are put back before returning, so a local GDI
 * object is no longer selected when it is destroyed.
 */
#include "DrawHelpers.h"

#include "CurrentSystem.h"

#include <cmath>

void ArrowTo(CDC* pDC, int x1, int y1, int x2, int y2, tARROWSTRUCT* pArrow) {
    POINT from {x1, y1}, to {x2, y2};
    ArrowTo(pDC, &from, &to, pArrow);
}

void ArrowTo(CDC* pDC, POINT* pFrom, POINT* pTo, tARROWSTRUCT* pArrow) {
    const double dx = pTo->x - pFrom->x, dy = pTo->y - pFrom->y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return;  // no direction to draw a head in
    const double nx = -dy, ny = dx;  // left normal
    // th and ta are fractions of the shaft, so multiplying them by the unscaled dx and dy gives
    // pixels. From (10,20) to (90,20) with width 10 and angle pi/6, th is 0.0625 and ta about
    // 0.2165: the base lands near x = 72.7 and the wings 5 pixels to either side.
    const double th = pArrow->nWidth / (2.0 * length);
    const double ta = pArrow->nWidth / (length * std::tan(pArrow->fTheta));
    const double bx = pTo->x - ta * dx, by = pTo->y - ta * dy;
    POINT base {static_cast<LONG>(bx), static_cast<LONG>(by)};
    POINT left {static_cast<LONG>(bx + th * nx), static_cast<LONG>(by + th * ny)};
    POINT right {static_cast<LONG>(bx - th * nx), static_cast<LONG>(by - th * ny)};
    if (pArrow->bFill) {
        pDC->MoveTo(*pFrom);
        pDC->LineTo(*pTo);
        POINT head[3] = {*pTo, left, right};
        CBrush black(RGB(0, 0, 0));
        CBrush* old = pDC->SelectObject(&black);
        pDC->Polygon(head, 3);
        pDC->SelectObject(old);
    } else {
        pDC->MoveTo(*pFrom);
        pDC->LineTo(base);
        pDC->LineTo(left);
        pDC->LineTo(*pTo);
        pDC->LineTo(right);
        pDC->LineTo(base);
        // The outline ended at the base; this leaves the current position at the tip, as the
        // filled branch does.
        pDC->MoveTo(*pTo);
    }
}

void vDrawArrowHead(CDC* pDC, int x, int y, double dAzimuth) {
    // Both sides are 20 pixels long and lie 0.2 radians off the axis. For the tip (20,5) and
    // azimuth 0 the casts give (16,24) and (23,24).
    POINT head[3] = {
        {x, y},
        {static_cast<LONG>(x - 20 * std::sin(dAzimuth + 0.2)), static_cast<LONG>(y + 20 * std::cos(dAzimuth + 0.2))},
        {static_cast<LONG>(x - 20 * std::sin(dAzimuth - 0.2)), static_cast<LONG>(y + 20 * std::cos(dAzimuth - 0.2))},
    };
    // R2_BLACK paints outline and fill black whatever pen and brush are selected.
    const int oldRop = pDC->SetROP2(R2_BLACK);
    pDC->Polygon(head, 3);
    pDC->SetROP2(oldRop);
}

void vDrawCompass(CDC* pDC) {
    POINT left[3] = {{22, 1}, {14, 30}, {22, 20}};
    POINT right[3] = {{22, 1}, {22, 20}, {30, 30}};
    CBrush teal(RGB(0, 0x80, 0x80));  // 0x808000
    CBrush* old = pDC->SelectObject(&teal);
    pDC->Polygon(left, 3);
    pDC->SelectObject(old);
    // The right half takes the brush the caller had selected, so the teal one must be out again by
    // now.
    pDC->Polygon(right, 3);
    pDC->TextOut(5, 0, CString(nGetLang() == 0 ? "北" : "N"));
}

void vDrawStakePt(CDC* pDC, int x, int y) {
    CPen pen(PS_SOLID, 1, 0x10000);
    CPen* old = pDC->SelectObject(&pen);
    // Without the null brush each ellipse would be filled and the symbol would not be hollow.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Ellipse(x - 8, y - 8, x + 8, y + 8);
    pDC->Ellipse(x - 5, y - 5, x + 5, y + 5);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(old);
}

void vDrawGPSPt(CDC* pDC, int x, int y) {
    CPen pen(PS_SOLID, 1, 0x10000);
    CPen* old = pDC->SelectObject(&pen);
    // LineTo leaves out its end pixel, so around x = 20 the arm covers 12 to 27.
    pDC->MoveTo(x - 8, y);
    pDC->LineTo(x + 8, y);
    pDC->MoveTo(x, y - 8);
    pDC->LineTo(x, y + 8);
    pDC->SelectObject(old);
}

void vExtTextOut(int x, int y, CString text, CDC* pDC, CRectRange* /*pRange*/) {
    CFont font;
    font.CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                    NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_ROMAN, "Times New Roman");
    CFont* old = pDC->SelectObject(&font);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->TextOut(x, y, text);
    pDC->SetBkMode(mode);
    pDC->SelectObject(old);
}

CString strRulerLabel(double dMetres) {
    CString label;
    const double mm = std::floor(dMetres * 1000 + 0.5);
    if (mm < 1000) {
        label.Format("%.0lfmm", mm);
        return label;
    }
    const double m = std::floor(dMetres + 0.5);
    if (m < 1000) {
        label.Format("%.0lfm", m);
        return label;
    }
    const double km = std::floor(dMetres / 1000 + 0.5);
    if (km < 10000) label.Format("%.0lfKm", km);
    return label;
}

void DrawRuler(CDC* pDC, CRectRange* pRange, CRect* pClient) {
    if (!pRange || !pClient || pClient->Width() <= 0) return;
    // The ground length under a 60-pixel bar: 120 m across 240 pixels gives 30 m.
    const double ground = pRange->Width() / pClient->Width() * 60;
    DrawRuler(pDC, pClient->Width() - 64, pClient->Height() - 24, 60, 20, strRulerLabel(ground));
}

void DrawRuler(CDC* pDC, int x, int y, int w, int h, const char* text) {
    pDC->MoveTo(x, y + h / 2);
    pDC->LineTo(x, y + h);
    pDC->MoveTo(x + w, y + h / 2);
    pDC->LineTo(x + w, y + h);
    // LineTo stops one pixel short, hence the extra 1 that brings the bar under the right tick.
    for (int row = y + h - 3; row <= y + h; ++row) {  // the 4-pixel bar with the current pen
        pDC->MoveTo(x, row);
        pDC->LineTo(x + w + 1, row);
    }
    // The label box ends above the bar's first row, so the text stays clear of it.
    CRect label(x, y, x + w, y + h - 4);
    const int mode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, -1, &label, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    pDC->SetBkMode(mode);
}
