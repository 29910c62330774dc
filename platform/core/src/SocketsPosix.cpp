// The POSIX side of the socket layer. This file must not include Sockets.h: the platform's
// socket names and the system's are the same names.
#include "SocketsPosix.h"

#include "Errors.h"
#include "SocketErrors.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace net = platform::net;

namespace {
// Carries out the socket work with the system's own calls and translates the results into the
// platform's terms. Addresses arrive as untyped 16-byte blocks and are copied into a local
// sockaddr_in, so the caller's memory need not have the system's type or alignment. Most functions
// return -1 on failure through Fail, which stores the translated errno as the thread's last error;
// the two name look-ups return the error code instead. Sends and receives fail through
// FailTransfer, which also tells a time-out from a call that would block. No state is kept here
// between calls.
sockaddr_in FromBytes(const void* address) {
    sockaddr_in a{};
    std::memcpy(&a, address, sizeof a);
    return a;
}

// A blocking call that ran out of its SO_RCVTIMEO/SO_SNDTIMEO time is a time-out on the
// platform, not a call that would block.
int FailTransfer(int fd) {
    // Saved first, because the fcntl below may overwrite errno.
    int err = errno;
    if (err == EAGAIN || err == EWOULDBLOCK) {
        int flags = ::fcntl(fd, F_GETFL);
        // EAGAIN on a descriptor without O_NONBLOCK can only mean that the time limit ran out. If
        // the flags cannot be read, the ordinary translation is used.
        if (flags >= 0 && !(flags & O_NONBLOCK)) return net::Fail(WSAETIMEDOUT);
    }
    return net::Fail(net::WsaFromErrno(err));
}

int SocketType(int fd) {
    int type = 0;
    socklen_t n = sizeof type;
    // Returns 0 on failure, which is not SOCK_STREAM; Send then goes on to sendto, and that call
    // reports the real error.
    return ::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &n) == 0 ? type : 0;
}

// Gives the system's level and name for an option. The level starts as SOL_SOCKET, and NoDelay
// alone replaces it with IPPROTO_TCP.
bool Map(net::Option option, int& level, int& name) {
    level = SOL_SOCKET;
    switch (option) {
    case net::Option::ReuseAddr: name = SO_REUSEADDR; return true;
    case net::Option::Broadcast: name = SO_BROADCAST; return true;
    case net::Option::KeepAlive: name = SO_KEEPALIVE; return true;
    case net::Option::DontRoute: name = SO_DONTROUTE; return true;
    case net::Option::OobInline: name = SO_OOBINLINE; return true;
    case net::Option::RcvBuf: name = SO_RCVBUF; return true;
    case net::Option::SndBuf: name = SO_SNDBUF; return true;
    case net::Option::Error: name = SO_ERROR; return true;
    case net::Option::Type: name = SO_TYPE; return true;
    case net::Option::AcceptConn: name = SO_ACCEPTCONN; return true;
    case net::Option::NoDelay: level = IPPROTO_TCP; name = TCP_NODELAY; return true;
    }
    return false;
}
}  // namespace

// Several errno values can share one platform error, so the translation cannot be reversed. Values
// not listed become WSAEINVAL.
int net::WsaFromErrno(int err) {
    switch (err) {
    case 0: return 0;
    case EINTR: return WSAEINTR;
    case EBADF: case ENOTSOCK: return WSAENOTSOCK;
    case EACCES: case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EINVAL: return WSAEINVAL;
    case EMFILE: case ENFILE: return WSAEMFILE;
#if EAGAIN != EWOULDBLOCK
    // Compiled only where the two constants differ; where they are equal, a second case with the
    // same value would not compile.
    case EWOULDBLOCK:
#endif
    // EINPROGRESS is what a non-blocking connect reports while it is under way, and the platform's
    // callers expect WSAEWOULDBLOCK for that.
    case EAGAIN: case EINPROGRESS: return WSAEWOULDBLOCK;
    case EALREADY: return WSAEALREADY;
    case EDESTADDRREQ: return WSAEDESTADDRREQ;
    case EMSGSIZE: return WSAEMSGSIZE;
    case EPROTOTYPE: return WSAEPROTOTYPE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EPFNOSUPPORT: return WSAEPFNOSUPPORT;
    case EAFNOSUPPORT: return WSAEAFNOSUPPORT;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ENETRESET: return WSAENETRESET;
    case ECONNABORTED: return WSAECONNABORTED;
    // EPIPE, from writing to a connection that has ended, is reported as a reset.
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTDOWN: return WSAEHOSTDOWN;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    default: return WSAEINVAL;
    }
}

