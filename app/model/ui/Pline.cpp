/*
 * Holds a line of world vertices (x north, y east) and lets the user draw, edit, measure and store
 * it. The mouse handlers follow the view's tool and step: a press finds a vertex or segment
 * through the hit tests, which leave their find in member fields, moves redraw the line from
 * there, and the release ends the drag. Most interactive drawing uses R2_NOTXORPEN, where drawing
 * the same thing twice restores the pixels, so each move first repeats the old figure and then
 * draws the new one. One scan line and its azimuth are shared by all lines as globals.
 */
#include "Pline.h"

#include "GraphDrawContext.h"
#include "PlaneGeometry.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CPline, CGraph, 1)

ScanLine g_ScanLine;
// In degrees clockwise from north; set together with g_ScanLine by SetScanLine.
double g_dLineAzimuth = 0.0;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

void DrawCircle(CDC* pDC, CPoint p, int radius) {
    CPen pen(PS_SOLID, 1, kBlack);
    CPen* oldPen = pDC->SelectObject(&pen);
    // The hollow brush keeps the line visible inside the circle.
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Ellipse(p.x - radius, p.y - radius, p.x + radius, p.y + radius);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void DrawNumber(CDC* pDC, CPoint p, int number) {
    CFont font;
    font.CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, FF_SWISS, "Arial");
    CFont* oldFont = pDC->SelectObject(&font);
    const COLORREF oldColor = pDC->SetTextColor(kRed);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CString text;
    text.Format("%d", number);
    pDC->TextOut(p.x + 2, p.y - 14, text, text.GetLength());
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    // The caller's font goes back before the local one is destroyed at the end of the function.
    pDC->SelectObject(oldFont);
}

void Segment(CDC* pDC, CPoint a, CPoint b) {
    pDC->MoveTo(a);
    pDC->LineTo(b);
}

void ReadVertex(CArchive& ar, CFloatPoint& p) {
    // A vertex is stored as the raw bytes of CFloatPoint, so a change to that type's layout
    // changes the file format.
    if (ar.Read(&p, sizeof p) != sizeof p) throw CArchiveException(CArchiveException::endOfFile);
}

}  // namespace

CPline::CPline() { Reset(); }

CPline::CPline(COLORREF colour, int width, int style)
    : CGraph(colour, static_cast<short>(width), static_cast<short>(style)) {
    // Reset puts the pen fields back to their defaults, so the colour, width and style given to
    // the base constructor are set once more after it.
    Reset();
    m_crColor = colour;
    m_nPenWidth = static_cast<short>(width);
    m_nPenStyle = static_cast<short>(style);
}

// Restores the flags, names and pen but leaves the vertices in place; a caller that wants an empty
// line must clear them itself.
void CPline::Reset() {
    CGraph::Reset();
    m_nEndIndex = 0;
    m_nKind = kPlanned;
    m_strName.Empty();
    m_bClosed = FALSE;
    m_bNumbering = FALSE;
    m_bShowName = FALSE;
    m_bCurrent = TRUE;
    m_strSecond.Empty();
}

int CPline::SetEndIndex() {
    // This is the vertex count, one past the last index: 3 for a line of three vertices.
    m_nEndIndex = GetVertexCount();
    return m_nEndIndex;
}

CFloatPoint CPline::FirstVertex() {
    // Asking for an end vertex also refreshes the stored end index, which is why these two methods
    // are not const. An empty line gives a default point.
    SetEndIndex();
    return m_arrVertex.IsEmpty() ? CFloatPoint() : m_arrVertex[0];
}

CFloatPoint CPline::LastVertex() {
    SetEndIndex();
    return m_arrVertex.IsEmpty() ? CFloatPoint() : m_arrVertex[m_arrVertex.GetSize() - 1];
}

