#include "LiveSurvey.h"

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "DepthRowMark.h"
#include "GpsFormat.h"
#include "LiveFreshness.h"
#include "MainFrm.h"
#include "NmeaSentence.h"
#include "OutputSentence.h"
#include "PlaneGeometry.h"
#include "Pline.h"
#include "PoseFormat.h"
#include "ProjectCoordinates.h"
#include "PropertySheetWithLogoDlg.h"
#include "RealTimeProcessor.h"
#include "RealTimeState.h"
#include "RecordSet.h"
#include "ReviseParams.h"
#include "SetLimitPage.h"
#include "SoundFormat.h"
#include "SuryNameDlg.h"
#include "SurveyModes.h"
#include "UpdateHints.h"
#include "ViewLeft.h"
#include "ViewSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

int g_bManualFix = 0;

FrameWork MainFrameWork() {
    FrameWork w;
    if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
        w.nGpsType = frame->m_nGpsType;
        w.bGgaWithHeading = frame->m_bGgaWithHeading;
        w.nGpsWork = frame->m_nGpsWork;
    }
    return w;
}

void StampLiveClock() {
    // Every record stamps the clock: within one second the texts are those already written, unless
    // something else wrote them since.
    static std::time_t stamped = 0;
    static CString stampedTime, stampedDate, stampedStamp;
    const std::time_t now = std::time(nullptr);
    if (now == stamped && g_strTime == stampedTime && g_strDate == stampedDate && g_strTimeStamp == stampedStamp &&
        !stampedStamp.IsEmpty())
        return;
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    std::tm tm{};
    if (localtime_r(&now, &tm)) {
        year = tm.tm_year + 1900;
        month = tm.tm_mon + 1;
        day = tm.tm_mday;
        hour = tm.tm_hour;
        minute = tm.tm_min;
        second = tm.tm_sec;
    }
    g_strTime.Format("%.2d:%.2d:%.2d", hour, minute, second);
    g_strDate.Format("%.2d-%.2d-%.4d", month, day, year);
    g_strTimeStamp.Format("%.4d-%.2d-%.2d-%.2d-%.2d-%.2d", year, month, day, hour, minute, second);
    stamped = now;
    stampedTime = g_strTime;
    stampedDate = g_strDate;
    stampedStamp = g_strTimeStamp;
}

long long StampedSeconds() {
    int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(g_strDate, "%d-%d-%d", &month, &day, &year) != 3 ||
        std::sscanf(g_strTime, "%d:%d:%d", &hour, &minute, &second) != 3 || hour < 0)
        return static_cast<long long>(std::time(nullptr));
    return static_cast<long long>(CTime(year, month, day, hour, minute, second).GetTime());
}

LiveSurvey::LiveSurvey(CChartViewBase& view, SurveyModes& modes, RealTimeProcessor& processor)
    : m_view(view), m_modes(modes), m_processor(processor) {
    // The time rule counts the seconds the fix lines are stamped with: two fixes of one stamp
    // second are never both recorded, however the records arrive.
    m_rule.m_fnSeconds = StampedSeconds;
    m_fnAskLineName = [this](LineNaming& naming, CString& name) { return AskLineNameWithDialog(naming, name, Window()); };
}

// ------------------------------------------------------------------ records and the navigation step

