// Qt events of the layer's widgets turned into window messages.
#include "ControlHooks.h"
#include "GdiBridge.h"
#include "Widgets.h"

#include <QApplication>
#include <QPainter>
#include <QToolTip>

namespace platform::ui {

namespace {

// Turns each Qt event into the matching window message and dispatches it to the window's state,
// with Qt's own handling passed along as the default step where there is one. A handler may
// destroy its window, so the routes save the handle and test Alive before using the state again.
// Focus changes also notify the parent, and painting goes through a backing store for windows that
// draw themselves. WidgetGone ends the chain by releasing the state when Qt removes a widget
// first. g_lastFocus carries the previous focus window from one focus-in to the next.
HWND g_lastFocus = nullptr;

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    UINT f = 0;
    if (buttons & Qt::LeftButton) f |= MK_LBUTTON;
    if (buttons & Qt::RightButton) f |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) f |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier) f |= MK_SHIFT;
    if (mods & Qt::ControlModifier) f |= MK_CONTROL;
    return f;
}

// Relies on the platform numbering each button's messages as down, up, double click in a row: a
// right release is WM_RBUTTONDOWN + 1, which is WM_RBUTTONUP. Moves ignore the base.
UINT ButtonMessage(QEvent::Type type, Qt::MouseButton b) {
    int base = b == Qt::RightButton ? WM_RBUTTONDOWN : b == Qt::MiddleButton ? WM_MBUTTONDOWN : WM_LBUTTONDOWN;
    switch (type) {
    case QEvent::MouseButtonPress: return static_cast<UINT>(base);
    case QEvent::MouseButtonRelease: return static_cast<UINT>(base + 1);
    case QEvent::MouseButtonDblClick: return static_cast<UINT>(base + 2);
    default: return WM_MOUSEMOVE;
    }
}

// Looks the handle up and compares pointers without reading through st, so it works even after the
// state has been deleted.
bool Alive(HWND h, WndState* st) { return StateOf(h) == st; }

}  // namespace

// Gives the key, not the character: 'a' and 'A' both give 'A', and the case arrives later with
// WM_CHAR. The keypad flag separates keys that Qt reports alike, so 5 becomes VK_NUMPAD5 or '5'. A
// result of 0 means the key has no mapping.
UINT VirtualKeyOf(int key, Qt::KeyboardModifiers mods) {
    bool keypad = (mods & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0) : static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Semicolon: return VK_OEM_1;
    default: return 0;
    }
}

// The characters a key press types, as the platform's WM_CHAR codes.
std::vector<UINT> CharsOf(QKeyEvent* e) {
    std::vector<UINT> out;
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        // Control letters give the control codes 1..26.
        if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
            out.push_back(static_cast<UINT>(e->key() - Qt::Key_A + 1));
        return out;
    }
    switch (e->key()) {
    case Qt::Key_Backspace: out.push_back(8); return out;
    case Qt::Key_Return:
    case Qt::Key_Enter: out.push_back(13); return out;
    case Qt::Key_Escape: out.push_back(27); return out;
    case Qt::Key_Tab: out.push_back(9); return out;
    case Qt::Key_Delete: return out;
    default: break;
    }
    // Control characters and DEL are dropped here, as the ones that count were handled by key
    // above. Text of several characters gives one entry for each code point.
    for (char32_t c : e->text().toUcs4())
        if (c >= 0x20 && c != 0x7F) out.push_back(static_cast<UINT>(c));
    return out;
}

// Packs the repeat count into bits 0 to 15, the scan code into 16 to 23, the previous state into
// bit 30 and the release into bit 31. Scan code 0x1E gives 0x001E0001 on a first press and
// 0xC01E0001 on release.
static LPARAM KeyLParam(QKeyEvent* e, bool press) {
    DWORD lp = static_cast<DWORD>(std::max(1, e->count())) & 0xFFFF;
    lp |= (static_cast<DWORD>(e->nativeScanCode()) & 0xFF) << 16;
    if (e->isAutoRepeat()) lp |= 1u << 30;
    if (!press) lp |= (1u << 30) | (1u << 31);
    return static_cast<LPARAM>(lp);
}

