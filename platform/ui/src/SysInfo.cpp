// System colours and metrics, cursors, icons and the mouse position.
#include "Resources.h"
#include "Widgets.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <map>

namespace {

// Implements the system calls for metrics, cursors, icons and the mouse position on top of Qt. A
// cursor or icon handle is a pointer to a heap record, so just handles made here may be passed
// back in. Stock records are cached and shared, while those loaded from resources or built from
// bit planes belong to the caller until destroyed. SetCursor remembers the current handle and
// applies it to the capturing widget or else to the one last noted under the mouse, and the
// position calls prefer the last noted point to asking Qt.
struct CursorRec {
    QCursor cursor;
    bool standard = false;
};

// A shared record lives in LoadIcon's cache, and DestroyIcon must leave it alone.
struct IconRec {
    QIcon icon;
    bool shared = false;
};

HCURSOR g_current = nullptr;
// QPointer turns null when the widget is destroyed, so SetCursor cannot reach a dead one.
QPointer<QWidget> g_mouseWidget;
// Until a position has been noted or set, GetCursorPos asks Qt.
bool g_havePos = false;
QPoint g_pos;

// Ids without a case of their own, 32512 among them, get the arrow.
Qt::CursorShape ShapeOf(UINT id) {
    switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}

HCURSOR StandardCursor(UINT id) {
    static std::map<UINT, CursorRec*> cursors;
    // A reference to the map slot: a new id creates a null entry, which is filled just below, so
    // repeated loads return the same handle.
    CursorRec*& rec = cursors[id];
    if (!rec) {
        rec = new CursorRec;
        rec->cursor = QCursor(ShapeOf(id));
        rec->standard = true;
    }
    return reinterpret_cast<HCURSOR>(rec);
}

// Null when Qt has no screen; GetSystemMetrics then falls back to 800 by 600.
QScreen* Screen() { return QGuiApplication::primaryScreen(); }

}  // namespace

namespace platform::ui {

void NoteMouseWidget(QWidget* widget) { g_mouseWidget = widget; }

void NoteMousePosition(const QPoint& global) {
    g_havePos = true;
    g_pos = global;
}

void ApplyCursorTo(QWidget* widget) {
    if (!widget) return;
    // With no current cursor the widget drops its own and shows its parent's again, whereas
    // CursorOf answers a null handle with the arrow.
    if (g_current) widget->setCursor(reinterpret_cast<CursorRec*>(g_current)->cursor);
    else widget->unsetCursor();
}

QCursor CursorOf(HCURSOR h) { return h ? reinterpret_cast<CursorRec*>(h)->cursor : QCursor(Qt::ArrowCursor); }

}  // namespace platform::ui

using namespace platform::ui;

// Screen sizes come from Qt, while window parts such as borders, captions and scroll bars have
// fixed values. Unlisted indexes return 0.
int GetSystemMetrics(int nIndex) {
    QScreen* s = Screen();
    QRect g = s ? s->geometry() : QRect(0, 0, 800, 600);
    QRect avail = s ? s->availableGeometry() : g;
    switch (nIndex) {
    case SM_CXSCREEN: return g.width();
    case SM_CYSCREEN: return g.height();
    case SM_CXVIRTUALSCREEN: return s ? s->virtualGeometry().width() : g.width();
    case SM_CYVIRTUALSCREEN: return s ? s->virtualGeometry().height() : g.height();
    case SM_CXFULLSCREEN: return avail.width();
    // Takes off the caption height also returned for SM_CYCAPTION; with the fallback screen this
    // gives 600 - 19 = 581.
    case SM_CYFULLSCREEN: return avail.height() - 19;
    // The 8 extra pixels equal twice the frame width of 4 returned for SM_CXFRAME.
    case SM_CXMAXIMIZED: return avail.width() + 8;
    case SM_CYMAXIMIZED: return avail.height() + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CYMENU: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

UINT GetDoubleClickTime() { return static_cast<UINT>(QApplication::doubleClickInterval()); }

HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (IS_INTRESOURCE(lpCursorName)) {
        UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpCursorName));
        // Without a module, every id from 32512 up is a stock cursor. With one, just 32512 to
        // 32650 are, and other ids are looked up among the module's own resources.
        if (!hInstance && id >= 32512) return StandardCursor(id);
        if (id >= 32512 && id <= 32650) return StandardCursor(id);
    }
    std::string bytes;
    if (!platform::FindResourceBytes(hInstance, "CURSOR", lpCursorName, &bytes)) return nullptr;
    QImage img;
    // The data is tried as a .cur file first; if that fails, Qt detects the format from the
    // content.
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "CUR") &&
        !img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        return nullptr;
    // The hot spot of a .cur file: bytes 10..13 of its first directory entry.
    int hx = 0, hy = 0;
    if (bytes.size() >= 14) {
        // Each coordinate is stored low byte first: bytes 5 and 1 give 5 + 256 = 261. Data shorter
        // than 14 bytes keeps the hot spot at 0, 0.
        hx = static_cast<unsigned char>(bytes[10]) | (static_cast<unsigned char>(bytes[11]) << 8);
        hy = static_cast<unsigned char>(bytes[12]) | (static_cast<unsigned char>(bytes[13]) << 8);
    }
    // A new record on every call, which the caller releases with DestroyCursor.
    auto* rec = new CursorRec;
    rec->cursor = QCursor(QPixmap::fromImage(img), hx, hy);
    return reinterpret_cast<HCURSOR>(rec);
}

