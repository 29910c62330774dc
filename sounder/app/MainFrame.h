// The echo-sounder program's main frame: the sounder port and the depth-output port, the tool
// bar and status bar, the timers, every menu command, the settings file "Sounder.ini" and the
// receiving end of the main program's messages. It is the engine's host: the engine reaches the
// ports, the monitor window, the dialogs and the view through it.
#pragma once

#include "PlatformUi.h"
#include "SerialPort.h"
#include "SounderHost.h"
#include "TrueColorToolBar.h"
#include "WindowLink.h"

#include <atomic>
#include <cstdint>
#include <limits>

class CSetDisturb;
class CSounderView;

// Posted to the frame by other threads.
constexpr UINT WM_SOUNDER_SHOWDEPTH = WM_USER + 201;   // wParam: the depth's bits
constexpr UINT WM_SOUNDER_REFRESH = WM_USER + 202;     // wParam: 1 range, 2 gain
constexpr UINT WM_SOUNDER_MESSAGE = WM_USER + 203;     // wParam: a string id, or lParam: a CString* to show and delete

class CMainFrame : public CFrameWnd, public SounderHost, public SerialPortOwner {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr int kNormalWidth = 800;
    static constexpr int kCompactWidth = 150;

    CMainFrame();
    ~CMainFrame() override;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    void LoadSounderIni();
    void SaveSounderIni();
    void SendDepthTelegram() override;

    CSounderView* GetSounderView() const;
    CStatusBar& StatusBar() { return m_wndStatusBar; }
    CSetDisturb* DisturbDialog() const { return m_pDisturbDlg; }
    // A message box shown later by the user-interface thread.
    void ShowMessageLater(const char* text);
    void ShowMessageLater(UINT nIDText);
    // The compact (150 pixels) and normal (800 pixels) layouts.
    void SetCompactLayout();
    void SetNormalLayout();
    // Creates the monitor window when it does not exist and shows it.
    void ShowMonitor();

    // SounderHost
    void WriteToSounder(const BYTE* bytes, int count) override;
    void ShowDepth(double depth) override;
    void RefreshRange() override;
    void RefreshGain() override;
    void DrawPing() override;
    void ClearEchogram() override;
    void ShowMessage(const char* text) override;
    void ShowMessage(SounderNotice notice) override;
    // SerialPortOwner
    void PostSerialMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void ShowSerialError(const char* text) override;

    afx_msg void OnConnect();
    afx_msg void OnDisconnect();
    afx_msg void OnMark();
    afx_msg void OnCompactView();
    afx_msg void OnMonitor();
    afx_msg void OnLanguageChinese();
    afx_msg void OnLanguageEnglish();
    afx_msg void OnDepthOutputDemo();
    afx_msg void OnOpenTextData();
    afx_msg void OnStartRecording();
    afx_msg void OnStopRecording();
    afx_msg void OnOpenPlayback();
    afx_msg void OnEndPlayback();
    afx_msg void OnPlayFaster();
    afx_msg void OnPlaySlower();
    afx_msg void OnPlayPause();
    afx_msg void OnPlayDirection();
    afx_msg void OnTimeSearch();
    afx_msg void OnSetParam();
    afx_msg void OnSetCom();
    afx_msg void OnSetColor();
    afx_msg void OnSetEatWater();
    afx_msg void OnSetSpeed();
    afx_msg void OnSetPlus();
    afx_msg void OnSetMeasure();
    afx_msg void OnSetDisturb();

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSerialData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSerialDeviceLost(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct);
    afx_msg LRESULT OnShowDepthMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRefreshMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSounderMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateConnect(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDisconnect(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStartRecording(CCmdUI* pCmdUI);
    afx_msg void OnUpdateStopRecording(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLive(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenPlayback(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEndPlayback(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePlayFaster(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePlaySlower(CCmdUI* pCmdUI);
    afx_msg void OnUpdateReplaying(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePlayDirection(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLanguageChinese(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLanguageEnglish(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDepthOutputDemo(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

private:
    void UpdateStatusPanes();
    void StopEngineThread();
    // Opens the sounder's port (COM1) and starts it sounding; false, silently, when it cannot.
    bool OpenSounderPort();
    // Opens the ports of the devices that went away and are back; the others wait for the next try.
    void ReopenLostPorts();

    CStatusBar m_wndStatusBar;
    CTrueColorToolBar m_wndToolBar;
    CSetDisturb* m_pDisturbDlg = nullptr;
    int m_nFlushTicks = 0;
    bool m_bIniLoaded = false;
    // When the main program's window last took a depth, and last took one into a line it records
    // (steady clock, ms; set on the processing thread).
    std::atomic<std::int64_t> m_nLastTelegramToMain {std::numeric_limits<std::int64_t>::min() / 2};
    std::atomic<std::int64_t> m_nLastTelegramToLine {std::numeric_limits<std::int64_t>::min() / 2};
    // Devices that went away and are tried again every second until they are back: the sounder,
    // and the depth output on its port and baud rate.
    bool m_bSounderAwaited = false;
    bool m_bOutputAwaited = false;
    UINT m_nAwaitedOutPort = 0;
    UINT m_nAwaitedOutBaud = 0;
};
