// Window state: text, visibility, geometry, relations, focus, capture, painting and styles.
#include "ControlHooks.h"
#include "DcPrivate.h"
#include "GdiBridge.h"
#include "HarnessState.h"
#include "Widgets.h"
#include "App.h"
#include "Menu.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace platform::ui;

namespace platform::ui {

namespace {
// The window holding the mouse capture. It is a handle rather than a pointer, so a window that is
// gone shows up as a failed StateOf lookup.
HWND g_capture = nullptr;
}

QColor QtColorOf(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// Alpha is dropped, since a COLORREF made by RGB carries just the three colours.
COLORREF ColorRefOf(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
QColor SysQColor(int index) { return QtColorOf(GetSysColor(index)); }

// Brings the backing image to the client widget's size, keeping the old picture at the top left.
// Growing from 100x50 to 120x50 keeps the first 100 columns and fills the other 20 with the
// background, or white without one.
void EnsureBacking(WndState* st) {
    QWidget* w = st->widget;
    if (!w) return;
    // A widget of zero width or height still gets a 1x1 image, so painters have a real image to
    // open on.
    QSize size = w->size().expandedTo(QSize(1, 1));
    if (st->backing.size() == size) return;
    // Contexts of other threads may be drawing on it (the echo sounder's processing thread).
    DeviceLock lock(&st->backing);
    // Painters still open on the old image must end before it is replaced at the bottom.
    ReleaseDevicePainters(&st->backing);
    QImage img(size, QImage::Format_RGB32);
    img.fill(st->hasBackground ? QtColorOf(st->background) : QColor(Qt::white));
    if (!st->backing.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, st->backing);
    }
    st->backing = img;
}

// Copies the exposed part of the backing image to the same place in the widget. It must be called
// from the widget's paint event, where Qt allows a painter on a widget.
void PaintFromBacking(QWidget* widget, WndState* st, const QRect& exposed) {
    DeviceLock lock(&st->backing);
    ReleaseDevicePainters(&st->backing);
    QPainter p(widget);
    p.drawImage(exposed, st->backing, exposed);
}

// Tells whether the window's picture comes from its own paint messages (true) or from the Qt
// control (false). Callers use it to decide whether the backing image or the widget is the source.
bool WantsOwnPainting(WndState* st) {
    if (st->kind == Kind::Generic || st->kind == Kind::OwnerDrawButton || st->kind == Kind::Static) return true;
    // A control whose class handles painting itself draws like a plain window.
    if (!st->wnd) return false;
    // Walks from the object's own class up through its bases, so a handler for WM_PAINT or
    // WM_ERASEBKGND inherited from a middle class counts as well.
    for (const platform::MessageMap* map = st->wnd->GetMessageMap(); map; map = map->base)
        for (const auto& e : map->entries)
            if (e.kind == platform::EntryKind::Message && (e.message == WM_PAINT || e.message == WM_ERASEBKGND))
                return true;
    return false;
}

void InvalidateState(WndState* st, const QRect& rect, bool erase) {
    QWidget* w = st->widget;
    if (!w) return;
    // A null rectangle means the whole client area; other rectangles are clipped to it.
    QRect r = rect.isNull() ? w->rect() : rect.intersected(w->rect());
    // Recorded even while redraw is off, so nothing invalidated in that time is lost; just the
    // widget update is held back.
    st->invalid += r;
    // Once asked for, erasing stays wanted, and a later call without erase does not cancel it.
    st->eraseWanted = st->eraseWanted || erase;
    if (st->redraw) w->update(r);
}

// What happens to a message no handler took. The control's own default comes first, then the
// parent for wheel and context menu of plain child windows, then the Qt handling waiting for this
// message, and last the switch below.
LRESULT SystemDefault(WndState* st, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = 0;
    if (ControlDefault(st, message, wParam, lParam, &r)) return r;
    // A plain window passes the wheel and the context menu to its parent, as the platform does.
    if (st->kind == Kind::Generic && (message == WM_MOUSEWHEEL || message == WM_CONTEXTMENU) && st->isChild())
        if (WndState* parent = StateOf(st->parent)) return Dispatch(parent, message, wParam, lParam);
    // When the Qt base handler ran for this message, the message is done and the switch is
    // skipped.
    if (RunQtDefault(st->handle, message)) return 0;
    switch (message) {
    case WM_CLOSE:
        // The window is destroyed here, so st must not be used after this call.
        if (st->wnd) st->wnd->DestroyWindow();
        return 0;
    case WM_SETTEXT:
        SetControlText(st, CString(reinterpret_cast<const char*>(lParam)));
        return TRUE;
    case WM_GETTEXT: {
        CString t = GetControlText(st);
        auto* buf = reinterpret_cast<char*>(lParam);
        // wParam is the buffer size with the terminator. For the text "Hello" and size 4, "Hel"
        // and a zero are written and 3 is returned.
        int n = static_cast<int>(wParam);
        if (!buf || n <= 0) return 0;
        int len = std::min(t.GetLength(), n - 1);
        std::memcpy(buf, t.GetString(), static_cast<size_t>(len));
        buf[len] = 0;
        return len;
    }
    case WM_GETTEXTLENGTH:
        return GetControlText(st).GetLength();
    case WM_ERASEBKGND: {
        // Returning 0 tells the caller that the background was not erased.
        if (!st->hasBackground) return 0;
        COLORREF fill = st->background;
        if (st->className.CompareNoCase("#32770") == 0 && wParam) {
            // A dialog asks itself for its background brush.
            HWND h = st->handle;
            LRESULT brush = Dispatch(st, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(h));
            // The handler may have destroyed the window, so the state is looked up again by handle
            // before st is touched.
            if (StateOf(h) != st) return 1;
            COLORREF c;
            // Without a brush, or with one whose colour cannot be read, the window's own
            // background colour stays in use.
            if (brush && ColorOfBrush(reinterpret_cast<HBRUSH>(brush), &c)) fill = c;
        }
        // Must come before the painter opens, because it may replace the image.
        EnsureBacking(st);
        DeviceLock lock(&st->backing);
        ReleaseDevicePainters(&st->backing);
        QPainter p(&st->backing);
        // During painting just the region being painted is filled; outside painting the region is
        // empty and the whole image is.
        QRegion rgn = st->paintRegion.isEmpty() ? QRegion(st->backing.rect()) : st->paintRegion;
        for (const QRect& r0 : rgn) p.fillRect(r0, QtColorOf(fill));
        return 1;
    }
    case WM_SETCURSOR:
        // The parent is asked first and may set the cursor itself; a nonzero answer ends the
        // matter. The class cursor is the fallback, and applies in the client area.
        if (st->isChild() && st->parent) {
            if (WndState* parent = StateOf(st->parent))
                if (Dispatch(parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        }
        if (LOWORD(lParam) == HTCLIENT && st->classCursor) {
            SetCursor(st->classCursor);
            return TRUE;
        }
        return FALSE;
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Reached by controls whose Qt handling did not take the message. Plain child windows were
        // already sent to their parent above; a top-level window ends with 0.
        if (st->isChild() && st->parent)
            if (WndState* parent = StateOf(st->parent)) return Dispatch(parent, message, wParam, lParam);
        return 0;
    case WM_SETFONT: {
        // The handle is kept even when no Qt font can be made from it, so WM_GETFONT returns what
        // was set.
        st->font = reinterpret_cast<HFONT>(wParam);
        // A control shows its text in the font given.
        QFont font;
        if (st->widget && st->isChild() && QFontOfHandle(st->font, &font)) st->widget->setFont(font);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(st->font);
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_MOUSEACTIVATE:
        // The platform's MA_ACTIVATE: activate the window and keep the click.
        return 1;
    default:
        return 0;
    }
}

}  // namespace platform::ui

// ------------------------------------------------------------------ text and fonts

void CWnd::SetWindowText(LPCTSTR lpszString) {
    // Goes through WM_SETTEXT so that a class handling that message sees the change. A null string
    // is sent as an empty one.
    if (!m_pState) return;
    SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpszString ? lpszString : ""));
}

// Reads the control's text directly, without sending WM_GETTEXT, so a handler for that message is
// not asked.
void CWnd::GetWindowText(CString& rString) const {
    rString = m_pState ? GetControlText(m_pState) : CString();
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const {
    if (!lpszStringBuf || nMaxCount <= 0) return 0;
    CString t;
    GetWindowText(t);
    // One place is kept for the terminator, so a long text is cut: with nMaxCount 4, "Hello"
    // becomes "Hel" and 3 is returned.
    int len = std::min(t.GetLength(), nMaxCount - 1);
    std::memcpy(lpszStringBuf, t.GetString(), static_cast<size_t>(len));
    lpszStringBuf[len] = 0;
    return len;
}

int CWnd::GetWindowTextLength() const {
    CString t;
    GetWindowText(t);
    return t.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) {
    if (CWnd* item = GetDlgItem(nID)) item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    // Emptied first, so a missing item gives an empty string and length 0 rather than the caller's
    // old text.
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID)) item->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    CWnd* item = GetDlgItem(nID);
    if (!item) {
        // Even without the item the buffer is terminated, so the caller can read it.
        if (lpStr && nMaxCount > 0) lpStr[0] = 0;
        return 0;
    }
    return item->GetWindowText(lpStr, nMaxCount);
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    CString s;
    // The same bits read differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    if (bSigned) s.Format("%d", static_cast<int>(nValue));
    else s.Format("%u", nValue);
    SetDlgItemText(nID, s);
}

// Parses the item's text as a whole decimal number. Since 0 is also a valid value, lpTrans tells
// success from failure; it stays FALSE until each check has passed.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    if (lpTrans) *lpTrans = FALSE;
    CString s;
    if (!GetDlgItem(nID)) return 0;
    GetDlgItemText(nID, s);
    s.Trim();
    const char* p = s.GetString();
    bool neg = false;
    // A minus sign is accepted for signed reading alone; otherwise it fails the digit test below,
    // as does a plus sign.
    if (*p == '-' && bSigned) {
        neg = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // Checked after each digit, so v stays far inside 64 bits however long the text is.
        if (v > 0xFFFFFFFFull) return 0;
        ++p;
    }
    // Characters left after the digits, as in "12a", make the whole text invalid.
    if (*p) return 0;
    // Signed values run from -2147483648 to 2147483647, so the limit is one higher with a minus
    // sign: "-2147483648" passes and "2147483648" fails.
    if (bSigned && v > (neg ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (lpTrans) *lpTrans = TRUE;
    // Negative results come back as their two's complement bits: "-5" returns 0xFFFFFFFB, which
    // the caller casts to int.
    return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    if (CWnd* b = GetDlgItem(nIDButton)) b->SendMessage(BM_SETCHECK, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    CWnd* b = GetDlgItem(nIDButton);
    return b ? static_cast<UINT>(b->SendMessage(BM_GETCHECK)) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    // Unchecks the rest of the range as well as checking the one wanted; ids without a control are
    // skipped.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id) CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    // Returns the lowest checked id, or 0 when none is checked, which makes 0 unsuitable as an id
    // in such a group.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (GetDlgItem(id) && IsDlgButtonChecked(id)) return id;
    return 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    if (!m_pState) return;
    // The object is remembered for GetFont, while the message carries its handle. The pointer
    // itself is stored, so the CFont must outlive its use through GetFont. WM_SETFONT sent
    // directly does not change it.
    m_pState->fontObject = pFont;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(FontHandleOf(pFont)), bRedraw);
}

CFont* CWnd::GetFont() const { return m_pState ? m_pState->fontObject : nullptr; }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon) {
    if (!m_pState) return nullptr;
    // Stores the handle for GetIcon and returns the one it replaces, leaving the old icon to the
    // caller.
    HICON& slot = bBigIcon ? m_pState->bigIcon : m_pState->smallIcon;
    HICON old = slot;
    slot = hIcon;
    return old;
}

HICON CWnd::GetIcon(BOOL bBigIcon) const {
    if (!m_pState) return nullptr;
    return bBigIcon ? m_pState->bigIcon : m_pState->smallIcon;
}

// ------------------------------------------------------------------ state

BOOL CWnd::ShowWindow(int nCmdShow) {
    WndState* st = m_pState;
    if (!st || !st->top()) return FALSE;
    QWidget* top = st->top();
    // The style bit counts too, so a child marked visible inside a hidden parent is reported as
    // having been visible.
    BOOL wasVisible = top->isVisible() || (st->style & WS_VISIBLE);
    bool show = nCmdShow != SW_HIDE;
    if (show) {
        // The style changes before the widget does, so handlers run by the show events already see
        // the window as visible.
        st->style |= WS_VISIBLE;
        if (!st->isChild()) {
            if (nCmdShow == SW_SHOWMAXIMIZED || nCmdShow == SW_MAXIMIZE) top->showMaximized();
            else if (nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED || nCmdShow == SW_SHOWMINNOACTIVE)
                top->showMinimized();
            else if (nCmdShow == SW_RESTORE) top->showNormal();
            else top->show();
            // The three no-activate commands show the window without raising or activating it.
            if (nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE && nCmdShow != SW_SHOWMINNOACTIVE) {
                if (!NonInteractive()) top->raise();
                top->activateWindow();
            }
        } else {
            top->show();
        }
        Dispatch(st, WM_SHOWWINDOW, TRUE, 0);
    } else {
        st->style &= ~WS_VISIBLE;
        // A hidden window must not keep the mouse, whether it holds the capture itself or one of
        // its descendants does.
        ReleaseCaptureWithin(st);
        top->hide();
        Dispatch(st, WM_SHOWWINDOW, FALSE, 0);
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const {
    if (!m_pState || !m_pState->top()) return FALSE;
    // Visible means this window and every parent carry the visible style.
    for (WndState* st = m_pState; st; st = st->isChild() ? StateOf(st->parent) : nullptr)
        if (!(st->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

// Returns whether the window was disabled before, not whether the call succeeded, as the platform
// does.
BOOL CWnd::EnableWindow(BOOL bEnable) {
    WndState* st = m_pState;
    if (!st) return FALSE;
    BOOL wasDisabled = (st->style & WS_DISABLED) != 0;
    // A window being disabled (a modal window opens over it) gives up the mouse, as the platform's
    // cancel-mode message makes it: the clicks belong to the window that opens.
    if (!bEnable) ReleaseCaptureWithin(st);
    if (bEnable) st->style &= ~WS_DISABLED;
    else st->style |= WS_DISABLED;
    if (QWidget* top = st->top()) top->setEnabled(bEnable != FALSE);
    // WM_ENABLE goes out just when the state changes. Enabling a disabled window compares 1 with 0
    // and sends it; disabling it again compares 1 with 1 and does not.
    if (wasDisabled != !bEnable) Dispatch(st, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_pState && !(m_pState->style & WS_DISABLED); }

BOOL CWnd::IsIconic() const { return m_pState && m_pState->top() && m_pState->top()->isMinimized(); }
BOOL CWnd::IsZoomed() const { return m_pState && m_pState->top() && m_pState->top()->isMaximized(); }

DWORD CWnd::GetStyle() const {
    if (!m_pState) return 0;
    DWORD s = m_pState->style;
    return s;
}

DWORD CWnd::GetExStyle() const { return m_pState ? m_pState->exStyle : 0; }

// Changes style bits and makes the widget follow them. Returns FALSE when the result equals the
// old style, in which case nothing is sent or redrawn.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    (void)nFlags;
    if (!m_pState) return FALSE;
    DWORD old = m_pState->style;
    DWORD now = (old & ~dwRemove) | dwAdd;
    if (now == old) return FALSE;
    m_pState->style = now;
    // SW_SHOWNA makes the window visible without taking the activation.
    if ((old ^ now) & WS_VISIBLE) ShowWindow((now & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    if ((old ^ now) & WS_DISABLED) {
        // EnableWindow reads the old disabled bit to decide on WM_ENABLE, so the old style is put
        // back for the call. It is then overwritten with the full new style, which restores the
        // other changed bits.
        m_pState->style = old;
        EnableWindow(!(now & WS_DISABLED));
        m_pState->style = now;
    }
    ControlStyleChanged(m_pState, old);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    (void)nFlags;
    if (!m_pState) return FALSE;
    DWORD old = m_pState->exStyle;
    m_pState->exStyle = (old & ~dwRemove) | dwAdd;
    if ((old ^ m_pState->exStyle) & WS_EX_TOPMOST && m_pState->top() && !m_pState->isChild()) {
        QWidget* top = m_pState->top();
        bool vis = top->isVisible();
        // Qt hides a window when its flags change, so one that was visible is shown again below.
        top->setWindowFlag(Qt::WindowStaysOnTopHint, (m_pState->exStyle & WS_EX_TOPMOST) != 0);
        if (vis) top->show();
    }
    return old != m_pState->exStyle;
}

void CWnd::SetRedraw(BOOL bRedraw) {
    if (!m_pState) return;
    // InvalidateState reads this flag and holds back updates while it is off; the Qt switch below
    // also stops repaints the widget would start itself.
    m_pState->redraw = bRedraw != FALSE;
    if (QWidget* w = m_pState->widget) w->setUpdatesEnabled(bRedraw != FALSE);
}

void CWnd::DragAcceptFiles(BOOL bAccept) {
    if (!m_pState) return;
    if (bAccept) m_pState->exStyle |= WS_EX_ACCEPTFILES;
    else m_pState->exStyle &= ~WS_EX_ACCEPTFILES;
    if (QWidget* w = m_pState->top()) w->setAcceptDrops(bAccept != FALSE);
}

// ------------------------------------------------------------------ geometry

namespace {
// Space between the outer rectangle and the client area: the window manager's frame for a
// top-level window, plus the border and menu bar the layer draws. A frame starting at x 100 with
// content at x 104 gives a left margin of 4.
QMargins FrameMargins(WndState* st) {
    QWidget* top = st->top();
    if (!top) return QMargins();
    QMargins m;
    if (!st->isChild()) {
        QRect fg = top->frameGeometry();
        QRect g = top->geometry();
        m = QMargins(g.left() - fg.left(), g.top() - fg.top(), fg.right() - g.right(), fg.bottom() - g.bottom());
    }
    if (st->frame) m += static_cast<BorderFrame*>(st->frame.data())->margins();
    return m;
}
}  // namespace

// Sizes are outer sizes, as on the platform. A child is placed in its parent's client coordinates,
// a top-level window in screen coordinates.
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    WndState* st = m_pState;
    if (!st || !st->top()) return;
    QWidget* top = st->top();
    QMargins m = FrameMargins(st);
    // May change the requested size for some controls, so it has to run before the outer size is
    // taken.
    AdjustControlSize(st, &nWidth, &nHeight);
    int outerW = std::max(0, nWidth);
    int outerH = std::max(0, nHeight);
    if (st->isChild()) {
        top->setGeometry(x, y, outerW, outerH);
    } else {
        // As on the platform, an overlapped or sizable window is never made larger than the work
        // area of its screen (a fixed pop-up, such as a dialog, keeps its template's size).
        QScreen* screen = QGuiApplication::screenAt(QPoint(x + outerW / 2, y + outerH / 2));
        if (!screen) screen = top->screen();
        // Applies to windows without WS_POPUP and to pop-ups with a sizing border. A 2000x1200
        // request on a 1920x1040 work area becomes 1920x1040.
        if (screen && (!(st->style & WS_POPUP) || (st->style & WS_THICKFRAME))) {
            const QRect work = screen->availableGeometry();
            outerW = std::min(outerW, work.width());
            outerH = std::min(outerH, work.height());
        }
        QMargins qt(m);
        // Takes the drawn border off again: it lies inside the outer widget, so just the window
        // manager's frame is subtracted from the size. An outer width of 400 with 4 on either side
        // gives 392.
        if (st->frame) qt -= static_cast<BorderFrame*>(st->frame.data())->margins();
        top->resize(std::max(1, outerW - qt.left() - qt.right()), std::max(1, outerH - qt.top() - qt.bottom()));
        // Qt's move places the frame of a top-level window, not its content, so x and y need no
        // correction.
        top->move(x, y);
    }
    if (bRepaint) Invalidate();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    if (lpRect)
        MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    WndState* st = m_pState;
    if (!st || !st->top()) return FALSE;
    // Starts from the current rectangle, in parent coordinates for a child, so whatever the flags
    // exclude keeps its value.
    CRect r;
    GetWindowRect(&r);
    if (st->isChild() && GetParent()) GetParent()->ScreenToClient(&r);
    // Moves both corners, which keeps the size; the size is then set from the new corner. A 100x50
    // window moved to (20,30) is (20,30)-(120,80), and with cx 40 its right edge becomes 60.
    if (!(nFlags & SWP_NOMOVE)) r.MoveToXY(x, y);
    if (!(nFlags & SWP_NOSIZE)) {
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    if (!(nFlags & SWP_NOMOVE) || !(nFlags & SWP_NOSIZE)) MoveWindow(&r, !(nFlags & SWP_NOREDRAW));
    if (!(nFlags & SWP_NOZORDER)) {
        // No window given means the top of the order.
        HWND after = pWndInsertAfter ? pWndInsertAfter->m_hWnd : HWND_TOP;
        if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
            // Topmost is an extended style, so ModifyStyleEx does the work, including the Qt
            // window flag.
            ModifyStyleEx(after == HWND_TOPMOST ? 0 : WS_EX_TOPMOST, after == HWND_TOPMOST ? WS_EX_TOPMOST : 0);
        } else if (after == HWND_BOTTOM) {
            st->top()->lower();
        } else if (after == HWND_TOP) {
            st->top()->raise();
        } else if (WndState* a = StateOf(after); a && a->top()) {
            st->top()->stackUnder(a->top());
        }
        if (st->isChild()) {
            if (WndState* parent = StateOf(st->parent)) {
                // The parent's child list mirrors the stacking, front first. GetWindow, GetDlgItem
                // and the point searches walk this list, so it must change along with the Qt
                // order.
                auto& kids = parent->children;
                kids.erase(std::remove(kids.begin(), kids.end(), m_hWnd), kids.end());
                auto pos = kids.begin();
                if (after == HWND_BOTTOM) pos = kids.end();
                else if (after != HWND_TOP && after != HWND_TOPMOST && after != HWND_NOTOPMOST) {
                    auto it = std::find(kids.begin(), kids.end(), after);
                    // Goes directly behind the given sibling: with children A, B, C, placing C
                    // after A gives A, C, B. A window that is not a sibling puts it at the front.
                    pos = it == kids.end() ? kids.begin() : it + 1;
                }
                kids.insert(pos, m_hWnd);
            }
        }
    }
    if (nFlags & SWP_SHOWWINDOW) ShowWindow((nFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (nFlags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
    return TRUE;
}

// Screen coordinates. A top-level window includes its title bar and frame; a child is its outer
// widget. A window not created gives an empty rectangle.
void CWnd::GetWindowRect(LPRECT lpRect) const {
    if (!lpRect) return;
    WndState* st = m_pState;
    if (!st || !st->top()) {
        *lpRect = RECT{0, 0, 0, 0};
        return;
    }
    QWidget* top = st->top();
    if (st->isChild()) {
        QPoint g = top->mapToGlobal(QPoint(0, 0));
        *lpRect = RECT{g.x(), g.y(), g.x() + top->width(), g.y() + top->height()};
    } else {
        *lpRect = ToRect(top->frameGeometry());
    }
}

// The origin is (0,0) and the size is the inner widget's, without border or menu bar.
void CWnd::GetClientRect(LPRECT lpRect) const {
    if (!lpRect) return;
    QWidget* w = m_pState ? m_pState->widget.data() : nullptr;
    *lpRect = w ? RECT{0, 0, w->width(), w->height()} : RECT{0, 0, 0, 0};
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const {
    QWidget* w = m_pState ? m_pState->widget.data() : nullptr;
    // Without a widget the point is left as it was, so the caller gets its input back unconverted.
    if (!w || !lpPoint) return;
    QPoint g = w->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = g.x();
    lpPoint->y = g.y();
}

void CWnd::ClientToScreen(LPRECT lpRect) const {
    if (!lpRect) return;
    // Treats left and top, then right and bottom, as two points; this relies on RECT holding its
    // four members in that order.
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const {
    QWidget* w = m_pState ? m_pState->widget.data() : nullptr;
    if (!w || !lpPoint) return;
    QPoint c = w->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
    lpPoint->x = c.x();
    lpPoint->y = c.y();
}

void CWnd::ScreenToClient(LPRECT lpRect) const {
    if (!lpRect) return;
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&lpRect->right));
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const {
    // A rectangle is mapped as its two corner points.
    MapWindowPoints(pwndTo, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Converts through screen coordinates. A null target stops there, so the points come out as screen
// positions.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const {
    for (UINT i = 0; i < nCount; ++i) {
        ClientToScreen(&lpPoint[i]);
        if (pwndTo) pwndTo->ScreenToClient(&lpPoint[i]);
    }
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    WndState* st = m_pState;
    if (!st) return;
    CRect mine;
    GetWindowRect(&mine);
    CRect area;
    CWnd* center = pAlternateOwner;
    if (!center) center = st->isChild() ? GetParent() : GetOwner();
    // A hidden or minimized window is no use as a centre, so the whole screen is taken instead.
    if (center && center->IsWindowVisible() && !center->IsIconic()) {
        center->GetWindowRect(&area);
    } else {
        area = CRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    // For an area from x 100 that is 800 wide and a window 300 wide, x is 100 + 500 / 2 = 350.
    int x = area.left + (area.Width() - mine.Width()) / 2;
    int y = area.top + (area.Height() - mine.Height()) / 2;
    if (!st->isChild()) {
        // Keeps the window on the screen. The outer max wins for a window larger than the screen,
        // so its top left corner stays visible.
        x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - mine.Width()));
        y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - mine.Height()));
    } else if (CWnd* parent = GetParent()) {
        CPoint p(x, y);
        // SetWindowPos expects a child's position in its parent's client coordinates, while the
        // sum above is in screen coordinates.
        parent->ScreenToClient(&p);
        x = p.x;
        y = p.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop() {
    if (m_pState && m_pState->top()) {
        // In non-interactive runs a top-level window is not raised, though it is still activated.
        if (m_pState->isChild() || !NonInteractive()) m_pState->top()->raise();
        if (!m_pState->isChild()) m_pState->top()->activateWindow();
    }
}

BOOL CWnd::SetForegroundWindow() {
    BringWindowToTop();
    return m_pState != nullptr;
}

// ------------------------------------------------------------------ relations

CWnd* CWnd::GetParent() const {
    if (!m_pState) return nullptr;
    // For a window that is not a child the owner is returned, as on the platform.
    return FromHandle(m_pState->isChild() ? m_pState->parent : m_pState->owner);
}

CWnd* CWnd::GetOwner() const {
    if (!m_pState) return nullptr;
    // Falls back to the parent when no owner is set, so a child window reports its parent here.
    return FromHandle(m_pState->owner ? m_pState->owner : m_pState->parent);
}

void CWnd::SetOwner(CWnd* pOwnerWnd) {
    if (m_pState) m_pState->owner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr;
}

// Moves a child between parents, keeping the child lists and the Qt tree in step. For a window
// that is not a child, a new parent becomes its owner and the widget stays where it is. Returns
// the former parent.
CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    WndState* st = m_pState;
    if (!st || !st->top()) return nullptr;
    CWnd* old = GetParent();
    if (st->isChild()) {
        if (WndState* p = StateOf(st->parent)) {
            auto& kids = p->children;
            kids.erase(std::remove(kids.begin(), kids.end(), m_hWnd), kids.end());
        }
    }
    QWidget* top = st->top();
    bool vis = top->isVisible();
    if (pWndNewParent && pWndNewParent->m_pState && st->isChild()) {
        st->parent = pWndNewParent->m_hWnd;
        // Goes to the end of the list, so lookups by id or by point reach the new parent's earlier
        // children first.
        pWndNewParent->m_pState->children.push_back(m_hWnd);
        top->setParent(pWndNewParent->m_pState->widget);
    } else if (pWndNewParent && pWndNewParent->m_pState) {
        st->owner = pWndNewParent->m_hWnd;
    } else {
        st->parent = nullptr;
    }
    // Qt hides a widget when it is given a new parent, so one that was visible must be shown
    // again.
    if (vis) top->show();
    return old;
}

CWnd* CWnd::GetTopLevelParent() const {
    WndState* st = m_pState;
    while (st && st->isChild() && st->parent) {
        WndState* p = StateOf(st->parent);
        if (!p) break;
        st = p;
    }
    return st ? st->wnd : nullptr;
}

// Climbs by turns: to the top of the parent chain, then to the owner, then to the top of the
// owner's chain, until a window has no owner.
CWnd* CWnd::GetTopLevelOwner() const {
    CWnd* w = GetTopLevelParent();
    while (w && w->m_pState && w->m_pState->owner) {
        CWnd* o = FromHandle(w->m_pState->owner);
        if (!o) break;
        w = o->GetTopLevelParent();
    }
    return w;
}

// Looks at direct children alone and returns the first match in stacking order;
// GetDescendantWindow goes deeper.
CWnd* CWnd::GetDlgItem(int nID) const {
    if (!m_pState) return nullptr;
    for (HWND h : m_pState->children) {
        WndState* c = StateOf(h);
        if (c && static_cast<int>(c->id) == nID) return c->wnd;
    }
    return nullptr;
}

void CWnd::GetDlgItem(int nID, HWND* phWnd) const {
    if (!phWnd) return;
    CWnd* w = GetDlgItem(nID);
    *phWnd = w ? w->m_hWnd : nullptr;
}

int CWnd::GetDlgCtrlID() const { return m_pState ? static_cast<int>(m_pState->id) : 0; }

int CWnd::SetDlgCtrlID(int nID) {
    if (!m_pState) return 0;
    int old = static_cast<int>(m_pState->id);
    m_pState->id = static_cast<UINT>(nID);
    return old;
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    WndState* st = m_pState;
    if (!st) return nullptr;
    // Top-level windows have no sibling list here, so the four sibling commands return null for
    // them.
    auto siblingsOf = [](WndState* s) -> const std::vector<HWND>* {
        if (!s->isChild()) return nullptr;
        WndState* p = StateOf(s->parent);
        return p ? &p->children : nullptr;
    };
    switch (nCmd) {
    case GW_CHILD:
        return st->children.empty() ? nullptr : FromHandle(st->children.front());
    case GW_OWNER:
        return FromHandle(st->owner);
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        const auto* sib = siblingsOf(st);
        if (!sib || sib->empty()) return nullptr;
        if (nCmd == GW_HWNDFIRST) return FromHandle(sib->front());
        if (nCmd == GW_HWNDLAST) return FromHandle(sib->back());
        auto it = std::find(sib->begin(), sib->end(), m_hWnd);
        if (it == sib->end()) return nullptr;
        // With children A, B, C, the next of A is B, and both the next of C and the previous of A
        // are null.
        if (nCmd == GW_HWNDNEXT) return it + 1 == sib->end() ? nullptr : FromHandle(*(it + 1));
        return it == sib->begin() ? nullptr : FromHandle(*(it - 1));
    }
    default:
        return nullptr;
    }
}

CWnd* CWnd::GetNextWindow(UINT nFlag) const { return GetWindow(nFlag); }
CWnd* CWnd::GetTopWindow() const { return GetWindow(GW_CHILD); }

// Searches depth first: a child's own id is tested, then everything below it, before the next
// sibling is looked at.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    (void)bOnlyPerm;
    if (!m_pState) return nullptr;
    for (HWND h : m_pState->children) {
        WndState* c = StateOf(h);
        if (!c || !c->wnd) continue;
        if (static_cast<int>(c->id) == nID) return c->wnd;
        if (CWnd* d = c->wnd->GetDescendantWindow(nID, bOnlyPerm)) return d;
    }
    return nullptr;
}

// The point is in client coordinates. The frontmost direct child with the visible style wins;
// without one the window itself is returned, or null when the point lies outside its client area.
CWnd* CWnd::ChildWindowFromPoint(POINT point) const {
    if (!m_pState) return nullptr;
    for (HWND h : m_pState->children) {
        WndState* c = StateOf(h);
        if (!c || !c->top() || !(c->style & WS_VISIBLE)) continue;
        if (c->top()->geometry().contains(point.x, point.y)) return c->wnd;
    }
    CRect r;
    GetClientRect(&r);
    return r.PtInRect(point) ? const_cast<CWnd*>(this) : nullptr;
}

// True at any depth, but a window is not its own child. An owned pop-up ends the walk, so
// ownership does not count.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    if (!pWnd || !pWnd->m_pState || !m_pState) return FALSE;
    for (WndState* st = pWnd->m_pState; st && st->isChild();) {
        if (st->parent == m_hWnd) return TRUE;
        st = StateOf(st->parent);
    }
    return FALSE;
}

BOOL CWnd::IsWindow() const { return m_hWnd && StateOf(m_hWnd) != nullptr; }

CWnd* CWnd::GetDesktopWindow() { return nullptr; }

CWnd* CWnd::GetActiveWindow() {
    QWidget* a = QApplication::activeWindow();
    // The active widget may be the outer frame instead of the client widget; then the state is
    // taken from its hook below. A Qt window that belongs to no CWnd gives null.
    WndState* st = a ? StateOfWidget(a) : nullptr;
    if (!st && a)
        if (auto* hook = dynamic_cast<WidgetHook*>(a)) st = hook->hookState;
    return st ? st->wnd : nullptr;
}

CWnd* CWnd::GetForegroundWindow() { return GetActiveWindow(); }

CWnd* CWnd::SetActiveWindow() {
    CWnd* old = GetActiveWindow();
    if (m_pState && m_pState->top()) {
        // For a child this is the top-level window around it, since Qt activates whole windows.
        QWidget* top = m_pState->top()->window();
        if (!NonInteractive()) top->raise();
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
    return old;
}

// ------------------------------------------------------------------ focus and capture

CWnd* CWnd::SetFocus() {
    CWnd* old = GetFocus();
    WndState* st = m_pState;
    if (!st || !st->widget) return old;
    QWidget* w = st->widget;
    QWidget* win = w->window();
    // Qt delivers the keyboard focus inside the active window, so a visible but inactive window is
    // activated first.
    if (win && win->isVisible() && !win->isActiveWindow()) {
        win->activateWindow();
        QApplication::setActiveWindow(win);
    }
    w->setFocus(Qt::OtherFocusReason);
    return old;
}

CWnd* CWnd::GetFocus() {
    QWidget* f = QApplication::focusWidget();
    WndState* st = f ? StateOfWidget(f) : nullptr;
    return st ? st->wnd : nullptr;
}

CWnd* CWnd::SetCapture() {
    CWnd* old = GetCapture();
    if (!m_pState || !m_pState->widget) return old;
    HWND prev = g_capture;
    // Changed before the old holder is told, so its WM_CAPTURECHANGED handler already sees the new
    // owner. Capturing again with the same window sends no message.
    g_capture = m_hWnd;
    if (prev && prev != m_hWnd)
        if (WndState* p = StateOf(prev)) Dispatch(p, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
    // The toolkit's grab makes real input follow the capture; simulated input is routed by the layer.
    if (m_pState->widget->isVisible() && !NonInteractive()) m_pState->widget->grabMouse();
    return old;
}

CWnd* CWnd::GetCapture() { return FromHandle(g_capture); }

HWND SetCapture(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    HWND old = g_capture;
    // An unknown handle leaves the capture where it is.
    if (w) w->SetCapture();
    return old;
}

// Gives null when the capturing window is gone, even though g_capture still holds its handle.
HWND GetCapture() { return StateOf(g_capture) ? g_capture : nullptr; }

// Releases the capture when st or one of its descendants holds it. ShowWindow calls it before
// hiding and EnableWindow before disabling.
void platform::ui::ReleaseCaptureWithin(WndState* st) {
    const HWND cap = ::GetCapture();
    if (st && cap && (cap == st->handle || (st->wnd && st->wnd->IsChild(CWnd::FromHandle(cap))))) ::ReleaseCapture();
}

BOOL ReleaseCapture() {
    HWND prev = g_capture;
    // Cleared before the message is sent, so a handler that asks sees no capture and may take a
    // new one.
    g_capture = nullptr;
    if (WndState* st = StateOf(prev)) {
        if (st->widget && !NonInteractive()) st->widget->releaseMouse();
        Dispatch(st, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

// ------------------------------------------------------------------ painting

void CWnd::Invalidate(BOOL bErase) {
    if (m_pState) InvalidateState(m_pState, QRect(), bErase != FALSE);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) {
    if (!m_pState) return;
    InvalidateState(m_pState, lpRect ? ToQRect(*lpRect) : QRect(), bErase != FALSE);
    // The Qt control paints itself, so it is asked to redraw as a whole rather than in the given
    // rectangle.
    if (!WantsOwnPainting(m_pState) && m_pState->widget) m_pState->widget->update();
}

// Removes the area from what is waiting to be painted; a null rectangle removes everything.
void CWnd::ValidateRect(LPCRECT lpRect) {
    if (!m_pState) return;
    if (lpRect) m_pState->invalid -= ToQRect(*lpRect);
    else m_pState->invalid = QRegion();
}

void CWnd::UpdateWindow() {
    WndState* st = m_pState;
    // Nothing invalid means nothing to paint. A hidden window keeps its invalid region for when it
    // is shown.
    if (!st || !st->widget || st->invalid.isEmpty()) return;
    // Paints at once, before returning, unlike update, which waits for the event loop.
    if (st->widget->isVisible()) st->widget->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, void* prgnUpdate, UINT flags) {
    (void)prgnUpdate;
    if (!m_pState) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(lpRectUpdate, (flags & RDW_ERASE) != 0);
    if (flags & RDW_VALIDATE) ValidateRect(lpRectUpdate);
    // Children get the same flags with their whole area, because the rectangle is in this window's
    // coordinates. With RDW_UPDATENOW they are painted before this window.
    if (flags & RDW_ALLCHILDREN)
        for (HWND h : m_pState->children)
            if (CWnd* c = FromHandle(h)) c->RedrawWindow(nullptr, nullptr, flags);
    if (flags & RDW_UPDATENOW) UpdateWindow();
    return TRUE;
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase) {
    (void)bErase;
    if (!m_pState) return FALSE;
    QRect r = m_pState->invalid.boundingRect();
    // Includes the region being painted now, so a call from inside a paint handler still reports
    // the area.
    if (!m_pState->paintRegion.isEmpty()) r = r.united(m_pState->paintRegion.boundingRect());
    if (lpRect) *lpRect = r.isEmpty() ? RECT{0, 0, 0, 0} : ToRect(r);
    return !r.isEmpty();
}

// ------------------------------------------------------------------ window scroll bars

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    (void)bRedraw;
    // Bar 0 is horizontal and 1 is vertical, the indexes of the scroll array; other values are
    // refused.
    if (!m_pState || nBar < 0 || nBar > 1) return 0;
    SCROLLINFO& si = m_pState->scroll[nBar];
    int old = si.nPos;
    // Kept inside the range: with 0 to 100, a request for 150 is stored as 100. The old position
    // is returned, not the new one.
    si.nPos = std::max(si.nMin, std::min(nPos, si.nMax));
    return old;
}

int CWnd::GetScrollPos(int nBar) const {
    if (!m_pState || nBar < 0 || nBar > 1) return 0;
    return m_pState->scroll[nBar].nPos;
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    (void)bRedraw;
    if (!m_pState || nBar < 0 || nBar > 1) return;
    SCROLLINFO& si = m_pState->scroll[nBar];
    si.nMin = nMinPos;
    si.nMax = nMaxPos;
    // A smaller range pulls the position in: position 80 becomes 50 when the range shrinks to 0 to
    // 50.
    si.nPos = std::max(si.nMin, std::min(si.nPos, si.nMax));
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const {
    if (!m_pState || nBar < 0 || nBar > 1) return;
    if (lpMinPos) *lpMinPos = m_pState->scroll[nBar].nMin;
    if (lpMaxPos) *lpMaxPos = m_pState->scroll[nBar].nMax;
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw) {
    (void)bRedraw;
    if (!m_pState || !lpScrollInfo || nBar < 0 || nBar > 1) return FALSE;
    SCROLLINFO& si = m_pState->scroll[nBar];
    if (lpScrollInfo->fMask & SIF_RANGE) {
        si.nMin = lpScrollInfo->nMin;
        si.nMax = lpScrollInfo->nMax;
    }
    if (lpScrollInfo->fMask & SIF_PAGE) si.nPage = lpScrollInfo->nPage;
    if (lpScrollInfo->fMask & SIF_POS) si.nPos = lpScrollInfo->nPos;
    // Clamped last, so a range and a position given in one call are judged together and not
    // against the old range.
    si.nPos = std::max(si.nMin, std::min(si.nPos, si.nMax));
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask) {
    if (!m_pState || !lpScrollInfo || nBar < 0 || nBar > 1) return FALSE;
    const SCROLLINFO& si = m_pState->scroll[nBar];
    // The nMask argument decides what is filled in; the fMask inside the structure is not read,
    // and the other members stay as they were.
    if (nMask & SIF_RANGE) {
        lpScrollInfo->nMin = si.nMin;
        lpScrollInfo->nMax = si.nMax;
    }
    if (nMask & SIF_PAGE) lpScrollInfo->nPage = si.nPage;
    if (nMask & SIF_POS) lpScrollInfo->nPos = si.nPos;
    // No separate drag position is kept, so the current position stands in for it.
    if (nMask & SIF_TRACKPOS) lpScrollInfo->nTrackPos = si.nPos;
    return TRUE;
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    if (!m_pState) return;
    // Values other than SB_HORZ and SB_VERT mean both bars. The call changes the style bits alone.
    DWORD bits = nBar == SB_HORZ ? WS_HSCROLL : nBar == SB_VERT ? WS_VSCROLL : (WS_HSCROLL | WS_VSCROLL);
    if (bShow) m_pState->style |= bits;
    else m_pState->style &= ~bits;
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

// ------------------------------------------------------------------ free functions on handles

BOOL IsWindow(HWND hWnd) { return StateOf(hWnd) != nullptr; }
// This and the functions below resolve the handle and pass the call to the window object, so both
// ways in behave alike. An unknown handle gives FALSE, 0 or null.
BOOL IsWindowVisible(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->IsWindowVisible() : FALSE;
}
BOOL IsWindowEnabled(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->IsWindowEnabled() : FALSE;
}
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->EnableWindow(bEnable) : FALSE;
}
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->ShowWindow(nCmdShow) : FALSE;
}
BOOL DestroyWindow(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->DestroyWindow() : FALSE;
}
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->InvalidateRect(lpRect, bErase);
    return TRUE;
}
BOOL UpdateWindow(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->UpdateWindow();
    return TRUE;
}
HWND GetParent(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    CWnd* p = w ? w->GetParent() : nullptr;
    return p ? p->m_hWnd : nullptr;
}
HWND GetDlgItem(HWND hDlg, int nID) {
    CWnd* w = CWnd::FromHandle(hDlg);
    CWnd* item = w ? w->GetDlgItem(nID) : nullptr;
    return item ? item->m_hWnd : nullptr;
}
int GetDlgCtrlID(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetDlgCtrlID() : 0;
}
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->GetWindowRect(lpRect);
    return TRUE;
}
BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->GetClientRect(lpRect);
    return TRUE;
}
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->ClientToScreen(lpPoint);
    return TRUE;
}
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->ScreenToClient(lpPoint);
    return TRUE;
}
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->MoveWindow(x, y, nWidth, nHeight, bRepaint);
    return TRUE;
}
BOOL SetWindowText(HWND hWnd, LPCSTR lpString) {
    CWnd* w = CWnd::FromHandle(hWnd);
    if (!w) return FALSE;
    w->SetWindowText(lpString);
    return TRUE;
}
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return w ? w->GetWindowText(lpString, nMaxCount) : 0;
}
HWND SetFocus(HWND hWnd) {
    // Read before the focus moves, since the former holder is what the caller gets back.
    CWnd* old = CWnd::GetFocus();
    if (CWnd* w = CWnd::FromHandle(hWnd)) w->SetFocus();
    return old ? old->m_hWnd : nullptr;
}
HWND GetFocus() {
    CWnd* f = CWnd::GetFocus();
    return f ? f->m_hWnd : nullptr;
}
HWND GetActiveWindow() {
    CWnd* a = CWnd::GetActiveWindow();
    return a ? a->m_hWnd : nullptr;
}
HWND GetForegroundWindow() { return GetActiveWindow(); }
HWND GetDesktopWindow() { return nullptr; }

LONG_PTR GetWindowLongPtr(HWND hWnd, int nIndex) {
    WndState* st = StateOf(hWnd);
    if (!st) return 0;
    switch (nIndex) {
    case GWL_STYLE: return static_cast<LONG_PTR>(st->style);
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(st->exStyle);
    case GWL_ID: return static_cast<LONG_PTR>(st->id);
    case GWL_USERDATA: return st->userData;
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(st->classProc);
    default: return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    WndState* st = StateOf(hWnd);
    if (!st) return 0;
    // Read before the change so it can be returned. A 0 may be the old value or may mean an
    // unknown handle or index.
    LONG_PTR old = GetWindowLongPtr(hWnd, nIndex);
    switch (nIndex) {
    case GWL_STYLE: {
        DWORD now = static_cast<DWORD>(dwNewLong);
        // Goes through ModifyStyle so the widget follows the bits. With style 5 and new value 6,
        // bit 1 is removed and bit 2 is added.
        if (st->wnd) st->wnd->ModifyStyle(st->style & ~now, now & ~st->style);
        break;
    }
    case GWL_EXSTYLE:
        // Removes the whole old extended style and adds the new one, so the result is exactly the
        // new value.
        if (st->wnd) st->wnd->ModifyStyleEx(st->exStyle, static_cast<DWORD>(dwNewLong));
        break;
    case GWL_ID: st->id = static_cast<UINT>(dwNewLong); break;
    case GWL_USERDATA: st->userData = dwNewLong; break;
    case GWL_WNDPROC: st->classProc = reinterpret_cast<WNDPROC>(dwNewLong); break;
    default: break;
    }
    return old;
}

// What does not fit a LONG is lost here; pointers belong in the Ptr variants.
LONG GetWindowLong(HWND hWnd, int nIndex) { return static_cast<LONG>(GetWindowLongPtr(hWnd, nIndex)); }
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong) {
    return static_cast<LONG>(SetWindowLongPtr(hWnd, nIndex, dwNewLong));
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* lpEventTrack) {
    if (!lpEventTrack) return FALSE;
    WndState* st = StateOf(lpEventTrack->hwndTrack);
    if (!st) return FALSE;
    // A request without TME_LEAVE, or one with TME_CANCEL, switches leave tracking off.
    st->trackLeave = (lpEventTrack->dwFlags & TME_LEAVE) && !(lpEventTrack->dwFlags & TME_CANCEL);
    return TRUE;
}

BOOL MessageBeep(UINT) {
    QApplication::beep();
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    CWnd* w = CWnd::WindowFromPoint(point);
    return w ? w->m_hWnd : nullptr;
}

// Takes a screen point, picks the first visible top-level window whose frame contains it, then
// goes down through the children to the deepest hit. A point on the title bar or on bare client
// area gives the top-level window itself.
CWnd* CWnd::WindowFromPoint(POINT point) {
    QPoint p(point.x, point.y);
    for (WndState* top : TopLevelWindows()) {
        QWidget* tw = top->top();
        if (!tw || !tw->isVisible() || !tw->frameGeometry().contains(p)) continue;
        // The deepest visible child window under the point.
        WndState* st = top;
        for (;;) {
            WndState* hit = nullptr;
            QWidget* client = st->widget;
            if (!client) break;
            // Children's geometry is relative to the client widget of their parent, so the point
            // is converted anew at each level.
            QPoint local = client->mapFromGlobal(p);
            for (HWND h : st->children) {
                WndState* c = StateOf(h);
                if (!c || !c->top() || !c->top()->isVisible()) continue;
                if (c->kind == Kind::GroupBox) continue;  // group boxes let the point through
                if (c->top()->geometry().contains(local)) {
                    // So do statics that answer HTTRANSPARENT (those without SS_NOTIFY), such as a
                    // frame marking where a control made over it goes, unless a child of theirs
                    // is under the point.
                    if (c->kind == Kind::Static && c->wnd && c->widget &&
                        static_cast<UINT>(c->wnd->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(p.x(), p.y()))) ==
                            HTTRANSPARENT) {
                        // A transparent static still counts as hit when one of its visible
                        // children lies under the point; the next round of the loop then descends
                        // to that child.
                        QPoint inner = c->widget->mapFromGlobal(p);
                        bool childHit = false;
                        for (HWND k : c->children) {
                            WndState* kc = StateOf(k);
                            if (kc && kc->top() && kc->top()->isVisible() && kc->top()->geometry().contains(inner))
                                childHit = true;
                        }
                        // Lets the search go on to the siblings behind the static.
                        if (!childHit) continue;
                    }
                    hit = c;
                    break;
                }
            }
            if (!hit) break;
            st = hit;
        }
        // Windows further back are not tried, even if this one has no child under the point.
        return st->wnd;
    }
    return nullptr;
}
