// Lines, curves, shapes, filled areas and single pixels.
#include "DcPrivate.h"

#include <QPainterPath>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using namespace platform::ui;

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

void ToDevicePoints(const HDC__* dc, const POINT* points, int count, PointBuffer& out) {
    out.resize(count);
    for (int i = 0; i < count; ++i) out[i] = dc->ToDevice(points[i].x, points[i].y);
}

// Hatched and pattern brushes under a mix mode other than copying are mixed pixel by pixel: the
// toolkit's patterned fills would mix the transparent background pixels too.
bool NeedsMaskedFill(const HDC__* dc) {
    const GdiBrush* b = dc->st.brush.get();
    return dc->image && dc->st.rop2 != R2_COPYPEN && !b->IsNull() && !b->IsSolid();
}

void MaskedFill(HDC__* dc, QPainterPath path, Qt::FillRule rule) {
    QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1).intersected(dc->image->rect());
    if (bounds.isEmpty()) return;
    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(0);
    {
        QPainter mp(&mask);
        mp.translate(-bounds.topLeft());
        path.setFillRule(rule);
        mp.fillPath(path, QColor(Qt::black));
    }
    const GdiBrush* brush = dc->st.brush.get();
    QRgb bk = ToQRgb(dc->st.bkColor);
    bool opaque = dc->st.bkMode == OPAQUE;
    QRegion area = dc->DrawableRegion().intersected(bounds);
    for (const QRect& r : area) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(dc->image->scanLine(y));
            const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y - bounds.top()));
            for (int x = r.left(); x <= r.right(); ++x) {
                if (qAlpha(m[x - bounds.left()]) == 0) continue;
                bool set = true;
                COLORREF c = brush->PatternAt(x - dc->st.brushOrg.x, y - dc->st.brushOrg.y, set);
                if (!set && !opaque) continue;
                row[x] = ApplyRop2(dc->st.rop2, set ? ToQRgb(c) : bk, row[x]);
            }
        }
    }
    dc->drawn = true;
}

// Fills a closed shape with the context's brush and outlines it with its pen.
template <class DrawFn>
void DrawClosed(HDC__* dc, const QPainterPath& shape, Qt::FillRule rule, DrawFn draw) {
    if (NeedsMaskedFill(dc)) {
        MaskedFill(dc, shape, rule);
        if (dc->PrepareShape(false)) draw();
        return;
    }
    if (dc->PrepareShape(true)) draw();
}

bool NeedsPath(const HDC__* dc) { return NeedsMaskedFill(dc); }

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
    g.box = QRectF(d.x(), d.y(), d.width() - 1, d.height() - 1);
    QPointF c = g.box.center();
    double a = g.box.width() / 2, bb = g.box.height() / 2;
    QPointF s = dc->ToDeviceF(x3, y3), e = dc->ToDeviceF(x4, y4);
    auto parametric = [&](const QPointF& p) {
        double theta = std::atan2(-(p.y() - c.y()), p.x() - c.x());
        if (a <= 0 || bb <= 0) return theta;
        return std::atan2(std::sin(theta) / bb, std::cos(theta) / a);
    };
    double ts = parametric(s), te = parametric(e);
    double span = dc->st.arcDirection == AD_CLOCKWISE ? -std::fmod(ts - te + 4 * kPi, 2 * kPi)
                                                      : std::fmod(te - ts + 4 * kPi, 2 * kPi);
    if (span == 0) span = dc->st.arcDirection == AD_CLOCKWISE ? -2 * kPi : 2 * kPi;
    g.startDeg = ts * 180 / kPi;
    g.spanDeg = span * 180 / kPi;
    g.start = QPointF(c.x() + a * std::cos(ts), c.y() - bb * std::sin(ts));
    g.end = QPointF(c.x() + a * std::cos(ts + span), c.y() - bb * std::sin(ts + span));
    return true;
}

int Sixteenths(double degrees) { return static_cast<int>(std::lround(degrees * 16)); }

GdiBrush* ResolveBrush(HBRUSH brush) {
    // (HBRUSH)(COLOR_x + 1) names a system colour, as the platform allows.
    auto value = reinterpret_cast<std::uintptr_t>(brush);
    if (value >= 1 && value <= 31) brush = GetSysColorBrush(static_cast<int>(value - 1));
    return FindAs<GdiBrush>(brush, OBJ_BRUSH);
}

void FillDevice(HDC__* dc, const QRect& r, const QBrush& brush, QPainter::CompositionMode mode) {
    if (r.isEmpty()) return;
    if (dc->PrepareFill(brush, mode)) dc->painter->fillRect(r, brush);
}

