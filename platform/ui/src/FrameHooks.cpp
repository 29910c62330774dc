// What frames need of the toolkit's events: files dropped on windows that accept them (as
// WM_DROPFILES), the program's activity that calls for an idle pass, and the keyboard state.
#include "FramePrivate.h"

#include "HarnessState.h"
#include "MenuPrivate.h"
#include "WndState.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <cstring>

using namespace platform::ui;
using platform::test::CommonDialogKind;

namespace {

// The window that takes files dropped on a widget: the nearest window at or above it that
// accepts files.
WndState* DropTarget(QWidget* w) {
    // The climb goes through child windows only and ends at the top-level window; its owner is not
    // asked.
    for (WndState* st = StateOfWidget(w); st; st = st->isChild() ? StateOf(st->parent) : nullptr)
        if (st->exStyle & WS_EX_ACCEPTFILES) return st;
    return nullptr;
}

// Links that are no local files are left out, so a drag of web addresses alone gives an empty list
// and is refused by the filter.
std::vector<std::string> LocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile().toUtf8().constData());
    return files;
}

// Sits on the application object and so sees the events of its widgets. True is returned only for
// drags and drops it takes over; for the rest it just watches and lets the widget have the event.
class FrameHooks : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        switch (e->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* w = qobject_cast<QWidget*>(o);
            auto* d = static_cast<QDropEvent*>(e);
            // Accepted already while dragging, because Qt sends no drop to a widget that did not
            // accept the drag.
            if (!w || !DropTarget(w) || LocalFiles(d->mimeData()).empty()) return false;
            d->setDropAction(Qt::CopyAction);
            d->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* w = qobject_cast<QWidget*>(o);
            auto* d = static_cast<QDropEvent*>(e);
            WndState* st = w ? DropTarget(w) : nullptr;
            std::vector<std::string> files = LocalFiles(d->mimeData());
            if (!st || files.empty() || !st->widget) return false;
            auto* drop = new HDROP__;
            drop->files = files;
            // The position is relative to the widget hit, but the receiver expects its own client
            // coordinates, so the point goes by way of the screen.
            QPoint p = st->widget->mapFromGlobal(w->mapToGlobal(d->position().toPoint()));
            drop->point = POINT{p.x(), p.y()};
            // The platform posts the message; the receiver ends the handle with DragFinish.
            if (!::PostMessage(st->handle, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) delete drop;
            d->setDropAction(Qt::CopyAction);
            d->accept();
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::WindowActivate:
            RequestIdleUpdate();
            return false;
        default:
            // Posted window messages are the layer's own events.
            if (e->type() >= QEvent::User) RequestIdleUpdate();
            return false;
        }
    }
};

}  // namespace

namespace platform::ui {

// The flag is set only once an application object exists, so a call made too early has no effect
// and can be repeated.
void InstallFrameHooks() {
    static bool installed = false;
    if (installed || !qApp) return;
    installed = true;
    qApp->installEventFilter(new FrameHooks);
    InstallKeyStateFilter();
}

void ResetMenuHarness();

void ResetFrameHarness() { ResetMenuHarness(); }

}  // namespace platform::ui

// With index 0xFFFFFFFF the number of files is returned, without a buffer the length of the name
// in bytes, else the bytes copied, the closing zero not counted.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch) {
    if (!hDrop) return 0;
    if (iFile == 0xFFFFFFFFu) return static_cast<UINT>(hDrop->files.size());
    if (iFile >= hDrop->files.size()) return 0;
    const std::string& f = hDrop->files[iFile];
    if (!lpszFile || cch == 0) return static_cast<UINT>(f.size());
    // One byte is kept for the closing zero: a name of 10 bytes into a buffer of 6 gives 5 bytes.
    UINT n = std::min<UINT>(static_cast<UINT>(f.size()), cch - 1);
    std::memcpy(lpszFile, f.data(), n);
    lpszFile[n] = 0;
    return n;
}

BOOL DragQueryPoint(HDROP hDrop, POINT* lppt) {
    if (!hDrop || !lppt) return FALSE;
    *lppt = hDrop->point;
    return TRUE;
}

void DragFinish(HDROP hDrop) { delete hDrop; }

namespace platform::test {

void QueuePrintDialogAnswer(const std::string& printer, int fromPage, int toPage) {
    QueuedCommonAnswer a;
    a.kind = CommonDialogKind::Print;
    a.cancel = false;
    // The printer's name travels as the only entry of paths.
    a.paths = {printer};
    a.fromPage = fromPage;
    a.toPage = toPage;
    QueueCommonAnswer(a);
}

void QueuePrintDialogCancel() {
    QueuedCommonAnswer a;
    a.kind = CommonDialogKind::Print;
    a.cancel = true;
    QueueCommonAnswer(a);
}

void DropFiles(CWnd* wnd, const std::vector<std::string>& paths, POINT client) {
    WndState* st = wnd ? wnd->m_pState : nullptr;
    if (!st || !st->widget) return;
    // Pending events run first, so that layout has settled before the widget under the point is
    // looked up.
    Pump();
    QWidget* host = st->widget;
    QPoint at(client.x, client.y);
    QWidget* target = host->childAt(at);
    if (!target) target = host;
    // As the desktop does, the drop goes to the nearest widget that takes drops.
    QWidget* w = target;
    while (w && !w->acceptDrops()) w = w->parentWidget();
    if (!w) return;
    QPointF local = w->mapFromGlobal(host->mapToGlobal(at));
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    QDragEnterEvent enter(local.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    // As with a real drag, a refused enter means that no drop follows.
    if (!enter.isAccepted()) return;
    QDropEvent drop(local, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    // WM_DROPFILES is only posted by the filter; this lets the window handle it before the call
    // returns.
    Pump();
}

}  // namespace platform::test
