/*
 * Offers Windows-style file calls on top of POSIX and stdio. Caller paths go through NativePath,
 * which turns backslashes into slashes. CFile wraps one FILE stream: Open reports failure by its
 * result, while the writing and positioning calls throw CFileException. CStdioFile adds line
 * reading and line-end conversion to it. CFileFind takes a sorted snapshot of the matching names
 * and steps through it, and the free functions at the end report failure by their return value.
 */
#include "Files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

// A null path becomes an empty string, which callers treat as a missing file.
std::string platform::NativePath(const char* path) {
    std::string p(path ? path : "");
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// An empty file succeeds with empty bytes. After a read error the result is false, and bytes may
// hold the part read so far.
bool platform::ReadWholeFile(const char* path, std::string& bytes) {
    bytes.clear();
    std::FILE* fp = std::fopen(NativePath(path).c_str(), "rb");
    if (!fp) return false;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) bytes.append(buf, n);
    bool ok = !std::ferror(fp);
    std::fclose(fp);
    return ok;
}

// ---------------------------------------------------------------- CFile

CFile::CFile(const char* fileName, UINT openFlags) {
    CFileException e;
    if (!Open(fileName, openFlags, &e)) throw e;
}

CFile::~CFile() {
    if (m_fp) std::fclose(m_fp);
}

// Closes a file that is still open first, and that Close may throw. The name and flags are stored
// even when opening fails. A null error only means that the reason is not reported.
BOOL CFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    if (m_fp) Close();
    m_nOpenFlags = openFlags;
    m_strFileName = fileName;
    std::string path = platform::NativePath(fileName);
    // The low two bits select the access; a value other than modeWrite or modeReadWrite opens for
    // reading.
    int access = openFlags & 3;
    int of = access == modeWrite ? O_WRONLY : (access == modeReadWrite ? O_RDWR : O_RDONLY);
    if (openFlags & modeCreate) {
        of |= O_CREAT;
        // modeCreate empties an existing file unless modeNoTruncate is given as well.
        if (!(openFlags & modeNoTruncate)) of |= O_TRUNC;
    }
    of |= O_CLOEXEC;
    int fd = path.empty() ? -1 : ::open(path.c_str(), of, 0666);
    // errno is taken at once, before another call can change it; it matters only when fd is
    // negative.
    int err = path.empty() ? ENOENT : errno;
    if (fd >= 0) {
        struct stat st {};
        // open succeeds on a folder when only reading is asked for, so folders are turned away
        // here.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            fd = -1;
            err = EISDIR;
        }
    }
    if (fd < 0) {
        if (error) *error = CFileException(CFileException::OsErrorToCause(err), err, fileName);
        return FALSE;
    }
    // The mode has to agree with the access of fd. With fdopen, "wb" does not truncate; O_TRUNC
    // above has already decided that.
    const char* mode = access == modeWrite ? "wb" : (access == modeReadWrite ? "r+b" : "rb");
    m_fp = ::fdopen(fd, mode);
    if (!m_fp) {
        ::close(fd);
        if (error) *error = CFileException(CFileException::genericException, errno, fileName);
        return FALSE;
    }
    return TRUE;
}

// fclose writes out buffered data, so a failed write may show only here. m_fp is cleared before
// the throw to keep the destructor from closing the stream a second time.
void CFile::Close() {
    if (!m_fp) return;
    int r = std::fclose(m_fp);
    m_fp = nullptr;
    if (r != 0) throw CFileException(CFileException::OsErrorToCause(errno), errno, m_strFileName);
}

// Closes like Close but ignores errors, so it does not throw. Buffered data is still written.
void CFile::Abort() {
    if (m_fp) std::fclose(m_fp);
    m_fp = nullptr;
}

// A count below the requested one means the end of the file or an error; the result does not tell
// which.
UINT CFile::Read(void* buffer, UINT count) {
    if (!m_fp || count == 0) return 0;
    return static_cast<UINT>(std::fread(buffer, 1, count, m_fp));
}

// Zero bytes succeed even with no file open. The data goes into the stream's buffer, so a full
// disk may be reported only by a later Write, Flush or Close.
void CFile::Write(const void* buffer, UINT count) {
    if (count == 0) return;
    if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    if (std::fwrite(buffer, 1, count, m_fp) != count)
        throw CFileException(CFileException::OsErrorToCause(errno), errno, m_strFileName);
}

