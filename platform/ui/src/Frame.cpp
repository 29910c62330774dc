// Frame windows: creation from a resource, the view inside, titles, command routing, update
// handlers of menus, accelerators, closing, and the idle pass that updates bars.
#include "Bars.h"
#include "FramePrivate.h"

#include "App.h"
#include "MessageBox.h"
#include "ResourceData.h"
#include "Resources.h"
#include "WndState.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

using namespace platform::ui;

namespace {

// True from a request until its timer fires, so a burst of requests ends in a single pass.
bool g_idlePending = false;

}  // namespace

namespace platform::ui {

// The zero timer fires once control is back in the event loop, after the handler that asked has
// finished. Without an application object the request is dropped.
void RequestIdleUpdate() {
    if (g_idlePending || !qApp) return;
    g_idlePending = true;
    QTimer::singleShot(0, qApp, [] {
        // Cleared before the pass, so a request made by a handler during it starts a further one.
        g_idlePending = false;
        if (CWinApp* app = AfxGetApp()) app->OnIdle(0);
        else IdleUpdateFrames();
    });
}

void IdleUpdateFrames() {
    // Every visible frame (main window, print frames, floating bars' frames) and what lies in it.
    std::vector<HWND> frames;
    // Handles are collected first because the update handlers may create or destroy windows, which
    // would upset a walk over the live list.
    for (WndState* st : TopLevelWindows())
        if (dynamic_cast<CFrameWnd*>(st->wnd)) frames.push_back(st->handle);
    for (HWND h : frames) {
        CWnd* w = CWnd::FromHandle(h);
        if (!w || !w->IsWindowVisible()) continue;
        w->SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        // The frame is looked up again, since the first message may have destroyed it.
        if ((w = CWnd::FromHandle(h)) != nullptr) w->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE);
    }
}

}  // namespace platform::ui

CFrameWnd* CWnd::GetParentFrame() const {
    if (!m_hWnd) return nullptr;
    for (CWnd* w = GetParent(); w; w = w->GetParent()) {
        if (auto* f = dynamic_cast<CFrameWnd*>(w)) {
            // A bar floating in its own small frame belongs to the frame it docks to.
            if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(f); mini && mini->m_pDockSite) return mini->m_pDockSite;
            return f;
        }
        // The climb ends at the first window that is no child, so a control in a dialog gets null
        // even if a frame owns the dialog.
        if (!(w->GetStyle() & WS_CHILD)) break;
    }
    return nullptr;
}

// ------------------------------------------------------------------ CFrameWnd

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_DROPFILES()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() {
    if (m_hWnd) DestroyWindow();
    // A bar that outlives its frame must not reach back into it when it goes.
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        auto* bar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (bar->m_pDockSite == this) bar->m_pDockSite = nullptr;
    }
    m_listControlBars.RemoveAll();
    if (m_hMenuDefault) ::DestroyMenu(m_hMenuDefault);
    if (m_hAccelTable) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Asking for the document in the title implies putting it first, which gives "Plan - Editor"
    // and not "Editor - Plan".
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU menu = nullptr;
    if (lpszMenuName) menu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    int x = rect.left, y = rect.top, w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (rect.left == CW_USEDEFAULT) x = y = w = h = CW_USEDEFAULT;
    // The menu reaches the window before its WM_CREATE handlers run, as a class menu would.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, w, h,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, menu, pContext)) {
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

// One resource number serves the title string, the menu, the accelerator table and the icon. Only
// a failed Create makes the call fail; a missing menu, table or icon leaves the frame without it.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString full;
    full.LoadString(nIDResource);
    int nl = full.Find('\n');
    CString title = nl >= 0 ? full.Left(nl) : full;
    LPCTSTR menuName = platform::res::FindMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource))
                           ? MAKEINTRESOURCE(nIDResource)
                           : nullptr;
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, menuName, 0, pContext)) return FALSE;
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource))) SetIcon(icon, TRUE);
    // With a context the views wait for InitialUpdateFrame, which sends the same message.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
    if (m_hAccelTable) return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

