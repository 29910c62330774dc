// The exported drawing class of the DXF library: one object holds one drawing, loaded from an
// ASCII DXF file, drawn into a device context through a zoomable view and saved again.
#pragma once

#include "Types.h"

struct DrawingStore;

// Progress of LoadDxfFile and SaveDxfFile, sent to the window they are given:
// wParam = percentage done (0 first, 100 last), lParam = 0.
#ifndef WM_DXF_PROGRESS
#define WM_DXF_PROGRESS (0x0400 + 1)
#endif

// The view through which the drawing is drawn; exchanged whole by Get/SetZoomParameter.
struct tag_VIEW {
    int nDraw;             // 1 while the store is live; nothing is drawn while 0
    RECT rcWindow;         // window rectangle in device pixels; drawing is clipped to it
    double dOriginX;       // world x at the left edge
    double dOriginY;       // world y at the bottom edge
    double dCornerX;       // world x at the right edge (derived)
    double dCornerY;       // world y at the top edge (derived)
    double dPixelsPerUnit; // base scale in pixels per drawing unit
    double dZoom;          // zoom factor multiplying the base scale
};

// The drawing's extents: largest y, smallest x, smallest y, largest x.
struct tag_REALRECT {
    double dTop;
    double dLeft;
    double dBottom;
    double dRight;
};

using HWND = struct HWND__*;
using HDC = struct HDC__*;

class SUITE_EXPORT CDxfDraw {
public:
    CDxfDraw();
    ~CDxfDraw();
    // A copy gets a store of its own with the same content, so destroying either leaves the
    // other intact.
    CDxfDraw(const CDxfDraw& other);
    CDxfDraw& operator=(const CDxfDraw& other);

    int Create();
    int Destroy();
    int IsOpen();
    int IsLoad();
    int LoadDxfFile(const char* path, HWND progress);
    int SaveDxfFile(const char* path, HWND progress);
    int Draw(HDC dc);
    int InitZoomView(int left, int top, int width, int height);
    double GetZoomLevel();
    int SetZoomLevel(double zoom);
    int GetZoomParameter(tag_VIEW* view);
    int SetZoomParameter(tag_VIEW* view);
    int GetZoomBound(tag_REALRECT* bound);
    int SetZoomExtents();

private:
    DrawingStore* m_hStore = nullptr;
    int m_bLoad = 0;
};
