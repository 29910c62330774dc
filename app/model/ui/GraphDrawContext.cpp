/*
 * Cuts world segments to the part of the map visible in the client area and draws that part in
 * pixels. Setup must run first: it stores the device context and view and works out the visible
 * rectangle that IsVisible and ClipSegment test against. DrawSegment then checks the length,
 * clips, maps and draws. Clipping intersects the segment with the four edges, using the same core
 * as the free IntersectSegments, which adds the cases of parallel segments that touch at one
 * point.
 */
#include "GraphDrawContext.h"

#include <cmath>
#include <utility>

namespace {

inline bool Within(double v, double lo, double hi) { return v >= std::min(lo, hi) && v <= std::max(lo, hi); }

// The shared cases of both intersections. Returns -1 where the free form adds its own cases
// (both segments vertical, equal slopes), else the result.
int IntersectCommon(CFloatPoint a1, CFloatPoint a2, CFloatPoint b1, CFloatPoint b2, double* x, double* y,
                    bool* bothVertical, bool* parallel) {
    *bothVertical = false;
    *parallel = false;
    // A segment whose ends coincide has no direction, so it meets nothing here, even when its
    // point lies on the other segment.
    if ((a1.x == a2.x && a1.y == a2.y) || (b1.x == b2.x && b1.y == b2.y)) return FALSE;
    // Ordering the ends by x changes only these by-value copies; the caller's points keep their
    // order.
    if (a1.x > a2.x) std::swap(a1, a2);
    if (b1.x > b2.x) std::swap(b1, b2);
    const bool aVertical = a1.x == a2.x;
    const bool bVertical = b1.x == b2.x;
    if (aVertical && bVertical) {
        *bothVertical = true;
        return -1;
    }
    // A vertical segment has no finite slope, so its x is put into the other line's equation, and
    // both ranges are checked.
    if (aVertical) {
        const double sB = (b2.y - b1.y) / (b2.x - b1.x);
        *x = a1.x;
        *y = b1.y + sB * (a1.x - b1.x);
        return Within(*x, b1.x, b2.x) && Within(*y, a1.y, a2.y);
    }
    if (bVertical) {
        const double sA = (a2.y - a1.y) / (a2.x - a1.x);
        *x = b1.x;
        *y = a1.y + sA * (b1.x - a1.x);
        return Within(*x, a1.x, a2.x) && Within(*y, b1.y, b2.y);
    }
    // Example: (0,0)-(4,4) and (0,4)-(4,0) have slopes 1 and -1, so x = (0 + 0 - 4 - 0) / (-1 - 1)
    // = 2 and y = 4 - 2 = 2.
    const double sA = (a2.y - a1.y) / (a2.x - a1.x);
    const double sB = (b2.y - b1.y) / (b2.x - b1.x);
    if (sA == sB) {
        *parallel = true;
        return -1;
    }
    *x = (b1.x * sB + a1.y - b1.y - a1.x * sA) / (sB - sA);
    *y = b1.y + sB * (*x - b1.x);
    // Neither segment is vertical here, so x within both ranges already puts the point on both
    // segments.
    return Within(*x, a1.x, a2.x) && Within(*x, b1.x, b2.x);
}

}  // namespace

void GraphDrawContext::Setup(CDC* pDC, CChartViewBase* pView) {
    m_pDC = pDC;
    m_pView = pView;
    pView->GetMapWindow(&m_MapWindow);
    const RECT& rc = m_MapWindow.rcClient;
    // The map window's X runs north and its Y east, hence the crossed names.
    m_dMinEast = m_MapWindow.dMinY;
    m_dMinNorth = m_MapWindow.dMinX;
    m_dMaxEast = m_dMinEast + pView->ScreenToWorldLength(rc.right - rc.left);
    m_dMaxNorth = m_dMinNorth + pView->ScreenToWorldLength(rc.bottom - rc.top);
}

BOOL GraphDrawContext::IsVisible(const CFloatPoint& p) const {
    return p.y >= m_dMinEast && p.y <= m_dMaxEast && p.x >= m_dMinNorth && p.x <= m_dMaxNorth;
}

CPoint GraphDrawContext::ToScreen(const CFloatPoint& p) const { return m_pView->WorldToScreen(p.x, p.y); }

BOOL GraphDrawContext::IsLongEnough(const CFloatPoint& a, const CFloatPoint& b) const {
    return m_pView->WorldToScreenLength(std::hypot(b.x - a.x, b.y - a.y)) > 2;
}

