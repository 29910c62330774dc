// What the chart objects need of the chart view that draws and edits them: the mapping between
// survey metres and client pixels (read afresh from the document's map window at every call), the
// view's window, and the tool state that the objects' mouse handlers read and write.
//
// The chart view derives from this beside its window class, so these members are the view's own
// (CBrelmontView::WorldToScreen, CBrelmontView::m_nTool, ...).
#pragma once

#include "MapWindow.h"
#include "PlatformUi.h"

class CGraph;


// The chart's mouse tools as m_nTool keeps them (the numbers are the program's own; 7 to 9 are
// not used).
enum ChartTool : int {
    kToolNone = 0,
    kToolLine = 1,         // a designed line
    kToolPoint = 2,        // a measuring point
    kToolLabel = 3,
    kToolEdit = 4,         // moving and editing objects and vertices
    kToolPan = 5,
    kToolZoomWindow = 6,
    kToolDistance = 10,
    kToolArea = 11,
};

class CChartViewBase {
public:
    virtual ~CChartViewBase() = default;

    // The document's map window.
    virtual void GetMapWindow(MapWindow* out) const = 0;
    // The view's window: owner of the objects' message boxes, repainted by their edits.
    virtual CWnd* GetChartWnd() = 0;
    // Number of the next recorded fix, written beside a numbered track vertex.
    virtual int GetFixNumber() const = 0;

    CPoint WorldToScreen(double x, double y) const;
    int WorldToScreenLength(double metres) const;
    void ScreenToWorld(int px, int py, double* x, double* y) const;
    double ScreenToWorldLength(int pixels) const;

    // Repaints the whole view.
    void RefreshView();
    void InvalidateChartRect(const RECT& rect, BOOL erase);

    // Tool state (a ChartTool) and its sub-state.
    int m_nTool = kToolNone;
    int m_nToolStep = 0;
    int m_nWorkMode = 0;     // 1 measurement, 2 drawing, 3 demo
    int m_bDragging = 0;     // presses counted since the tool was chosen
    CGraph* m_pCurGraph = nullptr;
    CPoint m_ptDown;
    CPoint m_ptLast;
    int m_nHitVertex = -1;
    // An object already took the current click; the press handler clears both at every press.
    BOOL m_bClickTaken = FALSE;
    BOOL m_bRedrawCurrent = FALSE;
};