void FillDeviceColor(HDC__* dc, const QRect& r, COLORREF color) {
    FillDevice(dc, r, QBrush(ToQColor(color)), QPainter::CompositionMode_SourceOver);
}

QRegion RegionToDevice(const HDC__* dc, const QRegion& logical) {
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
    QPoint a = dc->ToDevice(dc->st.pos.x, dc->st.pos.y);
    dc->st.pos = POINT{x, y};
    QPoint b = dc->ToDevice(x, y);
    // The end point is not drawn, so a line of no length draws nothing.
    if (a == b || !dc->PrepareShape(false)) return TRUE;
    dc->painter->drawLine(a, b);
    return TRUE;
}

BOOL Polyline(HDC h, const POINT* points, int count) {
    DC_ENTRY(h, FALSE);
    if (!points || count < 2) return FALSE;
    if (!dc->PrepareShape(false)) return TRUE;
    PointBuffer pts;
    ToDevicePoints(dc, points, count, pts);
    dc->painter->drawPolyline(pts.data(), count);
    return TRUE;
}

BOOL PolylineTo(HDC h, const POINT* points, DWORD count) {
    DC_ENTRY(h, FALSE);
    if (!points || count == 0) return FALSE;
    PointBuffer pts;
    pts.append(dc->ToDevice(dc->st.pos.x, dc->st.pos.y));
    for (DWORD i = 0; i < count; ++i) pts.append(dc->ToDevice(points[i].x, points[i].y));
    dc->st.pos = points[count - 1];
    if (dc->PrepareShape(false)) dc->painter->drawPolyline(pts.data(), pts.size());
    return TRUE;
}

BOOL PolyPolyline(HDC h, const POINT* points, const DWORD* counts, DWORD polylines) {
    DC_ENTRY(h, FALSE);
    if (!points || !counts) return FALSE;
    if (!dc->PrepareShape(false)) return TRUE;
    const POINT* p = points;
    PointBuffer pts;
    for (DWORD i = 0; i < polylines; ++i) {
        int n = static_cast<int>(counts[i]);
        if (n >= 2) {
            ToDevicePoints(dc, p, n, pts);
            dc->painter->drawPolyline(pts.data(), n);
        }
        p += n;
    }
    return TRUE;
}

namespace {

BOOL DrawBezier(HDC__* dc, const QPointF& first, const POINT* points, DWORD count) {
    QPainterPath path(first);
    for (DWORD i = 0; i + 2 < count; i += 3)
        path.cubicTo(dc->ToDevice(points[i].x, points[i].y), dc->ToDevice(points[i + 1].x, points[i + 1].y),
                     dc->ToDevice(points[i + 2].x, points[i + 2].y));
    if (dc->PrepareShape(false)) dc->painter->drawPath(path);
    return TRUE;
}

}  // namespace

BOOL PolyBezier(HDC h, const POINT* points, DWORD count) {
    DC_ENTRY(h, FALSE);
    if (!points || count < 4 || (count - 1) % 3 != 0) return FALSE;
    return DrawBezier(dc, dc->ToDevice(points[0].x, points[0].y), points + 1, count - 1);
}

BOOL PolyBezierTo(HDC h, const POINT* points, DWORD count) {
    DC_ENTRY(h, FALSE);
    if (!points || count == 0 || count % 3 != 0) return FALSE;
    QPointF from = dc->ToDevice(dc->st.pos.x, dc->st.pos.y);
    dc->st.pos = points[count - 1];
    return DrawBezier(dc, from, points, count);
}

BOOL Arc(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    if (dc->PrepareShape(false)) dc->painter->drawArc(g.box, Sixteenths(g.startDeg), Sixteenths(g.spanDeg));
    return TRUE;
}

BOOL ArcTo(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    QPainterPath path(dc->ToDevice(dc->st.pos.x, dc->st.pos.y));
    path.arcTo(g.box, g.startDeg, g.spanDeg);
    dc->st.pos = dc->ToLogical(static_cast<int>(std::lround(g.end.x())), static_cast<int>(std::lround(g.end.y())));
    if (dc->PrepareShape(false)) dc->painter->drawPath(path);
    return TRUE;
}

// Shapes ----------------------------------------------------------------------------------------

