// The exported drawing class of the DXF library: one object holds one drawing, loaded from an
// ASCII DXF file, drawn into a device context through a zoomable view and saved again.
#pragma once

#include "DxfTypes.h"
#include "Handles.h"

struct DrawingStore;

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
    // Loads the file into the store. A file cut short (no 0 EOF at its end) loads what came before
    // its end, and a damaged one (a line lost or repeated) all but the items the damage fell in;
    // both return 1, and IsTruncated or IsDamaged then tells that the drawing is incomplete.
    int LoadDxfFile(const char* path, HWND progress);
    // 1 when the last LoadDxfFile met a file cut short (the caller should tell the user that the
    // drawing is incomplete), 0 otherwise and before any load.
    int IsTruncated();
    // 1 when the last LoadDxfFile skipped damaged items (the caller should tell the user that the
    // drawing is incomplete), 0 otherwise and before any load.
    int IsDamaged();
    int SaveDxfFile(const char* path, HWND progress);
    int Draw(HDC dc);
    // The colour Draw gives colour index 7 (white or black in CAD programs, whichever stands out
    // from the background) and index 0 where nothing gives a colour: white until set. A caller
    // drawing on a light background sets black.
    void SetForeground(COLORREF colour);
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
    int m_bTruncated = 0;
    int m_bDamaged = 0;
    COLORREF m_crForeground = 0xFFFFFF;
};
