/*
 * Supplies the handlers and the fixture the UI tests run against. A command sent to the frame is
 * routed through the message maps, and the handler that takes it appends its target and id to one
 * shared log, so a test can see who answered. Other overrides record their calls in public members
 * and mostly hand on to the base class. SetUp builds the program through File New, and TearDown
 * closes its window before the application object goes.
 */
#include "FrameTestApp.h"

#include "Module.h"

#include <signal.h>

namespace frame_test {

// The list is shared by the whole process and outlives each test, so SetUp has to clear it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

namespace {
void Note(const char* who, UINT id) { Log().push_back(std::string(who) + ":" + std::to_string(id)); }
}  // namespace

// ------------------------------------------------------------------ document

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_DOC_CMD, &CTestDoc::OnDocCmd)
    ON_UPDATE_COMMAND_UI(ID_DISABLED, &CTestDoc::OnUpdateDisabled)
END_MESSAGE_MAP()

void CTestDoc::Serialize(CArchive& ar) {
    // The archive holds bare values, so loading must read the name and then the number, just as
    // storing writes them.
    if (ar.IsStoring()) {
        ar << m_name;
        // Thrown after the name and before the number, so the save fails with half a document
        // written.
        if (m_failWhileStoring) throw CArchiveException(CArchiveException::genericException);
        if (m_killWhileStoring) {
            // Flushing hands the buffered name to the file first; SIGKILL cannot be caught, so no
            // destructor or cleanup runs afterwards.
            ar.Flush();
            ::raise(SIGKILL);
        }
        ar << m_value;
    } else {
        ar >> m_name;
        ar >> m_value;
    }
}

// File New reuses the same document object, so old contents must be emptied here. The failure
// switches and the list of opened paths are kept.
void CTestDoc::DeleteContents() {
    ++deleteContentsCalls;
    m_name.Empty();
    m_value = 0;
}

BOOL CTestDoc::OnOpenDocument(LPCTSTR lpszPathName) {
    // Recorded before the base class reads the file, so a failed open is listed too.
    opened.push_back(lpszPathName);
    return CDocument::OnOpenDocument(lpszPathName);
}

void CTestDoc::OnDocCmd() { Note("doc", ID_DOC_CMD); }
void CTestDoc::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

// ------------------------------------------------------------------ view

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_VIEW_CMD, &CTestView::OnViewCmd)
    ON_COMMAND(ID_SHARED_CMD, &CTestView::OnSharedCmd)
    ON_COMMAND(ID_TOGGLE, &CTestView::OnToggle)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE, &CTestView::OnUpdateToggle)
    ON_COMMAND(ID_ACCEL_CMD, &CTestView::OnAccelCmd)
    ON_COMMAND(ID_POPUP_CMD, &CTestView::OnPopupCmd)
    ON_COMMAND(ID_CONTEXT_A, &CTestView::OnContextA)
    ON_COMMAND(ID_CONTEXT_B, &CTestView::OnContextB)
    ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CTestView::OnDraw(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, RGB(255, 255, 255));
    if (CTestDoc* doc = GetDoc()) pDC->TextOut(4, 4, doc->m_name);
}

void CTestView::OnInitialUpdate() {
    ++initialUpdates;
    CView::OnInitialUpdate();
}

// Both lists grow together, so the same index in each belongs to one call.
void CTestView::OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) {
    hints.push_back(lHint);
    hintObjects.push_back(pHint);
    CView::OnUpdate(pSender, lHint, pHint);
}

BOOL CTestView::OnPreparePrinting(CPrintInfo* pInfo) {
    // The page count is set before the preparation call, which works from this print info.
    pInfo->SetMaxPage(pages);
    return DoPreparePrinting(pInfo);
}

void CTestView::OnBeginPrinting(CDC* pDC, CPrintInfo*) {
    Log().push_back(pDC && pDC->IsPrinting() ? "begin printing" : "begin");
}

void CTestView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    printedPages.push_back(pInfo->m_nCurPage);
    // A red block over the middle of the page, in the printer's own units.
    CRect page = pInfo->m_rectDraw;
    // A quarter is cut from each side: a page of 800 by 1200 at the origin gives a block from
    // 200,300 to 600,900.
    CRect block(page.left + page.Width() / 4, page.top + page.Height() / 4, page.right - page.Width() / 4,
                page.bottom - page.Height() / 4);
    pDC->FillSolidRect(&block, RGB(255, 0, 0));
}

