// Message maps: each class keeps a static table of entries chained to its base class's table.
// The class library's macros (BEGIN_MESSAGE_MAP, ON_WM_TIMER(), ON_BN_CLICKED(id, &C::Fn), ...)
// expand to typed entries of that table; handlers are members of the class named in
// BEGIN_MESSAGE_MAP and are given as &Class::Member.
#pragma once

#include "UiTypes.h"

#include <vector>

// Builds the per-class dispatch tables. BEGIN_MESSAGE_MAP opens a static MessageMap, each ON_ line
// between it and END_MESSAGE_MAP adds one MessageEntry with its own trailing comma, and
// END_MESSAGE_MAP closes the braces and returns the table's address. An entry pairs its matching
// keys with a captureless lambda that casts the target back to the class, unpacks wParam and
// lParam and calls the handler. The entry's kind tells a dispatcher what to pass in lParam and how
// to read the result. The virtual GetMessageMap gives the table of the object's own class, and the
// base pointers lead on from there.
class CCmdTarget;
class CCmdUI;

#define afx_msg

// An entry with this code expects lParam to point to a CtlColorArgs, not the raw parameters of a
// colour message, so the sender has to pack them first.
constexpr UINT WM_CTLCOLOR = 0x0019;  // the one entry that stands for every WM_CTLCOLORxxx

// Codes of OnCmdMsg besides the WM_COMMAND notification codes.
constexpr UINT CN_COMMAND = 0;
// Update entries do not hold this value: their macros store 0 as message and code, and CmdEntry
// would cut this one to 0xFFFF anyway. EntryKind::UpdateUI is what marks them.
constexpr UINT CN_UPDATE_COMMAND_UI = static_cast<UINT>(-1);

namespace platform {

// The kind fixes the contract of MessageEntry::call: what the third argument points to and whether
// the returned value means anything. A macro whose lambda reads lParam in another way needs the
// matching kind.
enum class EntryKind : unsigned char {
    Message,     // call(target, wParam, lParam) -> result
    // The lambdas of this kind return 0 whatever the handler did, so that 0 must not be read as
    // "not handled".
    Command,     // call(target, id, extra); handled
    // FALSE means that the handler declined the command, even though the entry matched.
    CommandEx,   // call(target, id, extra) -> TRUE when handled
    UpdateUI,    // call(target, id, CCmdUI*)
};

// MsgEntry and CmdEntry fill this aggregate by position, so a change in the order of the fields
// has to be made in both of them too.
struct MessageEntry {
    // Update entries have 0 here.
    UINT message;  // window message, or WM_COMMAND / WM_NOTIFY (maybe + WM_REFLECT_BASE) for commands
    // CmdEntry keeps only the low half, so a full 32-bit notification code has to be masked the
    // same way before it is compared. Plain message entries have 0.
    UINT code;     // notification code (low 16 bits) for commands
    // First and last id are both included; the macros for a single id store it in both fields.
    // Plain message entries and reflected ones store 0.
    UINT firstId;
    UINT lastId;
    EntryKind kind;
    // A plain function pointer: the lambdas convert to it only because they capture nothing. The
    // handler's name is pasted into the lambda's body as text, not stored in the entry.
    LRESULT (*call)(CCmdTarget*, WPARAM, LPARAM);
};

struct MessageMap {
    // Filled by calling the base class's GetThisMessageMap while this table is being initialised,
    // so the base table is always complete before the derived one.
    const MessageMap* base;
    // Entries stand in the order in which the macros are written.
    std::vector<MessageEntry> entries;
};

// What a WM_NOTIFY entry receives in its extra argument.
struct NotifyArgs {
    // Points to the start of a record that may be larger, such as the grid's NM_GRIDVIEW or
    // GV_DISPINFO; the handler casts it according to the notification code.
    NMHDR* hdr;
    // The handler's answer to the sender goes through this pointer. The value that the entry's
    // call returns is separate and tells at most whether the notification was handled.
    LRESULT* result;
};
// What a WM_CTLCOLOR entry receives in lParam.
struct CtlColorArgs {
    // The handle is turned into a CDC pointer by the entry, just before the handler is called.
    HDC hdc;
    HWND control;
    UINT kind;  // CTLCOLOR_xxx
};

// Makes an entry that is matched by message alone, so code and ids stay 0.
inline MessageEntry MsgEntry(UINT message, LRESULT (*call)(CCmdTarget*, WPARAM, LPARAM)) {
    return MessageEntry{message, 0, 0, 0, EntryKind::Message, call};
}
// Makes an entry for commands, notifications and update requests, which are matched by id range
// and code as well.
inline MessageEntry CmdEntry(UINT message, UINT code, UINT first, UINT last, EntryKind kind,
                             LRESULT (*call)(CCmdTarget*, WPARAM, LPARAM)) {
    // The mask lets negative codes fit the 16-bit form: the grid's GVN_BEGINLABELEDIT is 0U - 145,
    // that is 0xFFFFFF6F, and is stored as 0xFF6F.
    return MessageEntry{message, code & 0xFFFF, first, last, kind, call};
}

}  // namespace platform

