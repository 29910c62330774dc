// Device contexts: creation, selected objects, modes, mapping, clipping, saved states and the
// painter each keeps on its device.
#include "DcPrivate.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace platform::ui {

namespace {

// Keeps the state of device contexts and lets them share devices without two painters being open
// on one device. A context holds its objects, modes, mapping and clip in a DcState, while a
// DeviceShared carries the device's lock and current painter owner; it lives in a counted map, or
// inside the bitmap for memory contexts. Setters only store values under DcGuard. Drawing starts
// with a Prepare method, which opens the painter and sends it just what differs from the applied
// record. Objects are let go after the device lock, since that lock may lie inside a bitmap.
std::mutex& DeviceMapLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

// The map and its lock are allocated once and not destroyed, so contexts released during static
// destruction at exit still find them.
std::unordered_map<QPaintDevice*, DeviceShared*>& DeviceMap() {
    static auto* map = new std::unordered_map<QPaintDevice*, DeviceShared*>();
    return *map;
}

// Pairs with ReleaseShared, one release for each call. Contexts and locks on the same device get
// the same record and thereby the same mutex.
DeviceShared* AcquireShared(QPaintDevice* device) {
    std::lock_guard<std::mutex> g(DeviceMapLock());
    // The subscript creates an empty entry for a new device; the reference lets the next line fill
    // it in place.
    DeviceShared*& s = DeviceMap()[device];
    if (!s) s = new DeviceShared();
    ++s->users;
    return s;
}

// The last user deletes the record and its mutex, so the caller must have unlocked it before.
// Erasing the entry also gives a later device at the same address a fresh start.
void ReleaseShared(QPaintDevice* device) {
    std::lock_guard<std::mutex> g(DeviceMapLock());
    auto it = DeviceMap().find(device);
    if (it == DeviceMap().end()) return;
    if (--it->second->users == 0) {
        delete it->second;
        DeviceMap().erase(it);
    }
}

// Hold takes the reference that Adopt then owns, so giving up the Held does not drop one that was
// never taken.
template <class T>
Held<T> HoldStock(int index) {
    GdiObject* o = StockObject(index);
    Hold(o);
    return Held<T>::Adopt(static_cast<T*>(o));
}

// Gives the context its pen, brush and font before it is handed out; PrepareShape uses pen and
// brush without a null test.
void InitDefaults(HDC__* dc) {
    dc->st.pen = HoldStock<GdiPen>(BLACK_PEN);
    dc->st.brush = HoldStock<GdiBrush>(WHITE_BRUSH);
    dc->st.font = HoldStock<GdiFont>(SYSTEM_FONT);
}

// Puts a bitmap (already held) into a memory context; the device lock of the context is held.
// The previous bitmap goes to `previous`, so that it is released only after that lock.
bool SwitchBitmap(HDC__* dc, Held<GdiBitmap> bitmap, Held<GdiBitmap>& previous) {
    GdiBitmap* b = bitmap.get();
    {
        std::lock_guard<std::mutex> g(RegistryLock());
        // An ordinary bitmap may be in one context at a time. The refusal comes before anything is
        // changed, so a failed switch leaves the context as it was.
        if (!b->stock && b->selectedInto && b->selectedInto != dc) return false;
        GdiBitmap* old = dc->st.bitmap.get();
        // Selecting the same bitmap again must not clear its mark. Stock bitmaps are never marked,
        // because many contexts may have them at once.
        if (old && old != b && !old->stock) old->selectedInto = nullptr;
        if (!b->stock) b->selectedInto = dc;
    }
    // The painter is still open on the old image, and EndPainting gives up ownership through the
    // old shared record, so both must be in place until it is done.
    dc->EndPainting();
    previous = std::move(dc->st.bitmap);
    dc->st.bitmap = std::move(bitmap);
    dc->image = &b->image;
    dc->device = dc->image;
    dc->shared = &b->shared;
    return true;
}

// Names a region by its number of rectangles: none is null, one is simple, more are complex.
int ClipType(const QRegion& r) {
    int n = r.rectCount();
    return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}

// Falls back to 1024 by 768 when no GUI application or no screen exists, so size queries still get
// usable numbers.
QSize ScreenSize() {
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QScreen* s = app->primaryScreen()) return s->geometry().size();
    }
    return QSize(1024, 768);
}

}  // namespace

// The device must outlive the context. A painter passed in stays the caller's: it is neither begun
// nor ended here, and whether it can be drawn with is settled by its state at this moment.
HDC CreateDeviceDC(DcKind kind, QPaintDevice* device, CWnd* wnd, QPainter* painter) {
    auto* dc = new HDC__();
    dc->kind = kind;
    dc->wnd = wnd;
    // Without a device the context gets a single white pixel of its own, so measuring and mode
    // calls work as usual; CaptureDC knows this image and does not return it.
    if (!device) {
        dc->scratch = QImage(1, 1, QImage::Format_RGB32);
        dc->scratch.fill(0xFFFFFFFFu);
        device = &dc->scratch;
    }
    dc->device = device;
    if (device->devType() == QInternal::Image) dc->image = static_cast<QImage*>(device);
    dc->shared = AcquireShared(device);
    // Tells DeleteDC that the record was counted in the map; the one inside a bitmap is not
    // released that way.
    dc->sharedFromMap = true;
    if (kind == DcKind::Printer) {
        // At least 1, because Caps divides by these values.
        dc->dpiX = std::max(1, device->logicalDpiX());
        dc->dpiY = std::max(1, device->logicalDpiY());
    }
    if (painter) {
        dc->painter = painter;
        dc->externalPainter = true;
        dc->painting = painter->isActive();
    }
    InitDefaults(dc);
    return dc;
}