// Adds the plane distances between successive vertices; z and the closing side of a closed line
// take no part. (0,0), (3,4), (3,10) gives 5 + 6 = 11.
double CPline::GetLength() const {
    double length = 0.0;
    for (INT_PTR i = 1; i < m_arrVertex.GetSize(); ++i)
        length += std::hypot(m_arrVertex[i].x - m_arrVertex[i - 1].x, m_arrVertex[i].y - m_arrVertex[i - 1].y);
    return length;
}

// Sums the signed trapezoids between each side and the lowest y. The corners (0,0), (0,2), (3,2),
// (3,0) give 0 + 6 + 0 + 0 = 6. Fewer than three vertices give 0.
double CPline::GetArea() const {
    const INT_PTR n = m_arrVertex.GetSize();
    if (n == 0) return 0.0;
    // Measuring from the lowest y does not change the sum over a closed ring, but it keeps the
    // terms small when the coordinates are large.
    double minY = m_arrVertex[0].y;
    for (INT_PTR i = 1; i < n; ++i) minY = std::min(minY, m_arrVertex[i].y);
    double sum = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
        const CFloatPoint& a = m_arrVertex[i];
        // The modulo joins the last vertex to the first, whether or not the line is flagged as
        // closed.
        const CFloatPoint& b = m_arrVertex[(i + 1) % n];
        sum += ((a.y + b.y) / 2.0 - minY) * (b.x - a.x);
    }
    // The sign depends on the direction in which the vertices run round the figure, so it is
    // dropped.
    return std::fabs(sum);
}

void CPline::GetBounds(double* minX, double* minY, double* maxX, double* maxY) {
    // An empty line leaves the caller's bounds as they were.
    for (INT_PTR i = 0; i < m_arrVertex.GetSize(); ++i) {
        const CFloatPoint& p = m_arrVertex[i];
        *minX = std::min(*minX, p.x);
        *minY = std::min(*minY, p.y);
        *maxX = std::max(*maxX, p.x);
        *maxY = std::max(*maxY, p.y);
    }
}

void CPline::Move(double dx, double dy, int index) {
    // A negative index moves the whole line; an index past the end moves nothing. The z values
    // stay.
    if (index < 0) {
        for (INT_PTR i = 0; i < m_arrVertex.GetSize(); ++i) {
            m_arrVertex[i].x += dx;
            m_arrVertex[i].y += dy;
        }
    } else if (index < GetVertexCount()) {
        m_arrVertex[index].x += dx;
        m_arrVertex[index].y += dy;
    }
}

void CPline::SetScanLine(double x1, double y1, double x2, double y2) {
    g_ScanLine = ScanLine{x1, y1, x2, y2, true};
    // Equal x means due east or due west, and the division below would fail.
    if (x1 == x2) {
        g_dLineAzimuth = y1 < y2 ? 90.0 : 270.0;
        return;
    }
    // atan covers only -90 to 90 degrees, so the direction of x decides the half circle. From
    // (0,0), the end (1,1) gives 45, (1,-1) gives -45 + 360 = 315, and (-1,1) gives -45 + 180 =
    // 135.
    const double a = std::atan((y2 - y1) / (x2 - x1)) * 180.0 / M_PI;
    if (x1 < x2)
        g_dLineAzimuth = a < 0.0 ? a + 360.0 : a;
    else
        g_dLineAzimuth = a + 180.0;
}

void CPline::ShowAsScanLine() {
    // A line with more vertices has no single direction, so it leaves the shared scan line alone.
    if (GetVertexCount() != 2) return;
    SetScanLine(m_arrVertex[0].x, m_arrVertex[0].y, m_arrVertex[1].x, m_arrVertex[1].y);
}

CPoint CPline::ScreenOf(CChartViewBase* pView, int index) const {
    return pView->WorldToScreen(m_arrVertex[index].x, m_arrVertex[index].y);
}

