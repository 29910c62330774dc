// Accelerator tables and the keyboard state they test.
#include "MenuPrivate.h"

#include "HarnessState.h"
#include "ResourceData.h"
#include "Resources.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <set>
#include <vector>

using namespace platform::ui;

// Keeps accelerator tables as heap objects whose addresses serve as handles, and uses them to turn
// key messages into menu commands. Functions that take a table handle check it against the set of
// living tables before reading through it. Modifier state comes from an application-wide Qt filter
// that records it from key events, with Qt's own state as the fallback until one has been seen. A
// helper at the end sends synthetic key events to the focused widget.
struct HACCEL__ {
    std::vector<ACCEL> entries;
};

namespace {

std::set<HACCEL>& AliveTables() {
    static std::set<HACCEL> alive;
    return alive;
}

// Looks the address up without dereferencing it, so a destroyed handle gives null instead of a
// read of freed memory.
HACCEL__* TableOf(HACCEL h) { return h && AliveTables().count(h) ? h : nullptr; }

// The modifiers of the key event being delivered; the toolkit's own state otherwise.
int g_keyModifiers = -1;

class KeyStateFilter : public QObject {
public:
    // Qt runs filters on the application object before the receiving widget's handler, so the
    // modifiers are already recorded when that handler asks for them. Returning false lets the
    // event travel on.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease || e->type() == QEvent::ShortcutOverride)
            g_keyModifiers = static_cast<int>(static_cast<QKeyEvent*>(e)->modifiers());
        return false;
    }
};

}  // namespace

namespace platform::ui {

int CurrentKeyModifiers() {
    // -1 means that no key event has been recorded; 0 is a valid record of no modifier held.
    if (g_keyModifiers >= 0) return g_keyModifiers;
    return static_cast<int>(QGuiApplication::keyboardModifiers());
}

void InstallKeyStateFilter() {
    static bool installed = false;
    // Without an application object the flag stays false, so a later call can still install the
    // filter.
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(new KeyStateFilter);
}

}  // namespace platform::ui

SHORT GetKeyState(int nVirtKey) {
    int mods = CurrentKeyModifiers();
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT: down = (mods & Qt::ShiftModifier) != 0; break;
    case VK_CONTROL: down = (mods & Qt::ControlModifier) != 0; break;
    case VK_MENU: down = (mods & Qt::AltModifier) != 0; break;
    case VK_LBUTTON: down = (QGuiApplication::mouseButtons() & Qt::LeftButton) != 0; break;
    case VK_RBUTTON: down = (QGuiApplication::mouseButtons() & Qt::RightButton) != 0; break;
    case VK_MBUTTON: down = (QGuiApplication::mouseButtons() & Qt::MiddleButton) != 0; break;
    default: break;
    }
    // A held key gives -32768, which passes both a "< 0" and a "& 0x8000" test. Keys outside the
    // switch report as up.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName) {
    const auto* list = platform::res::FindAccelerators(hInstance, lpTableName);
    // An unknown name gives null, while a resource with no entries still gives a valid, empty
    // table.
    if (!list) return nullptr;
    std::vector<ACCEL> entries;
    for (const auto& a : *list) entries.push_back(ACCEL{a.flags, a.key, a.command});
    return CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
}

HACCEL CreateAcceleratorTable(LPACCEL paccel, int cAccel) {
    // A null array is accepted with a count of 0. The entries are copied, so the caller may
    // release its array afterwards.
    if (cAccel < 0 || (cAccel > 0 && !paccel)) return nullptr;
    auto* t = new HACCEL__;
    t->entries.assign(paccel, paccel + cAccel);
    AliveTables().insert(t);
    return t;
}

BOOL DestroyAcceleratorTable(HACCEL hAccel) {
    HACCEL__* t = TableOf(hAccel);
    if (!t) return FALSE;
    // The address leaves the set before the memory is freed, so destroying the same handle again
    // returns FALSE unless a new table has since taken that address.
    AliveTables().erase(t);
    delete t;
    return TRUE;
}

int CopyAcceleratorTable(HACCEL hAccelSrc, LPACCEL lpAccelDst, int cAccelEntries) {
    HACCEL__* t = TableOf(hAccelSrc);
    if (!t) return 0;
    int n = static_cast<int>(t->entries.size());
    // A null destination asks for the size. With 5 entries and room for 3, a real destination
    // receives the first 3 and the result is 3.
    if (!lpAccelDst) return n;
    n = std::min(n, cAccelEntries);
    for (int i = 0; i < n; ++i) lpAccelDst[i] = t->entries[static_cast<size_t>(i)];
    return n;
}

