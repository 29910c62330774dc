/*
 * Runs the sounder program's main window and acts as the host the sound engine calls back. Before
 * the window exists it loads the settings, registers itself with the engine and starts the
 * engine's thread. Port bytes then arrive as messages and go to the engine's parser, while depths,
 * range and gain changes come back as posted messages for the open dialogs. Timers drive the
 * status bar, the idle polling and the search for lost ports. On destruction the engine thread has
 * to end before the port and the dialogs go.
 */
#include "MainFrame.h"

#include "Color.h"
#include "NumberField.h"
#include "DepthTelegram.h"
#include "Search.h"
#include "See.h"
#include "SET.h"
#include "SetCom.h"
#include "SetDisturb.h"
#include "SetEatWT.h"
#include "SetMeasure.h"
#include "SetPlus.h"
#include "SetSpeed.h"
#include "SounderGlobals.h"
#include "SounderView.h"
#include "resource.h"

#include "Process.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_MOVE()
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_WM_COPYDATA()
    ON_MESSAGE(WM_SERIAL_DATA_ARRIVED, &CMainFrame::OnSerialData)
    ON_MESSAGE(WM_SERIAL_DEVICE_LOST, &CMainFrame::OnSerialDeviceLost)
    ON_MESSAGE(WM_SOUNDER_SHOWDEPTH, &CMainFrame::OnShowDepthMessage)
    ON_MESSAGE(WM_SOUNDER_REFRESH, &CMainFrame::OnRefreshMessage)
    ON_MESSAGE(WM_SOUNDER_MESSAGE, &CMainFrame::OnSounderMessage)
    ON_COMMAND(ID_CONNECT, &CMainFrame::OnConnect)
    ON_COMMAND(ID_DISCONNECT, &CMainFrame::OnDisconnect)
    ON_COMMAND(ID_MARK, &CMainFrame::OnMark)
    ON_COMMAND(ID_COMPACT_VIEW, &CMainFrame::OnCompactView)
    ON_COMMAND(ID_MONITOR, &CMainFrame::OnMonitor)
    ON_COMMAND(ID_LANGUAGE_CHINESE, &CMainFrame::OnLanguageChinese)
    ON_COMMAND(ID_LANGUAGE_ENGLISH, &CMainFrame::OnLanguageEnglish)
    ON_COMMAND(ID_DEPTH_DEMO, &CMainFrame::OnDepthOutputDemo)
    ON_COMMAND(ID_OPEN_TEXT, &CMainFrame::OnOpenTextData)
    ON_COMMAND(ID_RECORD_START, &CMainFrame::OnStartRecording)
    ON_COMMAND(ID_RECORD_STOP, &CMainFrame::OnStopRecording)
    ON_COMMAND(ID_PLAY_OPEN, &CMainFrame::OnOpenPlayback)
    ON_COMMAND(ID_PLAY_END, &CMainFrame::OnEndPlayback)
    ON_COMMAND(ID_PLAY_FASTER, &CMainFrame::OnPlayFaster)
    ON_COMMAND(ID_PLAY_SLOWER, &CMainFrame::OnPlaySlower)
    ON_COMMAND(ID_PLAY_PAUSE, &CMainFrame::OnPlayPause)
    ON_COMMAND(ID_PLAY_DIRECTION, &CMainFrame::OnPlayDirection)
    ON_COMMAND(ID_TIME_SEARCH, &CMainFrame::OnTimeSearch)
    ON_COMMAND(ID_SET_PARAM, &CMainFrame::OnSetParam)
    ON_COMMAND(ID_SET_COM, &CMainFrame::OnSetCom)
    ON_COMMAND(ID_SET_COLOR, &CMainFrame::OnSetColor)
    ON_COMMAND(ID_SET_EATWATER, &CMainFrame::OnSetEatWater)
    ON_COMMAND(ID_SET_SPEED, &CMainFrame::OnSetSpeed)
    ON_COMMAND(ID_SET_PLUS, &CMainFrame::OnSetPlus)
    ON_COMMAND(ID_SET_MEASURE, &CMainFrame::OnSetMeasure)
    ON_COMMAND(ID_SET_DISTURB, &CMainFrame::OnSetDisturb)
    ON_UPDATE_COMMAND_UI(ID_CONNECT, &CMainFrame::OnUpdateConnect)
    ON_UPDATE_COMMAND_UI(ID_DISCONNECT, &CMainFrame::OnUpdateDisconnect)
    ON_UPDATE_COMMAND_UI(ID_RECORD_START, &CMainFrame::OnUpdateStartRecording)
    ON_UPDATE_COMMAND_UI(ID_RECORD_STOP, &CMainFrame::OnUpdateStopRecording)
    ON_UPDATE_COMMAND_UI(ID_MARK, &CMainFrame::OnUpdateLive)
    ON_UPDATE_COMMAND_UI(ID_PLAY_OPEN, &CMainFrame::OnUpdateOpenPlayback)
    ON_UPDATE_COMMAND_UI(ID_PLAY_END, &CMainFrame::OnUpdateEndPlayback)
    ON_UPDATE_COMMAND_UI(ID_PLAY_FASTER, &CMainFrame::OnUpdatePlayFaster)
    ON_UPDATE_COMMAND_UI(ID_PLAY_SLOWER, &CMainFrame::OnUpdatePlaySlower)
    ON_UPDATE_COMMAND_UI(ID_PLAY_PAUSE, &CMainFrame::OnUpdateReplaying)
    ON_UPDATE_COMMAND_UI(ID_TIME_SEARCH, &CMainFrame::OnUpdateReplaying)
    ON_UPDATE_COMMAND_UI(ID_PLAY_DIRECTION, &CMainFrame::OnUpdatePlayDirection)
    ON_UPDATE_COMMAND_UI(ID_LANGUAGE_CHINESE, &CMainFrame::OnUpdateLanguageChinese)
    ON_UPDATE_COMMAND_UI(ID_LANGUAGE_ENGLISH, &CMainFrame::OnUpdateLanguageEnglish)
    ON_UPDATE_COMMAND_UI(ID_DEPTH_DEMO, &CMainFrame::OnUpdateDepthOutputDemo)
END_MESSAGE_MAP()

