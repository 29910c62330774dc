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
    // Loads the file into the store. A file that ends inside a section (cut short) loads what came
    // before its end and returns 1; IsTruncated then tells that the drawing is incomplete.
    int LoadDxfFile(const char* path, HWND progress);
    // 1 when the last LoadDxfFile met a file cut short (the caller should tell the user that the
    // drawing is incomplete), 0 otherwise and before any load.
    int IsTruncated();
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
    int m_bTruncated = 0;
};
