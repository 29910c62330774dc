/*
 * Builds the main window with its menus and bars, and runs the serial devices behind it. Port
 * numbers, rates and a bit mask come from the settings file, and ReopenDevices opens what the mask
 * names. Arriving bytes are announced by a window message, drained, assembled into records and
 * handed to the active document's views. A device that cannot be opened or goes away gets a bit in
 * m_nLostDevices, and a timer tries it again until it opens or is no longer wanted. Settings must
 * therefore be loaded before the ports are opened.
 */
#include "MainFrm.h"

#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "PlaneGeometry.h"
#include "RealTimeState.h"
#include "SerialPort.h"
#include "UpdateHints.h"
#include "ViewSettings.h"
#include "resource.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

// Nonzero once the port sheet has chosen the network; OnComSetting then stores the server and its
// port instead of opening the serial ports.
int g_bNetWork = 0;
// Room for 63 characters and the closing zero.
char g_szNetServer[64] = "";
int g_nNetPort = 0;

namespace {

// The event sink map listens to this id, so the control has to be created with the same one.
constexpr UINT kControlId = 1000;
constexpr UINT kYawBarId = 124;
constexpr UINT kNavInfoBarId = 126;
// Bar ids of the project tool bars, past the class library's own bars (the file tool bar keeps
// its id; the status bar's follows it).
constexpr UINT kViewBarId = AFX_IDW_CONTROLBAR_FIRST + 32;
// MFC finds a frame's bars by their ids, so no two bars may share one.
constexpr UINT kDrawBarId = AFX_IDW_CONTROLBAR_FIRST + 33;
constexpr UINT kControlBarId = AFX_IDW_CONTROLBAR_FIRST + 34;
constexpr UINT kToolsBarId = AFX_IDW_CONTROLBAR_FIRST + 35;

// Commands without a menu item of their own.
constexpr UINT kCmdInstrumentType = 32846;
constexpr UINT kCmdRoverConfig = 33274;
constexpr UINT kCmdReserved = 33358;

// Lost devices are looked for once a second.
constexpr UINT_PTR kReopenTimer = 7;
constexpr UINT kReopenMs = 1000;

constexpr DWORD kPortEvents = EV_RXCHAR | EV_CTS;
constexpr UINT kPortWriteBuffer = 512;
// ReadBuffer is handed the array without a length, so this must be at least as large as the most
// that one call delivers.
constexpr int kDrainBuffer = 16384;

const char* const kSection = "DevCom Setting";

// The leading separator is the pane for menu help. SetStatusPane looks the others up by id, so
// their order here may change.
const UINT kIndicators[] = {
    ID_SEPARATOR, ID_INDICATOR_XY, ID_INDICATOR_DISTANCE, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL,
};

CString ReadProfile(const CString& ini, const char* section, const char* key, const char* defaultText) {
    char buffer[260] = {};
    // A missing key gives the default text, and a value longer than 259 characters is cut.
    GetPrivateProfileString(section, key, defaultText, buffer, sizeof buffer, ini);
    return buffer;
}

// The number behind the first "COM" of a port setting; without one, the text from the third
// character on.
int PortOfSetting(const CString& value) {
    // "COM12" gives 12 and "COM-1" gives -1; "XY7" gives 7, and text of two characters or fewer
    // gives 0. The search minds the case: "com5" is read from "m5" and gives 0.
    int at = value.Find("COM");
    const char* digits = at >= 0 ? value.GetString() + at + 3 : (value.GetLength() > 2 ? value.GetString() + 2 : "");
    return std::atoi(digits);
}

// The format must take exactly one number. Windows has int and long of the same size, which is why
// both %d and %ld fit the argument.
void WriteProfileInt(const CString& ini, const char* key, const char* format, long value) {
    CString text;
    text.Format(format, value);
    WritePrivateProfileString(kSection, key, text, ini);
}

}  // namespace

