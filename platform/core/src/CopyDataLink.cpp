/*
 * Carries a message number, a 64-bit value and a block of bytes between two programs of one user
 * over Unix sockets, and brings a 64-bit result back. A title is turned into a socket path, which
 * Listener binds and Send connects to. On the receiving side, Accept yields a descriptor, Pump
 * gathers the request from a descriptor until it is Ready, and Answer then writes the result. Both
 * ends check the user of their peer before the exchange. Sockets are non-blocking, so waiting is
 * done by poll or short sleeps against a deadline.
 */
#include "CopyDataLink.h"

#include "Module.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace platform::link {

namespace {

constexpr char kRequestMagic[4] = {'W', 'M', 'C', 'D'};
constexpr char kAnswerMagic[4] = {'W', 'M', 'C', 'A'};
constexpr DWORD kVersion = 1;
// Field offsets are magic 0, version 4, message 8, a zero filler 12, dwData 16 and payload size
// 24. That makes 28 bytes, with the payload right behind them. Pump reads by these offsets and
// Send writes in this order, so both must change together.
constexpr size_t kHeaderSize = 4 + 4 + 4 + 4 + 8 + 4;
constexpr size_t kAnswerSize = 4 + 8;

// Writes the low byte first whatever the byte order of the machine, so the value 1 in 4 bytes
// becomes 01 00 00 00.
void PutLe(std::string& out, ULONGLONG v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
ULONGLONG GetLe(const char* p, int bytes) {
    ULONGLONG v = 0;
    // Starts at the highest byte and shifts down to the lowest. The unsigned cast keeps bytes from
    // 0x80 up from being sign-extended over the bits already gathered.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// A folder that only its owner, this user, can use.
bool PrivateFolder(const std::string& dir) {
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st{};
    // lstat does not follow links, so a symbolic link in the folder's place is refused even if it
    // points to a good folder.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

bool SameUser(int fd) {
    struct ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::geteuid();
}

bool Address(const CString& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path must be shorter than sun_path, so that the zeroed buffer still ends the copied name
    // with a zero.
    if (path.IsEmpty() || static_cast<size_t>(path.GetLength()) >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.GetString(), static_cast<size_t>(path.GetLength()));
    return true;
}

// Connects without waiting. 1: connected; 0: nobody listens; -1: a listener whose queue is full.
int ConnectTo(const CString& path, int* fdOut) {
    *fdOut = -1;
    sockaddr_un addr;
    if (!Address(path, addr)) return 0;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return 0;
    // A connect still in progress also counts as connected here; Send looks at SO_ERROR afterwards
    // to learn how it ended.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 || errno == EINPROGRESS) {
        *fdOut = fd;
        return 1;
    }
    // Saved before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    // On a Unix socket, a non-blocking connect reports EAGAIN when the listener's backlog is full,
    // which proves that somebody is listening.
    return err == EAGAIN ? -1 : 0;
}

// Holds the folder's lock while listeners are made and removed, so that two programs never
// both take a title or remove each other's socket.
class FolderLock {
public:
    explicit FolderLock(const CString& folder) {
        m_fd = ::open((folder + ".lock").GetString(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // Waits until other holders are done. Closing the descriptor in the destructor gives the
        // lock back, so the lock lasts as long as the object's scope.
        if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
    }
    ~FolderLock() {
        if (m_fd >= 0) ::close(m_fd);
    }

private:
    int m_fd = -1;
};

using Clock = std::chrono::steady_clock;

// Past deadlines give 0, because a negative timeout would make poll wait without end.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace

// Gives the folder with a trailing slash, ready for a name to be appended, or an empty string if
// either folder can't be made private.
CString SocketFolder() {
    std::string base = platform::RuntimeDir().str();
    if (base.empty()) return CString();
    if (base.back() != '/') base += '/';
    // The runtime folder itself is private to the user (the platform's, or one of ours).
    if (!PrivateFolder(base.substr(0, base.size() - 1))) return CString();
    std::string dir = base + "windows";
    if (!PrivateFolder(dir)) return CString();
    return CString(dir + "/");
}

// Letters, digits, dot, underscore and hyphen stay, and other bytes become a percent sign with two
// hex digits, so "A B" gives "w-A%20B". The percent sign is escaped too, which keeps different
// titles from sharing an escaped name.
CString SocketPathForTitle(const char* title) {
    std::string t = title ? title : "";
    std::string name = "w-";
    for (unsigned char c : t) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
            c == '-') {
            name += static_cast<char>(c);
        } else {
            char b[4];
            std::snprintf(b, sizeof b, "%%%02X", c);
            name += b;
        }
    }
    std::string folder = SocketFolder().str();
    if (folder.empty()) return CString();
    // A name that would not fit a socket address is replaced by a hash of fixed length, 18
    // characters with its prefix. The "h-" prefix keeps it apart from the "w-" names.
    if (folder.size() + name.size() >= sizeof(sockaddr_un{}.sun_path)) {
        // FNV-1a of the title: the same name for every program of the user.
        unsigned long long h = 1469598103934665603ull;
        for (unsigned char c : t) {
            h ^= c;
            h *= 1099511628211ull;
        }
        char b[24];
        std::snprintf(b, sizeof b, "h-%016llx", h);
        name = b;
    }
    return CString(folder + name);
}

// Claims the title, or returns false if another program holds it. The lock covers the check, the
// removal of a stale socket and the bind, since otherwise two programs could both find the same
// stale socket and one would delete the other's new one.
bool Listener::Listen(const char* title) {
    Close();
    CString folder = SocketFolder();
    CString path = SocketPathForTitle(title);
    sockaddr_un addr;
    if (folder.IsEmpty() || !Address(path, addr)) return false;
    FolderLock lock(folder);
    struct stat st{};
    if (::lstat(path, &st) == 0) {
        if (!S_ISSOCK(st.st_mode)) return false;
        int fd = -1;
        int live = ConnectTo(path, &fd);
        if (fd >= 0) ::close(fd);
        // A full queue (-1) counts as live just as a connection (1) does; a result of 0 lets the
        // socket be removed.
        if (live != 0) return false;
        ::unlink(path);  // left by a program that ended without closing it
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    // The lstat after bind records the inode of the socket just made, which Close needs later to
    // recognise it.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
        ::lstat(path, &st) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_inode = st.st_ino;
    return true;
}

void Listener::Close() {
    if (m_fd < 0) return;
    CString folder = SocketFolder();
    {
        FolderLock lock(folder);
        struct stat st{};
        // The path may by now belong to another program's socket, so it is removed only while its
        // inode is still the one recorded by Listen.
        if (::lstat(m_path, &st) == 0 && st.st_ino == m_inode) ::unlink(m_path);
    }
    ::close(m_fd);
    m_fd = -1;
    m_path.Empty();
    m_inode = 0;
}

// Returns a descriptor the caller must close, or -1 when nobody is waiting. Connections from other
// users are closed and skipped, so one of them can't hide the next one in the queue.
int Listener::Accept() {
    while (m_fd >= 0) {
        int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return -1;
        }
        if (SameUser(fd)) return fd;
        ::close(fd);
    }
    return -1;
}

Connection::~Connection() {
    if (m_fd >= 0) ::close(m_fd);
}

// Reads until the request is complete or the socket has no more data. NeedMore means calling again
// once the socket is readable, as the partial bytes stay in m_in. After Ready, further calls
// return at once without reading.
Connection::State Connection::Pump() {
    if (m_ready) return State::Ready;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            m_in.append(buf, static_cast<size_t>(n));
            // The header is checked as soon as its 28 bytes are there, so a wrong or oversized
            // request ends before its whole payload has been gathered.
            if (m_in.size() >= kHeaderSize) {
                const char* p = m_in.data();
                if (std::memcmp(p, kRequestMagic, 4) != 0 || GetLe(p + 4, 4) != kVersion) return State::Closed;
                ULONGLONG size = GetLe(p + 24, 4);
                if (size > kMaxCopyDataBytes) return State::Closed;
                // With a size of 5 the request is complete at 33 bytes. Bytes beyond that are
                // dropped, as a connection carries a single request.
                if (m_in.size() >= kHeaderSize + size) {
                    m_request.message = static_cast<DWORD>(GetLe(p + 8, 4));
                    m_request.dwData = GetLe(p + 16, 8);
                    m_request.bytes = m_in.substr(kHeaderSize, static_cast<size_t>(size));
                    m_in.clear();
                    m_ready = true;
                    return State::Ready;
                }
            }
            continue;
        }
        if (n == 0) return State::Closed;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? State::NeedMore : State::Closed;
    }
}

// Sends 12 bytes, the magic and the result, and waits up to about a second in total if the peer's
// buffer is full. MSG_NOSIGNAL turns a vanished peer into a false return instead of a SIGPIPE that
// could end the program.
bool Connection::Answer(LONGLONG result) {
    std::string out(kAnswerMagic, 4);
    PutLe(out, static_cast<ULONGLONG>(result), 8);
    size_t done = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(1000);
    while (done < out.size()) {
        ssize_t n = ::send(m_fd, out.data() + done, out.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && MsLeft(deadline) > 0) {
            pollfd p{m_fd, POLLOUT, 0};
            ::poll(&p, 1, MsLeft(deadline));
            continue;
        }
        return false;
    }
    return true;
}

bool Probe(const char* title) {
    int fd = -1;
    int live = ConnectTo(SocketPathForTitle(title), &fd);
    if (fd >= 0) ::close(fd);
    return live != 0;
}

// One deadline is shared by connecting, sending and waiting for the answer. The result is set to 0
// first, so it holds a defined value on failures too.
SendStatus Send(const char* title, DWORD message, ULONGLONG dwData, const void* data, DWORD size, DWORD timeoutMs,
                LONGLONG* result, const std::function<void()>& whileWaiting) {
    if (result) *result = 0;
    if (size > kMaxCopyDataBytes || (size && !data)) return SendStatus::TooLarge;
    CString path = SocketPathForTitle(title);
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Each wait lasts at most 10 ms, so whileWaiting keeps being called even when the socket stays
    // quiet.
    auto wait = [&](int fd, short events) {
        if (whileWaiting) whileWaiting();
        pollfd p{fd, events, 0};
        return ::poll(&p, 1, std::min(10, MsLeft(deadline)));
    };

    int fd = -1;
    for (;;) {
        int live = ConnectTo(path, &fd);
        if (live == 1) break;
        if (live == 0) return SendStatus::NoListener;
        if (MsLeft(deadline) == 0) return SendStatus::Timeout;  // its queue stayed full
        if (whileWaiting) whileWaiting();
        ::usleep(2000);
    }
    // Closes the descriptor on each return path below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // A non-blocking connect may still be completing.
    while (MsLeft(deadline) > 0) {
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) break;
        if (err && err != EINPROGRESS) return SendStatus::NoListener;
        wait(fd, POLLOUT);
    }
    // Checked before the frame is sent, so the payload does not reach another user's program.
    if (!SameUser(fd)) return SendStatus::NoListener;

