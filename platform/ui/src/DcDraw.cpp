// Lines, curves, shapes, filled areas and single pixels.
#include "DcPrivate.h"
#include "WndState.h"

#include <QPainterPath>
#include <QVarLengthArray>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

using namespace platform::ui;

// Opens a drawing call: it declares dc and a guard that lasts until the function returns, and
// leaves with the given value when the handle does not resolve. The guard lives in the caller's
// scope, so use this once per function, as its first statement.
#define DC_ENTRY(h, fail)       \
    HDC__* dc = Checked(h);     \
    if (!dc) return fail;       \
    DcGuard guard_(dc)

namespace {

constexpr double kPi = 3.14159265358979323846;

using PointBuffer = QVarLengthArray<QPoint, 64>;

QPolygonF ToPolygonF(const QVarLengthArray<QPoint, 64>& pts) {
    QPolygonF poly;
    poly.reserve(pts.size());
    for (const QPoint& p : pts) poly.append(p);
    return poly;
}

// Resizes the buffer to exactly count, so callers can reuse one buffer for runs of different
// lengths.
void ToDevicePoints(const HDC__* dc, const POINT* points, int count, PointBuffer& out) {
    out.resize(count);
    for (int i = 0; i < count; ++i) out[i] = dc->ToDevice(points[i].x, points[i].y);
}

// Mix modes other than copying are applied here, pixel by pixel, on pictures: the toolkit's own
// raster operations are slow for lines and wrong for the transparent pixels of hatched brushes.
bool NeedsMix(const HDC__* dc) { return dc->image && dc->st.rop2 != R2_COPYPEN; }

// Pen width in device pixels. A null pen gives 0, while a width of zero or less means one pixel
// whatever the scale; a width of 3 at a length scale of 2 gives 6.
double PenWidth(const HDC__* dc) {
    const GdiPen* pen = dc->st.pen.get();
    if (pen->IsNull()) return 0;
    return pen->log.lopnWidth.x <= 0 ? 1.0 : pen->log.lopnWidth.x * dc->LengthScale();
}

// One-pixel pens on pictures are drawn by the context itself, with the platform's style patterns.
bool DirectLines(const HDC__* dc) { return dc->image && !dc->st.pen->IsNull() && std::lround(PenWidth(dc)) <= 1; }

// The on and off pixels of a style over its 24-pixel cycle (bit i: pixel i is drawn).
unsigned StyleBits(int style) {
    // Run lengths alternate between drawn and skipped pixels, starting with drawn. Each list adds
    // up to 24 or a divisor of it, so the pattern joins up when the cycle wraps.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
    const std::vector<int>* runs = nullptr;
    switch (style) {
    case PS_DASH: runs = &dash; break;
    case PS_DOT: runs = &dot; break;
    case PS_DASHDOT: runs = &dashDot; break;
    case PS_DASHDOTDOT: runs = &dashDotDot; break;
    default: return 0xFFFFFFu;
    }
    // Repeats the runs until 24 bits are filled. For PS_DOT, bits 0-2, 6-8, 12-14 and 18-20 are
    // set, giving 0x1C71C7.
    unsigned bits = 0;
    int at = 0;
    while (at < 24)
        for (size_t i = 0; i < runs->size() && at < 24; ++i)
            for (int k = 0; k < (*runs)[i] && at < 24; ++k, ++at)
                if (i % 2 == 0) bits |= 1u << at;
    return bits;
}

// Writes pixels into the picture within the drawable area under the mix mode.
class PixelSink {
public:
    // Looks up the picture's memory and drawable area once for many pixels. The area is held by
    // reference and the bits as a raw pointer, so a sink must not outlive a change of picture or
    // clipping.
    explicit PixelSink(HDC__* dc)
        : m_area(dc->DrawableArea()), m_rop(dc->st.rop2), m_bits(dc->image->bits()),
          m_stride(dc->image->bytesPerLine()) {}
    const QRect& Box() const { return m_area.box; }
    void Put(int x, int y, QRgb color) {
        // The box test also keeps the pointer arithmetic below within the drawable area. The
        // costlier region test runs only when the area is not a plain rectangle.
        if (!m_area.box.contains(x, y)) return;
        if (!m_area.simple && !m_area.region.contains(QPoint(x, y))) return;
        // The row offset is computed in qsizetype so that large pictures do not overflow int.
        auto* p = reinterpret_cast<QRgb*>(m_bits + static_cast<qsizetype>(y) * m_stride) + x;
        *p = m_rop == R2_COPYPEN ? color : ApplyRop2(m_rop, color, *p);
    }

private:
    const HDC__::Drawable& m_area;
    int m_rop;
    uchar* m_bits;
    qsizetype m_stride;
};

// What DirectLine needs to know about a pen: the 24-bit style pattern, both colours, and whether
// the gaps are painted with the background or left alone.
struct LineInk {
    unsigned bits;
    QRgb pen;
    QRgb background;
    bool opaque;
};

LineInk InkOf(const HDC__* dc) {
    // Built once and indexed by the pen style, so the order must follow the PS_ values from
    // PS_SOLID to PS_DASHDOTDOT. Styles outside that range are drawn solid.
    static const unsigned bits[] = {StyleBits(PS_SOLID), StyleBits(PS_DASH), StyleBits(PS_DOT),
                                    StyleBits(PS_DASHDOT), StyleBits(PS_DASHDOTDOT)};
    const GdiPen* pen = dc->st.pen.get();
    unsigned style = pen->style >= PS_SOLID && pen->style <= PS_DASHDOTDOT ? bits[pen->style] : bits[PS_SOLID];
    return LineInk{style, ToQRgb(pen->log.lopnColor), ToQRgb(dc->st.bkColor), dc->st.bkMode == OPAQUE};
}

// A one-pixel line from a to b without b; `phase` carries the style pattern across segments.
void DirectLine(PixelSink& sink, QPoint a, QPoint b, unsigned& phase, const LineInk& ink) {
    // Differences are taken in 64 bits because two int coordinates can lie further apart than an
    // int can hold.
    long long dx = static_cast<long long>(b.x()) - a.x(), dy = static_cast<long long>(b.y()) - a.y();
    // The longer axis sets the number of pixels: one per step, with b left out. From (0,0) to
    // (4,2) n is 4, and the pixels are (0,0), (1,1), (2,1) and (3,2).
    long long n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0) return;
    bool xMajor = std::abs(dx) >= std::abs(dy);
    long long major0 = xMajor ? a.x() : a.y(), minor0 = xMajor ? a.y() : a.x();
    long long step = (xMajor ? dx : dy) > 0 ? 1 : -1;
    long long delta = xMajor ? dy : dx;
    const QRect& box = sink.Box();
    // The steps are cut to those whose major coordinate lies in the drawable box, so a long line
    // costs only its visible part. From x = -1000 to 1000 with a box of 0 to 99, i runs from 1000
    // to 1099. The minor axis is left to PixelSink::Put.
    long long lo = 0, hi = n - 1;
    long long boxLo = xMajor ? box.left() : box.top(), boxHi = xMajor ? box.right() : box.bottom();
    if (step > 0) {
        lo = std::max(lo, boxLo - major0);
        hi = std::min(hi, boxHi - major0);
    } else {
        lo = std::max(lo, major0 - boxHi);
        hi = std::min(hi, major0 - boxLo);
    }
    if (lo <= hi) {
        // minor(i) = minor0 + floor((2 i delta + n) / 2n), stepped without division.
        long long twoN = 2 * n;
        // Evaluates the formula directly at the first visible step. The product of two 33-bit
        // differences can exceed 64 bits, hence the 128-bit type.
        __int128 num = static_cast<__int128>(2) * lo * delta + n;
        __int128 q128 = num / twoN;
        // Division truncates toward zero, so a negative remainder needs one more step down to get
        // the floor: -4 / 8 gives 0 and becomes -1, leaving a remainder of 4.
        if (num % twoN < 0) --q128;
        long long q = static_cast<long long>(q128);
        long long r = static_cast<long long>(num - q128 * twoN);
        // Skipped pixels still count in the pattern, so clipping does not shift the dashes.
        unsigned at = static_cast<unsigned>((phase + lo) % 24);
        for (long long i = lo; i <= hi; ++i, at = at == 23 ? 0 : at + 1) {
            bool on = (ink.bits >> at) & 1u;
            if (on || ink.opaque) {
                long long major = major0 + step * i, minor = minor0 + q;
                // Checked before narrowing to int, since a minor coordinate outside that range
                // would wrap and could land inside the picture.
                if (minor >= INT_MIN && minor <= INT_MAX) {
                    int x = static_cast<int>(xMajor ? major : minor), y = static_cast<int>(xMajor ? minor : major);
                    sink.Put(x, y, on ? ink.pen : ink.background);
                }
            }
            // Moves the remainder on to the next step and brings it back into 0 to twoN - 1,
            // carrying into q. As |delta| is at most n, one correction per step is enough.
            r += 2 * delta;
            while (r >= twoN) {
                r -= twoN;
                ++q;
            }
            while (r < 0) {
                r += twoN;
                --q;
            }
        }
    }
    // Advances by the full length even when the segment was clipped away, so the next segment
    // continues the pattern where it would have been.
    phase = static_cast<unsigned>((phase + n) % 24);
}

