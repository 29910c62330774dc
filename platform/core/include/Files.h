// Files: CFile, CStdioFile, file finding and the file-system helpers the suite uses.
// Paths may use either separator: a backslash is taken as a folder separator.
#pragma once

#include "Exceptions.h"
#include "Strings.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace platform {
// The native form of a path: backslashes become slashes.
std::string NativePath(const char* path);
// Writes a whole file through a temporary beside it and a rename, so it is never left half-written.
bool WriteFileAtomically(const char* path, const std::string& bytes);
bool ReadWholeFile(const char* path, std::string& bytes);
}  // namespace platform

struct CFileStatus {
    std::time_t m_ctime = 0;
    std::time_t m_mtime = 0;
    std::time_t m_atime = 0;
    ULONGLONG m_size = 0;
    BYTE m_attribute = 0;
    char m_szFullName[MAX_PATH * 4] = {};
};

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000, modeWrite = 0x0001, modeReadWrite = 0x0002,
        shareCompat = 0x0000, shareExclusive = 0x0010, shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030, shareDenyNone = 0x0040, modeNoInherit = 0x0080,
        modeCreate = 0x1000, modeNoTruncate = 0x2000, typeText = 0x4000, typeBinary = 0x8000
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };
    enum Attribute { normal = 0x00, readOnly = 0x01, hidden = 0x02, system = 0x04, volume = 0x08,
                     directory = 0x10, archive = 0x20 };

    CFile() = default;
    // Opens at once; throws CFileException when the file cannot be opened.
    CFile(const char* fileName, UINT openFlags);
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    virtual BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr);
    virtual void Close();
    virtual void Abort();
    virtual UINT Read(void* buffer, UINT count);
    virtual void Write(const void* buffer, UINT count);  // throws CFileException on failure
    virtual void Flush();
    virtual ULONGLONG Seek(LONGLONG offset, UINT from);
    void SeekToBegin() { Seek(0, begin); }
    ULONGLONG SeekToEnd() { return Seek(0, end); }
    virtual ULONGLONG GetPosition() const;
    virtual ULONGLONG GetLength() const;
    virtual void SetLength(ULONGLONG length);
    BOOL IsOpen() const { return m_fp != nullptr; }

    CString GetFilePath() const { return m_strFileName; }
    CString GetFileName() const;
    CString GetFileTitle() const;
    BOOL GetStatus(CFileStatus& status) const;

    static BOOL GetStatus(const char* fileName, CFileStatus& status);
    static void Rename(const char* oldName, const char* newName);  // throws CFileException
    static void Remove(const char* fileName);                      // throws CFileException

protected:
    std::FILE* m_fp = nullptr;
    UINT m_nOpenFlags = 0;
    CString m_strFileName;
};

// A buffered text file. In text mode (the default) a line written ends in CR LF; a line read
// may end in LF or CR LF and is returned without them.
class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    CStdioFile(const char* fileName, UINT openFlags);
    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;

    void WriteString(const char* text);
    // FALSE at the end of the file with nothing read.
    BOOL ReadString(CString& line);
    // Reads up to max-1 bytes or through the next line feed, which is kept (CR LF reads as LF).
    char* ReadString(char* buffer, UINT max);

private:
    bool Text() const { return (m_nOpenFlags & typeBinary) == 0; }
};

// File search over a pattern with * and ? in its last element.
class CFileFind {
public:
    CFileFind() = default;
    virtual ~CFileFind() = default;
    BOOL FindFile(const char* pattern = nullptr);
    BOOL FindNextFile();  // FALSE when the entry now current is the last one
    void Close();
    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const;
    CString GetRoot() const { return m_root; }
    ULONGLONG GetLength() const;
    BOOL IsDirectory() const;
    BOOL IsDots() const;
    BOOL IsReadOnly() const;

private:
    std::vector<std::string> m_names;
    size_t m_next = 0;
    long m_current = -1;
    CString m_root;
};

// File-system helpers under their platform names.
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;

DWORD GetFileAttributes(const char* path);
BOOL PathFileExists(const char* path);
BOOL CreateDirectory(const char* path, void* security = nullptr);
BOOL RemoveDirectory(const char* path);
BOOL DeleteFile(const char* path);
BOOL MoveFile(const char* from, const char* to);
BOOL CopyFile(const char* from, const char* to, BOOL failIfExists);
// Creates every missing folder of the path; TRUE when the folder exists afterwards.
BOOL CreateFolderPath(const char* path);
// _access with mode 0 (exists), 2 (writable), 4 (readable), 6 (both); 0 on success, -1 otherwise.
int _access(const char* path, int mode);
DWORD GetCurrentDirectory(DWORD size, char* buffer);
BOOL SetCurrentDirectory(const char* path);
DWORD GetTempPath(DWORD size, char* buffer);