namespace {

constexpr UINT kIndicators[] = {ID_INDICATOR_RANGE,    ID_INDICATOR_PLUS,    ID_INDICATOR_EATWATER,
                                ID_INDICATOR_SPEED,    ID_INDICATOR_DISTURB, ID_INDICATOR_DEPOUT};
// Compared with the full window title by FindWindowA, so depths reach the main program's window
// only while the two texts match.
constexpr const char* kMainTitle = "Altmere";
// The pop-ups of menu 128 that the compact layout takes away: file, view and help.
constexpr int kCompactGone[] = {0, 1, 4};

// The first three timers run from OnCreate until a close is accepted. The fourth runs only while a
// lost port is awaited, and ReopenLostPorts stops it.
constexpr UINT_PTR kStatusTimer = 1, kIdleTimer = 2, kMarkTimer = 3, kReopenTimer = 4;
constexpr UINT kReopenMs = 1000;  // a device that went away is looked for once a second
// The main program's answer to a depth telegram: 0 not taken (or no answer), kTelegramRecorded
// taken into a line it records, anything else taken.
constexpr LRESULT kTelegramRecorded = 2;
constexpr int kIdleLimit = 5;         // 400 ms ticks: 2 s without a complete frame
// 500 ticks of 400 ms are 200 s, so that much of the index may be unflushed while recording.
constexpr int kFlushEvery = 500;      // 400 ms ticks between index flushes
// The mark timer counts in steps of 100 ms and stops here, after 10 s, so the counter cannot
// overflow.
constexpr int kMarkDebounceMax = 100;
// A telegram the main program got this long ago still shows depth output as on: longer than the
// gap between averaged depths at the slowest ping rate, and than the demonstration's 2 s.
constexpr std::int64_t kTelegramFreshMs = 3000;

// A steady clock is used because the results are subtracted to get an age; setting the system time
// must not make a telegram look fresh or old.
std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool IsLive() { return TheSound().m_nPlayState == XSound::playLive; }
// Paused counts as replaying. This is not simply the opposite of IsLive: a state that is none of
// the three fails both tests.
bool IsReplaying() {
    int st = TheSound().m_nPlayState;
    return st == XSound::playReplaying || st == XSound::playPaused;
}

// A key of the settings file when it is there and holds a number within [low, high]; a key that
// is missing or holds anything else leaves the value already set (the default) as it is.
bool IniNumber(const char* section, const char* key, const CString& path, double low, double high, bool integer,
               double& value) {
    char buf[260] = {};
    GetPrivateProfileString(section, key, "", buf, sizeof buf, path);
    const NumberLimits limits {low, high, integer, 0};
    return NumberWithin(buf, limits, value);
}
// Values pass through a double and are cast only after the range check. The integers read this
// way, up to 0xFFFFFF for colours, are held exactly in a double.
template <typename T>
void IniRead(const char* section, const char* key, const CString& path, double low, double high, T& target) {
    double v = 0;
    if (IniNumber(section, key, path, low, high, true, v)) target = static_cast<T>(v);
}
template <typename T>
void IniRead(const char* section, const char* key, const CString& path, double low, double high,
             SharedValue<T>& target) {
    double v = 0;
    if (IniNumber(section, key, path, low, high, true, v)) target = static_cast<T>(v);
}
// Here the limits also say whether the value must be whole, so draft and fixed depth can share one
// reader with their input fields' limits.
void IniRead(const char* section, const char* key, const CString& path, const NumberLimits& limits,
             SharedValue<double>& target) {
    double v = 0;
    if (IniNumber(section, key, path, limits.low, limits.high, limits.integer, v)) target = v;
}
void IniWrite(const char* section, const char* key, const CString& value, const CString& path) {
    WritePrivateProfileString(section, key, value, path);
}
CString Fmt(const char* format, double v) {
    CString s;
    s.Format(format, v);
    return s;
}
CString Fmt(const char* format, int v) {
    CString s;
    s.Format(format, v);
    return s;
}

}  // namespace

// These defaults have to be in place before PreCreateWindow reads the settings, because a missing
// or refused key leaves the value as it finds it.
CMainFrame::CMainFrame() {
    XSound& s = TheSound();
    s.m_dDraft = 0.5;
    s.m_dSoundSpeed = 1500;
    s.m_dFixDepth = 0;
    s.m_bAutoRange = 1;
    // The value in use and the requested one start equal, so no range change is pending;
    // LoadSounderIni sets them in pairs as well.
    s.m_nRange = s.m_nRangeReq = 0;
    s.m_nShift = s.m_nShiftReq = 0;
    s.m_bAutoGain = 1;
    s.m_nGain = -15;
    s.m_nBottomMode = 0;
    s.SetDefaultColours();
    s.m_nDisplayWidth = kNormalWidth;
    g_nLanguage = 0;
    g_nComNumIdx = 0;
    g_nComBaudIdx = 0;
    g_nDepType = 0;
    g_bDepthDemo = FALSE;
}

CMainFrame::~CMainFrame() {
    // Covers a frame that goes without OnDestroy, for example when creating the window failed
    // after PreCreateWindow had registered it. The test leaves another host's registration alone.
    if (TheSound().Host() == this) TheSound().SetHost(nullptr);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    // The framework can call PreCreateWindow more than once for one frame. Without the flag the
    // settings would be read again and the engine thread started again.
    if (!m_bIniLoaded) {
        m_bIniLoaded = true;
        CString path = SounderIniPath();
        if (PathFileExists(path)) {
            LoadSounderIni();
        } else {
            // Created empty; it is filled at the first normal exit.
            platform::WriteFileAtomically(path, std::string());
        }
        // The host is set before the thread starts, so the engine's first callback already finds
        // it.
        TheSound().SetHost(this);
        TheSound().StartProcessingThread();
    }
    // The title stays "Fennick": the main program finds this window by it.
    cs.style &= ~FWS_ADDTOTITLE;
    return CFrameWnd::PreCreateWindow(cs);
}

// Returning -1 at any step makes the framework give up the window. The timers come last, since
// their handlers use the status bar.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY |
                                   CBRS_SIZE_DYNAMIC) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    m_wndToolBar.LoadImageLists(30, IDB_TOOLBAR_NORMAL, IDB_TOOLBAR_NORMAL, IDB_TOOLBAR_DISABLED);
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof kIndicators / sizeof kIndicators[0])))
        return -1;
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    SetTimer(kStatusTimer, 100, nullptr);
    SetTimer(kIdleTimer, 400, nullptr);
    SetTimer(kMarkTimer, 100, nullptr);
    return 0;
}

// Gives null when no view is active or the active one is of another class, which is why callers
// test the result before drawing.
CSounderView* CMainFrame::GetSounderView() const { return dynamic_cast<CSounderView*>(GetActiveView()); }

// ---------------------------------------------------------------- settings file

