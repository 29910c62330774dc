/*
 * Turns error causes into readable text. OsErrorToCause folds an errno value into the smaller set
 * of file causes, each Describe looks its cause up in a table of texts and puts the file name in
 * front, and GetErrorMessage copies such a text into a caller's buffer.
 */
#include "Exceptions.h"

#include <cerrno>
#include <cstring>

BOOL CException::GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext) const {
    if (helpContext) *helpContext = 0;
    if (!buffer || maxChars == 0) return FALSE;
    CString text = Describe();
    std::strncpy(buffer, text, maxChars - 1);
    // strncpy writes no terminator when the text fills the space, so it is set here; with maxChars
    // 1 the result is an empty string.
    buffer[maxChars - 1] = 0;
    return TRUE;
}

int CFileException::OsErrorToCause(int err) {
    switch (err) {
    case ENOENT: return fileNotFound;
    case ENOTDIR: case ENAMETOOLONG: return badPath;
    case EMFILE: case ENFILE: return tooManyOpenFiles;
    case EACCES: case EPERM: case EROFS: return accessDenied;
    case ENOSPC: return diskFull;
    case EIO: return hardIO;
    // CFile::Open reports a folder as EISDIR, so trying to open one ends as access denied.
    case EISDIR: return accessDenied;
    default: return genericException;
    }
}

CString CFileException::Describe() const {
    // Indexed by m_cause: the order must follow the cause values, and the last text belongs to
    // endOfFile.
    static const char* const texts[] = {
        "no error", "an unspecified error occurred", "the file was not found", "the path is invalid",
        "too many files are open", "access was denied", "the file handle is invalid",
        "the current folder cannot be removed", "the folder is full", "a seek failed",
        "a hardware input/output error occurred", "a sharing violation occurred",
        "a lock violation occurred", "the disk is full", "the end of the file was reached"};
    CString s;
    // A cause outside the table becomes genericException, which keeps the index in range.
    int c = (m_cause >= 0 && m_cause <= endOfFile) ? m_cause : genericException;
    s.Format("%s: %s", m_strFileName.IsEmpty() ? "file" : m_strFileName.GetString(), texts[c]);
    return s;
}

CString CArchiveException::Describe() const {
    static const char* const texts[] = {
        "no error", "an unspecified error occurred", "the archive is read-only",
        "the end of the archive was reached unexpectedly", "the archive is write-only",
        "the archive holds a bad object index", "the archive holds an unknown or wrong class",
        "the archive holds an unsupported version of an object"};
    CString s;
    int c = (m_cause >= 0 && m_cause <= badSchema) ? m_cause : genericException;
    s.Format("%s: %s", m_strFileName.IsEmpty() ? "archive" : m_strFileName.GetString(), texts[c]);
    return s;
}
