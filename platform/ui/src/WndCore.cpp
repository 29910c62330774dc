// Handles, message dispatch, message maps and command routing.
#include "ControlHooks.h"
#include "MenuPrivate.h"
#include "WndState.h"
#include "App.h"
#include "Dc.h"
#include "UiRuntime.h"
#include "DateTime.h"
#include "LayerTexts.h"

#include <QApplication>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace platform::ui {
namespace {
// The lock covers the handle table and the counter, not the WndState objects. StateOf releases it
// before returning, so its pointer is good only until something destroys that window.
std::mutex g_registryLock;
// NewHandle adds an entry and ForgetHandle removes it, so a handle kept past the end of its window
// is looked up as null. Code that runs handlers relies on this to learn whether a window survived
// them.
std::unordered_map<UINT_PTR, WndState*> g_windows;
// Handles step by 4 and are not given out again: 0x10000, then 0x10004, 0x10008. Sorting by handle
// therefore gives the order of creation.
UINT_PTR g_nextHandle = 0x10000;

// One record for each Dispatch in progress. It lives in the stack frame of Dispatch, and the list
// below holds just its address.
struct MsgContext {
    MSG msg;
    // Borrowed from the caller of Dispatch, so the callable must outlive that call. Null means
    // that there is no Qt behaviour to fall back on.
    const Fn* qtDefault;
    bool qtDone;
};
// Nested dispatches stack up here with the innermost at the back. Each thread has its own stack,
// so a search never meets messages of another thread.
thread_local std::vector<MsgContext*> t_contexts;
// While this names a window, its OnCommand and OnNotify swallow what its controls report. Null
// switches the lockout off.
HWND g_lockout = nullptr;
}  // namespace

HWND& LockoutNotifyWindow() { return g_lockout; }

void InstallInputFilter();
void InstallFrameHooks();
// CWnd::CreateEx calls this for each window it makes, so the steps must bear being run again and
// again.
void EnsureRuntime() {
    platform::EnsureUiRuntime();
    InstallInputFilter();
    InstallResourceHooks();
    InstallFrameHooks();
    FollowLayerLanguage();
}

WndState* StateOf(HWND hWnd) {
    if (!hWnd) return nullptr;
    std::lock_guard<std::mutex> l(g_registryLock);
    auto it = g_windows.find(reinterpret_cast<UINT_PTR>(hWnd));
    return it == g_windows.end() ? nullptr : it->second;
}

// Climbs from a widget nested inside a control to the nearest one tied to a window. DestroyTree
// clears hookState, so a widget that is merely waiting for its deletion is passed over.
WndState* StateOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        auto* hook = dynamic_cast<const WidgetHook*>(w);
        if (hook && hook->hookState) return hook->hookState;
    }
    return nullptr;
}

HWND NewHandle(WndState* st) {
    std::lock_guard<std::mutex> l(g_registryLock);
    UINT_PTR h = g_nextHandle;
    g_nextHandle += 4;
    g_windows[h] = st;
    st->handle = reinterpret_cast<HWND>(h);
    return st->handle;
}

void ForgetHandle(HWND hWnd) {
    std::lock_guard<std::mutex> l(g_registryLock);
    g_windows.erase(reinterpret_cast<UINT_PTR>(hWnd));
}

// The result is a snapshot. A handler run while walking it can destroy windows further on, so a
// caller that dispatches should look each handle up again.
std::vector<WndState*> AllWindows() {
    std::lock_guard<std::mutex> l(g_registryLock);
    std::vector<WndState*> all;
    all.reserve(g_windows.size());
    for (auto& [h, st] : g_windows) all.push_back(st);
    // The hash map has no useful order of its own; the sort makes the result repeatable.
    std::sort(all.begin(), all.end(), [](WndState* a, WndState* b) { return a->handle < b->handle; });
    return all;
}