// Lets the class library create the frame from its runtime class, which needs the constructor
// without arguments.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_MESSAGE(WM_SERIAL_DATA_ARRIVED, &CMainFrame::OnSerialData)
    ON_MESSAGE(WM_SERIAL_DEVICE_LOST, &CMainFrame::OnSerialDeviceLost)
    ON_WM_TIMER()
    ON_WM_CLOSE()
    ON_WM_COPYDATA()
    ON_COMMAND(kCmdInstrumentType, &CMainFrame::OnNothing)
    ON_COMMAND(ID_SET_COM, &CMainFrame::OnComSetting)
    ON_COMMAND(ID_SET_DATAFORMAT, &CMainFrame::OnDataFormat)
    ON_COMMAND(ID_MONITOR_SOUNDER, &CMainFrame::OnMonitorSounder)
    ON_COMMAND(ID_MONITOR_POSE, &CMainFrame::OnMonitorPose)
    ON_COMMAND(ID_MONITOR_GPS, &CMainFrame::OnMonitorGps)
    ON_UPDATE_COMMAND_UI(ID_REVISE_ANTENNA, &CMainFrame::OnUpdateReviseAntenna)
    ON_COMMAND(ID_CUSTOM_BOAT, &CMainFrame::OnCustomBoat)
    ON_COMMAND(ID_VIEW_INFOVIEW, &CMainFrame::OnNothing)
    ON_UPDATE_COMMAND_UI(ID_VIEW_INFOVIEW, &CMainFrame::OnUpdateEnabled)
    ON_COMMAND(ID_VIEW_CONTROLBAR, &CMainFrame::OnViewControlBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CONTROLBAR, &CMainFrame::OnUpdateViewControlBar)
    ON_COMMAND(ID_VIEW_DRAWBAR, &CMainFrame::OnViewDrawBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_DRAWBAR, &CMainFrame::OnUpdateViewDrawBar)
    ON_COMMAND(ID_VIEW_ASSISTBAR, &CMainFrame::OnViewAssistBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_ASSISTBAR, &CMainFrame::OnUpdateViewAssistBar)
    ON_COMMAND(ID_TECH_SUPPORT, &CMainFrame::OnTechSupport)
    ON_COMMAND(ID_VIEW_BROWSEBAR, &CMainFrame::OnViewBrowseBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_BROWSEBAR, &CMainFrame::OnUpdateViewBrowseBar)
    ON_COMMAND(ID_HELP_SUBJECT, &CMainFrame::OnNothing)
    ON_COMMAND(ID_VIEW_YAW, &CMainFrame::OnViewYaw)
    ON_UPDATE_COMMAND_UI(ID_VIEW_YAW, &CMainFrame::OnUpdateViewYaw)
    ON_COMMAND(ID_TOOL_NOTEPAD, &CMainFrame::OnToolNotepad)
    ON_COMMAND(ID_TOOL_CALCULATOR, &CMainFrame::OnToolCalculator)
    ON_COMMAND(ID_SET_DOUBLEGPS, &CMainFrame::OnDoubleGps)
    ON_COMMAND(kCmdRoverConfig, &CMainFrame::OnRoverConfig)
    ON_UPDATE_COMMAND_UI(kCmdRoverConfig, &CMainFrame::OnUpdateRoverConfig)
    ON_COMMAND(kCmdReserved, &CMainFrame::OnNothing)
    ON_UPDATE_COMMAND_UI(kCmdReserved, &CMainFrame::OnUpdateEnabled)
    ON_COMMAND(ID_OPEN_SOUNDER, &CMainFrame::OnOpenSounder)
    ON_COMMAND(ID_MINIATURE_VIEW, &CMainFrame::OnMiniatureView)
    ON_COMMAND(ID_RESTORE_VIEW, &CMainFrame::OnRestoreView)
    ON_COMMAND(ID_VIEW_INFOLEFT, &CMainFrame::OnViewInfoLeft)
    ON_UPDATE_COMMAND_UI(ID_VIEW_INFOLEFT, &CMainFrame::OnUpdateViewInfoLeft)
    ON_COMMAND(ID_VIEW_INFORIGHT, &CMainFrame::OnViewInfoRight)
    ON_UPDATE_COMMAND_UI(ID_VIEW_INFORIGHT, &CMainFrame::OnUpdateViewInfoRight)
    ON_COMMAND(ID_SET_DGPS, &CMainFrame::OnSetDgps)
END_MESSAGE_MAP()

BEGIN_EVENTSINK_MAP(CMainFrame, CFrameWnd)
    ON_EVENT(CMainFrame, kControlId, 1, OnKestromUpdate, VTS_NONE)
END_EVENTSINK_MAP()

CMainFrame::CMainFrame() { ProbeComPorts(); }

CMainFrame::~CMainFrame() { DeleteAllPorts(); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs)) return FALSE;
    // The title stays the program's own: the echo-sounder program finds this window by it to
    // deliver its depths, so the document's name (set anew by every save) is not added to it.
    cs.style &= ~FWS_ADDTOTITLE;
    return TRUE;
}

// ------------------------------------------------------------------ creation

