// Whole-file replacement through a locked temporary beside the target.
#include "FileReplacement.h"
#include "Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kTag[] = ".~tmp";        // <target>.~tmpXXXXXX
constexpr char kOldDocTag[] = ".~save";  // <target>.~save<pid>, of earlier document saves
constexpr size_t kRandomChars = 6;

// "a/b.txt" gives "a" and "b.txt", "b.txt" gives "." and "b.txt", "/b.txt" gives "/" and "b.txt".
// A path ending in a slash gives an empty name.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// For the name "a.txt" this accepts "a.txt.~tmpAb3dE9" and "a.txt.~save123", but not "a.txt.~save"
// or a tag followed by the wrong number of characters.
bool IsTemporaryOf(const char* entry, const std::string& name) {
    size_t n = name.size();
    if (std::strncmp(entry, name.c_str(), n) != 0) return false;
    const char* rest = entry + n;
    // sizeof counts the terminating zero, hence the - 1: 5 characters of tag plus 6 random ones
    // make 11.
    if (std::strncmp(rest, kTag, sizeof kTag - 1) == 0) return std::strlen(rest) == sizeof kTag - 1 + kRandomChars;
    if (std::strncmp(rest, kOldDocTag, sizeof kOldDocTag - 1) == 0) {
        const char* digits = rest + sizeof kOldDocTag - 1;
        if (!*digits) return false;
        for (; *digits; ++digits)
            if (*digits < '0' || *digits > '9') return false;
        return true;
    }
    return false;
}

// A temporary nobody holds locked belongs to a writer that has gone (a lock ends with its process).
void RemoveStaleTemporaries(const std::string& target) {
    std::string folder, name;
    SplitPath(target, folder, name);
    if (name.empty()) return;
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return;
    // On success the DIR owns dirFd and closedir closes it; only when fdopendir fails must it be
    // closed by hand.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (dirent* e = ::readdir(dir)) {
        if (!IsTemporaryOf(e->d_name, name)) continue;
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from hanging on a FIFO
        // that happens to have a matching name.
        int fd = ::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        // A live writer keeps its lock until it is done, so the non-blocking attempt fails and its
        // file stays. The unlink happens with the lock held; a writer that gets the lock
        // afterwards finds through SameFile that the name is gone.
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(dirFd, e->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

bool SameFile(int fd, const std::string& path) {
    struct stat a {}, b {};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// The temporary lies in the target's own folder because rename cannot cross file systems. On
// failure m_fd keeps its unopened state, m_error tells why, and Write and Commit return false.
platform::FileReplacement::FileReplacement(const char* target) : m_target(NativePath(target)) {
    if (m_target.empty()) {
        m_error = ENOENT;
        return;
    }
    RemoveStaleTemporaries(m_target);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Built anew on each attempt, since mkostemp overwrites the X characters in place.
        std::string tmp = m_target + kTag + std::string(kRandomChars, 'X');
        int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0) {
            m_error = errno;
            return;
        }
        // Another writer's clean-up may have taken the file between its creation and the lock.
        if (::flock(fd, LOCK_EX) != 0 || !SameFile(fd, tmp)) {
            ::close(fd);
            continue;
        }
        // The umask can only be read by setting it, so it is put back at once. mkostemp creates
        // the file with mode 0600, so the mode is set here: that of an existing target, or 0666
        // less the umask, such as 0644 for 022.
        mode_t mask = ::umask(0);
        ::umask(mask);
        struct stat st {};
        ::fchmod(fd, ::stat(m_target.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
        m_fd = fd;
        m_tmp = tmp;
        return;
    }
    m_error = EAGAIN;
}

// Without a Commit the temporary is dropped and the target stays as it was. Commit resets m_fd, so
// nothing is left to do after it.
platform::FileReplacement::~FileReplacement() {
    if (m_fd < 0) return;
    ::unlink(m_tmp.c_str());
    ::close(m_fd);
}

bool platform::FileReplacement::Write(const void* data, size_t size) {
    if (m_fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t w = ::write(m_fd, p, size);
        if (w < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            return false;
        }
        // write may take only part of the data; the loop goes on with the rest.
        p += w;
        size -= static_cast<size_t>(w);
    }
    return true;
}

bool platform::FileReplacement::Commit() {
    if (m_fd < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the target's name on
    // incomplete contents.
    bool ok = ::fsync(m_fd) == 0 && std::rename(m_tmp.c_str(), m_target.c_str()) == 0;
    if (!ok) {
        // Saved before the unlink, which may change errno.
        m_error = errno;
        ::unlink(m_tmp.c_str());
    } else {
        // The rename itself reaches the disk with the folder.
        std::string folder, name;
        SplitPath(m_target, folder, name);
        int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    // Closing releases the lock only now, when the temporary is gone under its name.
    ::close(m_fd);
    // Ends the object's use: later calls to Write and Commit return false.
    m_fd = -1;
    return ok;
}

bool platform::WriteFileAtomically(const char* path, const std::string& bytes) {
    int error = 0;
    {
        FileReplacement file(path);
        if (file.IsOpen() && file.Write(bytes.data(), bytes.size()) && file.Commit()) return true;
        // Kept outside the block because the destructor's unlink and close may change errno, which
        // the caller reads after a false result.
        error = file.Error();
    }
    errno = error;
    return false;
}
