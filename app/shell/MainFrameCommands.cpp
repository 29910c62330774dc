// The main frame's commands: the settings sheets for ports, double-GPS work and data formats, the
// port monitors, the boat editor, the bars' visibility, the tools and the link to the
// echo-sounder program.
#include "MainFrm.h"

#include "AppUtilities.h"
#include "BrelmontDoc.h"
#include "BrelmontApp.h"
#include "ComSettingPage.h"
#include "DialogCheckIds.h"
#include "DiyShipDlg.h"
#include "FormatGpsPage.h"
#include "FormatOutputPage.h"
#include "FormatPosePage.h"
#include "FormatSoundPage.h"
#include "MonitorDlg.h"
#include "OutputSentence.h"
#include "PoseParam.h"
#include "PropertySheetWithLogoDlg.h"
#include "RealTimeState.h"
#include "SerialPort.h"
#include "SetDgps.h"
#include "SetMoreGpsPage.h"
#include "SetNetWorkPage.h"
#include "SetRoverConfigDlg.h"
#include "SoundParam.h"
#include "UpdateHints.h"
#include "ViewSettings.h"
#include "resource.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// SendToSounder, OnOpenSounder and SendPilingMark find the peer by this title alone. FindWindowA
// compares the whole caption, so any text added to it there makes the peer count as not running.
const char* const kSounderTitle = "Fennick";
// The attitude port of single-receiver work while the second antenna has it ("DevCom Setting").
const char* const kSinglePoseKey = "POS_SINGLE";
// Written when double work begins and read back when it ends, while POS_B in the same section
// follows m_nPoseBaud at every save.
const char* const kSinglePoseBaudKey = "POS_SINGLE_B";
// The answer to a depth telegram of the echo-sounder program: taken, taken into a line that records.
constexpr BOOL kTelegramTaken = 1, kTelegramRecorded = 2;
const char* const kSupportPageZh = "https://www.quorvane.cn/support";
const char* const kSupportPageEn = "https://www.quorvane.com/support";

// Without an Apply button the handlers below copy the pages' values after DoModal has returned
// IDOK, and a cancelled sheet leaves the frame's settings as they were.
void PrepareSheet(CPropertySheetWithLogoDlg& sheet) {
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    sheet.SetLogoText("Quorvane");
}

// The title text must outlive the sheet.
void SetPageTitle(CPropertyPage& page, const CString& title) {
    // The property sheet reads pszTitle only with this flag set; otherwise the caption comes from
    // the page's dialog template.
    page.m_psp.dwFlags |= PSP_USETITLE;
    page.m_psp.pszTitle = title.GetString();
}

}  // namespace

// Moves the origin of both antennas and both targets to the main antenna, which ends at 0,0. With
// the antennas at (1,2) and (1,6), main antenna 0 gives (0,0) and (0,4), and main antenna 1 gives
// (0,-4) and (0,0).
void SetDoubleGpsGeometry(const DoubleGpsGeometry& raw, int mainAntenna) {
    double x0 = 0, y0 = 0;
    if (mainAntenna == 0) {
        x0 = raw.GPSX1;
        y0 = raw.GPSY1;
    } else if (mainAntenna == 1) {
        x0 = raw.GPSX2;
        y0 = raw.GPSY2;
    } else {
        // An index other than 0 or 1 leaves the geometry set before in place.
        return;
    }
    DoubleGpsGeometry& g = g_DoubleGpsGeometry;
    g.GPSX1 = raw.GPSX1 - x0;
    g.GPSY1 = raw.GPSY1 - y0;
    g.GPSX2 = raw.GPSX2 - x0;
    g.GPSY2 = raw.GPSY2 - y0;
    g.TARGETX1 = raw.TARGETX1 - x0;
    g.TARGETY1 = raw.TARGETY1 - y0;
    g.TARGETX2 = raw.TARGETX2 - x0;
    g.TARGETY2 = raw.TARGETY2 - y0;
}

// ------------------------------------------------------------------ settings sheets