void CFile::Flush() {
    if (m_fp && std::fflush(m_fp) != 0)
        throw CFileException(CFileException::OsErrorToCause(errno), errno, m_strFileName);
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    // A value other than current or end counts from the start of the file.
    int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    if (::fseeko(m_fp, offset, whence) != 0)
        throw CFileException(CFileException::badSeek, errno, m_strFileName);
    return GetPosition();
}

ULONGLONG CFile::GetPosition() const {
    if (!m_fp) return 0;
    off_t p = ::ftello(m_fp);
    return p < 0 ? 0 : static_cast<ULONGLONG>(p);
}

ULONGLONG CFile::GetLength() const {
    if (!m_fp) return 0;
    // fstat sees only what has reached the system: after writing 10 bytes to a new file it could
    // still report 0 without this flush.
    std::fflush(m_fp);
    struct stat st {};
    if (::fstat(::fileno(m_fp), &st) != 0) return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (!m_fp) throw CFileException(CFileException::invalidFile, -1, m_strFileName);
    // Buffered bytes go out first; written after the cut, they could lengthen the file again.
    std::fflush(m_fp);
    if (::ftruncate(::fileno(m_fp), static_cast<off_t>(length)) != 0)
        throw CFileException(CFileException::OsErrorToCause(errno), errno, m_strFileName);
}

CString CFile::GetFileName() const {
    std::string p = platform::NativePath(m_strFileName);
    size_t s = p.rfind('/');
    return CString(s == std::string::npos ? p : p.substr(s + 1));
}

CString CFile::GetFileTitle() const {
    CString name = GetFileName();
    // Cuts at the last dot: "a.tar.gz" gives "a.tar". A leading dot counts too, so ".rc" gives an
    // empty title, unlike in CFileFind::GetFileTitle.
    int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

BOOL CFile::GetStatus(CFileStatus& status) const { return GetStatus(m_strFileName, status); }

BOOL CFile::GetStatus(const char* fileName, CFileStatus& status) {
    std::string path = platform::NativePath(fileName);
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return FALSE;
    status.m_ctime = st.st_ctime;
    status.m_mtime = st.st_mtime;
    status.m_atime = st.st_atime;
    status.m_size = static_cast<ULONGLONG>(st.st_size);
    status.m_attribute = S_ISDIR(st.st_mode) ? directory : normal;
    // Asks whether this process may write, not whether the mode bits hold a write permission.
    if (::access(path.c_str(), W_OK) != 0) status.m_attribute |= readOnly;
    // realpath allocates the result, which is freed below. When it fails, the path is stored as
    // given.
    char* full = ::realpath(path.c_str(), nullptr);
    std::strncpy(status.m_szFullName, full ? full : path.c_str(), sizeof status.m_szFullName - 1);
    std::free(full);
    return TRUE;
}

// An existing newName is replaced, whereas MoveFile refuses. The exception names oldName.
void CFile::Rename(const char* oldName, const char* newName) {
    if (std::rename(platform::NativePath(oldName).c_str(), platform::NativePath(newName).c_str()) != 0)
        throw CFileException(CFileException::OsErrorToCause(errno), errno, oldName);
}

void CFile::Remove(const char* fileName) {
    if (::unlink(platform::NativePath(fileName).c_str()) != 0)
        throw CFileException(CFileException::OsErrorToCause(errno), errno, fileName);
}

// ---------------------------------------------------------------- CStdioFile

CStdioFile::CStdioFile(const char* fileName, UINT openFlags) {
    CFileException e;
    if (!Open(fileName, openFlags, &e)) throw e;
}

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error) {
    return CFile::Open(fileName, openFlags, error);
}

void CStdioFile::WriteString(const char* text) {
    if (!text) return;
    // When Text() is false the string goes out unchanged.
    if (!Text()) {
        Write(text, static_cast<UINT>(std::strlen(text)));
        return;
    }
    // A lone line feed becomes CR LF; a CR LF already present stays as it is.
    std::string out;
    for (const char* p = text; *p; ++p) {
        // "a\nb\r\n" becomes "a\r\nb\r\n". The test for p == text keeps p[-1] from reading before
        // the string.
        if (*p == '\n' && (p == text || p[-1] != '\r')) out += '\r';
        out += *p;
    }
    Write(out.data(), static_cast<UINT>(out.size()));
}

