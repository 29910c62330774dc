// CIniFile: a minimal line-oriented ini reader and writer with one fixed job-file layout.
#pragma once

#include "StdioFileEx.h"

// Owns one text file with its path and an open flag, and offers line writers and section lookups
// on it. SetPathName comes first, then one of the two open methods; writers and getters return
// FALSE while the file is not open. Copies are forbidden, as the destructor closes the file.
class CIniFile {
public:
    CIniFile() = default;
    virtual ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    void SetPathName(const char* folder, const char* fileName);
    BOOL OpenIniFileForRead();
    BOOL OpenIniFileForWrite();
    virtual void CloseIniFile();

    BOOL WriteSection(const char* section);
    BOOL WriteItemString(const char* key, const char* value);
    BOOL WriteItemInt(const char* key, int value);
    BOOL WriteItemDouble(const char* key, double value);
    BOOL WriteString(const char* line);

    BOOL FindSection(const char* section);
    BOOL GetItemString(const char* section, const char* key, CString& value);
    BOOL GetItemInt(const char* section, const char* key, int& value);
    BOOL GetItemDouble(const char* section, const char* key, double& value);
    BOOL GetItemFloat(const char* section, const char* key, float& value);
    static CString GetValueString(const char* text);

    BOOL CreateNewIniFile(const char* folder, const char* fileName, const char* jobName, int gpsType, int rxPort,
                          int txPort, int screen);
    BOOL CreateHPIniFile(const char* folder, const char* fileName, int rxPort, int txPort);
    BOOL ReadIniFile(const char* folder, const char* fileName, CString& jobName, int& gpsType, int& rxPort,
                     int& txPort, int& screen);
    BOOL ReadHPIniFile(const char* folder, const char* fileName, int& rxPort, int& txPort);

private:
    BOOL Open(UINT flags);
    CString PathName() const;

    CStdioFileEx m_File;
    // Result of the last open, set to 0 on close; the writers and lookups test this flag, not
    // m_File.
    int m_bOpen = 0;
    // May be empty; the file name is then used alone as the path.
    CString m_strFolder;
    CString m_strFileName;
};
