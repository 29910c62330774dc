// The application object: start-up, the event loop and the end of the program.
#include "App.h"
#include "DocView.h"
#include "MessageBox.h"
#include "Resources.h"

#include "LayerTexts.h"
#include "TestHarness.h"
#include "UiRuntime.h"
#include "WndState.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <map>
#include <string>
#include <utility>

namespace platform::ui {
// Carries a program from start-up to exit code around one application object, which registers
// itself on construction and must exist before AfxWinMain runs. AfxWinMain brings up the runtime,
// fills in the names and command line, calls InitApplication and InitInstance, and enters Run,
// which drives the Qt event loop and finishes through ExitInstance. A quit request is shared
// state: it is cleared before initialisation and again after the loop. Qt's translators and
// default locale are switched separately, whenever the layer's language has changed.
bool QuitPosted(int* code);
void ClearQuit();
// Frames and documents (Frame.cpp, AppDocs.cpp).
void IdleUpdateFrames();
void ReleaseAppDocuments(CWinApp* app);
void SetShellArguments(int argc, char** argv);
}  // namespace platform::ui

using namespace platform::ui;

namespace {
// The application object constructed last is the one AfxGetApp returns.
CWinApp* g_app = nullptr;
// Its address alone matters: it serves as a non-null instance handle, and the value is not read.
char g_moduleTag;

// Texts of the toolkit's dialogs that its installed Chinese catalogue leaves in English or words
// oddly.
class ToolkitTextsZh : public QTranslator {
public:
    // The base class calls a translator without loaded data empty, and Qt announces no language
    // change when an empty one is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override {
        static const std::map<std::pair<std::string, std::string>, const char*> texts = {
            {{"QAbstractFileIconProvider", "Folder"}, "文件夹"},
            {{"QAbstractFileIconProvider", "File"}, "文件"},
            {{"QAbstractFileIconProvider", "%1 File"}, "%1 文件"},
            {{"QAbstractFileIconProvider", "Drive"}, "驱动器"},
            {{"QAbstractFileIconProvider", "Shortcut"}, "快捷方式"},
            {{"QAbstractFileIconProvider", "Alias"}, "别名"},
            {{"QAbstractFileIconProvider", "Unknown"}, "未知"},
            // The catalogue's "体积" (volume) for the file list's size column.
            {{"QFileSystemModel", "Size"}, "大小"},
        };
        if (!context || !sourceText) return QString();
        auto it = texts.find({context, sourceText});
        // A null string tells Qt to ask the next translator. The context is part of the key, so
        // "File" in another context is left to the catalogue.
        return it == texts.end() ? QString() : QString::fromUtf8(it->second);
    }
};

}  // namespace

namespace platform::ui {

void FollowLayerLanguage() {
    static QTranslator* catalogue = nullptr;
    static QTranslator* supplement = nullptr;
    static bool chineseInstalled = false;
    QCoreApplication* app = QCoreApplication::instance();
    // Leaving here records nothing, so a later call on the UI thread still makes the switch.
    if (!app || !AfxIsUiThread()) return;
    const bool chinese = !LayerInEnglish();
    // The flag starts as false, so a start in English changes nothing, and the first switch to get
    // past this line is the one to Chinese.
    if (chinese == chineseInstalled) return;
    if (!supplement) {
        supplement = new ToolkitTextsZh;
        supplement->setParent(app);
        auto* t = new QTranslator(app);
        // If the catalogue cannot be loaded, its pointer stays null, the loop below skips it and
        // the supplement works alone.
        if (t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) catalogue = t;
        else delete t;
    }
    // Set before the translators change, because installing one sends a language change event at
    // once; a nested call from a handler then returns early.
    chineseInstalled = chinese;
    // The supplement goes in last: the toolkit asks the translator installed last first.
    for (QTranslator* t : {catalogue, supplement}) {
        if (!t) continue;
        if (chinese) QCoreApplication::installTranslator(t);
        else QCoreApplication::removeTranslator(t);
    }
    // Month and day names of the toolkit's calendars and dates follow the language too.
    static QLocale before;
    if (chinese) {
        // The default locale is saved at each switch to Chinese, so the switch back restores what
        // was in force just before it.
        before = QLocale();
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    } else {
        QLocale::setDefault(before);
    }
}

}  // namespace platform::ui

CString platform::test::ToolkitText(const char* context, const char* text) {
    EnsureRuntime();
    return QCoreApplication::translate(context, text).toUtf8().constData();
}

CRuntimeClass* CWinThread::_GetBaseClass() { return RUNTIME_CLASS(CCmdTarget); }
// The record reaches its base through a function, giving the chain CWinApp, CWinThread,
// CCmdTarget.
CRuntimeClass CWinThread::classCWinThread = {"CWinThread", static_cast<int>(sizeof(CWinThread)), 0xFFFF, nullptr,
                                             &CWinThread::_GetBaseClass};
CRuntimeClass* CWinThread::GetRuntimeClass() const { return RUNTIME_CLASS(CWinThread); }
CRuntimeClass* CWinApp::_GetBaseClass() { return RUNTIME_CLASS(CWinThread); }
CRuntimeClass CWinApp::classCWinApp = {"CWinApp", static_cast<int>(sizeof(CWinApp)), 0xFFFF, nullptr,
                                       &CWinApp::_GetBaseClass};
CRuntimeClass* CWinApp::GetRuntimeClass() const { return RUNTIME_CLASS(CWinApp); }