// Returns the line without its end, whether that is LF or CR LF, and regardless of Text(). An
// empty line gives TRUE with an empty string; FALSE means that nothing more could be read. A last
// line without a line feed is still returned.
BOOL CStdioFile::ReadString(CString& line) {
    line.Empty();
    if (!m_fp) return FALSE;
    char* buf = nullptr;
    size_t cap = 0;
    ssize_t n = ::getline(&buf, &cap, m_fp);
    if (n <= 0) {
        // getline may have allocated the buffer even when it fails.
        std::free(buf);
        return FALSE;
    }
    size_t len = static_cast<size_t>(n);
    // "ab\r\n" has n = 4; the two steps bring len to 2.
    if (len && buf[len - 1] == '\n') --len;
    if (len && buf[len - 1] == '\r') --len;
    line = CString(buf, static_cast<int>(len));
    std::free(buf);
    return TRUE;
}

// Unlike the CString form, this keeps the line feed. A line longer than max - 1 characters arrives
// in pieces over several calls.
char* CStdioFile::ReadString(char* buffer, UINT max) {
    if (!m_fp || !buffer || max == 0) return nullptr;
    if (!std::fgets(buffer, static_cast<int>(max), m_fp)) return nullptr;
    size_t len = std::strlen(buffer);
    if (Text() && len >= 2 && buffer[len - 2] == '\r' && buffer[len - 1] == '\n') {
        // "ab\r\n" of length 4 becomes "ab\n".
        buffer[len - 2] = '\n';
        buffer[len - 1] = 0;
    }
    return buffer;
}

// ---------------------------------------------------------------- CFileFind

BOOL CFileFind::FindFile(const char* pattern) {
    // Drops the results of an earlier search, so a failed one leaves nothing to step through.
    Close();
    std::string p = platform::NativePath(pattern && *pattern ? pattern : "*.*");
    size_t slash = p.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : p.substr(0, slash));
    std::string mask = slash == std::string::npos ? p : p.substr(slash + 1);
    // fnmatch would demand a dot for "*.*" and miss names such as "README".
    if (mask == "*.*") mask = "*";
    m_root = CString(slash == std::string::npos ? std::string() : p.substr(0, slash));
    DIR* d = ::opendir(dir.c_str());
    if (!d) return FALSE;
    while (dirent* e = ::readdir(d)) {
        // Case is ignored. "*" also matches "." and "..", which callers can skip with IsDots.
        if (::fnmatch(mask.c_str(), e->d_name, FNM_CASEFOLD) == 0) m_names.emplace_back(e->d_name);
    }
    ::closedir(d);
    // readdir returns names in no particular order.
    std::sort(m_names.begin(), m_names.end());
    return m_names.empty() ? FALSE : TRUE;
}

// Moves to the next name and tells whether more follow it. With two names the first call selects
// name 0 and returns TRUE, the second selects name 1 and returns FALSE, so the caller must still
// handle the current entry after FALSE.
BOOL CFileFind::FindNextFile() {
    if (m_next >= m_names.size()) return FALSE;
    m_current = static_cast<long>(m_next++);
    return m_next < m_names.size() ? TRUE : FALSE;
}

void CFileFind::Close() {
    m_names.clear();
    m_next = 0;
    // -1 means no current entry; GetFileName and GetFilePath then return empty strings.
    m_current = -1;
    m_root.Empty();
}

CString CFileFind::GetFileName() const {
    return m_current < 0 ? CString() : CString(m_names[static_cast<size_t>(m_current)]);
}

CString CFileFind::GetFilePath() const {
    if (m_current < 0) return CString();
    return m_root.IsEmpty() ? GetFileName() : m_root + "/" + GetFileName();
}

CString CFileFind::GetFileTitle() const {
    CString n = GetFileName();
    int dot = n.ReverseFind('.');
    // A dot at the start does not begin an extension: ".profile" stays whole, while "a.b.c" gives
    // "a.b".
    return dot <= 0 ? n : n.Left(dot);
}

ULONGLONG CFileFind::GetLength() const {
    struct stat st {};
    return ::stat(GetFilePath().GetString(), &st) == 0 ? static_cast<ULONGLONG>(st.st_size) : 0;
}

