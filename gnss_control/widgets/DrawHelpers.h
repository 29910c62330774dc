// GDI helpers for hosts that draw their own screens: arrows, a north mark, survey point symbols,
// small text and a scale bar.
#pragma once

#include "PlatformUi.h"

struct tARROWSTRUCT {
    int nWidth;      // arrowhead width, pixels
    float fTheta;    // arrowhead angle, radians
    bool bFill;
};

// The world extent a view shows; the scale bar uses its x extent.
struct CRectRange {
    double dMinX = 0, dMinY = 0, dMaxX = 0, dMaxY = 0;
    double Width() const { return dMaxX - dMinX; }
    double Height() const { return dMaxY - dMinY; }
};

void ArrowTo(CDC* pDC, int x1, int y1, int x2, int y2, tARROWSTRUCT* pArrow);
void ArrowTo(CDC* pDC, POINT* pFrom, POINT* pTo, tARROWSTRUCT* pArrow);
// A black arrowhead with its tip at (x, y); azimuth in radians clockwise from screen up.
void vDrawArrowHead(CDC* pDC, int x, int y, double dAzimuth);
void vDrawCompass(CDC* pDC);
void vDrawStakePt(CDC* pDC, int x, int y);
void vDrawGPSPt(CDC* pDC, int x, int y);
void vExtTextOut(int x, int y, CString text, CDC* pDC, CRectRange* pRange);
// The label of a scale bar of this ground length in metres ("" beyond 10000 km).
CString strRulerLabel(double dMetres);
void DrawRuler(CDC* pDC, CRectRange* pRange, CRect* pClient);
void DrawRuler(CDC* pDC, int x, int y, int w, int h, const char* text);
