// The platform's socket calls over the POSIX side (SocketsPosix.cpp).
#include "Sockets.h"

#include "SocketsPosix.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace net = platform::net;

namespace {
// Implements the Winsock-style calls by checking arguments here and passing plain descriptors to
// the net:: functions, which do the system calls. A call first needs a successful WSAStartup where
// it checks the count, then finds its socket in a shared table. Most socket calls take a Held for
// their whole body, so a closesocket from another thread cannot free the descriptor number under
// them. Sockets enter the table in socket and accept and leave it in closesocket or in the last
// call to finish. Errors go to the calling thread's last error, and look-up results live in
// thread-local records.
std::atomic<int> g_startups{0};

bool Started() {
    if (g_startups.load() > 0) return true;
    WSASetLastError(WSANOTINITIALISED);
    return false;
}

// The descriptor of a socket, or -1 (with WSANOTSOCK or WSANOTINITIALISED set).
int Fd(SOCKET s) {
    if (!Started()) return -1;
    // The range is checked before the cast because SOCKET can hold values an int cannot. Without
    // the check a large value could be cut down to the number of some other open descriptor.
    if (s == INVALID_SOCKET || s > static_cast<SOCKET>(INT_MAX)) {
        WSASetLastError(WSAENOTSOCK);
        return -1;
    }
    return static_cast<int>(s);
}

// The open sockets and the calls running on each. Closing a socket that a call of another thread
// is inside shuts it down (which ends that call) and leaves the descriptor to the last such call
// to close on its way out, so that its number cannot pass to another socket or file while a call
// still uses it.
struct SocketUse {
    // Counts the Enter calls not yet matched by Leave. While it is above zero, closesocket must
    // not close the descriptor.
    int calls = 0;
    // Once set it stays set until the entry is erased. Enter and a second closesocket both refuse
    // the socket from then on, so the count can only fall.
    bool closing = false;
};
// Guards g_sockets and the fields of its entries. It is held for bookkeeping and for the short
// Wake in closesocket, not while a call waits on the network.
std::mutex g_socketsLock;
std::unordered_map<int, SocketUse> g_sockets;

void Register(int fd) {
    std::lock_guard<std::mutex> lock(g_socketsLock);
    // Assigning a fresh entry starts the socket with no calls and not closing. No older entry is
    // lost, since the closing paths erase theirs before the system can hand the number out again.
    g_sockets[fd] = SocketUse{};
}

// Enters a call on an open socket: its descriptor, or -1 with the socket error set.
int Enter(SOCKET s) {
    int fd = Fd(s);
    if (fd < 0) return -1;
    std::lock_guard<std::mutex> lock(g_socketsLock);
    auto it = g_sockets.find(fd);
    // A descriptor that was not registered here, such as an ordinary file's, is refused just like
    // a closed socket.
    if (it == g_sockets.end() || it->second.closing) {
        WSASetLastError(WSAENOTSOCK);
        return -1;
    }
    ++it->second.calls;
    return fd;
}

// Ends one call begun by Enter. With two calls inside a closing socket, the first Leave brings the
// count from 2 to 1 and returns; the second brings it to 0, erases the entry and closes the
// descriptor. If the socket is not closing, a count of 0 just leaves it open and idle.
void Leave(int fd) {
    {
        std::lock_guard<std::mutex> lock(g_socketsLock);
        auto it = g_sockets.find(fd);
        if (it == g_sockets.end() || --it->second.calls > 0 || !it->second.closing) return;
        // The entry goes before the descriptor is closed. In the other order, another thread could
        // be given the same number by the system and register it, and this erase would then remove
        // the new socket's entry.
        g_sockets.erase(it);
    }
    // The call's own result stays the thread's socket error.
    int error = WSAGetLastError();
    // Closing happens outside the lock, and exactly one thread gets here, since only the call that
    // brought the count to zero goes past the test above.
    net::Close(fd);
    WSASetLastError(error);
}

// One call's hold on a socket.
class Held {
public:
    explicit Held(SOCKET s) : fd_(Enter(s)) {}
    ~Held() {
        // A failed Enter counted nothing, so there is nothing to undo for -1.
        if (fd_ >= 0) Leave(fd_);
    }
    // A copy would leave twice for one Enter and bring the count down too early.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Lets a call set the error and return SOCKET_ERROR in one statement.
int Error(int wsaError) {
    WSASetLastError(wsaError);
    return SOCKET_ERROR;
}

// An IPv4 address argument: at least 16 bytes of family AF_INET.
bool GoodAddress(const sockaddr* a, int length) {
    if (!a || length < static_cast<int>(sizeof(sockaddr_in))) {
        WSASetLastError(WSAEFAULT);
        return false;
    }
    if (a->sa_family != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return false;
    }
    return true;
}

// Hands a 16-byte address out to a caller's buffer of *length bytes.
bool GiveAddress(const sockaddr_in& a, sockaddr* out, int* length) {
    // A caller that passes no buffer does not want the address, which counts as success. Callers
    // for which the buffer is required test for null themselves beforehand.
    if (!out) return true;
    if (!length || *length < static_cast<int>(sizeof a)) {
        WSASetLastError(WSAEFAULT);
        return false;
    }
    std::memcpy(out, &a, sizeof a);
    *length = sizeof a;
    return true;
}

// Reads an option value of varying size. Four bytes or more are taken as an int; a shorter value
// gives its first byte, without sign, so a single byte 0xFF becomes 255 and not -1. A null pointer
// or a length below 1 fails and leaves v unchanged.
bool IntValue(const char* value, int length, int& v) {
    if (!value || length < 1) return false;
    if (length >= static_cast<int>(sizeof(int))) std::memcpy(&v, value, sizeof v);
    else v = static_cast<unsigned char>(value[0]);  // a one-byte BOOL
    return true;
}

// Translates the platform's level and name into the neutral Option, since the numeric values
// differ between the two sides. The result is meaningful only when true is returned: for
// IPPROTO_TCP, option is written before the name is tested.
bool IntOption(int level, int name, net::Option& option) {
    if (level == IPPROTO_TCP) {
        option = net::Option::NoDelay;
        return name == TCP_NODELAY;
    }
    if (level != SOL_SOCKET) return false;
    switch (name) {
    case SO_REUSEADDR: option = net::Option::ReuseAddr; return true;
    case SO_BROADCAST: option = net::Option::Broadcast; return true;
    case SO_KEEPALIVE: option = net::Option::KeepAlive; return true;
    case SO_DONTROUTE: option = net::Option::DontRoute; return true;
    case SO_OOBINLINE: option = net::Option::OobInline; return true;
    case SO_RCVBUF: option = net::Option::RcvBuf; return true;
    case SO_SNDBUF: option = net::Option::SndBuf; return true;
    case SO_ERROR: option = net::Option::Error; return true;
    case SO_TYPE: option = net::Option::Type; return true;
    case SO_ACCEPTCONN: option = net::Option::AcceptConn; return true;
    default: return false;
    }
}

// Owns the memory that a returned hostent points into. The entry holds raw pointers to the name,
// the list and the addresses, so they must be set again whenever those containers change.
struct HostRecord {
    hostent entry{};
    std::string name;
    std::vector<ULONG> addresses;
    std::vector<char*> list;
    char* aliases[1] = {nullptr};
};
// One record per thread: a result stays valid until the same thread's next successful
// gethostbyname, and other threads cannot overwrite it.
thread_local HostRecord t_host;

struct ServiceRecord {
    servent entry{};
    std::string name, protocol;
    char* aliases[1] = {nullptr};
};
// As with t_host, the returned servent points into this record and lasts until the thread's next
// successful look-up.
thread_local ServiceRecord t_service;

thread_local char t_dotted[16];
}  // namespace

int WSAStartup(WORD versionRequested, LPWSADATA data) {
    if (!data) return WSAEFAULT;
    // The major version is in the low byte and the minor in the high byte, so 0x0202 asks for 2.2
    // and 0x0101 for 1.1.
    BYTE major = LOBYTE(versionRequested), minor = HIBYTE(versionRequested);
    std::memset(data, 0, sizeof *data);
    data->wHighVersion = MAKEWORD(2, 2);
    // Versions below 1.1 are refused. The data is still filled with 2.2 so the caller can see what
    // is offered, but the start-up is not counted and needs no WSACleanup.
    if (major < 1 || (major == 1 && minor < 1)) {
        data->wVersion = MAKEWORD(2, 2);
        return WSAVERNOTSUPPORTED;
    }
    // A request above 2.2 is brought down to it, so 3.0 yields 2.2, while 1.1 or 2.0 is granted as
    // asked.
    data->wVersion = (major > 2 || (major == 2 && minor > 2)) ? MAKEWORD(2, 2) : versionRequested;
    std::strcpy(data->szDescription, "Sockets 2.2 on POSIX");
    std::strcpy(data->szSystemStatus, "Running");
    ++g_startups;
    return 0;
}

int WSACleanup() {
    int n = g_startups.load();
    // Takes one start-up off without ever going below zero. A failed exchange reloads n, so the
    // test runs again on the current count; a successful one leaves n at the old, positive value,
    // which the return below reads as success.
    while (n > 0 && !g_startups.compare_exchange_weak(n, n - 1)) {
    }
    return n > 0 ? 0 : Error(WSANOTINITIALISED);
}

// The socket error is the thread's ordinary last error. The POSIX side writes it through
// SetLastError, so both sides share one slot.
int WSAGetLastError() { return static_cast<int>(GetLastError()); }

void WSASetLastError(int error) { SetLastError(static_cast<DWORD>(error)); }

SOCKET socket(int af, int type, int protocol) {
    if (!Started()) return INVALID_SOCKET;
    if (af != AF_INET) {
        WSASetLastError(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    int fd = net::Socket(type, protocol);
    // The POSIX side has already set the error, here and wherever else a net:: call returns a
    // failure.
    if (fd < 0) return INVALID_SOCKET;
    Register(fd);
    return static_cast<SOCKET>(fd);
}

int bind(SOCKET s, const sockaddr* name, int nameLength) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0 || !GoodAddress(name, nameLength)) return SOCKET_ERROR;
    return net::Bind(fd, name);
}

int listen(SOCKET s, int backlog) {
    Held held(s);
    int fd = held.fd();
    return fd < 0 ? SOCKET_ERROR : net::Listen(fd, backlog);
}

SOCKET accept(SOCKET s, sockaddr* address, int* addressLength) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return INVALID_SOCKET;
    // The buffer is checked before the connection is taken. Failing afterwards would lose a
    // connection already removed from the queue.
    if (address && (!addressLength || *addressLength < static_cast<int>(sizeof(sockaddr_in)))) {
        WSASetLastError(WSAEFAULT);
        return INVALID_SOCKET;
    }
    sockaddr_in peer{};
    int accepted = net::Accept(fd, &peer);
    if (accepted < 0) return INVALID_SOCKET;
    // Must come before the number is returned, as Enter refuses descriptors that are not in the
    // table.
    Register(accepted);
    GiveAddress(peer, address, addressLength);
    return static_cast<SOCKET>(accepted);
}

