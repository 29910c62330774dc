// Frame windows: the main window of a document program with its menu, accelerators, control
// bars around the view, the routing of commands through the active view, its document, the
// frame and the application, and the update handlers that enable and check menu items, tool-bar
// buttons and panes.
#pragma once

#include "DocView.h"

class CControlBar;
class CDockBar;

// Frame styles
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
constexpr DWORD FWS_PREFIXTITLE = 0x00004000;
constexpr DWORD FWS_SNAPTOBARS = 0x00002000;

// Dropped files (WM_DROPFILES): the handle lists the files; the receiver ends it with DragFinish.
struct HDROP__;
using HDROP = HDROP__*;
// With iFile 0xFFFFFFFF the count of files; else the length of file iFile, copied when a buffer is given.
UINT DragQueryFile(HDROP hDrop, UINT iFile, LPSTR lpszFile, UINT cch);
BOOL DragQueryPoint(HDROP hDrop, POINT* lppt);
void DragFinish(HDROP hDrop);

#define ON_WM_DROPFILES() \
    SUITE_MSG(WM_DROPFILES, SUITE_MSG_T->OnDropFiles(reinterpret_cast<HDROP>(w)); return 0;)
#define ON_WM_INITMENUPOPUP()                                                                        \
    SUITE_MSG(WM_INITMENUPOPUP, SUITE_MSG_T->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(w)), \
                                                             LOWORD(l), static_cast<BOOL>(HIWORD(l)));  \
              return 0;)
// A message whose handler takes and returns nothing: void fn().
#define ON_MESSAGE_VOID(message, memberFxn) SUITE_MSG(message, (SUITE_MSG_T->*(memberFxn))(); return 0;)
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn)                                                         \
    SUITE_CMD(WM_COMMAND, CN_COMMAND, id, idLast, CommandEx, return (SUITE_MSG_T->*(memberFxn))(static_cast<UINT>(w));)

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // The frame of resource nIDResource: its title (the first part of string nIDResource), menu,
    // accelerators and icon of that id; the context's view is made inside.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    // Places the control bars along the edges and the view in what is left.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void DelayRecalcLayout(BOOL bNotify = TRUE);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }

    // Control bars: docking along the sides the frame accepts, floating in a small window of
    // their own, showing and hiding.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = 0x2000 /* CBRS_ALIGN_TOP */);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);

    // The text of the status bar's message pane (its idle text when no text is given).
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    CWnd* GetMessageBar();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);

    CString m_strTitle;
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    BOOL m_bAutoMenuEnable = TRUE;  // items without a handler are disabled
    int m_nWindow = -1;
    UINT m_nIDHelp = 0;
    CView* m_pViewActive = nullptr;
    CPtrList m_listControlBars;
    BOOL m_bInRecalcLayout = FALSE;

    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM, LPARAM);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    // The focus given to the frame goes on to its active view.
    afx_msg void OnSetFocus(CWnd* pOldWnd);

    UINT m_nIDLastMessage = 0;
    bool m_titlePending = false;
    friend class CControlBar;
    friend class CDockBar;
    friend class CWinApp;
    DECLARE_MESSAGE_MAP()
};

namespace platform::ui {
// The command handlers of frames and control bars run after the program has been idle: update
// handlers then bring menus' bars, tool-bar buttons and panes up to date. Asks for that run.
void RequestIdleUpdate();
// Sends WM_IDLEUPDATECMDUI to every visible frame and its descendants.
void IdleUpdateFrames();
}  // namespace platform::ui
