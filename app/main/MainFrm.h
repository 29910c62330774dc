// The main frame of the main program: the menus (short while no project is open, full once one
// is), the file tool bar and the four project tool bars, the status bar with the position and
// distance panes, and the hosted receiver control (id 1000).
#pragma once

#include "DKestromOcx.h"
#include "MainFrameLink.h"
#include "MenuEx.h"
#include "PlatformUi.h"

class CMainFrame : public CFrameWnd, public IMainFrameLink {
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    BOOL m_bProjectOpen = FALSE;
    int m_nGpsType = -1;          // -1: the program parses the receiver's sentences itself
    BOOL m_bGgaWithHeading = FALSE;
    int m_nGpsWork = 0;           // 0 single GPS, 3 double GPS

    // The receiver control's window (control id 1000), for the frame's whole life.
    CDKestromOcx m_ocxKestrom;
    CMenuEx m_menuEx;

    CDKestromOcx& GetKestromOcx() override { return m_ocxKestrom; }
    int GetGpsType() const override { return m_nGpsType; }
    BOOL& GgaWithHeading() override { return m_bGgaWithHeading; }

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;         // file commands, always shown
    CToolBar m_wndToolBarView;     // the project tool bars, shown while a project is open
    CToolBar m_wndToolBarDraw;
    CToolBar m_wndToolBarControl;
    CToolBar m_wndToolBarTools;

    // Installs the full menu while a project is open, else the short one.
    BOOL SwitchMenu(BOOL projectOpen);
    // Shows the four project tool bars in a row after the file tool bar, or hides them.
    void ShowToolBars(BOOL show);
    void SetStatusXY(double x, double y);
    void SetStatusDistance(double distance, double angle);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

protected:
    BOOL CreateToolBar(CToolBar& bar, UINT nIDResource, UINT nIDBar);
    void DockControlBarLeftOf(CToolBar* bar, CToolBar* leftOf);
    void SetStatusPane(UINT nID, const CString& text);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()
};