int connect(SOCKET s, const sockaddr* name, int nameLength) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0 || !GoodAddress(name, nameLength)) return SOCKET_ERROR;
    return net::Connect(fd, name);
}

int send(SOCKET s, const char* buffer, int length, int flags) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    // A null buffer is allowed with length 0, which lets an empty datagram be sent.
    if (length < 0 || (!buffer && length > 0)) return Error(WSAEFAULT);
    return net::Send(fd, buffer, length, flags, nullptr);
}

int recv(SOCKET s, char* buffer, int length, int flags) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    if (length < 0 || (!buffer && length > 0)) return Error(WSAEFAULT);
    return net::Receive(fd, buffer, length, flags, nullptr);
}

int sendto(SOCKET s, const char* buffer, int length, int flags, const sockaddr* to, int toLength) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    if (length < 0 || (!buffer && length > 0)) return Error(WSAEFAULT);
    if (to && !GoodAddress(to, toLength)) return SOCKET_ERROR;
    return net::Send(fd, buffer, length, flags, to);
}

int recvfrom(SOCKET s, char* buffer, int length, int flags, sockaddr* from, int* fromLength) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    if (length < 0 || (!buffer && length > 0)) return Error(WSAEFAULT);
    // Checked before receiving, because a datagram taken from the queue could not be put back.
    if (from && (!fromLength || *fromLength < static_cast<int>(sizeof(sockaddr_in)))) return Error(WSAEFAULT);
    sockaddr_in source{};
    int n = net::Receive(fd, buffer, length, flags, &source);
    // A datagram too long for the buffer fails with WSAEMSGSIZE but still has a sender, which
    // Receive has filled in by then. The last error is read only when n is negative, since success
    // does not reset it.
    if (from && (n >= 0 || WSAGetLastError() == WSAEMSGSIZE)) GiveAddress(source, from, fromLength);
    return n;
}