void CMainFrame::OnComSetting() {
    CPropertySheetWithLogoDlg sheet(IDS_SET_COMM_PORT, this);
    PrepareSheet(sheet);
    // Ports plugged in since the last look are offered too.
    ProbeComPorts();
    CComSettingPage pages[4];
    CSetNetWorkPage netPage;
    // One index walks the pages, ports, rates, bits and titles together, so these arrays must keep
    // the same order: receiver, sounder, attitude, output.
    int* ports[] = {&m_nGpsPort, &m_nSounderPort, &m_nPosePort, &m_nOutputPort};
    int* bauds[] = {&m_nGpsBaud, &m_nSounderBaud, &m_nPoseBaud, &m_nOutputBaud};
    const int bits[] = {kPortGps, kPortSounder, kPortPose, kPortOutput};
    const CString titles[] = {LoadResString(IDS_PAGE_GPS_RECEIVER), LoadResString(IDS_PAGE_ECHO_SOUNDER),
                              LoadResString(IDS_PAGE_ATTITUDE), LoadResString(IDS_PAGE_OUTPUT),
                              LoadResString(IDS_PAGE_NETWORK)};
    for (int i = 0; i < 4; ++i) {
        SetPageTitle(pages[i], titles[i]);
        pages[i].m_arrComPorts.Copy(m_arrComPorts);
        GetDevicePorts(pages[i].m_arrDevicePorts);
        pages[i].m_nBaud = *bauds[i];
        // In double-GPS work the pages keep the port and enable state they were constructed with,
        // because the frame's receiver and attitude ports then belong to the two antennas.
        if (m_nGpsWork != 3) {
            pages[i].m_nPort = *ports[i];
            pages[i].m_bEnable = (m_nPortMask & bits[i]) ? 1 : 0;
        }
        sheet.AddPage(&pages[i]);
    }
    SetPageTitle(netPage, titles[4]);
    netPage.m_bNetwork = g_bNetWork;
    sheet.AddPage(&netPage);
    if (sheet.DoModal() != IDOK) return;

    // The frame's work mode and its global copy change together, here as in OnDoubleGps and
    // OnDataFormat. Confirming this sheet ends double-GPS work.
    m_nGpsWork = 0;
    g_nGpsWork = 0;
    for (int i = 0; i < 4; ++i) {
        if (pages[i].m_bEnable) {
            m_nPortMask |= bits[i];
            *ports[i] = pages[i].m_nPort;
            *bauds[i] = pages[i].m_nBaud;
        } else {
            // The cleared bit is what keeps ReopenDevices from opening the device; the number -1
            // goes to the settings file as COM-1.
            m_nPortMask &= ~bits[i];
            *ports[i] = -1;
        }
    }
    g_bNetWork = netPage.m_bNetwork;

    if (g_bNetWork == 0) {
        const int all = kPortGps | kPortSounder | kPortPose;
        if ((m_nPortMask & all) == all &&
            (m_nGpsPort == m_nSounderPort || m_nGpsPort == m_nPosePort || m_nPosePort == m_nSounderPort ||
             m_nGpsPort == m_nOutputPort || m_nSounderPort == m_nOutputPort)) {
            MessageBoxById(m_hWnd, IDS_COM_SHARED, MB_OK);
            return;
        }
        OpenPorts();
    } else {
        // The buffer holds 64 bytes. At most 63 are copied and the last one is set by hand, as
        // strncpy adds no closing zero when the source fills the count.
        std::strncpy(g_szNetServer, netPage.m_strServer.Left(63).GetString(), sizeof g_szNetServer - 1);
        g_szNetServer[sizeof g_szNetServer - 1] = '\0';
        g_nNetPort = netPage.m_nNetPort;
    }
    SavePortSettings(theApp.m_strIniFile);
}