// Closes whichever painter a context has open on the device, so that another QPainter can begin
// there. A device without a record is left alone rather than given one.
void ReleaseDevicePainters(QPaintDevice* device) {
    DeviceShared* s = nullptr;
    {
        std::lock_guard<std::mutex> g(DeviceMapLock());
        auto it = DeviceMap().find(device);
        if (it == DeviceMap().end()) return;
        s = it->second;
        // Counting itself as a user keeps the record alive between the two locks. The map lock is
        // dropped before the device lock is taken, so a long drawing on this device does not block
        // the others.
        ++s->users;
    }
    {
        std::lock_guard<std::recursive_mutex> g(s->lock);
        if (s->painterOwner) s->painterOwner->EndPainting();
    }
    ReleaseShared(device);
}

// The record is acquired before its mutex is locked, and the destructor goes the opposite way:
// releasing first could delete a mutex that is still locked.
DeviceLock::DeviceLock(QPaintDevice* device) : m_device(device), m_shared(AcquireShared(device)) {
    m_shared->lock.lock();
}

DeviceLock::~DeviceLock() {
    m_shared->lock.unlock();
    ReleaseShared(m_device);
}

// Reads and clears the flag in one step under the lock, so drawing done after this call is
// reported by the next one.
bool TakeDrawn(HDC h) {
    HDC__* dc = Checked(h);
    if (!dc) return false;
    DcGuard g(dc);
    bool d = dc->drawn;
    dc->drawn = false;
    return d;
}

CWnd* DcWindow(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->wnd : nullptr;
}

}  // namespace platform::ui

using namespace platform::ui;

// The context's own methods ---------------------------------------------------------------------

void HDC__::UpdateMapping() {
    SIZE we = st.windowExt, ve = st.viewportExt;
    if (we.cx == 0) we.cx = 1;
    if (we.cy == 0) we.cy = 1;
    sx = static_cast<double>(ve.cx) / we.cx;
    sy = static_cast<double>(ve.cy) / we.cy;
    unitScale = sx == 1.0 && sy == 1.0;
}