// Call it straight after the failed system call, before anything else can change errno.
int net::Fail() { return Fail(WsaFromErrno(errno)); }

int net::Fail(int wsaError) {
    SetLastError(static_cast<DWORD>(wsaError));
    return -1;
}

int net::Socket(int type, int protocol) {
    // SOCK_CLOEXEC keeps the descriptor from passing to a program started with exec.
    int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    return fd >= 0 ? fd : Fail();
}

int net::Bind(int fd, const void* address) {
    sockaddr_in a = FromBytes(address);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : Fail();
}

int net::Listen(int fd, int backlog) {
    // A backlog of 0 or below becomes 1, and a huge one, such as the largest int, becomes the
    // system's SOMAXCONN.
    return ::listen(fd, std::clamp(backlog, 1, SOMAXCONN)) == 0 ? 0 : Fail();
}

int net::Accept(int fd, void* address) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    // An accepted socket keeps the listening socket's blocking mode, as on the platform.
    int flags = ::fcntl(fd, F_GETFL);
    // accept4 sets both flags as the descriptor is created, leaving no moment in which another
    // thread's exec could inherit it. Testing flags >= 0 matters because -1 from a failed fcntl
    // has every bit set and would look non-blocking.
    int accepted = ::accept4(fd, reinterpret_cast<sockaddr*>(&a), &n,
                             SOCK_CLOEXEC | (flags >= 0 && (flags & O_NONBLOCK) ? SOCK_NONBLOCK : 0));
    if (accepted < 0) return Fail();
    // The caller's buffer must hold 16 bytes; null means the peer's address is not wanted.
    if (address) std::memcpy(address, &a, sizeof a);
    return accepted;
}

int net::Connect(int fd, const void* address) {
    sockaddr_in a = FromBytes(address);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : Fail();
}

// Only the out-of-band and don't-route flags are passed on; other bits from the caller are
// dropped. A null address means the socket's connected peer.
int net::Send(int fd, const void* data, int length, int flags, const void* to) {
    // A broken connection is an error of the call, never a signal that ends the program.
    flags = (flags & (MSG_OOB | MSG_DONTROUTE)) | MSG_NOSIGNAL;
    ssize_t n;
    // An address given for a stream socket is ignored, because the system may reject one on a
    // connected stream with EISCONN.
    if (to && SocketType(fd) != SOCK_STREAM) {
        sockaddr_in a = FromBytes(to);
        n = ::sendto(fd, data, static_cast<size_t>(length), flags, reinterpret_cast<sockaddr*>(&a), sizeof a);
    } else {
        n = ::send(fd, data, static_cast<size_t>(length), flags);
    }
    return n >= 0 ? static_cast<int>(n) : FailTransfer(fd);
}

int net::Receive(int fd, void* data, int length, int flags, void* from) {
    // Zeroed, so the caller gets a defined address even when the system supplies no sender.
    sockaddr_in a{};
    iovec io{data, static_cast<size_t>(length)};
    msghdr msg{};
    msg.msg_name = &a;
    msg.msg_namelen = sizeof a;
    msg.msg_iov = &io;
    msg.msg_iovlen = 1;
    // Uses recvmsg because msg_flags then tells whether a datagram was cut short, which the byte
    // count alone does not show.
    ssize_t n = ::recvmsg(fd, &msg, flags & (MSG_OOB | MSG_PEEK));
    if (n < 0) return FailTransfer(fd);
    // Copied before the truncation test, since recvfrom hands out the sender for a datagram that
    // was too long as well.
    if (from) std::memcpy(from, &a, sizeof a);
    // The platform fills the buffer with the start of a datagram too long for it and fails.
    if (msg.msg_flags & MSG_TRUNC) return Fail(WSAEMSGSIZE);
    return static_cast<int>(n);
}