// Goes between single and double receiver work by giving the receiver and attitude ports new
// roles. On the way in the attitude setting is put aside in the settings file, and on the way out
// it is read back.
void CMainFrame::OnDoubleGps() {
    // The receivers of a line that records stay as they are until it is stopped.
    if (auto* doc = dynamic_cast<CBrelmontDoc*>(GetActiveDocument()); doc && doc->RefuseWhileRecording()) return;
    CPropertySheetWithLogoDlg sheet(IDS_DOUBLE_GPS_MODE, this);
    PrepareSheet(sheet);
    CSetMoreGpsPage page;
    ProbeComPorts();
    page.m_arrComPorts.Copy(m_arrComPorts);
    page.m_nMain = m_nMainAntenna;
    // The page shows the ports by antenna, the frame keeps them by role: the main antenna is on
    // the receiver port, the other on the attitude port. With main antenna 1, COM3 for the first
    // antenna and COM4 for the second are kept as attitude COM3 and receiver COM4.
    page.m_nPort1 = m_nMainAntenna == 1 ? m_nPosePort : m_nGpsPort;
    page.m_nPort2 = m_nMainAntenna == 1 ? m_nGpsPort : m_nPosePort;
    page.m_bDouble = m_nGpsWork == 3 ? 1 : 0;
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK) return;

    const CString ini = theApp.m_strIniFile;
    // Tested first because WritePrivateProfileString would create a missing file.
    const bool iniThere = !ini.IsEmpty() && PathFileExists(ini);
    // The other devices (sounder, data output) are the surveyor's and stay open as they are; the
    // second antenna takes the attitude port, whose single-receiver setting is kept to go back to.
    const int others = m_nPortMask & (kPortSounder | kPortOutput);
    // Taken before m_nGpsWork changes below; it tells a real switch from an OK that stays in the
    // same mode.
    const bool wasDouble = m_nGpsWork == 3;
    g_nTrace = page.m_bTrace;
    m_nMainAntenna = page.m_nMain;
    if (page.m_bDouble) {
        // Put aside on the way in only. A second OK in double work would otherwise overwrite the
        // kept setting with the second antenna's port.
        if (!wasDouble && iniThere) {
            CString text;
            // An attitude device that was switched off is kept as COM-1, which reads back as -1
            // and leaves its bit clear on the return to single work.
            text.Format("COM%d", (m_nPortMask & kPortPose) ? m_nPosePort : -1);
            WritePrivateProfileString("DevCom Setting", kSinglePoseKey, text, ini);
            text.Format("%d", m_nPoseBaud);
            WritePrivateProfileString("DevCom Setting", kSinglePoseBaudKey, text, ini);
        }
        m_nGpsWork = 3;
        g_nGpsWork = 3;
        DoubleGpsGeometry raw;
        double* values[] = {&raw.GPSX1, &raw.GPSY1, &raw.GPSX2, &raw.GPSY2,
                            &raw.TARGETX1, &raw.TARGETY1, &raw.TARGETX2, &raw.TARGETY2};
        // The page's eight numbers are x and y pairs, first the two antennas, then the two
        // targets.
        for (int i = 0; i < 8; ++i) *values[i] = page.m_dGeometry[i];
        SetDoubleGpsGeometry(raw, m_nMainAntenna);
        g_nHeadingMode = 2;
        if (m_nMainAntenna == 1) {
            m_nGpsPort = page.m_nPort2;
            m_nPosePort = page.m_nPort1;
        } else {
            m_nGpsPort = page.m_nPort1;
            m_nPosePort = page.m_nPort2;
        }
        // Both antenna ports are switched on even if they were off before, while the sounder and
        // output bits are carried over unchanged.
        m_nPortMask = others | kPortGps | kPortPose;
    } else {
        m_nGpsWork = 0;
        g_nGpsWork = 0;
        g_nHeadingMode = 0;
        if (wasDouble) {
            // The main antenna goes on as the single receiver; the attitude port is what it was.
            int pose = -1;
            if (iniThere) {
                char buffer[260] = {};
                GetPrivateProfileString("DevCom Setting", kSinglePoseKey, "COM-1", buffer, sizeof buffer, ini);
                // "COM5" gives 5 and "COM-1" gives -1; a value without the letters counts as -1
                // too.
                const char* digits = std::strstr(buffer, "COM");
                pose = digits ? std::atoi(digits + 3) : -1;
                GetPrivateProfileString("DevCom Setting", kSinglePoseBaudKey, "", buffer, sizeof buffer, ini);
                // A kept rate counts when it is above zero; otherwise the present one stays.
                if (std::atoi(buffer) > 0) m_nPoseBaud = std::atoi(buffer);
            }
            m_nPortMask = others | kPortGps;
            // Without a kept port the attitude bit stays off, and m_nPosePort still holds the
            // second antenna's number.
            if (pose > 0) {
                m_nPosePort = pose;
                m_nPortMask |= kPortPose;
            }
        }
    }
    // Saved before the ports are touched, since ReopenDevices may wait at a message box.
    SavePortSettings(ini);
    // Both ports close before either opens, which lets the antennas trade ports. An OK that stays
    // in single work has not changed the port numbers, so nothing is reopened.
    if (page.m_bDouble || wasDouble) ReopenDevices(kPortGps | kPortPose);
}