void LiveSurvey::OnUpdate(LPARAM hint, CObject* hintObject) {
    StampLiveClock();
    CheckDemoEnded();
    BOOL record = TRUE;
    const FrameWork frame = m_fnFrameWork ? m_fnFrameWork() : FrameWork();
    if (m_view.m_nWorkMode != SurveyModes::kDemo && g_bNetWork == 0) {
        if (hint == HINT_GPS_SENTENCE) {
            // With the control owning the receiver the object is the control: nothing to parse.
            auto* gps = frame.nGpsType == -1 ? dynamic_cast<CGpsFormat*>(hintObject) : nullptr;
            if (gps) {
                // The record is read in place, valid during this call.
                const std::string_view text = gps->Record();
                if (!frame.bGgaWithHeading) {
                    record = m_processor.ProcessGpsRecord(text);
                } else {
                    const std::string_view start = text.substr(0, 6);
                    if (start == "$GPGGA") record = m_processor.ProcessGpsRecord(text);
                    if (text.substr(0, 2) == "$C" || start == "$GPHDT" || start == "$HEHDT")
                        m_processor.ProcessHeadingRecord(CString(text));
                }
            }
        } else if (hint == HINT_SOUNDER_RECORD) {
            if (auto* sound = dynamic_cast<CSoundFormat*>(hintObject)) m_processor.ProcessSounderRecord(sound->RecordText());
        } else if (hint == HINT_POSE_RECORD) {
            if (auto* pose = dynamic_cast<CPoseFormat*>(hintObject)) {
                const CString text = pose->RecordText();
                if (frame.nGpsWork == 3) ProcessSecondGps(text, 3);
                else m_processor.ProcessHeadingRecord(text);
            }
        }
    }
    ComputeTargetPoint2(g_GpsFix1.dX, g_GpsFix1.dY, g_GpsFix2.dX, g_GpsFix2.dY, &g_TracePoint.dX, &g_TracePoint.dY);
    // The live state keeps the grid north in g_dPosX and the east in g_dPosY.
    m_ptShip = CFloatPoint(g_dPosX, g_dPosY, 0.0);
    if (m_view.m_nWorkMode == SurveyModes::kMeasure && g_bNetWork == 0) NavigationStep(hint, record);
}

void LiveSurvey::NavigationStep(LPARAM hint, BOOL record) {
    // Before the first fix the ship has no place: none is drawn and the chart is not moved to it.
    const bool known = PositionKnown();
    if (known && m_fnUpdateShip) m_fnUpdateShip(m_ptShip, g_dHeading);
    // After demo mode no fix is recorded before the receiver gives a position of its own.
    if (m_bAwaitPosition && m_processor.HasPosition()) m_bAwaitPosition = false;
    if (m_modes.m_nRecordState == SurveyModes::kRecording && record && !m_bAwaitPosition &&
        SurveyModes::PassesFixGate(g_nRecLimit, g_nFixQuality) && hint != HINT_SOUNDER_RECORD)
        RecordFix();
    if (known && m_nScreenMode == 0 && m_fnKeepShipInView) m_fnKeepShipInView(m_ptShip, 0);
}

BOOL LiveSurvey::ProcessSecondGps(CString sentence, int /*work*/) {
    // The second antenna's fix is kept while the frame works with two receivers.
    const FrameWork frame = m_fnFrameWork ? m_fnFrameWork() : FrameWork();
    return m_processor.ProcessSecondGps(sentence, frame.nGpsWork == 3);
}

// ------------------------------------------------------------------ timers and the demo

void LiveSurvey::OnTimer(UINT_PTR id) {
    if (id == kDemoTimerId) {
        DemoStep();
    } else if (id == kOutputTimerId) {
        // An interval below 1 counts as 1: a sentence every second. The output port's enable bit
        // is the switch: the sender writes only to an enabled, open output port.
        const int interval = g_nOutputInterval < 1 ? 1 : g_nOutputInterval;
        if (m_nOutputTicks != 0 && m_nOutputTicks % interval == 0) {
            m_nOutputTicks = 0;
            if (m_fnSendOutputSentence) m_fnSendOutputSentence();
        }
        ++m_nOutputTicks;
    } else if (id == kBackupTimerId) {
        if (m_bBackupAuto && m_nBackupTime > 0) {
            const int period = static_cast<int>(m_nBackupTime * 60);
            if (m_nBackupTicks != 0 && m_nBackupTicks % period == 0) {
                m_nBackupTicks = 0;
                if (m_fnSaveDocument) m_fnSaveDocument();
            }
            ++m_nBackupTicks;
        }
    }
}

void LiveSurvey::StartDemo(double x, double y, double heading) {
    m_ptShip = CFloatPoint(x, y, 0.0);
    m_dDemoHeading = heading;
    m_bInDemo = true;
}