BOOL CMainFrame::CreateToolBar(CToolBar& bar, UINT nIDResource) {
    // A resource without a case below, such as the file tool bar's, keeps the class library's own
    // tool bar id.
    UINT id = AFX_IDW_TOOLBAR;
    switch (nIDResource) {
    case IDR_TOOLBAR_VIEW: id = kViewBarId; break;
    case IDR_TOOLBAR_DRAW: id = kDrawBarId; break;
    case IDR_TOOLBAR_CONTROL: id = kControlBarId; break;
    case IDR_TOOLBAR_TOOLS: id = kToolsBarId; break;
    default: break;
    }
    if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, CRect(0, 0, 0, 0), id) ||
        !bar.LoadToolBar(nIDResource))
        return FALSE;
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    return TRUE;
}

// A part that cannot be made ends in -1, and Windows then destroys the window. Bars must exist
// before they are docked, and the menus must be loaded before SwitchMenu can set one.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;

    // The control hosts the receiver layer even while this program reads the receiver itself.
    if (!m_ocxKestrom.Create(nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, kControlId)) return -1;

    if (!CreateToolBar(m_wndToolBarFile, IDR_MAINFRAME) || !CreateToolBar(m_wndToolBarView, IDR_TOOLBAR_VIEW) ||
        !CreateToolBar(m_wndToolBarDraw, IDR_TOOLBAR_DRAW) ||
        !CreateToolBar(m_wndToolBarControl, IDR_TOOLBAR_CONTROL) ||
        !CreateToolBar(m_wndToolBarTools, IDR_TOOLBAR_TOOLS))
        return -1;

    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, static_cast<int>(sizeof kIndicators / sizeof kIndicators[0])))
        return -1;

    if (!m_wndYawBar.Create(LoadResString(IDS_YAW_INFO_WINDOW), this, CSize(800, 110), TRUE, kYawBarId) ||
        !m_wndNavInfoBar.Create(LoadResString(IDS_NAV_INFO_WINDOW), this, CSize(300, 160), TRUE, kNavInfoBarId))
        return -1;
    // The dialogs are children of the two bars, so the bars have to be created first.
    if (!m_dlgYawInfo.Create(IDD_LEEWAY_INFO, &m_wndYawBar) || !m_dlgNavInfo.Create(IDD_NAV_INFO, &m_wndNavInfoBar))
        return -1;
    m_dlgYawInfo.ShowWindow(SW_SHOW);
    m_dlgNavInfo.ShowWindow(SW_SHOW);

    for (CToolBar* bar :
         {&m_wndToolBarFile, &m_wndToolBarView, &m_wndToolBarDraw, &m_wndToolBarControl, &m_wndToolBarTools})
        bar->EnableDocking(CBRS_ALIGN_ANY);
    m_wndYawBar.SetBarStyle(m_wndYawBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_wndYawBar.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    m_wndNavInfoBar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_SIZE_DYNAMIC);
    // With no side allowed the user cannot dock this bar; ShowNavInfoBar floats it.
    m_wndNavInfoBar.EnableDocking(0);
    // The frame gets its dock bars here, so this has to come before the first DockControlBar.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBarFile);
    DockBarBeside(&m_wndToolBarView, &m_wndToolBarFile);
    DockBarBeside(&m_wndToolBarControl, &m_wndToolBarView);
    DockBarBeside(&m_wndToolBarDraw, &m_wndToolBarControl);
    DockBarBeside(&m_wndToolBarTools, &m_wndToolBarControl);
    DockControlBar(&m_wndYawBar, AFX_IDW_DOCKBAR_BOTTOM);
    DockControlBar(&m_wndNavInfoBar);
    ShowControlBar(&m_wndYawBar, FALSE, FALSE);
    ShowControlBar(&m_wndNavInfoBar, FALSE, FALSE);

    if (!m_menuFull.LoadMenu(IDR_MAINFRAME) || !m_menuShort.LoadMenu(IDR_MENU_SHORT)) return -1;

    ShowToolBars(m_bProjectOpen);
    // Ports are opened only once a menu is set and the settings have been read, because OpenPorts
    // works from the mask and numbers that LoadPortSettings fills in.
    if (SwitchMenu(m_bProjectOpen)) {
        LoadPortSettings(theApp.m_strIniFile);
        OpenPorts();
    }

    if (!m_wndViewLeft.Create(this, IDD_VIEW_LEFT, WS_CHILD | WS_VISIBLE | CBRS_LEFT, IDD_VIEW_LEFT) ||
        !m_wndViewRight.Create(this, IDD_VIEW_RIGHT, WS_CHILD | WS_VISIBLE | CBRS_RIGHT, IDD_VIEW_RIGHT))
        return -1;
    ShowControlBar(&m_wndViewRight, FALSE, FALSE);
    // The right pane has just been hidden, and the layout gives its room back to the view.
    RecalcLayout();
    return 0;
}

// ------------------------------------------------------------------ menus and bars