// Sends a message straight to the window's object and records it for as long as the handler runs.
// Default and ReflectLastMsg read that record, so a handler called without going through here has
// no current message to fall back on.
LRESULT Dispatch(WndState* st, UINT message, WPARAM wParam, LPARAM lParam, const Fn* qtDefault) {
    // DestroyTree clears wnd before it frees the state, and a window in that condition answers 0.
    if (!st || !st->wnd) return 0;
    MsgContext ctx{MSG{st->handle, message, wParam, lParam, GetTickCount(), POINT{0, 0}}, qtDefault, false};
    t_contexts.push_back(&ctx);
    // The destructor takes the record off even when a handler throws, so the list never keeps the
    // address of a dead stack frame.
    struct Pop {
        ~Pop() { t_contexts.pop_back(); }
    } pop;
    HWND h = st->handle;
    CWnd* wnd = st->wnd;
    // The handler may destroy the window and free st, which is why nothing after this call reads
    // it.
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    (void)h;
    return r;
}

// Runs the Qt behaviour that came with the message being handled and tells whether it did. Only
// the innermost record of this window counts: if a paint handler sends the same window another
// message, a request for the paint default during that inner message is refused.
bool RunQtDefault(HWND hWnd, UINT message) {
    for (auto it = t_contexts.rbegin(); it != t_contexts.rend(); ++it) {
        MsgContext* c = *it;
        if (c->msg.hwnd != hWnd) continue;
        if (c->msg.message != message || !c->qtDefault || c->qtDone) return false;
        // Marked before the call, so a default that leads back here does not run a second time.
        c->qtDone = true;
        (*c->qtDefault)();
        return true;
    }
    return false;
}

// The pointer leads into the stack frame of a running Dispatch and dies when that call returns.
const MSG* LastDispatchedMessage() { return t_contexts.empty() ? nullptr : &t_contexts.back()->msg; }

// Skips nested messages to other windows. If a parent handling WM_HSCROLL sends something to its
// child, the parent's current message is still WM_HSCROLL.
const MSG* CurrentMessageOf(HWND hWnd) {
    for (auto it = t_contexts.rbegin(); it != t_contexts.rend(); ++it)
        if ((*it)->msg.hwnd == hWnd) return &(*it)->msg;
    return nullptr;
}

// Reports a control's event to its parent, or to its owner if it has no parent. The id goes in the
// low word and the code in the high word: id 5 with code 1 gives 0x00010005.
void NotifyParent(WndState* st, UINT code) {
    // notifySuppressed is a count rather than a flag, so suppressed sections can nest and reports
    // resume when the last one ends.
    if (!st || st->notifySuppressed > 0 || st->creating) return;
    WndState* parent = StateOf(st->parent ? st->parent : st->owner);
    if (!parent) return;
    Dispatch(parent, WM_COMMAND, MAKEWPARAM(st->id, code), reinterpret_cast<LPARAM>(st->handle));
}

// Works like NotifyParent but hands back the parent's answer. The caller fills in the code; the
// sender's handle and id are written here, so whatever the caller put in them is lost.
LRESULT NotifyParentEx(WndState* st, NMHDR* hdr) {
    if (!st || st->notifySuppressed > 0 || st->creating) return 0;
    WndState* parent = StateOf(st->parent ? st->parent : st->owner);
    if (!parent) return 0;
    hdr->hwndFrom = st->handle;
    hdr->idFrom = st->id;
    return Dispatch(parent, WM_NOTIFY, st->id, reinterpret_cast<LPARAM>(hdr));
}

QRect ToQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }
// QRect::right() is one less than left plus width, while the right edge of a RECT lies outside it.
// Left 10 and width 20 must give right 30, not 29, so the width is added instead.
RECT ToRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

QWidget* ClientWidget(HWND hWnd) {
    WndState* st = StateOf(hWnd);
    return st ? st->widget.data() : nullptr;
}

}  // namespace platform::ui

using namespace platform::ui;

// ------------------------------------------------------------------ CCmdTarget

