// Creation and destruction of windows, window classes, subclassing and the top-level z-order.
#include "ControlHooks.h"
#include "Menu.h"
#include "GdiBridge.h"
#include "Widgets.h"
#include "App.h"
#include "WindowLink.h"

#include <QApplication>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <map>
#include <set>
#include <string>

using namespace platform::ui;

namespace {

// The name pointers in wc lead into the two strings beside it, so a copied record needs them set
// again, as RegisterClass does.
struct ClassRec {
    WNDCLASS wc{};
    std::string name;
    std::string menuName;
};

// Class names compare without regard to case, so "Button" and "BUTTON" share one key. Only the
// letters a to z change, whatever the locale, and null gives an empty string.
std::string Upper(const char* s) {
    std::string r = s ? s : "";
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::map<std::string, ClassRec>& Classes() {
    // Built on first use, so a class can be registered even while static objects are still being
    // constructed.
    static std::map<std::string, ClassRec> classes;
    return classes;
}

// Top-level windows, most recently raised first.
std::vector<HWND>& TopLevels() {
    static std::vector<HWND> tops;
    return tops;
}

std::vector<CWnd*>& Graveyard() {
    static std::vector<CWnd*> dead;
    return dead;
}

// Stand-in objects replaced by a subclassing object are deleted once the current event is done,
// so a pointer the caller got from GetDlgItem a moment ago stays usable until then.
void Bury(CWnd* wnd) {
    Graveyard().push_back(wnd);
    // Just the first object buried sets the timer, and those that follow in the same event share
    // it.
    if (Graveyard().size() == 1)
        QTimer::singleShot(0, qApp, [] {
            std::vector<CWnd*> dead;
            // The list is emptied before anything is deleted. An object buried by one of the
            // destructors then starts a new list and sets a new timer.
            dead.swap(Graveyard());
            for (CWnd* w : dead) delete w;
        });
}



}  // namespace

namespace platform::ui {

// Gives the stacking order from the front: topmost windows, then the rest, each group keeping its
// raise order. With A, B and C in the list and only B topmost, the result is B, A, C.
std::vector<WndState*> TopLevelWindows() {
    std::vector<WndState*> topmost, normal;
    for (HWND h : TopLevels()) {
        WndState* st = StateOf(h);
        if (!st) continue;
        ((st->exStyle & WS_EX_TOPMOST) ? topmost : normal).push_back(st);
    }
    topmost.insert(topmost.end(), normal.begin(), normal.end());
    return topmost;
}

// Changes the order in the list and does not touch the widget. Handles of child windows are not in
// the list and are ignored.
void RaiseTopLevel(HWND h) {
    auto& tops = TopLevels();
    auto it = std::find(tops.begin(), tops.end(), h);
    if (it == tops.end()) return;
    tops.erase(it);
    tops.insert(tops.begin(), h);
}

// Takes a window down in a fixed order: owned windows, WM_DESTROY, children, WM_NCDESTROY, then
// the bookkeeping and the state itself. A parent thus sees WM_DESTROY while its children still
// exist and WM_NCDESTROY once they are gone.
void DestroyTree(WndState* st) {
    if (!st || st->destroying) return;
    // Set before any message goes out, so a handler that destroys the same window again returns at
    // once.
    st->destroying = true;
    HWND h = st->handle;
    // Owned windows go first, as the platform destroys them with their owner.
    for (WndState* other : TopLevelWindows())
        if (other != st && other->owner == h && other->wnd) DestroyTree(other);
    // The capture may be held by a descendant, so the chain of parents is searched for this
    // window. Left alone, the capture would stay with a window that no longer exists.
    if (HWND cap = GetCapture()) {
        for (WndState* c = StateOf(cap); c; c = c->isChild() ? StateOf(c->parent) : nullptr)
            if (c == st) {
                ReleaseCapture();
                break;
            }
    }
    QWidget* top = st->top();
    // Child widgets disappear and are deleted with their parent's widget, so only the window where
    // the destruction began hides and deletes its own. Children find their parent already marked
    // as destroying.
    bool rootOfDestruction = true;
    if (st->isChild())
        if (WndState* p = StateOf(st->parent); p && p->destroying) rootOfDestruction = false;
    if (top && rootOfDestruction) top->hide();
    Dispatch(st, WM_DESTROY, 0, 0);
    // Each child removes itself from st->children as it goes, so the loop needs a copy.
    std::vector<HWND> kids = st->children;
    for (HWND k : kids) DestroyTree(StateOf(k));
    KillAllTimers(st);
    Dispatch(st, WM_NCDESTROY, 0, 0);
    // Only the menu from the template, and only if it is still in place, is destroyed here. A
    // different menu set later is left to whoever made it.
    if (HMENU own = st->templateMenu; own && st->menu == own) {
        st->menu = nullptr;
        ::DestroyMenu(own);
    }
    // The end of the main window ends the program.
    if (CWinApp* app = AfxGetApp(); app && st->wnd && app->m_pMainWnd == st->wnd) {
        app->m_pMainWnd = nullptr;
        PostQuitMessage(0);
    }

    if (st->isChild()) {
        if (WndState* p = StateOf(st->parent)) {
            auto& sib = p->children;
            sib.erase(std::remove(sib.begin(), sib.end(), h), sib.end());
        }
    }
    auto& tops = TopLevels();
    tops.erase(std::remove(tops.begin(), tops.end(), h), tops.end());
    TopLevelDestroyed(h);
    // From here on StateOf gives null for this handle, which is how CreateEx notices that a
    // handler destroyed the window.
    ForgetHandle(h);

    CWnd* wnd = st->wnd;
    if (wnd) {
        // The object is cut loose before it may be deleted; otherwise its destructor would start
        // destroying the same window again.
        wnd->m_hWnd = nullptr;
        wnd->m_pState = nullptr;
    }
    st->wnd = nullptr;
    // The widgets outlive the state, so their links are cleared and late Qt events no longer lead
    // to freed memory.
    if (auto* hook = dynamic_cast<WidgetHook*>(st->widget.data())) hook->hookState = nullptr;
    if (auto* hook = dynamic_cast<WidgetHook*>(st->frame.data())) hook->hookState = nullptr;
    // Destruction may have started in one of this widget's own event handlers, so Qt deletes it
    // after returning to the event loop.
    if (top && rootOfDestruction) top->deleteLater();
    if (st->freeControlData) st->freeControlData();
    // Read now because st is freed before the answer is needed.
    bool owned = st->wndOwnedByLayer;
    delete st;
    if (wnd) {
        // Runs last, with the object already empty, so an override may delete the object. Objects
        // owned by the layer are deleted just below, and theirs must not do so.
        wnd->PostNcDestroy();
        if (owned) delete wnd;
    }
}

}  // namespace platform::ui

namespace platform::ui {
// The class procedure sees each message before any message map does, and the map is used only if
// the class has no procedure.
LRESULT RawProcWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WndState* st = m_pState;
    if (st && st->classProc) return st->classProc(m_hWnd, message, wParam, lParam);
    return CWnd::WindowProc(message, wParam, lParam);
}
}  // namespace platform::ui