BOOL CMainFrame::SwitchMenu(BOOL projectOpen) {
    CMenu& menu = projectOpen ? m_menuFull : m_menuShort;
    // FALSE until OnCreate has loaded the menus.
    if (!menu.m_hMenu) return FALSE;
    // SetMenu does not destroy the menu it replaces, so both stay loaded in their members and can
    // be exchanged as often as needed.
    BOOL ok = ::SetMenu(m_hWnd, menu.m_hMenu);
    DrawMenuBar();
    return ok;
}

void CMainFrame::DockBarBeside(CControlBar* bar, CControlBar* leftOf) {
    // Docked at the screen place just right of the other bar, the bar joins its row.
    RecalcLayout(TRUE);
    CRect rect;
    // Read after the layout has been brought up to date; otherwise this would be where the bar
    // stood before the last change.
    leftOf->GetWindowRect(&rect);
    rect.OffsetRect(1, 0);
    const DWORD style = leftOf->GetBarStyle();
    // The new bar goes to the side the other one is docked at, and to the top when no alignment
    // bit is set.
    UINT side = AFX_IDW_DOCKBAR_TOP;
    if (style & CBRS_ALIGN_TOP) side = AFX_IDW_DOCKBAR_TOP;
    else if (style & CBRS_ALIGN_BOTTOM) side = AFX_IDW_DOCKBAR_BOTTOM;
    else if (style & CBRS_ALIGN_LEFT) side = AFX_IDW_DOCKBAR_LEFT;
    else if (style & CBRS_ALIGN_RIGHT) side = AFX_IDW_DOCKBAR_RIGHT;
    DockControlBar(bar, side, &rect);
}

void CMainFrame::ShowToolBars(BOOL show) {
    CToolBar* bars[] = {&m_wndToolBarView, &m_wndToolBarControl, &m_wndToolBarDraw, &m_wndToolBarTools};
    if (show) {
        // 170 beside 128, 138 beside 170, 134 beside 138, 324 beside 134.
        CToolBar* order[] = {&m_wndToolBarView, &m_wndToolBarControl, &m_wndToolBarDraw, &m_wndToolBarTools};
        // Each bar is docked against the one placed just before it, so the array gives the order
        // from left to right. The file tool bar starts the chain and stays visible when the others
        // are hidden.
        CControlBar* leftOf = &m_wndToolBarFile;
        for (CToolBar* bar : order) {
            ShowControlBar(bar, TRUE, FALSE);
            DockBarBeside(bar, leftOf);
            leftOf = bar;
        }
    } else {
        for (CToolBar* bar : bars) ShowControlBar(bar, FALSE, FALSE);
    }
    RecalcLayout();
}

void CMainFrame::ShowNavInfoBar(BOOL show) {
    // Wide enough for the compass and the distances at the chosen text size, beside its frame.
    if (show && m_dlgNavInfo.GetSafeHwnd()) {
        const LONG wanted = m_dlgNavInfo.NeededWidth() + 16;
        // The width only grows: with 340 wanted, a bar 300 wide goes to 340 and one 400 wide stays
        // as it is.
        m_wndNavInfoBar.m_sizeFloat.cx = std::max(m_wndNavInfoBar.m_sizeFloat.cx, wanted);
        m_wndNavInfoBar.m_szFloat.cx = std::max(m_wndNavInfoBar.m_szFloat.cx, wanted);
    }
    // Floated anew at every call, so the bar returns to this place whenever it is shown or hidden
    // through here.
    FloatControlBar(&m_wndNavInfoBar, CPoint(480, 120), CBRS_ALIGN_TOP);
    ShowControlBar(&m_wndNavInfoBar, show, FALSE);
}

void CMainFrame::SetStatusPane(UINT nID, const CString& text) {
    int index = m_wndStatusBar.CommandToIndex(nID);
    // A pane that is not in kIndicators is passed over silently.
    if (index < 0) return;
    // Fixes the width at 200 pixels; the pane would otherwise keep the width of its indicator text
    // from the resources.
    m_wndStatusBar.SetPaneInfo(index, nID, SBPS_NORMAL, 200);
    m_wndStatusBar.SetPaneText(index, text);
}

void CMainFrame::SetStatusXY(double x, double y) {
    CString text;
    // The resource text is the format itself and has to take two floating-point values in this
    // order; the same holds for the distance below.
    text.Format(LoadResString(IDS_STATUS_XY), x, y);
    SetStatusPane(ID_INDICATOR_XY, text);
}

void CMainFrame::SetStatusDistance(double distance, double angle) {
    CString text;
    text.Format(LoadResString(IDS_STATUS_DISTANCE), distance, angle);
    SetStatusPane(ID_INDICATOR_DISTANCE, text);
}

// ------------------------------------------------------------------ port settings