// Draws a shape with the pen (and the brush): the toolkit paints it itself when copying, or into
// a mask whose pixels are then mixed into the picture, each pixel once.
template <class Draw>
void DrawShape(HDC__* dc, const QRectF& bounds, bool withBrush, Draw draw) {
    // R2_NOP leaves the destination as it is, so neither the painter nor the mask is needed.
    if (dc->st.rop2 == R2_NOP) return;
    if (!NeedsMix(dc)) {
        if (dc->PrepareShape(withBrush)) draw(*dc->painter);
        return;
    }
    const HDC__::Drawable& area = dc->DrawableArea();
    // The bounds describe the geometry alone, so they are widened by the pen width plus two
    // pixels: a pen 3 wide adds 5 on each side.
    int grow = static_cast<int>(std::ceil(PenWidth(dc))) + 2;
    QRect zone = bounds.toAlignedRect().adjusted(-grow, -grow, grow, grow).intersected(area.box);
    if (zone.isEmpty()) return;
    QImage mask(zone.size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from full transparency lets a non-zero alpha mark the pixels that the shape
    // touched.
    mask.fill(0);
    {
        // The inner block ends the painter before the mask's pixels are read.
        QPainter mp(&mask);
        // The draw callback works in device coordinates; this shift places the zone's corner at
        // the mask's first pixel.
        mp.translate(-zone.x(), -zone.y());
        mp.setPen(dc->st.pen->Scaled(dc->LengthScale()));
        const GdiBrush* b = dc->st.brush.get();
        mp.setBrush(withBrush && !b->IsNull() ? b->qbrush : QBrush(Qt::NoBrush));
        mp.setBackgroundMode(dc->st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        mp.setBackground(QBrush(ToQColor(dc->st.bkColor)));
        mp.setBrushOrigin(QPointF(dc->st.brushOrg.x, dc->st.brushOrg.y));
        draw(mp);
    }
    int rop = dc->st.rop2;
    // Only the parts of the zone inside the clip region are mixed. Its rectangles do not overlap,
    // so no pixel is combined twice.
    QRegion where = area.simple ? QRegion(zone) : area.region.intersected(zone);
    for (const QRect& r : where) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(dc->image->scanLine(y));
            // The row pointer is moved back by zone.left() so that the same x indexes mask and
            // picture: with a zone starting at x = 100, m[100] is the mask's first pixel.
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y - zone.top())) - zone.left();
            for (int x = r.left(); x <= r.right(); ++x)
                if (qAlpha(m[x]) != 0) row[x] = ApplyRop2(rop, m[x], row[x]);
        }
    }
    // The pixels were written without the context's painter, so the flag is set by hand, as in the
    // other direct writes here.
    dc->drawn = true;
}

