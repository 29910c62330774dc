/*
 * Starts the program, runs its application-level commands and shuts it down. InitInstance prepares
 * the data files, shows the splash, registers the control library, reads the language, and then
 * lets the document template build the main window from the command line. The settings file path
 * has to be ready before the splash, and the resource library before the first window or template
 * that loads strings. ExitInstance writes the settings and undoes the registration and the
 * resource handle. m_nLanguage and m_hResDll link the language commands, the restart note and both
 * ends of the run.
 */
#include "BrelmontApp.h"

#include "AboutDlg.h"
#include "AppUtilities.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "MainFrm.h"
#include "MySplashWnd.h"
#include "TipDlg.h"
#include "resource.h"

#include <algorithm>
#include <cstdlib>

// The program's one application object; the layers below reach it as their base.
CBrelmontApp theBrelmontApp;
CBrelmontAppBase& theApp = theBrelmontApp;

namespace {

using RegisterServerEntry = LONG (*)();

const char* const kControlLibrary = "Falcrest.ocx";
const char* const kResourceLibrary = "Ostrelle.dll";
constexpr UINT kAppAboutCommand = 0xE140;  // the class library's "About" command

}  // namespace

BEGIN_MESSAGE_MAP(CBrelmontApp, CWinApp)
    ON_COMMAND(kAppAboutCommand, &CBrelmontApp::OnAppAbout)
    ON_COMMAND(ID_TIP_OF_THE_DAY, &CBrelmontApp::OnTipOfTheDay)
    ON_COMMAND(ID_LANGUAGE_CHINESE, &CBrelmontApp::OnLanguageChinese)
    ON_COMMAND(ID_LANGUAGE_ENGLISH, &CBrelmontApp::OnLanguageEnglish)
END_MESSAGE_MAP()

CBrelmontApp::CBrelmontApp() = default;
CBrelmontApp::~CBrelmontApp() = default;

// ------------------------------------------------------------------ start and end

void CBrelmontApp::ShowSplash() {
    char buffer[260] = {};
    GetPrivateProfileString("Global Setting", "Start", "1", buffer, sizeof buffer, m_strIniFile);
    // A missing key reads as "1", so the splash is shown by default; "0" or text that doesn't
    // start with a number gives 0 and skips it.
    if (std::atoi(buffer) == 0) return;
    auto* splash = new CMySplashWnd;
    if (splash->CreateSplash(nullptr)) {
        splash->ShowWindow(SW_SHOW);
        splash->UpdateWindow();
        // The wait keeps the window's events flowing, so the splash is really on screen.
        DWORD start = GetTickCount();
        // The unsigned difference stays right when the tick count wraps past zero during the wait.
        while (GetTickCount() - start < 1400) {
            AfxPumpPendingMessages();
            Sleep(10);
        }
        splash->SendMessage(WM_CLOSE);
    }
    delete splash;
}

void CBrelmontApp::ShowTipAtStartup() {
    if (!m_bShowSplashByCommandLine) return;
    CTipDlg dlg;
    dlg.m_strIniFile = m_strIniFile;
    if (dlg.m_bStartup) dlg.DoModal();
}

