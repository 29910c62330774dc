// The class library's context wrappers: CDC, the add-on kits' memory context, and a context with
// its own picture.
#include "DcPrivate.h"

#include <cstdlib>

using namespace platform::ui;

// A CDC wrapper and its handle point at each other: the wrapper keeps m_hDC and m_hAttribDC, and
// the handle's record keeps a permanent or temporary wrapper. Attach and Detach change both sides.
IMPLEMENT_DYNAMIC(CDC, CObject)

CDC::~CDC() {
    // Detach runs first, so the handle's record no longer points at this wrapper when the handle
    // is deleted.
    if (m_hDC) ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC h) {
    HDC__* dc = Checked(h);
    if (!dc) return nullptr;
    DcGuard g(dc);
    // A wrapper set by Attach wins. Otherwise one temporary wrapper is made on first request and
    // returned again on later calls.
    if (dc->permanent) return dc->permanent;
    if (!dc->temporary) {
        dc->temporary = new CDC();
        dc->temporary->m_hDC = dc->temporary->m_hAttribDC = h;
        dc->temporary->m_bPrinting = dc->kind == DcKind::Printer;
    }
    return dc->temporary;
}

BOOL CDC::Attach(HDC h) {
    HDC__* dc = Checked(h);
    if (!dc) return FALSE;
    // Attaching a different handle deletes the one held before; attaching the same handle again
    // keeps it. An invalid handle has already returned FALSE, leaving the wrapper unchanged.
    if (m_hDC && m_hDC != h) DeleteDC();
    m_hDC = m_hAttribDC = h;
    m_bPrinting = dc->kind == DcKind::Printer;
    DcGuard g(dc);
    dc->permanent = this;
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    if (HDC__* dc = Checked(h)) {
        DcGuard g(dc);
        // The record is cleared only if it names this wrapper, so a wrapper from FromHandle cannot
        // unhook the permanent one.
        if (dc->permanent == this) dc->permanent = nullptr;
    }
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

BOOL CDC::IsPrinting() const { return m_bPrinting; }

CWnd* CDC::GetWindow() const { return DcWindow(m_hDC); }

CGdiObject* CDC::SelectGdiObject(CGdiObject* object) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object ? object->m_hObject : nullptr));
}

CGdiObject* CDC::SelectStockObject(int index) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

void CDC::DPtoLP(SIZE* size) const {
    if (!size) return;
    // The origin is converted along with the far corner and subtracted, so window and viewport
    // offsets cancel. At two device pixels per unit, 100 by 40 becomes 50 by 20; abs covers
    // flipped axes.
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::DPtoLP(m_hDC, p, 2);
    *size = SIZE{std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y)};
}

void CDC::LPtoDP(SIZE* size) const {
    if (!size) return;
    POINT p[2] = {{0, 0}, {size->cx, size->cy}};
    ::LPtoDP(m_hDC, p, 2);
    *size = SIZE{std::abs(p[1].x - p[0].x), std::abs(p[1].y - p[0].y)};
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    ::SetBkColor(m_hDC, color);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

// Like the overload it calls, this leaves the fill colour as the context's background colour.
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    CRect r(x, y, x + cx, y + cy);
    FillSolidRect(&r, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// For a 10 by 5 frame at the origin, the top covers x 0 to 8, the left y 0 to 3, the right column
// x 9 and the bottom row y 4.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
    // Top and left leave their last pixel to the right and bottom edges.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

int CDC::GetTextFace(CString& face) const {
    char buffer[LF_FACESIZE * 2] = {};
    int n = ::GetTextFace(m_hDC, static_cast<int>(sizeof(buffer)), buffer);
    face = buffer;
    return n;
}

// The add-on kits' memory context ---------------------------------------------------------------

CMemDC::CMemDC(CDC* dc, const CRect* rect) : m_pDC(dc) {
    if (!dc) return;
    // A printer context gets no memory picture: the handles are borrowed and drawing goes straight
    // to it.
    m_bMemDC = !dc->IsPrinting();
    if (rect)
        m_rect = *rect;
    else
        dc->GetClipBox(&m_rect);
    if (m_bMemDC) {
        CreateCompatibleDC(dc);
        CRect device = m_rect;
        dc->LPtoDP(&device);
        device.NormalizeRect();
        m_bitmap.CreateCompatibleBitmap(dc, device.Width(), device.Height());
        m_oldBitmap = SelectObject(&m_bitmap);
        SetMapMode(dc->GetMapMode());
        SetWindowExt(dc->GetWindowExt());
        SetViewportExt(dc->GetViewportExt());
        // The mapping is copied from the target, then the origin is moved so that the rectangle's
        // corner lands on the bitmap's first pixel. Callers keep drawing in the target's
        // coordinates.
        SetWindowOrg(m_rect.left, m_rect.top);
    } else {
        m_bPrinting = dc->m_bPrinting;
        m_hDC = dc->m_hDC;
        m_hAttribDC = dc->m_hAttribDC;
    }
    COLORREF bk = dc->GetBkColor();
    FillSolidRect(&m_rect, bk);
}

CMemDC::~CMemDC() {
    if (!m_pDC) return;
    if (m_bMemDC) {
        m_pDC->BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), this, m_rect.left, m_rect.top, SRCCOPY);
        // The bitmap member is destroyed before the base class deletes the context, so it has to
        // be deselected here.
        SelectObject(m_oldBitmap);
    } else {
        // Clearing the borrowed handles stops the base destructor from deleting the caller's
        // context.
        m_hDC = m_hAttribDC = nullptr;
    }
}

// A context with its own picture ----------------------------------------------------------------

platform::ImageDC::ImageDC(int width, int height, COLORREF fill) : m_width(width), m_height(height) {
    CreateCompatibleDC(nullptr);
    m_bitmap.CreateCompatibleBitmap(nullptr, width, height);
    m_oldBitmap = SelectObject(&m_bitmap);
    // FillSolidRect changes the background colour, so it is saved and put back.
    COLORREF bk = GetBkColor();
    FillSolidRect(0, 0, width, height, fill);
    SetBkColor(bk);
}

platform::ImageDC::~ImageDC() {
    if (m_hDC) SelectObject(m_oldBitmap);
    DeleteDC();
}

platform::Image platform::ImageDC::Capture() const { return CaptureDC(m_hDC); }
