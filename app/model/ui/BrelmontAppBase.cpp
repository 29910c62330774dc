/*
 * Looks after the program's data files and its language setting. Each Prepare method passes one
 * fixed name to PrepareDataFile, which makes the file if needed and returns the full path for the
 * member to keep. ReadLanguage and WriteAppInfo do nothing when the file they are given is absent,
 * so the settings file has to be prepared before a setting can be stored.
 */
#include "BrelmontAppBase.h"

#include "AppUtilities.h"
#include "resource.h"

#include <cstdlib>

CBrelmontAppBase::CBrelmontAppBase() = default;
CBrelmontAppBase::~CBrelmontAppBase() = default;

// ------------------------------------------------------------------ data files

CString CBrelmontAppBase::PrepareDataFile(const char* fileName) {
    // The name is appended directly, so the folder has to end in its separator.
    CString path = ::GetProgramDir() + fileName;
    if (!PathFileExists(path)) {
        CFile file;
        if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite)) file.Close();
        else MessageBoxById(nullptr, IDS_CREATE_CONFIG_FAIL, MB_OK);
    }
    // The path comes back even after a failed creation; holding a path does not prove that the
    // file exists.
    return path;
}

void CBrelmontAppBase::PrepareIniFile() { m_strIniFile = PrepareDataFile("Quorvane.ini"); }
void CBrelmontAppBase::PrepareParFile() { m_strParFile = PrepareDataFile("Quorvane.par"); }
void CBrelmontAppBase::PrepareSoundFmtFile() { m_strSoundFmtFile = PrepareDataFile("Orlith.dev"); }
void CBrelmontAppBase::PrepareDatumFile() { m_strDatumFile = PrepareDataFile("Cavrel.dat"); }
void CBrelmontAppBase::PrepareSectionIniFile() { m_strSectionIniFile = PrepareDataFile("Section.ini"); }
void CBrelmontAppBase::PrepareShipFile() { m_strShipFile = PrepareDataFile("Keelmark.dat"); }

// ------------------------------------------------------------------ settings

void CBrelmontAppBase::ReadLanguage(const CString& path) {
    if (!PathFileExists(path)) return;
    char buffer[260] = {};
    GetPrivateProfileString("MainApp", "Language", "0", buffer, sizeof buffer, path);
    // A missing key reads as "0" and text that is not a number converts to 0, so both reset the
    // flag, unlike a missing file.
    m_nLanguage = std::atoi(buffer);
}

void CBrelmontAppBase::WriteAppInfo(const CString& path) {
    // WritePrivateProfileString would create a missing file; this test keeps it from doing so.
    if (!PathFileExists(path)) return;
    WritePrivateProfileString("MainApp", "AppName", "Quorvane", path);
    WritePrivateProfileString("MainApp", "AppVer", "2.0", path);
    CString language;
    language.Format("%d", m_nLanguage);
    WritePrivateProfileString("MainApp", "Language", language, path);
}

// ------------------------------------------------------------------ utilities

int CBrelmontAppBase::MessageBoxById(HWND owner, UINT nID, UINT nType) {
    // Zeroed so that an id without a string shows an empty box; text beyond 259 characters is cut.
    char text[260] = {};
    ::LoadString(m_hResDll, nID, text, sizeof text);
    return ::MessageBox(owner, text, "Altmere", nType);
}

CString CBrelmontAppBase::GetFileFilter(int kind) { return m_FileFilter.GetFilter(kind); }

CString CBrelmontAppBase::GetProgramDir() { return ::GetProgramDir(); }
