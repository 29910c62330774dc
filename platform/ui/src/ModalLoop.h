// The modal loop shared by dialogs and property sheets: runs until the window ends, gives the
// harness's script its turn, and cancels at once when nobody can answer.
#pragma once

#include "Wnd.h"

#include <functional>

namespace platform::ui {

// loopSlot receives the running loop (for ending it); ended is set by the window's end;
// cancel ends the window as Cancel would. Returns when ended (or the program quits).
void RunModalLoop(CWnd* wnd, void** loopSlot, const bool* ended, const CString& label,
                  const std::function<void()>& cancel);
// Ends a loop that RunModalLoop runs.
void ExitModalLoop(void* loop);

}  // namespace platform::ui
