/*
 * Starts the application: document, frame and view first, then the resource language, then the
 * monitor window and the menu. The frame already exists when the language library is loaded, so
 * what is created after that point takes its texts from the new module. ExitInstance undoes the
 * switch.
 */
#include "SounderApp.h"

#include "AboutDlg.h"
#include "MainFrame.h"
#include "SounderDoc.h"
#include "SounderGlobals.h"
#include "SounderView.h"
#include "resource.h"

#include "Module.h"

BEGIN_MESSAGE_MAP(CSounderApp, CWinApp)
    ON_COMMAND(ID_APP_ABOUT, &CSounderApp::OnAppAbout)
    ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
    ON_COMMAND(ID_FILE_NEW, &CWinApp::OnFileNew)
END_MESSAGE_MAP()

CSounderApp::CSounderApp() : CWinApp("Sounder") {}

BOOL CSounderApp::InitInstance() {
    CWinApp::InitInstance();
    AfxEnableControlContainer();
    // The registry key comes first, because LoadStdProfileSettings reads the recent-file list from
    // under it.
    SetRegistryKey("Local AppWizard-Generated Applications");
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CSounderDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CSounderView)));
    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    m_pMainWnd->SetWindowText(kSounderTitle);
    if (g_nLanguage == 1) {
        // Without the English library the program stays in Chinese, silently.
        m_hEnglish = LoadLibrary("SounderEn.dll");
        if (m_hEnglish) AfxSetResourceHandle(m_hEnglish);
    }
    auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
    frame->ShowMonitor();
    // The frame got its menu before the language switch, so it is loaded again here. Detach leaves
    // the menu to the frame; otherwise the local CMenu would destroy it on leaving the block.
    CMenu menu;
    if (menu.LoadMenu(IDR_MAINFRAME)) {
        frame->SetMenu(&menu);
        menu.Detach();
        frame->DrawMenuBar();
    }
    return TRUE;
}

int CSounderApp::ExitInstance() {
    if (m_hEnglish) {
        // The program's own resources are selected again before the library that held the others
        // is unloaded.
        AfxSetResourceHandle(AfxGetInstanceHandle());
        FreeLibrary(m_hEnglish);
        m_hEnglish = nullptr;
    }
    return CWinApp::ExitInstance();
}

void CSounderApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}
