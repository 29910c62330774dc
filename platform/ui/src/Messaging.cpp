// Posted and sent messages across threads, timers, and the application-wide event filter that
// gives key presses to the pre-translation chain and reports activation.
#include "ControlHooks.h"
#include "Widgets.h"
#include "App.h"
#include "UiRuntime.h"
#include "DateTime.h"
#include "WindowLink.h"
#include "QueueSync.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace platform::ui {

// Not called from the filter for character input: only the key code goes into the message, so
// WM_CHAR text has another route.
UINT VirtualKeyOf(int key, Qt::KeyboardModifiers mods);
void RaiseTopLevel(HWND h);

namespace {

const QEvent::Type kPostedType = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kCallType = static_cast<QEvent::Type>(QEvent::registerEventType());

class PostedEvent : public QEvent {
public:
    explicit PostedEvent(const MSG& m) : QEvent(kPostedType), msg(m) {}
    MSG msg;
};

class CallEvent : public QEvent {
public:
    explicit CallEvent(std::function<void()> f) : QEvent(kCallType), call(std::move(f)) {}
    std::function<void()> call;
};

// Receives posted calls and messages on the application's thread. Qt owns a posted event and
// deletes it after event() returns, so handlers must not keep pointers into it.
class Router : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == kCallType) {
            static_cast<CallEvent*>(e)->call();
            return true;
        }
        if (e->type() != kPostedType) return QObject::event(e);
        Deliver(static_cast<PostedEvent*>(e)->msg);
        return true;
    }

    // Time and cursor position are those of delivery, not of posting. A message without a window
    // goes to the application object; one for a window is dropped if the window has gone since it
    // was posted, and is dispatched only when pre-translation leaves it.
    static void Deliver(MSG m) {
        m.time = GetTickCount();
        POINT pt{0, 0};
        GetCursorPos(&pt);
        m.pt = pt;
        if (!m.hwnd) {
            if (CWinApp* app = AfxGetApp()) {
                if (!app->PreTranslateMessage(&m)) app->OnThreadMessage(&m);
            }
            return;
        }
        WndState* st = StateOf(m.hwnd);
        if (!st) return;
        if (PreTranslateInput(&m)) return;
        // Pre-translation can run handlers that destroy the window, so the state is looked up
        // again instead of reusing the pointer.
        st = StateOf(m.hwnd);
        if (st) Dispatch(st, m.message, m.wParam, m.lParam);
    }
};

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            auto* w = qobject_cast<QWidget*>(o);
            // Keys in the toolkit's own windows (message boxes, file dialogs) stay theirs, also
            // when a window of the program owns them.
            auto* top = w ? dynamic_cast<WidgetHook*>(w->window()) : nullptr;
            if (!top || !top->hookState) return false;
            WndState* st = StateOfWidget(w);
            if (!st) return false;
            auto* k = static_cast<QKeyEvent*>(e);
            bool press = e->type() == QEvent::KeyPress;
            bool sys = (k->modifiers() & Qt::AltModifier) != 0;
            // Bits 0 to 15 hold a repeat count of 1 and bits 16 to 23 the scan code; a release
            // adds bits 30 and 31. Scan code 0x1E gives 0x001E0001 on press and 0xC01E0001 on
            // release.
            DWORD lp = 1u | ((static_cast<DWORD>(k->nativeScanCode()) & 0xFF) << 16);
            if (!press) lp |= (1u << 30) | (1u << 31);
            MSG m{st->handle, press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP),
                  VirtualKeyOf(k->key(), k->modifiers()), static_cast<LPARAM>(lp), GetTickCount(), POINT{0, 0}};
            if (PreTranslateInput(&m)) {
                e->accept();
                return true;
            }
            return false;
        }
        case QEvent::ActivationChange: {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || !w->isWindow()) return false;
            auto* hook = dynamic_cast<WidgetHook*>(w);
            WndState* st = hook ? hook->hookState : nullptr;
            if (!st) return false;
            bool active = w->isActiveWindow();
            if (active) RaiseTopLevel(st->handle);
            // A window that loses the focus loses the mouse too: the clicks go to the one that
            // took it.
            if (!active) ReleaseCaptureWithin(st);
            QWidget* other = QApplication::activeWindow();
            WndState* os = (!active && other) ? StateOfWidget(other) : nullptr;
            Dispatch(st, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE,
                     reinterpret_cast<LPARAM>(os ? os->handle : nullptr));
            return false;
        }
        default:
            return false;
        }
    }
};

