/*
 * Owns at most one DrawingStore through a raw pointer and forwards loading, saving, drawing and
 * view calls to it. Create must come first: while the pointer is null, these calls return 0 and do
 * nothing. Loading also records whether the reader reported truncated or damaged input, and that
 * outcome is kept here rather than in the store, as is the foreground colour handed to each draw.
 */
#include "DxfDraw.h"

#include "DrawingStore.h"
#include "DxfReader.h"
#include "DxfRender.h"
#include "DxfWriter.h"
#include "Wnd.h"

#include <new>

namespace {

// Progress goes to the window synchronously; a null window receives nothing.
DxfProgressFn ProgressTo(HWND window) {
    if (!window) return nullptr;
    // SendMessage returns only after the window has handled the message, so a slow handler holds
    // up the load or save.
    return [window](int percent) { ::SendMessage(window, WM_DXF_PROGRESS, static_cast<WPARAM>(percent), 0); };
}

}  // namespace

CDxfDraw::CDxfDraw() = default;

CDxfDraw::~CDxfDraw() {
    delete m_hStore;
    m_hStore = nullptr;
}

// Each object deletes its own store, so a copy needs a second one; sharing the pointer would free
// it twice. View and enumeration cursors are copied along.
CDxfDraw::CDxfDraw(const CDxfDraw& other)
    : m_hStore(other.m_hStore ? new DrawingStore(*other.m_hStore) : nullptr),
      m_bLoad(other.m_bLoad),
      m_bTruncated(other.m_bTruncated),
      m_bDamaged(other.m_bDamaged),
      m_crForeground(other.m_crForeground) {}

CDxfDraw& CDxfDraw::operator=(const CDxfDraw& other) {
    if (this == &other) return *this;
    // Copied before the old store is deleted: if the allocation throws, this object still holds
    // its drawing.
    DrawingStore* copy = other.m_hStore ? new DrawingStore(*other.m_hStore) : nullptr;
    delete m_hStore;
    m_hStore = copy;
    m_bLoad = other.m_bLoad;
    m_bTruncated = other.m_bTruncated;
    m_bDamaged = other.m_bDamaged;
    m_crForeground = other.m_crForeground;
    return *this;
}

int CDxfDraw::Create() {
    // An existing store is kept, and 0 is returned; call Destroy first to start afresh.
    if (m_hStore) return 0;
    m_hStore = new (std::nothrow) DrawingStore;
    return m_hStore ? 1 : 0;
}

int CDxfDraw::Destroy() {
    if (!m_hStore) return 0;
    m_hStore->view.nDraw = 0;
    delete m_hStore;
    m_hStore = nullptr;
    return 1;
}

int CDxfDraw::IsOpen() { return m_hStore ? 1 : 0; }

int CDxfDraw::IsLoad() { return m_bLoad; }

int CDxfDraw::LoadDxfFile(const char* path, HWND progress) {
    if (!m_hStore) return 0;
    // Cleared first so that results of an earlier load cannot survive if the reader throws.
    m_bLoad = 0;
    m_bTruncated = 0;
    m_bDamaged = 0;
    DxfReadResult result = DxfReadResult::Ok;
    m_bLoad = DxfReader(*m_hStore, 0, path, ProgressTo(progress), &result);
    // Both flags derive from one result, so at most one is 1.
    m_bTruncated = result == DxfReadResult::Truncated ? 1 : 0;
    m_bDamaged = result == DxfReadResult::Damaged ? 1 : 0;
    return m_bLoad;
}

int CDxfDraw::IsTruncated() { return m_bTruncated; }

int CDxfDraw::IsDamaged() { return m_bDamaged; }

int CDxfDraw::SaveDxfFile(const char* path, HWND progress) {
    if (!m_hStore) return 0;
    return DxfWriter(*m_hStore, path, ProgressTo(progress));
}

int CDxfDraw::Draw(HDC dc) {
    if (!m_hStore) return 0;
    return DrawStore(*m_hStore, dc, m_crForeground);
}

void CDxfDraw::SetForeground(COLORREF colour) { m_crForeground = colour; }

int CDxfDraw::InitZoomView(int left, int top, int width, int height) {
    if (!m_hStore) return 0;
    m_hStore->ResetView(left, top, width, height);
    return 1;
}

// 0.0 here means there is no store.
double CDxfDraw::GetZoomLevel() { return m_hStore ? m_hStore->view.dZoom : 0.0; }

int CDxfDraw::SetZoomLevel(double zoom) { return m_hStore ? m_hStore->SetZoomLevel(zoom) : 0; }

int CDxfDraw::GetZoomParameter(tag_VIEW* view) {
    if (!m_hStore || !view) return 0;
    *view = m_hStore->view;
    return 1;
}

int CDxfDraw::SetZoomParameter(tag_VIEW* view) {
    if (!m_hStore || !view) return 0;
    return m_hStore->SetView(*view);
}

int CDxfDraw::GetZoomBound(tag_REALRECT* bound) {
    if (!m_hStore || !bound) return 0;
    m_hStore->ComputeExtents(*bound);
    return 1;
}

int CDxfDraw::SetZoomExtents() { return m_hStore ? m_hStore->FitExtents() : 0; }