void CMainFrame::OnDataFormat() {
    CPropertySheetWithLogoDlg sheet(IDS_DATA_FORMAT, this);
    PrepareSheet(sheet);
    CFormatGpsPage gpsPage;
    CFormatPosePage posePage;
    CFormatSoundPage soundPage;
    CFormatOutputPage outputPage;
    gpsPage.m_nGpsType = m_nGpsType;
    posePage.FromPoseParam(g_PoseParam);
    soundPage.FromSoundParam(g_SoundParam);
    outputPage.m_nFormat = g_nOutputFormat;
    // Identifier 7 is shown as 007, and atoi turns the text back into 7 after OK.
    outputPage.m_strBoatId.Format("%03d", g_nOutputId);
    outputPage.m_nInterval = g_nOutputInterval;
    sheet.AddPage(&gpsPage);
    sheet.AddPage(&posePage);
    sheet.AddPage(&soundPage);
    sheet.AddPage(&outputPage);
    if (sheet.DoModal() != IDOK) return;

    m_nGpsType = gpsPage.m_nGpsType;
    m_nGpsWork = 1;
    if (m_nGpsType >= 0) {
        m_nGpsWork = 2;
        // Windows gives a serial port to one handle at a time, so this program's port object has
        // to go before the control takes the receiver over.
        delete m_pGpsPort;
        m_pGpsPort = nullptr;
        m_ocxKestrom.vInitial();
        m_ocxKestrom.bSetGPSType(static_cast<short>(m_nGpsPort), static_cast<short>(m_nGpsPort),
                                 static_cast<short>(m_nGpsType));
    }
    g_nGpsWork = m_nGpsWork;

    posePage.ToPoseParam(g_PoseParam);
    soundPage.ToSoundParam(g_SoundParam);
    // Derived from the sounder's name, so it has to be worked out again whenever the sounder
    // format changes.
    g_bDualFreq = g_SoundParam.strName == "Tarvel-W61" ? 1 : 0;
    g_nOutputFormat = outputPage.m_nFormat;
    g_nOutputId = std::atoi(outputPage.m_strBoatId);
    g_nOutputInterval = outputPage.m_nInterval;
}

void CMainFrame::OnSetDgps() {
    CSetDgps dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnRoverConfig() {
    CSetRoverConfigDlg dlg(this);
    // The dialog works on the frame's own control, so the pointer must be set before DoModal.
    // OnUpdateRoverConfig greys the command while no control type is chosen.
    dlg.m_pOcx = &m_ocxKestrom;
    if (dlg.DoModal() == IDOK) m_ocxKestrom.vStartSurvey();
}

void CMainFrame::OnUpdateRoverConfig(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nGpsType >= 0); }

void CMainFrame::OnUpdateReviseAntenna(CCmdUI* pCmdUI) { pCmdUI->Enable(m_nGpsWork != 3); }

// ------------------------------------------------------------------ monitors and the boat editor

void CMainFrame::GetDevicePorts(int ports[3]) const {
    // The control holds the receiver's port when it reads the receiver.
    const bool gpsHeld = m_pGpsPort || (m_nGpsType >= 0 && (m_nPortMask & kPortGps));
    // The order is receiver, sounder, attitude, and -1 marks a device that is not held. A sounder
    // set to COM4 but lost gives -1, because its port object is gone.
    ports[0] = gpsHeld ? m_nGpsPort : -1;
    ports[1] = m_pSounderPort ? m_nSounderPort : -1;
    ports[2] = m_pPosePort ? m_nPosePort : -1;
}

