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

    // Tool state (0 none, 1 designed line, 2 measuring point, 3 label, 4 edit, 5 pan, 6 zoom
    // window, 10 distance, 11 area) and its sub-state.
    int m_nTool = 0;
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
