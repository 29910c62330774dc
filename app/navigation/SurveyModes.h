// The chart view's work modes (measurement, drawing, demo) and recording state, with their menu
// states, the fix-quality gate and the persistence of the mode in the main settings file.
// The view keeps one of these beside its window; the tool state and the work mode are the view's
// own members (CChartViewBase), reached through the view given at construction.
#pragma once

#include "ChartViewBase.h"
#include "PlatformUi.h"

#include <functional>

constexpr UINT kIdModeMeasure = 32834;
constexpr UINT kIdModeDraw = 32835;
constexpr UINT kIdModeDemo = 32836;
constexpr UINT kIdRecordStart = 32837;
constexpr UINT kIdRecordPause = 32838;  // key F2, no menu item
constexpr UINT kIdRecordStop = 32839;
constexpr UINT kIdsStopRecordFirst = 65133;  // "Please stop record"

constexpr UINT_PTR kDemoTimerId = 1;
constexpr UINT kDemoTimerMs = 100;

class SurveyModes {
public:
    enum { kNoMode = 0, kMeasure = 1, kDraw = 2, kDemo = 3 };
    enum { kRecording = 1, kPaused = 2, kStopped = 3 };

    explicit SurveyModes(CChartViewBase& view) : m_view(view) {}

    // The settings file the mode is written to after every change.
    CString m_strIniPath;
    int m_nRecordState = kStopped;
    int m_nShipDrawn = 0;
    // Where the demo boat starts and its heading.
    double m_dDemoX = 0.0, m_dDemoY = 0.0, m_dDemoHeading = 0.0;

    // What the view does for the modes: save a modified document, end the edit tool.
    std::function<void()> m_fnSaveModifiedDocument;
    std::function<void()> m_fnEndEditTool;

    void OnMeasureMode();
    void OnDrawMode();
    void OnDemoMode();
    void OnPauseRecord() { m_nRecordState = kPaused; }
    void SaveWorkMode(CString iniPath) const;

    // Enable and check of the mode and record commands; FALSE for any other command.
    BOOL GetMenuState(UINT id, BOOL* enabled, BOOL* checked) const;
    // The update handler of those commands.
    BOOL UpdateCommandUI(CCmdUI* pCmdUI) const;

    // Whether a fix of GGA quality may be recorded under the record limit ("GPSLimit").
    static BOOL PassesFixGate(int limit, int quality);

private:
    BOOL RecordingOrPaused() const { return m_nRecordState == kRecording || m_nRecordState == kPaused; }
    void EndEditToolIfActive();
    void KillDemoTimer();
    // Leaving demo mode: the simulated values go.
    void EndDemo();

    CChartViewBase& m_view;
};
