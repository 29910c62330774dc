/*
 * Runs a client socket through Create, Connect, Send and ReadData, and Disconnect, after StartWSA
 * has succeeded. Connect starts a thread that makes the TCP connection, collects incoming bytes in
 * m_Buffer under m_csLock and posts news to the owner window. m_nState tells how far the socket
 * has come, while m_nThreadState both asks the thread to stop and reports its end. Disconnect and
 * StopReceiveThread wait for that thread, so they must not be called from it.
 */
#include "CESocket.h"

#include "SectionLock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<bool> g_bWSAStarted {false};

constexpr int kReceiveSize = 1024;
constexpr int kMaxEmptyReads = 100;

}  // namespace

BOOL StartWSA() {
    if (g_bWSAStarted) return TRUE;
    WSADATA data {};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return FALSE;
    // WSAStartup can succeed with an older version than asked for. It still counts as a start, so
    // it needs its WSACleanup.
    if (data.wVersion != MAKEWORD(2, 2)) {
        WSACleanup();
        return FALSE;
    }
    g_bWSAStarted = true;
    return TRUE;
}

void CloseWSA() {
    // The exchange lets only one caller see true, so repeated calls clean up once.
    if (g_bWSAStarted.exchange(false)) WSACleanup();
}

CCESocket::CCESocket() { InitializeCriticalSection(&m_csLock); }

CCESocket::~CCESocket() {
    Disconnect();
    StopReceiveThread();
    // Last, because the receive thread enters this section in Append and must have ended by now.
    DeleteCriticalSection(&m_csLock);
}

bool CCESocket::Create(int type, CWnd* owner) {
    // A socket still held has to be released with Disconnect before another can be created.
    if (!g_bWSAStarted || m_hSocket != INVALID_SOCKET || (type != SOCKET_TCP && type != SOCKET_UDP)) return false;
    // A socket created again after a disconnect: its old thread has ended, its handle goes.
    StopReceiveThread();
    SOCKET s = socket(AF_INET, type == SOCKET_TCP ? SOCK_STREAM : SOCK_DGRAM,
                      type == SOCKET_TCP ? IPPROTO_TCP : IPPROTO_UDP);
    if (s == INVALID_SOCKET) return false;
    if (type == SOCKET_TCP) {
        BOOL dontLinger = TRUE;
        setsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&dontLinger), sizeof dontLinger);
        // Lingering is off, so closesocket returns at once and leaves unsent data to be delivered
        // in the background.
        linger zero {0, 0};
        setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&zero), sizeof zero);
    } else {
        // There is no remote address yet; Connect supplies one and allows sending.
        m_bSendAllowed = false;
    }
    m_pOwner = owner;
    m_hOwnerWnd = owner ? owner->GetSafeHwnd() : nullptr;
    m_nType = type;
    {
        CSectionLock lock(m_csLock);
        // Bytes left from an earlier connection must not be read as part of the new one.
        m_Buffer.Clear();
    }
    m_hSocket = s;
    m_nState = STATE_CREATED;
    return true;
}

// For TCP a true result means only that the thread is under way. The outcome arrives later as
// WM_SOCKET_STATUS, 1 for connected and 0 for failed.
bool CCESocket::Connect(const CString& host, UINT port) {
    if (!g_bWSAStarted || m_hSocket == INVALID_SOCKET) return false;
    if (m_nType == SOCKET_TCP && m_nState >= 3) return false;
    // A UDP socket in STATE_CONNECTED passes, so it can be pointed at another address without a
    // new Create; its running thread is kept.
    if (m_nType == SOCKET_UDP && m_nState >= 4) return false;
    if (port > 65535) return false;
    ULONG address = inet_addr(host);
    // INADDR_NONE is also the value of the broadcast address, so only the text tells that address
    // from a name to be looked up.
    if (address == INADDR_NONE && host != "255.255.255.255") {
        hostent* entry = gethostbyname(host);
        if (!entry || !entry->h_addr) return false;
        std::memcpy(&address, entry->h_addr, sizeof address);
    }
    std::memset(&m_RemoteAddr, 0, sizeof m_RemoteAddr);
    m_RemoteAddr.sin_family = AF_INET;
    m_RemoteAddr.sin_port = htons(static_cast<u_short>(port));
    m_RemoteAddr.sin_addr.s_addr = address;
    if (m_nType == SOCKET_UDP) m_bSendAllowed = true;
    m_nState = STATE_CONNECTED;
    if (m_nThreadState == THREAD_NONE && !StartReceiveThread()) {
        // Back to the created state, so that Connect can be tried again.
        m_nState = STATE_CREATED;
        return false;
    }
    return true;
}

void CCESocket::Disconnect() {
    // Closed first, so that the thread ending now does not report its end as news.
    m_nState = STATE_CLOSED;
    m_bSendAllowed = false;
    SOCKET s = m_hSocket;
    if (s != INVALID_SOCKET) shutdown(s, SD_BOTH);  // wakes a thread blocked on the socket
    StopReceiveThread();
    // Closed only after the thread has ended; otherwise the system could give the same handle
    // value to a new socket while the thread still used it.
    s = m_hSocket.exchange(INVALID_SOCKET);
    if (s != INVALID_SOCKET) closesocket(s);
}