// Sorts the mapped corners, since a negative scale turns the rectangle over: with y up, a top of 0
// and a bottom of -254 at 96 dpi become device rows 0 and 96. The right and bottom edges stay
// outside the result.
QRect HDC__::ToDeviceRect(int left, int top, int right, int bottom) const {
    QPoint a = ToDevice(left, top), b = ToDevice(right, bottom);
    int x0 = std::min(a.x(), b.x()), x1 = std::max(a.x(), b.x());
    int y0 = std::min(a.y(), b.y()), y1 = std::max(a.y(), b.y());
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// Opens the context's painter when needed and keeps it open for later drawing. Call it with the
// device lock held, as it may close the painter of another context.
bool HDC__::BeginPainting() {
    if (painting) return true;
    if (externalPainter || !device) return false;
    // Qt allows one active painter on a device, so the former owner's is ended first; that context
    // opens a new one when it draws again.
    if (shared->painterOwner && shared->painterOwner != this) shared->painterOwner->EndPainting();
    if (!ownPainter.begin(device)) return false;
    painting = true;
    shared->painterOwner = this;
    // A newly begun painter has Qt's defaults, so everything has to be sent to it again.
    applied = PainterApplied{};
    return true;
}

// Does nothing for a painter that came from outside. Ownership is cleared only if it is this
// context's.
void HDC__::EndPainting() {
    if (!painting || externalPainter) return;
    ownPainter.end();
    painting = false;
    if (shared->painterOwner == this) shared->painterOwner = nullptr;
}

// The flag alone says that the painter has the clip; regions are not compared. Code that changes
// st.clip or st.hasClip therefore calls ClipChanged afterwards.
void HDC__::ApplyClip() {
    if (applied.clip) return;
    if (st.hasClip)
        painter->setClipRegion(st.clip);
    else
        painter->setClipping(false);
    applied.clip = true;
}

// Maps the drawing mode to Qt's raster operations, with the pen as source. With R2_XORPEN, drawing
// the same shape twice restores the pixels. R2_COPYPEN takes the default, plain painting.
QPainter::CompositionMode HDC__::Composition() const {
    switch (st.rop2) {
    case R2_BLACK: return QPainter::RasterOp_ClearDestination;
    case R2_NOTMERGEPEN: return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN: return QPainter::RasterOp_NotSourceAndDestination;
    case R2_NOTCOPYPEN: return QPainter::RasterOp_NotSource;
    case R2_MASKPENNOT: return QPainter::RasterOp_SourceAndNotDestination;
    case R2_NOT: return QPainter::RasterOp_NotDestination;
    case R2_XORPEN: return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTMASKPEN: return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_MASKPEN: return QPainter::RasterOp_SourceAndDestination;
    case R2_NOTXORPEN: return QPainter::RasterOp_NotSourceXorDestination;
    case R2_MERGENOTPEN: return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT: return QPainter::RasterOp_SourceOrNotDestination;
    case R2_MERGEPEN: return QPainter::RasterOp_SourceOrDestination;
    case R2_WHITE: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_SourceOver;
    }
}

// Sends only what changed since the last drawing. The brush origin goes to the painter as it is,
// so it counts in device pixels, not logical units.
void HDC__::ApplyBackground() {
    if (applied.bkMode != st.bkMode) {
        painter->setBackgroundMode(st.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
        applied.bkMode = st.bkMode;
    }
    if (applied.bkColor != st.bkColor) {
        painter->setBackground(QBrush(ToQColor(st.bkColor)));
        applied.bkColor = st.bkColor;
    }
    QPoint org(st.brushOrg.x, st.brushOrg.y);
    if (applied.brushOrg != org) {
        painter->setBrushOrigin(org);
        applied.brushOrg = org;
    }
}

// Readies the painter for outlines and filled shapes; on false the caller must not draw. R2_NOP
// stops here before a painter is opened, so it neither marks the context as drawn nor takes the
// device from another one.
bool HDC__::PrepareShape(bool withBrush) {
    if (st.rop2 == R2_NOP || !BeginPainting()) return false;
    ApplyClip();
    double scale = LengthScale();
    GdiPen* pen = st.pen.get();
    // The width of the pen depends on the mapping, so a new scale needs the pen again even if the
    // same one is selected.
    if (applied.pen != pen || applied.penScale != scale) {
        painter->setPen(pen->Scaled(scale));
        applied.pen = pen;
        applied.penScale = scale;
    }
    // No fill wanted and a null brush both become nullptr, so switching between these two sends
    // nothing to the painter.
    const void* brush = withBrush && !st.brush->IsNull() ? st.brush.get() : nullptr;
    if (applied.brush != brush) {
        painter->setBrush(brush ? st.brush->qbrush : QBrush(Qt::NoBrush));
        applied.brush = brush;
    }
    int mode = Composition();
    if (applied.composition != mode) {
        painter->setCompositionMode(static_cast<QPainter::CompositionMode>(mode));
        applied.composition = mode;
    }
    ApplyBackground();
    drawn = true;
    return true;
}

// Used with a composition mode chosen by the caller instead of the context's ROP2 mode. The
// painter's pen and brush stay as they are.
bool HDC__::PrepareFill(QPainter::CompositionMode mode) {
    if (!BeginPainting()) return false;
    ApplyClip();
    if (applied.composition != mode) {
        painter->setCompositionMode(mode);
        applied.composition = mode;
    }
    ApplyBackground();
    drawn = true;
    return true;
}

bool HDC__::PrepareText() {
    if (!BeginPainting()) return false;
    ApplyClip();
    // Text is drawn with a pen in the text colour. The kTextPen mark differs from any selected
    // pen, so the next shape sends its own pen again.
    if (applied.pen != PainterApplied::kTextPen || applied.textColor != st.textColor) {
        painter->setPen(QPen(ToQColor(st.textColor)));
        applied.pen = PainterApplied::kTextPen;
        applied.textColor = st.textColor;
    }
    // Text ignores the ROP2 mode and is painted over what is there.
    if (applied.composition != QPainter::CompositionMode_SourceOver) {
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
        applied.composition = QPainter::CompositionMode_SourceOver;
    }
    // The painter must not fill behind the letters. Recording TRANSPARENT here makes
    // ApplyBackground restore an opaque mode for the next shape.
    if (applied.bkMode != TRANSPARENT) {
        painter->setBackgroundMode(Qt::TransparentMode);
        applied.bkMode = TRANSPARENT;
    }
    drawn = true;
    return true;
}

// The clip may reach beyond the device, so it is cut to the surface; without a clip the whole
// surface counts.
QRegion HDC__::DrawableRegion() const {
    QRect full = image ? image->rect() : (device ? QRect(0, 0, device->width(), device->height()) : QRect());
    return st.hasClip ? st.clip.intersected(full) : QRegion(full);
}

// Saves rebuilding the region for each drawing. Device and size are compared here, but a changed
// clip is not noticed, so it has to clear the valid flag. The returned reference shows new
// contents after the next rebuild.
const HDC__::Drawable& HDC__::DrawableArea() {
    QSize size = image ? image->size() : (device ? QSize(device->width(), device->height()) : QSize());
    if (!drawableCache.valid || drawableCache.device != device || drawableCache.size != size) {
        drawableCache.region = DrawableRegion();
        drawableCache.box = drawableCache.region.boundingRect();
        // With at most one rectangle the bounding box is the whole region, so testing against the
        // box is enough.
        drawableCache.simple = drawableCache.region.rectCount() <= 1;
        drawableCache.device = device;
        drawableCache.size = size;
        drawableCache.valid = true;
    }
    return drawableCache;
}

int HDC__::Caps(int index) const {
    bool printer = kind == DcKind::Printer;
    // Only a printer reports its own size; memory and window contexts answer with the screen's.
    QSize res = printer && device ? QSize(device->width(), device->height()) : ScreenSize();
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    // Pixels to millimetres through the resolution: 1920 pixels at 96 dpi give 508.
    case HORZSIZE: return static_cast<int>(std::lround(res.width() * 25.4 / dpiX));
    case VERTSIZE: return static_cast<int>(std::lround(res.height() * 25.4 / dpiY));
    case HORZRES: return res.width();
    case VERTRES: return res.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;
    case NUMFONTS: return 0;
    case CURVECAPS: return 0xFF;
    case LINECAPS: return 0xFE;
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7807;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return RC_BITBLT | RC_BITMAP64 | RC_STRETCHBLT;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    // The printable area is reported as the full page, which matches the zero offsets below.
    case PHYSICALWIDTH: return printer ? res.width() : 0;
    case PHYSICALHEIGHT: return printer ? res.height() : 0;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY: return 0;
    default: return 0;
    }
}

// Creation and objects --------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC source) {
    auto* dc = new HDC__();
    dc->kind = DcKind::Memory;
    if (HDC__* src = Checked(source)) {
        dc->dpiX = src->dpiX;
        dc->dpiY = src->dpiY;
    }
    GdiBitmap* b = DefaultBitmap();
    Hold(b);
    dc->st.bitmap = Held<GdiBitmap>::Adopt(b);
    dc->image = &b->image;
    dc->device = dc->image;
    dc->shared = &b->shared;
    InitDefaults(dc);
    return dc;
}

