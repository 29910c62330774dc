// The chart view's live survey: device records through the processors to the ship and the fix
// recorder, the view's timers, demo mode and its keys, recording and the navigation commands.
#include "BrelmontView.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "ControlHeading.h"
#include "DepthDlg.h"
#include "NavInfoSetDlg.h"
#include "MainFrm.h"
#include "NavigationCommands.h"
#include "OutputSentence.h"
#include "RealTimeState.h"
#include "SViewDlg.h"
#include "UpdateHints.h"
#include "ViewLeft.h"

namespace {

// The position processor's track: the document's track points.
class DocumentTrack : public NavTrackSink {
public:
    explicit DocumentTrack(CBrelmontView& view) : m_view(view) {}
    INT_PTR GetTrackCount() const override {
        // The document is asked for at each call rather than kept. Without one, the track counts
        // as empty and new points are dropped.
        CBrelmontDoc* doc = m_view.GetDocument();
        return doc ? doc->m_arrTrack.GetSize() : 0;
    }
    void AppendTrackPoint(double x, double y, double z) override {
        if (CBrelmontDoc* doc = m_view.GetDocument()) doc->m_arrTrack.Add(CFloatPoint(x, y, z));
    }

private:
    // A reference, so the view must outlive this object; the view holds it in m_pTrackSink.
    CBrelmontView& m_view;
};

}  // namespace

// Connects the live survey to this view and loads its settings. The callbacks capture the view
// itself, so m_live must not call them once the view is gone.
void CBrelmontView::InitLiveSurvey() {
    m_live.m_fnDocument = [this] { return GetDocument(); };
    m_live.m_fnUpdateShip = [this](const CFloatPoint& p, double heading) { UpdateShip(p, heading); };
    m_live.m_fnKeepShipInView = [this](const CFloatPoint& p, int mode) { KeepShipInView(p, mode); };
    m_live.m_fnSendOutputSentence = [this] { SendOutputSentence(); };
    m_live.m_fnSaveDocument = [this] {
        if (CBrelmontDoc* doc = GetDocument()) doc->OnFileSave();
    };
    if (!m_pTrackSink) m_pTrackSink = std::make_unique<DocumentTrack>(*this);
    // The processor gets a bare pointer; ownership stays with m_pTrackSink, which therefore has to
    // live as long as the processor uses it.
    m_processor.SetTrack(m_pTrackSink.get());
    m_modes.m_strIniPath = theApp.m_strIniFile;
    // The line naming and the processor's speed and course settings of the same settings file.
    ViewSettings settings;
    // The settings are read into a temporary object, from which only the processor's part and the
    // line naming are taken over.
    settings.LoadSettings(theApp.m_strIniFile, nullptr);
    settings.ApplyTo(m_processor);
    m_live.m_Naming = settings.m_Naming;
    SyncLiveSettings();
}

// Copies in one direction, from the view to the live survey. It runs before each device record and
// timer tick, so a value changed directly in m_live is overwritten by the view's.
void CBrelmontView::SyncLiveSettings() {
    m_live.m_nScreenMode = m_nScreenMode;
    m_live.m_bBackupAuto = m_bBackupAuto;
    // A negative time becomes 0; cast as it is, -1 would turn into a backup time of over four
    // billion.
    m_live.m_nBackupTime = m_nBackupTime > 0 ? static_cast<unsigned>(m_nBackupTime) : 0u;
    g_nSpeedUnit = m_nSpeedUnit;
}

void CBrelmontView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    // Only device records go to the live survey; any other update repaints as usual.
    if (lHint != HINT_GPS_SENTENCE && lHint != HINT_SOUNDER_RECORD && lHint != HINT_POSE_RECORD) {
        CView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    SyncLiveSettings();
    m_live.OnUpdate(lHint, pHint);
}

BOOL CBrelmontView::PreTranslateMessage(MSG* pMsg) {
    // Demo keys are caught before they are dispatched, so a key that OnDemoKey accepts never
    // reaches OnKeyDown. Those it refuses go the usual way.
    if (m_nWorkMode == SurveyModes::kDemo && pMsg->message == WM_KEYDOWN) {
        // The high bit says that the key is down; the low bit is only its toggle state.
        const BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (m_live.OnDemoKey(static_cast<UINT>(pMsg->wParam), shift)) return TRUE;
    }
    return CView::PreTranslateMessage(pMsg);
}

