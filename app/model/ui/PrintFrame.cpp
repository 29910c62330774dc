/*
 * Lets a dialog print or preview its own drawing through the class library's view printing. The
 * dialog sets itself as m_pOwnerDlg before it calls PrintDirect or PrintPreview on the frame's
 * view, as the print messages have no receiver otherwise. The view then passes the begin, page and
 * end steps on through SendToOwner, while OnDraw stays empty. The frame stands in as the
 * application's main window from its constructor to OnDestroy.
 */
#include "PrintFrame.h"

IMPLEMENT_DYNAMIC(CPrintFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CPrintFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPrintFrame::CPrintFrame() {
    CWinApp* app = AfxGetApp();
    if (app) {
        m_pSavedMainWnd = app->m_pMainWnd;
        app->m_pMainWnd = this;
    }
}

CPrintFrame::~CPrintFrame() = default;

int CPrintFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    m_pView = new CPrintView;
    if (!m_pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST,
                         nullptr)) {
        m_pView = nullptr;  // a view whose window failed is deleted with it
        return -1;
    }
    SetActiveView(m_pView);
    // The view was created with an empty rectangle; as the pane AFX_IDW_PANE_FIRST it gets its
    // size here.
    RecalcLayout();
    return 0;
}

void CPrintFrame::OnDestroy() {
    if (m_pView && m_pView->IsWindow()) m_pView->DestroyWindow();
    m_pView = nullptr;
    CFrameWnd::OnDestroy();
    // Hands the main window back if the frame still holds that place, so a window set there
    // meanwhile is kept.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) app->m_pMainWnd = m_pSavedMainWnd;
}

// The frame closes only when its printing or preview ends.
void CPrintFrame::OnClose() {}

// ------------------------------------------------------------------ the view

IMPLEMENT_DYNCREATE(CPrintView, CView)

BEGIN_MESSAGE_MAP(CPrintView, CView)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CPrintView::CPrintView() = default;
CPrintView::~CPrintView() = default;

CPrintFrame* CPrintView::Frame() const { return dynamic_cast<CPrintFrame*>(GetParentFrame()); }

void CPrintView::SendToOwner(UINT message, CDC* pDC, CPrintInfo* pInfo) {
    // SendMessage returns after the dialog has handled the step, so pDC and pInfo stay valid for
    // its handler.
    CPrintFrame* frame = Frame();
    if (frame && frame->m_pOwnerDlg && frame->m_pOwnerDlg->IsWindow())
        frame->m_pOwnerDlg->SendMessage(message, reinterpret_cast<WPARAM>(pDC), reinterpret_cast<LPARAM>(pInfo));
}

void CPrintView::PrintDirect() {
    if (CFrameWnd* frame = GetParentFrame()) frame->ShowWindow(SW_MINIMIZE);
    // Set before the command, which is sent synchronously: OnEndPrinting reads it before
    // SendMessage returns.
    m_bCloseAfterPrinting = 1;
    SendMessage(WM_COMMAND, ID_FILE_PRINT);
}

void CPrintView::PrintPreview() {
    if (CFrameWnd* frame = GetParentFrame()) frame->ShowWindow(SW_SHOWMAXIMIZED);
    // OnEndPrinting must leave the frame open here, as OnEndPrintPreview destroys it.
    m_bCloseAfterPrinting = 0;
    SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
}

void CPrintView::OnDraw(CDC*) {}

BOOL CPrintView::OnPreparePrinting(CPrintInfo* pInfo) {
    if (DoPreparePrinting(pInfo)) return TRUE;
    // A cancelled print dialog ends the frame without a job.
    if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
    return FALSE;
}

void CPrintView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) { SendToOwner(WM_BEGIN_PRINTING, pDC, pInfo); }

void CPrintView::OnPrint(CDC* pDC, CPrintInfo* pInfo) { SendToOwner(WM_MY_PRINT, pDC, pInfo); }

void CPrintView::OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {
    SendToOwner(WM_END_PRINTING, pDC, pInfo);
    if (m_bCloseAfterPrinting)
        if (CFrameWnd* frame = GetParentFrame()) frame->DestroyWindow();
}

void CPrintView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView) {
    // Fetched first because the base call takes the preview apart.
    CFrameWnd* frame = GetParentFrame();
    CView::OnEndPrintPreview(pDC, pInfo, point, pView);
    if (frame && frame->IsWindow()) frame->DestroyWindow();
}