// GetThisMessageMap is protected so that a derived class's table can call it for its base pointer.
// The macro ends in a private section, so members declared after it are private unless a new
// access label follows.
#define DECLARE_MESSAGE_MAP()                                        \
protected:                                                           \
    static const platform::MessageMap* GetThisMessageMap();          \
    const platform::MessageMap* GetMessageMap() const override;      \
                                                                     \
private:

// ThisClass gives the ON_ macros the class, which they are not told themselves. As the lambdas
// stand inside a member function, they may call protected and private handlers. The table is a
// function-local static, built once at the first call. The two open braces are closed by
// END_MESSAGE_MAP, so only entries may stand between.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                          \
    const platform::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const platform::MessageMap* theClass::GetThisMessageMap() {                         \
        using ThisClass = theClass;                                                     \
        using TheBaseClass = baseClass;                                                 \
        static const platform::MessageMap messageMap{TheBaseClass::GetThisMessageMap(), {

// The first brace closes the list of entries, the second the MessageMap. A list without entries is
// valid and leaves just the link to the base table.
#define END_MESSAGE_MAP() \
    }};                   \
    return &messageMap;   \
    }

// The cast is not checked at run time. It holds because an entry belongs to a table of the
// target's own class or of one of its bases; calling it with another object would be undefined
// behaviour.
#define SUITE_MSG_T static_cast<ThisClass*>(t)
// The body has to return an LRESULT. Commas in it must stand inside parentheses, because braces
// and angle brackets do not keep the preprocessor from splitting the argument. The (void) casts
// silence warnings for parameters that a body leaves unused.
#define SUITE_MSG(msg, body) \
    platform::MsgEntry(msg, [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT { (void)t; (void)w; (void)l; body }),

// ------------------------------------------------------------------ window messages
#define ON_WM_CREATE() SUITE_MSG(WM_CREATE, return SUITE_MSG_T->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l));)
// Handlers are called by fixed name, so the class must declare or inherit an OnDestroy; otherwise
// the macro does not compile. The same goes for the other ON_WM_ macros.
#define ON_WM_DESTROY() SUITE_MSG(WM_DESTROY, SUITE_MSG_T->OnDestroy(); return 0;)
#define ON_WM_NCDESTROY() SUITE_MSG(WM_NCDESTROY, SUITE_MSG_T->OnNcDestroy(); return 0;)
// The coordinates are taken as signed 16-bit values, so a window left of or above the origin gives
// negative ones.
#define ON_WM_MOVE() SUITE_MSG(WM_MOVE, SUITE_MSG_T->OnMove(GET_X_LPARAM(l), GET_Y_LPARAM(l)); return 0;)
#define ON_WM_SIZE() \
    SUITE_MSG(WM_SIZE, SUITE_MSG_T->OnSize(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l)); return 0;)
// The handler gets the sender's own rectangle and changes the drag by writing to it; TRUE reports
// the message as processed.
#define ON_WM_SIZING() \
    SUITE_MSG(WM_SIZING, SUITE_MSG_T->OnSizing(static_cast<UINT>(w), reinterpret_cast<LPRECT>(l)); return TRUE;)
#define ON_WM_ACTIVATE()                                                                           \
    SUITE_MSG(WM_ACTIVATE, SUITE_MSG_T->OnActivate(LOWORD(w), CWnd::FromHandle(reinterpret_cast<HWND>(l)), \
                                                   static_cast<BOOL>(HIWORD(w)));                  \
              return 0;)
