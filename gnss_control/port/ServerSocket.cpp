/*
 * Serves either one TCP connection or a set of datagram clients on a locally bound socket.
 * CreateSocket has to succeed before WatchComm, because the thread works on the socket left in
 * m_hSocket. Run accepts the TCP peer if there is one, then loops over ReadComm, passing what
 * arrives to Append and posting a message to the owner. Datagram senders are remembered in
 * m_Clients as they are heard, and datagram writes go to those addresses. The thread and the
 * callers share the client list and peer address under m_csLock. StopComm waits for the thread to
 * end before it calls Disconnect.
 */
#include "ServerSocket.h"

#include "SectionLock.h"

namespace {

constexpr DWORD kNoLimit = 0xFFFFFFFF;
constexpr DWORD kFailed = 0xFFFFFFFF;
constexpr int kDatagramSize = 1024;

}  // namespace

CServerSocket::CServerSocket(CWnd* owner) {
    m_pOwner = owner;
    m_hOwnerWnd = owner ? owner->GetSafeHwnd() : nullptr;
}

CServerSocket::~CServerSocket() { StopComm(); }

// The socket stays local until every step has succeeded, so m_hSocket never holds one that is not
// bound. After the first failure, ok skips the remaining steps and the socket is closed.
bool CServerSocket::CreateSocket(const char* service, int type, UINT options) {
    if (m_hSocket != INVALID_SOCKET || (type != SOCKET_TCP && type != SOCKET_UDP)) return false;
    SOCKET s = socket(AF_INET, type == SOCKET_TCP ? SOCK_STREAM : SOCK_DGRAM,
                      type == SOCKET_TCP ? IPPROTO_TCP : IPPROTO_UDP);
    if (s == INVALID_SOCKET) return false;
    const BOOL on = TRUE;
    bool ok = true;
    if (options & OPTION_REUSE)
        ok = setsockopt(s, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on) == 0;
    m_bBroadcast = false;
    if (ok && type == SOCKET_UDP && (options & OPTION_BROADCAST)) {
        ok = setsockopt(s, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on) == 0;
        m_bBroadcast = ok;
    }
    CSockAddrIn local;
    ok = ok && local.CreateFrom(m_strLocalAddr.IsEmpty() ? nullptr : m_strLocalAddr.GetString(), service);
    ok = ok && bind(s, local, CSockAddrIn::Size()) == 0;
    if (ok && type == SOCKET_TCP) ok = listen(s, SOMAXCONN) == 0;
    if (!ok) {
        closesocket(s);
        m_bBroadcast = false;
        return false;
    }
    {
        CSectionLock lock(m_csLock);
        m_Buffer.Clear();
    }
    m_nType = type;
    m_hSocket = s;
    m_nState = STATE_CREATED;
    return true;
}

// Asks the system for the bound port, so it also gives the real number when the socket was bound
// to port 0. The result is 0 without a socket.
u_short CServerSocket::GetLocalPort() {
    const SOCKET s = m_hSocket;
    if (s == INVALID_SOCKET) return 0;
    sockaddr_in bound {};
    int length = static_cast<int>(sizeof bound);
    if (getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length) != 0) return 0;
    return ntohs(bound.sin_port);
}

INT_PTR CServerSocket::nGetClientCount() {
    CSectionLock lock(m_csLock);
    return m_Clients.GetSize();
}

CSockAddrIn CServerSocket::GetClient(INT_PTR i) {
    CSectionLock lock(m_csLock);
    // The thread may add clients, and a failed send may remove some, after the caller fetched the
    // count, so an index out of range gives a default address.
    return i >= 0 && i < m_Clients.GetSize() ? m_Clients[i] : CSockAddrIn();
}

CSockAddrIn CServerSocket::GetPeerAddr() {
    CSectionLock lock(m_csLock);
    return m_PeerAddr;
}

