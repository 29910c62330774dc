/*
 * Tests the outline at 1.2 times the zoom against half the rectangle: at zoom 5 a point at y 30
 * lands 180 pixels out, so a half-height of 179 refuses it.
 */
#include "ShipEditorSurface.h"

#include <cmath>

bool ShipEditorSurface::AllowsZoomIn(const CArray<CFloatPoint>& outline) const {
    const int halfW = rect.Width() / 2;
    const int halfH = rect.Height() / 2;
    const double next = 1.2 * zoom;
    for (INT_PTR k = 0; k < outline.GetSize(); ++k) {
        if (static_cast<int>(std::fabs(next * outline[k].x)) > halfW) return false;
        if (static_cast<int>(std::fabs(next * outline[k].y)) > halfH) return false;
    }
    return true;
}