// Draws lines through device points (closing back to the first when asked) with the pen.
template <class Points>
void DrawLines(HDC__* dc, const Points& pts, int count, bool close) {
    // R2_NOP is also tested here because the direct path does not pass through DrawShape.
    if (count < 2 || dc->st.rop2 == R2_NOP) return;
    if (DirectLines(dc)) {
        PixelSink sink(dc);
        LineInk ink = InkOf(dc);
        // The pattern starts afresh for each call but runs on around the corners within it.
        unsigned phase = 0;
        // Each segment omits its end point and the next one begins there, so joints are drawn
        // once. That matters for mix modes such as XOR, where a second write would undo the first.
        // The last point of an open line stays undrawn.
        for (int i = 1; i < count; ++i) DirectLine(sink, pts[i - 1], pts[i], phase, ink);
        if (close) DirectLine(sink, pts[count - 1], pts[0], phase, ink);
        dc->drawn = true;
        return;
    }
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << pts[i];
    if (close) poly << pts[0];
    DrawShape(dc, QRectF(poly.boundingRect()), false, [&](QPainter& p) { p.drawPolyline(poly); });
}

// An arc in device space. Angles are in degrees, counter-clockwise positive as Qt expects, so a
// clockwise arc has a negative span.
struct ArcGeometry {
    QRectF box;
    double startDeg = 0;
    double spanDeg = 360;
    QPointF start;
    QPointF end;
};