void CMainFrame::ProbeComPorts() {
    // The list is built anew, so a port unplugged since the last probe drops out of it.
    m_arrComPorts.RemoveAll();
    for (int n = 1; n <= 9; ++n) {
        CString name;
        name.Format("\\\\.\\COM%d", n);
        HANDLE h = ::CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                                nullptr);
        // A port this program (or another) holds open is there all the same.
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_ACCESS_DENIED) continue;
        name.Format("COM%d", n);
        m_arrComPorts.Add(name);
        // The handle served as a test only. Left open, it would keep OpenPort from taking the
        // port.
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
    }
}

void CMainFrame::LoadPortSettings(const CString& iniPath) {
    // Without a file the members stay as they are, so the caller can go on to OpenPorts either
    // way.
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return;
    // A key missing from the file keeps the frame's own value, as without a file.
    const auto number = [&](const char* section, const char* key, int value) {
        // The present value goes in as the default text and comes back when the key is missing. A
        // key that is there but holds no number reads as 0.
        CString text;
        text.Format("%d", value);
        return std::atoi(ReadProfile(iniPath, section, key, text));
    };
    const auto port = [&](const char* key, int value) {
        CString text;
        text.Format("COM%d", value);
        return PortOfSetting(ReadProfile(iniPath, kSection, key, text));
    };
    m_nGpsWork = number(kSection, "WORK", m_nGpsWork);
    g_nGpsWork = m_nGpsWork;
    m_nMainAntenna = number(kSection, "TAG", m_nMainAntenna);
    m_nGpsPort = port("GPS", m_nGpsPort);
    m_nGpsBaud = number(kSection, "GPS_B", m_nGpsBaud);
    m_nSounderPort = port("SND", m_nSounderPort);
    m_nSounderBaud = number(kSection, "SND_B", m_nSounderBaud);
    m_nPosePort = port("POS", m_nPosePort);
    m_nPoseBaud = number(kSection, "POS_B", m_nPoseBaud);
    m_nOutputPort = port("OUTPUT", m_nOutputPort);
    m_nOutputBaud = number(kSection, "OUTPUT_B", m_nOutputBaud);
    // This mask decides which devices are opened; a port number without its bit opens nothing.
    m_nPortMask = number(kSection, "STATUS", m_nPortMask);
    m_bGgaWithHeading = number(kSection, "GGA_C", m_bGgaWithHeading);

    DoubleGpsGeometry raw;
    double* values[] = {&raw.GPSX1, &raw.GPSY1, &raw.GPSX2, &raw.GPSY2,
                        &raw.TARGETX1, &raw.TARGETY1, &raw.TARGETX2, &raw.TARGETY2};
    const char* keys[] = {"GPSX1", "GPSY1", "GPSX2", "GPSY2", "TARGETX1", "TARGETY1", "TARGETX2", "TARGETY2"};
    // Unlike the settings above, a missing coordinate counts as 0 and does not keep its former
    // value.
    for (int i = 0; i < 8; ++i) *values[i] = std::atof(ReadProfile(iniPath, kSection, keys[i], "0"));
    // Needs m_nMainAntenna, read further up: the file's coordinates are turned into offsets from
    // that antenna.
    SetDoubleGpsGeometry(raw, m_nMainAntenna);

    // Has to be known before the ports are opened, since it decides whether this program or the
    // control reads the receiver.
    m_nGpsType = number("DatFmt Setting", "GPSType", m_nGpsType);
}

void CMainFrame::SavePortSettings(const CString& iniPath) {
    // Writing would create a missing file, so a path without one ends here.
    if (iniPath.IsEmpty() || !PathFileExists(iniPath)) return;
    WriteProfileInt(iniPath, "WORK", "%d", m_nGpsWork);
    WriteProfileInt(iniPath, "TAG", "%d", m_nMainAntenna);
    // Written with "COM" in front, the form PortOfSetting reads back. A device switched off in the
    // port sheet is stored as COM-1.
    WriteProfileInt(iniPath, "GPS", "COM%d", m_nGpsPort);
    WriteProfileInt(iniPath, "GPS_B", "%ld", m_nGpsBaud);
    WriteProfileInt(iniPath, "SND", "COM%d", m_nSounderPort);
    WriteProfileInt(iniPath, "SND_B", "%ld", m_nSounderBaud);
    WriteProfileInt(iniPath, "POS", "COM%d", m_nPosePort);
    WriteProfileInt(iniPath, "POS_B", "%ld", m_nPoseBaud);
    WriteProfileInt(iniPath, "OUTPUT", "COM%d", m_nOutputPort);
    WriteProfileInt(iniPath, "OUTPUT_B", "%ld", m_nOutputBaud);
    WriteProfileInt(iniPath, "STATUS", "%d", m_nPortMask);
    WriteProfileInt(iniPath, "GGA_C", "%d", m_bGgaWithHeading);
    if (!PathFileExists(iniPath)) return;
    CString trace;
    trace.Format("%d", g_nTrace);
    WritePrivateProfileString("Trace Setting", "Trace", trace, iniPath);
}