int shutdown(SOCKET s, int how) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    if (how < SD_RECEIVE || how > SD_BOTH) return Error(WSAEINVAL);
    return net::Shutdown(fd, how);
}

int closesocket(SOCKET s) {
    // Uses Fd and not Held: a hold of its own would count as a running call, and the socket would
    // always look busy.
    int fd = Fd(s);
    if (fd < 0) return SOCKET_ERROR;
    {
        std::lock_guard<std::mutex> lock(g_socketsLock);
        auto it = g_sockets.find(fd);
        if (it == g_sockets.end() || it->second.closing) return Error(WSAENOTSOCK);
        if (it->second.calls > 0) {
            // The caller gets success at once, and the last Leave does the actual close. Wake runs
            // under the lock so that the last call cannot close the descriptor between the mark
            // and the shutdown.
            it->second.closing = true;
            net::Wake(fd);
            return 0;
        }
        g_sockets.erase(it);
    }
    return net::Close(fd);
}

int ioctlsocket(SOCKET s, LONG command, u_long* argument) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    if (!argument) return Error(WSAEFAULT);
    if (command == FIONBIO) return net::SetNonBlocking(fd, *argument != 0);
    if (command == FIONREAD) {
        int count = 0;
        // Counts into a local, so the caller's argument is untouched on failure.
        if (net::QueuedBytes(fd, count) != 0) return SOCKET_ERROR;
        *argument = static_cast<u_long>(count);
        return 0;
    }
    return Error(WSAEINVAL);
}

