// Top-level windows found by their titles and WM_COPYDATA, also between programs.
//
// Every top-level window with a title listens for copy-data messages on a local socket named
// after its title (CopyDataLink.h); the first window of a title holds it, and it passes to the
// next window of that title when the first closes or is renamed. FindWindow finds windows of
// this program directly and other programs' windows through their sockets. SendMessage of
// WM_COPYDATA to another program's window waits (5 s at most) until that window's handler has
// run there and returns its result; the sender's own windows keep receiving copy-data messages
// meanwhile. Other messages and PostMessage do not cross programs (they give 0 and FALSE).
#pragma once

#include "MessageMap.h"
#include "Wnd.h"

using ULONG_PTR = std::uintptr_t;
using PVOID = void*;

constexpr UINT WM_COPYDATA = 0x004A;

struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    DWORD cbData;
    PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

// BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct). pWnd is null for a message from
// another program (its windows have no handle here).
#define ON_WM_COPYDATA()                                                                                  \
    SUITE_MSG(WM_COPYDATA, return SUITE_MSG_T->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(w)),    \
                                                          reinterpret_cast<COPYDATASTRUCT*>(l));)

// A top-level window of that title (the class name, when given, must match for windows of this
// program and is not looked at for other programs' windows); null when none exists.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);
inline HWND FindWindowA(LPCSTR lpClassName, LPCSTR lpWindowName) { return FindWindow(lpClassName, lpWindowName); }

namespace platform {
// How long a copy-data message to another program waits for its answer (default 5000 ms).
void SetCopyDataTimeout(DWORD milliseconds);
// Whether the handle stands for another program's window found by FindWindow.
bool IsForeignWindow(HWND hWnd);
}  // namespace platform

namespace platform::ui {
// Hooks of the window core: a top-level window got a title, or is gone.
void TopLevelTitleChanged(HWND hWnd, const CString& title);
void TopLevelDestroyed(HWND hWnd);
// SendMessage to another program's window.
LRESULT SendToForeignWindow(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace platform::ui
