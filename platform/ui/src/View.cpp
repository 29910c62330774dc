// Views: a child window of a frame that draws its document and hears of its changes.
#include "Bars.h"

// Ties a child window to a document and to the frame that tracks the active view. Creation adds
// the view to the document named in the create context, and the initial update and later changes
// reach OnUpdate, which invalidates the window so that OnPaint redraws it. Destruction first
// clears the frame's active view, then the object deletes itself and leaves the document's list.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

namespace {

bool HoldsFocus(const CWnd* wnd) {
    CWnd* focus = CWnd::GetFocus();
    // A focused child counts as well, so activating the view does not take the focus from a
    // control inside it.
    return focus && (focus == wnd || wnd->IsChild(focus));
}

}  // namespace

CView::CView() = default;

CView::~CView() {
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPSIBLINGS;
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The cast is unchecked: whoever creates a view must pass a CCreateContext or null as the
    // creation parameter.
    auto* context = lpCreateStruct ? static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams) : nullptr;
    if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    // The object is deleted once its window is gone, so the frame must drop its pointer while the
    // view still exists.
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

// Views must be allocated with new, and nothing may touch the object after this.
void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
    // The sender has already shown its own change. The initial update passes null, so it always
    // repaints.
    if (pSender != this) Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    // The view made active takes the focus while its frame is the active window.
    if (!bActivate || pActivateView != this || !m_hWnd) return;
    CWnd* top = GetTopLevelParent();
    if (top && top == CWnd::GetActiveWindow() && !HoldsFocus(this)) SetFocus();
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // A refusal from the base leaves both the active view and the focus as they were.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() != this) frame->SetActiveView(this);
    if (!HoldsFocus(this)) SetFocus();
    return result;
}
void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // The view first, then its document.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

void CView::OnPrepareDC(CDC*, CPrintInfo* pInfo) {
    // A document of unknown length prints one page.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }
void CView::OnEndPrinting(CDC*, CPrintInfo*) {}
