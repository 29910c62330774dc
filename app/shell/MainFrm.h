// The main frame of the main program. It owns the devices: the four serial ports (receiver, echo
// sounder, attitude sensor, data output) with the three record assemblers, and the hosted receiver
// control (id 1000) that takes the receiver port over when a receiver family is chosen. Around
// them: the full and short menus, five tool bars, the status bar, the yaw and navigation panes,
// the two information bars, the settings sheets and the link to the echo-sounder program.
#pragma once

#include "DKestromOcx.h"
#include "GpsFormat.h"
#include "LeeWayInfoDlg.h"
#include "MainFrameLink.h"
#include "MenuEx.h"
#include "NavInfoDlg.h"
#include "PlaneGeometry.h"
#include "PlatformUi.h"
#include "PoseFormat.h"
#include "SoundFormat.h"
#include "ViewLeft.h"
#include "ViewRight.h"

class CSerialPort;

// Network transfer of the COM configuration's network page.
extern int g_bNetWork;
extern char g_szNetServer[64];
extern int g_nNetPort;

// Device bits of CMainFrame::m_nPortMask.
enum PortMaskBit {
    kPortGps = 1,
    kPortSounder = 2,
    kPortPose = 4,
    kPortOutput = 8,
};

class CMainFrame : public CFrameWnd, public IMainFrameLink {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    // ---------------------------------------------------------------- devices
    int m_nGpsPort = 1;
    int m_nSounderPort = 3;
    int m_nPosePort = 4;
    int m_nOutputPort = 2;
    int m_nGpsBaud = 9600;
    int m_nSounderBaud = 9600;
    int m_nPoseBaud = 9600;
    int m_nOutputBaud = 9600;
    CSerialPort* m_pGpsPort = nullptr;
    CSerialPort* m_pSounderPort = nullptr;
    CSerialPort* m_pPosePort = nullptr;
    CSerialPort* m_pOutputPort = nullptr;
    int m_nPortMask = 0;
    // Enabled devices whose device went away (PortMaskBit values): their ports are tried again
    // every second until each device is back.
    int m_nLostDevices = 0;
    BOOL m_bGgaWithHeading = FALSE;
    int m_nGpsWork = 0;      // 3 double GPS, anything else single GPS
    int m_nMainAntenna = 0;  // 0 antenna 1, 1 antenna 2
    int m_nGpsType = -1;     // -1: the program parses the receiver's sentences itself
    BOOL m_bProjectOpen = FALSE;
    CStringArray m_arrComPorts;

    CGpsFormat m_gpsFormat;
    CSoundFormat m_soundFormat;
    CPoseFormat m_poseFormat;
    // The echo-sounder program's telegrams have an assembler of their own, so that one arriving
    // while a serial record is half assembled corrupts neither.
    CSoundFormat m_telegramFormat;

    // The receiver control's window (control id 1000), for the frame's whole life.
    CDKestromOcx m_ocxKestrom;
    CMenuEx m_menuEx;

    CDKestromOcx& GetKestromOcx() override { return m_ocxKestrom; }
    int GetGpsType() const override { return m_nGpsType; }
    BOOL& GgaWithHeading() override { return m_bGgaWithHeading; }

    // ---------------------------------------------------------------- windows
    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBarFile;     // always shown
    CToolBar m_wndToolBarView;     // the project tool bars, shown while a project is open
    CToolBar m_wndToolBarDraw;
    CToolBar m_wndToolBarControl;
    CToolBar m_wndToolBarTools;
    CCoolBar m_wndYawBar;
    CCoolBar m_wndNavInfoBar;
    CLeeWayInfoDlg m_dlgYawInfo;
    CNavInfoDlg m_dlgNavInfo;
    CViewLeft m_wndViewLeft;    // the information bar (template 334)
    CViewRight m_wndViewRight;  // the double-antenna information bar (335), hidden at first
    CMenu m_menuFull;
    CMenu m_menuShort;

    // ---------------------------------------------------------------- operations
    void LoadPortSettings(const CString& iniPath);
    void SavePortSettings(const CString& iniPath);
    // Closes every port object and opens the enabled devices anew.
    void OpenPorts();
    // The same for some devices only (PortMaskBit values); the others stay open as they are.
    void ReopenDevices(int devices);
    // Closes the enabled ports and clears their enable bits.
    void ClosePorts();
    void ProbeComPorts();
    // The ports the program reads the receiver, sounder and attitude sensor on (-1: none).
    void GetDevicePorts(int ports[3]) const;