// Gives -1 where there is no neighbour. In a closed line of four, vertex 0 has 3 and 1 and vertex
// 3 has 2 and 0; in an open one, vertex 0 has -1 and 1.
void CPline::Neighbours(int index, int* prev, int* next) const {
    const int n = GetVertexCount();
    *prev = index > 0 ? index - 1 : (m_bClosed && n > 1 ? n - 1 : -1);
    *next = index < n - 1 ? index + 1 : (m_bClosed && n > 1 ? 0 : -1);
}

// The lowest index wins when several vertices are in reach. The hit index and its pixel place are
// kept for the drag that follows; a miss leaves the earlier values there, so callers must test the
// result.
int CPline::HitVertex(CPoint point, CChartViewBase* pView) {
    for (int i = 0; i < GetVertexCount(); ++i) {
        const CPoint s = ScreenOf(pView, i);
        if (CRect(s.x - 4, s.y - 4, s.x + 4, s.y + 4).PtInRect(point)) {
            m_nHitIndex = i;
            m_ptHit = s;
            return i;
        }
    }
    return -1;
}

// Returns the index of the vertex at which the hit segment ends. The walk starts from the last
// vertex, so 0 stands for the stretch from the last vertex to the first, which is tested on open
// lines too.
int CPline::HitSegment(int x, int y, CChartViewBase* pView) {
    const int n = GetVertexCount();
    if (n == 0) return -1;
    const int w = m_nPenWidth;
    CPoint a = ScreenOf(pView, n - 1);
    for (int i = 0; i < n; ++i) {
        const CPoint b = ScreenOf(pView, i);
        const CPoint& l = a.x <= b.x ? a : b;
        const CPoint& r = a.x <= b.x ? b : a;
        // Screen y grows downwards, so opposite signs mean a line rising to the right. The 64-bit
        // product keeps far-off vertices from overflowing: 100000 * 100000 does not fit in an int.
        const long long product = static_cast<long long>(a.x - b.x) * (a.y - b.y);
        // The click band is a four-cornered region that widens with the pen. With width 1, a line
        // from (10,50) to (60,20) gets the corners (-1,50), (9,62), (71,32) and (61,20).
        POINT band[4];
        if (product < 0) {  // rises to the right on screen
            band[0] = {l.x - 2 * w - 9, l.y};
            band[1] = {l.x - 1, l.y + 2 * w + 10};
            band[2] = {r.x + 2 * w + 9, r.y + 2 * w + 10};
            band[3] = {r.x + 1, r.y};
        } else if (product > 0) {  // falls to the right
            band[0] = {r.x - 1, r.y - 2 * w - 10};
            band[1] = {r.x - 2 * w - 9, r.y};
            band[2] = {l.x + 1, l.y + 2 * w + 10};
            band[3] = {l.x + 2 * w + 9, l.y};
        } else if (a.y == b.y) {  // horizontal, and a segment of one point
            band[0] = {a.x - w - 5, a.y - w - 4};
            band[1] = {a.x - w - 5, a.y + w + 4};
            band[2] = {b.x + w + 5, b.y + w + 4};
            band[3] = {b.x + w + 5, b.y - w - 4};
        } else {  // vertical
            band[0] = {a.x - w - 4, a.y - w - 5};
            band[1] = {a.x + w + 4, a.y - w - 5};
            band[2] = {b.x + w + 4, b.y + w + 5};
            band[3] = {b.x - w - 4, b.y + w + 5};
        }
        CRgn region;
        region.CreatePolygonRgn(band, 4, ALTERNATE);
        if (region.PtInRegion(x, y)) {
            // The pixel ends are kept so that OnLButtonDown can erase this segment and draw its
            // two halves.
            m_ptFirst = a;
            m_ptSecond = b;
            return i;
        }
        // The end of this segment is the start of the next.
        a = b;
    }
    return -1;
}