void RouteMouse(QWidget* w, WndState* st, QMouseEvent* e, const Fn& base) {
    HWND h = st->handle;
    e->accept();
    UINT msg = ButtonMessage(e->type(), e->button());
    UINT flags = MouseFlags(e->buttons(), e->modifiers());
    QPoint pos = e->position().toPoint();
    // Messages carry client coordinates, so a point on another widget of the window, such as its
    // frame, is converted first.
    if (st->widget && w != st->widget.data()) pos = st->widget->mapFrom(w, pos);
    QPoint global = e->globalPosition().toPoint();
    NoteMouseWidget(w);
    NoteMousePosition(global);
    MSG m{h, msg, flags, MAKELPARAM(pos.x(), pos.y()), 0, POINT{global.x(), global.y()}};
    // Pretranslation can consume the event, and then neither the window nor Qt's default sees it.
    if (PreTranslateInput(&m)) return;
    if (!Alive(h, st)) return;
    if (e->type() == QEvent::MouseButtonPress && st->isChild()) {
        // A press in a child window asks it first whether to activate (views take the focus here).
        WndState* top = StateOfWidget(w->window());
        LRESULT activate = Dispatch(st, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top ? top->handle : nullptr),
                                    MAKELPARAM(HTCLIENT, msg));
        // The two "eat" answers drop the press itself; other answers let it go on to the window.
        if (!Alive(h, st) || activate == MA_ACTIVATEANDEAT || activate == MA_NOACTIVATEANDEAT) return;
    }
    // The cursor is not asked for while a window holds the capture, so it stays the same during a
    // drag.
    if ((msg == WM_MOUSEMOVE || e->type() == QEvent::MouseButtonPress) && !GetCapture()) {
        Dispatch(st, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, msg));
        if (!Alive(h, st)) return;
    }
    Dispatch(st, msg, flags, MAKELPARAM(pos.x(), pos.y()), &base);
    // Qt's default mouse handlers mark an event as ignored, which would pass it on to the parent
    // widget, so it is accepted again after the dispatch.
    e->accept();
}

void RouteWheel(QWidget*, WndState* st, QWheelEvent* e, const Fn& base) {
    HWND h = st->handle;
    int delta = e->angleDelta().y();
    UINT flags = MouseFlags(e->buttons(), e->modifiers());
    QPoint global = e->globalPosition().toPoint();
    // Wheel messages carry screen coordinates, unlike the other mouse messages here. Qt and the
    // platform both count 120 for one notch, so the delta needs no scaling.
    MSG m{h, WM_MOUSEWHEEL, MAKEWPARAM(flags, static_cast<short>(delta)), MAKELPARAM(global.x(), global.y()), 0,
          POINT{global.x(), global.y()}};
    if (PreTranslateInput(&m)) return;
    if (!Alive(h, st)) return;
    Dispatch(st, WM_MOUSEWHEEL, m.wParam, m.lParam, &base);
    e->accept();
}

void RouteKey(QWidget*, WndState* st, QKeyEvent* e, bool press, const Fn& base) {
    HWND h = st->handle;
    UINT vk = VirtualKeyOf(e->key(), e->modifiers());
    bool sys = (e->modifiers() & Qt::AltModifier) != 0;
    UINT msg = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM lp = KeyLParam(e, press);
    bool keyDefault = false;
    // The default only sets a flag here, because Qt's handler does the key and its text in one
    // step and must wait until the character messages have been seen.
    Fn mark = [&] { keyDefault = true; };
    e->accept();
    Dispatch(st, msg, vk, lp, &mark);
    if (!Alive(h, st)) return;
    if (!press) {
        if (keyDefault) base();
        return;
    }
    std::vector<UINT> chars = CharsOf(e);
    // Keys that type nothing, such as arrows, run Qt's handler if the key message reached its
    // default.
    if (chars.empty()) {
        if (keyDefault) base();
        return;
    }
    bool charDefault = false;
    Fn markChar = [&] { charDefault = true; };
    for (UINT c : chars) {
        Dispatch(st, sys ? WM_SYSCHAR : WM_CHAR, c, lp, &markChar);
        if (!Alive(h, st)) return;
    }
    // For typing keys the character messages decide: a handler that swallows them all keeps the
    // text out of the control. Qt's handler runs once, even for several characters.
    if (charDefault) base();
}