// wParam is the window that loses the focus; in ON_WM_KILLFOCUS it is the one that gains it.
#define ON_WM_SETFOCUS() \
    SUITE_MSG(WM_SETFOCUS, SUITE_MSG_T->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w))); return 0;)
#define ON_WM_KILLFOCUS() \
    SUITE_MSG(WM_KILLFOCUS, SUITE_MSG_T->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w))); return 0;)
#define ON_WM_ENABLE() SUITE_MSG(WM_ENABLE, SUITE_MSG_T->OnEnable(static_cast<BOOL>(w)); return 0;)
#define ON_WM_PAINT() SUITE_MSG(WM_PAINT, SUITE_MSG_T->OnPaint(); return 0;)
#define ON_WM_CLOSE() SUITE_MSG(WM_CLOSE, SUITE_MSG_T->OnClose(); return 0;)
// The handler's own result goes back: nonzero says that the background needs no more erasing.
#define ON_WM_ERASEBKGND() \
    SUITE_MSG(WM_ERASEBKGND, return SUITE_MSG_T->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(w)));)
#define ON_WM_SHOWWINDOW() \
    SUITE_MSG(WM_SHOWWINDOW, SUITE_MSG_T->OnShowWindow(static_cast<BOOL>(w), static_cast<UINT>(l)); return 0;)
#define ON_WM_SETCURSOR()                                                                              \
    SUITE_MSG(WM_SETCURSOR, return SUITE_MSG_T->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(w)), \
                                                            LOWORD(l), HIWORD(l));)
// The limits are changed in place through the pointer.
#define ON_WM_GETMINMAXINFO() \
    SUITE_MSG(WM_GETMINMAXINFO, SUITE_MSG_T->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l)); return 0;)
#define ON_WM_DRAWITEM()                                                                                    \
    SUITE_MSG(WM_DRAWITEM, SUITE_MSG_T->OnDrawItem(static_cast<int>(w), reinterpret_cast<LPDRAWITEMSTRUCT>(l)); \
              return TRUE;)
#define ON_WM_MEASUREITEM()                                                                                 \
    SUITE_MSG(WM_MEASUREITEM,                                                                               \
              SUITE_MSG_T->OnMeasureItem(static_cast<int>(w), reinterpret_cast<LPMEASUREITEMSTRUCT>(l)); return TRUE;)
// The low word of lParam is the repeat count, the high word the flags: 0x40000003 gives a count of
// 3 and flags 0x4000. For WM_CHAR and WM_SYSCHAR the first argument is a character code, for the
// other messages a virtual key.
#define SUITE_KEY_MSG(msg, fn) \
    SUITE_MSG(msg, SUITE_MSG_T->fn(static_cast<UINT>(w), LOWORD(l), HIWORD(l)); return 0;)
#define ON_WM_KEYDOWN() SUITE_KEY_MSG(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() SUITE_KEY_MSG(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() SUITE_KEY_MSG(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() SUITE_KEY_MSG(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() SUITE_KEY_MSG(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() SUITE_KEY_MSG(WM_SYSCHAR, OnSysChar)
#define ON_WM_TIMER() SUITE_MSG(WM_TIMER, SUITE_MSG_T->OnTimer(static_cast<UINT_PTR>(w)); return 0;)
// The position passes through short, so its sign is extended: 0xFFFF reaches a UINT parameter as
// 0xFFFFFFFF, which is -1 again when cast to int.
#define ON_WM_HSCROLL()                                                                        \
    SUITE_MSG(WM_HSCROLL, SUITE_MSG_T->OnHScroll(LOWORD(w), static_cast<short>(HIWORD(w)),     \
                                                 reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l)))); \
              return 0;)
#define ON_WM_VSCROLL()                                                                        \
    SUITE_MSG(WM_VSCROLL, SUITE_MSG_T->OnVScroll(LOWORD(w), static_cast<short>(HIWORD(w)),     \
                                                 reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l)))); \
              return 0;)
// The brush that the handler returns travels back as the LRESULT.
#define ON_WM_CTLCOLOR()                                                                              \
    SUITE_MSG(WM_CTLCOLOR, {                                                                          \
        auto* a = reinterpret_cast<platform::CtlColorArgs*>(l);                                       \
        return reinterpret_cast<LRESULT>(SUITE_MSG_T->OnCtlColor(CDC::FromHandle(a->hdc),             \
                                                                 CWnd::FromHandle(a->control), a->kind)); \
    })