// Draws the line with its marks and leaves the device context as it was. A track is blue even when
// current, another current line is red, and the rest take their own colour.
void CPline::Draw(CDC* pDC, CChartViewBase* pView) {
    if (m_bDeleted || m_arrVertex.IsEmpty()) return;
    COLORREF colour = m_crColor;
    if (m_nKind == kTrack)
        colour = kBlue;
    else if (m_bCurrent)
        colour = kRed;
    CPen pen(m_nPenStyle, m_nPenWidth, colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    // The editing handlers set the object's mode to R2_NOTXORPEN, in which drawing the line over
    // itself takes it away.
    const int oldRop = pDC->SetROP2(m_nDrawMode);

    GraphDrawContext gdc;
    gdc.Setup(pDC, pView);
    const int n = GetVertexCount();
    for (int i = 0; i < n; ++i) {
        const CFloatPoint& p = m_arrVertex[i];
        // The segment is drawn before the visibility test below, since it can cross the window
        // with both ends outside. That test skips only the marks at the vertex.
        if (i > 0) gdc.DrawSegment(m_arrVertex[i - 1].x, m_arrVertex[i - 1].y, p.x, p.y);
        if (!gdc.IsVisible(p)) continue;
        const CPoint s = gdc.ToScreen(p);
        // The name stands once, at the first vertex of an open line, in the line's own colour even
        // when the line itself is drawn red.
        if (i == 0 && !m_strName.IsEmpty() && n > 1 && m_bShowName && !m_bClosed) {
            CFont font;
            font.CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                            DEFAULT_QUALITY, FF_SWISS, "Arial");
            CFont* oldFont = pDC->SelectObject(&font);
            const COLORREF oldColor = pDC->SetTextColor(m_crColor);
            const int oldMode = pDC->SetBkMode(TRANSPARENT);
            pDC->TextOut(s.x + 2, s.y + 2, m_strName, m_strName.GetLength());
            pDC->SetBkMode(oldMode);
            pDC->SetTextColor(oldColor);
            pDC->SelectObject(oldFont);
        }
        if (m_bNumbering) DrawNumber(pDC, s, i + 1);
        if (m_nKind == kTrack) DrawCircle(pDC, s, 4);
        // The mark is painted in copy mode whatever mode the line uses.
        if (m_bEdit) DrawEditMark(pDC, s.x, s.y, 3, R2_COPYPEN);
    }
    if (m_bClosed && n > 1) gdc.DrawSegment(m_arrVertex[n - 1].x, m_arrVertex[n - 1].y, m_arrVertex[0].x, m_arrVertex[0].y);

    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldPen);
}

void CPline::DrawHandles(CDC* pDC, CChartViewBase* pView) {
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kRed);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    // In this mode a second call at the same places removes the handles again.
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    for (int i = 0; i < GetVertexCount(); ++i) {
        const CPoint s = ScreenOf(pView, i);
        pDC->Rectangle(s.x - 3, s.y - 3, s.x + 3, s.y + 3);
    }
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

void CPline::AddVertex(CDC* pDC, CChartViewBase* pView, double x, double y, double z) {
    // The first vertex has nothing to join, and without a device context the vertex is stored with
    // no drawing.
    if (!m_arrVertex.IsEmpty() && pDC) {
        // The new vertex is added at the end of the method, so the last index here is still the
        // previous vertex.
        const CPoint from = ScreenOf(pView, GetVertexCount() - 1);
        const CPoint to = pView->WorldToScreen(x, y);
        CPen pen(m_nPenStyle, m_nPenWidth, kBlue);
        CPen* oldPen = pDC->SelectObject(&pen);
        const int oldRop = pDC->SetROP2(m_nDrawMode);
        Segment(pDC, from, to);
        pDC->SetROP2(oldRop);
        pDC->SelectObject(oldPen);
        DrawCircle(pDC, from, 4);
        DrawCircle(pDC, to, 4);
        // The number comes from the view's fix counter, whereas Draw numbers the vertices by
        // position from 1.
        if (m_bNumbering) DrawNumber(pDC, to, pView->GetFixNumber());
    }
    m_arrVertex.Add(CFloatPoint(x, y, z));
}