CRuntimeClass* CCmdTarget::_GetBaseClass() { return RUNTIME_CLASS(CObject); }
CRuntimeClass CCmdTarget::classCCmdTarget = {"CCmdTarget", static_cast<int>(sizeof(CCmdTarget)), 0xFFFF, nullptr,
                                             &CCmdTarget::_GetBaseClass};
CRuntimeClass* CCmdTarget::GetRuntimeClass() const { return RUNTIME_CLASS(CCmdTarget); }

// The end of each map chain: no base and no entries, so the searches that follow base stop here.
const platform::MessageMap* CCmdTarget::GetThisMessageMap() {
    static const platform::MessageMap map{nullptr, {}};
    return &map;
}
const platform::MessageMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

// Looks for a handler in this object's own maps and returns TRUE when one settles the matter.
// FALSE tells the caller that it may try another target.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (static_cast<UINT>(nCode) == CN_UPDATE_COMMAND_UI) {
        // The search begins with the most derived class and takes the first match, so a derived
        // class's entry hides one for the same id in its base.
        for (const platform::MessageMap* map = GetMessageMap(); map; map = map->base)
            for (const auto& e : map->entries)
                if (e.kind == platform::EntryKind::UpdateUI && nID >= e.firstId && nID <= e.lastId) {
                    // A handler that calls ContinueRouting lets the next target decide.
                    auto* ui = static_cast<CCmdUI*>(pExtra);
                    // Cleared before the handler runs, so that finding it set afterwards can only
                    // mean that this handler asked to continue.
                    if (ui) ui->m_bContinueRouting = FALSE;
                    e.call(this, nID, reinterpret_cast<LPARAM>(pExtra));
                    if (!ui) return TRUE;
                    BOOL decided = !ui->m_bContinueRouting;
                    // Cleared again so that the request does not leak into the next target's turn.
                    ui->m_bContinueRouting = FALSE;
                    return decided;
                }
        return FALSE;
    }
    // nCode packs two values: the message in the high word and the notification code in the low
    // word. OnNotify puts WM_NOTIFY in the high word, while a plain command code leaves it zero
    // and is taken as WM_COMMAND.
    UINT message = HIWORD(static_cast<UINT>(nCode));
    UINT code = LOWORD(static_cast<UINT>(nCode));
    if (message == 0) message = WM_COMMAND;
    for (const platform::MessageMap* map = GetMessageMap(); map; map = map->base)
        for (const auto& e : map->entries) {
            if (e.kind != platform::EntryKind::Command && e.kind != platform::EntryKind::CommandEx) continue;
            if (e.message != message || e.code != code || nID < e.firstId || nID > e.lastId) continue;
            // With handler information asked for, the handler is only looked up, not run.
            if (pHandlerInfo) return TRUE;
            LRESULT r = e.call(this, nID, reinterpret_cast<LPARAM>(pExtra));
            // A Command handler ends the search whatever it returns. A CommandEx handler that
            // returns 0 makes this FALSE, so the command counts as not handled here, and later
            // entries of this object are not tried.
            return e.kind == platform::EntryKind::Command ? TRUE : static_cast<BOOL>(r != 0);
        }
    return FALSE;
}

// Qt keeps override cursors on a stack, so nested begin and end calls must pair up.
void CCmdTarget::BeginWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void CCmdTarget::EndWaitCursor() {
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}
void CCmdTarget::RestoreWaitCursor() {}