int net::Shutdown(int fd, int how) { return ::shutdown(fd, how) == 0 ? 0 : Fail(); }

// A socket that is not connected can make shutdown fail with ENOTCONN, which is of no interest to
// a caller that only wants waiting threads released.
void net::Wake(int fd) { ::shutdown(fd, SHUT_RDWR); }

int net::Close(int fd) {
    // Shutting down first wakes a thread that is blocked on the socket, as closing does on the
    // platform; closing alone would leave it blocked.
    Wake(fd);
    return ::close(fd) == 0 ? 0 : Fail();
}

int net::SetNonBlocking(int fd, bool on) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return Fail();
    // Changes the one bit and writes the other status flags back as they were read.
    flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0 ? 0 : Fail();
}

int net::QueuedBytes(int fd, int& count) { return ::ioctl(fd, FIONREAD, &count) == 0 ? 0 : Fail(); }

int net::SetOption(int fd, Option option, int value) {
    int level, name;
    // level and name have no value until Map succeeds, so its result must be tested before they
    // are used.
    if (!Map(option, level, name)) return Fail(WSAENOPROTOOPT);
    return ::setsockopt(fd, level, name, &value, sizeof value) == 0 ? 0 : Fail();
}

int net::GetOption(int fd, Option option, int& value) {
    int level, name;
    if (!Map(option, level, name)) return Fail(WSAENOPROTOOPT);
    socklen_t n = sizeof value;
    return ::getsockopt(fd, level, name, &value, &n) == 0 ? 0 : Fail();
}

// Takes plain values because the two sides' linger structs differ; the system's has int fields.
int net::SetLinger(int fd, bool on, int seconds) {
    ::linger l{on ? 1 : 0, seconds};
    return ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0 ? 0 : Fail();
}

int net::GetLinger(int fd, bool& on, int& seconds) {
    ::linger l{};
    socklen_t n = sizeof l;
    if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &n) != 0) return Fail();
    on = l.l_onoff != 0;
    // Given out even when lingering is off, so that SO_DONTLINGER can switch it on again with the
    // stored time.
    seconds = l.l_linger;
    return 0;
}

int net::SetTimeout(int fd, bool receive, DWORD milliseconds) {
    // 1500 ms becomes 1 s and 500000 µs. The remainder keeps the microseconds below one million,
    // as the system requires, and 0 ms means no time limit.
    timeval t{static_cast<time_t>(milliseconds / 1000), static_cast<suseconds_t>((milliseconds % 1000) * 1000)};
    return ::setsockopt(fd, SOL_SOCKET, receive ? SO_RCVTIMEO : SO_SNDTIMEO, &t, sizeof t) == 0 ? 0 : Fail();
}

int net::GetTimeout(int fd, bool receive, DWORD& milliseconds) {
    timeval t{};
    socklen_t n = sizeof t;
    if (::getsockopt(fd, SOL_SOCKET, receive ? SO_RCVTIMEO : SO_SNDTIMEO, &t, &n) != 0) return Fail();
    // The reverse of SetTimeout: 1 s and 500000 µs give 1500. Any part below a millisecond is
    // dropped.
    milliseconds = static_cast<DWORD>(t.tv_sec * 1000 + t.tv_usec / 1000);
    return 0;
}

int net::LocalAddress(int fd, void* address) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return Fail();
    // address must point to 16 writable bytes; it is left alone on failure.
    std::memcpy(address, &a, sizeof a);
    return 0;
}

int net::PeerAddress(int fd, void* address) {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return Fail();
    std::memcpy(address, &a, sizeof a);
    return 0;
}

