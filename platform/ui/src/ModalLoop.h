// The modal loop shared by dialogs and property sheets: runs until the window ends, gives the
// harness's script its turn, and cancels at once when nobody can answer.
#pragma once

#include "Wnd.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace platform::ui {

// loopSlot receives the running loop (for ending it); ended is set by the window's end;
// cancel ends the window as Cancel would. Returns when ended (or the program quits).
void RunModalLoop(CWnd* wnd, void** loopSlot, const bool* ended, const CString& label,
                  const std::function<void()>& cancel);
// Ends a loop that RunModalLoop runs.
void ExitModalLoop(void* loop);

// The owner of a dialog the toolkit shows (file, folder, colour, font and print dialogs, message
// boxes): the top-level window of the given one (of the main window when none is given and
// `mainWhenNone`), disabled while the dialog is up as the platform disables it, so that nothing
// beneath takes clicks or keys, and given back its focus afterwards. Made before the dialog, whose
// parent widget it gives.
class ModalOwner {
public:
    ModalOwner(HWND owner, bool mainWhenNone);
    ~ModalOwner();
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

    QWidget* Widget() const;

private:
    HWND m_top = nullptr;
    bool m_disabled = false;
    QPointer<QWidget> m_focus;
};

}  // namespace platform::ui