int GraphDrawContext::ClipSegment(double x1, double y1, double x2, double y2, CFloatPoint* out1,
                                  CFloatPoint* out2) const {
    const CFloatPoint p1(x1, y1), p2(x2, y2);
    const BOOL in1 = IsVisible(p1);
    const BOOL in2 = IsVisible(p2);
    if (in1 && in2) {
        *out1 = p1;
        *out2 = p2;
        return 16;
    }
    // The edges work in (east, north).
    const CFloatPoint e1(y1, x1), e2(y2, x2);
    const CFloatPoint topLeft(m_dMinEast, m_dMaxNorth), bottomLeft(m_dMinEast, m_dMinNorth);
    const CFloatPoint topRight(m_dMaxEast, m_dMaxNorth), bottomRight(m_dMaxEast, m_dMinNorth);
    struct Edge {
        CFloatPoint from, to;
        int bit;
    };
    // Left, top, right, bottom: the crossings are collected in this order, not in the order of the
    // bits.
    const Edge edges[4] = {{topLeft, bottomLeft, 1}, {topRight, topLeft, 4}, {bottomRight, topRight, 2},
                           {bottomLeft, bottomRight, 8}};
    int result = 0;
    CFloatPoint crossings[4];  // (north, east)
    int count = 0;
    for (const Edge& edge : edges) {
        double e = 0.0, n = 0.0;
        // An edge parallel to the segment adds no crossing; a segment running along one edge is
        // found through the two edges that stand across it.
        if (IntersectSegments(e1, e2, edge.from, edge.to, &e, &n)) {
            result += edge.bit;
            crossings[count++] = CFloatPoint(n, e);
        }
    }
    if (result == 0) return 0;
    if (in1 || in2) {
        *out1 = in1 ? p1 : p2;
        *out2 = crossings[count - 1];
        return result;
    }
    // Both ends outside: the two crossings farthest apart bound the visible stretch; a segment that
    // only touches the rectangle in one point (a corner or an edge end) shows nothing.
    double best = 0.0;
    // A diagonal through two corners meets all four edges. For a square from 0 to 10 and a segment
    // from (-5,-5) to (15,15), the crossings are (0,0), (10,10), (10,10) and (0,0); the farthest
    // pair is about 14.1 apart and the result is 15.
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            const double d = std::hypot(crossings[j].x - crossings[i].x, crossings[j].y - crossings[i].y);
            if (d > best) {
                best = d;
                *out1 = crossings[i];
                *out2 = crossings[j];
            }
        }
    }
    return best > 0.0 ? result : 0;
}

void GraphDrawContext::DrawSegment(double x1, double y1, double x2, double y2) {
    const CFloatPoint a(x1, y1), b(x2, y2);
    CFloatPoint out1, out2;
    // The length test takes the whole segment, so a long one is drawn even when only a short
    // stretch of it is visible.
    if (!IsLongEnough(a, b) || !ClipSegment(x1, y1, x2, y2, &out1, &out2)) return;
    m_pDC->MoveTo(ToScreen(out1));
    m_pDC->LineTo(ToScreen(out2));
}

BOOL GraphDrawContext::IntersectSegments(const CFloatPoint& a1, const CFloatPoint& a2, const CFloatPoint& b1,
                                         const CFloatPoint& b2, double* x, double* y) const {
    bool bothVertical = false, parallel = false;
    const int r = IntersectCommon(a1, a2, b1, b2, x, y, &bothVertical, &parallel);
    // The parallel cases come back as -1 and count as no crossing; x and y are then left
    // unwritten.
    return r < 0 ? FALSE : r;
}

BOOL IntersectSegments(const CFloatPoint& a1In, const CFloatPoint& a2In, const CFloatPoint& b1In,
                       const CFloatPoint& b2In, double* x, double* y) {
    bool bothVertical = false, parallel = false;
    const int r = IntersectCommon(a1In, a2In, b1In, b2In, x, y, &bothVertical, &parallel);
    if (r >= 0) return r;
    // The ends are ordered again because the shared part swapped only its own copies.
    CFloatPoint a1 = a1In, a2 = a2In, b1 = b1In, b2 = b2In;
    if (a1.x > a2.x) std::swap(a1, a2);
    if (b1.x > b2.x) std::swap(b1, b2);
    if (bothVertical) {
        if (a1.x != b1.x) return FALSE;
        *x = a1.x;
        const double aLo = std::min(a1.y, a2.y), aHi = std::max(a1.y, a2.y);
        const double bLo = std::min(b1.y, b2.y), bHi = std::max(b1.y, b2.y);
        // Example: y from 0 to 5 and y from 5 to 9 on the same x meet at 5. Segments that overlap
        // or lie apart reach the FALSE below.
        if (aHi == bLo) {
            *y = aHi;
            return TRUE;
        }
        if (bHi == aLo) {
            *y = bHi;
            return TRUE;
        }
        return FALSE;
    }
    // Equal slopes: collinear segments count only when they touch in a single point.
    const double sA = (a2.y - a1.y) / (a2.x - a1.x);
    const double sB = (b2.y - b1.y) / (b2.x - b1.x);
    const double start = std::max(a1.x, b1.x);
    const double end = std::min(a2.x, b2.x);
    if (start > end) return FALSE;
    // Lines of equal slope are one line only when they also cut x = 0 at the same y.
    if (a1.y - sA * a1.x != b1.y - sB * b1.x) return FALSE;
    *x = start;
    *y = b1.y + sB * (start - b1.x);
    // On y = x, the x ranges 0 to 2 and 2 to 5 give start = end = 2, so the point (2,2) counts.
    // Ranges 0 to 3 and 2 to 5 overlap and return FALSE, with x and y already written.
    return start == end;
}
