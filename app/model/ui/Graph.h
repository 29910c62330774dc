// The serializable base of every chart object (designed and track lines, survey points, labels):
// pen, edit and drag flags, the virtual operations through which the chart view draws, hit-tests
// and drags an object, and the common head of each object in the project file.
#pragma once

#include "ChartViewBase.h"
#include "PlatformCore.h"
#include "PlatformUi.h"

class CGraph : public CObject {
    DECLARE_SERIAL(CGraph)
public:
    CGraph();
    CGraph(COLORREF colour, short width, short style);
    ~CGraph() override = default;

    void Serialize(CArchive& ar) override;
    virtual void Draw(CDC* pDC, CChartViewBase* pView);
    virtual void OnLButtonDown(CDC* pDC, CChartViewBase* pView, int x, int y);
    virtual void OnLButtonUp(CDC* pDC, CChartViewBase* pView, int x, int y);
    virtual void OnMouseMove(CDC* pDC, CChartViewBase* pView, int x, int y);
    // Nothing calls it; kept for its place among the operations.
    virtual void OnLButtonDblClk(CDC* pDC, CChartViewBase* pView, int x, int y);
    // The defaults of every field but the reserved ones and the hit fields.
    virtual void Reset();
    virtual void DrawHandles(CDC* pDC, CChartViewBase* pView);
    // Red square of half-size `size` around (x, y) under the given mode; only while the edit
    // flag is set.
    virtual void DrawEditMark(CDC* pDC, int x, int y, int size, int rop2);
    // Widens the given bounds by the object's extent (x north, y east).
    virtual void GetBounds(double* minX, double* minY, double* maxX, double* maxY);

    BOOL IsDeleted() const { return m_bDeleted; }

    // Shared by the objects that stand at one point.
    static void ExtendBounds(double x, double y, double* minX, double* minY, double* maxX, double* maxY);
    // Within four pixels of the point's place on the screen.
    static BOOL HitsPoint(double wx, double wy, int x, int y, CChartViewBase* pView);
    // Marks the object deleted when its point lies in the screen rectangle; TRUE when it did.
    BOOL DeleteIfPointInRect(double wx, double wy, CChartViewBase* pView, CRect rect);

    COLORREF m_crColor = 0;
    COLORREF m_crFill = 0;
    short m_nPenStyle = 0;
    short m_nPenWidth = 1;
    LONG m_nReservedA = 0;
    short m_nReservedB = 0;
    BOOL m_bDeleted = FALSE;
    BOOL m_bEdit = FALSE;
    int m_nDrawMode = R2_COPYPEN;  // ROP2 of the object's own drawing
    int m_nHitIndex = -1;
    POINT m_ptHit{0, 0};
    POINT m_ptFirst{0, 0};   // scratch points of the lines' hit-tests and drag drawing
    POINT m_ptSecond{0, 0};
    BOOL m_bDragging = FALSE;
};