void CMainFrame::LoadSounderIni() {
    XSound& s = TheSound();
    const CString path = SounderIniPath();
    double v = 0;
    IniRead("SET_A", "EatWater", path, kDraftLimits, s.m_dDraft);
    // The speed goes through the engine's setter, unlike the other values, which are stored
    // directly.
    if (IniNumber("SET_A", "Speed", path, kSpeedLimits.low, kSpeedLimits.high, false, v)) s.SetSoundSpeed(v);
    IniRead("SET_A", "PlusMod", path, 0, 1, s.m_bAutoGain);
    // Kept as its low byte, as the engine keeps it.
    if (IniNumber("SET_A", "Plus", path, -128, 255, true, v)) {
        // A gain may be stored signed or as an unsigned byte: 241 is 0xF1 and becomes -15, and -15
        // masks to the same byte. The limits are applied to the signed result, and a value outside
        // them leaves the default.
        const auto gain = static_cast<signed char>(static_cast<int>(v) & 0xFF);
        if (gain >= kGainLimits.low && gain <= kGainLimits.high) s.m_nGain = gain;
    }
    IniRead("SET_A", "RangeMod", path, 0, 1, s.m_bAutoRange);
    if (IniNumber("SET_A", "RangIdx", path, 0, XSound::kRangeCount - 1, true, v))
        s.m_nRange = s.m_nRangeReq = static_cast<BYTE>(v);
    if (IniNumber("SET_A", "RangeOffset", path, 0, XSound::kShiftCount - 1, true, v))
        s.m_nShift = s.m_nShiftReq = static_cast<BYTE>(v);
    IniRead("SET_A", "DisturbMod", path, 0, 2, s.m_nBottomMode);
    IniRead("SET_A", "FixDep", path, kFixDepthLimits, s.m_dFixDepth);
    // The table holds references, so the loop below writes straight into the engine's colours. Its
    // keys must be the ones SaveSounderIni writes.
    const struct {
        const char* key;
        SharedValue<COLORREF>& colour;
    } colours[] = {{"Back", s.m_crBack},   {"WaveL1", s.m_crWaveL1},   {"Desk", s.m_crDesk},
                   {"Line1", s.m_crLine1}, {"Line2", s.m_crLine2},     {"SeeBack", s.m_crSeeBack},
                   {"SeeEdit", s.m_crSeeEdit}};
    // A colour has three bytes, so anything above 0xFFFFFF is refused and the default colour
    // stays.
    for (const auto& c : colours) IniRead("SET_C", c.key, path, 0, 0xFFFFFF, c.colour);
    IniRead("Other", "Language", path, 0, 1, g_nLanguage);
    IniRead("Other", "ComNumIdx", path, 0, kOutPortCount - 1, g_nComNumIdx);
    IniRead("Other", "ComBaudIdx", path, 0, kOutBaudCount - 1, g_nComBaudIdx);
    IniRead("Other", "DepType", path, 0, 2, g_nDepType);
}

void CMainFrame::SaveSounderIni() {
    const CString path = SounderIniPath();
    // WritePrivateProfileString would create a missing file; with this test, settings are saved
    // only to a file that is still there.
    if (!PathFileExists(path)) return;
    const XSound& s = TheSound();
    // Sections and keys must match LoadSounderIni exactly, as a key spelled differently would be
    // ignored at the next start without a message.
    IniWrite("SET_A", "EatWater", DecimalText(s.m_dDraft, 2), path);
    IniWrite("SET_A", "Speed", Fmt("%f", s.m_dSoundSpeed), path);
    IniWrite("SET_A", "PlusMod", Fmt("%d", s.m_bAutoGain), path);
    IniWrite("SET_A", "Plus", Fmt("%d", s.m_nGain), path);
    IniWrite("SET_A", "RangeMod", Fmt("%d", s.m_bAutoRange), path);
    IniWrite("SET_A", "RangIdx", Fmt("%d", s.m_nRange), path);
    IniWrite("SET_A", "RangeOffset", Fmt("%d", s.m_nShift), path);
    IniWrite("SET_A", "DisturbMod", Fmt("%d", s.m_nBottomMode), path);
    IniWrite("SET_A", "FixDep", DecimalText(s.m_dFixDepth, 1), path);
    // Colours are written as plain decimal numbers, the form the integer reader takes back.
    IniWrite("SET_C", "Back", Fmt("%d", static_cast<int>(s.m_crBack)), path);
    IniWrite("SET_C", "WaveL1", Fmt("%d", static_cast<int>(s.m_crWaveL1)), path);
    IniWrite("SET_C", "Desk", Fmt("%d", static_cast<int>(s.m_crDesk)), path);
    IniWrite("SET_C", "Line1", Fmt("%d", static_cast<int>(s.m_crLine1)), path);
    IniWrite("SET_C", "Line2", Fmt("%d", static_cast<int>(s.m_crLine2)), path);
    IniWrite("SET_C", "SeeBack", Fmt("%d", static_cast<int>(s.m_crSeeBack)), path);
    IniWrite("SET_C", "SeeEdit", Fmt("%d", static_cast<int>(s.m_crSeeEdit)), path);
    IniWrite("Other", "Language", Fmt("%d", g_nLanguage), path);
    IniWrite("Other", "ComNumIdx", Fmt("%d", g_nComNumIdx), path);
    IniWrite("Other", "ComBaudIdx", Fmt("%d", g_nComBaudIdx), path);
    IniWrite("Other", "DepType", Fmt("%d", g_nDepType), path);
}

// ---------------------------------------------------------------- timers