// The context ends its painter and gives up its state under the lock, then lets go of the rest in
// an order where nothing is used after it is freed.
BOOL DeleteDC(HDC h) {
    HDC__* dc = Checked(h);
    if (!dc) return FALSE;
    // Objects are let go only after the device lock, which may belong to one of them.
    DcState state;
    std::vector<DcState> saved;
    {
        DcGuard g(dc);
        dc->EndPainting();
        if (GdiBitmap* b = dc->st.bitmap.get()) {
            // Clearing the mark lets the bitmap be selected into another context. The registry
            // lock is taken inside the device lock, the same order as in SwitchBitmap.
            std::lock_guard<std::mutex> r(RegistryLock());
            if (!b->stock && b->selectedInto == dc) b->selectedInto = nullptr;
        }
        state = std::move(dc->st);
        saved = std::move(dc->saved);
        dc->magic = 0;
    }
    // Comes after the guard has unlocked, because this may delete the record that contains the
    // mutex.
    if (dc->sharedFromMap) ReleaseShared(dc->device);
    // The temporary wrapper belongs to the context and goes with it; its handles are cleared first
    // so that it no longer refers to a context being deleted. A permanent wrapper belongs to
    // someone else and is only detached.
    if (dc->temporary) {
        dc->temporary->m_hDC = dc->temporary->m_hAttribDC = nullptr;
        delete dc->temporary;
    }
    if (dc->permanent) dc->permanent->m_hDC = dc->permanent->m_hAttribDC = nullptr;
    if (dc->releaseDevice) dc->releaseDevice(dc->releaseData);
    delete dc;
    return TRUE;
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    HDC__* dc = Checked(h);
    if (!dc || !object) return nullptr;
    DWORD type = GetObjectType(object);
    switch (type) {
    // A region becomes the clip and is not kept as a selected object, so the result is the region
    // type cast to a handle, not a previous object.
    case OBJ_REGION: return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(SelectClipRgn(h, static_cast<HRGN>(object))));
    case OBJ_BITMAP: {
        // Other contexts draw on a fixed device, so only a memory context can change its bitmap.
        if (dc->kind != DcKind::Memory) return nullptr;
        auto* b = static_cast<GdiBitmap*>(FindAndHold(object, OBJ_BITMAP));
        if (!b) return nullptr;
        Held<GdiBitmap> bitmap = Held<GdiBitmap>::Adopt(b);
        // Declared outside the guarded block so that the old bitmap, which contains the mutex
        // being held, is let go after the unlock.
        Held<GdiBitmap> previous;
        {
            DcGuard g(dc);
            if (!SwitchBitmap(dc, std::move(bitmap), previous)) return nullptr;
        }
        // The returned handle carries no hold of its own; previous gives its hold up on return.
        return previous.get();
    }
    case OBJ_PEN:
    case OBJ_BRUSH:
    case OBJ_FONT: {
        GdiObject* o = FindAndHold(object, type);
        if (!o) return nullptr;
        // Unlike bitmaps, these objects do not contain the device lock, so the old one can be let
        // go while it is held.
        DcGuard g(dc);
        HGDIOBJ old = nullptr;
        // A new object may sit where a deleted one was: what the painter was given no longer counts.
        if (type == OBJ_PEN) dc->applied.pen = PainterApplied::kUnknown;
        else if (type == OBJ_BRUSH) dc->applied.brush = PainterApplied::kUnknown;
        else dc->applied.font = PainterApplied::kUnknown;
        if (type == OBJ_PEN) {
            old = dc->st.pen.get();
            dc->st.pen = Held<GdiPen>::Adopt(static_cast<GdiPen*>(o));
        } else if (type == OBJ_BRUSH) {
            old = dc->st.brush.get();
            dc->st.brush = Held<GdiBrush>::Adopt(static_cast<GdiBrush*>(o));
        } else {
            old = dc->st.font.get();
            dc->st.font = Held<GdiFont>::Adopt(static_cast<GdiFont*>(o));
        }
        return old;
    }
    default: return nullptr;
    }
}