int setsockopt(SOCKET s, int level, int name, const char* value, int length) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    int v = 0;
    if (!IntValue(value, length, v)) return Error(WSAEFAULT);
    if (level == SOL_SOCKET) {
        switch (name) {
        case SO_LINGER: {
            if (length < static_cast<int>(sizeof(linger))) return Error(WSAEFAULT);
            // The platform's linger has 16-bit fields, unlike the system's, so its values are
            // passed on separately and not as a struct.
            linger l;
            std::memcpy(&l, value, sizeof l);
            return net::SetLinger(fd, l.l_onoff != 0, l.l_linger);
        }
        case SO_DONTLINGER: {
            // Turning "don't linger" off lingers with the time-out set before.
            bool on = false;
            int seconds = 0;
            if (net::GetLinger(fd, on, seconds) != 0) return SOCKET_ERROR;
            // The option is the reverse of lingering: v of 1 switches lingering off, v of 0
            // switches it on.
            return net::SetLinger(fd, v == 0, seconds);
        }
        case SO_RCVTIMEO:
        case SO_SNDTIMEO:
            return net::SetTimeout(fd, name == SO_RCVTIMEO, static_cast<DWORD>(v));
        case SO_DEBUG:
            // Accepted without effect, so callers that set it do not fail.
            return 0;
        case SO_ERROR:
        case SO_TYPE:
        case SO_ACCEPTCONN:
            return Error(WSAENOPROTOOPT);  // read-only
        default:
            break;
        }
    }
    net::Option option;
    if (!IntOption(level, name, option)) return Error(WSAENOPROTOOPT);
    return net::SetOption(fd, option, v);
}

int getsockopt(SOCKET s, int level, int name, char* value, int* length) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    if (!value || !length) return Error(WSAEFAULT);
    int v = 0;
    // Handled before the int size check because its result is a linger struct with a size check of
    // its own.
    if (level == SOL_SOCKET && name == SO_LINGER) {
        if (*length < static_cast<int>(sizeof(linger))) return Error(WSAEFAULT);
        bool on = false;
        int seconds = 0;
        if (net::GetLinger(fd, on, seconds) != 0) return SOCKET_ERROR;
        linger l{static_cast<u_short>(on ? 1 : 0), static_cast<u_short>(seconds)};
        std::memcpy(value, &l, sizeof l);
        *length = sizeof l;
        return 0;
    }
    if (*length < static_cast<int>(sizeof(int))) return Error(WSAEFAULT);
    if (level == SOL_SOCKET && name == SO_DONTLINGER) {
        bool on = false;
        int seconds = 0;
        if (net::GetLinger(fd, on, seconds) != 0) return SOCKET_ERROR;
        v = on ? 0 : 1;
    } else if (level == SOL_SOCKET && (name == SO_RCVTIMEO || name == SO_SNDTIMEO)) {
        DWORD ms = 0;
        if (net::GetTimeout(fd, name == SO_RCVTIMEO, ms) != 0) return SOCKET_ERROR;
        v = static_cast<int>(ms);
    } else {
        net::Option option;
        if (!IntOption(level, name, option)) return Error(WSAENOPROTOOPT);
        if (net::GetOption(fd, option, v) != 0) return SOCKET_ERROR;
        // The system reports a pending errno here, so it is translated: ECONNREFUSED becomes
        // WSAECONNREFUSED, and 0 stays 0.
        if (option == net::Option::Error) v = net::WsaFromErrno(v);
    }
    std::memcpy(value, &v, sizeof v);
    *length = sizeof v;
    return 0;
}