void CMainFrame::UpdateStatusPanes() {
    const XSound& s = TheSound();
    // Runs ten times a second for each pane, so an unchanged text returns early and is neither
    // measured nor set again. An id without a pane is skipped.
    auto set = [this](UINT id, const CString& text) {
        int index = m_wndStatusBar.CommandToIndex(id);
        if (index < 0 || m_wndStatusBar.GetPaneText(index) == text) return;
        // The panes were sized from the program's own texts; a longer text widens its pane.
        UINT paneId = 0, style = 0;
        int width = 0;
        m_wndStatusBar.GetPaneInfo(index, paneId, style, width);
        CClientDC dc(&m_wndStatusBar);
        // The text is measured in the status bar's own font, because another font would give a
        // wrong width. The old font goes back before the device context is released.
        CFont* old = dc.SelectObject(m_wndStatusBar.GetFont());
        const int needed = dc.GetTextExtent(text).cx;
        dc.SelectObject(old);
        // Panes only grow. They do not shrink again for a shorter text, so the panes beside them
        // do not jump with each new value.
        if (needed > width) m_wndStatusBar.SetPaneInfo(index, paneId, style, needed);
        m_wndStatusBar.SetPaneText(index, text);
    };
    set(ID_INDICATOR_PLUS, SounderText(s.m_bAutoGain ? IDS_STATUS_GAIN_AUTO : IDS_STATUS_GAIN_MANUAL));
    set(ID_INDICATOR_RANGE, SounderText(s.m_bAutoRange ? IDS_STATUS_RANGE_AUTO : IDS_STATUS_RANGE_MANUAL));
    set(ID_INDICATOR_EATWATER, Fmt(SounderText(IDS_STATUS_DRAFT), s.m_dDraft.Get()));
    set(ID_INDICATOR_SPEED, Fmt(SounderText(IDS_STATUS_SPEED), s.m_dSoundSpeed.Get()));
    CString disturb = SounderText(IDS_STATUS_MODE_NORMAL);
    // Only the fixed mode shows a number, the fixed depth; mode 2 has a text of its own and every
    // other value reads as normal.
    if (s.m_nBottomMode == 1) disturb = Fmt(SounderText(IDS_STATUS_MODE_FIXED), s.m_dFixDepth.Get());
    else if (s.m_nBottomMode == 2) disturb = SounderText(IDS_STATUS_MODE_TRACK);
    set(ID_INDICATOR_DISTURB, disturb);
    // Depths go out on the depth-output port and to the main program's window: either counts.
    const bool toMain = SteadyMilliseconds() - m_nLastTelegramToMain < kTelegramFreshMs;
    set(ID_INDICATOR_DEPOUT, SounderText(g_pOutPort || toMain ? IDS_STATUS_DEPOUT_ON : IDS_STATUS_DEPOUT_OFF));
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    // The frame's final size (the maximised one comes late from the window manager) decides
    // whether the monitor window fits beside the echogram.
    if (g_pSeeDlg && g_pSeeDlg->GetSafeHwnd() && nType != SIZE_MINIMIZED) g_pSeeDlg->PlaceBesideEchogram();
}

void CMainFrame::OnMove(int x, int y) {
    CFrameWnd::OnMove(x, y);
    // A minimised frame has no useful position to place the monitor beside, so the monitor stays
    // where it was.
    if (g_pSeeDlg && g_pSeeDlg->GetSafeHwnd() && !IsIconic()) g_pSeeDlg->PlaceBesideEchogram();
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    XSound& s = TheSound();
    switch (nIDEvent) {
    case kStatusTimer:
        // The panes are left alone while the engine's processing is switched off.
        if (s.m_bProcessEnable) UpdateStatusPanes();
        break;
    case kIdleTimer:
        if (s.m_bRecording) {
            if (++m_nFlushTicks >= kFlushEvery) {
                m_nFlushTicks = 0;
                s.FlushRecordIndex();
            }
        }
        // The counter rises on every tick and is set back elsewhere, as in OnConnect. Reaching 5
        // therefore means 2 s in which nothing reset it.
        s.m_nIdleTicks = static_cast<BYTE>(s.m_nIdleTicks + 1);
        if (s.m_nIdleTicks >= kIdleLimit) {
            s.m_nIdleTicks = 0;
            // Repeated on every idle period, so a sounder that was switched on late or missed the
            // settings gets them again.
            s.SounderControlMessage();
            if (g_bDepthDemo) {
                // SendDepthTelegram takes its value from the engine's average depth, so the
                // demonstration depth has to be stored there first. It goes out on idle ticks
                // only.
                s.m_dAvgDepth = 1.234;
                SendDepthTelegram();
            }
        }
        break;
    case kMarkTimer:
        if (s.m_nMarkDebounce < kMarkDebounceMax) ++s.m_nMarkDebounce;
        break;
    case kReopenTimer:
        ReopenLostPorts();
        break;
    default:
        CFrameWnd::OnTimer(nIDEvent);
    }
}

// ---------------------------------------------------------------- closing

