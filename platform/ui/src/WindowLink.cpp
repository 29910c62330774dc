// Windows found by title and WM_COPYDATA between programs (the transport is CopyDataLink).
#include "WindowLink.h"

#include "CopyDataLink.h"
#include "Errors.h"
#include "WndState.h"
#include "App.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <poll.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

using namespace platform::ui;

namespace {

// SendToForeignWindow sets this as the last error for a send that fails in some way other than a
// timeout or oversized data.
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

// Titled top-level windows of this program, in the order they got their titles. Read by
// FindWindow on any thread.
struct LocalTop {
    HWND hwnd;
    std::string title;
    CString className;
};
// Guards g_tops, both foreign maps and g_nextForeign. It is not recursive, so it must be released
// before calling FirstLocal, HandOver, ForeignHandle or IsForeignWindow, which lock it themselves.
std::mutex g_lock;
std::vector<LocalTop> g_tops;
// Other programs' windows, one handle per title, in a range the window core never hands out.
std::map<std::string, HWND> g_foreignByTitle;
// The reverse of g_foreignByTitle; ForeignHandle fills both under one lock, so a handle found here
// has its title there too.
std::map<HWND, std::string> g_foreignTitle;
constexpr UINT_PTR kForeignBase = 0x7F0000000000ull;
UINT_PTR g_nextForeign = kForeignBase;
// Atomic because SendToForeignWindow reads it without g_lock, possibly on another thread than the
// one that sets it.
std::atomic<DWORD> g_timeout{platform::link::kDefaultTimeoutMs};

// ------------------------------------------------------------------ serving (UI thread only)

struct Served {
    HWND hwnd = nullptr;
    std::unique_ptr<platform::link::Listener> listener;
    QSocketNotifier* notifier = nullptr;
};
// One accepted connection. It stores the title rather than a window handle, because the window
// serving that title may change before the request is complete.
struct Conn {
    std::unique_ptr<platform::link::Connection> conn;
    std::string title;
    QSocketNotifier* notifier = nullptr;
    // True while the window's handler runs. ServeConn and ServeWaiting then pass the connection
    // by, so nested event handling cannot close it under its own request.
    bool busy = false;
};
// Keyed by title: several windows here may share a title, but one of them serves its socket.
std::map<std::string, Served> g_served;
// Keyed by socket descriptor. The map owns the Conn objects, and CloseConn is where they are
// deleted.
std::map<int, Conn*> g_conns;
// Titles of windows here whose socket another program holds: tried again every second, so a
// window takes its title over once that program has ended.
std::set<std::string> g_pending;
QTimer* g_retry = nullptr;

// May run inside the notifier's own activated signal (ServeConn ends in CloseConn), so the object
// is deleted later by the event loop, not at once. Disabling it first stops it watching a
// descriptor about to be closed.
void DropNotifier(QSocketNotifier*& n) {
    if (!n) return;
    n->setEnabled(false);
    n->deleteLater();
    n = nullptr;
}

void CloseConn(int fd) {
    auto it = g_conns.find(fd);
    if (it == g_conns.end()) return;
    Conn* c = it->second;
    g_conns.erase(it);
    DropNotifier(c->notifier);
    delete c;  // closes the socket
}

// Reads what a connection has; a whole request goes to the window now holding the title, and
// its handler's result goes back.
void ServeConn(int fd) {
    auto it = g_conns.find(fd);
    if (it == g_conns.end() || it->second->busy) return;
    Conn* c = it->second;
    platform::link::Connection::State s = c->conn->Pump();
    // The connection stays registered, and its notifier calls here again when more bytes arrive.
    if (s == platform::link::Connection::State::NeedMore) return;
    if (s == platform::link::Connection::State::Closed) {
        CloseConn(fd);
        return;
    }
    c->busy = true;
    // A reference into the connection, so the connection must live until the handler has returned;
    // the busy flag sees to that.
    const platform::link::Request& req = c->conn->GetRequest();
    // Stays 0 when no window serves the title now or the message is not WM_COPYDATA. The sender is
    // still answered, so it need not wait for its timeout.
    LRESULT result = 0;
    auto served = g_served.find(c->title);
    HWND target = served != g_served.end() ? served->second.hwnd : nullptr;
    if (target && req.message == WM_COPYDATA) {
        // lpData points into the request's own buffer, so a handler that wants the bytes later
        // must copy them. Empty data is passed as a null pointer with size 0.
        COPYDATASTRUCT cds{static_cast<ULONG_PTR>(req.dwData), static_cast<DWORD>(req.bytes.size()),
                           req.bytes.empty() ? nullptr : const_cast<char*>(req.bytes.data())};
        result = ::SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
    }
    c->conn->Answer(static_cast<LONGLONG>(result));
    CloseConn(fd);
}

void AcceptAll(const std::string& title) {
    auto it = g_served.find(title);
    if (it == g_served.end()) return;
    int fd;
    // One activation may stand for several waiting connections, so it accepts until Accept gives a
    // negative descriptor.
    while ((fd = it->second.listener->Accept()) >= 0) {
        auto* c = new Conn;
        c->conn = std::make_unique<platform::link::Connection>(fd);
        c->title = title;
        c->notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
        QObject::connect(c->notifier, &QSocketNotifier::activated, [fd] { ServeConn(fd); });
        // Registered before the direct ServeConn call below, which looks the connection up by its
        // descriptor.
        g_conns[fd] = c;
        ServeConn(fd);  // the request may be there already
    }
}

// Returns false without an application object, with an empty title, or when Listen fails. The
// entry in g_served is made after Listen succeeds, so a failure leaves nothing behind.
bool StartServing(const std::string& title, HWND hwnd) {
    if (!qApp || title.empty()) return false;
    auto listener = std::make_unique<platform::link::Listener>();
    if (!listener->Listen(title.c_str())) return false;
    Served& s = g_served[title];
    s.hwnd = hwnd;
    s.listener = std::move(listener);
    s.notifier = new QSocketNotifier(s.listener->Fd(), QSocketNotifier::Read, qApp);
    QObject::connect(s.notifier, &QSocketNotifier::activated, [title] { AcceptAll(title); });
    return true;
}

// Connections already accepted stay in g_conns; their requests go to whichever window serves the
// title by then.
void StopServing(const std::string& title) {
    auto it = g_served.find(title);
    if (it == g_served.end()) return;
    DropNotifier(it->second.notifier);
    it->second.listener->Close();
    g_served.erase(it);
}

// The window that has held the title longest wins, since g_tops is in title order.
HWND FirstLocal(const std::string& title) {
    std::lock_guard<std::mutex> l(g_lock);
    for (const LocalTop& t : g_tops)
        if (t.title == title) return t.hwnd;
    return nullptr;
}

void RetryPending() {
    // Works on a copy because titles are erased from g_pending inside the loop.
    std::set<std::string> titles = g_pending;
    for (const std::string& title : titles) {
        HWND first = g_served.count(title) ? nullptr : FirstLocal(title);
        // A title leaves the list when it is already served here, when no window here has it now,
        // or when listening succeeded.
        if (!first || StartServing(title, first)) g_pending.erase(title);
    }
    if (g_pending.empty() && g_retry) g_retry->stop();
}

void Serve(const std::string& title, HWND hwnd) {
    if (StartServing(title, hwnd) || !qApp) return;
    g_pending.insert(title);
    if (!g_retry) {
        g_retry = new QTimer(qApp);
        QObject::connect(g_retry, &QTimer::timeout, [] { RetryPending(); });
    }
    // Starting a running timer would restart its second, so frequent title changes could keep
    // putting the retry off.
    if (!g_retry->isActive()) g_retry->start(1000);
}

// The next window of this program with the title takes over its socket.
void HandOver(const std::string& title) {
    // The leaving window must be out of g_tops before this call, or FirstLocal could choose it
    // again.
    if (HWND next = FirstLocal(title)) Serve(title, next);
}

// Serves copy-data messages that wait while this thread itself waits for an answer.
void ServeWaiting() {
    // Descriptors are collected first because serving changes both maps. With two served titles
    // and one idle connection, entries 0 and 1 are listeners matching titles[0] and titles[1], and
    // entry 2 is the connection.
    std::vector<pollfd> fds;
    std::vector<std::string> titles;
    for (auto& [title, s] : g_served) {
        fds.push_back(pollfd{s.listener->Fd(), POLLIN, 0});
        titles.push_back(title);
    }
    size_t listeners = fds.size();
    for (auto& [fd, c] : g_conns)
        if (!c->busy) fds.push_back(pollfd{fd, POLLIN, 0});
    // A timeout of 0 makes poll look and return, so the caller's own wait is not held up.
    if (fds.empty() || ::poll(fds.data(), fds.size(), 0) <= 0) return;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        if (i < listeners) AcceptAll(titles[i]);
        else ServeConn(fds[i].fd);
    }
}

