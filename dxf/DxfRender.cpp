/*
 * Draws a drawing store's entities through a Windows device context. DrawStore sets the clip
 * region and a hollow brush, then hands each top-level entity to one Renderer. The entity gets a
 * palette index from itself or its layer, its coordinates pass through an insert frame to world
 * units and then through the view to pixels, and a routine per kind draws it. Inserts and
 * dimensions come back through the same entry with a block's entities, so the frame and the
 * resolved colour index travel down the recursion. Straight pieces of lines and patterned curves
 * are set pixel by pixel; the other shapes use GDI calls with the pen of the entity.
 */
#include "DxfRender.h"

#include "Dc.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.1415926535;
constexpr COLORREF kDxfWhite = RGB(255, 255, 255);
// Pixel coordinates are kept within this range so that they stay integers however far the view
// is zoomed; everything beyond lies far outside any window.
constexpr double kPixelLimit = 1073741824.0;
// Dash steps drawn for one segment at most; the rest of a longer one is drawn solid.
constexpr long kMaxDashSteps = 200000;
// Circles and arcs wider than this in pixels are drawn as chords.
constexpr double kMaxCurveRadius = 4194304.0;

// Converting a double outside the range of int is undefined, hence the clamp. NaN passes through
// std::clamp unchanged and so needs its own test; it lands on the far limit, outside any window.
int Trunc(double v) {
    if (std::isnan(v)) return static_cast<int>(kPixelLimit);
    return static_cast<int>(std::clamp(v, -kPixelLimit, kPixelLimit));
}

// The 256 indexed colours: ten fixed ones, 240 computed from hue, value and saturation, and six
// greys from 250 up.
struct Palette {
    COLORREF color[256];
    Palette() {
        static const COLORREF first[10] = {RGB(255, 255, 255), RGB(255, 0, 0),     RGB(255, 255, 0),
                                           RGB(0, 255, 0),     RGB(0, 255, 255),   RGB(0, 0, 255),
                                           RGB(255, 0, 255),   RGB(255, 255, 255), RGB(128, 128, 128),
                                           RGB(192, 192, 192)};
        for (int i = 0; i < 10; ++i) color[i] = first[i];
        static const double values[5] = {255, 204, 153, 127, 76};
        // Each ten indices share a hue, 15 degrees further on than the ten before; within them
        // each pair shares a value, the even index fully saturated and the odd one half. Index 23
        // has hue 15, value 204 and saturation 0.5, so c = 102, x = 25.5 and m = 102, which gives
        // RGB(204, 127, 102).
        for (int i = 10; i < 250; ++i) {
            const double hue = 15.0 * ((i - 10) / 10);
            const double v = values[((i - 10) % 10) / 2];
            const double s = i % 2 == 0 ? 1.0 : 0.5;
            const double c = v * s;
            const double h = hue / 60;
            const double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
            const double m = v - c;
            double r = 0, g = 0, b = 0;
            switch (static_cast<int>(h)) {
            case 0: r = c, g = x; break;
            case 1: r = x, g = c; break;
            case 2: g = c, b = x; break;
            case 3: g = x, b = c; break;
            case 4: r = x, b = c; break;
            default: r = c, b = x; break;
            }
            color[i] = RGB(static_cast<int>(r + m), static_cast<int>(g + m), static_cast<int>(b + m));
        }
        // The formula gives RGB(127, 255, 159) for this index; the entry is replaced, so this line
        // has to stay after the loop.
        color[101] = RGB(127, 255, 129);
        static const int greys[6] = {51, 91, 132, 173, 214, 255};
        for (int i = 0; i < 6; ++i) color[250 + i] = RGB(greys[i], greys[i], greys[i]);
    }
};

struct Vec {
    double x, y;
};

// The part [t0, t1] of the segment a-b (pixel coordinates) inside the rectangle; false when none.
bool ClipSegment(Vec a, Vec b, double left, double top, double right, double bottom, double& t0, double& t1) {
    // Each of the four edges narrows the range: where p is negative the segment enters across that
    // edge and raises t0, where positive it leaves and lowers t1. From x = -10 to 30 between the
    // edges 0 and 20, t0 becomes 10/40 = 0.25 and t1 becomes 30/40 = 0.75.
    t0 = 0;
    t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - left, right - a.x, a.y - top, bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment is parallel to this edge: it lies wholly on one side, and dividing by p
        // would be a division by zero.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return std::isfinite(t0) && std::isfinite(t1);
}

// Draws entities of one store into one device context. It holds references to the store and its
// view, so the store must outlive it, and the context stays the caller's. The scale is computed
// once in the constructor, so a changed zoom needs a new Renderer.
class Renderer {
public:
    Renderer(const DrawingStore& store, HDC dc, COLORREF foreground = kDxfWhite)
        : m_store(store),
          m_dc(dc),
          m_view(store.view),
          m_k(store.view.dPixelsPerUnit * store.view.dZoom),
          m_foreground(foreground) {}

