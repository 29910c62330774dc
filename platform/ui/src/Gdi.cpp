// Drawing objects and their handles.
#include "Dc.h"
#include "GdiPrivate.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace platform::ui {

namespace {

// Addresses of the objects whose handles are valid. RegistryLock has to be held around each use.
// The set is never freed, so wrappers destroyed at program exit can still look into it.
std::unordered_set<const void*>& LiveHandles() {
    static auto* live = new std::unordered_set<const void*>();
    return *live;
}

// Frees an object nobody holds any more; its wrappers forget the handle.
void Destroy(GdiObject* o) {
    // The object is out of the live set by now. It owns its temporary wrapper, whose handle is
    // cleared first because the wrapper's destructor would otherwise try to delete the same
    // handle. The permanent wrapper belongs to someone else and only loses its handle.
    if (o->temporary) {
        o->temporary->m_hObject = nullptr;
        delete o->temporary;
    }
    if (o->permanent) o->permanent->m_hObject = nullptr;
    delete o;
}

}  // namespace

// Guards the live set together with the hold counts, pending deletions and wrapper links. The
// mutex is not recursive: code that holds it must not call Find, Hold, Release or DeleteObject.
std::mutex& RegistryLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

// From here on the address is a valid handle. The object has to be filled in before, as other
// threads can find it at once.
HGDIOBJ Register(GdiObject* object) {
    std::lock_guard<std::mutex> g(RegistryLock());
    LiveHandles().insert(object);
    return object;
}

// The address is compared with the set before anything is read through it, so a stale handle gives
// null. The object is not held; FindAndHold is for callers that need it to outlive a DeleteObject.
GdiObject* Find(HGDIOBJ handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> g(RegistryLock());
    return LiveHandles().count(handle) ? static_cast<GdiObject*>(handle) : nullptr;
}

void HoldLocked(GdiObject* object) { ++object->holds; }

// Lookup, type check and hold happen under a single lock, so no deletion can come between them.
// Each non-null result needs one Release.
GdiObject* FindAndHold(HGDIOBJ handle, DWORD type) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> g(RegistryLock());
    if (!LiveHandles().count(handle)) return nullptr;
    auto* o = static_cast<GdiObject*>(handle);
    if (o->type != type) return nullptr;
    ++o->holds;
    return o;
}

void Hold(GdiObject* object) {
    std::lock_guard<std::mutex> g(RegistryLock());
    ++object->holds;
}

// Only the last release of an object whose deletion was asked for meanwhile frees it. With two
// holds and a pending deletion the first release counts down to 1 and returns, the second reaches
// 0, takes the handle out of the set and destroys the object.
void Release(GdiObject* object) {
    {
        std::lock_guard<std::mutex> g(RegistryLock());
        if (--object->holds > 0 || !object->deletePending) return;
        LiveHandles().erase(object);
    }
    Destroy(object);
}

// Pens ------------------------------------------------------------------------------------------