int CCESocket::Send(const char* data, int len) {
    if (!g_bWSAStarted || m_nState < STATE_CONNECTED || !data || len < 1) return -1;
    const SOCKET s = m_hSocket;
    if (m_nType == SOCKET_TCP) {
        // send may take only part of the data: of 1500 bytes it may accept 1000, and the next
        // round offers the other 500. On an error the result is -1 even if some bytes went out.
        for (int sent = 0; sent < len;) {
            const int n = send(s, data + sent, len - sent, 0);
            if (n == SOCKET_ERROR) return -1;
            sent += n;
        }
        return len;
    }
    if (!m_bSendAllowed) return 0;
    for (int sent = 0; sent < len;) {
        const int n = sendto(s, data + sent, len - sent, 0, reinterpret_cast<const sockaddr*>(&m_RemoteAddr),
                             sizeof m_RemoteAddr);
        if (n == SOCKET_ERROR) return -1;
        sent += n;
    }
    // The thread may have ended by itself after repeated empty reads with m_bRead0Flag clear,
    // which leaves sending allowed; replies would then go unheard.
    if (m_nThreadState == THREAD_NONE) StartReceiveThread();
    return len;
}

int CCESocket::Send(const CString& text) { return Send(text.GetString(), text.GetLength()); }

int CCESocket::GetDataSize() {
    CSectionLock lock(m_csLock);
    return m_Buffer.iAmount();
}

int CCESocket::ReadData(BYTE* dst, int max) {
    if (!dst || max < 1) return 0;
    CSectionLock lock(m_csLock);
    const int n = m_Buffer.iAmount() < max ? m_Buffer.iAmount() : max;
    if (n > 0) {
        m_Buffer.Get(dst, n, 1);
        m_Buffer.SetSync();
    }
    return n;
}

void CCESocket::Append(const BYTE* data, int n) {
    CSectionLock lock(m_csLock);
    m_Buffer.Set(data, n);
}

void CCESocket::PostOwner(UINT message, WPARAM wParam, LPARAM lParam) {
    // Posted, not sent: the owner may be waiting in StopReceiveThread, and a thread waiting for
    // the owner in turn would lock both.
    if (m_hOwnerWnd) ::PostMessage(m_hOwnerWnd, message, wParam, lParam);
}

bool CCESocket::StartReceiveThread() {
    if (m_hRecvThread) {  // one that has ended by itself
        WaitForSingleObject(m_hRecvThread, INFINITE);
        CloseHandle(m_hRecvThread);
        m_hRecvThread = nullptr;
    }
    // Set before the thread exists, because ReceiveLoop leaves at once when it does not find
    // THREAD_RUNNING.
    m_nThreadState = THREAD_RUNNING;
    m_hRecvThread = CreateThread(nullptr, 0, &CCESocket::ReceiveThread, this, 0, nullptr);
    if (!m_hRecvThread) {
        m_nThreadState = THREAD_NONE;
        return false;
    }
    return true;
}

void CCESocket::StopReceiveThread() {
    if (!m_hRecvThread) return;
    int running = THREAD_RUNNING;
    // Only a running thread is asked to stop; a state the thread has already set while ending is
    // not overwritten.
    m_nThreadState.compare_exchange_strong(running, THREAD_STOPPING);
    bool ended = false;
    // 30 rounds of 200 ms make 6 s, longer than the 5 s select wait in ReceiveLoop, so an idle TCP
    // thread normally ends within them.
    for (int round = 0; round < 30 && !ended; ++round) ended = WaitForSingleObject(m_hRecvThread, 200) == WAIT_OBJECT_0;
    if (!ended) {
        // Never freed under a running thread: wake it by shutting the socket down, then wait.
        const SOCKET s = m_hSocket;
        if (s != INVALID_SOCKET) shutdown(s, SD_BOTH);
        WaitForSingleObject(m_hRecvThread, INFINITE);
    }
    CloseHandle(m_hRecvThread);
    m_hRecvThread = nullptr;
    m_nThreadState = THREAD_NONE;
}

DWORD CCESocket::ReceiveThread(LPVOID param) {
    static_cast<CCESocket*>(param)->ReceiveLoop();
    return 0;
}