    // To be asked before Entity is called: with a zero, negative or non-finite scale the mapping
    // to pixels has no meaning.
    bool ValidScale() const { return std::isfinite(m_k) && m_k > 0; }

    // Draws one entity under a frame, and is entered again from Block for the contents of inserts
    // and dimensions. Those two receive the palette index instead of the colour, because the
    // block's entities resolve their own colours from it.
    void Entity(const EntityHeader& h, const EntityData& data, const InsertFrame& frame) {
        int index = 0;
        if (!ResolveColor(h, index)) return;
        // Index 7, and 0 where nothing gave a colour, is the foreground: white or black in CAD
        // programs, whichever stands out from the background.
        const COLORREF color = index == 7 || index == 0 ? m_foreground : DxfPaletteColor(index);
        // Text leaves before the pen is made, since Text creates its own.
        if (h.kind == ENT_TEXT) {
            if (auto* t = std::get_if<TextData>(&data)) Text(*t, color, frame);
            return;
        }
        // Width 0 gives a pen one pixel wide at any scale. It serves the GDI shapes, while
        // PixelLine takes the colour directly. Nested entities restore the pen they found, so this
        // one is selected again when an insert returns.
        HPEN pen = ::CreatePen(PS_SOLID, 0, color);
        HGDIOBJ oldPen = ::SelectObject(m_dc, pen);
        // May be null for an unknown line type; Line and Circle then draw solid.
        const LineTypeRecord* lt = m_store.LineTypeById(h.lineTypeId);
        if (auto* d = std::get_if<LineData>(&data)) Line(*d, h, lt, color, frame);
        else if (auto* d = std::get_if<PointData>(&data)) Point(*d, color, frame);
        else if (auto* d = std::get_if<CircleData>(&data)) Circle(*d, h, lt, color, frame);
        else if (auto* d = std::get_if<ArcData>(&data)) Arc(*d, color, frame);
        else if (auto* d = std::get_if<SolidData>(&data)) Solid(*d, color, frame);
        else if (auto* d = std::get_if<InsertData>(&data)) Insert(*d, index, frame);
        else if (auto* d = std::get_if<PolylineData>(&data)) Polyline(*d, color, frame);
        else if (auto* d = std::get_if<DimensionData>(&data)) Dimension(*d, index, frame);
        ::SelectObject(m_dc, oldPen);
        ::DeleteObject(pen);
    }

    // Sets one pixel per step along the longer axis and interpolates the other in integers: from
    // (0, 0) to (10, 4), x = 7 gives y = 28 / 10 = 2. The 64-bit type is needed because the
    // product of two pixel distances outgrows 32 bits.
    void PixelLine(COLORREF color, POINT p1, POINT p2) {
        const RECT& w = m_view.rcWindow;
        long long x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
        long long dx = x2 - x1, dy = y2 - y1;
        // A piece without length is one pixel. It must be caught here, as the branch for steep
        // lines would divide by a dy of 0.
        if (dx == 0 && dy == 0) {
            if (x1 >= w.left && x1 <= w.right && y1 >= w.top && y1 <= w.bottom)
                ::SetPixelV(m_dc, static_cast<int>(x1), static_cast<int>(y1), color);
            return;
        }
        if (std::llabs(dy) < std::llabs(dx)) {
            // The loop counts upwards, so the ends are exchanged when needed; both differences
            // change sign with them and the slope stays the same.
            if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
            // Only columns inside the window are walked, but y is still reckoned from the true
            // end, so cutting the range does not shift the line.
            for (long long x = std::max<long long>(w.left, x1); x <= std::min<long long>(w.right, x2); ++x) {
                const long long y = y1 + (x - x1) * dy / dx;
                if (y >= w.top && y <= w.bottom) ::SetPixelV(m_dc, static_cast<int>(x), static_cast<int>(y), color);
            }
        } else {
            if (y1 > y2) std::swap(x1, x2), std::swap(y1, y2), dx = -dx, dy = -dy;
            for (long long y = std::max<long long>(w.top, y1); y <= std::min<long long>(w.bottom, y2); ++y) {
                const long long x = x1 + (y - y1) * dx / dy;
                if (x >= w.left && x <= w.right) ::SetPixelV(m_dc, static_cast<int>(x), static_cast<int>(y), color);
            }
        }
    }

private:
    // ------------------------------------------------------------------------------ mapping