    std::string frame(kRequestMagic, 4);
    PutLe(frame, kVersion, 4);
    PutLe(frame, message, 4);
    PutLe(frame, 0, 4);
    PutLe(frame, dwData, 8);
    PutLe(frame, size, 4);
    if (size) frame.append(static_cast<const char*>(data), size);
    size_t sent = 0;
    while (sent < frame.size()) {
        ssize_t n = ::send(fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (MsLeft(deadline) == 0) return SendStatus::Timeout;
            wait(fd, POLLOUT);
            continue;
        }
        return SendStatus::Broken;
    }

    std::string answer;
    while (answer.size() < kAnswerSize) {
        char buf[kAnswerSize];
        ssize_t n = ::recv(fd, buf, kAnswerSize - answer.size(), 0);
        if (n > 0) {
            answer.append(buf, static_cast<size_t>(n));
            continue;
        }
        if (n == 0) return SendStatus::Broken;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return SendStatus::Broken;
        // The request has been sent in full by now, so a timeout here does not mean that the
        // listener left it unhandled.
        if (MsLeft(deadline) == 0) return SendStatus::Timeout;
        wait(fd, POLLIN);
    }
    if (std::memcmp(answer.data(), kAnswerMagic, 4) != 0) return SendStatus::Broken;
    // The cast brings the sign back: -1 travels as eight FF bytes.
    if (result) *result = static_cast<LONGLONG>(GetLe(answer.data() + 4, 8));
    return SendStatus::Ok;
}

}  // namespace platform::link