void LiveSurvey::CheckDemoEnded() {
    if (!m_bInDemo || m_view.m_nWorkMode == SurveyModes::kDemo) return;
    m_bInDemo = false;
    // The simulated boat's place, course, speed and depths are nobody's measurements: every value
    // is lost until its device gives it again, and the position and what follows from it start
    // afresh from the receiver's next fix.
    m_processor.ForgetPosition();
    g_LiveFresh.Reset();
    m_bAwaitPosition = true;
}

void LiveSurvey::DemoStep() {
    StampLiveClock();
    g_dDepth += 0.2;
    if (g_dDepth >= 5.0 - 1e-9) g_dDepth = 1.0;  // the sum of steps of 0.2 may fall just short of 5
    g_dDepthLow = g_dDepth + 0.1;
    if (m_dDemoHeading > 360.0) m_dDemoHeading -= 360.0;
    if (m_dDemoHeading < 0.0) m_dDemoHeading += 360.0;
    const double a = m_dDemoHeading * 3.141592653589793 / 180.0;
    const double s = m_dDemoSpeed * 0.1;
    m_ptShip.x += s * std::cos(a);
    m_ptShip.y += s * std::sin(a);
    g_dPosX = m_ptShip.x;
    g_dPosY = m_ptShip.y;
    // The simulated speed is in metres per second; the information bar shows it in its unit.
    g_dSpeed = SpeedInUnit(m_dDemoSpeed, g_nSpeedUnit);
    g_dHeading = g_dSensorHeading = m_dDemoHeading;
    // The simulated boat's own position, and its values live while the demo runs.
    TakeDemoPosition(g_dPosX, g_dPosY);
    m_bInDemo = true;
    for (LiveFreshness* value : {&g_LiveFresh.position, &g_LiveFresh.speed, &g_LiveFresh.heading, &g_LiveFresh.depth,
                                 &g_LiveFresh.depthLow})
        value->Measured();
    if (m_fnUpdateShip) m_fnUpdateShip(m_ptShip, m_dDemoHeading);
    if (m_modes.m_nRecordState == SurveyModes::kRecording) RecordFix();
    if (m_nScreenMode == 0 && m_fnKeepShipInView) m_fnKeepShipInView(m_ptShip, 0);
}

BOOL LiveSurvey::OnDemoKey(UINT key, BOOL shift) {
    switch (key) {
    case 'A': m_dDemoHeading -= shift ? 10 : 5; return TRUE;
    case 'D': m_dDemoHeading += shift ? 10 : 5; return TRUE;
    case 'S': m_dDemoSpeed -= shift ? 3 : 1; return TRUE;
    case 'W': m_dDemoSpeed += shift ? 3 : 1; return TRUE;
    case VK_ESCAPE:
        if (CWnd* wnd = Window(); wnd && wnd->GetSafeHwnd()) wnd->SetFocus();
        return TRUE;
    default: return FALSE;
    }
}

// ------------------------------------------------------------------ recording

bool LiveSurvey::PositionKnown() const {
    return m_view.m_nWorkMode == SurveyModes::kDemo || m_processor.HasPosition();
}

void LiveSurvey::RecordFix() {
    if (!m_rule.Fires(g_nRecType, g_nRecTime, g_dRecDis, g_dPosX, g_dPosY, m_modes.m_nRecordState, g_bManualFix))
        return;
    CBrelmontDoc* doc = m_fnDocument ? m_fnDocument() : nullptr;
    BOOL written = FALSE;
    if (doc) {
        // A row whose depth is no sounding of this moment says so in "E": a demo row, or one
        // recorded while the sounder's last depth is older than its limit.
        const bool demo = m_view.m_nWorkMode == SurveyModes::kDemo;
        auto mark = [demo](const LiveFreshness& depth) {
            return demo ? DepthMark::Demo : depth.IsCurrent() ? DepthMark::Sounded : DepthMark::NotCurrent;
        };
        CString line;
        MakeRecordLine(g_dDepth, line, mark(g_LiveFresh.depth));
        written = WriteRecordLine(doc->m_fileRecHigh, line);
        if (g_bDualFreq) {
            MakeRecordLine(g_dDepthLow, line, mark(g_LiveFresh.depthLow));
            if (WriteRecordLine(doc->m_fileRecLow, line)) written = TRUE;
        }
    }
    // A fix that reached no record file is not a recorded fix: no number, mark or track vertex.
    if (!written) return;
    UpdateTrackLine(4, m_ptShip);
    if (m_fnPilingMark) m_fnPilingMark(g_nFixNumber);
    ++g_nFixNumber;
}