HCURSOR CreateCursor(HINSTANCE, int xHotSpot, int yHotSpot, int nWidth, int nHeight, const void* pvANDPlane,
                     const void* pvXORPlane) {
    if (nWidth <= 0 || nHeight <= 0 || !pvANDPlane || !pvXORPlane) return nullptr;
    EnsureRuntime();
    // Monochrome planes, rows padded to 16 bits, most significant bit leftmost.
    int stride = ((nWidth + 15) / 16) * 2;
    // Both planes share the same row stride: a width of 17 gives (32 / 16) * 2 = 4 bytes per row,
    // and a width of 16 gives 2.
    auto* andBits = static_cast<const BYTE*>(pvANDPlane);
    auto* xorBits = static_cast<const BYTE*>(pvXORPlane);
    QImage bitmap(nWidth, nHeight, QImage::Format_MonoLSB);
    QImage mask(nWidth, nHeight, QImage::Format_MonoLSB);
    bitmap.fill(0);
    mask.fill(0);
    for (int y = 0; y < nHeight; ++y)
        for (int x = 0; x < nWidth; ++x) {
            // Pixel x = 10 lies in byte 1 of its row, and 7 - 2 = 5 shifts its bit down to the
            // lowest place.
            bool a = (andBits[y * stride + x / 8] >> (7 - x % 8)) & 1;
            bool xo = (xorBits[y * stride + x / 8] >> (7 - x % 8)) & 1;
            // AND 0 / XOR 0: black; AND 0 / XOR 1: white; AND 1 / XOR 0: transparent; AND 1 / XOR 1: inverted.
            bool visible = !a || xo;
            bool black = !a && !xo;
            // QCursor shows a pixel with mask 1 as black for bitmap 1 and as white for bitmap 0;
            // both 0 is transparent. Inverted pixels get both bits set and so appear black.
            mask.setPixel(x, y, visible ? 1 : 0);
            bitmap.setPixel(x, y, black || (a && xo) ? 1 : 0);
        }
    auto* rec = new CursorRec;
    rec->cursor = QCursor(QBitmap::fromImage(bitmap), QBitmap::fromImage(mask), xHotSpot, yHotSpot);
    return reinterpret_cast<HCURSOR>(rec);
}

BOOL DestroyCursor(HCURSOR hCursor) {
    auto* rec = reinterpret_cast<CursorRec*>(hCursor);
    // Stock cursors stay in their cache, yet the call reports success; just a null handle returns
    // FALSE.
    if (!rec || rec->standard) return rec != nullptr;
    // Cleared before the delete, because ApplyCursorTo reads the record behind g_current.
    if (g_current == hCursor) g_current = nullptr;
    delete rec;
    return TRUE;
}

// A window that has captured the mouse takes the cursor even when the pointer is over another
// widget. If no target is known, the handle is still remembered for a later ApplyCursorTo. The
// previous handle is returned so the caller can restore it.
HCURSOR SetCursor(HCURSOR hCursor) {
    HCURSOR old = g_current;
    g_current = hCursor;
    QWidget* target = nullptr;
    if (HWND cap = GetCapture()) {
        if (WndState* st = StateOf(cap)) target = st->widget;
    }
    if (!target) target = g_mouseWidget;
    ApplyCursorTo(target);
    return old;
}

HCURSOR GetCursor() { return g_current; }

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint) return FALSE;
    QPoint p = g_havePos ? g_pos : QCursor::pos();
    lpPoint->x = p.x();
    lpPoint->y = p.y();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    // Noted here as well, so GetCursorPos returns the new point at once, even where the platform
    // does not let a program move the pointer.
    g_havePos = true;
    g_pos = QPoint(x, y);
    QCursor::setPos(x, y);
    return TRUE;
}

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (IS_INTRESOURCE(lpIconName)) {
        UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpIconName));
        // These ids give stock icons whatever the module; the message box icons come from the
        // current Qt style.
        if (id >= 32512 && id <= 32517) {
            static std::map<UINT, IconRec*> icons;
            IconRec*& rec = icons[id];
            if (!rec) {
                rec = new IconRec;
                rec->shared = true;
                QStyle::StandardPixmap sp = id == 32513   ? QStyle::SP_MessageBoxCritical
                                            : id == 32514 ? QStyle::SP_MessageBoxQuestion
                                            : id == 32515 ? QStyle::SP_MessageBoxWarning
                                            : id == 32516 ? QStyle::SP_MessageBoxInformation
                                                          : QStyle::SP_ComputerIcon;
                if (qApp) rec->icon = QApplication::style()->standardIcon(sp);
            }
            return reinterpret_cast<HICON>(rec);
        }
    }
    std::string bytes;
    if (!platform::FindResourceBytes(hInstance, "ICON", lpIconName, &bytes)) return nullptr;
    QImage img;
    if (!img.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()))) return nullptr;
    // The caller owns this record and releases it with DestroyIcon.
    auto* rec = new IconRec;
    rec->icon = QIcon(QPixmap::fromImage(img));
    return reinterpret_cast<HICON>(rec);
}

BOOL DestroyIcon(HICON hIcon) {
    auto* rec = reinterpret_cast<IconRec*>(hIcon);
    if (!rec) return FALSE;
    // A shared icon survives, and the call still returns TRUE.
    if (!rec->shared) delete rec;
    return TRUE;
}

namespace platform::ui {
// A null handle gives an empty QIcon.
QIcon IconOf(HICON h) { return h ? reinterpret_cast<IconRec*>(h)->icon : QIcon(); }
}  // namespace platform::ui