// ------------------------------------------------------------------ opening and closing

void CMainFrame::DeleteAllPorts() {
    // Unlike ClosePorts this leaves m_nPortMask alone, so the devices stay chosen although their
    // ports are closed.
    for (CSerialPort** port : {&m_pGpsPort, &m_pSounderPort, &m_pPosePort, &m_pOutputPort}) {
        delete *port;
        *port = nullptr;
    }
    m_nLostDevices = 0;  // closed for good: nothing is waited for
}

// Gives back a port that is already being monitored and that the caller has to delete, or null
// when it cannot be opened. It shows no message, which lets ReopenLostDevices call it every
// second.
CSerialPort* CMainFrame::OpenPort(int port, int baud) {
    auto* serial = new CSerialPort;
    if (!serial->InitPort(this, static_cast<UINT>(port), static_cast<UINT>(baud), 'N', 8, 1, kPortEvents,
                          kPortWriteBuffer)) {
        delete serial;
        return nullptr;
    }
    serial->StartMonitoring();
    return serial;
}

void CMainFrame::OpenPorts() { ReopenDevices(kPortGps | kPortSounder | kPortPose | kPortOutput); }

// The argument is a mask: serial ports it does not name go on undisturbed. A named device whose
// bit is missing from m_nPortMask is closed and stays closed.
void CMainFrame::ReopenDevices(int devices) {
    CSerialPort** ports[] = {&m_pGpsPort, &m_pSounderPort, &m_pPosePort, &m_pOutputPort};
    const int bits[] = {kPortGps, kPortSounder, kPortPose, kPortOutput};
    // Every chosen port closes before any opens: two devices may trade their ports.
    for (int i = 0; i < 4; ++i) {
        if (!(devices & bits[i])) continue;
        delete *ports[i];
        *ports[i] = nullptr;
        // The lost mark and any half-assembled record go with the port, so old bytes are not
        // joined to those of the next connection.
        m_nLostDevices &= ~bits[i];
        ResetAssembler(bits[i]);
    }
    // The control lets go of its port before anything opens, as another device may have been given
    // that port.
    if ((devices & kPortGps) && m_nGpsType >= 0) m_ocxKestrom.vClosePort();

    CStringArray failed;
    // The slot is a reference to the frame's own pointer: success fills it at once, and failure
    // leaves it null.
    auto open = [&](CSerialPort*& slot, int bit, int port, int baud) {
        if (!(devices & bit) || !(m_nPortMask & bit)) return;
        slot = OpenPort(port, baud);
        if (!slot) {
            CString name;
            name.Format("COM%d", port);
            failed.Add(name);
            m_nLostDevices |= bit;  // a device not plugged in yet is taken up once it is
        }
    };
    if (m_nGpsType < 0) {
        open(m_pGpsPort, kPortGps, m_nGpsPort, m_nGpsBaud);
    } else if ((devices & kPortGps) && (m_nPortMask & kPortGps)) {
        // With the control in charge no port object is made, and m_pGpsPort stays null after the
        // closing above.
        m_ocxKestrom.vInitial();
        m_ocxKestrom.bSetGPSType(static_cast<short>(m_nGpsPort), 0, static_cast<short>(m_nGpsType));
    }
    open(m_pSounderPort, kPortSounder, m_nSounderPort, m_nSounderBaud);
    open(m_pPosePort, kPortPose, m_nPosePort, m_nPoseBaud);
    open(m_pOutputPort, kPortOutput, m_nOutputPort, m_nOutputBaud);

    // The port class says nothing when a device cannot be opened: one note names them all, and
    // they are tried again each second from now on, without a word.
    if (failed.GetSize() > 0) {
        // Started before the message box, whose own message loop lets the timer tick while it
        // waits for the user.
        SetTimer(kReopenTimer, kReopenMs, nullptr);
        CString names;
        // The first name gets a blank and later ones a comma, so two failures read " COM3, COM4".
        for (INT_PTR i = 0; i < failed.GetSize(); ++i) names += (i ? ", " : " ") + failed[i];
        ::MessageBox(m_hWnd, LoadResString(IDS_PORT_OPEN_FAIL) + names + LoadResString(IDS_PORT_OPEN_WAIT), "Altmere",
                     MB_OK | MB_ICONWARNING);
    }
}