bool CServerSocket::WatchComm() {
    // The handle remains set until StopComm, even when Run has already returned, so a new thread
    // needs StopComm first.
    if (m_hServerThread) return true;
    m_bStopServer = false;
    DWORD id = 0;
    m_hServerThread = CreateThread(nullptr, 0, &CServerSocket::ServerThread, this, 0, &id);
    m_nThreadId = m_hServerThread ? static_cast<int>(id) : -1;
    return true;
}

DWORD CServerSocket::ServerThread(LPVOID param) {
    static_cast<CServerSocket*>(param)->Run();
    return 0;
}

void CServerSocket::Run() {
    BYTE buffer[kDatagramSize];
    const LPARAM self = reinterpret_cast<LPARAM>(this);
    // A TCP server takes one connection; datagram servers have nothing to accept.
    if (m_nType == SOCKET_TCP && !m_bBroadcast) {
        const SOCKET listening = m_hSocket;
        CSockAddrIn peer;
        int length = CSockAddrIn::Size();
        const SOCKET connection = accept(listening, peer, &length);
        if (connection == INVALID_SOCKET) {
            if (!m_bStopServer && m_hSocket != INVALID_SOCKET) PostOwner(WM_SERVER_STATUS, 1, self);
            return;
        }
        {
            CSectionLock lock(m_csLock);
            // StopComm sets the flag before it takes this lock. Either the flag is seen here and
            // the connection is closed, or the connection is already in m_hSocket when StopComm
            // shuts it down.
            if (m_bStopServer) {
                closesocket(connection);
                return;
            }
            m_hSocket = connection;
            closesocket(listening);
            m_PeerAddr = peer;
            vAddClient(peer);
        }
        PostOwner(WM_SERVER_STATUS, 0, self);
    }
    while (!m_bStopServer && m_hSocket != INVALID_SOCKET) {
        // The timeout brings the loop back to the stop flag about every 1.1 seconds when nothing
        // arrives.
        const DWORD n = ReadComm(buffer, sizeof buffer, 1100);
        if (m_bStopServer) break;
        if (n == kFailed) {
            // A failed read ends the thread, except on a broadcast socket, which keeps reading.
            if (m_bBroadcast) continue;
            PostOwner(WM_SERVER_STATUS, 2, self);
            break;
        }
        if (n == 0) continue;
        Append(buffer, static_cast<int>(n));
        PostOwner(WM_SOCKET_DATA, n, self);
    }
}

// Must not be called on the server thread, which would then wait for itself. The lock is released
// before the wait because the thread takes it too, and holding it could block both.
void CServerSocket::StopComm() {
    m_bStopServer = true;
    {
        CSectionLock lock(m_csLock);
        const SOCKET s = m_hSocket;
        if (s != INVALID_SOCKET) shutdown(s, SD_BOTH);  // wakes accept and the readiness wait
    }
    if (m_hServerThread) {
        WaitForSingleObject(m_hServerThread, INFINITE);
        CloseHandle(m_hServerThread);
        m_hServerThread = nullptr;
    }
    m_nThreadId = -1;
    Disconnect();
    CSectionLock lock(m_csLock);
    m_Clients.RemoveAll();
    m_ClientFlags.RemoveAll();
}

// Gives 1 when the socket is ready, 0 on timeout and -1 on an error or without a socket. A timeout
// of 1100 ms splits into 1 s and 100000 microseconds; kNoLimit passes a null timeout, which waits
// without end.
int CServerSocket::Ready(bool write, DWORD timeoutMs) {
    const SOCKET s = m_hSocket;
    if (s == INVALID_SOCKET) return -1;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(static_cast<int>(s), &set);
    timeval wait {static_cast<long>(timeoutMs / 1000), static_cast<long>((timeoutMs % 1000) * 1000)};
    return select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, timeoutMs == kNoLimit ? nullptr : &wait);
}

