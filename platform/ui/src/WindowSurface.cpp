// The backing picture of a window, shared with the device contexts that draw into it.
#include "WindowSurface.h"

#include "DcPrivate.h"
#include "WndState.h"

#include <QCoreApplication>
#include <QPainter>
#include <QThread>

namespace platform::ui {

QImage* WindowBackingImage(CWnd* wnd) {
    WndState* st = StateOf(wnd);
    if (!st || !st->widget) return nullptr;
    // Only the window's own thread sizes the image; another thread draws on it as it is.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        DeviceLock lock(&st->backing);
        return st->backing.isNull() ? nullptr : &st->backing;
    }
    EnsureBacking(st);
    if (!WantsOwnPainting(st)) {
        // A control the toolkit draws: its picture is what it shows now (for reading pixels).
        ReleaseDevicePainters(&st->backing);
        st->backing.fill(Qt::white);
        st->widget->render(&st->backing, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return &st->backing;
}

void WindowUpdated(CWnd* wnd, const QRect& changed) {
    WndState* st = StateOf(wnd);
    if (!st || !st->widget || !st->paintRegion.isEmpty()) return;
    st->widget->update(changed);
}

QWidget* WindowWidget(CWnd* wnd) {
    WndState* st = StateOf(wnd);
    return st ? st->widget.data() : nullptr;
}

}  // namespace platform::ui