    static Vec Frame(const InsertFrame& f, double x, double y) {
        // Scales first, then rotates counter-clockwise, then moves to the origin of the frame.
        // With sx = 2, a rotation of 90 degrees and the origin (10, 0), the point (3, 0) becomes
        // (6, 0), then (0, 6), then (10, 6).
        const double a = f.rotation * kPi / 180;
        const double c = std::cos(a), s = std::sin(a);
        return {c * f.sx * x - s * f.sy * y + f.ox, s * f.sx * x + c * f.sy * y + f.oy};
    }
    // Pixel position before truncation.
    Vec PixelD(Vec world) const {
        return {m_view.rcWindow.left + (world.x - m_view.dOriginX) * m_k,
                m_view.rcWindow.bottom - (world.y - m_view.dOriginY) * m_k};
    }
    // World y grows upwards and pixel y downwards, so y is subtracted from the bottom edge. The
    // distance from the window corner is truncated before the edge is applied: with the bottom at
    // 400 and a distance of 10.7 the pixel is 390, where PixelD gives 389.3.
    POINT Pixel(Vec world) const {
        return {m_view.rcWindow.left + Trunc((world.x - m_view.dOriginX) * m_k),
                m_view.rcWindow.bottom - Trunc((world.y - m_view.dOriginY) * m_k)};
    }
    POINT Pixel(const InsertFrame& f, double x, double y) const { return Pixel(Frame(f, x, y)); }

    // A straight piece between two world points, pixel by pixel; pieces far outside the window
    // are clipped first so that their pixel coordinates stay exact.
    void WorldLine(COLORREF color, Vec a, Vec b) {
        const Vec pa = PixelD(a), pb = PixelD(b);
        // A quarter of the limit, so neither end handed on from here has been clamped by Trunc; a
        // clamped end would change the slope of the line.
        const double far = kPixelLimit / 4;
        if (std::fabs(pa.x) < far && std::fabs(pa.y) < far && std::fabs(pb.x) < far && std::fabs(pb.y) < far) {
            PixelLine(color, Pixel(a), Pixel(b));
            return;
        }
        const RECT& w = m_view.rcWindow;
        double t0, t1;
        // The two pixels of margin put the cut ends outside the window, where their rounding does
        // not show.
        if (!ClipSegment(pa, pb, w.left - 2.0, w.top - 2.0, w.right + 2.0, w.bottom + 2.0, t0, t1)) return;
        // The mapping from world to pixels is affine, so the fractions found on the pixel segment
        // hold for the world segment too.
        const Vec a2{a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0};
        const Vec b2{a.x + (b.x - a.x) * t1, a.y + (b.y - a.y) * t1};
        PixelLine(color, Pixel(a2), Pixel(b2));
    }

    // Gives the palette index to draw with, or false when the layer is off. An insert on such a
    // layer hides its whole block, because Entity returns before reaching it. An entity of colour
    // 256 on a layer of colour 3 gets 3.
    bool ResolveColor(const EntityHeader& h, int& index) const {
        int c = h.color;
        if (const LayerRecord* layer = m_store.LayerById(h.layerId)) {
            if (layer->color < 0) return false;  // the layer is off
            // Block has already put the insert's index in place of a 0, so a 0 left here takes the
            // layer's colour like 256 does.
            if (c == 0 || c == 256) c = layer->color;
        } else if (c >= 256) {
            // Without a layer record there is nothing to take the colour from; 0 makes Entity use
            // the foreground.
            c = 0;
        }
        index = c;
        return true;
    }

    // ------------------------------------------------------------------------------ line types

    // The straight piece a-b (entity coordinates) in the line type's pattern, scaled by f and
    // entered at phase g.
    void Dashed(COLORREF color, const LineTypeRecord& lt, Vec a, Vec b, double f, double g,
                const InsertFrame& frame) {
        // The count is held to the size limit for dashes, since it indexes the array below.
        const int n = std::clamp<int>(lt.dashCount, 0, dxf_limits::kDashes);
        double period = 0;
        // Gaps are stored as negative lengths, so the period adds up absolute values.
        for (int i = 0; i < n; ++i) period += std::fabs(f * lt.dashes[i]);
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // Without a pattern of any length there is nothing to repeat: the piece is drawn solid.
        if (n == 0 || !(period > 1e-12) || !std::isfinite(period) || !(len > 0) || !std::isfinite(len)) {
            WorldLine(color, Frame(frame, a.x, a.y), Frame(frame, b.x, b.y));
            return;
        }
        const Vec u{(b.x - a.x) / len, (b.y - a.y) / len};
        // Only the part of the piece inside the window is walked.
        double t0, t1;
        const RECT& w = m_view.rcWindow;
        // Clipping is done on pixel positions, but t0 and t1 apply equally to the entity
        // coordinates, as frame and view are both affine.
        if (!ClipSegment(PixelD(Frame(frame, a.x, a.y)), PixelD(Frame(frame, b.x, b.y)), w.left - 2.0, w.top - 2.0,
                         w.right + 2.0, w.bottom + 2.0, t0, t1))
            return;
        const double s0 = t0 * len, s1 = t1 * len;
        // Finds where in the pattern the visible part begins. With dashes 3 and -1, f = 1, g = 1.5
        // and s0 = 10, the position is 11.5 mod 4 = 3.5; that passes the dash and leaves 0.5
        // inside the gap, so rest is 0.5.
        double pos = std::fmod(std::fabs(g) + s0, period);
        int i = 0;
        // The guard ends the search after one round, in case rounding leaves pos at the full
        // period.
        for (int guard = 0; guard < n && pos >= std::fabs(f * lt.dashes[i]); ++guard) {
            pos -= std::fabs(f * lt.dashes[i]);
            i = (i + 1) % n;
        }
        double rest = std::max(0.0, std::fabs(f * lt.dashes[i]) - pos);
        double s = s0;
        const auto at = [&](double d) { return Frame(frame, a.x + u.x * d, a.y + u.y * d); };
        long steps = 0;
        // An entry of length 0 does not advance s but draws a single pixel, a dot. The step limit
        // keeps a very fine pattern, or a step too small to change s, from holding up the drawing.
        while (s < s1 && steps < kMaxDashSteps) {
            const double e = std::min(s + rest, s1);
            // The sign of the stored entry decides, not the scaled length: zero and above is
            // drawn, below zero is a gap.
            if (lt.dashes[i] >= 0) WorldLine(color, at(s), at(e));
            s += rest;
            i = (i + 1) % n;
            rest = std::fabs(f * lt.dashes[i]);
            ++steps;
        }
        if (s < s1) WorldLine(color, at(s), at(s1));
    }