BOOL Rectangle(HDC h, int l, int t, int r, int b) {
    DC_ENTRY(h, FALSE);
    QRect d = dc->ToDeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1) return TRUE;
    // The right and bottom edges are outside; a shape without a pen is one pixel smaller.
    QRect frame(d.x(), d.y(), d.width() - 1, d.height() - 1);
    bool pen = !dc->st.pen->IsNull();
    QRect inside = pen ? d.adjusted(1, 1, -1, -1) : frame;
    if (!dc->st.brush->IsNull() && !inside.isEmpty()) {
        if (NeedsMaskedFill(dc)) {
            QPainterPath p;
            p.addRect(inside);
            MaskedFill(dc, p, Qt::OddEvenFill);
        } else if (dc->PrepareShape(true)) {
            dc->painter->fillRect(inside, dc->st.brush->qbrush);
        }
    }
    if (pen && dc->PrepareShape(false)) {
        if (frame.width() == 0 || frame.height() == 0)
            dc->painter->fillRect(d, dc->painter->pen().color());  // the frame is a line or a dot
        else
            dc->painter->drawRect(frame);
    }
    return TRUE;
}

BOOL RoundRect(HDC h, int l, int t, int r, int b, int ellipseWidth, int ellipseHeight) {
    DC_ENTRY(h, FALSE);
    QRect d = dc->ToDeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1) return TRUE;
    QRectF box(d.x(), d.y(), d.width() - 1, d.height() - 1);
    double rx = std::abs(ellipseWidth * dc->sx) / 2, ry = std::abs(ellipseHeight * dc->sy) / 2;
    QPainterPath shape;
    if (NeedsPath(dc)) shape.addRoundedRect(box, rx, ry);
    DrawClosed(dc, shape, Qt::OddEvenFill, [&] { dc->painter->drawRoundedRect(box, rx, ry); });
    return TRUE;
}

BOOL Ellipse(HDC h, int l, int t, int r, int b) {
    DC_ENTRY(h, FALSE);
    QRect d = dc->ToDeviceRect(l, t, r, b);
    if (d.width() < 1 || d.height() < 1) return TRUE;
    QRect box(d.x(), d.y(), d.width() - 1, d.height() - 1);
    QPainterPath shape;
    if (NeedsPath(dc)) shape.addEllipse(box);
    DrawClosed(dc, shape, Qt::OddEvenFill, [&] { dc->painter->drawEllipse(box); });
    return TRUE;
}

BOOL Pie(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    QPainterPath shape;
    if (NeedsPath(dc)) {
        shape.moveTo(g.box.center());
        shape.arcTo(g.box, g.startDeg, g.spanDeg);
        shape.closeSubpath();
    }
    DrawClosed(dc, shape, Qt::OddEvenFill,
               [&] { dc->painter->drawPie(g.box, Sixteenths(g.startDeg), Sixteenths(g.spanDeg)); });
    return TRUE;
}

BOOL Chord(HDC h, int l, int t, int r, int b, int x3, int y3, int x4, int y4) {
    DC_ENTRY(h, FALSE);
    ArcGeometry g;
    if (!ComputeArc(dc, l, t, r, b, x3, y3, x4, y4, g)) return TRUE;
    QPainterPath shape;
    if (NeedsPath(dc)) {
        shape.arcMoveTo(g.box, g.startDeg);
        shape.arcTo(g.box, g.startDeg, g.spanDeg);
        shape.closeSubpath();
    }
    DrawClosed(dc, shape, Qt::OddEvenFill,
               [&] { dc->painter->drawChord(g.box, Sixteenths(g.startDeg), Sixteenths(g.spanDeg)); });
    return TRUE;
}

BOOL Polygon(HDC h, const POINT* points, int count) {
    DC_ENTRY(h, FALSE);
    if (!points || count < 2) return FALSE;
    PointBuffer pts;
    ToDevicePoints(dc, points, count, pts);
    Qt::FillRule rule = dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    QPainterPath shape;
    if (NeedsPath(dc)) {
        shape.addPolygon(ToPolygonF(pts));
        shape.closeSubpath();
    }
    DrawClosed(dc, shape, rule, [&] { dc->painter->drawPolygon(pts.data(), count, rule); });
    return TRUE;
}

BOOL PolyPolygon(HDC h, const POINT* points, const INT* counts, int polygons) {
    DC_ENTRY(h, FALSE);
    if (!points || !counts || polygons <= 0) return FALSE;
    Qt::FillRule rule = dc->st.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill;
    QPainterPath shape;
    shape.setFillRule(rule);
    const POINT* p = points;
    PointBuffer pts;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2) return FALSE;
        ToDevicePoints(dc, p, counts[i], pts);
        shape.addPolygon(ToPolygonF(pts));
        shape.closeSubpath();
        p += counts[i];
    }
    DrawClosed(dc, shape, rule, [&] { dc->painter->drawPath(shape); });
    return TRUE;
}