void CTestView::OnEndPrinting(CDC*, CPrintInfo*) { Log().push_back("end printing"); }

void CTestView::OnViewCmd() { Note("view", ID_VIEW_CMD); }
// View, frame and application all handle this command, so the logged prefix shows which one
// routing reached first.
void CTestView::OnSharedCmd() { Note("view", ID_SHARED_CMD); }
void CTestView::OnToggle() {
    toggle = !toggle;
    Note("view", ID_TOGGLE);
}
void CTestView::OnUpdateToggle(CCmdUI* pCmdUI) { pCmdUI->SetCheck(toggle ? 1 : 0); }
void CTestView::OnAccelCmd() { Note("view", ID_ACCEL_CMD); }
void CTestView::OnPopupCmd() { Note("view", ID_POPUP_CMD); }
void CTestView::OnContextA() { Note("view", ID_CONTEXT_A); }
void CTestView::OnContextB() { Note("view", ID_CONTEXT_B); }

void CTestView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    keys.push_back(nChar);
    CView::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CTestView::OnRButtonDown(UINT, CPoint point) {
    CMenu menu;
    if (!menu.LoadMenu(IDR_CONTEXT)) return;
    // The click arrives in client coordinates, but the popup menu is placed in screen coordinates.
    ClientToScreen(&point);
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, this);
}

// ------------------------------------------------------------------ frame

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CTestFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_COMMAND(ID_FRAME_CMD, &CTestFrame::OnFrameCmd)
    ON_COMMAND(ID_SHARED_CMD, &CTestFrame::OnSharedCmd)
END_MESSAGE_MAP()

int CTestFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes window creation fail, here and below.
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    static const UINT indicators[] = {ID_SEPARATOR, ID_PANE_XY, ID_INDICATOR_CAPS};
    if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 3)) return -1;
    // Both the bar and the frame must allow docking before the bar is docked.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    return 0;
}

void CTestFrame::OnFrameCmd() { Note("frame", ID_FRAME_CMD); }
void CTestFrame::OnSharedCmd() { Note("frame", ID_SHARED_CMD); }

// ------------------------------------------------------------------ application

BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_APP_CMD, &CTestApp::OnAppCmd)
    ON_COMMAND(ID_SHARED_CMD, &CTestApp::OnSharedCmd)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, &CWinApp::OnFileOpen)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

void CTestApp::OnAppCmd() { Note("app", ID_APP_CMD); }
void CTestApp::OnSharedCmd() { Note("app", ID_SHARED_CMD); }

// ------------------------------------------------------------------ fixture

void FrameTest::SetUp() {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    RegisterResources();
    Log().clear();
    platform::SetApplicationPrinterName(nullptr);
    // Kept so that TearDown can put the earlier folder back.
    m_oldConfig = platform::ConfigDir();
    platform::SetConfigDir(m_dir.dir().c_str());
    m_app = std::make_unique<CTestApp>();
    m_app->AddDocTemplate(
        new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame), RUNTIME_CLASS(CTestView)));
    m_app->OnFileNew();
    // Checked from the frame inwards, because View() and Doc() are reached through it.
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(View(), nullptr);
    ASSERT_NE(Doc(), nullptr);
}

void FrameTest::TearDown() {
    platform::test::Pump();
    if (m_app) {
        // The test ends the program's windows itself, so no quit reaches the next test.
        CWnd* main = m_app->m_pMainWnd;
        // A frame that is still the main window ends the program when destroyed. Once this is
        // cleared, Frame(), View() and Doc() return null, hence the local copy.
        m_app->m_pMainWnd = nullptr;
        if (main && main->IsWindow()) main->DestroyWindow();
        // Handles messages left by the destruction while the application still exists.
        platform::test::Pump();
        m_app.reset();
    }
    platform::test::Pump();
    platform::SetConfigDir(m_oldConfig);
    EXPECT_EQ(platform::test::DialogsLeftOpenByScripts(), 0);
}

}  // namespace frame_test
