/*
 * Holds a caller in a nested event loop until its window has ended, and keeps an owner window
 * disabled while a dialog is up. A script or an automatic cancel is queued before the loop starts,
 * so that it runs inside it. An exit from the loop is only a wake-up: the loop starts again unless
 * the window has ended or a quit is posted. ModalOwner works by scope, enabling the window before
 * it returns the focus.
 */
#include "ModalLoop.h"

#include "HarnessState.h"
#include "WndState.h"

#include "App.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform::ui {

bool QuitPosted(int* code);

void RunModalLoop(CWnd* wnd, void** loopSlot, const bool* ended, const CString& label,
                  const std::function<void()>& cancel) {
    HWND self = wnd->m_hWnd;
    QEventLoop loop;
    *loopSlot = &loop;
    platform::test::DialogScript script;
    bool setupOnly = false;
    if (TakeDialogScript(&script, &setupOnly)) {
        NoteModalDialog(label, true);
        // With the loop as context, the call is dropped if the loop is destroyed before the timer
        // fires.
        QTimer::singleShot(0, &loop, [wnd, self, script, setupOnly, ended, cancel] {
            platform::test::DialogDriver driver(wnd, ended);
            script(driver);
            if (StateOf(self) && !*ended && !setupOnly) {
                NoteScriptLeftDialogOpen();
                cancel();
            }
        });
    } else if (NonInteractive()) {
        // Nobody can answer a dialog here: it is cancelled and the record says so.
        NoteModalDialog(label, false);
        QTimer::singleShot(0, &loop, [self, ended, cancel] {
            if (StateOf(self) && !*ended) cancel();
        });
    } else {
        NoteModalDialog(label, true);
    }
    while (!*ended && StateOf(self)) {
        int code = 0;
        // Exiting has no effect on a loop that is not yet running, so an earlier quit is caught
        // here.
        if (QuitPosted(&code)) break;
        loop.exec();
    }
    *loopSlot = nullptr;
}

void ExitModalLoop(void* loop) {
    if (loop) static_cast<QEventLoop*>(loop)->exit(0);
}

ModalOwner::ModalOwner(HWND owner, bool mainWhenNone) {
    CWnd* wnd = CWnd::FromHandle(owner);
    if (!wnd && mainWhenNone) wnd = AfxGetMainWnd();
    if (wnd) wnd = wnd->GetTopLevelParent();
    if (!wnd || !wnd->IsWindow()) return;
    m_top = wnd->m_hWnd;
    // Read before the window is disabled, because disabling moves the focus.
    QWidget* focus = QApplication::focusWidget();
    if (focus && Widget() && Widget()->isAncestorOf(focus)) m_focus = focus;
    // A window that was already disabled stays so afterwards: m_disabled remains false and the
    // destructor leaves it alone.
    if (wnd->IsWindowEnabled()) {
        wnd->EnableWindow(FALSE);
        m_disabled = true;
    }
}

ModalOwner::~ModalOwner() {
    CWnd* wnd = CWnd::FromHandle(m_top);
    if (!wnd || !m_disabled) return;
    wnd->EnableWindow(TRUE);
    // Disabling took the focus away; the window has it back where it was when it is active again.
    if (m_focus && m_focus->isVisible() && m_focus->isEnabled()) m_focus->setFocus(Qt::OtherFocusReason);
}

QWidget* ModalOwner::Widget() const {
    WndState* st = StateOf(m_top);
    return st && st->top() ? st->top()->window() : nullptr;
}

}  // namespace platform::ui
