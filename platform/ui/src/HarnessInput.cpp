// Simulated input and pumping of the test harness.
#include "TestHarness.h"

#include "WndState.h"
#include "Wnd.h"

#include <algorithm>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QToolTip>
#include <QTimer>
#include <QWheelEvent>

using namespace platform::ui;

namespace {

// Buttons held down, kept between calls. MouseDown adds its button before it sends and MouseUp
// removes it before, as Qt's buttons() includes the button on its press and no longer on its
// release.
Qt::MouseButtons g_buttons;

// A person cannot act before the program has caught up: posted messages (and paints) come first,
// as the platform hands out posted messages before input.
void CatchUp() {
    // Handlers that run here can move the focus or destroy windows, so callers look up their
    // target after this call.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

Qt::MouseButton ButtonOf(int button) {
    return button == 1 ? Qt::RightButton : button == 2 ? Qt::MiddleButton : Qt::LeftButton;
}

// The window that gets mouse input at a screen point, as the platform decides it.
CWnd* MouseTarget(POINT screen) {
    // A window with the capture gets the mouse wherever the point is, so a drag can leave its
    // window.
    if (CWnd* cap = CWnd::GetCapture()) return cap;
    return CWnd::WindowFromPoint(screen);
}

// A press gives the focus as the toolkit gives it for a press from the window system: to the first
// enabled widget from the one under the point outwards that takes focus by clicks, unless a widget
// on the way has it already.
void GiveClickFocus(QWidget* widget, QPoint local) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        QWidget* proxy = w;
        while (proxy->focusProxy()) proxy = proxy->focusProxy();
        // ClickFocus is one bit of the policy: StrongFocus and WheelFocus contain it, TabFocus
        // does not.
        const auto takes = [](QWidget* x) { return (x->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus; };
        if (w->isEnabled() && w->rect().contains(local) && takes(w) && takes(proxy)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
        if (w->isWindow() || proxy->hasFocus()) return;
        // pos() is relative to the parent, so the sum is the same point there: 5,5 in a child at
        // 20,30 becomes 25,35.
        local += w->pos();
    }
}

void SendMouse(QEvent::Type type, POINT screen, Qt::MouseButton button, Qt::KeyboardModifiers mods = {}) {
    CatchUp();
    CWnd* target = MouseTarget(screen);
    WndState* st = target ? target->m_pState : nullptr;
    if (!st || !st->widget) return;
    QWidget* w = st->widget;
    QPointF global(screen.x, screen.y);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
        w = area->viewport();
    } else if (QWidget* inner = w->childAt(w->mapFromGlobal(global.toPoint()))) {
        // Parts the toolkit draws inside a control (tab strip, arrows, an edit field) take the click.
        if (!dynamic_cast<WidgetHook*>(inner)) w = inner;
    }
    QPointF local = w->mapFromGlobal(global.toPoint());
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const QPointer<QWidget> alive(w);
        // Qt moves the focus only for presses that come from the window system, not for ones sent
        // with sendEvent, so it is done by hand here, before the press arrives.
        GiveClickFocus(w, local.toPoint());
        if (!alive) return;  // the focus change closed the window
    }
    QMouseEvent ev(type, local, local, global, button, g_buttons, mods);
    QApplication::sendEvent(w, &ev);
}

}  // namespace

namespace platform::test {

// Only the Shift and Control bits of keys are read. Held buttons come from g_buttons, so a drag is
// MouseDown, MouseMove, MouseUp.
void MouseMove(POINT screen, UINT keys) {
    Qt::KeyboardModifiers mods;
    if (keys & MK_SHIFT) mods |= Qt::ShiftModifier;
    if (keys & MK_CONTROL) mods |= Qt::ControlModifier;
    SendMouse(QEvent::MouseMove, screen, Qt::NoButton, mods);
}

CString ToolTipAt(POINT screen) {
    CatchUp();
    QToolTip::hideText();
    CWnd* target = CWnd::WindowFromPoint(screen);
    WndState* st = target ? target->m_pState : nullptr;
    if (!st || !st->widget) return CString();
    QWidget* w = st->widget;
    QPoint global(screen.x, screen.y);
    QHelpEvent ev(QEvent::ToolTip, w->mapFromGlobal(global), global);
    // A widget without a tip ignores the event; the label may still be fading out then.
    const bool shown = QApplication::sendEvent(w, &ev) && ev.isAccepted() && QToolTip::isVisible();
    CString tip = shown ? CString(QToolTip::text().toUtf8().constData()) : CString();
    QToolTip::hideText();
    return tip;
}

void MouseDown(POINT screen, int button) {
    g_buttons |= ButtonOf(button);
    SendMouse(QEvent::MouseButtonPress, screen, ButtonOf(button));
}

void MouseUp(POINT screen, int button) {
    g_buttons &= ~ButtonOf(button);
    SendMouse(QEvent::MouseButtonRelease, screen, ButtonOf(button));
}

// The release looks up its target anew: if the press opens a window at the point or sets the
// capture, that window gets the release.
void MouseClick(POINT screen, int button) {
    MouseDown(screen, button);
    MouseUp(screen, button);
}

void MouseDoubleClick(POINT screen) {
    MouseClick(screen);
    // In a double click the second press arrives as MouseButtonDblClick in place of a press, so
    // the button is added here and not by MouseDown.
    g_buttons |= Qt::LeftButton;
    SendMouse(QEvent::MouseButtonDblClick, screen, Qt::LeftButton);
    MouseUp(screen);
}

void MouseWheel(POINT screen, int delta) {
    CatchUp();
    CWnd* target = MouseTarget(screen);
    WndState* st = target ? target->m_pState : nullptr;
    if (!st || !st->widget) return;
    QWidget* w = st->widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) w = area->viewport();
    QPointF global(screen.x, screen.y);
    QPointF local = w->mapFromGlobal(global.toPoint());
    // Qt counts the angle in eighths of a degree, so a delta of 120 is 15 degrees, one notch of a
    // common wheel. The pixel delta is left null.
    QWheelEvent ev(local, global, QPoint(), QPoint(0, delta), g_buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &ev);
}