// ------------------------------------------------------------------ window classes

WORD RegisterClass(const WNDCLASS* lpWndClass) {
    if (!lpWndClass || !lpWndClass->lpszClassName || !*lpWndClass->lpszClassName) return 0;
    std::string key = Upper(lpWndClass->lpszClassName);
    auto& classes = Classes();
    // A second registration under the same name, in whatever case, fails and leaves the first one
    // in place.
    if (classes.count(key)) return 0;
    ClassRec rec;
    rec.wc = *lpWndClass;
    rec.name = lpWndClass->lpszClassName;
    // A menu given by number has no text to copy, so the number stays in the pointer as it is.
    if (lpWndClass->lpszMenuName && !IS_INTRESOURCE(lpWndClass->lpszMenuName)) rec.menuName = lpWndClass->lpszMenuName;
    classes[key] = rec;
    ClassRec& stored = classes[key];
    // The caller's strings may be temporary. The pointers are aimed at the copies inside the map,
    // whose records do not move when others are added.
    stored.wc.lpszClassName = stored.name.c_str();
    if (!stored.menuName.empty()) stored.wc.lpszMenuName = stored.menuName.c_str();
    // Zero is kept for failure; the first class gets 0xC001.
    return static_cast<WORD>(0xC000 + classes.size());
}

BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE) {
    if (!lpClassName) return FALSE;
    return Classes().erase(Upper(lpClassName)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR lpClassName, LPWNDCLASS lpWndClass) {
    if (!lpClassName) return FALSE;
    auto it = Classes().find(Upper(lpClassName));
    if (it == Classes().end()) return FALSE;
    // The name pointers in the copy lead into the stored record and become invalid when the class
    // is unregistered.
    if (lpWndClass) *lpWndClass = it->second.wc;
    return TRUE;
}

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
    if (!lpWndClass) return FALSE;
    WNDCLASS existing;
    // An existing class counts as success, even if its style or brush differs from what is asked
    // for here.
    if (GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
    return RegisterClass(lpWndClass) != 0;
}

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    static std::set<std::string> names;
    char buf[128];
    // The name is built from the four arguments, so equal arguments give the same name and share
    // one class.
    std::snprintf(buf, sizeof buf, "Afx:%x:%p:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                  static_cast<void*>(hbrBackground), static_cast<void*>(hIcon));
    // Elements of a set keep their address, so the returned name stays valid until the program
    // ends. The local buffer would not.
    auto it = names.insert(buf).first;
    // No window procedure is set, so windows of this class use the object's message map and then
    // the system handling.
    WNDCLASS wc{};
    wc.style = nClassStyle;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.hIcon = hIcon;
    wc.lpszClassName = it->c_str();
    AfxRegisterClass(&wc);
    return it->c_str();
}

// ------------------------------------------------------------------ CWnd creation

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() = default;

CWnd::~CWnd() {
    // Covers an object that goes away while its window still exists. By now the derived parts are
    // gone, so the last messages reach CWnd's own handlers; a class that needs its own must
    // destroy the window earlier.
    if (m_hWnd && StateOf(m_hWnd) && m_pState && m_pState->wnd == this) DestroyTree(m_pState);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    // WS_CHILD is added here, so creation fails unless pParentWnd has a window.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    // The corners become a position and a size: left 10, top 20, right 110, bottom 70 gives a
    // window of 100 by 50 at 10, 20. The id travels in the menu parameter.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd ? pParentWnd->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    EnsureRuntime();
    if (m_hWnd) return FALSE;
    CREATESTRUCT cs{lpParam, AfxGetInstanceHandle(), nIDorHMenu, hWndParent, nHeight, nWidth, y, x,
                    static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    // The object may alter cs or refuse. The class, both styles, the parent and the id are read
    // back from cs below.
    if (!PreCreateWindow(cs)) {
        // PostNcDestroy runs on failure too, so an object that frees itself there does not leak,
        // and nothing may touch it afterwards.
        PostNcDestroy();
        return FALSE;
    }
    DWORD style = static_cast<DWORD>(cs.style);
    bool child = (style & WS_CHILD) != 0;
    WndState* parentState = StateOf(cs.hwndParent);
    if (child && !parentState) {
        PostNcDestroy();
        return FALSE;
    }

    auto* st = new WndState;
    st->wnd = this;
    st->className = cs.lpszClass && !IS_INTRESOURCE(cs.lpszClass) ? cs.lpszClass : "";
    // Visibility is left out until the window is really shown at the end.
    st->style = style & ~WS_VISIBLE;
    st->exStyle = cs.dwExStyle;
    // Holds back NotifyParent, NotifyParentEx and the frame's WM_MOVE while the window is half
    // built.
    st->creating = true;
    if (child) {
        st->parent = cs.hwndParent;
        // For a child the menu parameter carries the control id, not a menu.
        st->id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(cs.hMenu));
    } else if (parentState) {
        // The owner of a pop-up is the top-level window of the window named as its parent.
        CWnd* ownerTop = parentState->wnd ? parentState->wnd->GetTopLevelParent() : nullptr;
        st->owner = ownerTop ? ownerTop->m_hWnd : cs.hwndParent;
    }
    WNDCLASS wc{};
    bool registered = !st->className.IsEmpty() && GetClassInfo(nullptr, st->className, &wc);
    if (registered) {
        st->classProc = wc.lpfnWndProc;
        st->classCursor = wc.hCursor;
        COLORREF bg = 0;
        if (wc.hbrBackground && ColorOfBrush(wc.hbrBackground, &bg)) {
            st->hasBackground = true;
            st->background = bg;
        }
    }
    // A registered class wins over a built-in control of the same name and becomes a generic
    // window.
    st->kind = registered ? Kind::Generic : KindOfClass(st->className, style);
    if (st->className.CompareNoCase("#32770") == 0) {
        st->hasBackground = true;
        st->background = GetSysColor(COLOR_BTNFACE);
    }
    if (st->kind == Kind::Generic && !st->hasBackground && st->className.IsEmpty()) {
        st->hasBackground = true;
        st->background = GetSysColor(COLOR_WINDOW);
    }
    // The handle is registered before the widget exists, so code that runs while the widget is
    // made can already find the state.
    NewHandle(st);
    m_hWnd = st->handle;
    m_pState = st;

    QWidget* parentWidget = nullptr;
    if (child) parentWidget = parentState->widget;
    else if (WndState* o = StateOf(st->owner)) parentWidget = o->top() ? o->top()->window() : nullptr;

    Qt::WindowFlags flags;
    if (!child) {
        // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is
        // compared; a border alone does not make a title bar.
        if ((style & WS_CAPTION) == WS_CAPTION) {
            flags = (parentWidget ? Qt::Dialog : Qt::Window) | Qt::WindowTitleHint;
            if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
            if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
        } else {
            flags = Qt::Window | Qt::FramelessWindowHint;
        }
        if (st->exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    }

    int border = 0;
    if (st->kind == Kind::Generic) {
        bool captioned = !child && (style & WS_CAPTION) == WS_CAPTION;
        if (!captioned && (style & (WS_BORDER | WS_DLGFRAME))) border = 1;
        if (child && (st->exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) border = 1;
    }
    QWidget* widget = nullptr;
    if (st->kind != Kind::Generic) {
        widget = CreateControlWidget(st, parentWidget, cs);
    } else if (border) {
        // Qt widgets have no separate non-client area, so a bordered window gets two: the frame
        // draws the edge, and the widget inside it is the client area. With border 1 the client
        // starts at 1, 1.
        auto* frame = new BorderFrame(parentWidget, flags, border);
        frame->hookState = st;
        st->frame = frame;
        widget = new GenericWidget(frame);
        widget->move(border, border);
        widget->show();
    } else {
        widget = new GenericWidget(parentWidget, flags);
    }
    if (!widget) {
        // Undoes the registration before the state is freed, so no handle is left pointing to it.
        ForgetHandle(m_hWnd);
        m_hWnd = nullptr;
        m_pState = nullptr;
        delete st;
        PostNcDestroy();
        return FALSE;
    }
    st->widget = widget;
    if (auto* hook = dynamic_cast<WidgetHook*>(widget)) hook->hookState = st;
    // Without this Qt reports mouse moves only while a button is held down.
    widget->setMouseTracking(true);
    if (st->kind == Kind::Generic) {
        widget->setFocusPolicy(child ? Qt::NoFocus : Qt::StrongFocus);
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QWidget* top = st->top();
    if (child) {
        parentState->children.push_back(m_hWnd);
    } else {
        TopLevels().insert(TopLevels().begin(), m_hWnd);
        if (lpszWindowName) top->setWindowTitle(QString::fromUtf8(lpszWindowName));
    }
    st->text = lpszWindowName ? lpszWindowName : "";
    SetControlText(st, st->text);
    if (style & WS_DISABLED) top->setEnabled(false);

    int w = nWidth, h = nHeight, px = x, py = y;
    if (!child) {
        // One default value replaces the pair, so a default x also overrides y and a default width
        // also overrides the height.
        if (px == CW_USEDEFAULT) px = 100, py = 100;
        if (w == CW_USEDEFAULT) w = 640, h = 480;
    }
    // The size is set as for a finished window, with the raised count still keeping the parent
    // from hearing of it. The flag goes back on for WM_CREATE.
    st->creating = false;
    st->notifySuppressed++;
    MoveWindow(px, py, std::max(0, w), std::max(0, h), FALSE);
    st->notifySuppressed--;
    // The whole client area is marked, so the first paint covers all of it.
    st->invalid = QRegion(widget->rect());
    st->eraseWanted = true;
    ControlCreated(st);
    st->creating = true;

    LRESULT created = Dispatch(st, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs));
    if (!StateOf(cs.hwndParent) && child) return FALSE;
    // The WM_CREATE handler may have destroyed the window and freed st, so the state is looked up
    // again, and once more after WM_SIZE.
    WndState* alive = StateOf(m_hWnd);
    if (!alive) return FALSE;
    alive->creating = false;
    // A result of -1 refuses the window, and DestroyTree then calls PostNcDestroy as in the other
    // failures.
    if (created == -1) {
        DestroyTree(alive);
        return FALSE;
    }
    Dispatch(alive, WM_SIZE, SIZE_RESTORED, MAKELPARAM(widget->width(), widget->height()));
    if ((alive = StateOf(m_hWnd)) == nullptr) return FALSE;
    if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
    // A child made without WS_VISIBLE stays hidden when its parent is shown later.
    else if (child) alive->top()->hide();
    return TRUE;
}

HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE, LPVOID lpParam) {
    WNDCLASS wc{};
    bool rawProc = GetClassInfo(nullptr, lpClassName, &wc) && wc.lpfnWndProc;
    Kind kind = rawProc ? Kind::Generic : KindOfClass(lpClassName, dwStyle);
    CWnd* wnd = rawProc ? new RawProcWnd : kind == Kind::Generic ? new CWnd : NewStandIn(kind);
    if (!wnd->CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu,
                       lpParam)) {
        delete wnd;
        return nullptr;
    }
    // Set only after success. Had it been set earlier, a refused WM_CREATE would make DestroyTree
    // delete the object, and the delete above would free it a second time.
    if (wnd->m_pState) wnd->m_pState->wndOwnedByLayer = true;
    return wnd->m_hWnd;
}

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    return CreateWindowEx(0, lpClassName, lpWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent, hMenu, hInstance,
                          lpParam);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd || !m_pState) return FALSE;
    // PostNcDestroy may delete this object, so no member is read after the call.
    DestroyTree(m_pState);
    return TRUE;
}

// ------------------------------------------------------------------ attaching objects to windows

BOOL CWnd::Attach(HWND hWnd) {
    WndState* st = StateOf(hWnd);
    if (!st || m_hWnd || st->wnd == this) return FALSE;
    if (st->wnd && !st->wndOwnedByLayer) return FALSE;
    CWnd* old = st->wnd;
    if (old) {
        old->m_hWnd = nullptr;
        old->m_pState = nullptr;
        Bury(old);
    }
    st->wnd = this;
    st->wndOwnedByLayer = false;
    m_hWnd = hWnd;
    m_pState = st;
    if (st->widget && WantsOwnPainting(st)) InvalidateState(st, QRect(), true);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    WndState* st = m_pState;
    if (!st) return nullptr;
    CWnd* standIn = st->kind == Kind::Generic ? new CWnd : NewStandIn(st->kind);
    standIn->m_hWnd = h;
    standIn->m_pState = st;
    st->wnd = standIn;
    st->wndOwnedByLayer = true;
    m_hWnd = nullptr;
    m_pState = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return FALSE;
    // Called after attaching, so an override can already use m_hWnd.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent) return FALSE;
    HWND h = nullptr;
    pParent->GetDlgItem(static_cast<int>(nID), &h);
    return h ? SubclassWindow(h) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

// ------------------------------------------------------------------ border frames

namespace platform::ui {

BorderFrame::BorderFrame(QWidget* parent, Qt::WindowFlags f, int border) : QWidget(parent, f), m_border(border) {
    hookIsFrame = true;
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Paints the whole frame black. The client widget covers all but the edge, and what remains
// visible is the border line.
void BorderFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0));
    p.drawRect(rect());
}

