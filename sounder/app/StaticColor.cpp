/*
 * Paints a static control as one solid rectangle, using a brush that is rebuilt whenever the
 * colour changes.
 */
#include "StaticColor.h"

IMPLEMENT_DYNAMIC(CStaticColor, CStatic)

BEGIN_MESSAGE_MAP(CStaticColor, CStatic)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CStaticColor::CStaticColor() : m_colour(RGB(255, 255, 255)) { m_brush.CreateSolidBrush(m_colour); }

void CStaticColor::SetColour(COLORREF colour) {
    m_colour = colour;
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(colour);
    if (GetSafeHwnd()) Invalidate();
}

// TRUE claims the erase as done, because OnPaint fills the whole client area.
BOOL CStaticColor::OnEraseBkgnd(CDC*) { return TRUE; }

void CStaticColor::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillRect(&r, &m_brush);
}
