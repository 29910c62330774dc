#include "SerialPort.h"

#include "CommPortSetup.h"
#include "ErrorBoxQueue.h"
#include "SectionLock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kRingMask = CSerialPort::kRingSize - 1;
constexpr DWORD kThreadExitCode = 100;
}  // namespace

CSerialPort::CSerialPort() { InitializeCriticalSection(&m_csLock); }

CSerialPort::~CSerialPort() {
    StopThread();
    {
        CSectionLock lock(m_csLock);
        if (m_hPort) CloseHandle(m_hPort);
        m_hPort = nullptr;
    }
    for (HANDLE h : {m_hShutdown, m_hWrite, m_hDrained, m_overlapped.hEvent, m_readOverlapped.hEvent,
                     m_writeOverlapped.hEvent})
        if (h) CloseHandle(h);
    if (m_pErrorWnd && m_pErrorWnd->m_hWnd) m_pErrorWnd->DestroyWindow();
    DeleteCriticalSection(&m_csLock);
}

void CSerialPort::StopThread() {
    if (!m_hThread) return;
    m_bStop = TRUE;
    SetEvent(m_hShutdown);
    // A suspended thread cannot see the request: let it run to its end.
    if (m_bSuspended) {
        while (ResumeThread(m_hThread) > 1) {
        }
        m_bSuspended = false;
    }
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
}

void CSerialPort::ProcessErrorMessage(const char* step) {
    const DWORD code = GetLastError();
    CString text;
    text.Format("WARNING:  %s Failed with the following error: \n%s\nPort: %u\n", step,
                platform::SystemErrorText(code), m_nPort);
    if (AfxIsUiThread() || !m_pErrorWnd || !m_pErrorWnd->m_hWnd) CErrorBoxQueue::ShowNow(text);
    else m_pErrorWnd->Queue(text);
}

void CSerialPort::ReportUnlessGone(const char* step) {
    // A device that went away fails every read and write; the event wait tells the owner once.
    if (GetLastError() != ERROR_GEN_FAILURE) ProcessErrorMessage(step);
}

void CSerialPort::Post(UINT message, WPARAM wParam) {
    if (m_hOwnerWnd) ::PostMessage(m_hOwnerWnd, message, wParam, static_cast<LPARAM>(m_nPort));
}