void CMainFrame::OnClose() {
    if (TheSound().m_bRecording) {
        SounderMessageBox(IDS_STOP_RECORDING_FIRST);
        return;
    }
    // The main program records a line with these depths: closing ends its depths, so it is asked.
    if (SteadyMilliseconds() - m_nLastTelegramToLine < kTelegramFreshMs &&
        SounderMessageBox(IDS_CLOSE_WHILE_FEEDING, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // The timers stop only after both refusals are passed; stopped earlier, a refused close would
    // leave a running frame without status updates or idle polling.
    KillTimer(kStatusTimer);
    KillTimer(kIdleTimer);
    KillTimer(kMarkTimer);
    KillTimer(kReopenTimer);
    CFrameWnd::OnClose();
}

void CMainFrame::StopEngineThread() {
    // The thread may be waiting for this thread (a telegram to a window of this program), so the
    // messages are served while it ends.
    XSound& s = TheSound();
    // The host is withdrawn first, so a callback that has not begun yet no longer finds this
    // frame.
    s.SetHost(nullptr);
    std::atomic<bool> done {false};
    // The stop call blocks until the engine thread ends, so it runs on a helper thread while this
    // one keeps serving messages. The flag is atomic because both threads use it.
    std::thread stopper([&] {
        s.StopProcessingThread();
        done = true;
    });
    while (!done) {
        AfxPumpPendingMessages();
        Sleep(1);
    }
    // Needed even though the flag is already set: destroying a std::thread that was not joined
    // terminates the program.
    stopper.join();
}

void CMainFrame::OnDestroy() {
    // Comes before the port and dialogs below are destroyed, because the engine writes to the port
    // and its callbacks reach the dialogs.
    StopEngineThread();
    ClosePort(g_pSounderPort);
    if (m_pDisturbDlg) {
        // DestroyWindow removes only the window; this object belongs to the frame, which deletes
        // it as well.
        m_pDisturbDlg->DestroyWindow();
        delete m_pDisturbDlg;
        m_pDisturbDlg = nullptr;
    }
    if (g_pSeeDlg) g_pSeeDlg->DestroyWindow();  // deletes itself
    if (g_pPlusDlg) g_pPlusDlg->DestroyWindow();
    if (g_pMeasureDlg) g_pMeasureDlg->DestroyWindow();
    if (g_pSetDlg) g_pSetDlg->DestroyWindow();
    // A replay's settings are never saved.
    if (IsLive()) SaveSounderIni();
    CFrameWnd::OnDestroy();
}

// ---------------------------------------------------------------- ports

void CMainFrame::PostSerialMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted and not sent, so a caller on another thread is not held until the frame has handled
    // the message.
    PostMessage(message, wParam, lParam);
}

void CMainFrame::ShowSerialError(const char* text) { ShowMessageLater(text); }

// Returns true once g_pSounderPort holds a monitored port. On failure the new object is deleted
// and the global stays as it was. Callers check first that no port is open, as the old pointer
// would be overwritten.
bool CMainFrame::OpenSounderPort() {
    auto* port = new CSerialPort;
    if (!port->InitPort(this, 1, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512)) {
        delete port;
        return false;
    }
    port->StartMonitoring();
    // The port is opened at 9600 and switched to 115200 once it is being monitored;
    // ReopenLostPorts uses the same two steps for the output port.
    port->SetBaud(115200);
    // The lock covers only the publishing of the pointer, so others who take it are not held up by
    // the slow opening.
    std::lock_guard<std::mutex> lock(PortLock());
    g_pSounderPort = port;
    return true;
}

void CMainFrame::OnConnect() {
    // Connect is the user's own: a sounder awaited since it went away is no longer looked for.
    m_bSounderAwaited = false;
    if (!g_pSounderPort && !OpenSounderPort()) SounderMessageBox(IDS_PORT_FAILED);
    XSound& s = TheSound();
    // Sent even when the port was already open, so Connect also repeats the settings. Clearing the
    // idle counter puts the next automatic repeat a full 2 s away.
    s.SounderControlMessage();
    s.m_nIdleTicks = 0;
}

void CMainFrame::OnDisconnect() {
    // Cleared before the port is closed; left set, the reopen timer would open again what the user
    // has just disconnected.
    m_bSounderAwaited = false;
    ClosePort(g_pSounderPort);
}

LRESULT CMainFrame::OnSerialData(WPARAM, LPARAM lParam) {
    if (lParam < 1 || lParam > 9) return -1;
    if (g_pSounderPort) {
        BYTE buf[CSerialPort::kRingSize + 1];
        // The port is read during a replay too, and the bytes are then dropped. Only live data
        // reaches the parser, so a replay is not mixed with new frames.
        int n = g_pSounderPort->ReadBuffer(buf);
        if (n > 0 && IsLive()) TheSound().SounderFrameParser(buf, n);
    }
    return 0;
}

// A device that went away: its port is closed, the box says so once, and the port is tried again
// every second until the device is back (Disconnect, or the port settings, end the wait).
LRESULT CMainFrame::OnSerialDeviceLost(WPARAM wParam, LPARAM lParam) {
    // Only the port that went away: a later one may have taken its place since.
    const auto* lost = reinterpret_cast<const CSerialPort*>(wParam);
    UINT text = 0;
    // The pointer from the message is compared but not followed, since its port may have been
    // deleted by now. A new port could have the same address, so DeviceLost is asked of the port
    // that is open.
    if (lost && lost == g_pSounderPort && g_pSounderPort->DeviceLost()) {
        ClosePort(g_pSounderPort);
        m_bSounderAwaited = true;
        text = IDS_SOUNDER_LOST;
    } else if (lost && lost == g_pOutPort && g_pOutPort->DeviceLost()) {
        // Number and baud rate are noted before the port is closed, because the reopening needs
        // them and the object is gone afterwards. A baud index outside the table falls back to
        // 9600.
        m_nAwaitedOutPort = g_pOutPort->PortNumber();
        m_nAwaitedOutBaud = g_nComBaudIdx >= 0 && g_nComBaudIdx < kOutBaudCount ? kOutBauds[g_nComBaudIdx] : 9600;
        ClosePort(g_pOutPort);
        m_bOutputAwaited = true;
        text = IDS_DEPOUT_LOST;
    }
    // Zero means the message matched no open lost port, for example a second report for one
    // already closed, so no box appears.
    if (!text) return 0;
    // Tried again while the box is up, so a device that is back before it is read works at once.
    SetTimer(kReopenTimer, kReopenMs, nullptr);
    CString message;
    message.Format(SounderText(text), static_cast<unsigned>(lParam));
    SounderMessageBox(message, MB_ICONEXCLAMATION);
    return 0;
}

void CMainFrame::ReopenLostPorts() {
    // A port opened meanwhile by the user is no longer waited for.
    if (m_bSounderAwaited && g_pSounderPort) m_bSounderAwaited = false;
    // During a replay the sounder stays awaited but is not opened. A failed attempt leaves the
    // flag set, so the next tick tries again.
    if (m_bSounderAwaited && IsLive() && OpenSounderPort()) {
        // Sounding goes on as after Connect: its range and gain at once.
        XSound& s = TheSound();
        s.SounderControlMessage();
        s.m_nIdleTicks = 0;
        m_bSounderAwaited = false;
    }
    if (m_bOutputAwaited && g_pOutPort) m_bOutputAwaited = false;
    // Unlike the sounder, the output port is also reopened during a replay.
    if (m_bOutputAwaited) {
        auto* port = new CSerialPort;
        if (port->InitPort(this, m_nAwaitedOutPort, 9600, 'N', 8, 1, EV_RXCHAR | EV_CTS, 512)) {
            port->StartMonitoring();
            port->SetBaud(m_nAwaitedOutBaud);
            std::lock_guard<std::mutex> lock(PortLock());
            g_pOutPort = port;
            m_bOutputAwaited = false;
        } else {
            // InitPort failed, so the object is dropped; m_bOutputAwaited stays set and a new one
            // is tried a second later.
            delete port;
        }
    }
    // The timer serves both ports and may stop only when neither is awaited.
    if (!m_bSounderAwaited && !m_bOutputAwaited) KillTimer(kReopenTimer);
}

void CMainFrame::WriteToSounder(const BYTE* bytes, int count) { WritePort(g_pSounderPort, bytes, count); }

// Formats the engine's current average depth in the chosen telegram type and sends the same text
// to the output port and to the main program's window.
void CMainFrame::SendDepthTelegram() {
    char text[DepthTelegram::kMaxText];
    int length = DepthTelegram::Format(TheSound().m_dAvgDepth, g_nDepType, text);
    WritePort(g_pOutPort, text, length);
    // The window is looked up for every telegram, so the main program may be started or ended at
    // any time.
    if (HWND main = ::FindWindowA(nullptr, kMainTitle)) {
        // The data points to the local buffer. That works because SendMessage returns only after
        // the receiver has answered; a posted message would outlive the buffer.
        COPYDATASTRUCT cds {0, static_cast<DWORD>(length), text};
        // Only a depth the main program answered for counts as output: a window that is going
        // away (or a program that ended, or one that discards depths) takes none.
        const LRESULT answer = ::SendMessage(main, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
        const std::int64_t now = SteadyMilliseconds();
        if (answer != 0) m_nLastTelegramToMain = now;
        // An answer of 1 renews only the status pane's time. An answer of 2 also renews the time
        // that makes OnClose ask before closing.
        if (answer == kTelegramRecorded) m_nLastTelegramToLine = now;
    }
}

// ---------------------------------------------------------------- engine host

void CMainFrame::ShowDepth(double depth) {
    // The bits of the double travel in the message parameter and OnShowDepthMessage copies them
    // back. A plain cast would turn 12.34 into 12. The assertion stops a build whose WPARAM is too
    // small for a double.
    WPARAM bits = 0;
    static_assert(sizeof bits >= sizeof depth);
    std::memcpy(&bits, &depth, sizeof depth);
    PostMessage(WM_SOUNDER_SHOWDEPTH, bits, 0);
}

// The parameter tells the two refreshes apart: OnRefreshMessage takes 1 as range and anything else
// as gain.
void CMainFrame::RefreshRange() { PostMessage(WM_SOUNDER_REFRESH, 1, 0); }
void CMainFrame::RefreshGain() { PostMessage(WM_SOUNDER_REFRESH, 2, 0); }

void CMainFrame::DrawPing() {
    // Runs directly on the caller's thread, unlike ShowDepth and the refreshes, which are posted
    // to the frame.
    if (CSounderView* view = GetSounderView()) view->DrawEchogramColumn();
}

void CMainFrame::ClearEchogram() {
    if (CSounderView* view = GetSounderView()) view->ClearEchogram();
}

// Returns only when the box is closed; ShowMessageLater is for callers that must not wait.
void CMainFrame::ShowMessage(const char* text) { SounderMessageBox(text); }

void CMainFrame::ShowMessage(SounderNotice notice) {
    // The notice's number is the index here, so the texts must follow the order of SounderNotice,
    // and a new notice needs its text at the same position.
    static constexpr UINT kTexts[] = {IDS_RECORD_TOO_LARGE, IDS_NO_INDEX_FILE, IDS_BAD_INDEX_FILE, IDS_NO_DATA_FILE,
                                      IDS_OUT_OF_TIME_RANGE};
    SounderMessageBox(kTexts[static_cast<int>(notice)]);
}

void CMainFrame::ShowMessageLater(const char* text) {
    // The text is copied because the caller's buffer may be gone when the message is handled.
    // OnSounderMessage deletes the copy; if posting fails nobody else will, so it is deleted here.
    auto* message = new CString(text);
    if (!PostMessage(WM_SOUNDER_MESSAGE, 0, reinterpret_cast<LPARAM>(message))) delete message;
}

void CMainFrame::ShowMessageLater(UINT nIDText) { PostMessage(WM_SOUNDER_MESSAGE, nIDText, 0); }

LRESULT CMainFrame::OnShowDepthMessage(WPARAM wParam, LPARAM) {
    double depth = 0;
    std::memcpy(&depth, &wParam, sizeof depth);
    // The depth is dropped when the monitor window is not open.
    if (g_pSeeDlg) g_pSeeDlg->ShowDepth(depth);
    return 0;
}

LRESULT CMainFrame::OnRefreshMessage(WPARAM wParam, LPARAM) {
    if (wParam == 1) {
        if (g_pMeasureDlg) g_pMeasureDlg->RefreshFromEngine();
        if (g_pSetDlg) g_pSetDlg->RefreshRange();
    } else {
        if (g_pPlusDlg) g_pPlusDlg->RefreshGain();
        if (g_pSetDlg) g_pSetDlg->RefreshGain();
    }
    return 0;
}

LRESULT CMainFrame::OnSounderMessage(WPARAM wParam, LPARAM lParam) {
    // An id arrives in wParam and a text in lParam, with the other one zero, so one handler serves
    // both kinds of posted message.
    if (wParam) SounderMessageBox(static_cast<UINT>(wParam));
    auto* message = reinterpret_cast<CString*>(lParam);
    if (message) {
        SounderMessageBox(*message);
        delete message;
    }
    return 0;
}

// ---------------------------------------------------------------- marks and the link

void CMainFrame::OnMark() {
    if (!IsLive()) return;
    XSound& s = TheSound();
    // The number is raised before the flag is set, so whoever sees the flag finds the new number.
    s.m_nMarkNo = s.m_nMarkNo + 1;
    s.m_bMark = 1;
}

BOOL CMainFrame::OnCopyData(CWnd*, COPYDATASTRUCT* cds) {
    if (cds && cds->lpData) {
        const char* data = static_cast<const char*>(cds->lpData);
        // The sender may leave out the closing zero, so the scan ends at the first zero or at the
        // stated size, whichever comes first.
        size_t n = 0;
        while (n < cds->cbData && data[n] != '\0') ++n;
        std::string text(data, n);
        XSound& s = TheSound();
        if (text == "ZV-Simple") {
            // Acts only from the other layout, so a repeated request changes nothing. Entering the
            // normal layout twice would insert the pop-ups twice.
            if (s.m_nDisplayWidth == kNormalWidth) SetCompactLayout();
        } else if (text == "ZV-Usual") {
            if (s.m_nDisplayWidth == kCompactWidth) SetNormalLayout();
        } else if (text.compare(0, 9, "ZV-Piling") == 0 && text.size() >= 9 && IsLive()) {
            s.m_bMark = 1;
            // The mark number is the last five characters: "ZV-Piling00012" gives "00012" and so
            // 12. Without digits the piece is "iling", and atoi gives 0.
            std::string last = text.size() >= 5 ? text.substr(text.size() - 5) : text;
            s.m_nMarkNo = static_cast<DWORD>(std::atoi(last.c_str()));
        }
    }
    // Whether the text was known or not, the message goes on to the default handling, whose answer
    // is returned to the sender.
    return static_cast<BOOL>(Default());
}

// ---------------------------------------------------------------- layouts

void CMainFrame::SetCompactLayout() {
    XSound& s = TheSound();
    CMenu loaded;
    CMenu* menu = GetMenu();
    if (menu && loaded.LoadMenu(IDR_MAINFRAME)) {
        // The menu's own texts in the language in use name the pop-ups to take away.
        CString gone[3];
        for (int k = 0; k < 3; ++k) loaded.GetMenuString(static_cast<UINT>(kCompactGone[k]), gone[k], MF_BYPOSITION);
        // Runs from the last position down, because deleting an entry moves every later one up by
        // one.
        for (int i = static_cast<int>(menu->GetMenuItemCount()) - 1; i >= 0; --i) {
            CString text;
            menu->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            if (text == gone[0] || text == gone[1] || text == gone[2]) menu->DeleteMenu(static_cast<UINT>(i), MF_BYPOSITION);
        }
        DrawMenuBar();
    }
    // This width also records which layout is in use: OnCompactView and OnCopyData read it to
    // decide whether and where to switch.
    s.m_nDisplayWidth = kCompactWidth;
    ShowWindow(SW_SHOWMAXIMIZED);
    UpdateWindow();
    SetWindowPos(nullptr, 640, 0, 160, 585, SWP_NOZORDER);
    if (CSounderView* view = GetSounderView()) view->CreateEchogramImages();
    // The monitor window is closed in this layout; SetNormalLayout opens it again.
    if (g_pSeeDlg) g_pSeeDlg->DestroyWindow();
}

void CMainFrame::SetNormalLayout() {
    XSound& s = TheSound();
    CMenu loaded;
    // If the menu cannot be loaded the frame stays compact as a whole, and the next request may
    // try again.
    if (!loaded.LoadMenu(IDR_MAINFRAME)) return;
    CMenu* menu = GetMenu();
    if (menu) {
        HMENU popup[3];
        CString text[3];
        // Handles and texts are collected while the pop-ups are still in the loaded menu, since
        // their positions are valid only until the first removal.
        for (int k = 0; k < 3; ++k) {
            popup[k] = ::GetSubMenu(loaded.GetSafeHmenu(), kCompactGone[k]);
            loaded.GetMenuString(static_cast<UINT>(kCompactGone[k]), text[k], MF_BYPOSITION);
        }
        // The pop-ups move into the frame's menu; the rest of the loaded menu goes.
        for (int k = 2; k >= 0; --k) loaded.RemoveMenu(static_cast<UINT>(kCompactGone[k]), MF_BYPOSITION);
        // RemoveMenu detaches a pop-up without destroying it, so the handles survive the loaded
        // menu. They go in by rising position, 0, 1 and 4, so that the earlier ones already fill
        // the places counted by the last.
        for (int k = 0; k < 3; ++k)
            menu->InsertMenu(static_cast<UINT>(kCompactGone[k]), MF_BYPOSITION | MF_POPUP,
                             reinterpret_cast<UINT_PTR>(popup[k]), text[k]);
        DrawMenuBar();
    }
    s.m_nDisplayWidth = kNormalWidth;
    SetWindowPos(nullptr, -4, -4, 808, 608, SWP_NOZORDER);
    if (CSounderView* v = GetSounderView()) v->CreateEchogramImages();
    ShowMonitor();
}

void CMainFrame::OnCompactView() {
    int width = TheSound().m_nDisplayWidth;
    if (width == kNormalWidth) SetCompactLayout();
    else if (width == kCompactWidth) SetNormalLayout();
}

void CMainFrame::ShowMonitor() {
    // The pointer is set only after the window was created, so a set pointer means a usable
    // window. One that is already open is shown again and not made twice.
    if (!g_pSeeDlg) {
        auto* see = new CSee;
        if (!see->Create(IDD_SEE, this)) {
            delete see;
            return;
        }
        g_pSeeDlg = see;
    }
    g_pSeeDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnMonitor() { ShowMonitor(); }

// ---------------------------------------------------------------- options

void CMainFrame::OnLanguageChinese() {
    SounderMessageBox(IDS_RESTART);
    // Besides the setting itself, the menu's check mark follows at once. SaveSounderIni stores the
    // value at a live exit, and the next start reads it back.
    g_nLanguage = 0;
}

void CMainFrame::OnLanguageEnglish() {
    SounderMessageBox(IDS_RESTART);
    g_nLanguage = 1;
}

// Only the idle timer looks at this flag. It is not among the saved settings, so every start
// begins with the demonstration off.
void CMainFrame::OnDepthOutputDemo() { g_bDepthDemo = !g_bDepthDemo; }

void CMainFrame::OnOpenTextData() {
    CFileDialog dlg(TRUE, "txt", nullptr, OFN_HIDEREADONLY, SounderText(IDS_FILTER_TXT), this);
    if (dlg.DoModal() != IDOK) return;
    CString path = dlg.GetPathName();
    SHELLEXECUTEINFOA info {};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_DEFAULT;
    // Without a verb the system uses the file type's default action, normally opening the file in
    // its associated program.
    info.lpVerb = nullptr;
    info.lpFile = path;
    info.lpParameters = "";
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
}

// ---------------------------------------------------------------- recording and replay

void CMainFrame::OnStartRecording() {
    XSound& s = TheSound();
    // The same condition enables the menu item, but it is tested again because a command can
    // arrive without the item having been updated.
    if (s.m_bRecording || !IsLive()) return;
    // A new recording gets a name in a save dialog that starts in the data folder with the date
    // proposed; a recording chosen that exists is continued, so no question of replacing it.
    // The dialog can only start in a folder that exists: one made for it goes again unless the
    // recording starts in it.
    CString dataFolder = RecordingFolder();
    dataFolder.TrimRight("/\\");
    // True only when the folder was missing and has been made here; a folder that existed before
    // is not removed after the dialog.
    const bool madeForDialog = !PathFileExists(dataFolder) && CreateFolderPath(dataFolder);
    const CString name = CTime::GetCurrentTime().Format("%Y%m%d");
    CFileDialog dlg(FALSE, "sd", name, OFN_HIDEREADONLY, SounderText(IDS_FILTER_SD), this);
    dlg.m_ofn.lpstrInitialDir = dataFolder;
    const bool chosen = dlg.DoModal() == IDOK;
    if (madeForDialog) RemoveDirectory(dataFolder);  // only while empty: nothing recorded there
    if (!chosen) return;
    // The data folder is made only when a recording starts in it.
    const CString folder = dlg.GetFolderPath();
    // Accepting the proposed folder usually needs this: a folder made for the dialog was just
    // removed again, so it has to be created before recording starts.
    if (!folder.IsEmpty() && !PathFileExists(folder)) CreateFolderPath(folder);
    if (!s.StartRecording(dlg.GetPathName())) {
        SounderMessageBox(IDS_RECORDING_FAILED);
        return;
    }
    // The first index flush comes a full period after the start. OnMark raises the number before
    // using it, so the first mark of a recording is 1.
    m_nFlushTicks = 0;
    s.m_nMarkNo = 0;
}

void CMainFrame::OnStopRecording() { TheSound().StopRecording(); }

void CMainFrame::OnOpenPlayback() {
    XSound& s = TheSound();
    if (!IsLive() || s.m_bRecording || g_pSounderPort) return;
    // Leaving the live state before the dialog opens keeps arriving bytes from the parser and
    // stops a lost sounder from being reopened meanwhile. Cancel puts the live state back.
    s.m_nPlayState = XSound::playPaused;
    CFileDialog dlg(TRUE, "sd", nullptr, OFN_HIDEREADONLY, SounderText(IDS_FILTER_SD), this);
    if (dlg.DoModal() != IDOK) {
        s.m_nPlayState = XSound::playLive;
        return;
    }
    if (s.OpenPlayback(dlg.GetPathName()) != XSound::openOk) return;
    // A recording that opened leads straight to the time search, the same dialog that OnTimeSearch
    // shows later in the replay.
    CSearch search(this);
    search.DoModal();
}

void CMainFrame::OnEndPlayback() { TheSound().EndPlayback(); }
void CMainFrame::OnPlayFaster() { TheSound().ReplayFaster(); }
void CMainFrame::OnPlaySlower() { TheSound().ReplaySlower(); }
void CMainFrame::OnPlayPause() { TheSound().TogglePause(); }
void CMainFrame::OnPlayDirection() { TheSound().ToggleDirection(); }

void CMainFrame::OnTimeSearch() {
    if (!IsReplaying()) return;
    CSearch search(this);
    search.DoModal();
}

// ---------------------------------------------------------------- settings dialogs

void CMainFrame::OnSetParam() {
    // The dialog does not block the frame, so one instance is kept in a global, through which
    // OnRefreshMessage updates it. A failed creation leaves the global empty and the next command
    // tries again.
    if (!g_pSetDlg) {
        auto* dlg = new CSET;
        if (!dlg->Create(IDD_SET, this)) {
            delete dlg;
            return;
        }
        g_pSetDlg = dlg;
    }
    g_pSetDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnSetCom() {
    CSetCom dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnSetColor() {
    CColor dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnSetEatWater() {
    if (!IsLive()) return;
    CSetEatWT dlg(this);
    // The view is told of a new draft only when the dialog was confirmed and the value differs;
    // OnSetSpeed does the same for the sound speed.
    if (dlg.DoModal() == IDOK && dlg.m_bChanged)
        if (CSounderView* view = GetSounderView()) view->SetHeaderPending();
}

void CMainFrame::OnSetSpeed() {
    if (!IsLive()) return;
    CSetSpeed dlg(this);
    if (dlg.DoModal() == IDOK && dlg.m_bChanged)
        if (CSounderView* view = GetSounderView()) view->SetHeaderPending();
}

void CMainFrame::OnSetPlus() {
    if (!g_pPlusDlg) {
        auto* dlg = new CSetPlus;
        if (!dlg->Create(IDD_SET_PLUS, this)) {
            delete dlg;
            return;
        }
        g_pPlusDlg = dlg;
    }
    g_pPlusDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnSetMeasure() {
    if (!IsLive()) return;
    if (!g_pMeasureDlg) {
        auto* dlg = new CSetMeasure;
        if (!dlg->Create(IDD_SET_MEASURE, this)) {
            delete dlg;
            return;
        }
        g_pMeasureDlg = dlg;
    }
    g_pMeasureDlg->ShowWindow(SW_SHOW);
}

void CMainFrame::OnSetDisturb() {
    if (!IsLive()) return;
    if (!m_pDisturbDlg) {
        auto* dlg = new CSetDisturb;
        if (!dlg->Create(IDD_SET_DISTURB, this)) {
            delete dlg;
            return;
        }
        m_pDisturbDlg = dlg;
    } else {
        // A dialog kept from before may show old values, so it is filled from the engine again
        // before it reappears.
        m_pDisturbDlg->LoadFromEngine();
    }
    m_pDisturbDlg->ShowWindow(SW_SHOW);
}

// ---------------------------------------------------------------- enabling

void CMainFrame::OnUpdateConnect(CCmdUI* pCmdUI) { pCmdUI->Enable(!g_pSounderPort && IsLive()); }
// A sounder awaited since it went away may be given up with Disconnect.
void CMainFrame::OnUpdateDisconnect(CCmdUI* pCmdUI) { pCmdUI->Enable((g_pSounderPort || m_bSounderAwaited) && IsLive()); }
void CMainFrame::OnUpdateStartRecording(CCmdUI* pCmdUI) { pCmdUI->Enable(!TheSound().m_bRecording && IsLive()); }
void CMainFrame::OnUpdateStopRecording(CCmdUI* pCmdUI) { pCmdUI->Enable(TheSound().m_bRecording && IsLive()); }
void CMainFrame::OnUpdateLive(CCmdUI* pCmdUI) { pCmdUI->Enable(IsLive()); }
void CMainFrame::OnUpdateOpenPlayback(CCmdUI* pCmdUI) {
    // Repeats the refusals of OnOpenPlayback: a replay needs the live state, no recording and a
    // closed sounder port.
    pCmdUI->Enable(IsLive() && !TheSound().m_bRecording && !g_pSounderPort);
}
// Enabled in every state that is not live, so a replay can also be ended in a state that is
// neither running nor paused.
void CMainFrame::OnUpdateEndPlayback(CCmdUI* pCmdUI) { pCmdUI->Enable(!IsLive()); }
// The speed index counts from the fastest step: 0 cannot go faster, and kSpeedSteps - 1 cannot go
// slower.
void CMainFrame::OnUpdatePlayFaster(CCmdUI* pCmdUI) { pCmdUI->Enable(IsReplaying() && TheSound().m_nSpeedIdx > 0); }
void CMainFrame::OnUpdatePlaySlower(CCmdUI* pCmdUI) {
    pCmdUI->Enable(IsReplaying() && TheSound().m_nSpeedIdx < XSound::kSpeedSteps - 1);
}
void CMainFrame::OnUpdateReplaying(CCmdUI* pCmdUI) { pCmdUI->Enable(IsReplaying()); }
void CMainFrame::OnUpdatePlayDirection(CCmdUI* pCmdUI) {
    const XSound& s = TheSound();
    // Turning backward needs a cursor beyond the display width less 30, while a replay already
    // running backward may turn forward at any position.
    bool room = static_cast<int>(s.m_nCursor.load()) > s.m_nDisplayWidth - 30 || s.m_bBackward;
    pCmdUI->Enable(IsReplaying() && room);
}
void CMainFrame::OnUpdateLanguageChinese(CCmdUI* pCmdUI) { pCmdUI->SetCheck(g_nLanguage == 0); }
void CMainFrame::OnUpdateLanguageEnglish(CCmdUI* pCmdUI) { pCmdUI->SetCheck(g_nLanguage == 1); }
void CMainFrame::OnUpdateDepthOutputDemo(CCmdUI* pCmdUI) { pCmdUI->SetCheck(g_bDepthDemo ? 1 : 0); }
