// One section of a settings file over the private-profile functions. Every access first makes
// sure the file exists (created empty); when it cannot be made, writes do nothing and reads give
// 0, FALSE or an empty text.
#pragma once

#include "PlatformCore.h"

class IniSection {
public:
    IniSection(const CString& file, const CString& section);

    CString GetString(const CString& key, const CString& defaultValue);
    int GetInt(const CString& key, int defaultValue);
    LONG GetLong(const CString& key, LONG defaultValue);
    // TRUE only when the value reads as the integer 1.
    BOOL GetBool(const CString& key, int defaultValue);

    void WriteString(const CString& key, const CString& value);
    void WriteInt(const CString& key, int value);
    void WriteLong(const CString& key, LONG value);

    // The same file, another section.
    void SetSection(const CString& section) { m_strSection = section; }

private:
    bool EnsureFile() const;

    CString m_strFile;
    CString m_strSection;
};
