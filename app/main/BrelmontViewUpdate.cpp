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

// The settings the live survey takes from the view's settings file.
void ApplySettings(const ViewSettings& s, LiveSurvey& live, RealTimeProcessor& processor) {
    s.ApplyTo(processor);
    // Values are copied, not referenced: a later change in the settings object reaches the live
    // survey only through another call of this function.
    live.m_nScreenMode = static_cast<short>(s.m_nScreenMode);
    live.m_bBackupAuto = s.m_bBackupAuto;
    // A zero or negative time becomes 0 before the conversion to unsigned; a plain cast of -1
    // would give 4294967295.
    live.m_nBackupTime = s.m_nBackupTime > 0 ? static_cast<unsigned>(s.m_nBackupTime) : 0u;
    live.m_Naming = s.m_Naming;
    // The speed unit is a global, so this changes it for the whole program and not just for this
    // view.
    g_nSpeedUnit = s.m_nSpeedUnit;
}

// The position processor's track: the document's track points.
class DocumentTrack : public NavTrackSink {
public:
    // Holds the view and asks it for the document on every call, so no document pointer can go
    // stale here. The view must outlive this object. Without a document the count is 0 and new
    // points are dropped.
    explicit DocumentTrack(CBrelmontView& view) : m_view(view) {}
    INT_PTR GetTrackCount() const override {
        CBrelmontDoc* doc = m_view.GetDocument();
        return doc ? doc->m_arrTrack.GetSize() : 0;
    }
    void AppendTrackPoint(double x, double y, double z) override {
        if (CBrelmontDoc* doc = m_view.GetDocument()) doc->m_arrTrack.Add(CFloatPoint(x, y, z));
    }

private:
    CBrelmontView& m_view;
};

}  // namespace

void CBrelmontView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    InitLiveSurvey();
}

// The order matters: the callbacks and the track sink are set first, then the settings are loaded,
// and only then are they applied and read for the ship and the backup timer. The lambdas capture
// this, so they may be called only while the view exists.
void CBrelmontView::InitLiveSurvey() {
    m_live.m_fnDocument = [this] { return GetDocument(); };
    m_live.m_fnUpdateShip = [this](const CFloatPoint& p, double heading) { UpdateShip(p, heading); };
    m_live.m_fnKeepShipInView = [this](const CFloatPoint& p, int mode) { KeepShipInView(p, mode); };
    m_live.m_fnSendOutputSentence = [this] { SendOutputSentence(); };
    m_live.m_fnSaveDocument = [this] {
        if (CBrelmontDoc* doc = GetDocument()) doc->OnFileSave();
    };
    m_pTrackSink = std::make_unique<DocumentTrack>(*this);
    // The processor gets a plain pointer; m_pTrackSink keeps the ownership and has to stay alive
    // as long as the processor may add points.
    m_processor.SetTrack(m_pTrackSink.get());
    m_modes.m_strIniPath = theApp.m_strIniFile;
    m_settings.LoadSettings(theApp.m_strIniFile, &m_Navigation);
    ApplySettings(m_settings, m_live, m_processor);
    m_pShip = std::make_unique<ShipModel>();
    m_pShip->m_crColor = m_settings.m_crShip;
    m_pShip->m_nWidth = m_settings.m_nShipWidth;
    m_pShip->m_nSizeMode = m_settings.m_nShipMode;
    // The ship is looked up when the callback runs, not when it is set, so a missing ship simply
    // draws nothing.
    m_ShipTracker.m_fnDrawShip = [this](CDC* dc, double north, double east, double heading) {
        if (m_pShip) m_pShip->Draw(dc, this, north, east, heading);
    };
    SetTimer(kOutputTimerId, kOutputTimerMs, nullptr);
    // The flag was filled in by ApplySettings above. It is tested once here, so with automatic
    // backup off no backup timer is started by this method.
    if (m_live.m_bBackupAuto) SetTimer(kBackupTimerId, kBackupTimerMs, nullptr);
}

void CBrelmontView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    // Only device records go to the live survey; any other update repaints as usual.
    if (lHint != HINT_GPS_SENTENCE && lHint != HINT_SOUNDER_RECORD && lHint != HINT_POSE_RECORD) {
        CView::OnUpdate(pSender, lHint, pHint);
        return;
    }
    // The base class would invalidate the whole window for each record. Skipping it leaves
    // repainting to the callbacks, UpdateShip and KeepShipInView, which invalidate only when they
    // are told to.
    m_live.OnUpdate(lHint, pHint);
}