// The arc of the ellipse in the bounding box from the radial through the start point to the
// radial through the end point, in the context's arc direction.
bool ComputeArc(const HDC__* dc, int l, int t, int r, int b, int x3, int y3, int x4, int y4, ArcGeometry& g) {
    QRect d = dc->ToDeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1) return false;
    // The far edges are exclusive, so the box is one pixel smaller each way and an outline on it
    // ends on the last pixel inside.
    g.box = QRectF(d.x(), d.y(), d.width() - 1, d.height() - 1);
    QPointF c = g.box.center();
    double a = g.box.width() / 2, bb = g.box.height() / 2;
    QPointF s = dc->ToDeviceF(x3, y3), e = dc->ToDeviceF(x4, y4);
    // Turns the radial's true angle into the ellipse's parameter, with y negated because device y
    // grows downward. With half-axes 20 and 10, a radial at 45 degrees gives about 63.4. A flat
    // box keeps the plain angle, avoiding a division by zero.
    auto parametric = [&](const QPointF& p) {
        double theta = std::atan2(-(p.y() - c.y()), p.x() - c.x());
        if (a <= 0 || bb <= 0) return theta;
        return std::atan2(std::sin(theta) / bb, std::cos(theta) / a);
    };
    double ts = parametric(s), te = parametric(e);
    // Adding two full turns keeps the fmod argument positive. From 90 degrees to 0, the clockwise
    // span is -90 and the counter-clockwise span is 270.
    double span = dc->st.arcDirection == AD_CLOCKWISE ? -std::fmod(ts - te + 4 * kPi, 2 * kPi)
                                                      : std::fmod(te - ts + 4 * kPi, 2 * kPi);
    // Coinciding radials mean the whole ellipse, not an empty arc.
    if (span == 0) span = dc->st.arcDirection == AD_CLOCKWISE ? -2 * kPi : 2 * kPi;
    g.startDeg = ts * 180 / kPi;
    g.spanDeg = span * 180 / kPi;
    g.start = QPointF(c.x() + a * std::cos(ts), c.y() - bb * std::sin(ts));
    g.end = QPointF(c.x() + a * std::cos(ts + span), c.y() - bb * std::sin(ts + span));
    return true;
}

// Qt's drawArc, drawPie and drawChord take sixteenths of a degree, so 90 becomes 1440.
// QPainterPath::arcTo takes plain degrees and does not need this.
int Sixteenths(double degrees) { return static_cast<int>(std::lround(degrees * 16)); }

GdiBrush* ResolveBrush(HBRUSH brush) {
    // (HBRUSH)(COLOR_x + 1) names a system colour, as the platform allows.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    // Values 1 to 31 are colour indexes plus one: COLOR_WINDOW, which is 5, arrives as 6. They
    // must be translated before the lookup, as they are not real handles.
    if (value >= 1 && value <= 31) brush = GetSysColorBrush(static_cast<int>(value - 1));
    return FindAs<GdiBrush>(brush, OBJ_BRUSH);
}

// Fills a device rectangle without consulting the pen or the mix mode; the caller's composition
// mode decides how pixels combine. Empty rectangles are skipped, which FrameRect relies on for its
// sides.
void FillDevice(HDC__* dc, const QRect& r, const QBrush& brush, QPainter::CompositionMode mode) {
    if (r.isEmpty()) return;
    if (dc->PrepareFill(mode)) dc->painter->fillRect(r, brush);
}

void FillDeviceColor(HDC__* dc, const QRect& r, COLORREF color) {
    FillDevice(dc, r, QBrush(ToQColor(color)), QPainter::CompositionMode_SourceOver);
}

QRegion RegionToDevice(const HDC__* dc, const QRegion& logical) {
    // At unit scale the mapping is a plain shift, so the region can be moved whole. Otherwise each
    // rectangle is mapped separately, using left plus width because QRect::right() is one less
    // than the exclusive edge.
    if (dc->unitScale) {
        QPoint off = dc->ToDevice(0, 0);
        return logical.translated(off);
    }
    QRegion out;
    for (const QRect& r : logical) out += dc->ToDeviceRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
    return out;
}

}  // namespace

// Lines -----------------------------------------------------------------------------------------

BOOL MoveToEx(HDC h, int x, int y, LPPOINT old) {
    DC_ENTRY(h, FALSE);
    // The position is kept in logical units and copied out before it is overwritten.
    if (old) *old = dc->st.pos;
    dc->st.pos = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC h, LPPOINT pos) {
    DC_ENTRY(h, FALSE);
    if (!pos) return FALSE;
    *pos = dc->st.pos;
    return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
    DC_ENTRY(h, FALSE);
    // Both ends are mapped before the position moves, as the old position is the start of the
    // line. The position then advances even if nothing is drawn.
    QPoint pts[2] = {dc->ToDevice(dc->st.pos.x, dc->st.pos.y), dc->ToDevice(x, y)};
    dc->st.pos = POINT{x, y};
    // The end point is not drawn, so a line of no length draws nothing.
    if (pts[0] != pts[1]) DrawLines(dc, pts, 2, false);
    return TRUE;
}

BOOL Polyline(HDC h, const POINT* points, int count) {
    DC_ENTRY(h, FALSE);
    if (!points || count < 2) return FALSE;
    PointBuffer pts;
    ToDevicePoints(dc, points, count, pts);
    DrawLines(dc, pts, count, false);
    return TRUE;
}

BOOL PolylineTo(HDC h, const POINT* points, DWORD count) {
    DC_ENTRY(h, FALSE);
    if (!points || count == 0) return FALSE;
    PointBuffer pts;
    // The current position is the first vertex, so a single point is enough to draw a line, unlike
    // in Polyline.
    pts.append(dc->ToDevice(dc->st.pos.x, dc->st.pos.y));
    for (DWORD i = 0; i < count; ++i) pts.append(dc->ToDevice(points[i].x, points[i].y));
    dc->st.pos = points[count - 1];
    DrawLines(dc, pts, static_cast<int>(pts.size()), false);
    return TRUE;
}