    // Installs the full menu while a project is open, else the short one.
    BOOL SwitchMenu(BOOL projectOpen);
    // Shows the four project tool bars in a row after the file tool bar, or hides them.
    void ShowToolBars(BOOL show);
    void DockBarBeside(CControlBar* bar, CControlBar* leftOf);
    void ShowNavInfoBar(BOOL show);
    void SetStatusXY(double x, double y);
    void SetStatusDistance(double distance, double angle);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg LRESULT OnSerialData(WPARAM wParam, LPARAM lParam);
    // A device that went away: one message naming it and its port; the port is tried again.
    afx_msg LRESULT OnSerialDeviceLost(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg void OnKestromUpdate();

    afx_msg void OnComSetting();
    afx_msg void OnDataFormat();
    afx_msg void OnDoubleGps();
    afx_msg void OnMonitorGps();
    afx_msg void OnMonitorSounder();
    afx_msg void OnMonitorPose();
    afx_msg void OnCustomBoat();
    afx_msg void OnSetDgps();
    afx_msg void OnRoverConfig();
    afx_msg void OnUpdateRoverConfig(CCmdUI* pCmdUI);
    afx_msg void OnUpdateReviseAntenna(CCmdUI* pCmdUI);
    afx_msg void OnNothing();
    afx_msg void OnUpdateEnabled(CCmdUI* pCmdUI);
    afx_msg void OnViewControlBar();
    afx_msg void OnUpdateViewControlBar(CCmdUI* pCmdUI);
    afx_msg void OnViewDrawBar();
    afx_msg void OnUpdateViewDrawBar(CCmdUI* pCmdUI);
    afx_msg void OnViewAssistBar();
    afx_msg void OnUpdateViewAssistBar(CCmdUI* pCmdUI);
    afx_msg void OnViewBrowseBar();
    afx_msg void OnUpdateViewBrowseBar(CCmdUI* pCmdUI);
    afx_msg void OnViewYaw();
    afx_msg void OnUpdateViewYaw(CCmdUI* pCmdUI);
    afx_msg void OnViewInfoLeft();
    afx_msg void OnUpdateViewInfoLeft(CCmdUI* pCmdUI);
    afx_msg void OnViewInfoRight();
    afx_msg void OnUpdateViewInfoRight(CCmdUI* pCmdUI);
    afx_msg void OnTechSupport();
    afx_msg void OnToolNotepad();
    afx_msg void OnToolCalculator();
    afx_msg void OnOpenSounder();
    afx_msg void OnMiniatureView();
    afx_msg void OnRestoreView();

protected:
    BOOL CreateToolBar(CToolBar& bar, UINT nIDResource);
    void SetStatusPane(UINT nID, const CString& text);
    // Opens one serial device; null when it cannot be opened.
    CSerialPort* OpenPort(int port, int baud);
    // Hands a complete record to the views of the active document.
    void DispatchRecord(LPARAM hint, CObject* record);
    void ToggleBar(CControlBar* bar);
    BOOL StartProgram(const char* file);  // FALSE when it could not be started
    void DeleteAllPorts();
    // Opens the port of every lost device that is back; the others wait for the next try.
    void ReopenLostDevices();
    // The assembler of a device starts afresh: a record cut off with the device is no record.
    void ResetAssembler(int bit);
    // The port monitor of one device kind on a port.
    void ShowMonitor(int kind, int port, int baud);
    // Sends a text to the echo-sounder program's window; FALSE when it does not exist.
    BOOL SendToSounder(const CString& text);

    DECLARE_MESSAGE_MAP()
    DECLARE_EVENTSINK_MAP()
};

// g_DoubleGpsGeometry from the eight ship-frame positions (GPSX1 ... TARGETY2) relative to the main
// antenna (0 antenna 1, 1 antenna 2); another main antenna value leaves it unchanged.
void SetDoubleGpsGeometry(const DoubleGpsGeometry& raw, int mainAntenna);

// The text sent to the echo-sounder program for each recorded fix.
CString PilingMarkText(int fixNumber);
// Sends it when the echo-sounder program runs.
void SendPilingMark(int fixNumber);