// Kind 0 is the receiver, 1 the sounder and 2 the attitude sensor, as the three commands below
// pass it.
void CMainFrame::ShowMonitor(int kind, int port, int baud) {
    CMonitorDlg dlg(this);
    dlg.m_nKind = kind;
    dlg.m_nPort = port;
    dlg.m_nBaud = baud;
    GetDevicePorts(dlg.m_arrDevicePorts);
    dlg.DoModal();
}

void CMainFrame::OnMonitorGps() { ShowMonitor(0, m_nGpsPort, m_nGpsBaud); }

void CMainFrame::OnMonitorSounder() { ShowMonitor(1, m_nSounderPort, m_nSounderBaud); }

void CMainFrame::OnMonitorPose() { ShowMonitor(2, m_nPosePort, m_nPoseBaud); }

void CMainFrame::OnCustomBoat() {
    CDiyShipDlg dlg(this);
    dlg.DoModal();
}

// ------------------------------------------------------------------ bars

void CMainFrame::OnNothing() {}

void CMainFrame::OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// The new state comes from the window itself and not from a flag, so it stays right when the user
// closes a floating bar. The update handlers read the same state for their check marks.
void CMainFrame::ToggleBar(CControlBar* bar) { ShowControlBar(bar, !bar->IsWindowVisible(), FALSE); }

void CMainFrame::OnViewControlBar() { ToggleBar(&m_wndToolBarControl); }
void CMainFrame::OnUpdateViewControlBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndToolBarControl.IsWindowVisible());
}

void CMainFrame::OnViewDrawBar() { ToggleBar(&m_wndToolBarDraw); }
void CMainFrame::OnUpdateViewDrawBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndToolBarDraw.IsWindowVisible());
}

// The assistant tool bar is the tools bar.
void CMainFrame::OnViewAssistBar() { ToggleBar(&m_wndToolBarTools); }
void CMainFrame::OnUpdateViewAssistBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndToolBarTools.IsWindowVisible());
}

void CMainFrame::OnViewBrowseBar() { ToggleBar(&m_wndToolBarView); }
void CMainFrame::OnUpdateViewBrowseBar(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndToolBarView.IsWindowVisible());
}

void CMainFrame::OnViewYaw() { ToggleBar(&m_wndYawBar); }
void CMainFrame::OnUpdateViewYaw(CCmdUI* pCmdUI) {
    pCmdUI->Enable(TRUE);
    pCmdUI->SetCheck(m_wndYawBar.IsWindowVisible());
}

void CMainFrame::OnViewInfoLeft() { ToggleBar(&m_wndViewLeft); }
void CMainFrame::OnUpdateViewInfoLeft(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndViewLeft.IsWindowVisible()); }

void CMainFrame::OnViewInfoRight() { ToggleBar(&m_wndViewRight); }
void CMainFrame::OnUpdateViewInfoRight(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndViewRight.IsWindowVisible()); }

// ------------------------------------------------------------------ tools

BOOL CMainFrame::StartProgram(const char* file) {
    // Zeroed first: fMask stays 0, so no process handle comes back that would have to be closed.
    SHELLEXECUTEINFO info {};
    info.cbSize = sizeof info;
    info.lpFile = file;
    info.lpParameters = "";
    info.nShow = SW_SHOW;
    return ::ShellExecuteEx(&info);
}