BOOL CSerialPort::InitPort(CWnd* owner, UINT port, UINT baud, char parity, UINT dataBits, UINT stopBits,
                           DWORD eventMask, UINT writeBufSize) {
    StopThread();
    // The events are made once and reused by a later InitPort.
    if (!m_hShutdown) {
        m_overlapped.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_readOverlapped.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_writeOverlapped.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_hWrite = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_hDrained = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_hShutdown = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    }
    for (HANDLE h : {m_overlapped.hEvent, m_readOverlapped.hEvent, m_writeOverlapped.hEvent, m_hWrite, m_hDrained,
                     m_hShutdown})
        ResetEvent(h);
    m_hWaitEvents[0] = m_hShutdown;
    m_hWaitEvents[1] = m_overlapped.hEvent;
    m_hWaitEvents[2] = m_hWrite;
    m_hWaitEvents[3] = m_hDrained;
    if (!m_pErrorWnd) {
        m_pErrorWnd = std::make_unique<CErrorBoxQueue>();
        m_pErrorWnd->CreateHidden();
    }

    CSectionLock lock(m_csLock);
    m_hOwnerWnd = owner ? owner->GetSafeHwnd() : nullptr;
    m_writeBuf.assign(writeBufSize, 0);
    m_nWriteLen = 0;
    m_nPort = port;
    m_dwEventMask = eventMask;
    m_nHead = m_nTail = 0;
    m_bDeferred = false;
    m_bDeviceLost = false;
    if (m_hPort) {
        CloseHandle(m_hPort);
        m_hPort = nullptr;
    }
    const char* failed = nullptr;
    HANDLE h = platform::OpenCommPort(port, baud, parity, dataBits, stopBits, eventMask, m_timeouts, m_lineSettings,
                                      failed);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    m_hPort = h;
    if (failed) ProcessErrorMessage(failed);
    PurgeComm(m_hPort, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    return TRUE;
}

BOOL CSerialPort::StartMonitoring() {
    if (m_hThread) return TRUE;
    if (!m_hPort) return FALSE;
    ResetEvent(m_hShutdown);
    m_bStop = FALSE;
    m_hThread = CreateThread(nullptr, 0, &CSerialPort::CommThread, this, 0, nullptr);
    if (m_hThread) SetThreadPriority(m_hThread, THREAD_PRIORITY_NORMAL);
    return m_hThread != nullptr;
}

BOOL CSerialPort::SuspendMonitoring() {
    if (m_hThread && !m_bSuspended) {
        SuspendThread(m_hThread);
        m_bSuspended = true;
    }
    return TRUE;
}

void CSerialPort::WriteToPort(const void* data, int len) {
    {
        CSectionLock lock(m_csLock);
        if (len < 0 || !data) len = 0;
        if (static_cast<size_t>(len) > m_writeBuf.size()) m_writeBuf.resize(static_cast<size_t>(len));
        if (len > 0) std::memcpy(m_writeBuf.data(), data, static_cast<size_t>(len));
        m_nWriteLen = len;
    }
    if (m_hWrite) SetEvent(m_hWrite);
}

int CSerialPort::ReadBuffer(BYTE* dst) {
    bool wake = false;
    int n = 0;
    {
        CSectionLock lock(m_csLock);
        // The unread bytes in at most two pieces: to the ring's end, then from its start.
        while (m_nTail != m_nHead) {
            const int piece = (m_nHead > m_nTail ? m_nHead : kRingSize) - m_nTail;
            std::memcpy(dst + n, m_ring + m_nTail, static_cast<size_t>(piece));
            n += piece;
            m_nTail = (m_nTail + piece) & kRingMask;
        }
        wake = m_bDeferred;
    }
    dst[n] = 0;
    if (wake && m_hDrained) SetEvent(m_hDrained);
    return n;
}

DWORD CSerialPort::CommThread(LPVOID param) {
    CSerialPort* port = static_cast<CSerialPort*>(param);
    port->m_bRunning = TRUE;
    port->m_bStop = FALSE;
    // No purge here: InitPort purged the port, and bytes that arrived since belong to the stream.
    DWORD events = 0;
    bool reported = false;  // a failing wait shows its box once, not on every retry
    for (;;) {
        if (WaitCommEvent(port->m_hPort, &events, &port->m_overlapped)) {
            reported = false;
            COMSTAT comstat {};
            DWORD errors = 0;
            ClearCommError(port->m_hPort, &errors, &comstat);
            if (comstat.cbInQue == 0 && !(events & ~EV_RXCHAR)) continue;
        } else {
            const DWORD err = GetLastError();
            if (err != ERROR_IO_PENDING && err != ERROR_INVALID_PARAMETER) {
                // A device that went away (unplugged) never comes back on this handle: the thread
                // ends and the owner is told, which says so in its own words and opens the port
                // again once the device is back.
                if (err == ERROR_GEN_FAILURE && !port->m_bStop) {
                    port->m_bDeviceLost = true;
                    port->Post(WM_SERIAL_DEVICE_LOST, reinterpret_cast<WPARAM>(port));
                    break;
                }
                if (!reported) port->ProcessErrorMessage("WaitCommEvent()");
                reported = true;
                if (err == ERROR_GEN_FAILURE || err == ERROR_INVALID_HANDLE) break;
                // A port that refuses to wait would spin: pause, and leave on a stop request.
                if (WaitForSingleObject(port->m_hShutdown, 100) == WAIT_OBJECT_0 || port->m_bStop) break;
                continue;
            }
            reported = false;
        }
        const DWORD which = WaitForMultipleObjects(4, port->m_hWaitEvents, FALSE, INFINITE);
        if (which == WAIT_OBJECT_0) break;
        if (which == WAIT_OBJECT_0 + 1) {
            DWORD got = 0;
            // A wait that failed reported no events.
            if (!GetOverlappedResult(port->m_hPort, &port->m_overlapped, &got, FALSE)) events = 0;
            ResetEvent(port->m_overlapped.hEvent);
            const std::pair<DWORD, UINT> notices[] = {{EV_CTS, WM_SERIAL_CTS},
                                                      {EV_RXFLAG, WM_SERIAL_RXFLAG},
                                                      {EV_BREAK, WM_SERIAL_BREAK},
                                                      {EV_ERR, WM_SERIAL_ERROR},
                                                      {EV_RING, WM_SERIAL_RING}};
            for (const auto& [bit, message] : notices)
                if (events & bit) port->Post(message, 0);
            if (events & EV_RXCHAR) port->ReceiveChar();
        } else if (which == WAIT_OBJECT_0 + 2) {
            port->WriteChar();
        } else if (which == WAIT_OBJECT_0 + 3) {
            ResetEvent(port->m_hDrained);
            port->ReceiveChar();
        } else {
            break;  // the wait itself failed
        }
    }
    // The event wait may still be pending with `events` as its mask: end it before this frame goes,
    // or its completion would write into a stack that is no longer ours.
    CancelIo(port->m_hPort);
    port->m_bRunning = FALSE;
    return kThreadExitCode;
}

void CSerialPort::ReceiveChar() {
    while (!m_bStop) {
        DWORD got = 0;
        {
            CSectionLock lock(m_csLock);
            COMSTAT comstat {};
            DWORD errors = 0;
            m_bDeferred = false;
            if (!ClearCommError(m_hPort, &errors, &comstat) || comstat.cbInQue == 0) return;
            // Never past the ring's end, never over bytes the owner has not read: what does not
            // fit stays in the driver's queue until the owner drains the ring.
            const int room = (m_nTail - m_nHead - 1) & kRingMask;
            if (room == 0) {
                m_bDeferred = true;
                return;
            }
            const DWORD want = std::min<DWORD>(comstat.cbInQue, static_cast<DWORD>(std::min(room, kRingSize - m_nHead)));
            if (!ReadFile(m_hPort, m_ring + m_nHead, want, &got, &m_readOverlapped)) {
                if (GetLastError() != ERROR_IO_PENDING) {
                    ReportUnlessGone("ReadFile()");
                    return;
                }
                if (!GetOverlappedResult(m_hPort, &m_readOverlapped, &got, TRUE)) {
                    ReportUnlessGone("GetOverlappedResults() in ReadFile()");
                    return;
                }
            }
            m_nHead = (m_nHead + static_cast<int>(got)) & kRingMask;
        }
        if (got > 0) Post(WM_SERIAL_DATA_ARRIVED, got);
    }
}

void CSerialPort::WriteChar() {
    ResetEvent(m_hWrite);
    CSectionLock lock(m_csLock);
    if (!m_hPort || m_nWriteLen <= 0) return;
    m_writeOverlapped.Offset = 0;
    m_writeOverlapped.OffsetHigh = 0;
    // Only the output side is purged: received bytes are never thrown away by a write.
    PurgeComm(m_hPort, PURGE_TXABORT | PURGE_TXCLEAR);
    DWORD sent = 0;
    const DWORD length = static_cast<DWORD>(m_nWriteLen);
    m_nWriteLen = 0;
    if (!WriteFile(m_hPort, m_writeBuf.data(), length, &sent, &m_writeOverlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            ReportUnlessGone("WriteFile()");
            return;
        }
        if (!GetOverlappedResult(m_hPort, &m_writeOverlapped, &sent, TRUE))
            ReportUnlessGone("GetOverlappedResults() in WriteFile()");
    }
}