BOOL PolyPolyline(HDC h, const POINT* points, const DWORD* counts, DWORD polylines) {
    DC_ENTRY(h, FALSE);
    if (!points || !counts) return FALSE;
    const POINT* p = points;
    PointBuffer pts;
    for (DWORD i = 0; i < polylines; ++i) {
        int n = static_cast<int>(counts[i]);
        // Runs of fewer than two points draw nothing, but the pointer below still moves past them
        // so that later runs stay aligned.
        if (n >= 2) {
            ToDevicePoints(dc, p, n, pts);
            DrawLines(dc, pts, n, false);
        }
        p += n;
    }
    return TRUE;
}

namespace {

// Shared by both Bezier calls: after the first point, each group of three supplies two control
// points and an end point, which starts the next curve.
BOOL DrawBezier(HDC__* dc, const QPointF& first, const POINT* points, DWORD count) {
    QPainterPath path(first);
    for (DWORD i = 0; i + 2 < count; i += 3)
        path.cubicTo(dc->ToDevice(points[i].x, points[i].y), dc->ToDevice(points[i + 1].x, points[i + 1].y),
                     dc->ToDevice(points[i + 2].x, points[i + 2].y));
    DrawShape(dc, path.boundingRect(), false, [&](QPainter& p) { p.drawPath(path); });
    return TRUE;
}

}  // namespace

BOOL PolyBezier(HDC h, const POINT* points, DWORD count) {
    DC_ENTRY(h, FALSE);
    // One start point plus three per curve: 4, 7 or 10 points are accepted, and 7 give two curves.
    if (!points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    return DrawBezier(dc, dc->ToDevice(points[0].x, points[0].y), points + 1, count - 1);
}

BOOL PolyBezierTo(HDC h, const POINT* points, DWORD count) {
    DC_ENTRY(h, FALSE);
    if (!points || count == 0 || count % 3 != 0) return FALSE;
    // The start is taken from the current position before that moves to the last point.
    QPointF from = dc->ToDevice(dc->st.pos.x, dc->st.pos.y);
    dc->st.pos = points[count - 1];
    return DrawBezier(dc, from, points, count);
}

BOOL Arc(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    // An empty bounding box draws nothing yet still counts as success, as in the other arc-based
    // calls.
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    DrawShape(dc, g.box, false,
              [&](QPainter& p) { p.drawArc(g.box, Sixteenths(g.startDeg), Sixteenths(g.spanDeg)); });
    return TRUE;
}

BOOL ArcTo(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    // The path begins at the current position, and arcTo adds a straight line from there to the
    // start of the arc. It must be built before the position is moved to the arc's end.
    QPainterPath path(dc->ToDevice(dc->st.pos.x, dc->st.pos.y));
    path.arcTo(g.box, g.startDeg, g.spanDeg);
    dc->st.pos = dc->ToLogical(static_cast<int>(std::lround(g.end.x())), static_cast<int>(std::lround(g.end.y())));
    DrawShape(dc, path.boundingRect(), false, [&](QPainter& p) { p.drawPath(path); });
    return TRUE;
}

// Shapes ----------------------------------------------------------------------------------------

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
    DC_ENTRY(h, FALSE);
    // Needed here because the solid fill below goes to the painter without passing DrawShape's own
    // R2_NOP test.
    if (dc->st.rop2 == R2_NOP) return TRUE;
    QRect d = dc->ToDeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1) return TRUE;
    // The right and bottom edges are outside; a shape without a pen is one pixel smaller.
    QRect frame(d.x(), d.y(), d.width() - 1, d.height() - 1);
    bool pen = !dc->st.pen->IsNull();
    bool direct = DirectLines(dc);
    if (pen && !direct) {
        // Wide pens: the toolkit's rectangle with both pen and brush.
        DrawShape(dc, QRectF(d), true, [&](QPainter& p) { p.drawRect(frame); });
        return TRUE;
    }
    // With a pen, the fill stays inside the one-pixel outline so that no pixel is mixed twice. For
    // a 10 by 6 device rectangle that is 8 by 4 at (1,1); without a pen it is 9 by 5 from the
    // corner.
    QRect inside = pen ? d.adjusted(1, 1, -1, -1) : frame;
    const GdiBrush* brush = dc->st.brush.get();
    if (!brush->IsNull() && !inside.isEmpty()) {
        // A solid brush can be filled by the painter even under a mix mode. Patterned brushes go
        // through DrawShape's mask, where their transparent pixels leave the picture unchanged.
        if (!NeedsMix(dc) || brush->IsSolid()) {
            if (dc->PrepareShape(true)) dc->painter->fillRect(inside, brush->qbrush);
        } else {
            DrawShape(dc, QRectF(inside), true, [&](QPainter& p) { p.fillRect(inside, p.brush()); });
        }
    }
    if (!pen) return TRUE;
    if (frame.width() == 0 || frame.height() == 0) {
        // The line aims one pixel past the far edge because its end point is not drawn: a column
        // with y from 5 to 9 is drawn toward y = 10.
        QPoint line[2] = {d.topLeft(), frame.width() == 0 ? QPoint(d.x(), d.bottom() + 1) : QPoint(d.right() + 1, d.y())};
        DrawLines(dc, line, 2, false);  // a frame one pixel wide or high is a line (or a dot)
        return TRUE;
    }
    QPoint corners[4] = {d.topLeft(), d.topRight(), d.bottomRight(), d.bottomLeft()};  // last pixels inside
    DrawLines(dc, corners, 4, true);
    return TRUE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int ellipseWidth, int ellipseHeight) {
    DC_ENTRY(h, FALSE);
    QRect d = dc->ToDeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1) return TRUE;
    QRectF box(d.x(), d.y(), d.width() - 1, d.height() - 1);
    // The arguments are the full axes of the corner ellipse, so they are halved into radii after
    // scaling; abs handles flipped axes.
    double rx = std::abs(ellipseWidth * dc->sx) / 2, ry = std::abs(ellipseHeight * dc->sy) / 2;
    DrawShape(dc, box, true, [&](QPainter& p) { p.drawRoundedRect(box, rx, ry); });
    return TRUE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
    DC_ENTRY(h, FALSE);
    QRect d = dc->ToDeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1) return TRUE;
    // A one-pixel outline covers one pixel more than the box's size, so a box 9 wide fills a
    // device width of 10.
    QRect box(d.x(), d.y(), d.width() - 1, d.height() - 1);
    DrawShape(dc, QRectF(box), true, [&](QPainter& p) { p.drawEllipse(box); });
    return TRUE;
}

