// CServerSocket: a listening TCP server (one connection) or a UDP server with a list of the
// clients that have sent to it. Its server thread appends what arrives to the accumulator and
// posts WM_SOCKET_DATA with the server as lParam; StopComm stops the thread cooperatively.
#pragma once

#include "CESocket.h"

class CServerSocket : public CCESocket, public CObject {
public:
    static constexpr UINT OPTION_REUSE = 0x04;
    static constexpr UINT OPTION_BROADCAST = 0x20;

    explicit CServerSocket(CWnd* owner);
    ~CServerSocket() override;

    // Binds to m_strLocalAddr (empty: this host's first address) and the service's port.
    bool CreateSocket(const char* service, int type, UINT options);
    bool IsBroadcast() const { return m_bBroadcast; }
    bool WatchComm();
    virtual void Run();
    void StopComm();
    // 0 on time-out (0xFFFFFFFF waits without limit), 0xFFFFFFFF when nothing could be read.
    DWORD ReadComm(BYTE* buf, DWORD len, DWORD timeoutMs);
    DWORD WriteComm(const char* buf, DWORD len, DWORD timeoutMs);
    DWORD WriteComm(const char* buf, DWORD len, DWORD timeoutMs, const CSockAddrIn& to);
    void vAddClient(const CSockAddrIn& addr);
    // The port the server is bound to (host order), 0 when it is not.
    u_short GetLocalPort();
    // The client list and the last peer as the server thread keeps them (read under the lock).
    INT_PTR nGetClientCount();
    CSockAddrIn GetClient(INT_PTR i);  // a null address outside the list
    CSockAddrIn GetPeerAddr();

    int m_nThreadId = -1;
    CArray<CSockAddrIn, const CSockAddrIn&> m_Clients;
    CByteArray m_ClientFlags;  // 0 for a live client
    CString m_strLocalAddr;
    CSockAddrIn m_PeerAddr;
    bool m_bBroadcast = false;
    HANDLE m_hServerThread = nullptr;

protected:
    static DWORD ServerThread(LPVOID param);
    // Waits for the socket to become readable or writable; the select result.
    int Ready(bool write, DWORD timeoutMs);
    bool Datagrams() const { return m_nType == SOCKET_UDP || m_bBroadcast; }
    DWORD SendToClients(const char* buf, DWORD len, const CSockAddrIn* only);

    std::atomic<bool> m_bStopServer {false};
};