// Pixels ----------------------------------------------------------------------------------------

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
    DC_ENTRY(h, CLR_INVALID);
    QPoint d = dc->ToDevice(x, y);
    color &= 0x00FFFFFF;
    if (dc->image) {
        // Written straight into the picture: lines drawn pixel by pixel stay fast.
        if (!dc->InImage(d) || !dc->ClipContains(d)) return CLR_INVALID;
        reinterpret_cast<QRgb*>(dc->image->scanLine(d.y()))[d.x()] = ToQRgb(color);
        dc->drawn = true;
        return color;
    }
    if (!dc->PrepareFill(QBrush(), QPainter::CompositionMode_SourceOver)) return CLR_INVALID;
    dc->painter->fillRect(QRect(d, QSize(1, 1)), ToQColor(color));
    return color;
}

BOOL SetPixelV(HDC h, int x, int y, COLORREF color) { return SetPixel(h, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC h, int x, int y) {
    DC_ENTRY(h, CLR_INVALID);
    QPoint d = dc->ToDevice(x, y);
    if (!dc->InImage(d) || !dc->ClipContains(d)) return CLR_INVALID;
    return FromQRgb(reinterpret_cast<const QRgb*>(dc->image->constScanLine(d.y()))[d.x()]);
}

// Areas -----------------------------------------------------------------------------------------

int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    DC_ENTRY(h, 0);
    GdiBrush* b = ResolveBrush(brush);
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
    int w = std::max(1, static_cast<int>(std::lround(std::abs(dc->sx))));
    int hh = std::max(1, static_cast<int>(std::lround(std::abs(dc->sy))));
    auto mode = QPainter::CompositionMode_SourceOver;
    FillDevice(dc, QRect(d.x(), d.y(), d.width(), hh), b->qbrush, mode);
    FillDevice(dc, QRect(d.x(), d.bottom() + 1 - hh, d.width(), hh), b->qbrush, mode);
    FillDevice(dc, QRect(d.x(), d.y() + hh, w, d.height() - 2 * hh), b->qbrush, mode);
    FillDevice(dc, QRect(d.right() + 1 - w, d.y() + hh, w, d.height() - 2 * hh), b->qbrush, mode);
    return 1;
}

BOOL InvertRect(HDC h, const RECT* rect) {
    DC_ENTRY(h, FALSE);
    if (!rect) return FALSE;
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
        outerTL = GetSysColor((edge & BDR_RAISEDOUTER) ? COLOR_3DLIGHT : COLOR_3DSHADOW);
        outerBR = GetSysColor((edge & BDR_RAISEDOUTER) ? COLOR_3DDKSHADOW : COLOR_3DHILIGHT);
        innerTL = GetSysColor((edge & BDR_RAISEDINNER) ? COLOR_3DHILIGHT : COLOR_3DDKSHADOW);
        innerBR = GetSysColor((edge & BDR_RAISEDINNER) ? COLOR_3DSHADOW : COLOR_3DLIGHT);
    }
    auto border = [&](COLORREF tl, COLORREF br) {
        if (d.width() <= 0 || d.height() <= 0) return;
        if (flags & BF_TOP) FillDeviceColor(dc, QRect(d.x(), d.y(), d.width() - 1, 1), tl);
        if (flags & BF_LEFT) FillDeviceColor(dc, QRect(d.x(), d.y(), 1, d.height() - 1), tl);
        if (flags & BF_RIGHT) FillDeviceColor(dc, QRect(d.right(), d.y(), 1, d.height()), br);
        if (flags & BF_BOTTOM) FillDeviceColor(dc, QRect(d.x(), d.bottom(), d.width(), 1), br);
        d.adjust((flags & BF_LEFT) ? 1 : 0, (flags & BF_TOP) ? 1 : 0, (flags & BF_RIGHT) ? -1 : 0,
                 (flags & BF_BOTTOM) ? -1 : 0);
    };
    if (outer) border(outerTL, outerBR);
    if (inner) border(innerTL, innerBR);
    if ((flags & BF_MIDDLE) && !d.isEmpty())
        FillDeviceColor(dc, d, GetSysColor((flags & (BF_MONO | BF_FLAT)) ? COLOR_WINDOW : COLOR_3DFACE));
    if (flags & BF_ADJUST) {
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
    if (NeedsMaskedFill(dc)) {
        QPainterPath p;
        p.addRegion(device);
        MaskedFill(dc, p, Qt::WindingFill);
        return TRUE;
    }
    if (!dc->PrepareShape(true)) return TRUE;
    for (const QRect& part : device) dc->painter->fillRect(part, dc->st.brush->qbrush);
    return TRUE;
}
