// The main program's application object: the registration of the receiver control library, the
// interface language and its resource library, the document template, the splash and the tip of
// the day. Its data files and settings are those of CBrelmontAppBase.
#pragma once

#include "BrelmontAppBase.h"
#include "PlatformUi.h"

class CBrelmontApp : public CBrelmontAppBase {
public:
    CBrelmontApp();
    ~CBrelmontApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    CString GetProjectFolder() override;

    void ShowSplash();
    void ShowTipAtStartup();

    afx_msg void OnAppAbout();
    afx_msg void OnTipOfTheDay();
    afx_msg void OnLanguageChinese();
    afx_msg void OnLanguageEnglish();

protected:
    void ShowRestartNote();
    // Whether the command line asks for the class library's splash (no automation switches).
    BOOL m_bShowSplashByCommandLine = TRUE;

    DECLARE_MESSAGE_MAP()
};

extern CBrelmontApp theBrelmontApp;