DWORD CServerSocket::ReadComm(BYTE* buf, DWORD len, DWORD timeoutMs) {
    if (!buf || len == 0) return 0;
    const int ready = Ready(false, timeoutMs);
    if (ready == 0) return 0;
    if (ready < 0) return kFailed;
    const SOCKET s = m_hSocket;
    int n;
    if (!Datagrams()) {
        n = recv(s, reinterpret_cast<char*>(buf), static_cast<int>(len), 0);
    } else {
        // One datagram, never more than the caller's buffer holds.
        CSockAddrIn source;
        int length = CSockAddrIn::Size();
        const int room = len < static_cast<DWORD>(kDatagramSize) ? static_cast<int>(len) : kDatagramSize;
        n = recvfrom(s, reinterpret_cast<char*>(buf), room, 0, source, &length);
        if (n > 0) {
            CSectionLock lock(m_csLock);
            m_PeerAddr = source;
            vAddClient(source);
        }
    }
    // A TCP peer that closes makes recv return 0, which becomes kFailed here, so that it is not
    // taken for a timeout.
    return n > 0 ? static_cast<DWORD>(n) : kFailed;
}

// Only the IP address is compared with the target, so several clients on one host but different
// ports all get the data. The result is that of the last send tried: if the first client fails and
// the second takes 40 bytes, it is 40. It is kFailed when no client matched.
DWORD CServerSocket::SendToClients(const char* buf, DWORD len, const CSockAddrIn* only) {
    CSectionLock lock(m_csLock);
    DWORD result = kFailed;
    for (INT_PTR i = 0; i < m_Clients.GetSize();) {
        const CSockAddrIn client = m_Clients[i];
        if (only && client.GetIPAddr() != only->GetIPAddr()) {
            ++i;
            continue;
        }
        const int n = sendto(m_hSocket, buf, static_cast<int>(len), 0, client, CSockAddrIn::Size());
        result = n == SOCKET_ERROR ? kFailed : static_cast<DWORD>(n);
        if (n == SOCKET_ERROR) {
            m_Clients.RemoveAt(i);
            if (i < m_ClientFlags.GetSize()) m_ClientFlags.RemoveAt(i);
            // Removal moves the next client to index i, so i must not advance.
            continue;
        }
        ++i;
    }
    return result;
}

DWORD CServerSocket::WriteComm(const char* buf, DWORD len, DWORD timeoutMs) {
    if (m_hSocket == INVALID_SOCKET || !buf || len == 0) return 0;
    if (Ready(true, timeoutMs) <= 0) return 0;
    if (!Datagrams()) {
        const int n = send(m_hSocket, buf, static_cast<int>(len), 0);
        return n == SOCKET_ERROR ? kFailed : static_cast<DWORD>(n);
    }
    return SendToClients(buf, len, nullptr);
}

DWORD CServerSocket::WriteComm(const char* buf, DWORD len, DWORD timeoutMs, const CSockAddrIn& to) {
    if (m_hSocket == INVALID_SOCKET || !buf || len == 0) return 0;
    const int ready = Ready(true, timeoutMs);
    if (ready <= 0) return 0;
    if (!Datagrams()) {
        const CSockAddrIn peer = GetPeerAddr();
        // For another address nothing is sent, and the result is the ready count from select, not
        // a number of bytes.
        if (peer.GetIPAddr() != to.GetIPAddr()) return static_cast<DWORD>(ready);
        const int n = send(m_hSocket, buf, static_cast<int>(len), 0);
        return n == SOCKET_ERROR ? kFailed : static_cast<DWORD>(n);
    }
    return SendToClients(buf, len, &to);
}

// A known address is not added twice; its flag goes back to 0. Both arrays grow together so that
// one index serves both. Callers may already hold the lock, since a critical section can be
// entered again by its own thread.
void CServerSocket::vAddClient(const CSockAddrIn& addr) {
    CSectionLock lock(m_csLock);
    for (INT_PTR i = 0; i < m_Clients.GetSize(); ++i) {
        if (m_Clients[i].IsEqual(addr)) {
            if (i < m_ClientFlags.GetSize()) m_ClientFlags[i] = 0;
            return;
        }
    }
    m_Clients.Add(addr);
    m_ClientFlags.Add(0);
}