    // ------------------------------------------------------------------------------ entities

    void Line(const LineData& d, const EntityHeader& h, const LineTypeRecord* lt, COLORREF color,
              const InsertFrame& frame) {
        Vec a{d.start.x, d.start.y}, b{d.end.x, d.end.y};
        const double lts = h.lineTypeScale;
        const double L = lt ? lt->totalLength : 0;
        const double len = std::hypot(b.x - a.x, b.y - a.y);
        // The pattern is used only when the line holds at least one repeat and a repeat measures 5
        // pixels or more; otherwise the line is solid. Passing the last test also means lts * L is
        // above zero, which fmod below relies on.
        if (lt && L != 0 && len >= lts * L && lts * L * m_k >= 5) {
            const bool alongX = std::fabs(b.x - a.x) > std::fabs(b.y - a.y);
            // The ends are put in ascending order along the longer axis, so a line looks the same
            // whichever end was stored as its start.
            if (alongX ? a.x > b.x : a.y > b.y) std::swap(a, b);
            // What is left over after whole repeats is split between the ends and drawn solid. A
            // line of 10 with a repeat of 4 leaves 2, so 1 is solid at each end and 8 carry the
            // pattern.
            const double r = std::fmod(len, lts * L) / 2;
            const Vec u{(b.x - a.x) / len, (b.y - a.y) / len};
            const Vec a1{a.x + u.x * r, a.y + u.y * r}, b1{b.x - u.x * r, b.y - u.y * r};
            WorldLine(color, Frame(frame, a.x, a.y), Frame(frame, a1.x, a1.y));
            WorldLine(color, Frame(frame, b1.x, b1.y), Frame(frame, b.x, b.y));
            const double firstDash = lt->dashCount > 0 ? lt->dashes[0] : 0;
            // The pattern is entered halfway through its first dash. As the middle part is a whole
            // number of repeats, it also ends there, and both solid ends run on into a dash.
            Dashed(color, *lt, a1, b1, lts, std::fabs(firstDash * lts) / 2, frame);
        } else {
            WorldLine(color, Frame(frame, a.x, a.y), Frame(frame, b.x, b.y));
        }
    }

    void Point(const PointData& d, COLORREF color, const InsertFrame& frame) {
        const POINT p = Pixel(frame, d.pt.x, d.pt.y);
        // Two equal ends make PixelLine set a single pixel.
        PixelLine(color, p, p);
    }

    // The pixel box of a circle under the frame: its centre mapped, its radius scaled.
    bool CurveBox(const InsertFrame& frame, double cx, double cy, double r, RECT& box, double& radiusPx) const {
        const Vec c = PixelD(Frame(frame, cx, cy));
        // Mirrored inserts have negative scales, hence the absolute values.
        const double rx = std::fabs(r * frame.sx) * m_k, ry = std::fabs(r * frame.sy) * m_k;
        radiusPx = std::max(rx, ry);
        const RECT& w = m_view.rcWindow;
        // The box is filled in only when true is returned; callers must stop on false.
        if (!std::isfinite(radiusPx) || c.x + rx < w.left || c.x - rx > w.right || c.y + ry < w.top ||
            c.y - ry > w.bottom)
            return false;  // nothing of it shows
        box = {Trunc(c.x - rx), Trunc(c.y - ry), Trunc(c.x + rx), Trunc(c.y + ry)};
        return true;
    }