// The menu goes on before the client is made and laid out, so RecalcLayout already works with the
// client area left below it. Returning -1 makes the window's creation fail.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // For a child window the hMenu field carries the child's number and not a menu, hence the
    // style test.
    if (lpcs && lpcs->hMenu && !(GetStyle() & WS_CHILD) && ::IsMenu(lpcs->hMenu)) {
        m_hMenuDefault = lpcs->hMenu;
        ::SetMenu(m_hWnd, m_hMenuDefault);
    }
    auto* context = lpcs ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    if (!OnCreateClient(lpcs, context)) return -1;
    RecalcLayout();
    RequestIdleUpdate();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    if (pContext && pContext->m_pNewViewClass) return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* obj = pContext->m_pNewViewClass->CreateObject();
    auto* view = dynamic_cast<CWnd*>(obj);
    if (!view) {
        delete obj;
        return nullptr;
    }
    // A view that fails to be made has deleted itself (views delete themselves at their end).
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* old = m_pViewActive;
    if (old == pViewNew) return;
    // Set before the notifications, so handlers that ask the frame already see the new view. The
    // old view is told first, then the new one.
    m_pViewActive = pViewNew;
    if (!bNotify) return;
    if (old) old->OnActivateView(FALSE, pViewNew, old);
    if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

// The local view stays null when the frame already has an active view, so the activation calls
// below go only to a view picked here.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* view = nullptr;
    if (!GetActiveView()) {
        CWnd* w = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if ((view = dynamic_cast<CView*>(w)) != nullptr) SetActiveView(view, FALSE);
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE);
        if (view) view->OnActivateFrame(WA_INACTIVE, this);
        int show = -1;
        CWinApp* app = AfxGetApp();
        // The start-up show command counts once; after it -1 lets ActivateFrame choose by the
        // frame's state.
        if (app && app->m_pMainWnd == this) {
            show = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(show);
        if (view) view->OnActivateView(TRUE, view, view);
    }
    if (pDoc) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
    RequestIdleUpdate();
}

// With -1 a hidden frame is shown and a minimized one restored, while a frame that is open already
// stays as it is and is not raised.
void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic()) nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && doc ? doc->GetTitle().GetString() : nullptr);
}

// For the title Editor, the document Plan and window number 2 the caption is "Plan:2 - Editor"
// with the prefix style and "Editor - Plan:2" without. The number shows only together with a name.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
    CString text;
    CString number;
    if (m_nWindow > 0) number.Format(":%d", m_nWindow);
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName) text = CString(lpszDocName) + number + " - ";
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (lpszDocName) text += " - " + CString(lpszDocName) + number;
    }
    CString now;
    GetWindowText(now);
    // The idle pass can come here often; comparing first spares needless redraws of the caption.
    if (now != text) SetWindowText(text);
}

// ------------------------------------------------------------------ commands

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // The active view (and through it its document) first, then the frame, then the application.
    CView* view = GetActiveView();
    if (view && view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    BOOL r = CWnd::OnCommand(wParam, lParam);
    RequestIdleUpdate();
    return r;
}

// Takes just the keyboard messages from WM_KEYDOWN to WM_SYSCHAR. TRUE means the key became a
// command and must not be dispatched as well.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSCHAR && m_hAccelTable)
        return ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg) != 0;
    return FALSE;
}

// Runs before the menu appears and lets the items' handlers set their state through a CCmdUI that
// walks along the items. The system menu is left alone.
void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pMenu) return;
    CCmdUI state;
    state.m_pMenu = pMenu;
    state.m_nIndexMax = pMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0) continue;  // separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A pop-up: its first item's handler decides, and pop-ups are never disabled for
            // lack of one.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu) continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1)) continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // Handlers may have added or removed items (the recent-file list does).
        UINT count = pMenu->GetMenuItemCount();
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - count);
            while (state.m_nIndex < count && pMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        // The loop goes on with the count as it is now, so items a handler added further down are
        // visited too.
        state.m_nIndexMax = count;
    }
}

