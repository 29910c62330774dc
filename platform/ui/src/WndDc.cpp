// Device contexts handed out by handle: client and window contexts and painting.
#include "DcPrivate.h"
#include "Widgets.h"
#include "WindowSurface.h"

using namespace platform::ui;

namespace {

// A window without a layer-drawn frame, or an unknown handle, gives 0, which GetWindowDC takes as
// "no origin shift needed".
int BorderOf(WndState* st) {
    return st && st->frame ? static_cast<BorderFrame*>(st->frame.data())->border() : 0;
}

// Detaching before the delete keeps the wrapper's destructor away from the handle, so the HDC
// outlives it and the caller must release it.
HDC TakeHandle(CDC* dc) {
    HDC h = dc->Detach();
    delete dc;
    return h;
}

}  // namespace

HDC GetDC(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    return TakeHandle(new CClientDC(w));
}

HDC GetWindowDC(HWND hWnd) {
    CWnd* w = CWnd::FromHandle(hWnd);
    HDC h = TakeHandle(new CWindowDC(w));
    // Window coordinates start at the border; the picture holds the client area inside it.
    if (int b = BorderOf(StateOf(hWnd))) ::SetViewportOrgEx(h, -b, -b, nullptr);
    return h;
}

int ReleaseDC(HWND hWnd, HDC hDC) {
    if (!Checked(hDC)) return 0;
    // The drawn flag and the image's rectangle are read before DeleteDC, since both come from the
    // context; the window is told of the change only afterwards.
    bool drawn = TakeDrawn(hDC);
    QRect area;
    if (HDC__* c = Checked(hDC); c && c->kind != DcKind::Info && c->image) area = c->image->rect();
    ::DeleteDC(hDC);
    if (CWnd* w = CWnd::FromHandle(hWnd); w && drawn && !area.isEmpty()) WindowUpdated(w, area);
    return 1;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint) {
    auto* dc = new CPaintDC(CWnd::FromHandle(hWnd));
    // Copied while the object still exists: TakeHandle deletes it, and hdc is then filled in from
    // the detached handle.
    if (lpPaint) *lpPaint = dc->m_ps;
    HDC h = TakeHandle(dc);
    if (lpPaint) lpPaint->hdc = h;
    return h;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
    if (lpPaint && Checked(lpPaint->hdc)) ::DeleteDC(lpPaint->hdc);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT, HBRUSH, UINT) {
    HDC__* c = Checked(hdc);
    if (!c || !hIcon) return FALSE;
    // A width or height of zero or less falls back to 32, so 0 by 48 draws 32 by 48.
    int w = cxWidth > 0 ? cxWidth : 32, h = cyWidth > 0 ? cyWidth : 32;
    QPixmap pm = IconOf(hIcon).pixmap(w, h);
    DcGuard guard(c);
    if (!c->BeginPainting()) return FALSE;
    // Save and restore keep the composition mode from leaking into later drawing on the same
    // painter.
    c->painter->save();
    c->painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    c->painter->drawPixmap(QRect(c->ToDevice(xLeft, yTop), QSize(w, h)), pm);
    c->painter->restore();
    c->applied = PainterApplied();
    c->drawn = true;
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int x, int y, HICON hIcon) { return DrawIconEx(hDC, x, y, hIcon, 32, 32, 0, nullptr, DI_NORMAL); }

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
int CWnd::ReleaseDC(CDC* pDC) { return pDC ? ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()) : 0; }