// ------------------------------------------------------------------ CCmdUI

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        // A pop-up is not enabled through the item that opens it.
        if (m_pSubMenu) return;
        // m_nIndex is a position within the menu, not a command id, hence MF_BYPOSITION here and
        // in the other menu calls.
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // A control that loses its enabling gives the focus on first.
        if (!bOn && CWnd::GetFocus() == m_pOther)
            if (CWnd* parent = m_pOther->GetParent())
                if (CWnd* next = parent->GetNextDlgTabItem(m_pOther); next && next != m_pOther) next->SetFocus();
        m_pOther->EnableWindow(bOn);
    }
    // Tells DoUpdate that the state has been decided. The return for a pop-up skips this, so
    // DoUpdate then looks for a command handler and calls Enable again, which again leaves the
    // pop-up alone.
    m_bEnableChanged = TRUE;
}
void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        WndState* st = m_pOther->m_pState;
        // Other kinds of control have no check state and are left alone without an error.
        if (st && (st->kind == Kind::CheckBox || st->kind == Kind::RadioButton || st->kind == Kind::PushButton ||
                   st->kind == Kind::OwnerDrawButton))
            m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}
void CCmdUI::SetRadio(BOOL bOn) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        HMENU owner = nullptr;
        int index = 0;
        if (FindMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION, &owner, &index)) {
            MenuItemRec& item = MenuOf(owner)->items[static_cast<size_t>(index)];
            // The radio style is added even when bOn is false, so an unchecked item already has
            // the right kind of mark when it is checked later.
            item.type |= MFT_RADIOCHECK;
        }
    }
    SetCheck(bOn ? 1 : 0);
}
void CCmdUI::SetText(LPCTSTR lpszText) {
    if (m_pMenu) {
        if (m_pSubMenu) return;
        // ModifyMenu replaces the item's flags, so the greyed, disabled and checked bits are read
        // first and handed back with the new text.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        CString now;
        m_pOther->GetWindowText(now);
        // Updates may run often; comparing first avoids setting, and so repainting, a text that
        // has not changed.
        if (now != (lpszText ? lpszText : "")) m_pOther->SetWindowText(lpszText);
    }
}
// Asks the target's update handler first and falls back on whether a command handler exists. The
// result tells whether an update handler decided, not whether the item ended up enabled.
BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    // These ids name no command, so they count as dealt with and are not routed.
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;
    m_bEnableChanged = FALSE;
    // A handler that calls Enable sets m_bEnableChanged through this object. One that only calls
    // SetCheck leaves it FALSE, and the fallback below still decides the enabling.
    BOOL handled = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // Without an update handler that decided it, an item is enabled exactly when some target
    // along the route has a handler for its command.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        int query = 0;
        // Passing the address of query makes OnCmdMsg answer without running the command; its
        // value is not used.
        BOOL hasCommand = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &query);
        Enable(hasCommand);
    }
    return handled;
}

// ------------------------------------------------------------------ CWnd messages

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd* CWnd::FromHandle(HWND hWnd) {
    // No temporary object is made for an unknown handle: the result is null, and callers must
    // check it.
    WndState* st = StateOf(hWnd);
    return st ? st->wnd : nullptr;
}
CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return FromHandle(hWnd); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
    return result;
}

// Handles the message by command routing, notification routing or the message map. FALSE means
// that no handler took it, and WindowProc then runs the default; pResult is written only on TRUE.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT r = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        r = 1;
    } else if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (!nm || !OnNotify(wParam, lParam, &r)) return FALSE;
    } else {
        UINT key = message;
        platform::CtlColorArgs ctl{};
        WPARAM w = wParam;
        LPARAM l = lParam;
        // The seven colour messages share one map entry. The offset from the first becomes the
        // control type, so WM_CTLCOLORSTATIC (0x138) less WM_CTLCOLORMSGBOX (0x132) gives 6, the
        // value of CTLCOLOR_STATIC.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            key = WM_CTLCOLOR;
            ctl = platform::CtlColorArgs{reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam),
                                         message - WM_CTLCOLORMSGBOX};
            // ctl lives in this stack frame, so a handler must not keep the pointer.
            l = reinterpret_cast<LPARAM>(&ctl);
        }
        const platform::MessageEntry* found = nullptr;
        // The inner break leaves just the list of entries; the test of found is what stops the
        // walk to the base maps.
        for (const platform::MessageMap* map = GetMessageMap(); map && !found; map = map->base)
            for (const auto& e : map->entries)
                if (e.kind == platform::EntryKind::Message && e.message == key) {
                    found = &e;
                    break;
                }
        if (!found) return FALSE;
        r = found->call(this, w, l);
    }
    if (pResult) *pResult = r;
    return TRUE;
}