// Also clears the mask bits of the devices it closes, so a later OpenPorts leaves them closed
// until they are chosen again.
void CMainFrame::ClosePorts() {
    struct Device {
        CSerialPort** port;
        int bit;
    } devices[] = {{&m_pGpsPort, kPortGps}, {&m_pSounderPort, kPortSounder}, {&m_pPosePort, kPortPose},
                   {&m_pOutputPort, kPortOutput}};
    // The control serves the receiver without a port object of this program.
    if (m_nGpsType >= 0 && (m_nPortMask & kPortGps)) {
        m_ocxKestrom.vClosePort();
        // With its bit cleared the receiver is passed over in the loop below.
        m_nPortMask &= ~kPortGps;
    }
    for (const Device& d : devices) {
        // A device that went away is closed as well: it is no longer waited for.
        const bool lost = (m_nLostDevices & d.bit) != 0;
        if ((!*d.port && !lost) || !(m_nPortMask & d.bit)) continue;
        m_nPortMask &= ~d.bit;
        m_nLostDevices &= ~d.bit;
        // A lost device comes here with a null port, on which delete does nothing; the two bits
        // cleared above are what ends the waiting for it.
        delete *d.port;
        *d.port = nullptr;
    }
}

// ------------------------------------------------------------------ devices that go and come back

namespace {

// Port, number and rate are pointers into the frame, so a change made through a slot changes the
// frame, and a setting changed later is seen through it.
struct DeviceSlot {
    CSerialPort** port;
    int bit;
    int* number;
    int* baud;
    UINT lostText;
};

// The four serial devices of the frame, in the order receiver, sounder, attitude, output.
std::array<DeviceSlot, 4> DeviceSlots(CMainFrame& f) {
    return {{{&f.m_pGpsPort, kPortGps, &f.m_nGpsPort, &f.m_nGpsBaud, IDS_LOST_GPS},
             {&f.m_pSounderPort, kPortSounder, &f.m_nSounderPort, &f.m_nSounderBaud, IDS_LOST_SOUNDER},
             {&f.m_pPosePort, kPortPose, &f.m_nPosePort, &f.m_nPoseBaud, IDS_LOST_POSE},
             {&f.m_pOutputPort, kPortOutput, &f.m_nOutputPort, &f.m_nOutputBaud, IDS_LOST_OUTPUT}}};
}

}  // namespace

void CMainFrame::ResetAssembler(int bit) {
    // A new object drops whatever part of a record had been gathered. The data output assembles
    // nothing and falls to the default.
    switch (bit) {
    case kPortGps: m_gpsFormat = CGpsFormat(); break;
    case kPortSounder: m_soundFormat = CSoundFormat(); break;
    case kPortPose: m_poseFormat = CPoseFormat(); break;
    default: break;
    }
}

// The message carries the port object's address, which is compared with the four slots before it
// is used. A message still queued for a port already deleted matches none of them and is ignored;
// should a newer port sit at the same address, DeviceLost turns the message away while that port
// works.
LRESULT CMainFrame::OnSerialDeviceLost(WPARAM wParam, LPARAM) {
    const auto* lost = reinterpret_cast<const CSerialPort*>(wParam);
    const auto slots = DeviceSlots(*this);
    for (const DeviceSlot& d : slots) {
        // Only the port that went away: a later one may have taken its place since.
        if (!lost || *d.port != lost || !lost->DeviceLost()) continue;
        // Read before the delete, as the message text still needs the number afterwards.
        const int number = static_cast<int>(lost->PortNumber());
        delete *d.port;
        *d.port = nullptr;
        ResetAssembler(d.bit);
        // The bit in m_nPortMask stays set, which tells ReopenLostDevices that the device is still
        // wanted.
        m_nLostDevices |= d.bit;
        // Tried again while the message is up, so a device that is back before it is read is
        // read at once.
        SetTimer(kReopenTimer, kReopenMs, nullptr);
        CString text;
        text.Format(LoadResString(d.lostText), number);
        ::MessageBox(m_hWnd, text, "Altmere", MB_OK | MB_ICONWARNING);
        break;
    }
    return 0;
}

