#include "SerialPort.h"

#include "CommPortSetup.h"
#include "ErrorBoxQueue.h"
#include "SectionLock.h"

#include <algorithm>
#include <cstdio>

namespace {

// How often a monitor thread with a full accumulator looks whether the owner has made room.
constexpr int kFullWaitMs = 5;

HANDLE NewManualEvent() { return CreateEvent(nullptr, TRUE, FALSE, nullptr); }

}  // namespace

CSerialPort::CSerialPort() { InitializeCriticalSection(&m_csCommunicationSync); }

CSerialPort::~CSerialPort() {
    vClosePort();
    for (HANDLE h : {m_hShutdownEvent, m_hWriteEvent, m_ov.hEvent, m_ovRead.hEvent, m_ovWrite.hEvent})
        if (h) CloseHandle(h);
    if (m_pErrorWnd && m_pErrorWnd->m_hWnd) m_pErrorWnd->DestroyWindow();
    DeleteCriticalSection(&m_csCommunicationSync);
}

BOOL CSerialPort::InitPort(CWnd* owner, UINT port, UINT baud, char parity, UINT dataBits, UINT stopBits,
                           DWORD eventMask, UINT /*writeBufferSize*/) {
    // A port opened again first lets its thread end and its device go.
    if (m_hThread || m_hComm != INVALID_HANDLE_VALUE) vClosePort();
    m_bDeviceLost = false;

    if (!m_hShutdownEvent) {
        m_ov.hEvent = NewManualEvent();
        m_ovRead.hEvent = NewManualEvent();
        m_ovWrite.hEvent = NewManualEvent();
        m_hWriteEvent = NewManualEvent();
        m_hShutdownEvent = NewManualEvent();
    }
    for (HANDLE h : {m_ov.hEvent, m_ovRead.hEvent, m_ovWrite.hEvent, m_hWriteEvent, m_hShutdownEvent}) ResetEvent(h);
    m_hEventArray[0] = m_hShutdownEvent;
    m_hEventArray[1] = m_ov.hEvent;
    m_hEventArray[2] = m_hWriteEvent;

    m_pOwner = owner;
    m_hOwnerWnd = owner ? owner->GetSafeHwnd() : nullptr;
    m_nPortNr = port;
    m_dwCommEvents = eventMask;
    if (!m_pErrorWnd && AfxIsUiThread()) {
        m_pErrorWnd = std::make_unique<CErrorBoxQueue>();
        m_pErrorWnd->CreateHidden();
    }

    const char* failed = nullptr;
    DWORD failedCode = 0;
    {
        CSectionLock lock(m_csCommunicationSync);
        HANDLE h = platform::OpenCommPort(port, baud, parity, dataBits, stopBits, eventMask, m_CommTimeouts, m_dcb,
                                          failed);
        if (h == INVALID_HANDLE_VALUE) return FALSE;
        m_hComm = h;
        if (failed) failedCode = GetLastError();
    }
    if (failed) {
        SetLastError(failedCode);
        ProcessErrorMessage(failed);
    }
    return TRUE;
}

BOOL CSerialPort::StartMonitoring() {
    if (m_hComm == INVALID_HANDLE_VALUE) return FALSE;
    if (m_hThread) {
        if (WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT) return TRUE;
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    ResetEvent(m_hShutdownEvent);
    m_bStop = FALSE;
    m_bThreadAlive = TRUE;  // so that a wait right after the start does not see a dead port
    m_hThread = CreateThread(nullptr, 0, &CSerialPort::CommThread, this, 0, nullptr);
    if (!m_hThread) {
        m_bThreadAlive = FALSE;
        return FALSE;
    }
    return TRUE;
}

void CSerialPort::vClosePort() {
    m_bStop = TRUE;
    if (m_hThread) {
        for (int round = 0; round < 10; ++round) {
            m_bStop = TRUE;
            SetEvent(m_hShutdownEvent);
            if (WaitForSingleObject(m_hThread, 500) == WAIT_OBJECT_0) break;
        }
    }
    bool closed = false;
    {
        CSectionLock lock(m_csCommunicationSync);
        if (m_hComm != INVALID_HANDLE_VALUE) {
            CloseHandle(m_hComm);  // also ends whatever a slow thread still has pending
            m_hComm = INVALID_HANDLE_VALUE;
            closed = true;
        }
    }
    // The object may be freed right after this call: the thread must have ended first.
    if (m_hThread) {
        WaitForSingleObject(m_hThread, INFINITE);
        CloseHandle(m_hThread);
        m_hThread = nullptr;
    }
    m_bThreadAlive = FALSE;
    if (closed) Sleep(300);
    EmptyQueue();
    m_dwLastGroup = m_dwDroppedGroup = 0;
    m_pOwner = nullptr;
    m_hOwnerWnd = nullptr;
}

BOOL CSerialPort::bWaitWriteBufferEmpty() {
    for (int check = 0; check < 25; ++check) {
        if (!m_bThreadAlive) return FALSE;
        if (nQueuedPackets() == 0) return TRUE;
        Sleep(300);
    }
    return FALSE;
}

INT_PTR CSerialPort::nQueuedPackets() {
    CSectionLock lock(m_csCommunicationSync);
    return m_WriteQueue.GetSize();
}

CNOutUnknown::RETURN CSerialPort::eReadFrame() {
    CSectionLock lock(m_csCommunicationSync);
    return m_NOut.Read();
}

void CSerialPort::ProcessErrorMessage(const char* call) {
    const DWORD code = GetLastError();
    char text[200];
    std::snprintf(text, sizeof text, "WARNING:  %s Failed with the following error: \n%s\nPort: %d\n", call,
                  platform::SystemErrorText(code), static_cast<int>(m_nPortNr));
    if (AfxIsUiThread()) CErrorBoxQueue::ShowNow(text);
    else if (m_pErrorWnd && m_pErrorWnd->m_hWnd) m_pErrorWnd->Queue(text);
}

void CSerialPort::Post(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_hOwnerWnd) ::PostMessage(m_hOwnerWnd, message, wParam, lParam);
}