BOOL Pie(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    // Unlike Arc, the brush takes part, filling the wedge between the two radials and the curve.
    DrawShape(dc, g.box, true, [&](QPainter& p) { p.drawPie(g.box, Sixteenths(g.startDeg), Sixteenths(g.spanDeg)); });
    return TRUE;
}

BOOL Chord(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    DrawShape(dc, g.box, true,
              [&](QPainter& p) { p.drawChord(g.box, Sixteenths(g.startDeg), Sixteenths(g.spanDeg)); });
    return TRUE;
}

BOOL Polygon(HDC h, const POINT* points, int count) {
    DC_ENTRY(h, FALSE);
    if (!points || count < 2) return FALSE;
    PointBuffer pts;
    ToDevicePoints(dc, points, count, pts);
    // The fill mode matters where the outline crosses itself: the odd-even rule can leave enclosed
    // parts unfilled that the winding rule fills.
    Qt::FillRule rule = dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    QPolygon poly;
    for (const QPoint& p : pts) poly << p;
    DrawShape(dc, QRectF(poly.boundingRect()), true, [&](QPainter& p) { p.drawPolygon(poly, rule); });
    return TRUE;
}

BOOL PolyPolygon(HDC h, const POINT* points, const INT* counts, int polygons) {
    DC_ENTRY(h, FALSE);
    if (!points || !counts || polygons <= 0) return FALSE;
    Qt::FillRule rule = dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    // All the polygons go into one path, so the fill rule works across them: under the odd-even
    // rule, a polygon inside another becomes a hole.
    QPainterPath shape;
    shape.setFillRule(rule);
    const POINT* p = points;
    PointBuffer pts;
    for (int i = 0; i < polygons; ++i) {
        // A polygon with too few points fails the whole call before anything is drawn, since
        // painting waits until all are collected.
        if (counts[i] < 2) return FALSE;
        ToDevicePoints(dc, p, counts[i], pts);
        shape.addPolygon(ToPolygonF(pts));
        shape.closeSubpath();
        p += counts[i];
    }
    DrawShape(dc, shape.boundingRect(), true, [&](QPainter& painter) { painter.drawPath(shape); });
    return TRUE;
}

// Pixels ----------------------------------------------------------------------------------------

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    DC_ENTRY(h, CLR_INVALID);
    QPoint d = dc->ToDevice(x, y);
    // Clearing the top byte means that a successful result can never equal CLR_INVALID, which
    // SetPixelV relies on to tell success from failure.
    color &= 0x00FFFFFF;
    if (dc->image) {
        // Written straight into the picture: lines drawn pixel by pixel stay fast.
        if (!dc->InImage(d) || !dc->ClipContains(d)) return CLR_INVALID;
        // The colour replaces the old pixel directly; the mix mode is not applied.
        reinterpret_cast<QRgb*>(dc->image->scanLine(d.y()))[d.x()] = ToQRgb(color);
        dc->drawn = true;
        return color;
    }
    if (!dc->PrepareFill(QPainter::CompositionMode_SourceOver)) return CLR_INVALID;
    dc->painter->fillRect(QRect(d, QSize(1, 1)), ToQColor(color));
    return color;
}