// Removes a vertex other than the first and returns the pixel place of the one before it. When
// nothing is removed, it returns the place of the last vertex, or a default point for an empty
// line.
CPoint CPline::RemoveVertex(CChartViewBase* pView, int index) {
    const int n = GetVertexCount();
    if (n > 1 && index >= 1 && index <= n - 1) {
        m_arrVertex.RemoveAt(index);
        return ScreenOf(pView, index - 1);
    }
    return n > 0 ? ScreenOf(pView, n - 1) : CPoint();
}

void CPline::DeleteVerticesInRect(CChartViewBase* pView, CRect rect) {
    rect.NormalizeRect();
    // At least two vertices remain, so the line keeps a segment however large the rectangle is.
    while (GetVertexCount() >= 3) {
        int found = -1;
        // The search starts again after each removal, because the later indices have moved down by
        // one.
        for (int i = 0; i < GetVertexCount() && found < 0; ++i)
            if (rect.PtInRect(ScreenOf(pView, i))) found = i;
        if (found < 0) return;
        m_arrVertex.RemoveAt(found);
        pView->m_pCurGraph = this;
        // This is the index from before the removal; after the last vertex is taken out, it equals
        // the new count.
        pView->m_nHitVertex = found;
        m_nHitIndex = found;
    }
}

// Marks the whole line as deleted when one of its segments touches the rectangle. The vertices
// stay in the array.
BOOL CPline::DeleteIfInRect(CChartViewBase* pView, CRect rect) {
    if (m_bDeleted) return FALSE;
    rect.NormalizeRect();
    const int n = GetVertexCount();
    // A closed line has one more segment, from the last vertex to the first; an open line of one
    // vertex has none and is not hit.
    const int segments = m_bClosed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const CPoint a = ScreenOf(pView, i);
        const CPoint b = ScreenOf(pView, (i + 1) % n);
        bool hit = rect.PtInRect(a) || rect.PtInRect(b);
        if (!hit) {
            // The side test below treats the segment as an endless line, so this box test must
            // come first. With a rectangle from (0,0) to (10,10), the segment (20,5)-(30,5) points
            // at it but is ruled out here, as 20 > 10.
            const bool overlaps = std::min(a.x, b.x) <= rect.right && std::max(a.x, b.x) >= rect.left &&
                                  std::min(a.y, b.y) <= rect.bottom && std::max(a.y, b.y) >= rect.top;
            if (overlaps) {
                const POINT corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                                          {rect.left, rect.bottom}};
                int sides[4];
                for (int k = 0; k < 4; ++k) sides[k] = SideOfLine(a.x, a.y, b.x, b.y, corners[k].x, corners[k].y);
                // With all four corners on one side, the segment passes by. (8,-6)-(16,2) overlaps
                // the box of (0,0)-(10,10), yet every corner lies on the same side of it.
                const bool allLeft = std::all_of(sides, sides + 4, [](int s) { return s == -1; });
                const bool allRight = std::all_of(sides, sides + 4, [](int s) { return s == 1; });
                hit = !allLeft && !allRight;
            }
        }
        if (hit) {
            m_bDeleted = TRUE;
            return TRUE;
        }
    }
    return FALSE;
}

// Draws the segments from the hit vertex's neighbours to the given pixel and stores that pixel as
// the vertex's new position, with z set to 0. The caller selects the pen and mode and makes sure
// that the hit index is valid.
void CPline::DrawMovedVertex(CDC* pDC, CChartViewBase* pView, CPoint at) {
    int prev = -1, next = -1;
    Neighbours(m_nHitIndex, &prev, &next);
    if (prev >= 0) Segment(pDC, ScreenOf(pView, prev), at);
    if (next >= 0) Segment(pDC, at, ScreenOf(pView, next));
    double wx = 0.0, wy = 0.0;
    pView->ScreenToWorld(at.x, at.y, &wx, &wy);
    m_arrVertex[m_nHitIndex] = CFloatPoint(wx, wy, 0.0);
}