bool CSerialPort::Pause(int ms) {
    if (ms <= 0) return true;
    return WaitForSingleObject(m_hShutdownEvent, static_cast<DWORD>(ms)) != WAIT_OBJECT_0;
}

void CSerialPort::EmptyQueue() {
    CSectionLock lock(m_csCommunicationSync);
    m_WriteQueue.vRemoveAll();
}

DWORD CSerialPort::CommThread(LPVOID param) {
    CSerialPort* port = static_cast<CSerialPort*>(param);
    port->m_bThreadAlive = TRUE;
    port->m_bStop = FALSE;
    port->m_bCommWaitPending = false;
    port->m_bRxWaiting = false;
    PurgeComm(port->m_hComm, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR);
    bool reported = false;  // a failing wait shows its box once

    static const std::pair<DWORD, UINT> kNotices[] = {
        {EV_CTS, WM_PORT_CTS}, {EV_RXFLAG, WM_PORT_RXFLAG}, {EV_BREAK, WM_PORT_BREAK},
        {EV_ERR, WM_PORT_ERROR}, {EV_RING, WM_PORT_RING}};

    for (;;) {
        // A wait still pending from an earlier round is kept: asking again would be refused and
        // would clear the event of the pending one.
        if (!port->m_bCommWaitPending) {
            if (WaitCommEvent(port->m_hComm, &port->m_dwEventResult, &port->m_ov)) {
                reported = false;
                COMSTAT status {};
                DWORD errors = 0;
                ClearCommError(port->m_hComm, &errors, &status);
                if (status.cbInQue == 0) {
                    if (WaitForSingleObject(port->m_hShutdownEvent, 0) == WAIT_OBJECT_0) break;
                    continue;
                }
            } else {
                const DWORD error = GetLastError();
                if (error == ERROR_IO_PENDING) {
                    port->m_bCommWaitPending = true;
                    reported = false;
                } else if (error != ERROR_INVALID_PARAMETER) {
                    // A closed handle ends the thread quietly; any other failure shows its box once,
                    // not on every retry.
                    if (error != ERROR_INVALID_HANDLE && !reported) port->ProcessErrorMessage("WaitCommEvent()");
                    reported = true;
                    // A device that went away (unplugged) never comes back on this handle: the
                    // thread ends, writes fail quietly, and opening the port again starts afresh.
                    if (error == ERROR_GEN_FAILURE || error == ERROR_INVALID_HANDLE) {
                        port->m_bDeviceLost = error == ERROR_GEN_FAILURE;
                        break;
                    }
                    // A port that refuses to wait would spin: pause, and leave on a stop request.
                    if (!port->Pause(100) || port->m_bStop) break;
                    continue;
                }
            }
        }

        const DWORD which =
            WaitForMultipleObjects(3, port->m_hEventArray, FALSE, port->m_bRxWaiting ? kFullWaitMs : INFINITE);
        if (which == WAIT_TIMEOUT) {
            port->ReceiveChar();
        } else if (which == WAIT_OBJECT_0 + 1) {
            port->m_bCommWaitPending = false;
            DWORD mask = 0;
            GetCommMask(port->m_hComm, &mask);
            // The messages follow the mask that was set, not the event that occurred.
            for (const auto& [bit, message] : kNotices)
                if (mask & bit) port->Post(message, 0, static_cast<LPARAM>(port->m_nPortNr));
            if (mask & EV_RXCHAR) port->ReceiveChar();
            // Received data arrives all the time; queued writes must not wait for a gap in it.
            if (WaitForSingleObject(port->m_hWriteEvent, 0) == WAIT_OBJECT_0) port->WriteChar();
        } else if (which == WAIT_OBJECT_0 + 2) {
            port->WriteChar();
        } else {
            break;  // shutdown, or the wait itself failed
        }
    }

    port->m_dwLastGroup = 0;
    port->m_dwDroppedGroup = 0;
    port->EmptyQueue();
    port->m_bThreadAlive = FALSE;
    return THREAD_EXIT_CODE;
}