// The signed coordinates matter while the mouse is captured and leaves the window: lParam
// 0x0005FFFE gives the point (-2, 5).
#define SUITE_MOUSE_MSG(msg, fn) \
    SUITE_MSG(msg, SUITE_MSG_T->fn(static_cast<UINT>(w), CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); return 0;)
#define ON_WM_MOUSEMOVE() SUITE_MOUSE_MSG(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() SUITE_MOUSE_MSG(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() SUITE_MOUSE_MSG(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() SUITE_MOUSE_MSG(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() SUITE_MOUSE_MSG(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() SUITE_MOUSE_MSG(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() SUITE_MOUSE_MSG(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() SUITE_MOUSE_MSG(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() SUITE_MOUSE_MSG(WM_MBUTTONUP, OnMButtonUp)
// Unlike the button and move messages, the wheel message carries a point in screen coordinates.
// Its delta is signed, and the handler's result is passed on.
#define ON_WM_MOUSEWHEEL()                                                                      \
    SUITE_MSG(WM_MOUSEWHEEL, return SUITE_MSG_T->OnMouseWheel(LOWORD(w), GET_WHEEL_DELTA_WPARAM(w), \
                                                              CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));)
#define ON_WM_MOUSELEAVE() SUITE_MSG(WM_MOUSELEAVE, SUITE_MSG_T->OnMouseLeave(); return 0;)
#define ON_WM_CAPTURECHANGED() \
    SUITE_MSG(WM_CAPTURECHANGED, SUITE_MSG_T->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(l))); return 0;)
// The point is in screen coordinates. A menu asked for by keyboard comes as lParam -1, which the
// signed extraction keeps as (-1, -1).
#define ON_WM_CONTEXTMENU()                                                                 \
    SUITE_MSG(WM_CONTEXTMENU, SUITE_MSG_T->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(w)), \
                                                         CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))); \
              return 0;)
#define ON_WM_NCHITTEST() \
    SUITE_MSG(WM_NCHITTEST, return SUITE_MSG_T->OnNcHitTest(CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l)));)
#define ON_WM_MOUSEACTIVATE()                                                                           \
    SUITE_MSG(WM_MOUSEACTIVATE, return SUITE_MSG_T->OnMouseActivate(CWnd::FromHandle(reinterpret_cast<HWND>(w)), \
                                                                    LOWORD(l), HIWORD(l));)
// The system uses the low four bits of the command itself, so handlers compare nID & 0xFFF0 with
// the SC_ values.
#define ON_WM_SYSCOMMAND() \
    SUITE_MSG(WM_SYSCOMMAND, SUITE_MSG_T->OnSysCommand(static_cast<UINT>(w), l); return 0;)
#define ON_WM_GETDLGCODE() SUITE_MSG(WM_GETDLGCODE, return SUITE_MSG_T->OnGetDlgCode();)

// A message of the program's own (WM_USER + n and the like): LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) SUITE_MSG(message, return (SUITE_MSG_T->*(memberFxn))(w, l);)

// ------------------------------------------------------------------ commands and notifications
#define SUITE_CMD(msg, code, first, last, kind, body)                                              \
    platform::CmdEntry(msg, code, first, last, platform::EntryKind::kind,                          \
                       [](CCmdTarget* t, WPARAM w, LPARAM l) -> LRESULT { (void)t; (void)w; (void)l; body }),

// The handler takes no arguments and the command counts as handled once it has run; a handler that
// may decline needs ON_COMMAND_EX.
#define ON_COMMAND(id, memberFxn) \
    SUITE_CMD(WM_COMMAND, CN_COMMAND, id, id, Command, (SUITE_MSG_T->*(memberFxn))(); return 0;)
#define ON_COMMAND_EX(id, memberFxn) \
    SUITE_CMD(WM_COMMAND, CN_COMMAND, id, id, CommandEx, return (SUITE_MSG_T->*(memberFxn))(static_cast<UINT>(w));)
// The handler receives the id so that it can tell the commands apart: with a range of 100 to 103,
// command 102 calls it with 102.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    SUITE_CMD(WM_COMMAND, CN_COMMAND, id, idLast, Command, (SUITE_MSG_T->*(memberFxn))(static_cast<UINT>(w)); \
              return 0;)