std::mutex g_routerLock;
Router* g_router = nullptr;
std::atomic<bool> g_quitPosted{false};
std::atomic<int> g_quitCode{0};

// Creates the router on first use from whichever thread posts first, hence the lock. Gives null
// until the application object exists, which the posting functions report as failure.
Router* TheRouter() {
    std::lock_guard<std::mutex> l(g_routerLock);
    if (g_router) return g_router;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    g_router = new Router;
    // Qt delivers to the thread an object belongs to, at first the one that created it. Without
    // the move, events would queue on a worker that may run no event loop.
    if (QThread::currentThread() != app->thread()) g_router->moveToThread(app->thread());
    return g_router;
}

// Timers without a window, by the id the layer gave them.
std::map<UINT_PTR, QTimer*> g_threadTimers;
UINT_PTR g_nextThreadTimer = 1;

}  // namespace

// False means there is no application object and the call was discarded unrun; true means only
// that it is queued.
bool PostToUiThread(std::function<void()> call) {
    Router* r = TheRouter();
    if (!r) return false;
    auto* event = new CallEvent(std::move(call));
    QueueRelease();
    QCoreApplication::postEvent(r, event);
    return true;
}

void InstallInputFilter() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(new InputFilter);
    TheRouter();
}

bool QuitPosted(int* code) {
    if (code) *code = g_quitCode.load();
    return g_quitPosted.load();
}

// Needed before another run of the loop, since PostQuitMessage does nothing while the flag is up.
void ClearQuit() { g_quitPosted = false; }

// Deletion is deferred because this may run inside a timer's own timeout. Clearing the map makes a
// late timeout find no record and do nothing.
void KillAllTimers(WndState* st) {
    for (auto& [id, rec] : st->timers) {
        if (rec.timer) {
            rec.timer->stop();
            rec.timer->deleteLater();
        }
    }
    st->timers.clear();
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL AfxIsUiThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Runs at once on the UI thread; another thread queues the call and blocks until it has run. A
// worker must therefore not hold a lock that the window's handler needs.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (platform::IsForeignWindow(hWnd)) return SendToForeignWindow(hWnd, message, wParam, lParam);
    if (AfxIsUiThread()) return Dispatch(StateOf(hWnd), message, wParam, lParam);
    if (!StateOf(hWnd)) return 0;
    // The answer comes back through a promise that only the posted call holds: a call dropped
    // unrun (the loop ended) breaks it and the sender goes on with 0.
    auto answer = std::make_shared<std::promise<LRESULT>>();
    std::future<LRESULT> result = answer->get_future();
    if (!PostToUiThread([answer, hWnd, message, wParam, lParam] {
            // Looked up again here, as the window may have gone while the call waited.
            answer->set_value(Dispatch(StateOf(hWnd), message, wParam, lParam));
        }))
        return 0;
    // Drops the sender's own hold on the promise; with it still held, a discarded call would leave
    // get() waiting for ever.
    answer.reset();
    try {
        return result.get();
    } catch (const std::future_error&) {
        return 0;
    }
}

// A null handle is accepted and marks a thread message. Time and position stay zero here because
// Deliver fills them in.
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hWnd && !StateOf(hWnd)) return FALSE;
    Router* r = TheRouter();
    if (!r) return FALSE;
    auto* event = new PostedEvent(MSG{hWnd, message, wParam, lParam, 0, POINT{0, 0}});
    QueueRelease();
    QCoreApplication::postEvent(r, event);
    return TRUE;
}

