// The application's own settings: the layer's registry under a registry key, or an ini file.
#include "App.h"
#include "Module.h"
#include "Profile.h"
#include "Registry.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Reads and writes the application's settings by section and entry, choosing the store on each
// call: the registry under HKEY_CURRENT_USER when a registry key is set, an ini file otherwise.
// The name found here goes into the registry path and the ini file's name alike, the profile name
// before the application name. Changing the registry key or either name therefore moves later
// calls to another place, and earlier values are not carried over.
CString ProfileName(const CWinApp* app) {
    if (app->m_pszProfileName && *app->m_pszProfileName) return app->m_pszProfileName;
    return app->m_pszAppName ? app->m_pszAppName : "";
}

// Builds "Software\key\name\section". The registry key must be set, which the callers make sure of
// by asking UsesRegistry first.
CString SectionKeyPath(const CWinApp* app, LPCTSTR section) {
    return CString("Software\\") + app->m_pszRegistryKey + "\\" + ProfileName(app) + "\\" + section;
}

// The ini file of an application without a registry key: a bare name lives in the user's
// configuration folder.
CString IniPath(const CWinApp* app) {
    CString name = ProfileName(app);
    if (name.IsEmpty()) name = "Application";
    // "Demo" becomes "Demo.ini" in the configuration folder and "Demo.INI" keeps its ending. A
    // name with a separator is taken as a path and returned unchanged.
    if (name.Find('/') < 0 && name.Find('\\') < 0) {
        if (name.GetLength() < 4 || name.Right(4).CompareNoCase(".ini") != 0) name += ".ini";
        return platform::ConfigDir() + name;
    }
    return name;
}

// An empty registry key counts as none, so it selects the ini file.
bool UsesRegistry(const CWinApp* app) { return app->m_pszRegistryKey && *app->m_pszRegistryKey; }

}  // namespace

// Returns the default when a name is null, the section or entry is missing, or the stored value is
// not a string.
CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString def = lpszDefault ? lpszDefault : "";
    if (!lpszSection || !lpszEntry) return def;
    if (!UsesRegistry(this)) {
        // Text from an ini file is limited by this buffer to 4095 characters and the NUL.
        std::vector<char> buf(4096);
        GetPrivateProfileString(lpszSection, lpszEntry, def, buf.data(), static_cast<DWORD>(buf.size()),
                                IniPath(this));
        return CString(buf.data());
    }
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionKeyPath(this, lpszSection), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return def;
    DWORD type = 0, size = 0;
    CString result = def;
    // The first query passes no buffer and asks for type and size; the second one fetches the
    // data.
    if (RegQueryValueEx(key, lpszEntry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The extra zero byte ends the string even when the stored value has no terminator of its
        // own.
        std::vector<BYTE> data(size + 1, 0);
        if (RegQueryValueEx(key, lpszEntry, nullptr, &type, data.data(), &size) == ERROR_SUCCESS)
            result = reinterpret_cast<const char*>(data.data());
    }
    RegCloseKey(key);
    return result;
}

// A negative default passes through UINT and comes back when the caller converts the result to
// int.
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    if (!lpszSection || !lpszEntry) return static_cast<UINT>(nDefault);
    if (!UsesRegistry(this)) return GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, IniPath(this));
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionKeyPath(this, lpszSection), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return static_cast<UINT>(nDefault);
    DWORD type = 0, value = 0, size = sizeof value;
    LONG r = RegQueryValueEx(key, lpszEntry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // The registry branch accepts REG_DWORD alone, so a number stored there as text by
    // WriteProfileString reads as the default.
    return r == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(nDefault);
}

// A null entry removes the whole section and a null value removes one entry, the convention
// WritePrivateProfileString follows too. WriteList clears its section this way.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (!lpszSection) return FALSE;
    if (!UsesRegistry(this)) return WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, IniPath(this));
    CString path = SectionKeyPath(this, lpszSection);
    if (!lpszEntry) {
        LONG r = RegDeleteTree(HKEY_CURRENT_USER, path);
        // A section that does not exist is already in the wanted state, so this counts as success;
        // removing a missing entry below is treated alike.
        return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
    }
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                       nullptr) != ERROR_SUCCESS)
        return FALSE;
    LONG r;
    if (!lpszValue) {
        r = RegDeleteValue(key, lpszEntry);
        if (r == ERROR_FILE_NOT_FOUND) r = ERROR_SUCCESS;
    } else {
        r = RegSetValueEx(key, lpszEntry, 0, REG_SZ, reinterpret_cast<const BYTE*>(lpszValue),
                          static_cast<DWORD>(std::char_traits<char>::length(lpszValue) + 1));
    }
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}

// Stores a DWORD in the registry but decimal text in an ini file; GetProfileInt reads either form
// back.
BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    if (!lpszSection || !lpszEntry) return FALSE;
    if (!UsesRegistry(this)) {
        CString text;
        text.Format("%d", nValue);
        return WritePrivateProfileString(lpszSection, lpszEntry, text, IniPath(this));
    }
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, SectionKeyPath(this, lpszSection), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return FALSE;
    // A negative number keeps its bits: -1 is stored as 0xFFFFFFFF.
    DWORD value = static_cast<DWORD>(nValue);
    LONG r = RegSetValueEx(key, lpszEntry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
    return r == ERROR_SUCCESS;
}
