// The chart view's share of the mouse tools and the drawing and editing commands: what the tools
// need of the view (the document's objects and marks, drawing, status pane) and the forwarding of
// the view's mouse, key and command messages to them.
#include "BrelmontView.h"

#include "BrelmontDoc.h"
#include "LiveSurvey.h"
#include "MainFrm.h"
#include "RealTimeState.h"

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
    if (OnChartCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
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
    // One demo boat: what the keys change here (measurement mode) is what the demo runs with.
    m_dDemoHeading = m_live.m_dDemoHeading;
    m_dDemoSpeed = m_live.m_dDemoSpeed;
    OnToolKeyDown(nChar, nRepCnt, nFlags);
    m_live.m_dDemoHeading = m_dDemoHeading;
    m_live.m_dDemoSpeed = m_dDemoSpeed;
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

BOOL CBrelmontView::GetOtherSettings(OtherSettings* out) {
    out->nShipSizeMode = m_nShipSizeMode;
    out->nScreenMode = m_nScreenMode;
    out->nShipLineWidth = m_nShipLineWidth;
    out->crShip = m_crShip;
    out->bBackupAuto = m_bBackupAuto;
    out->nBackupTime = m_nBackupTime;
    out->bShowBackground = (m_nDisplayFlags & kDxfShown) != 0;
    out->strBackgroundDxf = m_strBackgroundDxf;
    out->nSpeedInterval = m_nSpeedInterval;
    out->nSpeedUnit = m_nSpeedUnit;
    out->dHeadingDistance = m_dHeadingDistance;
    out->bCoordOnPan = m_bCoordOnPan;
    return TRUE;
}

void CBrelmontView::ApplyOtherSettings(const OtherSettings& in) {
    m_nShipSizeMode = in.nShipSizeMode;
    m_nScreenMode = in.nScreenMode;
    m_nShipLineWidth = in.nShipLineWidth;
    m_crShip = in.crShip;
    m_bBackupAuto = in.bBackupAuto;
    m_nBackupTime = in.nBackupTime;
    if (m_bBackupAuto) SetTimer(4, 1000, nullptr);
    else KillTimer(4);
    if (in.bShowBackground) m_nDisplayFlags |= kDxfShown;
    else m_nDisplayFlags &= ~kDxfShown;
    // A new path replaces the drawing of the old one.
    if (in.strBackgroundDxf != m_strBackgroundDxf) UnloadBackgroundMap();
    m_strBackgroundDxf = in.strBackgroundDxf;
    if (in.bShowBackground && !IsBackgroundShown()) LoadBackgroundMap(m_strBackgroundDxf, m_nDisplayFlags);
    m_nSpeedUnit = in.nSpeedUnit;
    m_nSpeedInterval = in.nSpeedInterval;
    m_dHeadingDistance = in.dHeadingDistance;
    m_bCoordOnPan = in.bCoordOnPan;
    // The live survey works with them from the next fix on; the information bar (drawn anew ten
    // times a second) shows the speed in its unit at once.
    m_processor.SetSpeedAndCourse(m_nSpeedInterval, m_nSpeedUnit, m_dHeadingDistance);
    SyncLiveSettings();
}

void CBrelmontView::OnManualFixKey() { g_bManualFix = 1; }

// F5 does what its menu item "Show boat (F5)" does.
void CBrelmontView::KeepPositionInView() { OnShowBoat(); }