namespace {

// A width of 0 or less is one pixel at any scale; others are scaled and rounded. Width 3 at scale
// 0.4 gives 1.2, so 1, and takes the thin branch with its dash styles; at scale 2 it gives 6 and a
// solid line with round ends.
QPen MakePen(int style, int width, COLORREF color, double scale) {
    if (style == PS_NULL) return QPen(Qt::NoPen);
    QPen pen(ToQColor(color));
    long device = width <= 0 ? 1 : std::lround(width * scale);
    if (device <= 1) {
        // One-pixel lines leave out their last pixel, as the platform's lines do; styles apply
        // only at this width.
        pen.setWidth(1);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        switch (style) {
        // Lengths of dash and gap in turn, in units of the pen width, which is 1 here, so in
        // pixels.
        case PS_DASH: pen.setDashPattern({18, 6}); break;
        case PS_DOT: pen.setDashPattern({3, 3}); break;
        case PS_DASHDOT: pen.setDashPattern({9, 6, 3, 6}); break;
        case PS_DASHDOTDOT: pen.setDashPattern({9, 3, 3, 3, 3, 3}); break;
        default: break;
        }
    } else {
        pen.setWidth(static_cast<int>(device));
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    return pen;
}

bool HatchBit(int hatch, int x, int y) {
    // The same 8 x 8 patterns as the toolkit's hatch brushes, so both fill paths agree.
    int px = x & 7, py = y & 7;
    // The mask keeps the pattern in step across zero: -1 becomes 7, as if the tile before went on.
    // The falling diagonal has equal coordinates, the rising one those that add up to 7, such as 2
    // and 5.
    bool hor = py == 3, ver = px == 4, fdiag = px == py, bdiag = ((px + py) & 7) == 7;
    switch (hatch) {
    case HS_HORIZONTAL: return hor;
    case HS_VERTICAL: return ver;
    case HS_FDIAGONAL: return fdiag;
    case HS_BDIAGONAL: return bdiag;
    case HS_CROSS: return hor || ver;
    case HS_DIAGCROSS: return fdiag || bdiag;
    default: return false;
    }
}

Qt::BrushStyle HatchStyle(int hatch) {
    switch (hatch) {
    case HS_HORIZONTAL: return Qt::HorPattern;
    case HS_VERTICAL: return Qt::VerPattern;
    case HS_FDIAGONAL: return Qt::FDiagPattern;
    case HS_BDIAGONAL: return Qt::BDiagPattern;
    case HS_CROSS: return Qt::CrossPattern;
    default: return Qt::DiagCrossPattern;
    }
}

}  // namespace

// Built anew from the description and not by stretching qpen, because the choice between thin and
// wide lines depends on the width after scaling.
QPen GdiPen::Scaled(double scale) const {
    if (scale == 1.0) return qpen;
    return MakePen(style, log.lopnWidth.x, log.lopnColor, scale);
}

// The flag set turns false for the gaps of a hatch; the colour returned there is still the line
// colour, so the caller has to look at the flag first.
COLORREF GdiBrush::PatternAt(int x, int y, bool& set) const {
    set = true;
    switch (log.lbStyle) {
    case BS_HATCHED:
        set = HatchBit(static_cast<int>(log.lbHatch), x, y);
        return log.lbColor;
    case BS_PATTERN: {
        if (pattern.isNull()) return log.lbColor;
        // The remainder keeps the sign of the coordinate: with a width of 8, x = -1 gives -1, and
        // adding 8 makes it column 7.
        int px = x % pattern.width(), py = y % pattern.height();
        if (px < 0) px += pattern.width();
        if (py < 0) py += pattern.height();
        return FromQRgb(pattern.pixel(px, py));
    }
    default: return log.lbColor;
    }
}

// Fonts -----------------------------------------------------------------------------------------

namespace {

QString FaceName(const LOGFONT& lf) {
    return QString::fromUtf8(lf.lfFaceName, static_cast<int>(strnlen(lf.lfFaceName, LF_FACESIZE)));
}

// Turns the description into a font of the toolkit: the named face first, then a generic family
// chosen from the family and pitch bits as fallback when the face is not installed.
QFont BuildFont(const LOGFONT& lf) {
    QFont font;
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    BYTE pitch = lf.lfPitchAndFamily & 0x03;
    QFont::StyleHint hint = QFont::SansSerif;
    const char* generic = "sans-serif";
    if (family == FF_ROMAN) {
        hint = QFont::Serif;
        generic = "serif";
    } else if (family == FF_MODERN || pitch == FIXED_PITCH) {
        hint = QFont::TypeWriter;
        generic = "monospace";
    } else if (family == FF_SCRIPT) {
        hint = QFont::Cursive;
    } else if (family == FF_DECORATIVE) {
        hint = QFont::Decorative;
    }
    QString face = FaceName(lf);
    font.setFamilies(face.isEmpty() ? QStringList{QString::fromLatin1(generic)}
                                    : QStringList{face, QString::fromLatin1(generic)});
    font.setStyleHint(hint, lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferDefault);
    // Zero, the platform's value for no preference, becomes normal weight; positive values are
    // kept within 1 to 1000, the range the toolkit takes.
    int weight = lf.lfWeight <= 0 ? FW_NORMAL : std::clamp(static_cast<int>(lf.lfWeight), 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    font.setKerning(false);

    // A negative height is the character height, a positive one the cell height.
    long height = lf.lfHeight;
    if (height < 0) {
        font.setPixelSize(static_cast<int>(std::max(1L, -height)));
    } else {
        long cell = height > 0 ? height : 16;
        font.setPixelSize(static_cast<int>(cell));
        QFontMetrics m(font);
        int got = m.ascent() + m.descent();
        // The height is wanted for ascent plus descent, so the font is measured at that size and
        // corrected in proportion. A cell of 16 that measures 20 gives 16 * 16 / 20 = 12.8, so 13
        // pixels. Zero has been taken as 16.
        if (got > 0) font.setPixelSize(static_cast<int>(std::max(1L, std::lround(double(cell) * cell / got))));
    }
    if (lf.lfWidth > 0) {
        QFontMetrics m(font);
        int average = m.averageCharWidth();
        // Percentage that brings the average width to the one asked for: 6 wanted and 8 measured
        // give 75.
        if (average > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * lf.lfWidth / average)), 1, 4000));
    }
    return font;
}

}  // namespace

namespace {

struct ResolvedFont {
    QFont font;
    FontMetricsInfo metrics;
};

// Fonts are made per label and per paint; the same description resolves once.
std::shared_ptr<const ResolvedFont> ResolveCached(const LOGFONT& lf) {
    // The key starts zeroed and takes the name only up to its end, so leftover bytes behind the
    // name do not make equal fonts differ. It holds the fields that BuildFont reads; one that
    // BuildFont starts to use has to be added here, or different fonts would share an entry.
    LOGFONT key{};
    key.lfHeight = lf.lfHeight;
    key.lfWidth = lf.lfWidth;
    key.lfWeight = lf.lfWeight;
    key.lfItalic = lf.lfItalic;
    key.lfUnderline = lf.lfUnderline;
    key.lfStrikeOut = lf.lfStrikeOut;
    key.lfQuality = lf.lfQuality;
    key.lfPitchAndFamily = lf.lfPitchAndFamily;
    std::memcpy(key.lfFaceName, lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE - 1));
    std::string bytes(reinterpret_cast<const char*>(&key), sizeof key);
    static std::mutex lock;
    static std::unordered_map<std::string, std::shared_ptr<const ResolvedFont>> cache;
    {
        std::lock_guard<std::mutex> g(lock);
        auto it = cache.find(bytes);
        if (it != cache.end()) return it->second;
    }
    // The font is made outside the lock. Two threads may make the same one at the same time;
    // emplace keeps the first and both results are equal.
    auto made = std::make_shared<ResolvedFont>();
    made->font = BuildFont(lf);
    QFontMetrics m(made->font);
    made->metrics.ascent = m.ascent();
    made->metrics.descent = m.descent();
    // What the cell has beyond the font size: ascent 13 and descent 3 at 13 pixels leave 3.
    made->metrics.internalLeading = std::max(0, m.ascent() + m.descent() - made->font.pixelSize());
    made->metrics.externalLeading = std::max(0, m.leading());
    made->metrics.aveCharWidth = m.averageCharWidth();
    made->metrics.maxCharWidth = m.maxWidth();
    made->metrics.fixedPitch = QFontInfo(made->font).fixedPitch();
    std::lock_guard<std::mutex> g(lock);
    // A full cache is emptied as a whole. Results already handed out live on through their shared
    // pointers.
    if (cache.size() >= 512) cache.clear();
    cache.emplace(bytes, made);
    return made;
}

}  // namespace

// The work is put off to the first use and done once. The acquire load pairs with the release
// store at the end, so a thread that sees the flag also sees the finished font and metrics; the
// second test under the lock stops a thread that waited from doing it again.
void GdiFont::Resolve() {
    if (m_ready.load(std::memory_order_acquire)) return;
    static std::mutex lock;
    std::lock_guard<std::mutex> g(lock);
    if (m_ready.load(std::memory_order_relaxed)) return;
    auto resolved = ResolveCached(log);
    m_font = resolved->font;
    m_metrics = resolved->metrics;
    m_ready.store(true, std::memory_order_release);
}

const QFont& GdiFont::Font() {
    Resolve();
    return m_font;
}

const FontMetricsInfo& GdiFont::Metrics() {
    Resolve();
    return m_metrics;
}

QFont GdiFont::Scaled(double scale) {
    Resolve();
    if (scale == 1.0) return m_font;
    QFont f(m_font);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(m_font.pixelSize() * scale))));
    return f;
}

// Stock objects and system colours -------------------------------------------------------------

namespace {

// The position of a colour is the index given to GetSysColor, so entries must not be moved. The
// array's size is also the limit for GetSysColorBrush.
constexpr std::array<COLORREF, 31> kSysColors = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128), RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(212, 208, 200), RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255),
    RGB(212, 208, 200), RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(181, 181, 181), RGB(0, 0, 128),     RGB(166, 202, 240), RGB(192, 192, 192), RGB(49, 106, 197),
    RGB(236, 233, 216)};

// The log keeps the style as the caller gave it, while style holds the masked value used for
// drawing, with unknown ones drawn solid. A negative width becomes 0, which MakePen treats as one
// pixel. The caller registers the pen.
GdiPen* NewPen(int style, int width, COLORREF color) {
    auto* pen = new GdiPen();
    pen->log.lopnStyle = static_cast<UINT>(style);
    pen->log.lopnWidth = POINT{std::max(0, width), 0};
    pen->log.lopnColor = color & 0x00FFFFFF;
    pen->style = style & PS_STYLE_MASK;
    if (pen->style > PS_INSIDEFRAME) pen->style = PS_SOLID;
    pen->qpen = MakePen(pen->style, pen->log.lopnWidth.x, pen->log.lopnColor, 1.0);
    return pen;
}