// Runs at each timer tick and takes number and rate from the frame every time, so a device set to
// another port meanwhile is looked for there.
void CMainFrame::ReopenLostDevices() {
    const auto slots = DeviceSlots(*this);
    for (const DeviceSlot& d : slots) {
        if (!(m_nLostDevices & d.bit)) continue;
        // A device switched off in the settings, or opened anew by them, is no longer waited for.
        if (!(m_nPortMask & d.bit) || *d.port || (d.bit == kPortGps && m_nGpsType >= 0)) {
            m_nLostDevices &= ~d.bit;
            continue;
        }
        // Opening a port that is not there says nothing: it is tried again at the next tick.
        if (CSerialPort* port = OpenPort(*d.number, *d.baud)) {
            *d.port = port;
            // The first bytes after the gap begin a new record.
            ResetAssembler(d.bit);
            m_nLostDevices &= ~d.bit;
        }
    }
    // The timer ends itself when nothing is waited for; the next loss or failed opening sets it
    // again.
    if (m_nLostDevices == 0) KillTimer(kReopenTimer);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kReopenTimer) {
        ReopenLostDevices();
        return;
    }
    CFrameWnd::OnTimer(nIDEvent);
}

// ------------------------------------------------------------------ data arrival

void CMainFrame::DispatchRecord(LPARAM hint, CObject* record) {
    // UpdateAllViews returns after the views have handled the record, so the assemblers can pass
    // their own object and go on using it. The null sender means that no view is left out, and
    // without a document the record is dropped.
    if (CDocument* doc = GetActiveDocument()) doc->UpdateAllViews(nullptr, hint, record);
}

LRESULT CMainFrame::OnSerialData(WPARAM, LPARAM lParam) {
    // The message names its port by number, so the source is found by comparing numbers with the
    // ports open now.
    const int port = static_cast<int>(lParam);
    // The port object the message comes from: the receiver (only while this program reads it),
    // the sounder, the attitude sensor, or the data output, whose device nobody reads.
    struct Device {
        CSerialPort* port;
        // 1 is the receiver, 2 the sounder and 3 the attitude sensor; 0 marks bytes that are
        // drained and dropped.
        int kind;
    } const devices[] = {{m_nGpsType <= 0 ? m_pGpsPort : nullptr, 1},
                         {m_pSounderPort, 2},
                         {m_pPosePort, 3},
                         {m_pOutputPort, 0},
                         {m_pGpsPort, 0}};
    CSerialPort* source = nullptr;
    int kind = 0;
    // The first match wins. The receiver is listed twice: when its first entry is null, the last
    // one still finds an open port, so that it gets drained.
    for (const Device& d : devices) {
        if (!d.port || static_cast<int>(d.port->PortNumber()) != port) continue;
        source = d.port;
        kind = d.kind;
        break;
    }
    // A message can still be queued when its port has been closed, and then it finds no source.
    if (!source) return 0;

    // Every message drains its ring, whatever the mode: a full ring takes no more bytes and
    // announces none, so one left full would keep its device unread for good.
    static BYTE buffer[kDrainBuffer];
    const int count = source->ReadBuffer(buffer);
    if (count <= 0 || kind == 0) return 0;
    if (g_nWorkMode == 3) {
        // Demo work discards what arrives; the device's next record is assembled afresh.
        switch (kind) {
        case 1: m_gpsFormat = CGpsFormat(); break;
        case 2: m_soundFormat = CSoundFormat(); break;
        // Stands for kind 3, since kind 0 has returned above.
        default: m_poseFormat = CPoseFormat(); break;
        }
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(buffer);
    const size_t size = static_cast<size_t>(count);
    switch (kind) {
    // The callback runs once for each completed record. A sentence split over two messages is thus
    // dispatched with the second, its first half waiting in m_gpsFormat.
    case 1: m_gpsFormat.AddBytes(bytes, size, [this](CGpsFormat& r) { DispatchRecord(HINT_GPS_SENTENCE, &r); }); break;
    case 2:
        m_soundFormat.AddBytes(bytes, size, 64, [this](CSoundFormat& r) { DispatchRecord(HINT_SOUNDER_RECORD, &r); });
        break;
    default: m_poseFormat.AddBytes(bytes, size, [this](CPoseFormat& r) { DispatchRecord(HINT_POSE_RECORD, &r); }); break;
    }
    return 0;
}

void CMainFrame::OnKestromUpdate() {
    if (m_nGpsType < 0 || !GetActiveDocument()) return;
    // The control itself is passed as the record under the same hint as a sentence assembled here,
    // so whoever handles the hint has to tell the two apart by the object's class.
    DispatchRecord(HINT_GPS_SENTENCE, &m_ocxKestrom);
}

void CMainFrame::OnClose() {
    // Saved before the work mode is looked at, so the settings are stored even when closing is
    // refused.
    SavePortSettings(theApp.m_strIniFile);
    // Mode 3 is demo work, as in OnSerialData. Returning without the base class's handler keeps
    // the window open.
    if (g_nWorkMode == 1 || g_nWorkMode == 3) {
        MessageBoxById(m_hWnd, IDS_CANT_CLOSE_WORKING, MB_OK);
        return;
    }
    CFrameWnd::OnClose();
}
