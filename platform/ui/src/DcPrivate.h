// Inside a device context: its state, the mapping from logical units to device pixels, and the Qt
// painter it keeps on its device. Other parts of the windows half create window and printer
// contexts through the functions at the end.
#pragma once

#include "Dc.h"
#include "GdiPrivate.h"

#include <QPainter>
#include <QRegion>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

class QPaintDevice;

namespace platform::ui {

enum class DcKind { Memory, Window, Paint, Info, Printer };

// What SaveDC keeps and RestoreDC brings back.
struct DcState {
    Held<GdiPen> pen;
    Held<GdiBrush> brush;
    Held<GdiFont> font;
    Held<GdiBitmap> bitmap;  // memory contexts only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int arcDirection = AD_COUNTERCLOCKWISE;
    int charExtra = 0;
    POINT pos{0, 0};
    POINT brushOrg{0, 0};
    int mapMode = MM_TEXT;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    SIZE windowExt{1, 1};
    SIZE viewportExt{1, 1};
    bool hasClip = false;
    QRegion clip;  // device pixels
};

// What the painter was last given, so unchanged state is not set again for every call.
struct PainterApplied {
    const void* pen = kUnknown;
    double penScale = 0;
    const void* brush = kUnknown;
    int composition = -1;
    int bkMode = -1;
    COLORREF bkColor = CLR_INVALID;
    COLORREF textColor = CLR_INVALID;
    const void* font = kUnknown;
    double fontScale = 0;
    QPoint brushOrg{-0x7FFFFFFF, 0};
    bool clip = false;
    static inline const void* const kUnknown = reinterpret_cast<const void*>(1);
    static inline const void* const kTextPen = reinterpret_cast<const void*>(2);
};

// Creates a context that paints on a device owned elsewhere (a window's backing picture, a
// printer); the device must outlive it. With `painter` the context draws through that active
// painter (a print job's) and never ends it.
HDC CreateDeviceDC(DcKind kind, QPaintDevice* device, CWnd* wnd = nullptr, QPainter* painter = nullptr);
// Ends every context's painter on a device: before the device is resized or painted by the toolkit.
void ReleaseDevicePainters(QPaintDevice* device);
// Holds the device lock of a paint device while it lives: contexts of other threads drawing on
// the device wait meanwhile (a window's backing image while it is painted or resized).
class DeviceLock {
public:
    explicit DeviceLock(QPaintDevice* device);
    ~DeviceLock();
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    QPaintDevice* m_device;
    DeviceShared* m_shared;
};
// Whether the context drew anything since the last call; clears the mark.
bool TakeDrawn(HDC dc);
// The window of a window context.
CWnd* DcWindow(HDC dc);

}  // namespace platform::ui

struct HDC__ {
    static constexpr std::uint32_t kAlive = 0x5F43445Fu;
    std::uint32_t magic = kAlive;
    platform::ui::DcKind kind = platform::ui::DcKind::Memory;
    CWnd* wnd = nullptr;
    QPaintDevice* device = nullptr;
    QImage* image = nullptr;  // the device when it is a raster picture
    platform::ui::DeviceShared* shared = nullptr;
    bool sharedFromMap = false;
    QImage scratch;  // the one-pixel picture of a screen context
    QPainter ownPainter;
    QPainter* painter = &ownPainter;
    bool externalPainter = false;
    bool painting = false;
    bool drawn = false;
    int dpiX = 96;
    int dpiY = 96;
    platform::ui::DcState st;
    std::vector<platform::ui::DcState> saved;
    platform::ui::PainterApplied applied;
    CDC* permanent = nullptr;
    CDC* temporary = nullptr;
    // Whatever owns the device (a printer job) is released with the context.
    void (*releaseDevice)(void* data) = nullptr;
    void* releaseData = nullptr;