// The different kind lets one table hold this entry beside an ON_COMMAND for the same id.
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    SUITE_CMD(0, 0, id, id, UpdateUI, (SUITE_MSG_T->*(memberFxn))(reinterpret_cast<CCmdUI*>(l)); return 0;)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    SUITE_CMD(0, 0, id, idLast, UpdateUI, (SUITE_MSG_T->*(memberFxn))(reinterpret_cast<CCmdUI*>(l)); return 0;)
// The sender is not passed on, so one handler that serves several controls needs ON_CONTROL_RANGE,
// which hands over the id.
#define ON_CONTROL(code, id, memberFxn) \
    SUITE_CMD(WM_COMMAND, code, id, id, Command, (SUITE_MSG_T->*(memberFxn))(); return 0;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                              \
    SUITE_CMD(WM_COMMAND, code, id, idLast, Command, (SUITE_MSG_T->*(memberFxn))(static_cast<UINT>(w)); \
              return 0;)
// The handler returns nothing; it answers by writing to *result, for example a negative value to
// refuse an edit that the grid is about to begin.
#define ON_NOTIFY(code, id, memberFxn)                                                             \
    SUITE_CMD(WM_NOTIFY, code, id, id, Command, {                                                  \
        auto* a = reinterpret_cast<platform::NotifyArgs*>(l);                                      \
        (SUITE_MSG_T->*(memberFxn))(a->hdr, a->result);                                            \
        return 0;                                                                                  \
    })
// The control's id comes first, before the two arguments of a plain ON_NOTIFY handler.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                               \
    SUITE_CMD(WM_NOTIFY, code, id, idLast, Command, {                                              \
        auto* a = reinterpret_cast<platform::NotifyArgs*>(l);                                      \
        (SUITE_MSG_T->*(memberFxn))(static_cast<UINT>(w), a->hdr, a->result);                      \
        return 0;                                                                                  \
    })
// The BOOL returned here tells whether the notification was handled; the answer to the sender
// still goes through *result.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                          \
    SUITE_CMD(WM_NOTIFY, code, id, id, CommandEx, {                                                \
        auto* a = reinterpret_cast<platform::NotifyArgs*>(l);                                      \
        return (SUITE_MSG_T->*(memberFxn))(static_cast<UINT>(w), a->hdr, a->result);              \
    })
// Notifications handled by the control that sent them, before (and instead of) its parent.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    SUITE_CMD(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, Command, (SUITE_MSG_T->*(memberFxn))(); return 0;)
// By returning FALSE a control can look at its own notification and still report it as not
// handled.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    SUITE_CMD(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, CommandEx, return (SUITE_MSG_T->*(memberFxn))();)
// WM_REFLECT_BASE keeps a control's own notifications apart from those its children send it as
// plain WM_NOTIFY. The target is the sender, so no id is needed.
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                         \
    SUITE_CMD(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, Command, {                                  \
        auto* a = reinterpret_cast<platform::NotifyArgs*>(l);                                      \
        (SUITE_MSG_T->*(memberFxn))(a->hdr, a->result);                                            \
        return 0;                                                                                  \
    })
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                      \
    SUITE_CMD(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, CommandEx, {                                \
        auto* a = reinterpret_cast<platform::NotifyArgs*>(l);                                      \
        return (SUITE_MSG_T->*(memberFxn))(a->hdr, a->result);                                     \
    })
// Calls CtlColor, not OnCtlColor, and passes no control, because the target is the control being
// coloured.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    SUITE_MSG(WM_REFLECT_BASE + WM_CTLCOLOR, {                                                     \
        auto* a = reinterpret_cast<platform::CtlColorArgs*>(l);                                    \
        return reinterpret_cast<LRESULT>(SUITE_MSG_T->CtlColor(CDC::FromHandle(a->hdc), a->kind)); \
    })

// BN_CLICKED is 0, the same as CN_COMMAND, so this gives the same entry as ON_COMMAND with that
// id.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
// EN_UPDATE is sent before the edit shows the changed text, EN_CHANGE after it.
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_EN_HSCROLL(id, memberFxn) ON_CONTROL(EN_HSCROLL, id, memberFxn)
#define ON_EN_VSCROLL(id, memberFxn) ON_CONTROL(EN_VSCROLL, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
// The list box and combo box codes share numbers (both SELCHANGE codes are 1), so only the
// control's id keeps such entries apart.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
// STN_CLICKED is 0 as well, so a static control and a command must not share an id in one table.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)
