// The main program's application object as the layers below the shell see it: the six data files
// in the program folder, the interface language and its resource library, and the file filters.
// The shell's CBrelmontApp derives from it and adds start-up, the splash and the commands.
#pragma once

#include "FileFilterTable.h"
#include "PlatformUi.h"

class CBrelmontAppBase : public CWinApp {
public:
    CBrelmontAppBase();
    ~CBrelmontAppBase() override;

    CString m_strIniFile;         // "Quorvane.ini": the main settings
    CString m_strSectionIniFile;  // "Section.ini": cross-section display settings
    CString m_strParFile;         // "Quorvane.par": correction tables
    CString m_strSoundFmtFile;    // "Orlith.dev": echo-sounder formats
    CString m_strDatumFile;       // "Cavrel.dat": coordinate parameter sets
    CString m_strShipFile;        // "Keelmark.dat": the chosen ship outline
    HINSTANCE m_hResDll = nullptr;  // the English resource library, null while Chinese
    int m_nLanguage = 0;            // 0 Chinese, 1 English
    FileFilterTable m_FileFilter{0};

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

    // The string-table text of the id in a box captioned "Altmere".
    int MessageBoxById(HWND owner, UINT nID, UINT nType);
    CString GetFileFilter(int kind);
    CString GetProgramDir();
    // The open project's folder with its separator; empty while no project is open (the shell
    // knows the project).
    virtual CString GetProjectFolder() { return CString(); }

protected:
    CString PrepareDataFile(const char* fileName);
};

// The program's application object, defined by the program (the shell's CBrelmontApp; a test
// program of a lower library defines a plain CBrelmontAppBase).
extern CBrelmontAppBase& theApp;