void CBrelmontView::OnTimer(UINT_PTR nIDEvent) {
    SyncLiveSettings();
    m_live.OnTimer(nIDEvent);
    CView::OnTimer(nIDEvent);
}

void CBrelmontView::KeepShipInView(const CFloatPoint& point, int mode) {
    CBrelmontDoc* doc = GetDocument();
    if (!doc) return;
    // The leading colons are needed: without them the name would mean this method. The view is
    // repainted only when the function reports true.
    if (::KeepShipInView(doc->m_MapWindow, point.x, point.y, mode)) Invalidate(FALSE);
}

// ------------------------------------------------------------------ work modes and recording

void CBrelmontView::OnMeasureMode() {
    m_modes.OnMeasureMode();
    // Called after the switch, so that the check sees the new mode.
    m_live.CheckDemoEnded();
}

void CBrelmontView::OnDrawMode() {
    m_modes.OnDrawMode();
    m_live.CheckDemoEnded();
}

void CBrelmontView::OnDemoMode() {
    m_modes.OnDemoMode();
    // The mode is read back because the request may not have led to demo mode; the boat is then
    // not started.
    if (m_nWorkMode != SurveyModes::kDemo) return;
    m_live.StartDemo(m_modes.m_dDemoX, m_modes.m_dDemoY, m_modes.m_dDemoHeading);
    SetFocus();  // the demo keys steer the boat at once
}

void CBrelmontView::OnStartRecord() { m_live.OnStartRecord(); }

void CBrelmontView::OnPauseRecord() { m_modes.OnPauseRecord(); }

void CBrelmontView::OnStopRecord() { m_live.OnStopRecord(); }

void CBrelmontView::OnFastSwitchLane() { m_live.OnFastSwitchLane(); }

void CBrelmontView::OnRecordsLimitation() { m_live.OnRecordsLimitation(); }

// ------------------------------------------------------------------ navigation

void CBrelmontView::OnPointNavigation() {
    CBrelmontDoc* doc = GetDocument();
    // Without a document, the dialog gets no list of points. Only OK repaints, which brings up the
    // range circles for the new target.
    if (RunPointNavigation(m_Navigation, doc ? &doc->m_arrPoint : nullptr, this) == IDOK) Invalidate(FALSE);
}

void CBrelmontView::OnStopNavigation() {
    m_Navigation.m_bNavigating = 0;
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) frame->ShowNavInfoBar(FALSE);
    // DrawScreen draws the range circles only while navigating, so this repaint removes them.
    Invalidate(FALSE);
}

void CBrelmontView::OnShowNavInfo() {
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) frame->ShowNavInfoBar(TRUE);
}

void CBrelmontView::SendOutputSentence() {
    auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame());
    if (frame) ::SendOutputSentence(frame->m_pOutputPort, static_cast<DWORD>(frame->m_nPortMask));
}

void CBrelmontView::OnNavInfoSettings() {
    CNavInfoSetDlg dlg(this);
    // The dialog works on copies of the global display settings; Cancel leaves the globals as they
    // were.
    dlg.m_nFontColor = g_nNavFontColor;
    dlg.m_nFontSize = g_nNavFontSize;
    dlg.m_nDistUnit = g_nNavDistUnit;
    if (dlg.DoModal() != IDOK) return;
    g_nNavFontColor = dlg.m_nFontColor;
    g_nNavFontSize = dlg.m_nFontSize;
    g_nNavDistUnit = dlg.m_nDistUnit;
}

void CBrelmontView::OnControlHeading() { RunControlHeading(this); }

void CBrelmontView::OnDepthChart() {
    CDepthDlg dlg(this);
    dlg.DoModal();
}

void CBrelmontView::OnSkyPlot() {
    CSViewDlg dlg(this);
    dlg.DoModal();
}

void CBrelmontView::OnUpdateLiveCommand(CCmdUI* pCmdUI) {
    // The work modes answer first, and a command they handle is not looked at again below.
    // Commands that neither knows keep their state.
    if (m_modes.UpdateCommandUI(pCmdUI)) return;
    switch (pCmdUI->m_nID) {
    case kIdFastSwitchLane:
    case kIdPointNavigation:
        pCmdUI->Enable(m_nWorkMode == SurveyModes::kMeasure || m_nWorkMode == SurveyModes::kDemo);
        break;
    case kIdStopNavigation:
    case kIdShowNavInfo:
    case kIdNavInfoSettings:
        pCmdUI->Enable(m_Navigation.m_bNavigating == 1);
        break;
    default: break;
    }
}
