// CCESocket: a TCP or UDP client socket with its own receive thread. Received bytes are appended
// to the socket's accumulator and announced to the owner window with WM_SOCKET_DATA; the owner
// takes them out with ReadData. The receive thread is always stopped cooperatively: asked to
// stop, woken by shutting the socket down, and waited for before the socket is closed or freed.
#pragma once

#include "NBuffer.h"
#include "PlatformUi.h"
#include "SockAddrIn.h"
#include "Sockets.h"
#include "Sync.h"

#include <atomic>

constexpr UINT WM_SOCKET_DATA = 1065;        // wParam: bytes received; lParam: 0 or the server object
constexpr UINT WM_SOCKET_THREAD_END = 1066;  // wParam: the last receive result
constexpr UINT WM_SOCKET_STATUS = 1068;      // wParam: 0 connect failed or peer closed, 1 connected, 2 receive error
constexpr UINT WM_SERVER_STATUS = 2049;      // wParam: 0 client accepted, 1 accept failed, 2 connection lost

// Starts the socket library (version 2.2) once for the module; FALSE when it cannot be started.
BOOL StartWSA();
void CloseWSA();

class CCESocket {
public:
    enum { SOCKET_TCP = 1, SOCKET_UDP = 2 };
    enum { STATE_CLOSED = 0, STATE_CREATED = 2, STATE_CONNECTED = 3 };
    enum { THREAD_NONE = 0, THREAD_STOPPING = 1, THREAD_RUNNING = 2 };

    CCESocket();
    virtual ~CCESocket();
    CCESocket(const CCESocket&) = delete;
    CCESocket& operator=(const CCESocket&) = delete;

    bool Create(int type, CWnd* owner);
    // A dotted address or a host name; starts the receive thread (a TCP socket connects in it).
    bool Connect(const CString& host, UINT port);
    // Stops the receive thread, shuts the socket down and closes it.
    void Disconnect();
    // -1 without library, before Connect, without data; UDP: 0 while sending is not allowed.
    int Send(const char* data, int len);
    int Send(const CString& text);

    int GetDataSize();
    // Takes up to max received bytes out of the accumulator; returns how many.
    int ReadData(BYTE* dst, int max);
    int GetSocketState() const { return m_nState.load(); }
    int GetSocketType() const { return m_nType; }
    void vSetRead0Flag(BOOL on) { m_bRead0Flag = on; }

    static bool GetLocalName(char* buf, UINT size);
    // Host order; null is this host; 0 for a name that does not resolve.
    static DWORD GetIPAddress(const char* host);
    static u_short GetPortNumber(const char* service);
    static bool GetLocalAddress(char* buf, UINT size);
    static hostent* lpGetLocoalAddress();

    CWnd* m_pOwner = nullptr;
    std::atomic<SOCKET> m_hSocket {INVALID_SOCKET};
    int m_nType = SOCKET_TCP;
    std::atomic<BOOL> m_bRead0Flag {FALSE};
    std::atomic<int> m_nState {STATE_CLOSED};
    sockaddr_in m_RemoteAddr {};
    sockaddr_in m_SrcAddr {};
    int m_nSrcAddrLen = static_cast<int>(sizeof(sockaddr_in));
    std::atomic<bool> m_bSendAllowed {false};
    HANDLE m_hRecvThread = nullptr;
    std::atomic<int> m_nThreadState {THREAD_NONE};
    CnBuffer m_Buffer;
    CString m_strText;

protected:
    static DWORD ReceiveThread(LPVOID param);
    void ReceiveLoop();
    bool StartReceiveThread();
    void StopReceiveThread();
    void Append(const BYTE* data, int n);
    void PostOwner(UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hOwnerWnd = nullptr;
    CRITICAL_SECTION m_csLock;  // the accumulator, the server's client list and the handle swap
};