BOOL CBrelmontView::PreTranslateMessage(MSG* pMsg) {
    if (m_nWorkMode == SurveyModes::kDemo && pMsg->message == WM_KEYDOWN) {
        // The high bit of GetKeyState tells whether Shift is held down now; the low bit is a
        // toggle state and is masked off.
        const BOOL shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // Returning TRUE ends the handling of the message, so a key used by the demo never arrives
        // at OnKeyDown and the chart tools. Keys the demo does not take go on as usual.
        if (m_live.OnDemoKey(static_cast<UINT>(pMsg->wParam), shift)) return TRUE;
    }
    return CView::PreTranslateMessage(pMsg);
}

void CBrelmontView::OnTimer(UINT_PTR nIDEvent) {
    m_live.OnTimer(nIDEvent);
    CView::OnTimer(nIDEvent);
}

void CBrelmontView::UpdateShip(CFloatPoint pos, double heading) {
    CClientDC dc(this);
    // The ship is drawn at once on a client DC, outside the normal paint cycle. The navigation
    // data is passed only while navigating, otherwise null. A true result asks for a full repaint,
    // which needs no erase because OnDraw fills the background.
    const BOOL repaint = m_ShipTracker.UpdateShip(&dc, pos.x, pos.y, pos.z, heading,
                                                  m_Navigation.m_bNavigating ? &m_Navigation : nullptr, FALSE);
    if (repaint) Invalidate(FALSE);
}

void CBrelmontView::KeepShipInView(const CFloatPoint& point, int mode) {
    CBrelmontDoc* doc = GetDocument();
    if (!doc) return;
    // The leading :: selects the free function; inside this class the plain name would find the
    // member with the same name. The window is repainted only when the function reports true.
    if (::KeepShipInView(doc->m_MapWindow, point.x, point.y, mode)) Invalidate(FALSE);
}

// ------------------------------------------------------------------ work modes and recording

void CBrelmontView::OnMeasureMode() { m_modes.OnMeasureMode(); }

void CBrelmontView::OnDrawMode() { m_modes.OnDrawMode(); }

void CBrelmontView::OnDemoMode() {
    m_modes.OnDemoMode();
    // The work mode is read again after the command instead of being taken for granted, so the
    // demo starts from the position and heading in m_modes only if demo mode is really on.
    if (m_nWorkMode == SurveyModes::kDemo) m_live.StartDemo(m_modes.m_dDemoX, m_modes.m_dDemoY, m_modes.m_dDemoHeading);
}

void CBrelmontView::OnStartRecord() { m_live.OnStartRecord(); }

void CBrelmontView::OnPauseRecord() { m_modes.OnPauseRecord(); }

void CBrelmontView::OnStopRecord() { m_live.OnStopRecord(); }

void CBrelmontView::OnFastSwitchLane() { m_live.OnFastSwitchLane(); }

void CBrelmontView::OnRecordsLimitation() { m_live.OnRecordsLimitation(); }

// ------------------------------------------------------------------ navigation

void CBrelmontView::OnPointNavigation() {
    CBrelmontDoc* doc = GetDocument();
    // Without a document the point list is passed as null. The chart is repainted only after OK.
    if (RunPointNavigation(m_Navigation, doc ? &doc->m_arrPoint : nullptr, this) == IDOK) Invalidate(FALSE);
}

void CBrelmontView::OnStopNavigation() {
    // From here on UpdateShip passes no navigation data to the tracker. The repaint at the end
    // redraws the chart without waiting for the next ship position.
    m_Navigation.m_bNavigating = 0;
    if (auto* frame = dynamic_cast<CMainFrame*>(GetParentFrame())) frame->ShowNavInfoBar(FALSE);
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
    // The dialog works on copies of the three globals. They are written back together after OK, so
    // Cancel leaves all of them as they were.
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

void CBrelmontView::OnDataOutput() { m_live.m_bOutputOn = !m_live.m_bOutputOn; }

void CBrelmontView::OnUpdateLiveCommand(CCmdUI* pCmdUI) {
    // The work modes get the first say; a command they handle never reaches the switch below.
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
    case kIdDataOutput:
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(m_live.m_bOutputOn ? 1 : 0);
        break;
    default: break;
    }
}