// Runs the action of the view's current tool on this line. In the edit tool, step 3 starts
// dragging a vertex, step 4 removes one and step 2 inserts one. The distance and area tools report
// a measure, and with no tool the scan line can be picked in two work modes.
void CPline::OnLButtonDown(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    // The mouse position arrives in device units, while the hit tests and the drawing use logical
    // ones.
    pDC->DPtoLP(&pt);
    const bool editing = pView->m_nTool == kToolEdit && m_bEdit && !m_bDeleted;

    if (editing && pView->m_nToolStep == 3) {
        const int index = HitVertex(pt, pView);
        // The view receives the result even on a miss, when it is -1.
        pView->m_nHitVertex = index;
        if (index >= 0) {
            pView->m_bDragging = 1;
            pView->m_bClickTaken = TRUE;
            m_bDragging = TRUE;
            // The drag starts from the vertex's own place, not from the click, so the first move
            // erases exactly the segments that end there.
            pView->m_ptDown = pView->m_ptLast = m_ptHit;
            // Red over red in this mode gives white, so the mark disappears on a white ground.
            DrawEditMark(pDC, m_ptHit.x, m_ptHit.y, 3, R2_NOTXORPEN);
        }
    }
    if (editing && pView->m_nToolStep == 4) {
        const int index = HitVertex(pt, pView);
        if (index >= 0) {
            pView->m_pCurGraph = this;
            // A line of two vertices keeps both, though it still becomes the view's current
            // object.
            if (GetVertexCount() >= 3) {
                // Erase the two segments at the vertex and show the one that bridges it.
                m_nDrawMode = R2_NOTXORPEN;
                CPen pen(m_nPenStyle, m_nPenWidth, m_crColor);
                CPen* oldPen = pDC->SelectObject(&pen);
                const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
                int prev = -1, next = -1;
                Neighbours(index, &prev, &next);
                const CPoint v = ScreenOf(pView, index);
                if (prev >= 0) Segment(pDC, ScreenOf(pView, prev), v);
                if (next >= 0) Segment(pDC, v, ScreenOf(pView, next));
                if (prev >= 0 && next >= 0) Segment(pDC, ScreenOf(pView, prev), ScreenOf(pView, next));
                pDC->SetROP2(oldRop);
                pDC->SelectObject(oldPen);
                DrawEditMark(pDC, v.x, v.y, 3, R2_NOTXORPEN);
                // The vertex goes last, because the drawing above needs it and its neighbours
                // under their old indices.
                m_arrVertex.RemoveAt(index);
            }
        }
    }
    if (editing && pView->m_nToolStep == 2) {
        const int segment = HitSegment(pt.x, pt.y, pView);
        if (segment >= 0) {
            double wx = 0.0, wy = 0.0;
            pView->ScreenToWorld(pt.x, pt.y, &wx, &wy);
            pView->m_pCurGraph = this;
            m_nDrawMode = R2_NOTXORPEN;
            CPen pen(m_nPenStyle, m_nPenWidth, m_crColor);
            CPen* oldPen = pDC->SelectObject(&pen);
            const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
            // The first call takes the old segment away; the next two draw its halves through the
            // new point. The ends were left by HitSegment.
            Segment(pDC, m_ptFirst, m_ptSecond);
            Segment(pDC, m_ptFirst, pt);
            Segment(pDC, pt, m_ptSecond);
            pDC->SetROP2(oldRop);
            pDC->SelectObject(oldPen);
            DrawEditMark(pDC, pt.x, pt.y, 3, R2_COPYPEN);
            // Inserting at the segment's end vertex puts the point between its two ends. On a
            // two-vertex line, segments 0 and 1 are the same stretch, so 0 becomes 1.
            m_arrVertex.InsertAt(segment == 0 ? 1 : segment, CFloatPoint(wx, wy, 0.0));
        }
    }
    if (pView->m_nTool == kToolDistance || pView->m_nTool == kToolArea) {
        // The vertex test runs first, and the segment test is made only when it misses.
        if (HitVertex(pt, pView) >= 0 || HitSegment(pt.x, pt.y, pView) >= 0) {
            pView->m_pCurGraph = this;
            CString text;
            CWnd* owner = pView->GetChartWnd();
            if (pView->m_nTool == kToolDistance) {
                text.Format("直线长度为: %f 米", GetLength());
                ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, "长度", MB_OK | MB_ICONINFORMATION);
                pView->m_bDragging = 0;
            } else {
                text.Format("面积为: %.4f 平方米", GetArea());
                ::MessageBox(owner ? owner->GetSafeHwnd() : nullptr, text, "面积", MB_OK | MB_ICONINFORMATION);
            }
        }
    }
    if ((pView->m_nWorkMode == 1 || pView->m_nWorkMode == 3) && pView->m_nTool == kToolNone && m_nKind != kTrack) {
        const int n = GetVertexCount();
        // One vertex makes no segment that could serve as a scan line.
        const int i = n >= 2 ? HitSegment(pt.x, pt.y, pView) : -1;
        if (i >= 0) {
            // The segment ending at the hit vertex, else the one starting there; a two-vertex
            // line always gives its one segment.
            int from = i, to = i + 1;
            // With two vertices, hits 0 and 1 both give 0 to 1. With four, hit 2 gives 1 to 2 and
            // hit 0 gives 0 to 1.
            if ((n > 2 && i > 0) || to >= n) {
                from = i - 1;
                to = i;
            }
            CPen ownPen(m_nPenStyle, m_nPenWidth, m_crColor);
            CPen* oldPen = pDC->SelectObject(&ownPen);
            const int oldRop = pDC->SetROP2(R2_COPYPEN);
            // The old scan line is painted over in this line's own colour, which must happen
            // before SetScanLine replaces its ends.
            Segment(pDC, pView->WorldToScreen(g_ScanLine.x1, g_ScanLine.y1),
                    pView->WorldToScreen(g_ScanLine.x2, g_ScanLine.y2));
            SetScanLine(m_arrVertex[from].x, m_arrVertex[from].y, m_arrVertex[to].x, m_arrVertex[to].y);
            CPen redPen(m_nPenStyle, m_nPenWidth, kRed);
            // The result is not kept: oldPen still holds the caller's pen, and restoring it below
            // releases both local pens.
            pDC->SelectObject(&redPen);
            Segment(pDC, ScreenOf(pView, from), ScreenOf(pView, to));
            pDC->SetROP2(oldRop);
            pDC->SelectObject(oldPen);
            pView->m_nToolStep = 9;
        }
    }
}

