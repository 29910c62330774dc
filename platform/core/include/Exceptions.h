// Exceptions of the class library's file and archive classes. They are thrown by value.
#pragma once

#include "Strings.h"

// Carries the cause of a failed file or archive operation to its handler, with a virtual text for
// it. Because the objects are thrown by value, a handler has to catch by reference to reach the
// derived Describe().
class CException {
public:
    virtual ~CException() = default;
    virtual BOOL GetErrorMessage(char* buffer, UINT maxChars, UINT* helpContext = nullptr) const;
    virtual CString Describe() const { return "error"; }
    // Empty because a thrown value has no heap block to release.
    void Delete() {}
};

class CFileException : public CException {
public:
    enum {
        none = 0, genericException, fileNotFound, badPath, tooManyOpenFiles, accessDenied,
        invalidFile, removeCurrentDir, directoryFull, badSeek, hardIO, sharingViolation,
        lockViolation, diskFull, endOfFile
    };
    explicit CFileException(int cause = none, LONG osError = -1, const char* fileName = nullptr)
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
    CString Describe() const override;
    static int OsErrorToCause(int err);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

class CArchiveException : public CException {
public:
    // Numbered apart from CFileException: endOfFile is 3 here and 14 there, so a cause has meaning
    // only with its class.
    enum { none = 0, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema };
    explicit CArchiveException(int cause = none, const char* fileName = nullptr)
        : m_cause(cause), m_strFileName(fileName) {}
    CString Describe() const override;

    int m_cause;
    CString m_strFileName;
};
