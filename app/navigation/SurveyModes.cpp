/*
 * Switches the chart between measuring, drawing and demo, and answers for the menu items of those
 * modes and of recording. The mode is kept twice, in g_nWorkMode and in the view, and each switch
 * sets both before SaveWorkMode writes the view's copy to the settings file. The demo timer is
 * started by OnDemoMode and killed by the other two switches. Drawing and demo are refused while a
 * record is running or paused; measuring is not.
 */
#include "SurveyModes.h"

#include "AppUtilities.h"
#include "RealTimeState.h"

void SurveyModes::EndEditToolIfActive() {
    if (m_view.m_nTool == kToolEdit && m_fnEndEditTool) m_fnEndEditTool();
}

void SurveyModes::KillDemoTimer() {
    if (CWnd* wnd = m_view.GetChartWnd(); wnd && wnd->GetSafeHwnd()) wnd->KillTimer(kDemoTimerId);
}

// Tests the view's mode, so it must be called before the switch overwrites that mode; called
// later, the simulated values would stay.
void SurveyModes::EndDemo() {
    if (m_view.m_nWorkMode != kDemo) return;
    // The demo's simulated speed and depths are no measurements: none is shown or recorded as one
    // until the devices give theirs.
    g_dSpeed = 0.0;
    g_dDepth = g_dDepthLow = 0.0;
}

void SurveyModes::OnMeasureMode() {
    // Allowed while recording: the survey goes on with the live receiver.
    if (m_fnSaveModifiedDocument) m_fnSaveModifiedDocument();
    // The edit tool is ended while m_nTool still names it; once the tool is cleared below, the
    // test would fail.
    EndEditToolIfActive();
    EndDemo();
    g_nWorkMode = kMeasure;
    m_view.m_nTool = kToolNone;
    m_view.m_nToolStep = 0;
    m_nShipDrawn = 0;
    m_view.m_nWorkMode = kMeasure;
    SaveWorkMode(m_strIniPath);
    KillDemoTimer();
}

void SurveyModes::OnDrawMode() {
    CWnd* wnd = m_view.GetChartWnd();
    if (RecordingOrPaused()) {
        MessageBoxById(wnd ? wnd->GetSafeHwnd() : nullptr, kIdsStopRecordFirst, MB_OK);
        return;
    }
    EndDemo();
    g_nWorkMode = kDraw;
    m_view.m_nWorkMode = kDraw;
    SaveWorkMode(m_strIniPath);
    KillDemoTimer();
}

void SurveyModes::OnDemoMode() {
    CWnd* wnd = m_view.GetChartWnd();
    if (RecordingOrPaused()) {
        MessageBoxById(wnd ? wnd->GetSafeHwnd() : nullptr, kIdsStopRecordFirst, MB_OK);
        return;
    }
    EndEditToolIfActive();
    g_nWorkMode = kDemo;
    m_view.m_nWorkMode = kDemo;
    g_nFixNumber = 1;
    // The demo boat starts at the middle of the chart, heading north.
    CRect client(0, 0, 0, 0);
    if (wnd && wnd->GetSafeHwnd()) wnd->GetClientRect(&client);
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    // Two opposite corners averaged give the middle: x from 100 to 300 starts the boat at 200.
    m_view.ScreenToWorld(client.left, client.bottom, &x1, &y1);
    m_view.ScreenToWorld(client.right, client.top, &x2, &y2);
    m_dDemoX = (x1 + x2) / 2.0;
    m_dDemoY = (y1 + y2) / 2.0;
    m_dDemoHeading = 0.0;
    if (wnd && wnd->GetSafeHwnd()) wnd->SetTimer(kDemoTimerId, kDemoTimerMs, nullptr);
    SaveWorkMode(m_strIniPath);
}

void SurveyModes::SaveWorkMode(CString iniPath) const {
    // Checked first because WritePrivateProfileString would create a missing file.
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return;
    CString value;
    value.Format("%d", m_view.m_nWorkMode);
    WritePrivateProfileString("Global Setting", "Work", value, iniPath);
}

BOOL SurveyModes::GetMenuState(UINT id, BOOL* enabled, BOOL* checked) const {
    const int mode = m_view.m_nWorkMode;
    const BOOL surveying = mode == kMeasure || mode == kDemo;
    BOOL on = FALSE, mark = FALSE;
    switch (id) {
    case kIdModeMeasure: on = TRUE; mark = mode == kMeasure; break;
    case kIdModeDraw: on = TRUE; mark = mode == kDraw; break;
    case kIdModeDemo: on = TRUE; mark = mode == kDemo; break;
    case kIdRecordStart: on = surveying; mark = m_nRecordState == kRecording; break;
    // Once paused, the pause command is disabled but keeps its check, and stop stays enabled.
    case kIdRecordPause: on = surveying && m_nRecordState == kRecording; mark = m_nRecordState == kPaused; break;
    case kIdRecordStop: on = surveying && RecordingOrPaused(); mark = m_nRecordState == kStopped; break;
    default: return FALSE;
    }
    if (enabled) *enabled = on;
    if (checked) *checked = mark;
    return TRUE;
}

BOOL SurveyModes::UpdateCommandUI(CCmdUI* pCmdUI) const {
    BOOL on = FALSE, mark = FALSE;
    if (!pCmdUI || !GetMenuState(pCmdUI->m_nID, &on, &mark)) return FALSE;
    pCmdUI->Enable(on);
    pCmdUI->SetCheck(mark ? 1 : 0);
    return TRUE;
}

// The limits are spelled out because quality 5 ranks below 4: limit 5 lets 4 pass, but limit 4
// refuses 5, so a plain comparison would not do. A limit not listed, such as 0 or 3, refuses every
// fix.
BOOL SurveyModes::PassesFixGate(int limit, int quality) {
    switch (limit) {
    case 1: return quality == 1 || quality == 2 || quality == 4 || quality == 5;
    case 2: return quality == 2 || quality == 4 || quality == 5;
    case 4: return quality == 4;
    case 5: return quality == 4 || quality == 5;
    default: return FALSE;
    }
}