// The same title gives the same handle for the life of the program. The first title gets
// 0x7F0000000000, the second 0x7F0000000004.
HWND ForeignHandle(const std::string& title) {
    std::lock_guard<std::mutex> l(g_lock);
    auto it = g_foreignByTitle.find(title);
    if (it != g_foreignByTitle.end()) return it->second;
    HWND h = reinterpret_cast<HWND>(g_nextForeign);
    g_nextForeign += 4;
    g_foreignByTitle[title] = h;
    g_foreignTitle[h] = title;
    return h;
}

}  // namespace

// ------------------------------------------------------------------ hooks of the window core

void platform::ui::TopLevelTitleChanged(HWND hWnd, const CString& title) {
    std::string old;
    bool had = false;
    {
        std::lock_guard<std::mutex> l(g_lock);
        for (auto it = g_tops.begin(); it != g_tops.end(); ++it) {
            if (it->hwnd != hWnd) continue;
            // An unchanged title keeps the window's place in the order; a changed one moves it to
            // the end.
            if (it->title == title.str()) return;
            old = it->title;
            had = true;
            g_tops.erase(it);
            break;
        }
        if (!title.IsEmpty()) {
            WndState* st = StateOf(hWnd);
            g_tops.push_back(LocalTop{hWnd, title.str(), st ? st->className : CString()});
        }
    }
    // Runs after the lock is released, as HandOver locks again. If another window was serving the
    // old title, its socket is left alone.
    if (had) {
        auto s = g_served.find(old);
        if (s != g_served.end() && s->second.hwnd == hWnd) {
            StopServing(old);
            HandOver(old);
        }
    }
    // When another window here already serves the title, this one just waits in g_tops for a
    // HandOver.
    if (!title.IsEmpty() && !g_served.count(title.str())) Serve(title.str(), hWnd);
}