void CCESocket::ReceiveLoop() {
    const SOCKET s = m_hSocket;
    char buffer[kReceiveSize];
    int last = 0;
    bool connected = true;
    if (m_nType == SOCKET_TCP) {
        // connect can block for long, which is why it runs here and not in Connect. A failure is
        // reported only if nobody has asked the thread to stop.
        if (connect(s, reinterpret_cast<const sockaddr*>(&m_RemoteAddr), sizeof m_RemoteAddr) == SOCKET_ERROR) {
            connected = false;
            if (m_nThreadState == THREAD_RUNNING) PostOwner(WM_SOCKET_STATUS, 0, 0);
        } else {
            PostOwner(WM_SOCKET_STATUS, 1, 0);
        }
    }
    int empty = 0;
    while (connected && m_nThreadState == THREAD_RUNNING) {
        int n = 0;
        if (m_nType == SOCKET_TCP) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(static_cast<int>(s), &readable);
            // The time limit brings the thread back to its stop check at least every 5 s on a
            // silent connection.
            timeval wait {5, 0};
            const int ready = select(0, &readable, nullptr, nullptr, &wait);
            if (m_nThreadState != THREAD_RUNNING) break;
            if (ready == 0) continue;
            n = ready < 0 ? SOCKET_ERROR : recv(s, buffer, kReceiveSize, 0);
        } else {
            sockaddr_in source {};
            int length = static_cast<int>(sizeof source);
            // This wait has no time limit, so stopping an idle UDP thread depends on the shutdown
            // of the socket.
            n = recvfrom(s, buffer, kReceiveSize, 0, reinterpret_cast<sockaddr*>(&source), &length);
            if (n > 0) {
                m_SrcAddr = source;
                m_nSrcAddrLen = length;
            }
        }
        last = n;
        if (m_nThreadState != THREAD_RUNNING) break;
        if (n == 0) {
            // Readable and nothing to read: the peer is gone once this repeats.
            if (++empty > kMaxEmptyReads) {
                if (!m_bRead0Flag) PostOwner(WM_SOCKET_STATUS, 0, 0);
                else m_bSendAllowed = false;
                break;
            }
            continue;
        }
        empty = 0;
        if (n < 0) {
            PostOwner(WM_SOCKET_STATUS, 2, 0);
            m_bSendAllowed = false;
            break;
        }
        m_bSendAllowed = true;
        // Stored before the message is posted, so the owner finds the bytes when it reacts. The
        // message counts this read only; the accumulator may hold more or, after an earlier
        // ReadData, less.
        Append(reinterpret_cast<const BYTE*>(buffer), n);
        PostOwner(WM_SOCKET_DATA, static_cast<WPARAM>(n), 0);
    }
    m_nThreadState = THREAD_STOPPING;
    // The state is 0 after Disconnect, so only an end that was not asked for that way is
    // announced.
    if (m_nState > 1) PostOwner(WM_SOCKET_THREAD_END, static_cast<WPARAM>(last), 0);
    m_nThreadState = THREAD_NONE;
}

bool CCESocket::GetLocalName(char* buf, UINT size) {
    if (!buf || size == 0) return false;
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return false;
    const hostent* entry = gethostbyname(name);
    const char* official = entry && entry->h_name ? entry->h_name : name;
    // A buffer too small for the name and its NUL fails the call; nothing is cut short.
    if (std::strlen(official) + 1 > size) return false;
    std::strcpy(buf, official);
    return true;
}

DWORD CCESocket::GetIPAddress(const char* host) {
    if (!host) {
        hostent* entry = lpGetLocoalAddress();
        if (!entry || !entry->h_addr) return 0;
        ULONG address = 0;
        std::memcpy(&address, entry->h_addr, sizeof address);
        return ntohl(address);
    }
    ULONG address = inet_addr(host);
    if (address == INADDR_NONE && std::strcmp(host, "255.255.255.255") != 0) {
        hostent* entry = gethostbyname(host);
        if (!entry || !entry->h_addr) return 0;
        std::memcpy(&address, entry->h_addr, sizeof address);
    }
    return ntohl(address);
}

u_short CCESocket::GetPortNumber(const char* service) {
    if (!service || !*service) return 0;
    // A leading digit means a number, as in "5017"; anything else is looked up as a service name,
    // and an unknown one gives 0.
    if (*service >= '0' && *service <= '9') return static_cast<u_short>(std::atoi(service));
    servent* entry = getservbyname(service, nullptr);
    return entry ? ntohs(static_cast<u_short>(entry->s_port)) : 0;
}

bool CCESocket::GetLocalAddress(char* buf, UINT size) {
    if (!buf || size == 0) return false;
    hostent* entry = lpGetLocoalAddress();
    if (!entry || !entry->h_addr) return false;
    // The bytes are in network order, so b[0] is the first number of the dotted text. The longest
    // text needs 16 bytes with its NUL.
    const auto* b = reinterpret_cast<const unsigned char*>(entry->h_addr);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    if (std::strlen(text) + 1 > size) return false;
    std::strcpy(buf, text);
    return true;
}

// The result belongs to the socket library and is overwritten by the thread's next lookup: copy
// what is needed and never free it.
hostent* CCESocket::lpGetLocoalAddress() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return nullptr;
    return gethostbyname(name);
}

bool CSockAddrIn::CreateFrom(const char* address, const char* service, int family) {
    Clear();
    const DWORD ip = CCESocket::GetIPAddress(address);
    const u_short port = CCESocket::GetPortNumber(service);
    // Only both being zero is a failure: a zero address with a port, or an address with port 0, is
    // accepted.
    if (ip == 0 && port == 0) return false;
    sin_family = static_cast<short>(family);
    sin_addr.s_addr = htonl(ip);
    sin_port = htons(port);
    return true;
}