    // Mapping derived from the state: device = (logical - windowOrg) * scale + viewportOrg.
    bool unitScale = true;
    double sx = 1.0;
    double sy = 1.0;
    void UpdateMapping();
    QPoint ToDevice(int x, int y) const {
        if (unitScale)
            return QPoint(x - st.windowOrg.x + st.viewportOrg.x, y - st.windowOrg.y + st.viewportOrg.y);
        return QPoint(static_cast<int>(std::lround((x - st.windowOrg.x) * sx)) + st.viewportOrg.x,
                      static_cast<int>(std::lround((y - st.windowOrg.y) * sy)) + st.viewportOrg.y);
    }
    QPointF ToDeviceF(double x, double y) const {
        return QPointF((x - st.windowOrg.x) * sx + st.viewportOrg.x, (y - st.windowOrg.y) * sy + st.viewportOrg.y);
    }
    POINT ToLogical(int x, int y) const {
        if (unitScale) return POINT{x - st.viewportOrg.x + st.windowOrg.x, y - st.viewportOrg.y + st.windowOrg.y};
        return POINT{static_cast<LONG>(std::lround((x - st.viewportOrg.x) / sx)) + st.windowOrg.x,
                     static_cast<LONG>(std::lround((y - st.viewportOrg.y) / sy)) + st.windowOrg.y};
    }
    // A logical rectangle in device pixels, normalised (GDI's right and bottom stay exclusive).
    QRect ToDeviceRect(int left, int top, int right, int bottom) const;
    // Scale of lengths (pen widths, font heights).
    double LengthScale() const { return unitScale ? 1.0 : std::abs(sy); }

    // The painter, begun on the device when it is not yet.
    bool BeginPainting();
    void EndPainting();
    void ApplyClip();
    // Prepares the painter for a shape with the context's pen, brush and mix mode; false when
    // nothing is to be drawn (R2_NOP, no device).
    bool PrepareShape(bool withBrush);
    // Prepares the painter for a fill in a composition; the caller gives the brush.
    bool PrepareFill(QPainter::CompositionMode mode);
    // Prepares the painter for text in the text colour.
    bool PrepareText();
    void ApplyBackground();
    QPainter::CompositionMode Composition() const;
    bool InImage(const QPoint& p) const { return image && p.x() >= 0 && p.y() >= 0 && p.x() < image->width() && p.y() < image->height(); }
    bool ClipContains(const QPoint& p) const { return !st.hasClip || st.clip.contains(p); }
    // The device area drawing may touch: the picture (or the page of a printer) within the clip.
    QRegion DrawableRegion() const;
    struct Drawable {
        bool valid = false;
        const QPaintDevice* device = nullptr;
        QSize size;
        QRegion region;
        QRect box;            // bounding box of the region
        bool simple = false;  // the region is its box
    };
    // The same, kept between calls while clip and picture stay as they are.
    const Drawable& DrawableArea();
    void ClipChanged() {
        applied.clip = false;
        drawableCache.valid = false;
    }
    Drawable drawableCache;
    int Caps(int index) const;
};

namespace platform::ui {

// Mix of a pen colour into a destination (SetROP2 modes), bitwise on red, green and blue.
inline QRgb ApplyRop2(int mode, QRgb pen, QRgb dest) {
    unsigned table = static_cast<unsigned>(mode - 1);
    quint32 out = 0;
    for (unsigned i = 0; i < 4; ++i) {
        if (!(table & (1u << i))) continue;
        quint32 p = (i & 2) ? pen : ~pen;
        quint32 d = (i & 1) ? dest : ~dest;
        out |= p & d;
    }
    return 0xFF000000u | (out & 0x00FFFFFFu);
}

// A ternary raster operation of pattern, source and destination (the operation's index byte).
inline QRgb ApplyRop3(unsigned op, QRgb pattern, QRgb source, QRgb dest) {
    quint32 out = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!(op & (1u << i))) continue;
        quint32 p = (i & 4) ? pattern : ~pattern;
        quint32 s = (i & 2) ? source : ~source;
        quint32 d = (i & 1) ? dest : ~dest;
        out |= p & s & d;
    }
    return 0xFF000000u | (out & 0x00FFFFFFu);
}

inline HDC__* Checked(HDC dc) { return dc && dc->magic == HDC__::kAlive ? dc : nullptr; }

// Holds the device lock of a context for one call.
class DcGuard {
public:
    explicit DcGuard(HDC__* dc) : m_lock(dc->shared->lock) {}

private:
    std::lock_guard<std::recursive_mutex> m_lock;
};

}  // namespace platform::ui