    // A curve too wide for the drawing calls, from angle a0 to a1: the parts near the window are
    // halved until each is straight to half a pixel, and drawn as chords.
    void Curve(const InsertFrame& frame, double cx, double cy, double r, double a0, double a1, double radiusPx,
               COLORREF color, int depth = 0) {
        const Vec w0 = Frame(frame, cx + r * std::cos(a0), cy + r * std::sin(a0));
        const Vec w1 = Frame(frame, cx + r * std::cos(a1), cy + r * std::sin(a1));
        const Vec p0 = PixelD(w0), p1 = PixelD(w1);
        const double q = std::sin((a1 - a0) / 4);
        // The height of an arc over its chord is r(1 - cos(θ/2)), written as 2r sin²(θ/4), which
        // keeps its precision for tiny angles. For r = 5,000,000 pixels and θ = 0.001 it is 0.625,
        // so the piece is halved once more, to about 0.16.
        const double sag = 2 * radiusPx * q * q;  // how far the arc strays from its chord
        const RECT& w = m_view.rcWindow;
        // Widening the box of the chord by sag covers the arc as well. Dropping pieces that miss
        // the window keeps the halving to the few near it; without this a huge circle would be
        // split into pieces everywhere.
        if (std::max(p0.x, p1.x) + sag < w.left - 2 || std::min(p0.x, p1.x) - sag > w.right + 2 ||
            std::max(p0.y, p1.y) + sag < w.top - 2 || std::min(p0.y, p1.y) - sag > w.bottom + 2)
            return;
        // The depth limit ends the recursion even where sag does not shrink below half a pixel.
        if (sag < 0.5 || depth >= 64) return WorldLine(color, w0, w1);
        const double mid = (a0 + a1) / 2;
        Curve(frame, cx, cy, r, a0, mid, radiusPx, color, depth + 1);
        Curve(frame, cx, cy, r, mid, a1, radiusPx, color, depth + 1);
    }

    void Circle(const CircleData& d, const EntityHeader& h, const LineTypeRecord* lt, COLORREF color,
                const InsertFrame& frame) {
        const double r = d.radius;
        const double lts = h.lineTypeScale;
        const double L = lt ? lt->totalLength : 0;
        const double c = 6.283185307 * r * frame.sx;
        if (lt && L != 0 && c >= lts * L && lts * L * m_k >= 5) {
            // The scale is adjusted so that a whole number of repeats fills the circumference and
            // the pattern closes without a seam. For c = 100, lts = 1 and L = 8, n is 13 and f is
            // 100 / 104, about 0.96; rounding up means f does not exceed lts.
            const double n = std::ceil(c / (lts * L));
            const double f = c / (n * L);
            // One chord for about 5 pixels of circumference, held between 8 and 100: 200 pixels
            // give 40 chords.
            const double want = std::ceil(c * m_k * 0.2);
            const int chords = std::isfinite(want) ? static_cast<int>(std::clamp(want, 8.0, 100.0)) : 100;
            double phase = 0;
            for (int j = 0; j < chords; ++j) {
                const double a0 = 2 * kPi * j / chords, a1 = 2 * kPi * (j + 1) / chords;
                const Vec p0{d.centre.x + r * std::cos(a0), d.centre.y + r * std::sin(a0)};
                const Vec p1{d.centre.x + r * std::cos(a1), d.centre.y + r * std::sin(a1)};
                Dashed(color, *lt, p0, p1, f, phase, frame);
                const double period = std::fabs(f * L);
                const double chord = std::hypot(p1.x - p0.x, p1.y - p0.y);
                // The phase carries over to the next chord, so the dashes run on across the
                // corners instead of starting afresh at each.
                phase = period > 0 ? std::fmod(phase + chord, period) : 0;
            }
            return;
        }
        RECT box;
        double radiusPx;
        if (!CurveBox(frame, d.centre.x, d.centre.y, r, box, radiusPx)) return;
        // Ellipse also fills with the brush selected in the context. DrawStore selects the null
        // brush to get outlines only; DrawEntity uses whatever brush its caller has selected.
        if (radiusPx > kMaxCurveRadius) return Curve(frame, d.centre.x, d.centre.y, r, 0, 2 * kPi, radiusPx, color);
        ::Ellipse(m_dc, box.left, box.top, box.right, box.bottom);
    }

    void Arc(const ArcData& d, COLORREF color, const InsertFrame& frame) {
        const double r = d.radius;
        const double s = d.startAngle * kPi / 180, e = d.endAngle * kPi / 180;
        RECT box;
        double radiusPx;
        if (!CurveBox(frame, d.centre.x, d.centre.y, r, box, radiusPx)) return;
        if (radiusPx > kMaxCurveRadius) {
            // Curve needs an end above its start, so whole turns are added: from 350 to 10 degrees
            // the end becomes 370. The small addend turns equal angles into a full circle instead
            // of an empty arc.
            const double end = e > s ? e : e + 2 * kPi * std::ceil((s - e) / (2 * kPi) + 1e-12);
            return Curve(frame, d.centre.x, d.centre.y, r, s, end, radiusPx, color);
        }
        // The drawing call goes counter-clockwise as the arc is seen, which the mapping keeps:
        // from the start angle to the end angle.
        const POINT first = Pixel(frame, d.centre.x + r * std::cos(s), d.centre.y + r * std::sin(s));
        const POINT second = Pixel(frame, d.centre.x + r * std::cos(e), d.centre.y + r * std::sin(e));
        ::Arc(m_dc, box.left, box.top, box.right, box.bottom, first.x, first.y, second.x, second.y);
    }

