// Start and end of the main program, run in-process: the data files in an empty program folder,
// the control library's registration, the interface language and the main window.
#include "ProgramSandbox.h"
#include "AppUtilities.h"
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "TestHarness.h"
#include "TaskNewPage.h"
#include "TestSupport.h"
#include "resource.h"

#include "KestromOcxIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first test expects these names directly in the program folder after a start. The settings
// file is the one not required to be empty there.
const char* const kDataFiles[] = {"Quorvane.ini", "Quorvane.par", "Orlith.dev",
                                  "Cavrel.dat",   "Section.ini",  "Keelmark.dat"};

std::string Profile(const std::string& ini, const char* section, const char* key) {
    char buffer[260] = {};
    GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, ini.c_str());
    return buffer;
}

// The captions of the top-level menus from left to right, ampersands included. A window without a
// menu gives an empty list, so comparisons fail instead of reading through a null pointer.
std::vector<std::string> MenuBarTexts(CWnd* wnd) {
    std::vector<std::string> texts;
    CMenu* bar = wnd->GetMenu();
    if (!bar) return texts;
    for (UINT i = 0; i < bar->GetMenuItemCount(); ++i) {
        CString text;
        // Asked by position, because top-level entries that open popups have no command id to look
        // them up by.
        bar->GetMenuString(i, text, MF_BYPOSITION);
        texts.push_back(text.GetString());
    }
    return texts;
}

// Runs the global application object inside the test process, in a program folder of the test's
// own. SetUp leaves InitInstance to the test, so settings can be written before the start reads
// them. What a run changes in global state has to be put back in TearDown, or the next test would
// start from it.
class StartupTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    // File names are appended to this without a separator, so it has to end in one.
    std::string m_program;

    void SetUp() override {
        m_program = shell_test::EnterProgramSandbox(m_dir);
    }

    void TearDown() override {
        // A test that called Stop itself, or whose start failed, has no main window left and is
        // skipped here. Stop comes before the resets below because the program's end still writes
        // its settings.
        if (theApp.m_pMainWnd) Stop();
        theApp.m_nLanguage = 0;
        theApp.m_strIniFile.Empty();
        // An English run points the resource handle at the resource library. The next test needs
        // the program's own resources again.
        AfxSetResourceHandle(AfxGetInstanceHandle());
        platform::SetProgramDir(nullptr);
        // The control library test points this folder at places without a working control; left
        // set, it would make later starts fail.
        platform::SetModuleDir(nullptr);
        platform::SetConfigDir(nullptr);
        platform::SetRuntimeDir(nullptr);
    }

    std::string Ini() const { return m_program + "Quorvane.ini"; }

    // A settings file as a user's earlier runs left it.
    void WriteIni(const char* section, const char* key, const char* value) {
        // Call it before InitInstance, since a start reads its settings there. The other keys of
        // the file stay as they are.
        WritePrivateProfileString(section, key, value, Ini().c_str());
    }

    // The main window ends as when the user closes it, then the application's end runs.
    int Stop() {
        // The handle is taken first: closing the documents may delete the window object, and the
        // pointer is cleared on the next line.
        HWND main = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
        theApp.m_pMainWnd = nullptr;  // no quit for the tests' own event loop
        // The document takes its frame along, as when the main window closes.
        theApp.CloseAllDocuments(FALSE);
        // Closing the last document normally destroys the frame with it, so this acts just on a
        // window that outlived it.
        if (main && ::IsWindow(main)) ::DestroyWindow(main);
        return theApp.ExitInstance();
    }
};

TEST_F(StartupTest, AFirstStartMakesTheDataFilesOpensTheShortMenuAndWritesMainAppAtTheEnd) {
    // No settings were written beforehand, so everything checked below comes from the program's
    // defaults.
    ASSERT_TRUE(theApp.InitInstance());

    for (const char* name : kDataFiles) {
        EXPECT_TRUE(PathFileExists((m_program + name).c_str())) << name;
        if (std::string(name) != "Quorvane.ini") {
            EXPECT_EQ(testing_support::ReadBytes(m_program + name), "") << name;
        }
    }
    EXPECT_EQ(std::string(theApp.m_strIniFile), Ini());
    EXPECT_EQ(std::string(theApp.m_strShipFile), m_program + "Keelmark.dat");
    EXPECT_EQ(std::string(theApp.m_strSoundFmtFile), m_program + "Orlith.dev");
    EXPECT_EQ(theApp.m_nLanguage, 0);
    EXPECT_EQ(theApp.m_hResDll, nullptr);
    EXPECT_TRUE(platform::test::MessageBoxes().empty());
    EXPECT_EQ(LoadResString(IDS_NAV_INFO_WINDOW), "导航信息窗口");

    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ(title, "Altmere");
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_FALSE(frame->m_bProjectOpen);
    // The short menu: project, view, help.
    EXPECT_EQ(MenuBarTexts(frame), (std::vector<std::string>{"工程(&F)", "查看(&V)", "帮助"}));
    std::vector<platform::test::ShownMenuItem> project = platform::test::OpenMenuBarPopup(frame, 0);
    ASSERT_EQ(project.size(), 4u);
    EXPECT_EQ(project[0].id, ID_FILE_NEW);
    EXPECT_EQ(project[3].id, ID_APP_EXIT);
    // The file tool bar is shown, the project tool bars wait for a project.
    EXPECT_TRUE(frame->m_wndToolBarFile.IsWindowVisible());
    EXPECT_EQ(frame->m_wndToolBarFile.GetItemID(0), ID_FILE_NEW);
    EXPECT_FALSE(frame->m_wndToolBarView.IsWindowVisible());
    EXPECT_FALSE(frame->m_wndToolBarTools.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndStatusBar.IsWindowVisible());
    // The receiver control is hosted under its id, registered while the program runs.
    EXPECT_NE(frame->GetDlgItem(1000), nullptr);
    // The window under the id could exist without a control inside; a non-null interface shows
    // that the control itself was created.
    EXPECT_NE(frame->m_ocxKestrom.GetControlUnknown(), nullptr);
    EXPECT_NE(platform::com::InprocServerPath(CLSID_KestromOcx), "");
    EXPECT_NE(frame->GetActiveDocument(), nullptr);
    // No project yet: the chart is grey; the View menu ticks the bars that are shown.
    CView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    platform::Image chart = platform::test::CaptureWindow(view);
    ASSERT_FALSE(chart.IsNull());
    // Every pixel has to be the grey: a view of 400 by 300 must count 120000, and a single pixel
    // drawn in another colour fails.
    EXPECT_EQ(chart.CountColor(RGB(128, 128, 128)), chart.Width() * chart.Height());
    std::vector<platform::test::ShownMenuItem> viewMenu = platform::test::OpenMenuBarPopup(frame, 1);
    ASSERT_GE(viewMenu.size(), 2u);
    EXPECT_EQ(viewMenu[0].id, ID_VIEW_TOOLBAR);
    EXPECT_TRUE(viewMenu[0].checked);
    EXPECT_TRUE(viewMenu[1].checked);

    // Ended here rather than in TearDown, because the file and the registration are checked after
    // the program's end.
    Stop();
    EXPECT_EQ(Profile(Ini(), "MainApp", "AppName"), "Quorvane");
    EXPECT_EQ(Profile(Ini(), "MainApp", "AppVer"), "2.0");
    EXPECT_EQ(Profile(Ini(), "MainApp", "Language"), "0");
    // The same query gave a path while the program ran, so the end has taken the registration
    // back.
    EXPECT_EQ(platform::com::InprocServerPath(CLSID_KestromOcx), "");
}

TEST_F(StartupTest, AnOpenProjectGetsTheFullMenuAndTheProjectToolBarsInOneRow) {
    WriteIni("Global Setting", "Start", "0");
    ASSERT_TRUE(theApp.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->SwitchMenu(TRUE));
    EXPECT_EQ(MenuBarTexts(frame).front(), "工程(&F)");
    // The short menu has three entries, so a fourth is enough to tell the full one.
    EXPECT_GT(MenuBarTexts(frame).size(), 3u);
    frame->ShowToolBars(TRUE);
    CRect first;
    frame->m_wndToolBarFile.GetWindowRect(&first);
    // Holds the right edge of the bar before. If the file bar ends at 120, the view bar must start
    // at 120 or beyond and share its top; its own right edge is then the limit for the next. The
    // list order is thus the expected order on screen.
    int right = first.right;
    for (CToolBar* bar : {&frame->m_wndToolBarView, &frame->m_wndToolBarControl, &frame->m_wndToolBarDraw,
                          &frame->m_wndToolBarTools}) {
        EXPECT_TRUE(bar->IsWindowVisible());
        CRect r;
        bar->GetWindowRect(&r);
        EXPECT_EQ(r.top, first.top);
        EXPECT_GE(r.left, right);
        right = r.right;
    }
    frame->SetStatusXY(12.5, 3.25);
    // The pane is found by its command id, so the check does not depend on its place in the bar.
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(frame->m_wndStatusBar.CommandToIndex(ID_INDICATOR_XY)),
              "X: 12.500 ,Y: 3.250)");
    frame->SetStatusDistance(10.0, 45.5);
    EXPECT_EQ(frame->m_wndStatusBar.GetPaneText(frame->m_wndStatusBar.CommandToIndex(ID_INDICATOR_DISTANCE)),
              "距离: 10.000 ,角度: 45.500)");

    ASSERT_TRUE(frame->SwitchMenu(FALSE));
    EXPECT_EQ(MenuBarTexts(frame).size(), 3u);
    frame->ShowToolBars(FALSE);
    EXPECT_FALSE(frame->m_wndToolBarDraw.IsWindowVisible());
    EXPECT_TRUE(frame->m_wndToolBarFile.IsWindowVisible());
}

TEST_F(StartupTest, WithEnglishChosenMenusDialogsAndTextsComeFromTheResourceLibrary) {
    WriteIni("MainApp", "Language", "1");
    WriteIni("Global Setting", "Start", "0");
    WriteIni("Day Tips", "Startup", "1");
    CString tipCaption;
    // Queued before the start because the tip dialog opens inside InitInstance, which would not
    // return until it is closed. If no dialog came, the caption would stay empty and the
    // comparison below would fail.
    platform::test::QueueDialogScript([&](platform::test::DialogDriver& d) {
        d.Dialog()->GetWindowText(tipCaption);
        d.Ok();
    });
    ASSERT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.m_nLanguage, 1);
    EXPECT_NE(theApp.m_hResDll, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(theApp.m_hResDll));
    EXPECT_EQ(tipCaption, "Tip of the day");

    CWnd* frame = theApp.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(MenuBarTexts(frame), (std::vector<std::string>{"Project(&F)", "View(&V)", "Help"}));
    EXPECT_EQ(LoadResString(IDS_NAV_INFO_WINDOW), "Navigation information window");
    // An id without a string gives an empty text rather than an error.
    EXPECT_EQ(LoadResString(65535), "");
    auto* mainFrame = dynamic_cast<CMainFrame*>(frame);
    ASSERT_NE(mainFrame, nullptr);
    CStatusBar& status = mainFrame->m_wndStatusBar;
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_INDICATOR_DISTANCE)), "Distance: 0.000 ,Angle: 0.000)");
    mainFrame->SetStatusXY(12.5, 3.25);
    mainFrame->SetStatusDistance(10.0, 45.5);
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_INDICATOR_XY)), "X: 12.500 ,Y: 3.250)");
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_INDICATOR_DISTANCE)), "Distance: 10.000 ,Angle: 45.500)");

    // Chinese chosen during the run: the note is English as in both languages, and the flag
    // written at the end is the one chosen.
    frame->SendMessage(WM_COMMAND, ID_LANGUAGE_CHINESE);
    ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
    EXPECT_EQ(platform::test::MessageBoxes()[0].text,
              "You will need to exit and restart Altmere applications before changes will take effect.");
    // The setting changes at once although the note asks for a restart. The file began with 1, so
    // the 0 read after Stop can come just from this choice.
    EXPECT_EQ(theApp.m_nLanguage, 0);

    Stop();
    EXPECT_EQ(Profile(Ini(), "MainApp", "Language"), "0");
    EXPECT_EQ(theApp.m_hResDll, nullptr);
    EXPECT_EQ(AfxGetResourceHandle(), AfxGetInstanceHandle());
}

TEST_F(StartupTest, TheTitleStaysWhatTheEchoSounderProgramLooksForThroughEditAndSave) {
    WriteIni("Global Setting", "Start", "0");
    ASSERT_TRUE(theApp.InitInstance());
    CWnd* frame = theApp.m_pMainWnd;
    ASSERT_NE(frame, nullptr);
    auto* doc = dynamic_cast<CBrelmontDoc*>(static_cast<CFrameWnd*>(frame)->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    // Reads the window anew at each call, so the same expression can be compared after every step.
    auto title = [&] {
        CString text;
        frame->GetWindowText(text);
        return text;
    };
    // The script has to wait in the queue before OnNewProject opens its dialog.
    platform::test::QueueDialogScript([](platform::test::DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Harbour");
        d.Ok();
    });
    doc->OnNewProject();
    // The document takes the project's name while the window keeps its own, so the two titles are
    // checked separately.
    EXPECT_EQ(doc->GetTitle(), "Harbour.svp");
    EXPECT_EQ(title(), "Altmere");
    doc->SetModified(TRUE);
    EXPECT_EQ(title(), "Altmere*");
    // Saving renames the document but not the window: the echo-sounder program finds the main
    // window by this title to deliver its depths.
    doc->OnFileSave();
    EXPECT_TRUE(PathFileExists(doc->GetPathName()));
    EXPECT_EQ(title(), "Altmere");
    // FindWindow compares the whole title, so a project name or a modified mark in it would make
    // the search miss.
    EXPECT_EQ(CWnd::FindWindow(nullptr, "Altmere"), frame);
}

TEST_F(StartupTest, AMissingOrFailingControlLibraryEndsTheStartWithItsMessage) {
    struct Case {
        const char* what;
        std::string moduleDir;
    };
    // Declared outside the loop so that the empty folder still exists when the start looks for the
    // library in it.
    testing_support::TempDir empty;
    const Case cases[] = {{"missing", empty.dir()}, {"registration refused", SUITE_FAILING_CONTROL_DIR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the messages of the round before; otherwise the second round would count two
        // instead of one.
        platform::test::Reset();
        platform::SetModuleDir(c.moduleDir.c_str());
        // The message comes from the program's own texts whatever language is chosen.
        WriteIni("MainApp", "Language", "1");
        WriteIni("Global Setting", "Start", "0");
        EXPECT_FALSE(theApp.InitInstance());
        // With no main window TearDown does not call Stop, which is why the loop runs ExitInstance
        // itself.
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        ASSERT_EQ(platform::test::MessageBoxes().size(), 1u);
        EXPECT_EQ(platform::test::MessageBoxes()[0].text, "控件注册失败！");
        EXPECT_EQ(theApp.m_hResDll, nullptr);
        // The end still runs and records the settings.
        WriteIni("MainApp", "AppName", "");
        // The name was blanked just before, so finding it again proves that this call wrote it and
        // not the start or the earlier round.
        theApp.ExitInstance();
        EXPECT_EQ(Profile(Ini(), "MainApp", "AppName"), "Quorvane");
        // The failed start leaves the user's choice of language alone, even though its message was
        // not in that language.
        EXPECT_EQ(Profile(Ini(), "MainApp", "Language"), "1");
    }
}

}  // namespace
