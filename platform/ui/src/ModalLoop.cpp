#include "ModalLoop.h"

#include "HarnessState.h"
#include "WndState.h"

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
        QTimer::singleShot(0, &loop, [wnd, self, script, setupOnly, ended, cancel] {
            platform::test::DialogDriver driver(wnd);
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
        if (QuitPosted(&code)) break;
        loop.exec();
    }
    *loopSlot = nullptr;
}

void ExitModalLoop(void* loop) {
    if (loop) static_cast<QEventLoop*>(loop)->exit(0);
}

}  // namespace platform::ui