void CPline::OnMouseMove(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    // While a line is being drawn, a rubber band runs from its last vertex to the mouse.
    if (pView->m_nToolStep == 1 && pView->m_bDragging != 0 && !m_arrVertex.IsEmpty()) {
        m_nDrawMode = R2_NOTXORPEN;
        CPen pen(m_nPenStyle, m_nPenWidth, m_crColor);
        CBrush brush(m_crFill);
        CPen* oldPen = pDC->SelectObject(&pen);
        CBrush* oldBrush = pDC->SelectObject(&brush);
        const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
        const CPoint last = ScreenOf(pView, GetVertexCount() - 1);
        // This repeats the band of the previous move and so erases it; m_ptLast must therefore be
        // the point that was drawn last.
        Segment(pDC, last, pView->m_ptLast);
        Segment(pDC, last, pt);
        pView->m_ptLast = pt;
        pDC->SetROP2(oldRop);
        pDC->SelectObject(oldBrush);
        pDC->SelectObject(oldPen);
    }
    // The index is checked against the count because the vertices may have changed since the
    // press.
    if (pView->m_nTool == kToolEdit && pView->m_nToolStep == 3 && m_bEdit && pView->m_bDragging == 1 && m_bDragging &&
        m_nHitIndex >= 0 && m_nHitIndex < GetVertexCount()) {
        m_nDrawMode = R2_NOTXORPEN;
        CPen pen(m_nPenStyle, m_nPenWidth, m_crColor);
        CPen* oldPen = pDC->SelectObject(&pen);
        const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
        // The first call erases the segments at the old place and the second draws them at the new
        // one, which is also the position that stays stored.
        DrawMovedVertex(pDC, pView, pView->m_ptLast);
        DrawMovedVertex(pDC, pView, pt);
        pView->m_ptLast = pt;
        pDC->SetROP2(oldRop);
        pDC->SelectObject(oldPen);
    }
}

