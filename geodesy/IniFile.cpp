/*
 * Writes and reads "key = value" text lines grouped under bracketed sections. A path is set, the
 * file is opened for reading or writing, and m_bOpen then gates the writers and lookups. Lookups
 * keep no index: they rewind and scan line by line. The create and read methods at the end leave
 * the file open, so more items can follow until CloseIniFile, a new open or the destructor closes
 * it.
 */
#include "IniFile.h"

#include <cstdlib>

namespace {
// Shared by the job-file writers and readers, which have to agree on it.
const char kJobSection[] = "System Par";
}

CIniFile::~CIniFile() {
    if (m_bOpen) m_File.Close();
}

void CIniFile::SetPathName(const char* folder, const char* fileName) {
    m_strFolder = folder;
    m_strFileName = fileName;
}

CString CIniFile::PathName() const {
    if (m_strFolder.IsEmpty()) return m_strFileName;
    return m_strFolder + "\\" + m_strFileName;
}

BOOL CIniFile::Open(UINT flags) {
    // A reopen first releases the file of the previous use.
    if (m_File.IsOpen()) m_File.Close();
    m_bOpen = m_File.Open(PathName(), flags | CFile::typeText);
    return m_bOpen;
}

BOOL CIniFile::OpenIniFileForRead() { return Open(CFile::modeRead); }

BOOL CIniFile::OpenIniFileForWrite() { return Open(CFile::modeCreate | CFile::modeWrite); }

void CIniFile::CloseIniFile() {
    m_bOpen = 0;
    if (m_File.IsOpen()) m_File.Close();
}

// TRUE says that the file was open; the outcome of the write itself is not returned.
BOOL CIniFile::WriteString(const char* line) {
    if (!m_bOpen) return FALSE;
    m_File.WriteString(line);
    return TRUE;
}

BOOL CIniFile::WriteSection(const char* section) {
    CString line;
    line.Format("[%s]\r\n", section ? section : "");
    return WriteString(line);
}

BOOL CIniFile::WriteItemString(const char* key, const char* value) {
    CString line;
    line.Format("%s = %s\r\n", key ? key : "", value ? value : "");
    return WriteString(line);
}

BOOL CIniFile::WriteItemInt(const char* key, int value) {
    CString line;
    line.Format("%s = %d\r\n", key ? key : "", value);
    return WriteString(line);
}

// Fixed notation with 12 decimals: 0.5 is stored as 0.500000000000.
BOOL CIniFile::WriteItemDouble(const char* key, double value) {
    CString line;
    line.Format("%s = %.12f\r\n", key ? key : "", value);
    return WriteString(line);
}

// Matches the text anywhere in a line and leaves the read position just behind that line, which is
// where GetItemString goes on.
BOOL CIniFile::FindSection(const char* section) {
    if (!m_bOpen || !section) return FALSE;
    m_File.SeekToBegin();
    CString line;
    while (m_File.ReadString(line))
        if (line.Find(section) >= 0) return TRUE;
    return FALSE;
}

// value is written only on success, so a default set by the caller survives a missing section or
// key.
BOOL CIniFile::GetItemString(const char* section, const char* key, CString& value) {
    if (!m_bOpen || !key) return FALSE;
    if (!FindSection(section)) return FALSE;
    CString line;
    while (m_File.ReadString(line)) {
        if (line.Find('[') >= 0) continue;
        int eq = line.Find('=');
        // A line without '=' gives -1 and one without a key gives 0; both are passed over.
        if (eq <= 0) continue;
        // The writers put a blank before '=', so the left part is searched for the key, not
        // compared with it.
        if (line.Left(eq).Find(key) < 0) continue;
        value = GetValueString(line.Mid(eq + 1));
        return TRUE;
    }
    return FALSE;
}

BOOL CIniFile::GetItemInt(const char* section, const char* key, int& value) {
    CString text;
    if (!GetItemString(section, key, text)) return FALSE;
    // Text that does not start with a number yields 0 and still returns TRUE.
    value = std::atoi(text);
    return TRUE;
}

BOOL CIniFile::GetItemDouble(const char* section, const char* key, double& value) {
    CString text;
    if (!GetItemString(section, key, text)) return FALSE;
    value = std::strtod(text, nullptr);
    return TRUE;
}

BOOL CIniFile::GetItemFloat(const char* section, const char* key, float& value) {
    CString text;
    if (!GetItemString(section, key, text)) return FALSE;
    value = static_cast<float>(std::strtod(text, nullptr));
    return TRUE;
}

CString CIniFile::GetValueString(const char* text) {
    CString value(text);
    value.Trim(' ');
    return value;
}

BOOL CIniFile::CreateNewIniFile(const char* folder, const char* fileName, const char* jobName, int gpsType,
                                int rxPort, int txPort, int screen) {
    SetPathName(folder, fileName);
    if (!OpenIniFileForWrite()) return FALSE;
    WriteString("\r\n");
    WriteSection(kJobSection);
    WriteItemString("JobName", jobName);
    WriteItemInt("GPSType", gpsType);
    WriteItemInt("RxPort", rxPort);
    WriteItemInt("TxPort", txPort);
    WriteItemInt("Screen", screen);
    return TRUE;
}

BOOL CIniFile::CreateHPIniFile(const char* folder, const char* fileName, int rxPort, int txPort) {
    SetPathName(folder, fileName);
    if (!OpenIniFileForWrite()) return FALSE;
    WriteString("\r\n");
    WriteSection(kJobSection);
    WriteItemInt("RxPort", rxPort);
    WriteItemInt("TxPort", txPort);
    return TRUE;
}

// TRUE means that the file was opened. A missing item leaves its argument as it came in, so the
// caller sets defaults first.
BOOL CIniFile::ReadIniFile(const char* folder, const char* fileName, CString& jobName, int& gpsType, int& rxPort,
                           int& txPort, int& screen) {
    SetPathName(folder, fileName);
    if (!OpenIniFileForRead()) return FALSE;
    GetItemString(kJobSection, "JobName", jobName);
    GetItemInt(kJobSection, "GPSType", gpsType);
    GetItemInt(kJobSection, "RxPort", rxPort);
    GetItemInt(kJobSection, "TxPort", txPort);
    GetItemInt(kJobSection, "Screen", screen);
    return TRUE;
}

BOOL CIniFile::ReadHPIniFile(const char* folder, const char* fileName, int& rxPort, int& txPort) {
    SetPathName(folder, fileName);
    if (!OpenIniFileForRead()) return FALSE;
    GetItemInt(kJobSection, "RxPort", rxPort);
    GetItemInt(kJobSection, "TxPort", txPort);
    return TRUE;
}
