// The boat editor's drawing surface: a rectangle of the dialog with its centre at the ship's
// reference point, starboard to the right and the bow up, at a zoom in pixels per ship unit.
#pragma once

#include "FloatPoint.h"
#include "PlatformUi.h"

struct ShipEditorSurface {
    CRect rect;
    double zoom = 1.0;

    CPoint Centre() const { return CPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2); }
    CPoint ToPixel(double x, double y) const {
        const CPoint c = Centre();
        return CPoint(c.x + static_cast<int>(zoom * x), c.y - static_cast<int>(zoom * y));
    }
    void ToShip(int px, int py, double* x, double* y) const {
        const CPoint c = Centre();
        *x = (px - c.x) / zoom;
        *y = (c.y - py) / zoom;
    }
    // Whether one more zoom-in step (x 1.2) keeps every outline point on the surface.
    bool AllowsZoomIn(const CArray<CFloatPoint>& outline) const;
};