BOOL SetPixelV(HDC h, int x, int y, COLORREF color) { return SetPixel(h, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC h, int x, int y) {
    DC_ENTRY(h, CLR_INVALID);
    QPoint d = dc->ToDevice(x, y);
    // The raw read at the end depends on this check: points outside the picture or the clipping
    // never reach it.
    if (!dc->InImage(d) || !dc->ClipContains(d)) return CLR_INVALID;
    // A window's context reads what shows on the screen, child windows included.
    if ((dc->kind == DcKind::Window || dc->kind == DcKind::Paint) && dc->wnd && dc->wnd->m_pState) {
        QWidget* client = dc->wnd->m_pState->widget;
        if (QWidget* child = client ? client->childAt(d) : nullptr) {
            // Renders just the one pixel of the child, in the child's own coordinates. If that
            // yields no image, the context's own picture is read instead.
            QImage one = child->grab(QRect(child->mapFrom(client, d), QSize(1, 1))).toImage();
            if (!one.isNull()) return FromQRgb(one.pixel(0, 0));
        }
    }
    return FromQRgb(reinterpret_cast<const QRgb*>(dc->image->constScanLine(d.y()))[d.x()]);
}

// Areas -----------------------------------------------------------------------------------------

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    DC_ENTRY(h, 0);
    GdiBrush* b = ResolveBrush(brush);
    // A missing rectangle or brush is a failure, whereas a null brush paints nothing and still
    // returns 1.
    if (!rect || !b) return 0;
    if (!b->IsNull())
        FillDevice(dc, dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom), b->qbrush,
                   QPainter::CompositionMode_SourceOver);
    return 1;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
    DC_ENTRY(h, 0);
    GdiBrush* b = ResolveBrush(brush);
    if (!rect || !b) return 0;
    QRect d = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (d.isEmpty() || b->IsNull()) return 1;
    // Edges are one logical unit thick but never under one device pixel: a scale of 3 gives 3
    // pixels, and 0.2 gives 1.
    int w = std::max(1, static_cast<int>(std::lround(std::abs(dc->sx))));
    int hh = std::max(1, static_cast<int>(std::lround(std::abs(dc->sy))));
    auto mode = QPainter::CompositionMode_SourceOver;
    FillDevice(dc, QRect(d.x(), d.y(), d.width(), hh), b->qbrush, mode);
    FillDevice(dc, QRect(d.x(), d.bottom() + 1 - hh, d.width(), hh), b->qbrush, mode);
    // The sides run between the top and bottom bars, so corners are not painted again. In a low
    // frame the remaining height is zero or negative, and FillDevice skips it.
    FillDevice(dc, QRect(d.x(), d.y() + hh, w, d.height() - 2 * hh), b->qbrush, mode);
    FillDevice(dc, QRect(d.right() + 1 - w, d.y() + hh, w, d.height() - 2 * hh), b->qbrush, mode);
    return 1;
}

BOOL InvertRect(HDC h, const RECT* rect) {
    DC_ENTRY(h, FALSE);
    if (!rect) return FALSE;
    // The raster operation flips what is already there and ignores the brush colour, so a second
    // call restores the pixels.
    FillDevice(dc, dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom), QBrush(Qt::black),
               QPainter::RasterOp_NotDestination);
    return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* rect) {
    DC_ENTRY(h, FALSE);
    if (!rect) return FALSE;
    QRect d = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (!dc->image || d.isEmpty()) return TRUE;
    // A dotted frame of inverted pixels: drawing it again removes it.
    QRegion frame = QRegion(d).subtracted(QRegion(d.adjusted(1, 1, -1, -1)));
    QRegion area = dc->DrawableRegion().intersected(frame);
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(dc->image->scanLine(y));
            // The dots follow the parity of x + y in picture coordinates, not the rectangle's
            // corner, so a repeated call hits the same pixels. The XOR leaves the alpha byte
            // alone.
            for (int x = r.left(); x <= r.right(); ++x)
                if (((x + y) & 1) == 0) row[x] ^= 0x00FFFFFFu;
        }
    }
    dc->drawn = true;
    return TRUE;
}