// Runs the default with the parameters the message arrived with. A handler that changes its own
// arguments before calling this has no influence on the default; it must call DefWindowProc with
// the new values.
LRESULT CWnd::Default() {
    const MSG* m = CurrentMessageOf(m_hWnd);
    // Without a running dispatch for this window there is nothing to repeat, so the result is 0.
    if (!m) return 0;
    MSG copy = *m;
    return DefWindowProc(copy.message, copy.wParam, copy.lParam);
}

const MSG* CWnd::GetCurrentMessage() { return CurrentMessageOf(m_hWnd); }

namespace platform::ui {
// The platform's own handling of a message (what the system window procedure does).
LRESULT SystemDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WndState* st = m_pState;
    if (!st) return 0;
    // A registered class's own procedure takes the place of the system handling. When it calls the
    // global DefWindowProc it reaches SystemDefault directly, so the two do not call each other
    // endlessly.
    if (st->classProc) return st->classProc(m_hWnd, message, wParam, lParam);
    return SystemDefault(st, message, wParam, lParam);
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WndState* st = StateOf(hWnd);
    return st ? SystemDefault(st, message, wParam, lParam) : 0;
}

// A null procedure stands for the default handling, so a caller need not test for one.
LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hWnd, message, wParam, lParam) : DefWindowProc(hWnd, message, wParam, lParam);
}

// Handles a command from a menu, an accelerator or a control; lParam holds a handle only in the
// last case. FALSE lets WindowProc go on to the default.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hCtl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (!hCtl) {
        // An accelerator puts 1 in the high word where a menu puts 0. Both must find the same map
        // entry, so the word is replaced by the plain command code.
        nCode = CN_COMMAND;
    } else {
        // Notifications from controls changed by the data exchange itself do not reach handlers.
        if (LockoutNotifyWindow() && LockoutNotifyWindow() == m_hWnd) return TRUE;
        LRESULT r = 0;
        CWnd* child = FromHandle(hCtl);
        // The control's own object gets the first chance. If it takes the notification, the
        // parent's map is not searched.
        if (child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    (void)wParam;
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    // Returning TRUE counts as handled, so a locked-out notification does not reach the default
    // either.
    if (LockoutNotifyWindow() && LockoutNotifyWindow() == m_hWnd) return TRUE;
    CWnd* child = FromHandle(nm->hwndFrom);
    if (child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult)) return TRUE;
    platform::NotifyArgs args{nm, pResult};
    // Notification codes are often negative and are cut to 16 bits to fit beside WM_NOTIFY:
    // NM_CLICK, which is -2, becomes 0xFFFE. Map entries match only if they hold the code in the
    // same shortened form.
    return OnCmdMsg(static_cast<UINT>(nm->idFrom), MAKELONG(nm->code & 0xFFFF, WM_NOTIFY), &args, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the child with a message its parent received. WM_REFLECT_BASE is added to the number, so
// a reflected WM_HSCROLL finds its own entry and not the one for the child's own scrolling.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    switch (message) {
    case WM_COMMAND: {
        int code = HIWORD(wParam);
        // The qualified call stays in this object's maps and bypasses an override that would route
        // the command elsewhere. Reflected entries are looked up with id 0, whatever id the
        // control has.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(code, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult) *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        LRESULT dummy = 0;
        // Handlers get a place to write their result even when the caller wants none.
        platform::NotifyArgs args{nm, pResult ? pResult : &dummy};
        return CCmdTarget::OnCmdMsg(0, MAKELONG(nm->code & 0xFFFF, WM_REFLECT_BASE + WM_NOTIFY), &args, nullptr);
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            auto* args = reinterpret_cast<platform::CtlColorArgs*>(lParam);
            return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, reinterpret_cast<LPARAM>(args), pResult);
        }
        return FALSE;
    }
}