QMargins BorderFrame::margins() const {
    // A hidden menu bar takes no room. With border 1 and a bar 20 high, the top margin is 21 and
    // the others stay 1.
    int menu = m_menuBar && !m_menuBar->isHidden() ? m_menuBar->sizeHint().height() : 0;
    return QMargins(m_border, m_border + menu, m_border, m_border);
}

void BorderFrame::SetMenuBar(QWidget* bar) {
    m_menuBar = bar;
    Relayout();
}

void BorderFrame::Relayout() {
    QMargins m = margins();
    if (m_menuBar && !m_menuBar->isHidden())
        m_menuBar->setGeometry(m_border, m_border, std::max(0, width() - 2 * m_border), m.top() - m_border);
    // Each child widget other than the menu bar fills the client area: a frame of 200 by 100 with
    // those margins gives it 198 by 78 at 1, 21. Owned windows can be Qt children too, and
    // isWindow keeps them from being resized.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o))
            if (!w->isWindow() && w != m_menuBar.data())
                w->setGeometry(m.left(), m.top(), std::max(0, width() - m.left() - m.right()),
                               std::max(0, height() - m.top() - m.bottom()));
}

void BorderFrame::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Relayout();
}

void BorderFrame::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    // A top-level window that the frame holds moves with it: WM_MOVE gives its client origin.
    WndState* st = hookState;
    // A frame inside a parent sends nothing here, nor does one whose window is still being created
    // or already gone.
    if (!st || st->creating || !isWindow() || !st->widget) return;
    QPoint p = st->widget->mapToGlobal(QPoint(0, 0));
    Dispatch(st, WM_MOVE, 0, MAKELPARAM(p.x(), p.y()));
}

void BorderFrame::closeEvent(QCloseEvent* e) {
    // Refusing the event keeps Qt from closing the widget on its own. Whether the window goes is
    // left to the handling of WM_CLOSE.
    e->ignore();
    if (hookState) Dispatch(hookState, WM_CLOSE, 0, 0);
}

}  // namespace platform::ui