int net::Select(fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout) {
    // The platform ignores the descriptor count; it is worked out from the sets.
    int count = 0;
    for (int fd = 0; fd < FD_SETSIZE; ++fd)
        if ((readSet && FD_ISSET(fd, readSet)) || (writeSet && FD_ISSET(fd, writeSet)) ||
            (exceptSet && FD_ISSET(fd, exceptSet)))
            count = fd + 1;
    // With no socket in any set the call fails at once, even if a timeout was given, so it cannot
    // be used as a sleep.
    if (count == 0) return Fail(WSAEINVAL);
    // select overwrites the sets it is given, so the originals are kept for another attempt after
    // a signal.
    fd_set r{}, w{}, e{};
    if (readSet) r = *readSet;
    if (writeSet) w = *writeSet;
    if (exceptSet) e = *exceptSet;
    for (;;) {
        timeval t{};
        // A copy is passed because the system may change the timeout and the caller's is const. A
        // null timeout waits without limit.
        if (timeout) t = *timeout;
        int n = ::select(count, readSet, writeSet, exceptSet, timeout ? &t : nullptr);
        if (n >= 0) return n;
        if (errno != EINTR) return Fail();
        // After an error the contents of the sets cannot be relied on, so they are restored before
        // waiting again.
        if (readSet) *readSet = r;
        if (writeSet) *writeSet = w;
        if (exceptSet) *exceptSet = e;
    }
}

bool net::ParseIPv4(const char* text, ULONG& networkOrder) {
    ::in_addr a{};
    // inet_aton also takes shortened forms, so "127.1" gives 127.0.0.1. On failure networkOrder
    // keeps its old value.
    if (!text || ::inet_aton(text, &a) == 0) return false;
    networkOrder = a.s_addr;
    return true;
}

void net::FormatIPv4(ULONG networkOrder, char* out16) {
    const auto* b = reinterpret_cast<const unsigned char*>(&networkOrder);
    std::snprintf(out16, 16, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
}

int net::ResolveIPv4(const char* name, std::string& official, std::vector<ULONG>& addresses) {
    char local[256] = {};
    if (!name || !*name) {
        // A null or empty name stands for this machine. One byte is held back so that the zeroed
        // buffer always ends the text, even if a long name is cut off.
        if (::gethostname(local, sizeof local - 1) != 0) return WSANO_RECOVERY;
        name = local;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Asking for one socket type keeps the resolver from listing each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* list = nullptr;
    int r = ::getaddrinfo(name, nullptr, &hints, &list);
    switch (r) {
    case 0: break;
    case EAI_NONAME: return WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return WSATRY_AGAIN;
#ifdef EAI_NODATA
    case EAI_NODATA: return WSANO_DATA;
#endif
    case EAI_ADDRFAMILY: return WSANO_DATA;
    default: return WSANO_RECOVERY;
    }
    // The canonical name comes with the first entry only, and it must be copied before the list is
    // freed.
    official = list->ai_canonname ? list->ai_canonname : name;
    addresses.clear();
    for (addrinfo* p = list; p; p = p->ai_next) {
        ULONG a = reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
        // Drops repeated addresses while keeping the resolver's order, so the preferred address
        // stays first.
        if (std::find(addresses.begin(), addresses.end(), a) == addresses.end()) addresses.push_back(a);
    }
    ::freeaddrinfo(list);
    return addresses.empty() ? WSANO_DATA : 0;
}

int net::LookUpService(const char* name, const char* protocol, std::string& official, WORD& portNetworkOrder,
                       std::string& protocolName) {
    if (!name) return WSANO_DATA;
    servent entry{};
    servent* found = nullptr;
    char buffer[2048];
    // The call returns 0 with a null result when nothing matches, so both are tested. A null
    // protocol accepts a service of any protocol.
    if (::getservbyname_r(name, protocol, &entry, buffer, sizeof buffer, &found) != 0 || !found) return WSANO_DATA;
    // The strings found lie in the local buffer, so they are copied out before it goes out of
    // scope.
    official = found->s_name ? found->s_name : name;
    portNetworkOrder = static_cast<WORD>(found->s_port);
    protocolName = found->s_proto ? found->s_proto : "";
    return 0;
}