CPline* LiveSurvey::TrackLine() const {
    CBrelmontDoc* doc = m_fnDocument ? m_fnDocument() : nullptr;
    return doc ? doc->m_pLiveTrack : nullptr;
}

void LiveSurvey::UpdateTrackLine(int mode, CFloatPoint point) {
    CBrelmontDoc* doc = m_fnDocument ? m_fnDocument() : nullptr;
    if (!doc) return;
    CWnd* wnd = Window();
    auto addVertex = [&](CPline* line, double x, double y, double z) {
        if (wnd && wnd->GetSafeHwnd()) {
            CClientDC dc(wnd);
            line->AddVertex(&dc, &m_view, x, y, z);
        } else {
            line->AddVertex(nullptr, &m_view, x, y, z);
        }
    };
    auto newTrack = [&](const CString& name) {
        auto* line = new CPline;
        line->m_nKind = CPline::kTrack;
        line->m_strName = name;
        doc->m_arrPline.Add(line);
        return line;
    };
    // A track that ends without a fix shows nothing and goes.
    auto dropIfEmpty = [&](CPline* line) {
        if (!line || line->GetVertexCount() > 0) return;
        for (INT_PTR i = 0; i < doc->m_arrPline.GetSize(); ++i)
            if (doc->m_arrPline[i] == line) {
                doc->m_arrPline.RemoveAt(i);
                delete line;
                return;
            }
    };
    // The recording keeps its track lines in the document, apart from the object the chart's
    // tools hold (m_pCurGraph): no click or tool detaches them. Each vertex is a recorded fix.
    if (mode == 1 || mode == 3) {
        // A line started again while paused is a new line with a track of its own.
        dropIfEmpty(doc->m_pLiveTrack);
        dropIfEmpty(doc->m_pLiveTrace);
        doc->m_pLiveTrack = doc->m_pLiveTrace = nullptr;
    }
    switch (mode) {
    case 1:
        doc->m_pLiveTrack = newTrack(g_strLineName);
        if (g_nTrace && g_nGpsWork == 3) doc->m_pLiveTrace = newTrack(g_strLineName + "_trace");
        break;
    case 4:
        if (doc->m_pLiveTrack) addVertex(doc->m_pLiveTrack, point.x, point.y, point.z);
        if (doc->m_pLiveTrace && g_nTrace && g_nGpsWork == 3)
            addVertex(doc->m_pLiveTrace, g_TracePoint.dX, g_TracePoint.dY, 0.0);
        break;
    default: break;
    }
}