BOOL CBrelmontApp::InitInstance() {
    PrepareIniFile();
    PrepareParFile();
    PrepareSoundFmtFile();
    PrepareDatumFile();
    PrepareSectionIniFile();
    PrepareShipFile();

    ShowSplash();

    // The control library registers itself at every start and stays loaded.
    HMODULE control = LoadLibrary(kControlLibrary);
    auto registerServer =
        control ? reinterpret_cast<RegisterServerEntry>(GetProcAddress(control, "DllRegisterServer")) : nullptr;
    // DllRegisterServer returns a negative HRESULT on failure. A library that can't be loaded, or
    // lacks the entry, leaves the pointer null and ends the start here too.
    if (!registerServer || registerServer() < 0) {
        if (registerServer) FreeLibrary(control);
        MessageBoxById(nullptr, IDS_CONTROL_REGISTER_FAIL, MB_OK);
        // The end still records the settings: it must keep the language the user chose.
        ReadLanguage(m_strIniFile);
        return FALSE;
    }

    ReadLanguage(m_strIniFile);
    // Language 1 takes strings, menus and dialogs from the resource library. The handle is
    // switched before the template is made, since IDR_MAINFRAME is looked up through it.
    if (m_nLanguage == 1) {
        m_hResDll = LoadLibrary(kResourceLibrary);
        if (m_hResDll) AfxSetResourceHandle(m_hResDll);
    }

    CWinApp::InitInstance();

    if (!AfxOleInit()) {
        AfxMessageBox(IDP_OLE_INIT_FAILED);
        return FALSE;
    }
    AfxEnableControlContainer();

    SetRegistryKey("应用程序向导生成的本地应用程序");
    // Reads up to four recent files from the registry key set just above, so the two calls keep
    // this order.
    LoadStdProfileSettings(4);

    AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CBrelmontDoc), RUNTIME_CLASS(CMainFrame),
                                          RUNTIME_CLASS(CBrelmontView)));
    EnableShellOpen();
    RegisterShellFileTypes(TRUE);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    m_bShowSplashByCommandLine = cmdInfo.m_bShowSplash;
    // With no file on the command line this creates a new document, and with it the main window,
    // from the template added above. m_pMainWnd is therefore unset until now.
    if (!ProcessShellCommand(cmdInfo)) return FALSE;
    if (!m_pMainWnd) return FALSE;

    m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
    m_pMainWnd->UpdateWindow();
    m_pMainWnd->DragAcceptFiles();
    m_pMainWnd->SetWindowText("Altmere");

    ShowTipAtStartup();
    return TRUE;
}

int CBrelmontApp::ExitInstance() {
    WriteAppInfo(m_strIniFile);
    if (HMODULE control = LoadLibrary(kControlLibrary)) {
        auto unregisterServer = reinterpret_cast<RegisterServerEntry>(GetProcAddress(control, "DllUnregisterServer"));
        if (unregisterServer && unregisterServer() < 0) FreeLibrary(control);
    }
    if (m_hResDll) {
        // The handle goes back to the program's own resources before the library is freed;
        // otherwise later lookups would use an unloaded module.
        AfxSetResourceHandle(AfxGetInstanceHandle());
        FreeLibrary(m_hResDll);
        m_hResDll = nullptr;
    }
    return CWinApp::ExitInstance();
}

// ------------------------------------------------------------------ commands

void CBrelmontApp::OnAppAbout() {
    CAboutDlg dlg;
    dlg.DoModal();
}

void CBrelmontApp::OnTipOfTheDay() {
    CTipDlg dlg;
    dlg.m_strIniFile = m_strIniFile;
    dlg.DoModal();
}

CString CBrelmontApp::GetProjectFolder() {
    auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd);
    if (!frame || !frame->m_bProjectOpen) return CString();
    auto* doc = dynamic_cast<CBrelmontDoc*>(frame->GetActiveDocument());
    if (!doc) return CString();
    // The folder of the project file; a project not saved yet has its file's place all the same.
    const CString path = doc->GetPathName();
    // ReverseFind gives -1 when the separator is absent, so the larger result is the last
    // separator of either kind. For "C:\a\b.svp" cut is 4 and Left(5) returns "C:\a\", separator
    // included.
    const int cut = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return cut >= 0 ? path.Left(cut + 1) : doc->m_strProjectDir;
}

void CBrelmontApp::ShowRestartNote() {
    CString note;
    note.Format("You will need to exit and restart %s applications before changes will take effect.", "Altmere");
    // The note is English in both languages, and so is its button: the English resources are
    // current while it is shown.
    HINSTANCE english = m_hResDll ? nullptr : LoadLibrary(kResourceLibrary);
    HINSTANCE current = AfxGetResourceHandle();
    if (english) AfxSetResourceHandle(english);
    AfxMessageBox(note, MB_OK);
    if (english) {
        AfxSetResourceHandle(current);
        FreeLibrary(english);
    }
}

void CBrelmontApp::OnLanguageChinese() {
    // Just the number changes here. The resource library is chosen in InitInstance, which is why
    // the note asks for a restart.
    m_nLanguage = 0;
    ShowRestartNote();
}

void CBrelmontApp::OnLanguageEnglish() {
    m_nLanguage = 1;
    ShowRestartNote();
}