void CPline::OnLButtonUp(CDC* pDC, CChartViewBase* pView, int x, int y) {
    CPoint pt(x, y);
    pDC->DPtoLP(&pt);
    // The moves have already stored the vertex, so the release only ends the drag and paints the
    // mark again.
    if (pView->m_nTool == kToolEdit && pView->m_nToolStep == 3 && m_bEdit && m_bDragging) {
        m_bDragging = FALSE;
        pView->m_bDragging = 0;
        DrawEditMark(pDC, pt.x, pt.y, 3, R2_COPYPEN);
    }
}

void CPline::Serialize(CArchive& ar) {
    // The common head comes first in the file, both when storing and when loading.
    CGraph::Serialize(ar);
    if (ar.IsStoring()) {
        // The current flag, the end index and the second string are not stored, so loading leaves
        // them as they are.
        ar << m_nKind << m_strName << m_bClosed << m_bNumbering << m_bShowName;
        ar.WriteCount(static_cast<DWORD_PTR>(m_arrVertex.GetSize()));
        if (!m_arrVertex.IsEmpty())
            ar.Write(m_arrVertex.GetData(), static_cast<UINT>(m_arrVertex.GetSize() * sizeof(CFloatPoint)));
    } else {
        ar >> m_nKind >> m_strName >> m_bClosed >> m_bNumbering >> m_bShowName;
        const DWORD_PTR count = ar.ReadCount();
        // Loading into a line that already has vertices replaces them.
        m_arrVertex.RemoveAll();
        // Vertex by vertex: a count from a damaged file ends at the file's end, not in memory.
        for (DWORD_PTR i = 0; i < count; ++i) {
            CFloatPoint p;
            ReadVertex(ar, p);
            m_arrVertex.Add(p);
        }
    }
}

// Writes one text block per line: a [Line] mark, a bracketed head, a row for each vertex and an
// [E] mark. A null file writes nothing.
void CPline::WriteText(FILE* fp) const {
    if (!fp) return;
    CString head;
    // The colour is written as the decimal COLORREF, so pure red appears as 255 and pure blue as
    // 16711680.
    head.Format("[N:%s S:%d W:%d C:%d T:%s O:%d]", m_strName.GetString(), m_nPenStyle, m_nPenWidth,
                static_cast<int>(m_crColor), m_nKind == kPlanned ? "计划线" : "船迹线", m_bClosed);
    std::fprintf(fp, "[Line]\r\n%s\r\n", head.GetString());
    for (INT_PTR i = 0; i < m_arrVertex.GetSize(); ++i) {
        const CFloatPoint& p = m_arrVertex[i];
        // A height of exactly 0 is left out: (1.5, 2, 0) becomes "1.5000,2.0000", so rows can have
        // two or three numbers.
        if (p.z != 0.0)
            std::fprintf(fp, "%.4f,%.4f,%.4f\r\n", p.x, p.y, p.z);
        else
            std::fprintf(fp, "%.4f,%.4f\r\n", p.x, p.y);
    }
    std::fprintf(fp, "[E]\r\n\r\n");
}
