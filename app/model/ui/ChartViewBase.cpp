/*
 * Converts points and lengths between survey metres and client pixels with a map window fetched
 * anew from the derived view, so a pan or zoom takes effect at the next call. Repaint requests go
 * to the view's window.
 */
#include "ChartViewBase.h"

CPoint CChartViewBase::WorldToScreen(double x, double y) const {
    MapWindow mw;
    GetMapWindow(&mw);
    return MapWorldToScreen(mw, x, y);
}

int CChartViewBase::WorldToScreenLength(double metres) const {
    MapWindow mw;
    GetMapWindow(&mw);
    return MapWorldToScreenLength(mw, metres);
}

void CChartViewBase::ScreenToWorld(int px, int py, double* x, double* y) const {
    MapWindow mw;
    GetMapWindow(&mw);
    MapScreenToWorld(mw, px, py, x, y);
}

double CChartViewBase::ScreenToWorldLength(int pixels) const {
    MapWindow mw;
    GetMapWindow(&mw);
    return MapScreenToWorldLength(mw, pixels);
}

void CChartViewBase::RefreshView() {
    // Without a window the request is dropped.
    if (CWnd* wnd = GetChartWnd()) wnd->Invalidate();
}

void CChartViewBase::InvalidateChartRect(const RECT& rect, BOOL erase) {
    if (CWnd* wnd = GetChartWnd()) wnd->InvalidateRect(&rect, erase);
}