int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg) {
    HACCEL__* t = TableOf(hAccTable);
    WndState* st = StateOf(hWnd);
    if (!t || !st || !lpMsg) return 0;
    bool keyDown = lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN;
    bool charMsg = lpMsg->message == WM_CHAR || lpMsg->message == WM_SYSCHAR;
    if (!keyDown && !charMsg) return 0;
    int mods = CurrentKeyModifiers();
    bool shift = (mods & Qt::ShiftModifier) != 0;
    bool control = (mods & Qt::ControlModifier) != 0;
    bool alt = (mods & Qt::AltModifier) != 0;
    // Entries are tried in table order and the first match ends the search, whether or not a
    // command is sent.
    for (const ACCEL& a : t->entries) {
        if (a.fVirt & FVIRTKEY) {
            if (!keyDown || a.key != static_cast<WORD>(lpMsg->wParam)) continue;
            // All three modifiers must agree exactly: an entry for Ctrl+S does not fire on
            // Ctrl+Shift+S.
            if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != control ||
                ((a.fVirt & FALT) != 0) != alt)
                continue;
        } else {
            if (!charMsg || a.key != static_cast<WORD>(lpMsg->wParam)) continue;
            // Shift and Ctrl are not compared here because they already shaped the character; 'a'
            // and 'A' are different keys.
            if (((a.fVirt & FALT) != 0) != alt) continue;
        }
        // As on the platform, the menu item of the command is brought up to date first, and a
        // disabled item swallows the key without a command.
        HMENU bar = ::GetMenu(hWnd);
        HMENU owner = nullptr;
        int index = 0;
        if (bar && FindMenuItem(bar, a.cmd, MF_BYCOMMAND, &owner, &index) && !(st->style & WS_DISABLED)) {
            Dispatch(st, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            if (owner != bar) {
                HMENU__* top = MenuOf(bar);
                int popupIndex = 0;
                if (top)
                    for (size_t i = 0; i < top->items.size(); ++i) {
                        HMENU o = nullptr;
                        int k = 0;
                        if (top->items[i].sub && FindMenuItem(top->items[i].sub, a.cmd, MF_BYCOMMAND, &o, &k)) {
                            // The message carries the position on the bar, even when the command
                            // sits in a deeper submenu: under the third bar item it is 2.
                            popupIndex = static_cast<int>(i);
                            break;
                        }
                    }
                // The WM_INITMENU handler may have destroyed the window, so its state is fetched
                // again before use.
                if ((st = StateOf(hWnd)) != nullptr)
                    Dispatch(st, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(owner), MAKELPARAM(popupIndex, FALSE));
            }
            if (!StateOf(hWnd)) return 1;
            // The handlers may have rebuilt the menu, so the earlier owner and index cannot be
            // reused. If the item is gone by now, the command is still sent.
            if (FindMenuItem(bar, a.cmd, MF_BYCOMMAND, &owner, &index) &&
                (MenuOf(owner)->items[static_cast<size_t>(index)].state & (MF_GRAYED | MF_DISABLED)))
                return 1;
        }
        // The high word 1 marks the command as coming from an accelerator; a menu choice carries
        // 0.
        if ((st = StateOf(hWnd)) != nullptr) Dispatch(st, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}

namespace platform::test {

void KeyChord(UINT vk, bool control, bool shift, bool alt) {
    // Pending events run first, since they may still move the focus that decides the receiver.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) return;
    Qt::KeyboardModifiers mods;
    if (control) mods |= Qt::ControlModifier;
    if (shift) mods |= Qt::ShiftModifier;
    if (alt) mods |= Qt::AltModifier;
    int key = 0;
    QString text;
    if (vk >= 'A' && vk <= 'Z') key = Qt::Key_A + static_cast<int>(vk - 'A');
    else if (vk >= '0' && vk <= '9') key = Qt::Key_0 + static_cast<int>(vk - '0');
    else if (vk >= VK_F1 && vk <= VK_F12) key = Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    else if (vk == VK_DELETE) key = Qt::Key_Delete;
    else if (vk == VK_INSERT) key = Qt::Key_Insert;
    else if (vk == VK_SPACE) key = Qt::Key_Space, text = QStringLiteral(" ");
    else if (vk == VK_RETURN) key = Qt::Key_Return, text = QStringLiteral("\r");
    else if (vk == VK_ESCAPE) key = Qt::Key_Escape;
    // Keys without a mapping send nothing. For a mapped letter such as 'C', the offset 2 from 'A'
    // gives Qt::Key_C.
    if (!key) return;
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &down);
    // The press may have closed the receiver or moved the focus, so the release goes to whatever
    // holds the focus now.
    QWidget* after = QApplication::focusWidget();
    if (!after) after = QApplication::activeWindow();
    if (!after) return;
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(after, &up);
}

}  // namespace platform::test