GdiBrush* NewBrush(UINT style, COLORREF color, ULONG_PTR hatch) {
    auto* brush = new GdiBrush();
    brush->log = LOGBRUSH{style, color & 0x00FFFFFF, hatch};
    switch (style) {
    case BS_SOLID: brush->qbrush = QBrush(ToQColor(brush->log.lbColor)); break;
    case BS_HATCHED: brush->qbrush = QBrush(ToQColor(brush->log.lbColor), HatchStyle(static_cast<int>(hatch))); break;
    default: brush->qbrush = QBrush(Qt::NoBrush); break;
    }
    return brush;
}

GdiFont* NewFont(const LOGFONT& lf) {
    auto* font = new GdiFont();
    font->log = lf;
    // Whatever the caller passed, the stored name ends with a zero. The font itself is not built
    // before GdiFont::Resolve.
    font->log.lfFaceName[LF_FACESIZE - 1] = '\0';
    return font;
}

LOGFONT StockLogFont(int height, int weight, BYTE pitchAndFamily, const char* face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Built once with the stock numbers as indexes; numbers without an object stay null. The stock
// mark makes DeleteObject report success and leave the object alone, so a shared object survives a
// delete by one of its users.
struct StockTable {
    std::array<GdiObject*, 18> objects{};
    GdiBitmap* defaultBitmap = nullptr;
    StockTable() {
        auto brush = [](COLORREF c) { return NewBrush(BS_SOLID, c, 0); };
        objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = NewBrush(BS_NULL, 0, 0);
        objects[WHITE_PEN] = NewPen(PS_SOLID, 0, RGB(255, 255, 255));
        objects[BLACK_PEN] = NewPen(PS_SOLID, 0, RGB(0, 0, 0));
        objects[NULL_PEN] = NewPen(PS_NULL, 0, 0);
        objects[OEM_FIXED_FONT] = NewFont(StockLogFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal"));
        objects[ANSI_FIXED_FONT] = NewFont(StockLogFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier"));
        objects[ANSI_VAR_FONT] = NewFont(StockLogFont(12, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
        objects[SYSTEM_FONT] = NewFont(StockLogFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
        objects[DEVICE_DEFAULT_FONT] = NewFont(StockLogFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
        objects[SYSTEM_FIXED_FONT] = NewFont(StockLogFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys"));
        objects[DEFAULT_GUI_FONT] = NewFont(StockLogFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Shell Dlg"));
        defaultBitmap = new GdiBitmap();
        defaultBitmap->image = QImage(1, 1, QImage::Format_RGB32);
        defaultBitmap->image.fill(0xFF000000u);
        defaultBitmap->mono = true;
        // Taken only after the objects are made. Because the lock is needed here, the first call
        // of Stock must not come from code that holds it already.
        std::lock_guard<std::mutex> g(RegistryLock());
        for (GdiObject* o : objects) {
            if (!o) continue;
            o->stock = true;
            LiveHandles().insert(o);
        }
        defaultBitmap->stock = true;
        LiveHandles().insert(defaultBitmap);
    }
};

StockTable& Stock() {
    static StockTable* table = new StockTable();
    return *table;
}

}  // namespace

GdiObject* StockObject(int index) {
    if (index < 0 || index >= static_cast<int>(Stock().objects.size())) return nullptr;
    return Stock().objects[static_cast<size_t>(index)];
}

GdiBitmap* DefaultBitmap() { return Stock().defaultBitmap; }

// The stricter encodings are tried first: UTF-8, whose check ordinary GBK text rarely passes, then
// GBK, then Latin-1, which accepts any byte. A negative length means text that ends with a zero,
// and null gives a null string.
QString TextFromBytes(const char* text, int length) {
    if (!text) return QString();
    size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
    if (platform::IsValidUtf8(text, n)) return QString::fromUtf8(text, static_cast<qsizetype>(n));
    std::string converted;
    if (platform::GbkToUtf8(std::string(text, n), converted))
        return QString::fromUtf8(converted.data(), static_cast<qsizetype>(converted.size()));
    // Single bytes of the western code page (a drawing's 0xD8 diameter sign, for one).
    return QString::fromLatin1(text, static_cast<qsizetype>(n));
}

}  // namespace platform::ui

using namespace platform::ui;

// The C-level interface -------------------------------------------------------------------------

HPEN CreatePen(int style, int width, COLORREF color) {
    return static_cast<HPEN>(Register(NewPen(style, width, color)));
}

HPEN CreatePenIndirect(const LOGPEN* logPen) {
    if (!logPen) return nullptr;
    return CreatePen(static_cast<int>(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(Register(NewBrush(BS_SOLID, color, 0)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
    return static_cast<HBRUSH>(Register(NewBrush(BS_HATCHED, color, static_cast<ULONG_PTR>(hatch))));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto* source = FindAs<GdiBitmap>(bitmap, OBJ_BITMAP);
    if (!source) return nullptr;
    GdiBrush* brush = NewBrush(BS_PATTERN, 0, 0);
    // A copy of its own, so the bitmap may be changed or deleted afterwards without touching the
    // brush.
    brush->pattern = source->image.copy();
    brush->log.lbHatch = 0;
    brush->qbrush = QBrush(brush->pattern);
    return static_cast<HBRUSH>(Register(brush));
}

// The meaning of lbHatch hangs on the style: a hatch number for BS_HATCHED, a bitmap handle for
// BS_PATTERN, unused for the others.
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush) {
    if (!logBrush) return nullptr;
    switch (logBrush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(logBrush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(Register(NewBrush(BS_NULL, 0, 0)));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(logBrush->lbHatch), logBrush->lbColor);
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(logBrush->lbHatch));
    default: return nullptr;
    }
}

HFONT CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont) return nullptr;
    return static_cast<HFONT>(Register(NewFont(*logFont)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR faceName) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Bitmaps ---------------------------------------------------------------------------------------

namespace {

// 2 to the power of 28, or 268,435,456 pixels, which at 4 bytes each is one gigabyte.
constexpr long long kMaxBitmapPixels = 1LL << 28;

// The image is 32 bits per pixel for monochrome bitmaps as well; mono is only a mark that decides
// how bits are read and written. An empty size gives a black 1 x 1 monochrome bitmap and not a
// failure.
GdiBitmap* NewBitmap(int width, int height, bool mono) {
    if (width <= 0 || height <= 0) {
        width = 1;
        height = 1;
        mono = true;
    }
    // Multiplied in 64 bits, since 65536 x 65536 would overflow an int.
    if (static_cast<long long>(width) * height > kMaxBitmapPixels) return nullptr;
    auto* bitmap = new GdiBitmap();
    bitmap->image = QImage(width, height, QImage::Format_RGB32);
    if (bitmap->image.isNull()) {
        delete bitmap;
        return nullptr;
    }
    bitmap->image.fill(0xFF000000u);
    bitmap->mono = mono;
    return bitmap;
}

// Rows are padded to whole 16-bit words: 10 pixels at 1 bit need 2 bytes, 3 pixels at 24 bits have
// 72 bits and take 5 words, 10 bytes.
int RowBytes(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 15) / 16) * 2; }

}  // namespace

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32) || width < 0 || height < 0)
        return nullptr;
    GdiBitmap* bitmap = NewBitmap(width, height, bitsPerPixel == 1);
    if (!bitmap) return nullptr;
    if (bits && width > 0 && height > 0) {
        const auto* src = static_cast<const BYTE*>(bits);
        int stride = RowBytes(width, static_cast<int>(bitsPerPixel));
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(bitmap->image.scanLine(y));
            const BYTE* s = src + static_cast<size_t>(y) * stride;
            for (int x = 0; x < width; ++x) {
                if (bitsPerPixel == 1) {
                    // The highest bit is the leftmost pixel and a set bit is white. Pixel 10 is in
                    // byte 1 under the mask 0x80 >> 2 = 0x20.
                    row[x] = (s[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
                } else {
                    const BYTE* p = s + x * (bitsPerPixel / 8);
                    row[x] = qRgb(p[2], p[1], p[0]);
                }
            }
        }
    }
    return static_cast<HBITMAP>(Register(bitmap));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // Always a colour bitmap: contexts here are all of the screen's colour depth.
    GdiBitmap* bitmap = NewBitmap(width, height, false);
    return bitmap ? static_cast<HBITMAP>(Register(bitmap)) : nullptr;
}

// Copies whole rows only and returns the bytes written. A monochrome bitmap 10 pixels wide has 2
// bytes per row, so a buffer of 5 bytes gets two rows and the result is 4.
LONG GetBitmapBits(HBITMAP handle, LONG bytes, void* bits) {
    auto* bitmap = FindAs<GdiBitmap>(handle, OBJ_BITMAP);
    if (!bitmap || bytes <= 0 || !bits) return 0;
    const QImage& img = bitmap->image;
    int bpp = bitmap->mono ? 1 : 32;
    int stride = RowBytes(img.width(), bpp);
    auto* out = static_cast<BYTE*>(bits);
    LONG written = 0;
    for (int y = 0; y < img.height() && written + stride <= bytes; ++y) {
        BYTE* d = out + written;
        std::memset(d, 0, static_cast<size_t>(stride));
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (bpp == 1) {
                // Only pure white sets a bit; every other colour counts as black.
                if ((row[x] & 0x00FFFFFFu) == 0x00FFFFFFu) d[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
            } else {
                d[x * 4] = static_cast<BYTE>(qBlue(row[x]));
                d[x * 4 + 1] = static_cast<BYTE>(qGreen(row[x]));
                d[x * 4 + 2] = static_cast<BYTE>(qRed(row[x]));
            }
        }
        written += stride;
    }
    return written;
}

// Reads the row layout that GetBitmapBits writes, so a bitmap can be saved and put back. Rows that
// are not complete in the input keep their pixels. Stock bitmaps are shared and refused.
LONG SetBitmapBits(HBITMAP handle, DWORD bytes, const void* bits) {
    auto* bitmap = FindAs<GdiBitmap>(handle, OBJ_BITMAP);
    if (!bitmap || !bits || bitmap->stock) return 0;
    QImage& img = bitmap->image;
    int bpp = bitmap->mono ? 1 : 32;
    int stride = RowBytes(img.width(), bpp);
    const auto* in = static_cast<const BYTE*>(bits);
    DWORD read = 0;
    for (int y = 0; y < img.height() && read + static_cast<DWORD>(stride) <= bytes; ++y) {
        const BYTE* s = in + read;
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (bpp == 1)
                row[x] = (s[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFFFFu : 0xFF000000u;
            else
                row[x] = qRgb(s[x * 4 + 2], s[x * 4 + 1], s[x * 4]);
        }
        read += static_cast<DWORD>(stride);
    }
    return static_cast<LONG>(read);
}

namespace {
platform::BitmapLoader g_bitmapLoader = nullptr;
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    if (!g_bitmapLoader) return nullptr;
    // A value below 0x10000 is a resource number packed into the pointer and must not be read as
    // text.
    auto value = reinterpret_cast<std::uintptr_t>(name);
    platform::Image image;
    bool ok = value < 0x10000 ? g_bitmapLoader(static_cast<UINT>(value), nullptr, image)
                              : g_bitmapLoader(0, name, image);
    if (!ok || image.IsNull()) return nullptr;
    return platform::CreateBitmapFromImage(image);
}

platform::BitmapLoader platform::SetBitmapLoader(BitmapLoader loader) {
    // The earlier loader is returned, so a caller can put it back later.
    BitmapLoader previous = g_bitmapLoader;
    g_bitmapLoader = loader;
    return previous;
}

HBITMAP platform::CreateBitmapFromImage(const Image& image) {
    if (image.IsNull()) return nullptr;
    GdiBitmap* bitmap = NewBitmap(image.Width(), image.Height(), false);
    if (!bitmap) return nullptr;
    for (int y = 0; y < image.Height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(bitmap->image.scanLine(y));
        for (int x = 0; x < image.Width(); ++x) row[x] = ToQRgb(image.Pixel(x, y));
    }
    return static_cast<HBITMAP>(Register(bitmap));
}

platform::Image platform::ImageFromBitmap(HBITMAP handle) {
    auto* bitmap = FindAs<GdiBitmap>(handle, OBJ_BITMAP);
    if (!bitmap) return Image();
    const QImage& img = bitmap->image;
    Image out(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) out.SetPixel(x, y, FromQRgb(row[x]));
    }
    return out;
}

// Regions ---------------------------------------------------------------------------------------

namespace {

int RegionType(const QRegion& r) {
    int n = r.rectCount();
    return n == 0 ? NULLREGION : (n == 1 ? SIMPLEREGION : COMPLEXREGION);
}

// Corners may come in any order. Right and bottom are outside: edges 10 and 0 give columns 0 to 9,
// a width of 10.
QRect NormalRect(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return QRect(l, t, r - l, b - t);
}

HRGN NewRegion(const QRegion& region) {
    auto* rgn = new GdiRegion();
    rgn->region = region;
    return static_cast<HRGN>(Register(rgn));
}

QPolygon ToPolygon(const POINT* points, int count) {
    QPolygon poly(count);
    for (int i = 0; i < count; ++i) poly.setPoint(i, points[i].x, points[i].y);
    return poly;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return NewRegion(QRegion(NormalRect(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return NewRegion(QRegion(NormalRect(left, top, right, bottom), QRegion::Ellipse));
}

HRGN CreateEllipticRgnIndirect(const RECT* r) {
    return r ? CreateEllipticRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (count < 0 || (!points && count > 0)) return nullptr;
    // Fewer than three points enclose nothing, which is an empty region and not an error.
    if (count < 3) return NewRegion(QRegion());
    return NewRegion(QRegion(ToPolygon(points, count), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill));
}

HRGN CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int fillMode) {
    if (!points || !counts || polygons <= 0) return nullptr;
    QRegion all;
    const POINT* p = points;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 0) return nullptr;
        QRegion one(ToPolygon(p, counts[i]), fillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        // In alternate mode an area covered by two polygons drops out again, so an inner outline
        // cuts a hole; in winding mode the polygons are simply joined.
        all = fillMode == WINDING ? all.united(one) : all.xored(one);
        p += counts[i];
    }
    return NewRegion(all);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    QRect r = NormalRect(left, top, right, bottom);
    QPainterPath path;
    // The arguments are full diameters of the corner ellipse, the path wants radii.
    path.addRoundedRect(QRectF(r), ellipseWidth / 2.0, ellipseHeight / 2.0);
    return NewRegion(QRegion(path.toFillPolygon().toPolygon()));
}

// The result is worked out before it is stored, so dest may also be one of the sources. RGN_COPY
// needs no second source. An unknown mode leaves dest as it was.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    auto* d = FindAs<GdiRegion>(dest, OBJ_REGION);
    auto* a = FindAs<GdiRegion>(src1, OBJ_REGION);
    if (!d || !a) return RGN_ERROR;
    if (mode == RGN_COPY) {
        d->region = a->region;
        return RegionType(d->region);
    }
    auto* b = FindAs<GdiRegion>(src2, OBJ_REGION);
    if (!b) return RGN_ERROR;
    switch (mode) {
    case RGN_AND: d->region = a->region.intersected(b->region); break;
    case RGN_OR: d->region = a->region.united(b->region); break;
    case RGN_XOR: d->region = a->region.xored(b->region); break;
    case RGN_DIFF: d->region = a->region.subtracted(b->region); break;
    default: return RGN_ERROR;
    }
    return RegionType(d->region);
}

BOOL EqualRgn(HRGN a, HRGN b) {
    auto* ra = FindAs<GdiRegion>(a, OBJ_REGION);
    auto* rb = FindAs<GdiRegion>(b, OBJ_REGION);
    return ra && rb && ra->region == rb->region;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    if (!r) return RGN_ERROR;
    r->region.translate(dx, dy);
    return RegionType(r->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    return r && r->region.contains(QPoint(x, y));
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    return r && rect && r->region.intersects(NormalRect(rect->left, rect->top, rect->right, rect->bottom));
}

int GetRgnBox(HRGN rgn, LPRECT rect) {
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    if (!r || !rect) return RGN_ERROR;
    // The rectangle's own right() would be the last column inside, 9 for a width of 10 from 0,
    // while RECT wants 10; hence left plus width.
    QRect box = r->region.boundingRect();
    *rect = box.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    return RegionType(r->region);
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
    auto* r = FindAs<GdiRegion>(rgn, OBJ_REGION);
    if (!r) return FALSE;
    r->region = QRegion(NormalRect(left, top, right, bottom));
    return TRUE;
}

// Common ----------------------------------------------------------------------------------------

BOOL DeleteObject(HGDIOBJ handle) {
    // Three ways out besides freeing: an unknown handle is FALSE, a stock object is left alone,
    // and a held one is marked for the last Release. The handle of a marked object stays valid
    // until then.
    GdiObject* o = nullptr;
    {
        std::lock_guard<std::mutex> g(RegistryLock());
        if (!handle || !LiveHandles().count(handle)) return FALSE;
        o = static_cast<GdiObject*>(handle);
        if (o->stock) return TRUE;
        if (o->holds > 0) {
            // Still selected somewhere: it goes when the last context lets go of it.
            o->deletePending = true;
            return TRUE;
        }
        LiveHandles().erase(handle);
    }
    Destroy(o);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) { return StockObject(index); }

DWORD GetObjectType(HGDIOBJ handle) {
    GdiObject* o = Find(handle);
    return o ? o->type : 0;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
    GdiObject* o = Find(handle);
    if (!o) return 0;
    auto copy = [&](const void* data, int bytes) {
        // Without a buffer the needed size is returned; a buffer that is too small gets the
        // leading part.
        if (!buffer) return bytes;
        int n = std::min(size, bytes);
        if (n <= 0) return 0;
        std::memcpy(buffer, data, static_cast<size_t>(n));
        return n;
    };
    switch (o->type) {
    case OBJ_PEN: return copy(&static_cast<GdiPen*>(o)->log, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&static_cast<GdiBrush*>(o)->log, sizeof(LOGBRUSH));
    case OBJ_FONT: return copy(&static_cast<GdiFont*>(o)->log, sizeof(LOGFONT));
    case OBJ_BITMAP: {
        auto* b = static_cast<GdiBitmap*>(o);
        BITMAP bm{};
        bm.bmWidth = b->image.width();
        bm.bmHeight = b->image.height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = b->mono ? 1 : 32;
        bm.bmWidthBytes = RowBytes(bm.bmWidth, bm.bmBitsPixel);
        return copy(&bm, sizeof(BITMAP));
    }
    default: return 0;
    }
}

DWORD GetSysColor(int index) {
    if (index < 0 || index >= static_cast<int>(kSysColors.size())) return 0;
    return kSysColors[static_cast<size_t>(index)];
}

// Each brush is made at its first request and kept for good, so later calls return the same
// handle. The stock mark keeps callers from freeing it.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= static_cast<int>(kSysColors.size())) return nullptr;
    static std::array<GdiBrush*, kSysColors.size()> brushes{};
    std::lock_guard<std::mutex> g(RegistryLock());
    GdiBrush*& b = brushes[static_cast<size_t>(index)];
    if (!b) {
        b = NewBrush(BS_SOLID, kSysColors[static_cast<size_t>(index)], 0);
        b->stock = true;
        // Put in directly, since Register would lock the mutex that is already held.
        LiveHandles().insert(b);
    }
    return static_cast<HBRUSH>(static_cast<HGDIOBJ>(static_cast<GdiObject*>(b)));
}

// The wrappers ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject() { DeleteObject(); }

// The permanent wrapper is preferred. Otherwise the object gets one temporary wrapper, which later
// calls reuse and which is deleted with the object; callers must neither delete it nor use it
// after that.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) {
    if (!handle) return nullptr;
    std::lock_guard<std::mutex> g(RegistryLock());
    if (!LiveHandles().count(handle)) return nullptr;
    auto* o = static_cast<GdiObject*>(handle);
    if (o->permanent) return o->permanent;
    if (!o->temporary) {
        CGdiObject* w = nullptr;
        switch (o->type) {
        case OBJ_PEN: w = new CPen(); break;
        case OBJ_BRUSH: w = new CBrush(); break;
        case OBJ_FONT: w = new CFont(); break;
        case OBJ_BITMAP: w = new CBitmap(); break;
        case OBJ_REGION: w = new CRgn(); break;
        default: w = new CGdiObject(); break;
        }
        w->m_hObject = handle;
        o->temporary = w;
    }
    return o->temporary;
}

BOOL CGdiObject::Attach(HGDIOBJ handle) {
    if (!handle) return FALSE;
    // Has to come before the lock, which DeleteObject takes itself. If the new handle then turns
    // out invalid, the old object is gone all the same and the wrapper is left empty.
    if (m_hObject && m_hObject != handle) DeleteObject();
    std::lock_guard<std::mutex> g(RegistryLock());
    if (!LiveHandles().count(handle)) return FALSE;
    auto* o = static_cast<GdiObject*>(handle);
    // Stock objects are shared by many wrappers, so none is recorded as theirs.
    if (!o->stock) o->permanent = this;
    m_hObject = handle;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) {
        std::lock_guard<std::mutex> g(RegistryLock());
        if (LiveHandles().count(h)) {
            auto* o = static_cast<GdiObject*>(h);
            // The link is cut only if it points here; a temporary wrapper or one around a stock
            // object is not recorded as permanent.
            if (o->permanent == this) o->permanent = nullptr;
        }
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    // Detached first, so the wrapper is free for a new object even when the old one is still held
    // by a context and lives on for a while.
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int index) { return Attach(GetStockObject(index)); }

CBrush::CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) {
    return bitmap ? Attach(::CreatePatternBrush(static_cast<HBITMAP>(*bitmap))) : FALSE;
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return Attach(::LoadBitmap(nullptr, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id))));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR faceName, CDC* dc) {
    LOGFONT lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = pointSize;
    if (faceName) std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* logFont, CDC* dc) {
    if (!logFont) return FALSE;
    LOGFONT lf = *logFont;
    HDC hdc = dc ? (dc->m_hAttribDC ? dc->m_hAttribDC : dc->m_hDC) : nullptr;
    // Tenths of a point to logical units of the context (device pixels of the screen without one).
    int dpi = hdc ? GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    // 120 tenths, or 12 points, at 96 dots per inch give 96 * 120 / 720 = 16 pixels.
    POINT pt{0, MulDiv(dpi, lf.lfHeight, 720)};
    POINT origin{0, 0};
    if (hdc) {
        DPtoLP(hdc, &pt, 1);
        DPtoLP(hdc, &origin, 1);
    }
    // Subtracting the converted origin leaves the pure length without the context's offset. The
    // sign makes it a character height in BuildFont, not a cell height.
    lf.lfHeight = -std::abs(pt.y - origin.y);
    return CreateFontIndirect(&lf);
}
