// The live survey behind the chart view: every device record dispatched to its processor, one
// navigation step after it (target point, ship, fix recording, keeping the ship on screen), the
// view's timers (demo step, output sentence, automatic backup), the demo simulation and its keys,
// the second antenna's sentences, and the recording of fixes into the line's record files with
// the Start, Stop and Fast switch lane commands.
//
// The view owns one of these beside its window and forwards its update, timers, keys and record
// commands to it; the drawing (ship, track vertices) and the main frame's state come through the
// hooks, so everything here also runs without a window.
#pragma once

#include "ChartViewBase.h"
#include "FixRecorder.h"
#include "FloatPoint.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "ViewSettings.h"

#include <functional>

class CBrelmontDoc;
class CPline;
class RealTimeProcessor;
class SurveyModes;

extern int g_bManualFix;  // a fix asked for with the Space key (manual record rule)

constexpr UINT_PTR kOutputTimerId = 3;
constexpr UINT_PTR kBackupTimerId = 4;
constexpr UINT kOutputTimerMs = 1000;
constexpr UINT kBackupTimerMs = 1000;

constexpr UINT kIdStartRecord = 32837;
constexpr UINT kIdStopRecord = 32839;
constexpr UINT kIdFastSwitchLane = 32852;
constexpr UINT kIdRecordsLimitation = 32855;
constexpr UINT kIdPointNavigation = 33262;
constexpr UINT kIdStopNavigation = 33266;
constexpr UINT kIdShowNavInfo = 33272;
constexpr UINT kIdNavInfoSettings = 33284;
constexpr UINT kIdControlHeading = 33325;
constexpr UINT kIdDepthChart = 33103;
constexpr UINT kIdSkyPlot = 33104;

// What the view reads of the main frame.
struct FrameWork {
    int nGpsType = -1;  // 0 or more: the hosted control owns the receiver port
    BOOL bGgaWithHeading = FALSE;
    int nGpsWork = 0;  // 3: double GPS, the attitude port carries the second antenna
};

// The main frame's values, or the defaults without a main frame.
FrameWork MainFrameWork();

// The PC clock into g_strTime, g_strDate and g_strTimeStamp (hour, minute and second -1, year,
// month and day 0 when the clock cannot be read).
void StampLiveClock();
// The date and time of g_strDate and g_strTime (what a fix line is stamped with) as seconds; the
// PC clock's when they do not read as a time.
long long StampedSeconds();

// The line-name dialog filled from the naming and the proposed name; on OK both take its values.
BOOL AskLineNameWithDialog(LineNaming& naming, CString& name, CWnd* parent);

class LiveSurvey {
public:
    LiveSurvey(CChartViewBase& view, SurveyModes& modes, RealTimeProcessor& processor);

    // Hooks to the view and the frame.
    std::function<void(const CFloatPoint&, double heading)> m_fnUpdateShip;
    std::function<void(const CFloatPoint&, int mode)> m_fnKeepShipInView;
    std::function<void()> m_fnSendOutputSentence;
    std::function<void()> m_fnSaveDocument;
    std::function<FrameWork()> m_fnFrameWork = MainFrameWork;
    std::function<CBrelmontDoc*()> m_fnDocument;
    std::function<void(int fixNumber)> m_fnPilingMark = SendPilingMark;  // the main frame's sounder link
    // The line-name dialog: naming in and out, the chosen name out; FALSE when cancelled.
    std::function<BOOL(LineNaming&, CString& name)> m_fnAskLineName;

    CFloatPoint m_ptShip;         // the ship's chart point (x north, y east)
    double m_dDemoHeading = 0.0;  // degrees
    double m_dDemoSpeed = 4.0;    // metres per second
    short m_nScreenMode = 0;      // 0: the chart follows the ship
    int m_bBackupAuto = 0;
    unsigned int m_nBackupTime = 5;  // minutes

    // Recording.
    int m_bRecordStarted = 0;
    LineNaming m_Naming;
    FixRule m_rule;

    void OnUpdate(LPARAM hint, CObject* hintObject);
    void OnTimer(UINT_PTR id);
    BOOL ProcessSecondGps(CString sentence, int work);
    void DemoStep();
    // The demo boat starts where the demo command put it.
    void StartDemo(double x, double y, double heading);
    // Once the work mode is no longer demo mode: the demo's values are forgotten and no fix is
    // recorded until the receiver's next position. Runs with every record as well.
    void CheckDemoEnded();
    // A key-down in demo mode: A/D turn by 5 degrees (10 with Shift), S/W change the speed by 1 m/s
    // (3 with Shift), Esc gives the view the focus. TRUE when the key was consumed.
    BOOL OnDemoKey(UINT key, BOOL shift);

    void RecordFix();
    // 1 starts the track line of the line being recorded (and its trace line with two
    // receivers), 3 ends it (a track without a vertex goes), 4 adds the point: one vertex per
    // recorded fix.
    void UpdateTrackLine(int mode, CFloatPoint point);
    // The track line of the line being recorded; null when none.
    CPline* TrackLine() const;
    // The ship stands at a real position: a receiver fix arrived, or the demo boat moves.
    bool PositionKnown() const;
    void OnStartRecord();
    void OnStopRecord();
    void OnFastSwitchLane();
    void OnRecordsLimitation();
    // Opens the document's record files for writing; a file that cannot be made is reported with
    // "文件路径错误" and stays closed. FALSE when any failed.
    BOOL OpenRecordFiles();
    void CloseRecordFiles();

    int OutputTicks() const { return m_nOutputTicks; }
    int BackupTicks() const { return m_nBackupTicks; }

private:
    CWnd* Window() const { return m_view.GetChartWnd(); }
    void NavigationStep(LPARAM hint, BOOL record);

    CChartViewBase& m_view;
    SurveyModes& m_modes;
    RealTimeProcessor& m_processor;
    int m_nOutputTicks = 0;
    int m_nBackupTicks = 0;
    bool m_bInDemo = false;         // the demo has run since it was last ended
    bool m_bAwaitPosition = false;  // demo mode ended: no fix before the receiver's next position
};
