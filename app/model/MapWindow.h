// The chart's world-to-screen record and the mapping it defines. Survey x is north and y east
// (metres); pixel x grows to the right and pixel y downwards, so north is up.
//
// Header-only: the chart objects and the subsystems draw through it without linking anything.
#pragma once

#include "PlatformCore.h"

struct MapWindow {
    RECT rcClient{0, 0, 1024, 768};  // client rectangle the record was made for
    double dMinY = 0.0;              // east at the left edge
    double dMaxX = 768.0;            // north at the top edge
    double dMaxY = 1024.0;           // east at the right edge
    double dMinX = 0.0;              // north at the bottom edge
    double dFactor1 = 1.0;
    double dFactor2 = 1.0;
    double dZoom = 1.0;              // pixels per metre

    // Pixels per metre.
    double Scale() const { return dZoom * dFactor1 * dFactor2; }
};

// The record of a fresh chart: one pixel per metre, survey origin at the bottom-left corner.
// A null rectangle means 0, 0, 1024, 768.
inline MapWindow MakeInitialMapWindow(const RECT* rcClient) {
    MapWindow mw;
    mw.rcClient = rcClient ? *rcClient : RECT{0, 0, 1024, 768};
    mw.dMinY = 0.0;
    mw.dMinX = 0.0;
    mw.dMaxY = static_cast<double>(mw.rcClient.right - mw.rcClient.left);
    mw.dMaxX = static_cast<double>(mw.rcClient.bottom - mw.rcClient.top);
    mw.dFactor1 = mw.dFactor2 = mw.dZoom = 1.0;
    return mw;
}

// Truncation toward zero, once per coordinate, after the multiplication.
inline CPoint MapWorldToScreen(const MapWindow& mw, double x, double y) {
    const double k = mw.Scale();
    return CPoint(mw.rcClient.left + static_cast<int>(k * (y - mw.dMinY)),
                  mw.rcClient.bottom - static_cast<int>(k * (x - mw.dMinX)));
}

inline int MapWorldToScreenLength(const MapWindow& mw, double metres) {
    return static_cast<int>(mw.Scale() * metres);
}

inline void MapScreenToWorld(const MapWindow& mw, int px, int py, double* x, double* y) {
    const double k = mw.Scale();
    if (y) *y = (px - mw.rcClient.left) / k + mw.dMinY;
    if (x) *x = (mw.rcClient.bottom - py) / k + mw.dMinX;
}

inline double MapScreenToWorldLength(const MapWindow& mw, int pixels) { return pixels / mw.Scale(); }

// The record fitted to a client area of width x height: the near edges and the zoom are kept,
// the far edges follow from them (what the view's ApplyMapWindow stores).
inline MapWindow FitMapWindowToClient(MapWindow mw, int width, int height) {
    mw.rcClient = RECT{0, 0, width, height};
    const double k = mw.Scale();
    mw.dMaxY = mw.dMinY + width / k;
    mw.dMaxX = mw.dMinX + height / k;
    return mw;
}