POINT ClientPoint(CWnd* wnd, int x, int y) {
    POINT p{x, y};
    if (wnd) wnd->ClientToScreen(&p);
    return p;
}

static QWidget* FocusTarget() {
    QWidget* w = QApplication::focusWidget();
    if (!w) w = QApplication::activeWindow();
    return w;
}

// text is written only for keys that yield a character, so the caller passes an empty string. An
// unknown code gives 0, and KeyPress still sends an event with that key.
static int QtKeyOf(UINT vk, QString* text) {
    // Letter codes equal the capital letters, but the text is lower case as no Shift is held: 'C'
    // is 2 past 'A', which gives Key_C and "c".
    if (vk >= 'A' && vk <= 'Z') {
        *text = QString(QChar(static_cast<char16_t>(vk - 'A' + 'a')));
        return Qt::Key_A + static_cast<int>(vk - 'A');
    }
    if (vk >= '0' && vk <= '9') {
        *text = QString(QChar(static_cast<char16_t>(vk)));
        return Qt::Key_0 + static_cast<int>(vk - '0');
    }
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    switch (vk) {
    case VK_BACK: *text = QStringLiteral("\b"); return Qt::Key_Backspace;
    case VK_TAB: *text = QStringLiteral("\t"); return Qt::Key_Tab;
    case VK_RETURN: *text = QStringLiteral("\r"); return Qt::Key_Return;
    case VK_ESCAPE: *text = QString(QChar(27)); return Qt::Key_Escape;
    case VK_SPACE: *text = QStringLiteral(" "); return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_INSERT: return Qt::Key_Insert;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_OEM_MINUS: *text = QStringLiteral("-"); return Qt::Key_Minus;
    case VK_OEM_PERIOD: *text = QStringLiteral("."); return Qt::Key_Period;
    case VK_OEM_COMMA: *text = QStringLiteral(","); return Qt::Key_Comma;
    default: return 0;
    }
}

void KeyPress(UINT vk) {
    QString text;
    int key = QtKeyOf(vk, &text);
    CatchUp();
    QWidget* w = FocusTarget();
    if (!w) return;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &down);
    // The press may have moved the focus or closed the window, so the release goes to whatever has
    // the focus now; after Tab that can be the next field.
    if ((w = FocusTarget()) == nullptr) return;
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &up);
}

void TypeText(const char* text) {
    QString s = QString::fromUtf8(text ? text : "");
    for (QChar c : s) {
        // The effects of one character are handled before the next is sent, and the focus is
        // looked up again for each.
        CatchUp();
        QWidget* w = FocusTarget();
        if (!w) return;
        int key = 0;
        // The offset from 'A' holds for ASCII letters only: 'b' gives 1 and so Key_B. Other
        // letters fall through to the last branch, which uses the code itself.
        if (c.isLetter() && c.unicode() < 128) key = Qt::Key_A + (c.toUpper().unicode() - 'A');
        else if (c.isDigit()) key = Qt::Key_0 + (c.unicode() - '0');
        else if (c == '.') key = Qt::Key_Period;
        else if (c == '-') key = Qt::Key_Minus;
        else if (c == ' ') key = Qt::Key_Space;
        else if (c == ',') key = Qt::Key_Comma;
        else if (c == '\b') key = Qt::Key_Backspace;
        else if (c == '\r' || c == '\n') key = Qt::Key_Return;
        else key = c.unicode();
        Qt::KeyboardModifiers mods = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
        // The Return key carries a carriage return as its text, so a line feed is sent as one.
        QString t = (c == '\n') ? QStringLiteral("\r") : QString(c);
        QKeyEvent down(QEvent::KeyPress, key, mods, t);
        QApplication::sendEvent(w, &down);
        if ((w = FocusTarget()) == nullptr) return;
        QKeyEvent up(QEvent::KeyRelease, key, mods, t);
        QApplication::sendEvent(w, &up);
    }
}

void Pump(int milliseconds) {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (milliseconds > 0) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents,
                                            static_cast<int>(milliseconds - t.elapsed()) + 1);
        }
    }
    // processEvents can leave objects marked with deleteLater alive at this loop level, so they
    // are deleted by an explicit send; the last processEvents handles what that set off.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool PumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    // The timed processEvents never waits (it drops WaitForMoreEvents) and would spin a core; this
    // sleeps until an event comes, or a few milliseconds pass for conditions no event announces.
    QTimer wake;
    wake.setSingleShot(true);
    while (!condition()) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0) return condition();
        // The timer ends the wait below: after 5 ms, or sooner if less time is left, 3 ms when 3
        // remain. Being single shot, it is started anew each round.
        wake.start(static_cast<int>(std::min<qint64>(left, 5)));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Deletes deleteLater objects in each round, so that a condition waiting for a window to
        // be gone can come true.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace platform::test