void CSerialPort::ReceiveChar() {
    while (!m_bStop) {
        DWORD got = 0;
        bool full = false;
        {
            CSectionLock lock(m_csCommunicationSync);
            COMSTAT status {};
            DWORD errors = 0;
            m_bRxWaiting = false;
            if (!ClearCommError(m_hComm, &errors, &status) || status.cbInQue == 0) return;
            // The recogniser's accumulator empties itself on a chunk that does not fit: read only
            // what it has room for now, and let the owner make room for the rest.
            const int room = m_NOut.iFreeInRxBuf();
            full = room <= 0;
            const DWORD want = full ? 0 : std::min<DWORD>(status.cbInQue, static_cast<DWORD>(room));
            std::unique_ptr<BYTE[]> buffer(new BYTE[want ? want : 1]);
            if (!full && !ReadFile(m_hComm, buffer.get(), want, &got, &m_ovRead)) {
                got = 0;
                if (GetLastError() != ERROR_IO_PENDING) {
                    ProcessErrorMessage("ReadFile()");
                } else {
                    HANDLE waits[2] = {m_ovRead.hEvent, m_hShutdownEvent};
                    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
                        CancelIo(m_hComm);
                        return;
                    }
                    if (!GetOverlappedResult(m_hComm, &m_ovRead, &got, FALSE)) {
                        got = 0;
                        ProcessErrorMessage("GetOverlappedResults() in ReadFile()");
                    }
                }
            }
            if (got > 0) m_NOut.Set(buffer.get(), static_cast<int>(got));
        }
        if (full) {
            // The owner reads frames on the messages already posted; the monitor loop comes back
            // for the rest soon, serving writes in between.
            m_bRxWaiting = true;
            return;
        }
        if (got == 0) return;
        Post(WM_PORT_DATA_ARRIVED, got, static_cast<LPARAM>(m_nPortNr));
    }
}

void CSerialPort::WriteChar() {
    ResetEvent(m_hWriteEvent);
    for (;;) {
        CSerialWrite* packet = nullptr;
        {
            CSectionLock lock(m_csCommunicationSync);
            while (m_WriteQueue.GetSize() > 0) {
                auto* head = static_cast<CSerialWrite*>(m_WriteQueue[0]);
                const DWORD group = head->m_dwGroup;
                if (group >= GROUP_FIRST && group != m_dwLastGroup) {
                    // A group that reaches the head of a long queue is dropped whole; one already
                    // being written is finished.
                    bool drop = group == m_dwDroppedGroup;
                    if (!drop && m_WriteQueue.GetSize() > DROP_QUEUE_LENGTH) {
                        m_dwDroppedGroup = group;
                        drop = true;
                    }
                    if (drop) {
                        delete head;
                        m_WriteQueue.RemoveAt(0);
                        continue;
                    }
                }
                packet = head;
                break;
            }
            if (!packet) return;
        }

        BOOL ok = TRUE;
        DWORD sent = 0;
        if (packet->m_dwLength > 0) {
            m_ovWrite.Offset = 0;
            m_ovWrite.OffsetHigh = 0;
            ok = WriteFile(m_hComm, packet->m_pData, packet->m_dwLength, &sent, &m_ovWrite);
            if (!ok) {
                if (GetLastError() == ERROR_IO_PENDING) {
                    HANDLE waits[2] = {m_hShutdownEvent, m_ovWrite.hEvent};
                    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) {
                        CancelIo(m_hComm);
                        return;
                    }
                    ok = GetOverlappedResult(m_hComm, &m_ovWrite, &sent, FALSE);
                } else {
                    Post(WM_PORT_WRITE_FAILED, m_nPortNr, reinterpret_cast<LPARAM>(this));
                }
            }
        }

        const int pause = packet->m_nPause;
        const DWORD group = packet->m_dwGroup;
        if (!ok) {
            {
                CSectionLock lock(m_csCommunicationSync);
                m_WriteQueue.vRemoveAll();
                m_dwDroppedGroup = 0;
                m_dwLastGroup = group;
            }
            Pause(pause);
            return;
        }
        if (!Pause(pause)) return;
        CSectionLock lock(m_csCommunicationSync);
        m_dwLastGroup = group;
        if (m_WriteQueue.GetSize() > 0 && m_WriteQueue[0] == packet) {
            delete packet;
            m_WriteQueue.RemoveAt(0);
        }
    }
}
