// The layer's record of one window: its handle, widget, styles, timers and backing image, and
// the dispatch of messages from Qt events into CWnd::WindowProc.
#pragma once

#include "Wnd.h"

#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QTimer;
class QCursor;
class QIcon;

namespace platform::ui {

using Fn = std::function<void()>;

// What kind of widget stands behind a window.
enum class Kind {
    Generic,
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    OwnerDrawButton,
    Static,
    Edit,
    ComboBox,
    ListBox,
    ScrollBar,
    ListView,
    Tab,
    Spin,
    Slider,
    Progress,
    DateTime,
};

struct TimerRec {
    QTimer* timer = nullptr;
    TIMERPROC proc = nullptr;
};

struct WndState {
    CWnd* wnd = nullptr;          // the object handling the window's messages
    bool wndOwnedByLayer = false; // a stand-in object the layer made; deleted with the window
    HWND handle = nullptr;
    QPointer<QWidget> widget;     // client area
    QPointer<QWidget> frame;      // outer window when the layer draws a border; else null
    Kind kind = Kind::Generic;
    CString className;
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;        // parent of a child window
    HWND owner = nullptr;         // owner of a top-level window
    std::vector<HWND> children;   // in z-order from the top (creation order)
    WNDPROC classProc = nullptr;  // procedure of a registered class
    bool hasBackground = false;
    COLORREF background = 0;
    HCURSOR classCursor = nullptr;
    CString text;                 // caption of windows whose widget keeps no text of its own
    HFONT font = nullptr;
    CFont* fontObject = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    HMENU menu = nullptr;         // menu bar of a top-level window
    HMENU templateMenu = nullptr; // a dialog template's menu: destroyed with the window while shown
    LONG_PTR userData = 0;
    bool destroying = false;
    bool creating = false;
    bool redraw = true;
    bool trackLeave = false;
    int notifySuppressed = 0;     // >0 while the layer itself changes a control
    QImage backing;
    QRegion invalid;
    bool eraseWanted = false;
    QRegion paintRegion;
    std::map<UINT_PTR, TimerRec> timers;
    SCROLLINFO scroll[2] = {{sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0},
                            {sizeof(SCROLLINFO), SIF_ALL, 0, 100, 0, 0, 0}};
    void* controlData = nullptr;  // per-kind data of the control code
    std::function<void()> freeControlData;

    QWidget* top() const { return frame ? frame.data() : widget.data(); }
    bool isChild() const { return (style & WS_CHILD) != 0; }
};

// Mixin of every widget the layer makes: the window it stands for.
class WidgetHook {
public:
    WndState* hookState = nullptr;
    bool hookIsFrame = false;
    virtual ~WidgetHook() = default;
};

// The object of a window made from a registered class with its own procedure and no class of
// the program's: every message goes to that procedure, as it would without the class library.
class RawProcWnd : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// Registry
WndState* StateOf(HWND hWnd);
inline WndState* StateOf(const CWnd* wnd) { return wnd ? wnd->m_pState : nullptr; }
WndState* StateOfWidget(const QWidget* widget);  // nearest window at or above the widget
HWND NewHandle(WndState* st);
void ForgetHandle(HWND hWnd);
std::vector<WndState*> AllWindows();
std::vector<WndState*> TopLevelWindows();  // in z-order from the top
// Releases the mouse when the window or one of its children holds it (the window is hidden,
// disabled under a modal window, or loses the focus: the clicks belong elsewhere).
void ReleaseCaptureWithin(WndState* st);

// Dispatch of one message to the window's object; qtDefault is the widget's own handling of the
// Qt event the message came from, run when the message reaches DefWindowProc.
LRESULT Dispatch(WndState* st, UINT message, WPARAM wParam, LPARAM lParam,
                 const std::function<void()>* qtDefault = nullptr);
// The message being dispatched on this thread (the innermost one); null outside dispatch.
const MSG* LastDispatchedMessage();
// Runs the Qt default of the message being dispatched to hWnd, if it has one and it has not run.
bool RunQtDefault(HWND hWnd, UINT message);
// Input messages pass the pre-translation chain first (dialog keys, accelerators).
BOOL PreTranslateInput(MSG* msg);
// Notification from a control to its parent (WM_COMMAND with the control's id).
void NotifyParent(WndState* st, UINT code);
LRESULT NotifyParentEx(WndState* st, NMHDR* hdr);

// The window whose control notifications are ignored while its data exchange runs.
HWND& LockoutNotifyWindow();

// Geometry helpers
QRect ToQRect(const RECT& r);
RECT ToRect(const QRect& r);
// Qt parent widget for a new window of the given parent/owner.
QWidget* ClientWidget(HWND hWnd);

// Painting of windows drawn by their own code (generic windows and owner-drawn controls).
void EnsureBacking(WndState* st);
void PaintFromBacking(QWidget* widget, WndState* st, const QRect& exposed);
bool WantsOwnPainting(WndState* st);
void InvalidateState(WndState* st, const QRect& rect, bool erase);

// Cursors
void ApplyCursorTo(QWidget* widget);
void NoteMouseWidget(QWidget* widget);
void NoteMousePosition(const QPoint& global);
QCursor CursorOf(HCURSOR h);
QIcon IconOf(HICON h);

// System colours as Qt colours.
QColor SysQColor(int index);
QColor QtColorOf(COLORREF c);
COLORREF ColorRefOf(const QColor& c);

// Timers
void KillAllTimers(WndState* st);

// Destruction of a window tree (messages, timers, handles, widgets).
void DestroyTree(WndState* st);

// The runtime must exist before widgets; every creation path calls this.
void EnsureRuntime();
void InstallResourceHooks();

}  // namespace platform::ui