BOOL DrawEdge(HDC h, LPRECT rect, UINT edge, UINT flags) {
    DC_ENTRY(h, FALSE);
    if (!rect) return FALSE;
    QRect d = dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom);
    COLORREF outerTL = 0, outerBR = 0, innerTL = 0, innerBR = 0;
    bool outer = (edge & BDR_OUTER) != 0, inner = (edge & BDR_INNER) != 0;
    if (flags & BF_MONO) {
        outerTL = outerBR = GetSysColor(COLOR_WINDOWFRAME);
        innerTL = innerBR = GetSysColor(COLOR_WINDOW);
    } else if (flags & BF_FLAT) {
        outerTL = outerBR = GetSysColor(COLOR_3DSHADOW);
        innerTL = innerBR = GetSysColor(COLOR_3DFACE);
    } else {
        // A raised edge takes the lighter colour at the top left and the darker at the bottom
        // right; a sunken one swaps them. Outer and inner rings are chosen separately, so they can
        // differ.
        outerTL = GetSysColor((edge & BDR_RAISEDOUTER) ? COLOR_3DLIGHT : COLOR_3DSHADOW);
        outerBR = GetSysColor((edge & BDR_RAISEDOUTER) ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT);
        innerTL = GetSysColor((edge & BDR_RAISEDINNER) ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW);
        innerBR = GetSysColor((edge & BDR_RAISEDINNER) ? COLOR_3DSHADOW : COLOR_3DLIGHT);
    }
    // Paints one ring and then shrinks d on just the sides that were requested. With all four
    // sides, a 10 by 6 rectangle leaves 8 by 4 after one ring and 6 by 2 after two.
    auto border = [&](COLORREF tl, COLORREF br) {
        if (d.width() <= 0 || d.height() <= 0) return;
        if (flags & BF_TOP) FillDeviceColor(dc, QRect(d.x(), d.y(), d.width() - 1, 1), tl);
        if (flags & BF_LEFT) FillDeviceColor(dc, QRect(d.x(), d.y(), 1, d.height() - 1), tl);
        if (flags & BF_RIGHT) FillDeviceColor(dc, QRect(d.right(), d.y(), 1, d.height()), br);
        if (flags & BF_BOTTOM) FillDeviceColor(dc, QRect(d.x(), d.bottom(), d.width(), 1), br);
        d.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                 (flags & BF_BOTTOM) ? -1 : 0);
    };
    // The order matters: the inner ring and the middle fill use whatever the previous step left of
    // d.
    if (outer) border(outerTL, outerBR);
    if (inner) border(innerTL, innerBR);
    if ((flags & BF_MIDDLE) && !d.isEmpty())
        FillDeviceColor(dc, d, GetSysColor((flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE));
    if (flags & BF_ADJUST) {
        // Hands back the area inside the edges in logical units. Left plus width gives the
        // exclusive right edge that RECT uses.
        POINT a = dc->ToLogical(d.left(), d.top());
        POINT b = dc->ToLogical(d.left() + d.width(), d.top() + d.height());
        *rect = RECT{a.x, a.y, b.x, b.y};
    }
    return TRUE;
}

BOOL FillRgn(HDC h, HRGN rgn, HBRUSH brush) {
    DC_ENTRY(h, FALSE);
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    GdiBrush* b = ResolveBrush(brush);
    if (!r || !b) return FALSE;
    if (b->IsNull()) return TRUE;
    for (const QRect& part : RegionToDevice(dc, r->region))
        FillDevice(dc, part, b->qbrush, QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL FrameRgn(HDC h, HRGN rgn, HBRUSH brush, int width, int height) {
    DC_ENTRY(h, FALSE);
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    GdiBrush* b = ResolveBrush(brush);
    if (!r || !b || width <= 0 || height <= 0) return FALSE;
    QRegion all = RegionToDevice(dc, r->region);
    // A pixel is interior if the region also holds the pixels width to its left and right and
    // height above and below. What remains is the frame: a 10 by 10 square with width 2 and height
    // 1 has a 6 by 8 interior.
    QRegion inner = all.intersected(all.translated(width, 0))
                        .intersected(all.translated(-width, 0))
                        .intersected(all.translated(0, height))
                        .intersected(all.translated(0, -height));
    for (const QRect& part : all.subtracted(inner))
        FillDevice(dc, part, b->qbrush, QPainter::CompositionMode_SourceOver);
    return TRUE;
}

BOOL InvertRgn(HDC h, HRGN rgn) {
    DC_ENTRY(h, FALSE);
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    if (!r) return FALSE;
    // A region's rectangles do not overlap, so each pixel is inverted once and a second call
    // restores it.
    for (const QRect& part : RegionToDevice(dc, r->region))
        FillDevice(dc, part, QBrush(Qt::black), QPainter::RasterOp_NotDestination);
    return TRUE;
}

BOOL PaintRgn(HDC h, HRGN rgn) {
    DC_ENTRY(h, FALSE);
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    if (!r) return FALSE;
    if (dc->st.brush->IsNull()) return TRUE;
    QRegion device = RegionToDevice(dc, r->region);
    // Goes through DrawShape, so the selected brush and the mix mode both apply, unlike in
    // FillRgn. The callback uses p.brush() because p may be the context's painter or the mask's;
    // fillRect draws no pen outline.
    DrawShape(dc, QRectF(device.boundingRect()), true, [&](QPainter& p) {
        for (const QRect& part : device) p.fillRect(part, p.brush());
    });
    return TRUE;
}
