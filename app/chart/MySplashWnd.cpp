/*
 * Shows a bitmap in a pop-up window of the same size. The constructor loads the bitmap and takes
 * its size, which CreateSplash uses for the window; OnCreate centres it and OnPaint copies the
 * picture.
 */
#include "MySplashWnd.h"

#include "resource.h"

CMySplashWnd::CMySplashWnd() {
    if (m_bitmap.LoadBitmap(IDB_SPLASH)) {
        BITMAP bm{};
        m_bitmap.GetBitmap(&bm);
        m_size = CSize(bm.bmWidth, bm.bmHeight);
    }
}

CMySplashWnd::~CMySplashWnd() {
    if (m_hWnd) DestroyWindow();
}

BEGIN_MESSAGE_MAP(CMySplashWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CMySplashWnd::CreateSplash(CWnd* pParent) {
    LPCTSTR wndClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    if (!CreateEx(0, wndClass, "Brelmont", WS_POPUP, 0, 0, m_size.cx, m_size.cy,
                  pParent ? pParent->m_hWnd : nullptr, nullptr))
        return FALSE;
    ModifyStyleEx(0, WS_EX_TOOLWINDOW);
    return TRUE;
}

int CMySplashWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CenterWindow();
    return 0;
}

void CMySplashWnd::OnPaint() {
    CPaintDC dc(this);
    // The memory DC is made at the first paint, when a window DC is at hand to match, and keeps
    // the bitmap selected for later paints.
    if (!m_dcMemory.GetSafeHdc()) {
        m_dcMemory.CreateCompatibleDC(&dc);
        m_dcMemory.SelectObject(&m_bitmap);
    }
    dc.BitBlt(0, 0, m_size.cx, m_size.cy, &m_dcMemory, 0, 0, SRCCOPY);
}