// The result is borrowed, with no hold taken for the caller. Contexts made by CreateDeviceDC have
// no bitmap and give null for OBJ_BITMAP.
HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    HDC__* dc = Checked(h);
    if (!dc) return nullptr;
    DcGuard g(dc);
    switch (type) {
    case OBJ_PEN: return dc->st.pen.get();
    case OBJ_BRUSH: return dc->st.brush.get();
    case OBJ_FONT: return dc->st.font.get();
    case OBJ_BITMAP: return dc->st.bitmap.get();
    default: return nullptr;
    }
}

// The copy holds the selected objects too, so they stay alive while saved. Levels count from 1,
// which leaves 0 free to mean failure.
int SaveDC(HDC h) {
    HDC__* dc = Checked(h);
    if (!dc) return 0;
    DcGuard g(dc);
    dc->saved.push_back(dc->st);
    return static_cast<int>(dc->saved.size());
}

// A positive number names a level, a negative one counts back from the newest. With three saved
// states, -1 restores the third and 1 the first.
BOOL RestoreDC(HDC h, int savedDc) {
    HDC__* dc = Checked(h);
    if (!dc) return FALSE;
    // Both outlive the guard, so the bitmap and objects being replaced are let go after the
    // unlock.
    Held<GdiBitmap> previous;
    DcState restored;
    {
        DcGuard g(dc);
        long n = static_cast<long>(dc->saved.size());
        long index = savedDc < 0 ? n + savedDc : savedDc - 1;
        if (savedDc == 0 || index < 0 || index >= n) return FALSE;
        restored = std::move(dc->saved[static_cast<size_t>(index)]);
        // Drops the restored level and those saved after it: restoring level 1 of three leaves
        // none.
        dc->saved.resize(static_cast<size_t>(index));
        if (dc->kind == DcKind::Memory && restored.bitmap.get() != dc->st.bitmap.get()) {
            // A bitmap selected elsewhere since keeps this context on its current one.
            if (!SwitchBitmap(dc, restored.bitmap, previous)) restored.bitmap = dc->st.bitmap;
        }
        // The swap leaves the replaced state in restored, which releases it at the end of the
        // function.
        std::swap(dc->st, restored);
        // Scale and clip tracking are kept outside DcState, so they must be brought in line with
        // the restored values.
        dc->UpdateMapping();
        dc->ClipChanged();
    }
    return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
    HDC__* dc = Checked(h);
    return dc ? dc->Caps(index) : 0;
}

// Modes -----------------------------------------------------------------------------------------

#define DC_SETTER(Type, Name, field, fail)      \
    Type Set##Name(HDC h, Type value) {         \
        HDC__* dc = Checked(h);                 \
        if (!dc) return fail;                   \
        DcGuard g(dc);                          \
        Type old = dc->st.field;                \
        dc->st.field = value;                   \
        return old;                             \
    }                                           \
    Type Get##Name(HDC h) {                     \
        HDC__* dc = Checked(h);                 \
        if (!dc) return fail;                   \
        return dc->st.field;                    \
    }

// Each line makes a Set and Get pair that stores the value without a range check. The last
// argument is the result for a bad handle; for the character spacing it is INT_MIN, since small
// negative spacings are valid.
DC_SETTER(UINT, TextAlign, textAlign, 0xFFFFFFFFu)
DC_SETTER(int, StretchBltMode, stretchMode, 0)
DC_SETTER(int, TextCharacterExtra, charExtra, INT_MIN)

