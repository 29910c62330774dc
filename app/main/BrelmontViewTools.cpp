// The chart view's share of the mouse tools and the drawing and editing commands: what the tools
// need of the view (the document's objects and marks, drawing, status pane) and the forwarding of
// the view's mouse, key and command messages to them.
#include "BrelmontView.h"

#include "BrelmontDoc.h"
#include "MainFrm.h"

ChartObjectArrays CBrelmontView::GetChartObjects() {
    CBrelmontDoc* doc = GetDocument();
    if (!doc) return {};
    return {&doc->m_arrPline, &doc->m_arrPoint, &doc->m_arrText, &doc->m_arrDelPline, &doc->m_arrDelPoint,
            &doc->m_arrDelText};
}

void CBrelmontView::MarkDocumentModified() {
    if (CBrelmontDoc* doc = GetDocument()) doc->SetModifiedFlag(TRUE);
}

void CBrelmontView::MarkDocumentEdited() {
    if (CBrelmontDoc* doc = GetDocument()) doc->SetModified(TRUE);
}

void CBrelmontView::PurgeDeletedGraphs() {
    if (CBrelmontDoc* doc = GetDocument()) doc->PurgeDeletedGraphs();
}

void CBrelmontView::DrawChartObjects(CDC* pDC) {
    if (CBrelmontDoc* doc = GetDocument()) doc->DrawGraphs(pDC, this);
}

void CBrelmontView::ShowStatusDistance(double distance, double azimuth) {
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) frame->SetStatusDistance(distance, azimuth);
}

BOOL CBrelmontView::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (!pHandlerInfo && OnChartCmdMsg(nID, nCode, pExtra)) return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CBrelmontView::OnLButtonDown(UINT nFlags, CPoint point) {
    OnToolLButtonDown(nFlags, point);
    CView::OnLButtonDown(nFlags, point);
}

void CBrelmontView::OnLButtonUp(UINT nFlags, CPoint point) {
    OnToolLButtonUp(nFlags, point);
    CView::OnLButtonUp(nFlags, point);
}

void CBrelmontView::OnMouseMove(UINT nFlags, CPoint point) {
    OnToolMouseMove(nFlags, point);
    CView::OnMouseMove(nFlags, point);
}

void CBrelmontView::OnRButtonDown(UINT nFlags, CPoint point) {
    OnToolRButtonDown(nFlags, point);
    CView::OnRButtonDown(nFlags, point);
}

void CBrelmontView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    OnToolLButtonDblClk(nFlags, point);
    CView::OnLButtonDblClk(nFlags, point);
}

void CBrelmontView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    OnToolKeyDown(nChar, nRepCnt, nFlags);
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}
