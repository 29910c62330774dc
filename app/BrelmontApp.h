// The main program's application object: the six data files in the program folder, the splash,
// the registration of the receiver control library, the interface language and its resource
// library, the document template and the tip of the day.
#pragma once

#include "FileFilterTable.h"
#include "PlatformUi.h"

class CBrelmontApp : public CWinApp {
public:
    CBrelmontApp();
    ~CBrelmontApp() override;

    CString m_strIniFile;         // "Quorvane.ini": the main settings
    CString m_strSectionIniFile;  // "Section.ini": cross-section display settings
    CString m_strParFile;         // "Quorvane.par": correction tables
    CString m_strSoundFmtFile;    // "Orlith.dev": echo-sounder formats
    CString m_strDatumFile;       // "Cavrel.dat": coordinate parameter sets
    CString m_strShipFile;        // "Keelmark.dat": the chosen ship outline
    HINSTANCE m_hResDll = nullptr;  // the English resource library, null while Chinese
    int m_nLanguage = 0;            // 0 Chinese, 1 English
    FileFilterTable m_FileFilter{0};

    BOOL InitInstance() override;
    int ExitInstance() override;

    // "Language" of section "MainApp" when the file exists; a missing file leaves the flag.
    void ReadLanguage(const CString& path);
    // "AppName", "AppVer" and "Language" to section "MainApp" when the file exists.
    void WriteAppInfo(const CString& path);

    // Each makes its file exist in the program folder (created empty) and keeps its path;
    // message 65126 when it cannot be created.
    void PrepareIniFile();
    void PrepareParFile();
    void PrepareSoundFmtFile();
    void PrepareDatumFile();
    void PrepareSectionIniFile();
    void PrepareShipFile();

    void ShowSplash();
    void ShowTipAtStartup();

    // The string-table text of the id in a box captioned "Altmere".
    int MessageBoxById(HWND owner, UINT nID, UINT nType);
    CString GetFileFilter(int kind);
    CString GetProgramDir();

    afx_msg void OnAppAbout();
    afx_msg void OnTipOfTheDay();
    afx_msg void OnLanguageChinese();
    afx_msg void OnLanguageEnglish();

protected:
    CString PrepareDataFile(const char* fileName);
    void ShowRestartNote();
    // Whether the command line asks for the class library's splash (no automation switches).
    BOOL m_bShowSplashByCommandLine = TRUE;

    DECLARE_MESSAGE_MAP()
};

extern CBrelmontApp theApp;