COLORREF SetTextColor(HDC h, COLORREF color) {
    HDC__* dc = Checked(h);
    if (!dc) return CLR_INVALID;
    DcGuard g(dc);
    COLORREF old = dc->st.textColor;
    // Keeps the three colour bytes and drops the flag byte, so 0x020000FF is stored as 0x000000FF.
    // A stored colour can therefore never equal CLR_INVALID, the failure result.
    dc->st.textColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetTextColor(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->st.textColor : CLR_INVALID;
}

// Masks the colour as SetTextColor does. The painter receives it with the next shape or fill,
// through ApplyBackground.
COLORREF SetBkColor(HDC h, COLORREF color) {
    HDC__* dc = Checked(h);
    if (!dc) return CLR_INVALID;
    DcGuard g(dc);
    COLORREF old = dc->st.bkColor;
    dc->st.bkColor = color & 0x00FFFFFF;
    return old;
}

COLORREF GetBkColor(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->st.bkColor : CLR_INVALID;
}

// Both valid modes are nonzero, so 0 clearly means that the handle or mode was refused and nothing
// changed.
int SetBkMode(HDC h, int mode) {
    HDC__* dc = Checked(h);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    DcGuard g(dc);
    int old = dc->st.bkMode;
    dc->st.bkMode = mode;
    return old;
}

int GetBkMode(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->st.bkMode : 0;
}

// Modes outside R2_BLACK to R2_WHITE are refused, which matters because Composition would treat an
// unknown one as plain painting.
int SetROP2(HDC h, int mode) {
    HDC__* dc = Checked(h);
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    DcGuard g(dc);
    int old = dc->st.rop2;
    dc->st.rop2 = mode;
    return old;
}

int GetROP2(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->st.rop2 : 0;
}

int SetPolyFillMode(HDC h, int mode) {
    HDC__* dc = Checked(h);
    if (!dc || (mode != ALTERNATE && mode != WINDING)) return 0;
    DcGuard g(dc);
    int old = dc->st.polyFillMode;
    dc->st.polyFillMode = mode;
    return old;
}

int GetPolyFillMode(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->st.polyFillMode : 0;
}

int SetArcDirection(HDC h, int direction) {
    HDC__* dc = Checked(h);
    if (!dc || (direction != AD_COUNTERCLOCKWISE && direction != AD_CLOCKWISE)) return 0;
    DcGuard g(dc);
    int old = dc->st.arcDirection;
    dc->st.arcDirection = direction;
    return old;
}

int GetArcDirection(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->st.arcDirection : 0;
}

BOOL SetBrushOrgEx(HDC h, int x, int y, LPPOINT old) {
    HDC__* dc = Checked(h);
    if (!dc) return FALSE;
    DcGuard g(dc);
    if (old) *old = dc->st.brushOrg;
    dc->st.brushOrg = POINT{x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC h, LPPOINT org) {
    HDC__* dc = Checked(h);
    if (!dc || !org) return FALSE;
    *org = dc->st.brushOrg;
    return TRUE;
}

// Mapping ---------------------------------------------------------------------------------------

int SetMapMode(HDC h, int mode) {
    HDC__* dc = Checked(h);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DcGuard g(dc);
    DcState& st = dc->st;
    int old = st.mapMode;
    st.mapMode = mode;
    // Puts perInch logical units on one inch of pixels, with y pointing up because of the minus.
    // In MM_TWIPS at 96 dpi, 720 units are 48 pixels to the right or 48 pixels upward.
    auto metric = [&](int perInch) {
        st.windowExt = SIZE{perInch, perInch};
        st.viewportExt = SIZE{dc->dpiX, -dc->dpiY};
    };
    switch (mode) {
    case MM_TEXT:
        st.windowExt = SIZE{1, 1};
        st.viewportExt = SIZE{1, 1};
        break;
    case MM_LOMETRIC: metric(254); break;
    case MM_HIMETRIC: metric(2540); break;
    case MM_LOENGLISH: metric(100); break;
    case MM_HIENGLISH: metric(1000); break;
    case MM_TWIPS: metric(1440); break;
    case MM_ISOTROPIC: metric(254); break;
    default: break;  // anisotropic keeps the extents it has
    }
    dc->UpdateMapping();
    return old;
}

int GetMapMode(HDC h) {
    HDC__* dc = Checked(h);
    return dc ? dc->st.mapMode : 0;
}

namespace {

// Serves both origins, set or moved. No UpdateMapping is needed, since the scale comes from the
// extents alone.
BOOL SetOrigin(HDC h, int x, int y, LPPOINT old, bool viewport, bool offset) {
    HDC__* dc = Checked(h);
    if (!dc) return FALSE;
    DcGuard g(dc);
    POINT& org = viewport ? dc->st.viewportOrg : dc->st.windowOrg;
    if (old) *old = org;
    if (offset)
        org = POINT{org.x + x, org.y + y};
    else
        org = POINT{x, y};
    return TRUE;
}

BOOL GetOrigin(HDC h, LPPOINT org, bool viewport) {
    HDC__* dc = Checked(h);
    if (!dc || !org) return FALSE;
    *org = viewport ? dc->st.viewportOrg : dc->st.windowOrg;
    return TRUE;
}

// The isotropic mode keeps one unit the same length on both axes by shrinking a viewport extent.
void AdjustIsotropic(DcState& st) {
    if (st.mapMode != MM_ISOTROPIC) return;
    double ax = std::abs(static_cast<double>(st.viewportExt.cx) / st.windowExt.cx);
    double ay = std::abs(static_cast<double>(st.viewportExt.cy) / st.windowExt.cy);
    // The larger scale is brought down to the smaller and the sign is kept. With a window of 100
    // by 100 and a viewport of 200 by 100, the scales are 2 and 1, so the viewport width becomes
    // 100.
    if (ax < ay) {
        long v = std::lround(ax * std::abs(st.windowExt.cy));
        st.viewportExt.cy = static_cast<LONG>(st.viewportExt.cy < 0 ? -v : v);
    } else if (ay < ax) {
        long v = std::lround(ay * std::abs(st.windowExt.cx));
        st.viewportExt.cx = static_cast<LONG>(st.viewportExt.cx < 0 ? -v : v);
    }
}

// In isotropic mode set the window extent before the viewport's, because the viewport is shrunk at
// each call. Window 200 by 100 and then viewport 200 by 100 keeps the full viewport; starting from
// the mode's defaults in the other order, it ends at 100 by 50.
BOOL SetExtent(HDC h, int cx, int cy, SIZE* old, bool viewport) {
    HDC__* dc = Checked(h);
    if (!dc) return FALSE;
    DcGuard g(dc);
    SIZE& ext = viewport ? dc->st.viewportExt : dc->st.windowExt;
    if (old) *old = ext;
    // The fixed modes own their extents: the call succeeds and reports the old value but changes
    // nothing.
    if (dc->st.mapMode != MM_ISOTROPIC && dc->st.mapMode != MM_ANISOTROPIC) return TRUE;
    // A zero extent would divide by zero in AdjustIsotropic or collapse the axis.
    if (cx == 0 || cy == 0) return FALSE;
    ext = SIZE{cx, cy};
    AdjustIsotropic(dc->st);
    dc->UpdateMapping();
    return TRUE;
}

BOOL GetExtent(HDC h, SIZE* ext, bool viewport) {
    HDC__* dc = Checked(h);
    if (!dc || !ext) return FALSE;
    *ext = viewport ? dc->st.viewportExt : dc->st.windowExt;
    return TRUE;
}

// Multiplies the current extent by a fraction on each axis: 100 with 3 over 2 gives 150. A result
// that rounds to 0 is refused by SetExtent in the modes that can be scaled.
BOOL ScaleExtent(HDC h, int xNum, int xDenom, int yNum, int yDenom, SIZE* old, bool viewport) {
    if (xDenom == 0 || yDenom == 0) return FALSE;
    SIZE ext{0, 0};
    if (!GetExtent(h, &ext, viewport)) return FALSE;
    if (old) *old = ext;
    return SetExtent(h, MulDiv(ext.cx, xNum, xDenom), MulDiv(ext.cy, yNum, yDenom), nullptr, viewport);
}

}  // namespace

BOOL SetWindowOrgEx(HDC h, int x, int y, LPPOINT old) { return SetOrigin(h, x, y, old, false, false); }
BOOL GetWindowOrgEx(HDC h, LPPOINT org) { return GetOrigin(h, org, false); }
BOOL OffsetWindowOrgEx(HDC h, int dx, int dy, LPPOINT old) { return SetOrigin(h, dx, dy, old, false, true); }
BOOL SetViewportOrgEx(HDC h, int x, int y, LPPOINT old) { return SetOrigin(h, x, y, old, true, false); }
BOOL GetViewportOrgEx(HDC h, LPPOINT org) { return GetOrigin(h, org, true); }
BOOL OffsetViewportOrgEx(HDC h, int dx, int dy, LPPOINT old) { return SetOrigin(h, dx, dy, old, true, true); }
BOOL SetWindowExtEx(HDC h, int cx, int cy, SIZE* old) { return SetExtent(h, cx, cy, old, false); }
BOOL GetWindowExtEx(HDC h, SIZE* ext) { return GetExtent(h, ext, false); }
BOOL SetViewportExtEx(HDC h, int cx, int cy, SIZE* old) { return SetExtent(h, cx, cy, old, true); }
BOOL GetViewportExtEx(HDC h, SIZE* ext) { return GetExtent(h, ext, true); }
BOOL ScaleViewportExtEx(HDC h, int xNum, int xDenom, int yNum, int yDenom, SIZE* old) {
    return ScaleExtent(h, xNum, xDenom, yNum, yDenom, old, true);
}
BOOL ScaleWindowExtEx(HDC h, int xNum, int xDenom, int yNum, int yDenom, SIZE* old) {
    return ScaleExtent(h, xNum, xDenom, yNum, yDenom, old, false);
}

// Converts the points in place. A null array is accepted only when there is nothing to convert.
BOOL LPtoDP(HDC h, LPPOINT points, int count) {
    HDC__* dc = Checked(h);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) {
        QPoint p = dc->ToDevice(points[i].x, points[i].y);
        points[i] = POINT{p.x(), p.y()};
    }
    return TRUE;
}

BOOL DPtoLP(HDC h, LPPOINT points, int count) {
    HDC__* dc = Checked(h);
    if (!dc || (!points && count > 0)) return FALSE;
    for (int i = 0; i < count; ++i) points[i] = dc->ToLogical(points[i].x, points[i].y);
    return TRUE;
}

// Clipping --------------------------------------------------------------------------------------

namespace {

// The starting region for combining when no clip is set: no clip means the whole surface, not an
// empty region.
QRegion FullRegion(const HDC__* dc) {
    QRect full = dc->image ? dc->image->rect()
                           : (dc->device ? QRect(0, 0, dc->device->width(), dc->device->height()) : QRect());
    return QRegion(full);
}

int SetClip(HDC__* dc, const QRegion& region) {
    dc->st.hasClip = true;
    dc->st.clip = region;
    dc->ClipChanged();
    return ClipType(region);
}

}  // namespace

int SelectClipRgn(HDC h, HRGN rgn) { return ExtSelectClipRgn(h, rgn, RGN_COPY); }

// The region is taken in device pixels without mapping, and its shape is copied, so later changes
// to the region object do not affect the clip.
int ExtSelectClipRgn(HDC h, HRGN rgn, int mode) {
    HDC__* dc = Checked(h);
    if (!dc) return RGN_ERROR;
    DcGuard g(dc);
    // A null region removes the clip, which makes sense only for a plain copy; the combining modes
    // need an operand.
    if (!rgn) {
        if (mode != RGN_COPY) return RGN_ERROR;
        dc->st.hasClip = false;
        dc->st.clip = QRegion();
        dc->ClipChanged();
        return SIMPLEREGION;
    }
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    if (!r) return RGN_ERROR;
    QRegion base = dc->st.hasClip ? dc->st.clip : FullRegion(dc);
    switch (mode) {
    case RGN_COPY: return SetClip(dc, r->region);
    case RGN_AND: return SetClip(dc, base.intersected(r->region));
    case RGN_OR: return SetClip(dc, base.united(r->region));
    case RGN_XOR: return SetClip(dc, base.xored(r->region));
    case RGN_DIFF: return SetClip(dc, base.subtracted(r->region));
    default: return RGN_ERROR;
    }
}

// Takes logical coordinates, unlike the region calls, and can only make the clip smaller.
int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    HDC__* dc = Checked(h);
    if (!dc) return RGN_ERROR;
    DcGuard g(dc);
    QRegion base = dc->st.hasClip ? dc->st.clip : FullRegion(dc);
    return SetClip(dc, base.intersected(dc->ToDeviceRect(left, top, right, bottom)));
}

