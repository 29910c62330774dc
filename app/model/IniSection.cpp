/*
 * Reads and writes the settings of one section as text. Numbers pass through GetString and
 * WriteString, defaults included, so both directions share one path to the file.
 */
#include "IniSection.h"

#include <cstdlib>

IniSection::IniSection(const CString& file, const CString& section) : m_strFile(file), m_strSection(section) {}

bool IniSection::EnsureFile() const {
    // This test must come first, because modeCreate would empty an existing file.
    if (PathFileExists(m_strFile)) return true;
    CStdioFile f;
    if (!f.Open(m_strFile, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return false;
    f.Close();
    return true;
}

CString IniSection::GetString(const CString& key, const CString& defaultValue) {
    if (!EnsureFile()) return CString();
    // Values longer than 259 bytes are cut to fit.
    char buffer[260] = {};
    GetPrivateProfileString(m_strSection, key, defaultValue, buffer, sizeof buffer, m_strFile);
    return CString(buffer);
}

int IniSection::GetInt(const CString& key, int defaultValue) {
    CString def;
    def.Format("%d", defaultValue);
    if (!EnsureFile()) return 0;
    // The default serves a missing key; a key holding text that is no number gives 0.
    return std::atoi(GetString(key, def));
}

LONG IniSection::GetLong(const CString& key, LONG defaultValue) {
    CString def;
    def.Format("%d", static_cast<int>(defaultValue));
    if (!EnsureFile()) return 0;
    return static_cast<LONG>(std::atol(GetString(key, def)));
}

BOOL IniSection::GetBool(const CString& key, int defaultValue) {
    if (!EnsureFile()) return FALSE;
    // A default other than 1 makes a missing key FALSE.
    return GetInt(key, defaultValue) == 1;
}

void IniSection::WriteString(const CString& key, const CString& value) {
    if (!EnsureFile()) return;
    WritePrivateProfileString(m_strSection, key, value, m_strFile);
}

void IniSection::WriteInt(const CString& key, int value) {
    CString text;
    text.Format("%d", value);
    WriteString(key, text);
}

void IniSection::WriteLong(const CString& key, LONG value) {
    CString text;
    text.Format("%d", static_cast<int>(value));
    WriteString(key, text);
}