void CMainFrame::OnTechSupport() {
    const char* page = theApp.m_nLanguage == 1 ? kSupportPageEn : kSupportPageZh;
    const auto opened = reinterpret_cast<std::intptr_t>(::ShellExecute(m_hWnd, "open", page, nullptr, nullptr,
                                                                       SW_SHOWNORMAL));
    // ShellExecute reports success with a value above 32; anything up to 32 is an error code.
    if (opened > 32) return;
    // Without a browser the address is at least given, to be opened elsewhere.
    CString text;
    text.Format(LoadResString(IDS_NO_BROWSER), page);
    ::MessageBox(m_hWnd, text, "Altmere", MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnToolNotepad() {
    if (!StartProgram("Notepad.exe")) MessageBoxById(m_hWnd, IDS_NO_TEXT_EDITOR, MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnToolCalculator() {
    if (!StartProgram("Calc.exe")) MessageBoxById(m_hWnd, IDS_NO_CALCULATOR, MB_OK | MB_ICONINFORMATION);
}

// ------------------------------------------------------------------ the echo-sounder program

BOOL CMainFrame::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
    // Demo work passes the telegram to the base class, so real depths do not mix with the
    // simulation and the sender gets neither of the two answers.
    if (g_nWorkMode != 3 && pCopyDataStruct && pCopyDataStruct->lpData) {
        const char* text = static_cast<const char*>(pCopyDataStruct->lpData);
        // The sender need not end its text with a zero: the count stops at cbData.
        const size_t length = strnlen(text, pCopyDataStruct->cbData);
        // A telegram may hold several records or part of one. An unfinished record waits in
        // m_telegramFormat for the next telegram, apart from the serial sounder's m_soundFormat.
        for (size_t i = 0; i < length; ++i)
            if (m_telegramFormat.AddChar(text[i], 64)) DispatchRecord(HINT_SOUNDER_RECORD, &m_telegramFormat);
        // The answer tells the echo-sounder program its depths arrive, and whether a line takes
        // them: it then asks before it closes.
        auto* doc = dynamic_cast<CBrelmontDoc*>(GetActiveDocument());
        return doc && doc->LineOpen() ? kTelegramRecorded : kTelegramTaken;
    }
    return CFrameWnd::OnCopyData(pWnd, pCopyDataStruct);
}

// TRUE says that the peer's window was found, not that it acted on the text.
BOOL CMainFrame::SendToSounder(const CString& text) {
    HWND peer = ::FindWindowA(nullptr, kSounderTitle);
    if (!peer) return FALSE;
    // The length leaves out the closing zero, so the peer has to go by cbData. SendMessage returns
    // once the peer has handled the message, which keeps the text alive for as long as it is read.
    COPYDATASTRUCT data {0, static_cast<DWORD>(text.GetLength()), const_cast<char*>(text.GetString())};
    ::SendMessage(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    return TRUE;
}

void CMainFrame::OnOpenSounder() {
    char path[MAX_PATH] = {};
    ::GetModuleFileName(nullptr, path, sizeof path);
    CString folder(path);
    // Cuts after the last separator of either kind, so "D:\Work\App.exe" gives "D:\Work\". Without
    // a separator both searches give -1 and the folder is empty.
    const int cut = std::max(folder.ReverseFind('\\'), folder.ReverseFind('/'));
    folder = folder.Left(cut + 1);
    if (::FindWindowA(nullptr, kSounderTitle)) return;
    SHELLEXECUTEINFO info {};
    info.cbSize = sizeof info;
    info.lpFile = nullptr;
    // Kept in a named string because lpFile merely points at its text, which must last until
    // ShellExecuteEx has read it.
    const CString program = folder + "Sounder.exe";
    info.lpFile = program.GetString();
    info.lpParameters = "";
    info.nShow = SW_SHOW;
    ::ShellExecuteEx(&info);
}

void CMainFrame::OnMiniatureView() {
    // This window changes size only when the sounder program is there to change its own display
    // too.
    if (!SendToSounder("ZV-Simple")) return;
    SetWindowPos(nullptr, 0, 0, 640, 585, SWP_NOZORDER);
}

void CMainFrame::OnRestoreView() {
    if (!SendToSounder("ZV-Usual")) return;
    SetWindowPos(nullptr, 0, 0, 2000, 2000, SWP_NOZORDER);
}

CString PilingMarkText(int fixNumber) {
    CString text;
    // Pads to five digits but does not cut: 42 gives "ZV-Piling-00042" and 123456 gives
    // "ZV-Piling-123456".
    text.Format("ZV-Piling-%.5d", fixNumber);
    return text;
}

// A free function, so LiveSurvey can use it as the default of m_fnPilingMark without knowing the
// frame. When the sounder program is not running the mark is dropped silently.
void SendPilingMark(int fixNumber) {
    HWND peer = ::FindWindowA(nullptr, kSounderTitle);
    if (!peer) return;
    const CString text = PilingMarkText(fixNumber);
    COPYDATASTRUCT data {0, static_cast<DWORD>(text.GetLength()), const_cast<char*>(text.GetString())};
    ::SendMessage(peer, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}