int getsockname(SOCKET s, sockaddr* name, int* nameLength) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    // Needed here because GiveAddress takes a null buffer as success.
    if (!name) return Error(WSAEFAULT);
    sockaddr_in a{};
    if (net::LocalAddress(fd, &a) != 0) return SOCKET_ERROR;
    return GiveAddress(a, name, nameLength) ? 0 : SOCKET_ERROR;
}

int getpeername(SOCKET s, sockaddr* name, int* nameLength) {
    Held held(s);
    int fd = held.fd();
    if (fd < 0) return SOCKET_ERROR;
    if (!name) return Error(WSAEFAULT);
    sockaddr_in a{};
    if (net::PeerAddress(fd, &a) != 0) return SOCKET_ERROR;
    return GiveAddress(a, name, nameLength) ? 0 : SOCKET_ERROR;
}

int WinsockSelect(int, fd_set* readSet, fd_set* writeSet, fd_set* exceptSet, const timeval* timeout) {
    if (!Started()) return SOCKET_ERROR;
    // Every socket of the sets is held for the wait.
    std::vector<int> held;
    bool good = true;
    // Walks descriptor numbers and not the sets one by one, so a socket present in several sets is
    // entered once and left once. The first bad socket ends the scan with the error Enter has set.
    for (int fd = 0; fd < FD_SETSIZE && good; ++fd) {
        if ((readSet && FD_ISSET(fd, readSet)) || (writeSet && FD_ISSET(fd, writeSet)) ||
            (exceptSet && FD_ISSET(fd, exceptSet))) {
            good = Enter(static_cast<SOCKET>(fd)) >= 0;
            if (good) held.push_back(fd);
        }
    }
    int result = good ? net::Select(readSet, writeSet, exceptSet, timeout) : SOCKET_ERROR;
    // Runs after failure too, giving back the holds taken before the bad socket was met.
    for (int fd : held) Leave(fd);
    return result;
}

ULONG inet_addr(const char* text) {
    ULONG a = INADDR_NONE;
    return net::ParseIPv4(text, a) ? a : INADDR_NONE;
}

char* inet_ntoa(in_addr address) {
    net::FormatIPv4(address.s_addr, t_dotted);
    return t_dotted;
}

hostent* gethostbyname(const char* name) {
    if (!Started()) return nullptr;
    HostRecord& h = t_host;
    std::string official;
    std::vector<ULONG> addresses;
    // Resolves into locals, so a failed look-up leaves the thread's previous record intact.
    if (int error = net::ResolveIPv4(name, official, addresses)) {
        WSASetLastError(error);
        return nullptr;
    }
    h.name = official;
    h.addresses = addresses;
    h.list.clear();
    // The pointers refer to elements of h.addresses, so the list is built only after that vector
    // has its final content. Two addresses give two pointers and the closing null.
    for (ULONG& a : h.addresses) h.list.push_back(reinterpret_cast<char*>(&a));
    h.list.push_back(nullptr);
    h.entry.h_name = h.name.data();
    h.entry.h_aliases = h.aliases;
    h.entry.h_addrtype = AF_INET;
    h.entry.h_length = 4;
    h.entry.h_addr_list = h.list.data();
    return &h.entry;
}

servent* getservbyname(const char* name, const char* protocol) {
    if (!Started()) return nullptr;
    ServiceRecord& s = t_service;
    WORD port = 0;
    if (int error = net::LookUpService(name, protocol, s.name, port, s.protocol)) {
        WSASetLastError(error);
        return nullptr;
    }
    s.entry.s_name = s.name.data();
    s.entry.s_aliases = s.aliases;
    // The port stays in network byte order, and the cast keeps its 16 bits even when the result is
    // negative.
    s.entry.s_port = static_cast<short>(port);
    s.entry.s_proto = s.protocol.data();
    return &s.entry;
}