    void Solid(const SolidData& d, COLORREF color, const InsertFrame& frame) {
        POINT pts[4];
        // The corners are joined in their stored order. The brush made below fills the shape, and
        // the pen selected by Entity outlines it in the same colour.
        for (int i = 0; i < 4; ++i) pts[i] = Pixel(frame, d.corner[i].x, d.corner[i].y);
        HBRUSH brush = ::CreateSolidBrush(color);
        HGDIOBJ old = ::SelectObject(m_dc, brush);
        ::Polygon(m_dc, pts, 4);
        ::SelectObject(m_dc, old);
        ::DeleteObject(brush);
    }

    // Entities of a block under a frame, by-block colours becoming byBlock.
    void Block(DWORD blockId, int byBlock, const InsertFrame& frame) {
        // Draws nothing for an unknown block, at the nesting limit, or for a block already being
        // drawn: one that contains itself, directly or through others, would recurse without end.
        const StoreBlock* block = m_store.BlockById(blockId);
        if (!block || m_chain.size() >= dxf_limits::kBlockNesting ||
            std::find(m_chain.begin(), m_chain.end(), blockId) != m_chain.end())
            return;
        m_chain.push_back(blockId);
        for (const StoredEntity& e : block->entities.items) {
            if (e.header.color == 0) {
                // The store is constant, so the colour is replaced in a copy of the header; other
                // entities are passed on without copying.
                EntityHeader h = e.header;
                h.color = static_cast<SHORT>(byBlock);
                Entity(h, e.data, frame);
            } else {
                Entity(e.header, e.data, frame);
            }
        }
        // Taken off again so that the same block can be inserted next to itself any number of
        // times; only nesting is refused.
        m_chain.pop_back();
    }

    void Insert(const InsertData& d, int color, const InsertFrame& frame) {
        // Combines the frames: the insertion point goes through the outer frame, scales multiply
        // and rotations add. Under an unrotated outer frame with origin (10, 0) and scale 2, an
        // insert at (3, 0) with scale 0.5 gets origin (16, 0) and scale 1. The colour here is a
        // palette index.
        const Vec at = Frame(frame, d.insert.x, d.insert.y);
        Block(d.blockId, color, InsertFrame{at.x, at.y, frame.sx * d.scale.x, frame.sy * d.scale.y,
                                            frame.rotation + d.rotation});
    }

    // The entities of a dimension's block are drawn in the surrounding frame as it is, without a
    // placement of their own.
    void Dimension(const DimensionData& d, int color, const InsertFrame& frame) { Block(d.blockId, color, frame); }

    void Polyline(const PolylineData& d, COLORREF color, const InsertFrame& frame) {
        const auto& v = d.vertices;
        if (v.empty()) return;
        const POINT start = Pixel(frame, v[0].x, v[0].y);
        ::MoveToEx(m_dc, start.x, start.y, nullptr);
        for (size_t i = 1; i < v.size(); ++i) {
            const POINT p = Pixel(frame, v[i].x, v[i].y);
            // Besides treating nearly flat arcs as straight, this keeps a bulge of 0 away from
            // BulgeArc, which divides by it. The move after an arc is needed because the GDI Arc
            // call leaves the current position where it was.
            if (std::fabs(v[i].bulge) < 0.01) {  // trunc(bulge × 100) is 0
                ::LineTo(m_dc, p.x, p.y);
            } else {
                BulgeArc(v[i - 1], v[i], v[i].bulge, color, frame);
                ::MoveToEx(m_dc, p.x, p.y, nullptr);
            }
        }
        if (d.flags & 1) ::LineTo(m_dc, start.x, start.y);
    }

