// The chart's polyline: a designed survey line, a ship track or an axis line, with its name,
// vertex numbers and track circles, its vertex editing, hit-tests, project-file record and text
// block. Also the current scan-line segment that the navigation displays steer along.
#pragma once

#include "FloatPoint.h"
#include "Graph.h"

#include <cstdio>

// The current scan-line segment (start x, y, end x, y; x north, y east) and its azimuth in degrees.
struct ScanLine {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    bool chosen = false;  // a line or a point was picked to steer along
};
extern ScanLine g_ScanLine;
extern double g_dLineAzimuth;

class CPline : public CGraph {
    DECLARE_SERIAL(CPline)
public:
    enum { kPlanned = 0, kTrack = 1, kAxis = 2 };

    CPline();
    CPline(COLORREF colour, int width, int style);
    ~CPline() override = default;

    void Serialize(CArchive& ar) override;
    void Draw(CDC* pDC, CChartViewBase* pView) override;
    void OnLButtonDown(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void OnLButtonUp(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void OnMouseMove(CDC* pDC, CChartViewBase* pView, int x, int y) override;
    void Reset() override;
    void DrawHandles(CDC* pDC, CChartViewBase* pView) override;
    void GetBounds(double* minX, double* minY, double* maxX, double* maxY) override;
    // Index i of the end vertex of the segment under the client point (segment i runs from vertex
    // i-1 to i, segment 0 from the last vertex to vertex 0); -1 when none.
    virtual int HitSegment(int x, int y, CChartViewBase* pView);

    int SetEndIndex();
    CFloatPoint FirstVertex();
    CFloatPoint LastVertex();
    int GetVertexCount() const { return static_cast<int>(m_arrVertex.GetSize()); }

    double GetLength() const;
    double GetArea() const;
    // index < 0 moves every vertex; z is kept.
    void Move(double dx, double dy, int index);
    static void SetScanLine(double x1, double y1, double x2, double y2);
    void ShowAsScanLine();

    // First vertex within 4 pixels left/above and 3 pixels right/below of the point; -1 when none.
    int HitVertex(CPoint point, CChartViewBase* pView);
    void AddVertex(CDC* pDC, CChartViewBase* pView, double x, double y, double z);
    // Removes vertex index (1..count-1, the line keeping at least one) and returns the screen point
    // of the vertex before it; otherwise nothing is removed and the last vertex's screen point is
    // returned.
    CPoint RemoveVertex(CChartViewBase* pView, int index);
    void DeleteVerticesInRect(CChartViewBase* pView, CRect rect);
    BOOL DeleteIfInRect(CChartViewBase* pView, CRect rect);

    void WriteText(FILE* fp) const;

    int m_nEndIndex = 0;
    CString m_strName;
    BOOL m_bClosed = FALSE;
    BOOL m_bNumbering = FALSE;
    BOOL m_bShowName = FALSE;
    BOOL m_bCurrent = TRUE;  // carries the name of the survey line being recorded
    CString m_strSecond;
    CArray<CFloatPoint, const CFloatPoint&> m_arrVertex;
    int m_nKind = kPlanned;

private:
    CPoint ScreenOf(CChartViewBase* pView, int index) const;
    // Screen ends of the segments touching vertex index (-1 when the vertex has no such neighbour).
    void Neighbours(int index, int* prev, int* next) const;
    void DrawMovedVertex(CDC* pDC, CChartViewBase* pView, CPoint at);
};
