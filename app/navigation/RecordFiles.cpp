/*
 * Creates and closes the record files, reporting each one that fails to open.
 */
#include "RecordFiles.h"

BOOL RecordFiles::OpenOne(CStdioFile& file, const CString& path, HWND owner) {
    if (file.IsOpen()) file.Close();
    // modeCreate empties an existing file of the same name.
    if (!path.IsEmpty() && file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return TRUE;
    // A built-in text, the same in both languages.
    ::MessageBox(owner, "文件路径错误", "Altmere", MB_OK);
    return FALSE;
}

BOOL RecordFiles::OpenRecordFiles(BOOL dualFreq, HWND owner) {
    BOOL ok = OpenOne(m_fileRecHigh, m_strRecFileHigh, owner);
    // The low file is tried even if the high one failed, and success here doesn't reset ok.
    if (dualFreq && !OpenOne(m_fileRecLow, m_strRecFileLow, owner)) ok = FALSE;
    return ok;
}

void RecordFiles::CloseRecordFiles(BOOL dualFreq) {
    if (m_fileRecHigh.IsOpen()) m_fileRecHigh.Close();
    if (dualFreq && m_fileRecLow.IsOpen()) m_fileRecLow.Close();
}