BOOL CFileFind::IsDirectory() const {
    struct stat st {};
    return ::stat(GetFilePath().GetString(), &st) == 0 && S_ISDIR(st.st_mode);
}

BOOL CFileFind::IsDots() const {
    CString n = GetFileName();
    return n == "." || n == "..";
}

BOOL CFileFind::IsReadOnly() const { return ::access(GetFilePath().GetString(), W_OK) != 0; }

// ---------------------------------------------------------------- helpers

DWORD GetFileAttributes(const char* path) {
    struct stat st {};
    std::string p = platform::NativePath(path);
    if (p.empty() || ::stat(p.c_str(), &st) != 0) return INVALID_FILE_ATTRIBUTES;
    // A folder reports only the directory attribute, even when it is not writable.
    if (S_ISDIR(st.st_mode)) return FILE_ATTRIBUTE_DIRECTORY;
    return ::access(p.c_str(), W_OK) == 0 ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

// stat follows links, so a symbolic link to a missing file counts as absent.
BOOL PathFileExists(const char* path) { return GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES; }

// Makes one level only and returns FALSE when the folder is already there; CreateFolderPath makes
// the whole chain.
BOOL CreateDirectory(const char* path, void*) {
    return ::mkdir(platform::NativePath(path).c_str(), 0777) == 0;
}

BOOL RemoveDirectory(const char* path) { return ::rmdir(platform::NativePath(path).c_str()) == 0; }

BOOL DeleteFile(const char* path) { return ::unlink(platform::NativePath(path).c_str()) == 0; }

BOOL MoveFile(const char* from, const char* to) {
    std::string t = platform::NativePath(to);
    // rename would silently replace an existing target, so that case is refused first.
    if (PathFileExists(t.c_str())) return FALSE;
    return std::rename(platform::NativePath(from).c_str(), t.c_str()) == 0;
}

// Holds the whole file in memory, then replaces the target in one step, so a failed write leaves
// the old target intact. The mode comes from an existing target or the umask, not from the source.
BOOL CopyFile(const char* from, const char* to, BOOL failIfExists) {
    if (failIfExists && PathFileExists(to)) return FALSE;
    std::string bytes;
    if (!platform::ReadWholeFile(from, bytes)) return FALSE;
    return platform::WriteFileAtomically(to, bytes);
}

BOOL CreateFolderPath(const char* path) {
    std::string p = platform::NativePath(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty()) return FALSE;
    // Starting at 1 passes over a leading slash: "/a/b" handles "/a", then "/a/b".
    for (size_t i = 1; i <= p.size(); ++i) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            struct stat st {};
            // EEXIST is accepted because someone else may create the folder between stat and
            // mkdir.
            if (::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
                return FALSE;
        }
    }
    // The loop also passes when the name belongs to a plain file, so the result is checked to be a
    // folder.
    DWORD a = GetFileAttributes(p.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Bit 2 asks for writing and bit 4 for reading, so 6 asks for both; 0 tests only that the path
// exists.
int _access(const char* path, int mode) {
    int m = F_OK;
    if (mode & 2) m |= W_OK;
    if (mode & 4) m |= R_OK;
    return ::access(platform::NativePath(path).c_str(), m) == 0 ? 0 : -1;
}

DWORD GetCurrentDirectory(DWORD size, char* buffer) {
    char tmp[4096];
    if (!::getcwd(tmp, sizeof tmp)) return 0;
    DWORD len = static_cast<DWORD>(std::strlen(tmp));
    // Too small a buffer gets the size needed with the terminator, success the length without it.
    // For "/tmp" a size of 4 returns 5 and copies nothing, while a size of 5 returns 4.
    if (!buffer || size <= len) return len + 1;
    std::memcpy(buffer, tmp, len + 1);
    return len;
}

BOOL SetCurrentDirectory(const char* path) { return ::chdir(platform::NativePath(path).c_str()) == 0; }

DWORD GetTempPath(DWORD size, char* buffer) {
    const char* t = std::getenv("TMPDIR");
    std::string p = t && *t ? t : "/tmp";
    // The result ends in a slash so that callers can append a name. The return value follows the
    // rule of GetCurrentDirectory.
    if (p.back() != '/') p += '/';
    DWORD len = static_cast<DWORD>(p.size());
    if (!buffer || size <= len) return len + 1;
    std::memcpy(buffer, p.c_str(), len + 1);
    return len;
}