BOOL LiveSurvey::OpenRecordFiles() {
    CBrelmontDoc* doc = m_fnDocument ? m_fnDocument() : nullptr;
    if (!doc) return FALSE;
    CWnd* wnd = Window();
    auto open = [&](CFile& file, const CString& path) {
        if (file.IsOpen()) file.Close();
        if (!path.IsEmpty() && file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return TRUE;
        // A built-in text, the same in both languages.
        ::MessageBox(wnd ? wnd->GetSafeHwnd() : nullptr, "文件路径错误", "Altmere", MB_OK);
        return FALSE;
    };
    BOOL ok = open(doc->m_fileRecHigh, doc->m_strRecFileHigh);
    if (g_bDualFreq && !open(doc->m_fileRecLow, doc->m_strRecFileLow)) ok = FALSE;
    return ok;
}

void LiveSurvey::CloseRecordFiles() {
    CBrelmontDoc* doc = m_fnDocument ? m_fnDocument() : nullptr;
    if (!doc) return;
    if (doc->m_fileRecHigh.IsOpen()) doc->m_fileRecHigh.Close();
    if (g_bDualFreq && doc->m_fileRecLow.IsOpen()) doc->m_fileRecLow.Close();
}

void LiveSurvey::OnStartRecord() {
    if (m_modes.m_nRecordState == SurveyModes::kRecording) return;
    LineNaming naming = m_Naming;
    int number = naming.nNumber;
    CString name;
    if (naming.nAuto) {
        if (naming.nOption == 0) number = naming.nNumber + naming.nStep;
        else if (naming.nOption == 1) number = naming.nNumber - naming.nStep;
        name = AutoLineName(naming.strHead, number, naming.strTail);
    }
    naming.nNumber = number;
    CWnd* wnd = Window();
    if (!m_fnAskLineName || !m_fnAskLineName(naming, name)) {
        if (wnd && wnd->GetSafeHwnd()) wnd->Invalidate();
        return;
    }
    g_strLineName = name;
    m_Naming = naming;
    m_bRecordStarted = 1;
    g_nFixNumber = 1;

    if (CBrelmontDoc* doc = m_fnDocument ? m_fnDocument() : nullptr) {
        // Before any record or demo step the clock has not been read yet.
        if (g_strTimeStamp.IsEmpty()) StampLiveClock();
        MakeUnusedRecordFileNames(doc->m_strRecordDir, g_strLineName, g_strTimeStamp, g_bDualFreq,
                                  doc->m_strRecFileHigh, doc->m_strRecFileLow);
        OpenRecordFiles();
    }
    m_view.m_nToolStep = 8;
    m_modes.m_nRecordState = SurveyModes::kRecording;
    UpdateTrackLine(1, m_ptShip);
    if (CBrelmontDoc* doc = m_fnDocument ? m_fnDocument() : nullptr) doc->SetModifiedFlag(TRUE);
    if (wnd && wnd->GetSafeHwnd()) wnd->Invalidate();
}

void LiveSurvey::OnStopRecord() {
    m_modes.m_nRecordState = SurveyModes::kStopped;
    if (!m_bRecordStarted) return;
    UpdateTrackLine(3, CFloatPoint());
    m_bRecordStarted = 0;
    CloseRecordFiles();
}

void LiveSurvey::OnFastSwitchLane() {
    if (m_bRecordStarted) OnStopRecord();
    OnStartRecord();
}

void LiveSurvey::OnRecordsLimitation() {
    CPropertySheetWithLogoDlg sheet(static_cast<UINT>(43302), Window());
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.SetLogoText("Quorvane");
    CSetLimitPage page;
    page.m_psp.dwFlags |= PSP_USETITLE;
    page.m_psp.pszTitle = theApp.m_nLanguage == 1 ? "Mode" : "定位解";
    page.m_nLimit = g_nRecLimit;
    sheet.AddPage(&page);
    if (sheet.DoModal() == IDOK) g_nRecLimit = page.m_nLimit;
}

// The line-name dialog as the view runs it.
BOOL AskLineNameWithDialog(LineNaming& naming, CString& name, CWnd* parent) {
    CSuryNameDlg dlg(parent);
    dlg.m_strName = name;
    dlg.m_bAuto = naming.nAuto;
    dlg.m_strHead = naming.strHead;
    dlg.m_strTail = naming.strTail;
    dlg.m_strNumb.Format("%d", naming.nNumber);
    dlg.m_strStep.Format("%d", naming.nStep);
    dlg.m_nOpti = naming.nOption;
    if (dlg.DoModal() != IDOK) return FALSE;
    name = dlg.m_strName;
    naming.nAuto = dlg.m_bAuto;
    naming.strHead = dlg.m_strHead;
    naming.strTail = dlg.m_strTail;
    naming.nNumber = std::atoi(dlg.m_strNumb);
    naming.nStep = std::atoi(dlg.m_strStep);
    naming.nOption = dlg.m_nOpti;
    return TRUE;
}