int ExcludeClipRect(HDC h, int left, int top, int right, int bottom) {
    HDC__* dc = Checked(h);
    if (!dc) return RGN_ERROR;
    DcGuard g(dc);
    QRegion base = dc->st.hasClip ? dc->st.clip : FullRegion(dc);
    return SetClip(dc, base.subtracted(dc->ToDeviceRect(left, top, right, bottom)));
}

int OffsetClipRgn(HDC h, int dx, int dy) {
    HDC__* dc = Checked(h);
    if (!dc) return RGN_ERROR;
    DcGuard g(dc);
    if (!dc->st.hasClip) return SIMPLEREGION;
    // The shift is a distance, so only the scale applies and not the origins: 10 units at a scale
    // of 0.5 move the clip 5 pixels.
    dc->st.clip.translate(static_cast<int>(std::lround(dx * dc->sx)), static_cast<int>(std::lround(dy * dc->sy)));
    dc->ClipChanged();
    return ClipType(dc->st.clip);
}

// Answers in logical units for the part of the clip that lies on the surface.
int GetClipBox(HDC h, LPRECT rect) {
    HDC__* dc = Checked(h);
    if (!dc || !rect) return RGN_ERROR;
    DcGuard g(dc);
    QRegion visible = dc->DrawableRegion();
    QRect box = visible.boundingRect();
    if (box.isEmpty()) {
        *rect = RECT{0, 0, 0, 0};
        return NULLREGION;
    }
    POINT a = dc->ToLogical(box.left(), box.top());
    // Adds width and height because QRect's right and bottom name the last pixel inside, while a
    // RECT ends one past it. The sorting below is for mappings that flip an axis.
    POINT b = dc->ToLogical(box.left() + box.width(), box.top() + box.height());
    *rect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return ClipType(visible);
}

