/*
 * Keeps each setting as text in an INI file, at the path the caller passes in. The typed readers
 * go through ReadText, so a missing key becomes the default text and is parsed like a stored
 * value. The writers turn the value into text first and hand that to the profile call.
 */
#include "GlobalSettingsIni.h"

#include "BrelmontAppBase.h"

#include <cstdlib>

namespace global_settings {

CString ExistingMainIni() {
    const CString& ini = theApp.m_strIniFile;
    return !ini.IsEmpty() && PathFileExists(ini) ? ini : CString();
}

CString ReadText(const CString& ini, const char* key, const char* defaultText, const char* section) {
    // Holds at most MAX_PATH - 1 characters; a longer value comes back cut short.
    char buffer[MAX_PATH] = {};
    GetPrivateProfileString(section, key, defaultText, buffer, sizeof buffer, ini);
    return CString(buffer);
}

int ReadInt(const CString& ini, const char* key, const char* defaultText, const char* section) {
    return std::atoi(ReadText(ini, key, defaultText, section));
}

void ReadFlag(const CString& ini, const char* key, const char* defaultText, int& flag, const char* section) {
    const CString text = ReadText(ini, key, defaultText, section);
    if (text == "1")
        flag = 1;
    else if (text == "0")
        flag = 0;
}

void WriteText(const CString& ini, const char* key, const CString& text, const char* section) {
    WritePrivateProfileString(section, key, text, ini);
}

void WriteInt(const CString& ini, const char* key, int value, const char* section) {
    CString text;
    text.Format("%d", value);
    WritePrivateProfileString(section, key, text, ini);
}

void WriteFlag(const CString& ini, const char* key, int flag, const char* section) {
    // Any nonzero flag is stored as "1", since ReadFlag takes no other text as set.
    WritePrivateProfileString(section, key, flag ? "1" : "0", ini);
}

}  // namespace global_settings
