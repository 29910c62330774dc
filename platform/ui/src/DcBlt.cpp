// Bit-block transfers between contexts, with stretching and raster operations.
#include "DcPrivate.h"

#include <algorithm>
#include <mutex>

using namespace platform::ui;

namespace {

// A ternary raster operation keeps an eight-entry truth table in bits 16 to 23, and the source
// selects between entries two places apart. The shift compares each such pair, so a non-zero
// result means the source matters. SRCCOPY has 0xCC there: 0x33 ^ 0xCC = 0xFF, masked to 0x33,
// true. PATCOPY has 0xF0: 0x3C ^ 0xF0 = 0xCC, masked to 0, false.
bool UsesSource(DWORD rop) { return (((rop >> 2) ^ rop) & 0x00330000u) != 0; }
unsigned OpIndex(DWORD rop) { return (rop >> 16) & 0xFFu; }

// Operations the toolkit mixes itself.
bool SourceComposition(DWORD rop, QPainter::CompositionMode& mode) {
    // `mode` stays unwritten on the default path, so callers may read it only after a true result.
    switch (rop) {
    case SRCCOPY: mode = QPainter::CompositionMode_Source; return true;
    case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; return true;
    case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; return true;
    case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; return true;
    case SRCERASE: mode = QPainter::RasterOp_SourceAndNotDestination; return true;
    case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; return true;
    case NOTSRCERASE: mode = QPainter::RasterOp_NotSourceAndNotDestination; return true;
    case MERGEPAINT: mode = QPainter::RasterOp_NotSourceOrDestination; return true;
    default: return false;
    }
}

bool IsMono(const HDC__* dc) { return dc->kind == DcKind::Memory && dc->st.bitmap && dc->st.bitmap->mono; }

// The source pixels for a destination of `size`, from the source's device rectangle from `a` to
// `b` (mirrored when the two run opposite ways), with the platform's monochrome conversions.
QImage SourcePixels(const HDC__* src, const HDC__* dst, QPoint a, QPoint b, QSize size, bool mirrorX, bool mirrorY) {
    QRect from(std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(b.x() - a.x()), std::abs(b.y() - a.y()));
    // The copy is detached from the device's image, so a blit within one context can overwrite its
    // own source area without disturbing pixels still to be read.
    QImage part = src->image->copy(from);
    // The loops here and in Blt walk scan lines as QRgb, which needs 32 bits per pixel.
    if (part.format() != QImage::Format_RGB32) part = part.convertToFormat(QImage::Format_RGB32);
    if (part.size() != size)
        part = part.scaled(size, Qt::IgnoreAspectRatio,
                           dst->st.stretchMode == HALFTONE ? Qt::SmoothTransformation : Qt::FastTransformation);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    bool srcMono = IsMono(src), dstMono = IsMono(dst);
    // Conversion applies only when exactly one side is monochrome. It runs after scaling, so
    // colours blended by HALFTONE are tested as they come out, and only exact matches count.
    if (srcMono != dstMono) {
        QRgb fore = ToQRgb(dst->st.textColor), back = ToQRgb(dst->st.bkColor), key = ToQRgb(src->st.bkColor);
        for (int y = 0; y < part.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(part.scanLine(y));
            for (int x = 0; x < part.width(); ++x) {
                if (srcMono)  // white bits take the background colour, black ones the text colour
                    row[x] = (row[x] & 0x00FFFFFFu) == 0x00FFFFFFu ? back : fore;
                else  // the source's background colour becomes white, everything else black
                    row[x] = (row[x] | 0xFF000000u) == key ? 0xFFFFFFFFu : 0xFF000000u;
            }
        }
    }
    return part;
}

BOOL Blt(HDC hDest, int x, int y, int w, int h, HDC hSrc, int xs, int ys, int ws, int hs, DWORD rop,
         const COLORREF* transparent) {
    HDC__* dst = Checked(hDest);
    if (!dst) return FALSE;
    bool needSource = UsesSource(rop) || transparent;
    HDC__* src = needSource ? Checked(hSrc) : nullptr;
    // A missing source fails here, before the empty-target test, so even a zero-sized SRCCOPY
    // returns FALSE without one.
    if (needSource && (!src || !src->image)) return FALSE;

    std::unique_lock<std::recursive_mutex> lockDst(dst->shared->lock, std::defer_lock);
    std::unique_lock<std::recursive_mutex> lockSrc;
    // Contexts that share state share one mutex, which is then locked once. With two mutexes,
    // std::lock takes both without deadlock, even if another thread blits in the opposite
    // direction.
    if (src && src->shared != dst->shared) {
        lockSrc = std::unique_lock<std::recursive_mutex>(src->shared->lock, std::defer_lock);
        std::lock(lockDst, lockSrc);
    } else {
        lockDst.lock();
    }

    // Mapping both corners rather than the size lets negative extents and flipped axes work. If
    // device and logical units agree, x = 10 and w = -4 give corners 10 and 6, hence a target at 6
    // that is 4 wide.
    QPoint d0 = dst->ToDevice(x, y), d1 = dst->ToDevice(x + w, y + h);
    QRect target(std::min(d0.x(), d1.x()), std::min(d0.y(), d1.y()), std::abs(d1.x() - d0.x()),
                 std::abs(d1.y() - d0.y()));
    if (target.isEmpty()) return TRUE;

    QImage source;
    if (src) {
        QPoint s0 = src->ToDevice(xs, ys), s1 = src->ToDevice(xs + ws, ys + hs);
        // Only opposite directions mirror. A width of -10 on both sides cancels out, while -10
        // against 10 flips the picture.
        bool mirrorX = ((s1.x() - s0.x()) < 0) != ((d1.x() - d0.x()) < 0);
        bool mirrorY = ((s1.y() - s0.y()) < 0) != ((d1.y() - d0.y()) < 0);
        if (s1.x() == s0.x() || s1.y() == s0.y()) return TRUE;
        source = SourcePixels(src, dst, s0, s1, target.size(), mirrorX, mirrorY);
    }

    if (transparent) {
        QImage keyed = source.convertToFormat(QImage::Format_ARGB32);
        QRgb key = ToQRgb(*transparent);
        for (int row = 0; row < keyed.height(); ++row) {
            auto* p = reinterpret_cast<QRgb*>(keyed.scanLine(row));
            // Zero clears alpha as well as colour, so SourceOver leaves the destination visible at
            // matching pixels.
            for (int col = 0; col < keyed.width(); ++col)
                if ((p[col] | 0xFF000000u) == key) p[col] = 0;
        }
        if (dst->PrepareFill(QPainter::CompositionMode_SourceOver)) dst->painter->drawImage(target.topLeft(), keyed);
        return TRUE;
    }

    QPainter::CompositionMode mode;
    if (src && SourceComposition(rop, mode)) {
        if (dst->PrepareFill(mode)) dst->painter->drawImage(target.topLeft(), source);
        return TRUE;
    }
    const GdiBrush* brush = dst->st.brush.get();
    // A null `src` here means the operation ignores the source, since Blt has already rejected a
    // needed one that is absent.
    if (!src) {
        switch (rop) {
        case BLACKNESS:
            if (dst->PrepareFill(QPainter::CompositionMode_Source)) dst->painter->fillRect(target, Qt::black);
            return TRUE;
        case WHITENESS:
            if (dst->PrepareFill(QPainter::CompositionMode_Source)) dst->painter->fillRect(target, Qt::white);
            return TRUE;
        case DSTINVERT:
            // NotDestination ignores the painted colour; black is only a placeholder.
            if (dst->PrepareFill(QPainter::RasterOp_NotDestination)) dst->painter->fillRect(target, Qt::black);
            return TRUE;
        case PATCOPY:
            if (!brush->IsNull() && dst->PrepareFill(QPainter::CompositionMode_SourceOver))
                dst->painter->fillRect(target, brush->qbrush);
            return TRUE;
        case PATINVERT:
            // Patterned brushes go to the pixel loop, which gives their unset pixels the
            // background colour before mixing.
            if (brush->IsSolid()) {
                if (dst->PrepareFill(QPainter::RasterOp_SourceXorDestination))
                    dst->painter->fillRect(target, brush->qbrush);
                return TRUE;
            }
            break;
        default: break;
        }
    }

    // Any other operation, pixel by pixel on the destination's picture.
    if (!dst->image) {
        if (src && dst->PrepareFill(QPainter::CompositionMode_Source)) dst->painter->drawImage(target.topLeft(), source);
        return TRUE;
    }
    unsigned op = OpIndex(rop);
    QRgb bk = ToQRgb(dst->st.bkColor);
    // Direct writes bypass the painter, so clipping happens here. Intersecting with `target` also
    // keeps the source indexes in range, because `source` has exactly the target's size.
    QRegion area = dst->DrawableRegion().intersected(target);
    for (const QRect& r : area) {
        for (int row = r.top(); row <= r.bottom(); ++row) {
            auto* out = reinterpret_cast<QRgb*>(dst->image->scanLine(row));
            const QRgb* in = src ? reinterpret_cast<const QRgb*>(source.constScanLine(row - target.top())) : nullptr;
            for (int col = r.left(); col <= r.right(); ++col) {
                bool set = true;
                // The pattern is anchored at the brush origin, not the target: column 10 with an
                // origin of 3 reads pattern column 7. Adjacent fills therefore line up.
                QRgb p = brush->IsNull() ? 0 : ToQRgb(brush->PatternAt(col - dst->st.brushOrg.x, row - dst->st.brushOrg.y, set));
                if (!set) p = bk;
                QRgb s = in ? in[col - target.left()] : 0;
                out[col] = ApplyRop3(op, p, s, out[col]);
            }
        }
    }
    dst->drawn = true;
    return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    return Blt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop, nullptr);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
    return Blt(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop, nullptr);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    // Blt gets no source context from here, so operations such as SRCCOPY are refused first.
    if (UsesSource(rop)) return FALSE;
    return Blt(dc, x, y, width, height, nullptr, 0, 0, 0, 0, rop, nullptr);
}

BOOL TransparentBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
    // Negative sizes are refused, but zero passes and Blt returns TRUE without drawing, provided
    // both contexts are valid.
    if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
    COLORREF key = transparent & 0x00FFFFFF;
    // SRCCOPY is only nominal: a non-null key makes Blt take its keyed path and return before
    // choosing by operation. Blt uses the pointer only during the call, so a local suffices.
    return Blt(dest, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, SRCCOPY, &key);
}