// Gives 1 with the clip copied in device pixels, 0 when there is no clip and rgn is left
// untouched, and -1 for a bad handle.
int GetClipRgn(HDC h, HRGN rgn) {
    HDC__* dc = Checked(h);
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    if (!dc || !r) return -1;
    DcGuard g(dc);
    if (!dc->st.hasClip) return 0;
    r->region = dc->st.clip;
    return 1;
}

BOOL PtVisible(HDC h, int x, int y) {
    HDC__* dc = Checked(h);
    if (!dc) return FALSE;
    DcGuard g(dc);
    return dc->DrawableRegion().contains(dc->ToDevice(x, y));
}

// True as soon as one pixel of the rectangle can be drawn on; the rectangle need not be wholly
// visible.
BOOL RectVisible(HDC h, const RECT* rect) {
    HDC__* dc = Checked(h);
    if (!dc || !rect) return FALSE;
    DcGuard g(dc);
    return dc->DrawableRegion().intersects(dc->ToDeviceRect(rect->left, rect->top, rect->right, rect->bottom));
}

// Pixels of a context ---------------------------------------------------------------------------

platform::Image platform::CaptureDC(HDC h) {
    HDC__* dc = Checked(h);
    if (!dc || !dc->image || dc->image == &dc->scratch) return Image();
    // Held for the whole copy, so that drawing under the same device lock cannot change rows
    // halfway through.
    DcGuard g(dc);
    const QImage& img = *dc->image;
    Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        // Reads each row as 32-bit pixels, so the images behind contexts must use a 32-bit format.
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) out.SetPixel(x, y, FromQRgb(row[x]));
    }
    return out;
}
