// Contexts of a window: they draw into the window's backing picture, which painting copies to the
// screen.
#include "DcPrivate.h"
#include "QueueSync.h"
#include "WindowSurface.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QThread>
#include <QWidget>

using namespace platform::ui;

namespace {

// The update of a window asked by another thread. The event is whole before it is queued, so
// what the sanitizer is told about the queue covers everything the delivery reads.
const QEvent::Type kWindowUpdateType = static_cast<QEvent::Type>(QEvent::registerEventType());

class WindowUpdateEvent : public QEvent {
public:
    WindowUpdateEvent(QWidget* w, const QRect& r) : QEvent(kWindowUpdateType), widget(w), area(r) {}
    QPointer<QWidget> widget;
    QRect area;
};

// Lives on the user-interface thread and carries out the updates of other threads.
class WindowUpdater : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kWindowUpdateType) return QObject::event(e);
        auto* u = static_cast<WindowUpdateEvent*>(e);
        if (u->widget) u->widget->update(u->area);
        return true;
    }
};

WindowUpdater* TheUpdater(QCoreApplication* app) {
    static WindowUpdater* updater = [app] {
        auto* u = new WindowUpdater;
        u->moveToThread(app->thread());
        return u;
    }();
    return updater;
}

HDC WindowContext(CWnd* wnd, DcKind kind) {
    QImage* picture = wnd ? WindowBackingImage(wnd) : nullptr;
    return picture ? CreateDeviceDC(kind, picture, wnd) : CreateDeviceDC(DcKind::Info, nullptr, wnd);
}

// Outside painting the changed picture is handed to the screen when the context goes. A context
// of another thread (the echo sounder draws from its processing thread) asks the window's own
// thread to do it.
void ReleaseWindowContext(CDC* dc, CWnd* wnd) {
    HDC h = dc->Detach();
    bool drawn = TakeDrawn(h);
    QRect area;
    if (HDC__* c = Checked(h); c && c->kind != DcKind::Info && c->image) area = c->image->rect();
    ::DeleteDC(h);
    if (!drawn || !wnd || area.isEmpty()) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        WindowUpdated(wnd, area);
        return;
    }
    QWidget* widget = WindowWidget(wnd);
    if (!widget) return;
    auto* event = new WindowUpdateEvent(widget, area);
    QueueRelease();
    QCoreApplication::postEvent(TheUpdater(app), event);
}

}  // namespace

IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CPaintDC::CPaintDC(CWnd* wnd) : m_pWnd(wnd) {
    Attach(WindowContext(wnd, DcKind::Paint));
    m_ps.hdc = m_hDC;
    m_ps.fErase = FALSE;
    HDC__* dc = Checked(m_hDC);
    if (dc && dc->kind == DcKind::Paint && dc->image) m_ps.rcPaint = RECT{0, 0, dc->image->width(), dc->image->height()};
}

CPaintDC::~CPaintDC() {
    // Painting itself copies the picture to the screen afterwards.
    if (m_hDC) ::DeleteDC(Detach());
}

CClientDC::CClientDC(CWnd* wnd) : m_pWnd(wnd) { Attach(WindowContext(wnd, DcKind::Window)); }

CClientDC::~CClientDC() {
    if (m_hDC) ReleaseWindowContext(this, m_pWnd);
}

CWindowDC::CWindowDC(CWnd* wnd) : m_pWnd(wnd) { Attach(WindowContext(wnd, DcKind::Window)); }

CWindowDC::~CWindowDC() {
    if (m_hDC) ReleaseWindowContext(this, m_pWnd);
}