void RouteFocus(QWidget*, WndState* st, QFocusEvent* e, bool in, const Fn& base) {
    HWND h = st->handle;
    base();
    (void)e;
    HWND other = nullptr;
    if (in) {
        other = g_lastFocus;
        g_lastFocus = h;
    } else {
        // By the time of a focus-out Qt already names the widget that gains the focus. The handle
        // stays null when that is none of the layer's windows.
        QWidget* f = QApplication::focusWidget();
        WndState* fs = f ? StateOfWidget(f) : nullptr;
        other = fs ? fs->handle : nullptr;
    }
    UINT code = 0;
    bool viaNotify = false;
    switch (st->kind) {
    case Kind::Edit: code = in ? EN_SETFOCUS : EN_KILLFOCUS; break;
    case Kind::ComboBox: code = in ? CBN_SETFOCUS : CBN_KILLFOCUS; break;
    case Kind::ListBox:
        // List boxes and buttons notify only when their style asks for it; otherwise code stays 0
        // and the notify step does nothing.
        if (st->style & LBS_NOTIFY) code = in ? LBN_SETFOCUS : LBN_KILLFOCUS;
        break;
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RadioButton:
    case Kind::OwnerDrawButton:
        if (st->style & BS_NOTIFY) code = in ? BN_SETFOCUS : BN_KILLFOCUS;
        break;
    case Kind::ListView:
    case Kind::Tab:
        code = in ? static_cast<UINT>(-7) : static_cast<UINT>(-8);  // NM_SETFOCUS / NM_KILLFOCUS
        viaNotify = true;
        break;
    default: break;
    }
    Fn notify = [st, code, viaNotify] {
        if (!code) return;
        if (viaNotify) {
            NMHDR hdr{st->handle, st->id, code};
            NotifyParentEx(st, &hdr);
        } else {
            NotifyParent(st, code);
        }
    };
    if (st->kind == Kind::OwnerDrawButton && st->widget) st->widget->update();
    // The parent's notification is the message's default step, so a handler that does not pass the
    // message on also stops the notification.
    Dispatch(st, in ? WM_SETFOCUS : WM_KILLFOCUS, reinterpret_cast<WPARAM>(other), 0, &notify);
    (void)h;
}

void RouteResize(QWidget* w, WndState* st, QResizeEvent* e, const Fn& base) {
    HWND h = st->handle;
    base();
    // A separate frame widget gets its own resize events; only the client widget's size is
    // reported.
    if (w != st->widget.data()) return;
    if (WantsOwnPainting(st)) {
        EnsureBacking(st);
        // The backing store may have changed size, so the whole client area is due for erasing and
        // painting again.
        st->invalid = QRegion(w->rect());
        st->eraseWanted = true;
    }
    if (st->creating) return;
    UINT type = SIZE_RESTORED;
    if (QWidget* top = st->top(); top && !st->isChild()) {
        if (top->isMinimized()) type = SIZE_MINIMIZED;
        else if (top->isMaximized()) type = SIZE_MAXIMIZED;
    }
    Dispatch(st, WM_SIZE, type, MAKELPARAM(e->size().width(), e->size().height()));
    (void)h;
}