    // The arc of a polyline segment. The store keeps the last vertex first, so the segment runs
    // in the file from b to a with b's bulge: the tangent of a quarter of its included angle,
    // counter-clockwise when positive.
    void BulgeArc(const PolylineVertex& a, const PolylineVertex& b, double bulge, COLORREF color,
                  const InsertFrame& frame) {
        const double chord = std::hypot(a.x - b.x, a.y - b.y);
        // Coincident vertices have no direction, and the chord is a divisor below.
        if (!(chord > 0)) return;
        const Vec mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const Vec left{-(a.y - b.y) / chord, (a.x - b.x) / chord};  // left of the way from b to a
        // The signed distance from the chord's middle to the centre, to the left of the way from b
        // to a. With a chord of 8 and a bulge of 0.5 the offset is 4 * 0.75 / 1 = 3 and the radius
        // 8 * 1.25 / 2 = 5. A bulge of 1 gives offset 0, a half circle; a negative one puts the
        // centre on the other side.
        const double offset = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
        const double cx = mid.x + offset * left.x, cy = mid.y + offset * left.y;
        const double r = chord * (1 + bulge * bulge) / (4 * std::fabs(bulge));
        RECT box;
        double radiusPx;
        if (!CurveBox(frame, cx, cy, r, box, radiusPx)) return;
        const POINT pa = Pixel(frame, a.x, a.y), pb = Pixel(frame, b.x, b.y);
        if (radiusPx > kMaxCurveRadius) {
            // Counter-clockwise from b to a for a positive bulge, from a to b for a negative one.
            double from = std::atan2(b.y - cy, b.x - cx), to = std::atan2(a.y - cy, a.x - cx);
            if (bulge < 0) std::swap(from, to);
            // The angles from atan2 lie between -π and π, so an arc crossing that seam needs a
            // turn added to keep its end above its start.
            if (to <= from) to += 2 * kPi;
            return Curve(frame, cx, cy, r, from, to, radiusPx, color);
        }
        // Counter-clockwise as seen: from b to a for a positive bulge, from a to b for a negative.
        if (bulge > 0) ::Arc(m_dc, box.left, box.top, box.right, box.bottom, pb.x, pb.y, pa.x, pa.y);
        else ::Arc(m_dc, box.left, box.top, box.right, box.bottom, pa.x, pa.y, pb.x, pb.y);
    }

    void Text(const TextData& d, COLORREF color, const InsertFrame& frame) {
        HPEN pen = ::CreatePen(PS_SOLID, 0, color);
        HGDIOBJ oldPen = ::SelectObject(m_dc, pen);
        double height = d.height;
        // A text without a height of its own takes the last height of its style.
        if (const TextStyleRecord* style = m_store.TextStyleById(d.styleId); style && height <= 0)
            height = style->lastHeight;
        const double px = height * m_view.dZoom * frame.sy * m_view.dPixelsPerUnit;
        // A text far taller than any window is not drawn.
        if (std::isfinite(px) && std::fabs(px) < 100000) {
            // A negative height asks CreateFont for the height of the characters rather than of
            // the cell. At 96 dots per inch, 30 becomes 30 * 96 / 72 = 40.
            const int fontHeight = -::MulDiv(static_cast<int>(px), ::GetDeviceCaps(m_dc, LOGPIXELSY), 72);
            const int h = std::abs(fontHeight);
            // Text that comes out one unit high or less is left out as unreadable.
            if (h > 1) {
                // The average character width is half the height times the width factor: 40 high
                // with factor 1 gives 20. A width of 0, used for a non-finite factor, leaves the
                // choice to the font mapper.
                const double wide = h * d.widthFactor * 0.5;
                const int width = std::isfinite(wide) ? static_cast<int>(std::clamp(wide, -100000.0, 100000.0)) : 0;
                // CreateFont takes angles in tenths of a degree; whole turns are removed first so
                // that the number stays small enough for an int.
                const double tenths = std::fmod(d.rotation, 360.0) * 10;
                const int escapement = std::isfinite(tenths) ? static_cast<int>(tenths) : 0;
                HFONT font = ::CreateFont(fontHeight, width, escapement, escapement, 0, 0, 0, 0, ANSI_CHARSET,
                                          OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                          DEFAULT_PITCH | FF_DONTCARE, "Times New Roman");
                HGDIOBJ oldFont = ::SelectObject(m_dc, font);
                ::SetTextColor(m_dc, color);
                ::SetBkMode(m_dc, TRANSPARENT);
                // The control codes are replaced before measuring, so the extent fits what is
                // drawn. The font must already be selected, as the measuring uses it.
                PlaceText(d, DxfTextControlCodes(d.text), frame);
                ::SelectObject(m_dc, oldFont);
                ::DeleteObject(font);
            }
        }
        ::SelectObject(m_dc, oldPen);
        ::DeleteObject(pen);
    }