BOOL PostThreadMessage(DWORD, UINT message, WPARAM wParam, LPARAM lParam) {
    return PostMessage(nullptr, message, wParam, lParam);
}

void PostQuitMessage(int nExitCode) {
    // The first quit is the one the loop sees; later ones change nothing.
    if (g_quitPosted.exchange(true)) return;
    g_quitCode = nExitCode;
    // The flag outlasts this exit: RunModalLoop tests it so as to leave instead of starting its
    // loop again.
    if (QCoreApplication::instance()) QCoreApplication::exit(nExitCode);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_hWnd) return FALSE;
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Setting an id that is already running keeps its QTimer and replaces callback and interval, so an
// id has one timer at a time.
UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer) {
    WndState* st = m_pState;
    if (!st) return 0;
    TimerRec& rec = st->timers[nIDEvent];
    if (!rec.timer) {
        rec.timer = new QTimer(qApp);
        HWND h = m_hWnd;
        QTimer* t = rec.timer;
        QObject::connect(t, &QTimer::timeout, [h, nIDEvent, t] {
            WndState* s = StateOf(h);
            if (!s) return;
            auto it = s->timers.find(nIDEvent);
            // An id killed and set again has a new QTimer; the comparison keeps the old one from
            // acting on its record.
            if (it == s->timers.end() || it->second.timer != t) return;
            if (TIMERPROC proc = it->second.proc) {
                proc(h, WM_TIMER, nIDEvent, GetTickCount());
                // The callback may have killed this timer and erased its record, so nothing is
                // read from it afterwards.
                return;
            }
            MSG m{h, WM_TIMER, nIDEvent, 0, GetTickCount(), POINT{0, 0}};
            if (PreTranslateInput(&m)) return;
            if ((s = StateOf(h)) != nullptr) Dispatch(s, WM_TIMER, nIDEvent, 0);
        });
    }
    rec.proc = lpfnTimer;
    // Periods below 10 ms are raised to 10, so 0 becomes 10 and 250 stays. Starting a running
    // timer begins its period afresh.
    rec.timer->start(static_cast<int>(std::max<UINT>(nElapse, 10)));
    return nIDEvent ? nIDEvent : 1;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    WndState* st = m_pState;
    if (!st) return FALSE;
    auto it = st->timers.find(nIDEvent);
    if (it == st->timers.end()) return FALSE;
    if (it->second.timer) {
        it->second.timer->stop();
        it->second.timer->deleteLater();
    }
    st->timers.erase(it);
    return TRUE;
}

// Without a window nIDEvent is ignored and each call starts a new timer under a fresh id, which
// the caller needs for KillTimer.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
    if (hWnd) {
        CWnd* w = CWnd::FromHandle(hWnd);
        return w ? w->SetTimer(nIDEvent, uElapse, lpTimerFunc) : 0;
    }
    if (!qApp) return 0;
    UINT_PTR id = g_nextThreadTimer++;
    auto* t = new QTimer(qApp);
    g_threadTimers[id] = t;
    QObject::connect(t, &QTimer::timeout, [id, lpTimerFunc] {
        if (lpTimerFunc) lpTimerFunc(nullptr, WM_TIMER, id, GetTickCount());
        else PostMessage(nullptr, WM_TIMER, id, 0);
    });
    t->start(static_cast<int>(std::max<UINT>(uElapse, 10)));
    return id;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
    if (hWnd) {
        CWnd* w = CWnd::FromHandle(hWnd);
        return w ? w->KillTimer(uIDEvent) : FALSE;
    }
    auto it = g_threadTimers.find(uIDEvent);
    if (it == g_threadTimers.end()) return FALSE;
    it->second->stop();
    it->second->deleteLater();
    g_threadTimers.erase(it);
    return TRUE;
}

// Handles what is pending and returns without waiting. Handlers run inside this call, so callers
// must expect windows to have changed or gone afterwards.
void AfxPumpPendingMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}