void RouteMove(QWidget* w, WndState* st, QMoveEvent*, const Fn& base) {
    base();
    if (w != st->widget.data() || st->creating) return;
    // A child reports its position within its parent, a top-level window the screen position of
    // its client area.
    QPoint p = st->isChild() ? st->top()->pos() : w->mapToGlobal(QPoint(0, 0));
    Dispatch(st, WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
}

void RouteClose(QWidget*, WndState* st, QCloseEvent* e) {
    // Refusing Qt's close leaves the decision to the WM_CLOSE handler, which may keep the window
    // open.
    e->ignore();
    Dispatch(st, WM_CLOSE, 0, 0);
}

void RoutePaint(QWidget* w, WndState* st, QPaintEvent* e, const Fn& base) {
    HWND h = st->handle;
    if (!WantsOwnPainting(st)) {
        ApplyCtlColor(st);
        if (!Alive(h, st)) return;
        base();
        return;
    }
    EnsureBacking(st);
    // Only the part marked invalid is painted anew. When Qt merely exposes the widget again, this
    // is empty and the backing store is copied without any message.
    QRegion todo = st->invalid & QRegion(w->rect());
    if (!todo.isEmpty()) {
        bool erase = st->eraseWanted;
        // Cleared before the messages go out, so an area that a handler invalidates while painting
        // stays marked for the next paint.
        st->invalid = QRegion();
        st->eraseWanted = false;
        st->paintRegion = todo;
        if (erase) {
            CDC* dc = AcquireMessageDc(st->wnd);
            Dispatch(st, WM_ERASEBKGND, reinterpret_cast<WPARAM>(HandleOfDc(dc)), 0);
            if (!Alive(h, st)) return;
            ReleaseMessageDc(st->wnd, dc);
        }
        Dispatch(st, WM_PAINT, 0, 0);
        if (!Alive(h, st)) return;
        st->paintRegion = QRegion();
    }
    PaintFromBacking(w, st, e->rect());
}

void RouteContextMenu(QWidget*, WndState* st, QContextMenuEvent* e, const Fn& base) {
    QPoint g = e->globalPos();
    e->accept();
    Dispatch(st, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(st->handle), MAKELPARAM(g.x(), g.y()), &base);
}

void RouteLeave(QWidget*, WndState* st) {
    if (!st->trackLeave) return;
    // Leave tracking works once for each request; clearing it first lets the handler ask for it
    // again.
    st->trackLeave = false;
    Dispatch(st, WM_MOUSELEAVE, 0, 0);
}

bool RouteToolTip(QWidget* w, WndState* st, QHelpEvent* e) {
    CString tip;
    CRect area;
    if (!st->wnd || !ToolTipOf(st->wnd, CPoint(e->pos().x(), e->pos().y()), &tip, &area) || tip.IsEmpty()) return false;
    // Passing the button's rectangle makes Qt hide the tip once the pointer leaves that button.
    QToolTip::showText(e->globalPos(), QString::fromUtf8(tip.GetString()), w,
                       QRect(area.left, area.top, area.Width(), area.Height()));
    return true;
}

void WidgetGone(WidgetHook* hook) {
    WndState* st = hook->hookState;
    if (!st) return;
    hook->hookState = nullptr;
    // The window is already being torn down elsewhere, and that path releases the state.
    if (st->destroying) return;
    // Qt removed the widget (its parent went away): the window ends with it, silently.
    st->destroying = true;
    // Timers, the parent's child list and the handle table all refer to this window, so each is
    // cleared before the state is deleted.
    KillAllTimers(st);
    if (st->isChild())
        if (WndState* p = StateOf(st->parent)) {
            auto& sib = p->children;
            sib.erase(std::remove(sib.begin(), sib.end(), st->handle), sib.end());
        }
    ForgetHandle(st->handle);
    for (QWidget* other : {st->widget.data(), st->frame.data()})
        if (auto* oh = dynamic_cast<WidgetHook*>(other); oh && oh != hook) oh->hookState = nullptr;
    if (st->wnd) {
        // The object is detached before a possible delete, so its destructor finds no window left
        // to destroy. An object the layer does not own lives on without a window.
        st->wnd->m_hWnd = nullptr;
        st->wnd->m_pState = nullptr;
        if (st->wndOwnedByLayer) delete st->wnd;
    }
    if (st->freeControlData) st->freeControlData();
    delete st;
}

}  // namespace platform::ui