// The command's number is also the bar's number. FALSE for an unknown bar passes the command on to
// other handlers.
BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* bar = GetControlBar(nID);
    if (!bar) return FALSE;
    // The bar's own style bit is tested and not IsWindowVisible, which would report a shown bar as
    // hidden whenever its frame is hidden.
    ShowControlBar(bar, (bar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (bar) {
        pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    // The lock keys' toggle states are not known here; their panes stay blank.
    UINT vk = pCmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK : VK_SCROLL;
    pCmdUI->Enable((::GetKeyState(static_cast<int>(vk)) & 1) != 0);
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
    SetActiveWindow();
    UINT count = ::DragQueryFile(hDropInfo, 0xFFFFFFFFu, nullptr, 0);
    CWinApp* app = AfxGetApp();
    for (UINT i = 0; i < count && app; ++i) {
        // The length comes without the closing zero, hence the extra byte in the buffer and in the
        // size passed on.
        UINT len = ::DragQueryFile(hDropInfo, i, nullptr, 0);
        std::vector<char> name(len + 1, 0);
        ::DragQueryFile(hDropInfo, i, name.data(), len + 1);
        app->OpenDocumentFile(name.data());
    }
    ::DragFinish(hDropInfo);
}

// ------------------------------------------------------------------ messages

void CFrameWnd::OnClose() {
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!doc && !app->SaveAllModified()) return;
        app->HideApplication();
        // The handle is copied because the frame object may be deleted during CloseAllDocuments;
        // after that only the local copies may be read until IsWindow confirms the window.
        HWND self = m_hWnd;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have taken the main window along.
        if (!::IsWindow(self)) return;
        if (app->m_pMainWnd == nullptr) {
            PostQuitMessage(0);
            return;
        }
        DestroyWindow();
        return;
    }
    // A document that deletes itself goes with its last frame. If a view of it sits in some other
    // frame, only this frame closes.
    if (doc && doc->m_bAutoDelete) {
        bool otherFrame = false;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
            CView* v = doc->GetNextView(pos);
            if (v->GetParentFrame() != this) otherFrame = true;
        }
        if (!otherFrame) {
            // Closing the document is relied on to take this frame along, so DestroyWindow is not
            // called and no member is touched after it.
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // The children are destroyed after the parent's WM_DESTROY, so the pointer is dropped while
    // the view still exists and later messages do not follow it.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

// The object frees itself once its window is gone, so frames have to be created with new and not
// deleted after their window has ended.
void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC) {
    if (m_pViewActive) return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    if (nState != WA_INACTIVE) RequestIdleUpdate();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    // The focus the frame gets (when it is activated, again after a dialog) goes on to the
    // active view, which handles the keys.
    if (m_pViewActive && m_pViewActive->IsWindowVisible()) {
        m_pViewActive->SetFocus();
        return;
    }
    CWnd::OnSetFocus(pOldWnd);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (m_titlePending) {
        m_titlePending = false;
        OnUpdateFrameTitle(TRUE);
    }
    // Zero means that no message is set. Showing the idle text stores its own number, so it is not
    // sent again in the next pass.
    if (m_nIDLastMessage == 0 && GetMessageBar()) SetMessageText(AFX_IDS_IDLEMESSAGE);
    return 0;
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    CString s = platform::AfxText(nID);
    // Such strings hold the status bar text before the line break and the tooltip after it; a
    // string without one is used whole.
    int nl = s.Find('\n');
    rMessage = nl >= 0 ? s.Left(nl) : s;
}

// A text in lParam goes before a number in wParam, and both zero clear the bar. The previous
// number is returned, so a caller can put it back.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT last = m_nIDLastMessage;
    CWnd* bar = GetMessageBar();
    if (bar) {
        CString text;
        if (lParam) text = reinterpret_cast<LPCTSTR>(lParam);
        else if (wParam) GetMessageString(static_cast<UINT>(wParam), text);
        bar->SetWindowText(text);
    }
    // 0xFFFFFFFF marks a free text: it is not zero, so the idle pass leaves the text standing.
    m_nIDLastMessage = lParam ? 0xFFFFFFFFu : static_cast<UINT>(wParam);
    return last;
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    // Null becomes an empty text, because lParam zero would be read as no text given and let the
    // idle message return.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText ? lpszText : ""));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }
