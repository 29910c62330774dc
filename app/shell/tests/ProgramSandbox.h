// A test's own program, configuration and runtime folders under its temporary folder, with the
// program's modules taken from the build.
#pragma once

#include <string>

#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "TaskNewPage.h"
#include "TestHarness.h"
#include "TestSupport.h"

namespace shell_test {

// Returns the program folder.
inline std::string EnterProgramSandbox(const testing_support::TempDir& dir) {
    platform::EnsureUiRuntime();
    platform::test::Reset();
    const std::string program = dir.dir() + "program/";
    CreateDirectory(program.c_str(), nullptr);
    CreateDirectory((dir.dir() + "config").c_str(), nullptr);
    CreateDirectory((dir.dir() + "run").c_str(), nullptr);
    platform::SetProgramDir(program.c_str());
    platform::SetModuleDir(SUITE_BIN_DIR);
    platform::SetConfigDir((dir.dir() + "config").c_str());
    platform::SetRuntimeDir((dir.dir() + "run").c_str());
    return program;
}

// Starts the program in the sandbox (the program folder given) with the build's ellipsoid table,
// as the wizard's coordinate systems need it: its main frame and chart view, null when it did not
// start.
inline void StartProgramWithEllipsoids(const std::string& program, CMainFrame*& frame, CBrelmontView*& view) {
    testing_support::WriteBytes(program + "ellipse.dat",
                                testing_support::ReadBytes(std::string(SUITE_BIN_DIR) + "/ellipse.dat"));
    frame = theApp.InitInstance() ? dynamic_cast<CMainFrame*>(theApp.m_pMainWnd) : nullptr;
    view = frame ? dynamic_cast<CBrelmontView*>(frame->GetActiveView()) : nullptr;
}

// Starts the program in the sandbox with the main settings file as the user left it; its main
// frame, null when it did not start.
inline CMainFrame* StartProgram(const std::string& program, const std::string& settings) {
    testing_support::WriteBytes(program + "Quorvane.ini", settings);
    if (!theApp.InitInstance()) return nullptr;
    return dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
}

// Project > New project from the menu, the project "Harbour" made in the folder through the
// wizard; false when the project is not open after it.
inline bool NewProject(CMainFrame* frame, const std::string& folder) {
    platform::test::QueueDialogScript([folder](platform::test::DialogDriver& d) {
        d.SetText(CTaskNewPage::IDC_PROJECT_NAME, "Harbour");
        d.SetText(CTaskNewPage::IDC_SAVE_PATH, folder.c_str());
        d.Ok();
    });
    return frame && platform::test::ChooseMenuItem(frame, CBrelmontDoc::CMD_PROJECT_NEW) && frame->m_bProjectOpen;
}

// The settings of a start without the start-up dialog and the tip of the day.
constexpr char kQuietStart[] = "[Global Setting]\r\nStart=0\r\n[Day Tips]\r\nStartup=0\r\n";

// Closes the program started in the sandbox: its documents, main window and instance.
inline void QuitProgram() {
    HWND main = theApp.m_pMainWnd ? theApp.m_pMainWnd->m_hWnd : nullptr;
    theApp.m_pMainWnd = nullptr;
    theApp.CloseAllDocuments(FALSE);
    if (main && ::IsWindow(main)) ::DestroyWindow(main);
    theApp.ExitInstance();
}

// Closes the program started in the sandbox and leaves the sandbox's folders.
inline void LeaveProgramSandbox() {
    QuitProgram();
    theApp.m_strIniFile.Empty();
    platform::SetProgramDir(nullptr);
    platform::SetModuleDir(nullptr);
    platform::SetConfigDir(nullptr);
    platform::SetRuntimeDir(nullptr);
}

}  // namespace shell_test