void platform::ui::TopLevelDestroyed(HWND hWnd) {
    std::string title;
    {
        std::lock_guard<std::mutex> l(g_lock);
        for (auto it = g_tops.begin(); it != g_tops.end(); ++it)
            if (it->hwnd == hWnd) {
                title = it->title;
                g_tops.erase(it);
                break;
            }
    }
    if (title.empty()) return;
    auto s = g_served.find(title);
    if (s != g_served.end() && s->second.hwnd == hWnd) {
        StopServing(title);
        HandOver(title);
    }
}

// Returns the remote handler's result, or 0 on failure. A handler may itself return 0, so the
// value alone does not tell the two apart.
LRESULT platform::ui::SendToForeignWindow(HWND hWnd, UINT message, WPARAM, LPARAM lParam) {
    std::string title;
    {
        std::lock_guard<std::mutex> l(g_lock);
        auto it = g_foreignTitle.find(hWnd);
        if (it == g_foreignTitle.end()) return 0;
        // Copied so that the lock is free during Send, which can last up to the timeout and may
        // run message handlers.
        title = it->second;
    }
    auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (message != WM_COPYDATA || !cds) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    std::function<void()> serve;
    // Other threads wait without serving, because g_served and g_conns belong to the UI thread.
    if (AfxIsUiThread()) serve = ServeWaiting;
    LONGLONG result = 0;
    platform::link::SendStatus status = platform::link::Send(title.c_str(), WM_COPYDATA, cds->dwData, cds->lpData,
                                                             cds->cbData, g_timeout.load(), &result, serve);
    switch (status) {
    case platform::link::SendStatus::Ok: return static_cast<LRESULT>(result);
    case platform::link::SendStatus::Timeout: SetLastError(ERROR_TIMEOUT); return 0;
    case platform::link::SendStatus::TooLarge: SetLastError(ERROR_INVALID_PARAMETER); return 0;
    default: SetLastError(ERROR_INVALID_WINDOW_HANDLE); return 0;
    }
}

// ------------------------------------------------------------------ lookup

void platform::SetCopyDataTimeout(DWORD milliseconds) { g_timeout = milliseconds; }

bool platform::IsForeignWindow(HWND hWnd) {
    // Handles below the range are rejected without taking the lock.
    if (reinterpret_cast<UINT_PTR>(hWnd) < kForeignBase) return false;
    std::lock_guard<std::mutex> l(g_lock);
    return g_foreignTitle.count(hWnd) != 0;
}

// Windows of this program come first, with the class compared without case and a null or empty
// class matching any. Other programs are asked by title alone, so the class name does not narrow
// that search.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName) {
    if (!lpWindowName) return nullptr;
    {
        std::lock_guard<std::mutex> l(g_lock);
        for (const LocalTop& t : g_tops)
            if (t.title == lpWindowName && (!lpClassName || !*lpClassName || t.className.CompareNoCase(lpClassName) == 0))
                return t.hwnd;
    }
    if (!*lpWindowName || !platform::link::Probe(lpWindowName)) return nullptr;
    return ForeignHandle(lpWindowName);
}

CWnd* CWnd::FindWindow(LPCTSTR lpszClassName, LPCTSTR lpszWindowName) {
    HWND h = ::FindWindow(lpszClassName, lpszWindowName);
    if (!h) return nullptr;
    if (!platform::IsForeignWindow(h)) return CWnd::FromHandle(h);
    // Another program's window: an object that only carries the handle (SendMessage works on it).
    static std::mutex lock;
    // One object per foreign handle, kept here so repeated lookups return the same pointer.
    static std::map<HWND, CWnd*> proxies;
    std::lock_guard<std::mutex> l(lock);
    CWnd*& proxy = proxies[h];
    if (!proxy) {
        proxy = new CWnd;
        proxy->m_hWnd = h;
    }
    return proxy;
}

BOOL CWnd::OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