BOOL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* child = FromHandle(hWndChild);
    if (!child) return FALSE;
    const MSG* m = nullptr;
    // The message being handled is the parent's current one.
    WndState* st = StateOf(hWndChild);
    // The search uses the child's parent, so an owned pop-up, which has an owner but no parent,
    // gets nothing reflected.
    if (st) m = CurrentMessageOf(st->parent);
    if (!m) return FALSE;
    MSG copy = *m;
    return child->OnChildNotify(copy.message, copy.wParam, copy.lParam, pResult);
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg) {
    (void)pMsg;
    return FALSE;
}

// Offers an input message to its target and then to each parent in turn until one takes it. The
// walk ends at a top-level window and does not go on to the owner.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND h = pMsg->hwnd; h; ) {
        WndState* st = StateOf(h);
        if (!st) break;
        if (st->wnd && st->wnd->PreTranslateMessage(pMsg)) return TRUE;
        // Tested after the window had its chance, so hWndStop itself still sees the message. With
        // null the walk goes right up to the top-level window.
        if (h == hWndStop) break;
        h = st->isChild() ? st->parent : nullptr;
    }
    return FALSE;
}

namespace platform::ui {
BOOL PreTranslateInput(MSG* msg) {
    if (CWinApp* app = AfxGetApp()) return app->PreTranslateMessage(msg);
    return CWnd::WalkPreTranslateTree(nullptr, msg);
}
}  // namespace platform::ui

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep) {
    if (!m_pState) return;
    // Handlers may create or destroy children, which changes the live list, so a copy is walked
    // and each handle is looked up again.
    std::vector<HWND> kids = m_pState->children;
    for (HWND h : kids) {
        WndState* st = StateOf(h);
        if (!st) continue;
        Dispatch(st, message, wParam, lParam);
        if (bDeep && st->wnd) st->wnd->SendMessageToDescendants(message, wParam, lParam, bDeep);
    }
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* item = GetDlgItem(nID);
    return item ? item->SendMessage(message, wParam, lParam) : 0;
}

// ------------------------------------------------------------------ default message handlers

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
// The base handlers ignore their arguments, because Default takes the message from the dispatch
// record. A derived handler that passes changed values up to its base changes nothing.
void CWnd::OnDestroy() { Default(); }
void CWnd::OnNcDestroy() {
    // The window is gone; the object may delete itself (views and frames do).
    Default();
}
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // For a menu item hwndItem holds a menu handle, not a window, so there is no child to reflect
    // to.
    if (lpDrawItemStruct && lpDrawItemStruct->CtlType != ODT_MENU &&
        ReflectLastMsg(lpDrawItemStruct->hwndItem))
        return;
    Default();
}
void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct && lpMeasureItemStruct->CtlType != ODT_MENU) {
        // This message carries no window handle for the control, so the child has to be found by
        // its id.
        CWnd* child = GetDlgItem(nIDCtl);
        if (child && ReflectLastMsg(child->m_hWnd)) return;
    }
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar* pScrollBar) {
    // A null bar means that the window's own scroll bar was moved. A scroll bar control gets the
    // message reflected to it first, and the default follows only if it declines.
    CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
    if (bar && bar != this && ReflectLastMsg(bar->m_hWnd)) return;
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CScrollBar* pScrollBar) {
    CWnd* bar = reinterpret_cast<CWnd*>(pScrollBar);
    if (bar && bar != this && ReflectLastMsg(bar->m_hWnd)) return;
    Default();
}
HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT) {
    LRESULT r = 0;
    if (pWnd && pWnd != this && ReflectLastMsg(pWnd->m_hWnd, &r)) return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(Default());
}
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