    void PlaceText(const TextData& d, const std::string& text, const InsertFrame& frame) {
        SIZE size{};
        const int count = static_cast<int>(text.size());
        ::GetTextExtentPoint32(m_dc, text.c_str(), count, &size);
        const double w = size.cx, hh = size.cy;
        const double halfW = size.cx / 2, halfH = size.cy / 2;
        const double a = d.rotation * kPi / 180;
        // Offsets are in pixels with y downwards: k along the text is (k * ca, -k * sa), and k
        // towards its lower side is (k * sa, k * ca). The cases below combine these two.
        const double sa = std::sin(a), ca = std::cos(a);
        const POINT p1 = Pixel(frame, d.first.x, d.first.y);
        const POINT p2 = Pixel(frame, d.second.x, d.second.y);
        const int j = d.justification;
        POINT at = p2;
        double ox = 0, oy = 0;
        UINT align = TA_LEFT | TA_BOTTOM;
        const UINT horizontal[3] = {TA_LEFT, TA_CENTER, TA_RIGHT};
        if (j == 1) {
            align = TA_CENTER | TA_BOTTOM;
            ox = 0.2 * hh * sa, oy = 0.2 * hh * ca;
        } else if (j == 2) {
            align = TA_LEFT | TA_TOP;
            // Back by the whole width and up by 0.8 of the height. Unrotated, an extent of 60 by
            // 20 gives (-60, -16), so the text ends at the second point.
            ox = -w * ca - 0.8 * hh * sa, oy = w * sa - 0.8 * hh * ca;
        } else if (j == 4) {
            align = TA_LEFT | TA_TOP;
            // Back by half the width and up by half the height, which puts the middle of the text
            // on the second point.
            ox = -halfW * ca - halfH * sa, oy = halfW * sa - halfH * ca;
        } else if (j >= 256 && j <= 258) {
            // In the three ranges from 256, 512 and 768 the remainder 0, 1 or 2 selects left,
            // centre or right, and the range sets the vertical place: bottom, middle, or near the
            // top.
            align = horizontal[j - 256] | TA_BOTTOM;
        } else if (j >= 512 && j <= 514) {
            align = horizontal[j - 512] | TA_TOP;
            ox = -halfH * sa, oy = -halfH * ca;
        } else if (j >= 768 && j <= 770) {
            align = horizontal[j - 768] | TA_TOP;
            ox = -0.17 * hh * sa, oy = -0.17 * hh * ca;
        } else {
            // Any other value is placed from the first point; the cases above use the second.
            at = p1;
            ox = 0.2 * hh * sa, oy = 0.2 * hh * ca;
        }
        ::SetTextAlign(m_dc, align);
        ::TextOut(m_dc, Trunc(at.x + ox), Trunc(at.y + oy), text.c_str(), count);
    }

    const DrawingStore& m_store;
    HDC m_dc;
    const tag_VIEW& m_view;
    // Pixels per drawing unit, without the scale of an insert frame.
    double m_k;
    COLORREF m_foreground;
    // The blocks being drawn now, outermost first; empty while a top-level entity outside any
    // block is drawn.
    std::vector<DWORD> m_chain;
};

}  // namespace

COLORREF DxfPaletteColor(int index) {
    // Built at the first call and shared by later ones.
    static const Palette palette;
    // An index outside the table gives entry 0, which is white.
    return palette.color[index >= 0 && index <= 255 ? index : 0];
}

// Turns "%%c20" into the diameter sign followed by 20, drops the o and u codes, and keeps the
// character after an unknown code, so "%%%" becomes "%". In "100%%" nothing follows the signs, and
// both stay.
std::string DxfTextControlCodes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        // "%%" and a character; a "%" among the last two characters stays as it is.
        if (text[i] == '%' && i + 2 < n && text[i + 1] == '%') {
            const char c = text[i + 2];
            switch (c) {
            case 'c':
            case 'C': out += "\xC3\x98"; break;  // the diameter sign of the ANSI code page
            case 'd':
            case 'D':
            case 'p':
            case 'P': out += '?'; break;
            case 'o':
            case 'O':
            case 'u':
            case 'U': break;
            default: out += c; break;
            }
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

void DrawEntity(const DrawingStore& store, HDC dc, const EntityHeader& header, const EntityData& data,
                const InsertFrame& frame) {
    Renderer r(store, dc);
    // Draws nothing when the header names another kind than the data holds. Clip region and brush
    // are left as the caller set them, and the foreground is white.
    if (r.ValidScale() && KindOfData(data) == header.kind) r.Entity(header, data, frame);
}

void DrawPixelLine(const DrawingStore& store, HDC dc, COLORREF color, POINT p1, POINT p2) {
    // The points are already pixels, so the scale needs no check; PixelLine itself keeps to the
    // window.
    Renderer(store, dc).PixelLine(color, p1, p2);
}

// Returns 0 only for a null context, and 1 even when the view is switched off or its scale
// unusable and nothing is drawn. Entities are drawn in stored order, later ones over earlier ones.
int DrawStore(const DrawingStore& store, HDC dc, COLORREF foreground) {
    if (!dc) return 0;
    Renderer r(store, dc, foreground);
    HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
    const RECT& w = store.view.rcWindow;
    // PixelLine checks the window itself, but ellipses, arcs, polygons and text do not, and are
    // cut at its edges by this region.
    HRGN clip = ::CreateRectRgn(w.left, w.top, w.right, w.bottom);
    ::SelectClipRgn(dc, clip);
    if (store.view.nDraw && r.ValidScale()) {
        const InsertFrame top;
        for (const StoredEntity& e : store.TopLevel().items) r.Entity(e.header, e.data, top);
    }
    ::DeleteObject(clip);  // the context keeps its own copy of the clip region
    if (oldBrush) ::SelectObject(dc, oldBrush);
    return 1;
}