CWinThread::CWinThread() = default;

BOOL CWinThread::InitInstance() { return FALSE; }
int CWinThread::ExitInstance() { return 0; }

int CWinThread::Run() {
    int code = 0;
    // A quit posted during InitInstance must end the program without entering the loop, which
    // would otherwise wait for another one.
    if (!QuitPosted(&code)) {
        platform::EnsureUiRuntime();
        code = QApplication::exec();
        // A posted quit code takes precedence over the value exec returned.
        QuitPosted(&code);
    }
    // Stored before ExitInstance, because CWinApp's version returns this member as the program's
    // result.
    m_nExitCode = code;
    ClearQuit();
    return ExitInstance();
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg->hwnd) return FALSE;
    CWnd* target = CWnd::FromHandle(pMsg->hwnd);
    CWnd* top = target ? target->GetTopLevelParent() : nullptr;
    if (CWnd::WalkPreTranslateTree(top ? top->m_hWnd : nullptr, pMsg)) return TRUE;
    CWnd* main = GetMainWnd();
    // When the message belongs to another top-level window, such as a modeless dialog, the main
    // window also gets a chance to translate it. TRUE means the message is used up.
    if (main && main != top && main->m_hWnd && !main->IsChild(target))
        if (main->PreTranslateMessage(pMsg)) return TRUE;
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    // The first idle pass brings the frames' menus, bars and panes up to date.
    if (lCount <= 0) IdleUpdateFrames();
    // FALSE asks for no further idle passes.
    return FALSE;
}
CWnd* CWinThread::GetMainWnd() { return m_pMainWnd; }
void CWinThread::OnThreadMessage(MSG*) {}

CWinApp::CWinApp(LPCTSTR lpszAppName) {
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        // The pointer refers to the string member's buffer, so a change to the string needs the
        // pointer set again. Without a name it is left for AfxWinMain to fill.
        m_pszAppName = m_strAppName.GetString();
    }
    m_hInstance = reinterpret_cast<HINSTANCE>(&g_moduleTag);
    g_app = this;
}

CWinApp::~CWinApp() {
    // Documents are released while AfxGetApp can still return this object.
    ReleaseAppDocuments(this);
    if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::InitApplication() { return TRUE; }
BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() {
    // An override that does not call this version loses both the saving of the settings and the
    // stored exit code.
    if (m_pRecentFileList) SaveStdProfileSettings();
    return m_nExitCode;
}

int CWinApp::Run() { return CWinThread::Run(); }

int CWinApp::DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt) {
    (void)nIDPrompt;
    CWnd* owner = CWnd::GetActiveWindow();
    if (!owner) owner = m_pMainWnd;
    // An owner whose window no longer exists is dropped, and the box is shown without one.
    if (owner && !owner->IsWindow()) owner = nullptr;
    return ::MessageBox(owner ? owner->m_hWnd : nullptr, lpszPrompt, m_pszAppName ? m_pszAppName : "", nType);
}

HCURSOR CWinApp::LoadCursor(UINT nIDResource) const {
    return ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}
HCURSOR CWinApp::LoadCursor(LPCTSTR lpszResourceName) const {
    return ::LoadCursor(AfxGetResourceHandle(), lpszResourceName);
}
// A null instance selects the platform's predefined cursors instead of the program's resources.
HCURSOR CWinApp::LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource));
}
HICON CWinApp::LoadIcon(LPCTSTR lpszResourceName) const {
    return ::LoadIcon(AfxGetResourceHandle(), lpszResourceName);
}
HICON CWinApp::LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : "";
    m_pszRegistryKey = m_strRegistryKey.GetString();
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return reinterpret_cast<HINSTANCE>(&g_moduleTag); }

LPCTSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

int AfxWinMain(int argc, char** argv) {
    platform::EnsureUiRuntime(argc, argv);
    EnsureRuntime();
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    // Drops an earlier quit request here, ahead of InitInstance, so that one posted during
    // initialisation still reaches Run.
    ClearQuit();
    if (argc > 0 && argv && argv[0]) {
        CString exe = argv[0];
        int slash = exe.ReverseFind('/');
        // "/opt/bin/edit" gives "edit"; a name without a slash is kept whole.
        app->m_strExeName = slash >= 0 ? exe.Mid(slash + 1) : exe;
        app->m_pszExeName = app->m_strExeName.GetString();
        // A name passed to the constructor wins over both the title string and the executable's
        // name.
        if (!app->m_pszAppName) {
            // The name is the program's title string when it has one, else the executable's.
            CString title;
            if (title.LoadString(AFX_IDS_APP_TITLE) && !title.IsEmpty()) {
                app->m_strAppName = title;
                app->m_pszAppName = app->m_strAppName.GetString();
            } else {
                app->m_pszAppName = app->m_pszExeName;
            }
        }
    }
    SetShellArguments(argc, argv);
    CString cmd;
    for (int i = 1; i < argc; ++i) {
        // The program name is left out and no quotes are added: the arguments "a" and "b c" become
        // "a b c". SetShellArguments gets the separate arguments.
        if (i > 1) cmd += ' ';
        cmd += argv[i];
    }
    app->m_strCmdLine = cmd;
    app->m_lpCmdLine = app->m_strCmdLine.GetBuffer();
    // A failed InitApplication skips InitInstance, and a failure of either goes to ExitInstance
    // without starting the loop.
    if (!app->InitApplication() || !app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
