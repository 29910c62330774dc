/*
 * Paints the chart window and gives the chart tools the map window they work with. OnDraw reads
 * the frame's project flag on each paint: without an open project it leaves plain grey, otherwise
 * it paints white, then the document's objects, then the tool overlay. The message map takes mouse
 * and key messages to the view's handlers, entered coordinates straight to CChartTools, and the
 * print commands to CView.
 */
#include "BrelmontView.h"

#include "BrelmontDoc.h"
#include "MainFrm.h"
#include "XYDlg.h"

namespace {
constexpr COLORREF kNoProjectColor = 0x808080;
}

IMPLEMENT_DYNCREATE(CBrelmontView, CView)

BEGIN_MESSAGE_MAP(CBrelmontView, CView)
    ON_WM_ERASEBKGND()
    // ---- chart tools
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_XY_ENTER_POINT, &CChartTools::OnXYEnterPoint)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CBrelmontView::CBrelmontView() = default;
CBrelmontView::~CBrelmontView() = default;

CBrelmontDoc* CBrelmontView::GetDocument() const { return static_cast<CBrelmontDoc*>(m_pDocument); }

// With no document attached the caller still gets a filled window, built by MakeInitialMapWindow;
// a null pointer is ignored.
void CBrelmontView::GetMapWindow(MapWindow* out) const {
    if (!out) return;
    if (CBrelmontDoc* doc = GetDocument()) *out = doc->m_MapWindow;
    else *out = MakeInitialMapWindow(nullptr);
}

// The view paints every pixel itself.
BOOL CBrelmontView::OnEraseBkgnd(CDC*) { return TRUE; }

void CBrelmontView::OnDraw(CDC* pDC) {
    if (pDC->IsPrinting()) return;  // nothing is printed while no project is open
    CRect client;
    GetClientRect(&client);
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (!frame || !frame->m_bProjectOpen) {
        pDC->FillSolidRect(&client, kNoProjectColor);
        return;
    }
    // OnEraseBkgnd erases nothing, so this fill is what removes the previous picture. It has to
    // come before the drawing calls.
    pDC->FillSolidRect(&client, RGB(255, 255, 255));
    // ---- chart tools: the objects, then the rubber band of the gesture in progress on top
    if (CBrelmontDoc* doc = GetDocument()) doc->DrawGraphs(pDC, this);
    DrawToolOverlay(pDC);
}

BOOL CBrelmontView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }
