// Inside the drawing objects: what a handle points at, the registry of live handles, and the Qt
// forms (pen, brush, font, picture, region) that drawing uses directly.
#pragma once

#include "Gdi.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRegion>
#include <QString>

#include <atomic>
#include <mutex>

namespace platform::ui {

// One per paint device in use: drawing on it is serialised by its lock, and one context at a time
// holds a painter on it.
struct DeviceShared {
    std::recursive_mutex lock;
    HDC painterOwner = nullptr;
    int users = 0;  // contexts of a device that is not a bitmap
};

// A drawing object. Its handle is its address, valid while the registry lists it.
struct GdiObject {
    explicit GdiObject(DWORD objectType) : type(objectType) {}
    virtual ~GdiObject() = default;
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;

    const DWORD type;
    bool stock = false;
    // Guarded by the registry lock: selections into contexts (and their saved states), a delete
    // that waits for the last of them, and the wrappers FromHandle gives out.
    int holds = 0;
    bool deletePending = false;
    CGdiObject* permanent = nullptr;
    CGdiObject* temporary = nullptr;
};

struct GdiPen final : GdiObject {
    GdiPen() : GdiObject(OBJ_PEN) {}
    LOGPEN log{};
    int style = PS_SOLID;  // the PS_ style without end-cap and join bits
    QPen qpen;             // for one device unit per logical unit
    bool IsNull() const { return style == PS_NULL; }
    // The pen for a mapping that scales logical units by `scale`.
    QPen Scaled(double scale) const;
};

struct GdiBrush final : GdiObject {
    GdiBrush() : GdiObject(OBJ_BRUSH) {}
    LOGBRUSH log{};
    QBrush qbrush;
    QImage pattern;  // the picture of a pattern brush
    bool IsNull() const { return log.lbStyle == BS_NULL; }
    bool IsSolid() const { return log.lbStyle == BS_SOLID; }
    // Colour of the brush at a device pixel; `set` says whether it is a foreground pixel of a
    // hatch (background pixels take the context's background colour).
    COLORREF PatternAt(int x, int y, bool& set) const;
};

struct FontMetricsInfo {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    bool fixedPitch = false;
};

struct GdiFont final : GdiObject {
    GdiFont() : GdiObject(OBJ_FONT) {}
    LOGFONT log{};
    // The Qt font and its metrics, worked out on first use (which needs the application).
    const QFont& Font();
    const FontMetricsInfo& Metrics();
    // The font for a mapping that scales logical heights by `scale`.
    QFont Scaled(double scale);

private:
    void Resolve();
    std::atomic<bool> m_ready{false};
    QFont m_font;
    FontMetricsInfo m_metrics;
};

struct GdiBitmap final : GdiObject {
    GdiBitmap() : GdiObject(OBJ_BITMAP) {}
    QImage image;  // always 32-bit RGB
    bool mono = false;
    HDC selectedInto = nullptr;  // guarded by the registry lock
    DeviceShared shared;
};

struct GdiRegion final : GdiObject {
    GdiRegion() : GdiObject(OBJ_REGION) {}
    QRegion region;
};

// The registry lock guards the live handles and every object's bookkeeping fields.
std::mutex& RegistryLock();
// Lists a new object and gives its handle.
HGDIOBJ Register(GdiObject* object);
// The live object of a handle, or null. Callers that keep it take a hold.
GdiObject* Find(HGDIOBJ handle);
template <class T>
T* FindAs(HGDIOBJ handle, DWORD type) {
    GdiObject* o = Find(handle);
    return o && o->type == type ? static_cast<T*>(o) : nullptr;
}
// Holds keep an object alive while a context has it selected. Take with the registry lock held.
void HoldLocked(GdiObject* object);
void Hold(GdiObject* object);
// The live object of a handle with a hold taken on it, or null (also when the type differs).
GdiObject* FindAndHold(HGDIOBJ handle, DWORD type);
void Release(GdiObject* object);

// A counted reference to a selected object.
template <class T>
class Held {
public:
    Held() = default;
    // Adopts a hold already taken.
    static Held Adopt(T* object) {
        Held h;
        h.m_p = object;
        return h;
    }
    Held(const Held& o) : m_p(o.m_p) {
        if (m_p) Hold(m_p);
    }
    Held(Held&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    Held& operator=(const Held& o) {
        if (this != &o) {
            if (o.m_p) Hold(o.m_p);
            reset();
            m_p = o.m_p;
        }
        return *this;
    }
    Held& operator=(Held&& o) noexcept {
        if (this != &o) {
            reset();
            m_p = o.m_p;
            o.m_p = nullptr;
        }
        return *this;
    }
    ~Held() { reset(); }
    void reset() {
        if (m_p) Release(m_p);
        m_p = nullptr;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// Stock objects, made once and never deleted.
GdiObject* StockObject(int index);
// The 1 x 1 monochrome bitmap a new memory context starts with.
GdiBitmap* DefaultBitmap();

// Colours between the two conventions: COLORREF 0x00BBGGRR and Qt's 0xAARRGGBB.
inline QRgb ToQRgb(COLORREF c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline COLORREF FromQRgb(QRgb c) {
    return ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16);
}
inline QColor ToQColor(COLORREF c) { return QColor::fromRgb(ToQRgb(c)); }

// Text bytes of the system (UTF-8, or GBK from older files) as Qt text.
QString TextFromBytes(const char* text, int length);

}  // namespace platform::ui
