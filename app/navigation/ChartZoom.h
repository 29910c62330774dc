// Zoom and pan of the chart's map window: the operations change the near edges (dMinY, dMinX)
// and the zoom; the far edges follow when the record is fitted to the client area.
#pragma once

#include "MapWindow.h"

// Bounds of the zoom in pixels per metre: one pixel is at most 100 km and at least 0.1 mm.
constexpr double kMinChartZoom = 1e-5;
constexpr double kMaxChartZoom = 1e4;

inline double ClampChartZoom(double zoom) {
    if (!(zoom >= kMinChartZoom)) return kMinChartZoom;  // NaN too
    if (zoom > kMaxChartZoom) return kMaxChartZoom;
    return zoom;
}

// Zoom keeping the world point under an anchor pixel in place; ax is measured from the client's
// left edge, ay from its bottom edge.
inline MapWindow ZoomMapAboutPoint(MapWindow mw, double newZoom, double ax, double ay) {
    const double k0 = mw.Scale();
    mw.dZoom = ClampChartZoom(newZoom);
    const double k1 = mw.Scale();
    mw.dMinY += ax / k0 - ax / k1;
    mw.dMinX += ay / k0 - ay / k1;
    return mw;
}

// Moves the chart content by a mouse drag of (dx, dy) pixels (y down): the content follows.
inline MapWindow PanMapWindow(MapWindow mw, int dx, int dy) {
    const double k = mw.Scale();
    const double ex = dx / k, ny = dy / k;
    mw.dMinY -= ex;
    mw.dMaxY -= ex;
    mw.dMaxX += ny;
    mw.dMinX += ny;
    return mw;
}

// Fits the survey rectangle (north minN..maxN, east minE..maxE) centred into a client area of
// width x height, 10 pixels from the edges along the tighter axis (no margin when the area is
// 20 pixels or less along that axis). FALSE, record unchanged, for an empty rectangle or area.
inline bool FitMapToRect(MapWindow& mw, double minN, double minE, double maxN, double maxE, int width, int height) {
    if (!(maxN > minN) || !(maxE > minE) || width <= 0 || height <= 0) return false;
    const double usableH = height > 20 ? height - 20 : height;
    const double usableW = width > 20 ? width - 20 : width;
    const double factors = mw.dFactor1 * mw.dFactor2;
    const double zoomN = usableH / (maxN - minN) / factors;
    const double zoomE = usableW / (maxE - minE) / factors;
    mw.dZoom = ClampChartZoom(zoomN < zoomE ? zoomN : zoomE);
    const double k = mw.Scale();
    mw.dMinY = minE - (width / k - (maxE - minE)) / 2.0;
    mw.dMinX = minN - (height / k - (maxN - minN)) / 2.0;
    return true;
}
