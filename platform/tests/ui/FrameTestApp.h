// A small document program for the frame, bar and printing tests: an application, a document
// that archives a name and a number, a view that draws and prints them, and a frame with a tool
// bar and a status bar. Every handler logs "<target>:<command>" into Log().
#pragma once

#include "PlatformUi.h"
#include "Bars.h"
#include "Shell.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include "FrameTestResources.h"

#include <memory>
#include <string>
#include <vector>

namespace frame_test {

std::vector<std::string>& Log();

class CTestDoc : public CDocument {
    DECLARE_DYNCREATE(CTestDoc)
public:
    CString m_name;
    int m_value = 0;
    bool m_failWhileStoring = false;
    bool m_killWhileStoring = false;  // the process dies in the middle of a save
    int deleteContentsCalls = 0;
    std::vector<std::string> opened;  // paths given to OnOpenDocument

    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override;
    afx_msg void OnDocCmd();
    afx_msg void OnUpdateDisabled(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CTestView : public CView {
    DECLARE_DYNCREATE(CTestView)
public:
    CTestDoc* GetDoc() const { return static_cast<CTestDoc*>(GetDocument()); }
    int initialUpdates = 0;
    std::vector<LPARAM> hints;
    std::vector<CObject*> hintObjects;
    bool toggle = true;
    UINT pages = 2;
    std::vector<UINT> printedPages;
    std::vector<UINT> keys;  // WM_KEYDOWN that reached the view

    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    afx_msg void OnViewCmd();
    afx_msg void OnSharedCmd();
    afx_msg void OnToggle();
    afx_msg void OnUpdateToggle(CCmdUI* pCmdUI);
    afx_msg void OnAccelCmd();
    afx_msg void OnPopupCmd();
    afx_msg void OnContextA();
    afx_msg void OnContextB();
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

class CTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CTestFrame)
public:
    CToolBar m_wndToolBar;
    CStatusBar m_wndStatusBar;
    CTestView* View() const { return static_cast<CTestView*>(GetActiveView()); }

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnFrameCmd();
    afx_msg void OnSharedCmd();
    DECLARE_MESSAGE_MAP()
};

class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Tester") {}
    afx_msg void OnAppCmd();
    afx_msg void OnSharedCmd();
    DECLARE_MESSAGE_MAP()
};

// A test with the program running: its document, view and frame made by File New, settings in
// a temporary configuration folder, and everything closed again at the end.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    CTestFrame* Frame() const { return static_cast<CTestFrame*>(m_app->m_pMainWnd); }
    CTestView* View() const { return Frame() ? Frame()->View() : nullptr; }
    CTestDoc* Doc() const { return View() ? View()->GetDoc() : nullptr; }
    // Sends a command to the frame as a menu choice would.
    void Command(UINT id) { Frame()->SendMessage(WM_COMMAND, id, 0); }

    testing_support::TempDir m_dir;
    std::unique_ptr<CTestApp> m_app;
    CString m_oldConfig;
};

}  // namespace frame_test
