/*
 * Runs one serial device with overlapped I/O and a single monitor thread. InitPort has to open the
 * device before StartMonitoring can start the thread, which then sleeps until a shutdown, a device
 * event or a write request wakes it. Incoming bytes go through ReceiveChar into the ring, a posted
 * message tells the owner, and ReadBuffer takes them out. Outgoing bytes wait in the write buffer
 * until WriteChar sends them. m_lock covers the buffer and the transfers, while the atomic ring
 * indices let ReadBuffer work without it.
 */
#include "SerialPort.h"

#include "CommPortSetup.h"
#include "DateTime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kRingMask = CSerialPort::kRingSize - 1;
constexpr DWORD kPurgeAll = PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT;
constexpr DWORD kThreadExitCode = 100;
}  // namespace

CSerialPort::CSerialPort() = default;

CSerialPort::~CSerialPort() {
    // The thread uses the port handle and the events, so it has to end before any of them is
    // closed.
    StopThread();
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (m_hPort) CloseHandle(m_hPort);
        m_hPort = nullptr;
    }
    for (HANDLE h : {m_hShutdown, m_hWrite, m_overlapped.hEvent, m_writeOverlapped.hEvent})
        if (h) CloseHandle(h);
}

// The flag ends the loop in ReceiveChar and the event wakes the wait in CommThread, so both are
// needed. The wait has no timeout: calling this on the monitor thread, for example from an owner
// callback, would wait for itself forever.
void CSerialPort::StopThread() {
    if (!m_hThread) return;
    m_bStop = true;
    SetEvent(m_hShutdown);
    WaitForSingleObject(m_hThread, INFINITE);
    CloseHandle(m_hThread);
    m_hThread = nullptr;
}

void CSerialPort::ReportUnlessGone(const char* step) {
    // A device that went away fails every read and write; the event wait tells the owner once.
    if (GetLastError() != ERROR_GEN_FAILURE) ProcessErrorMessage(step);
}

void CSerialPort::ProcessErrorMessage(const char* step) {
    // Read first, since later calls may overwrite the thread's last error.
    DWORD code = GetLastError();
    char text[512];
    std::snprintf(text, sizeof text, "WARNING:  %s Failed with the following error: \n%s\nPort: %u\n", step,
                  platform::SystemErrorText(code), m_nPort);
    // Several callers hold m_lock here, so the owner must not call back into a method that takes
    // it; the mutex is not recursive.
    if (m_pOwner) m_pOwner->ShowSerialError(text);
}

BOOL CSerialPort::InitPort(SerialPortOwner* owner, UINT port, UINT baud, char parity, UINT dataBits,
                           UINT stopBits, DWORD eventMask, UINT writeBufSize) {
    // Done before m_lock is taken: the thread may need that lock to finish its current transfer,
    // and waiting for it with the lock held would deadlock.
    StopThread();
    // The events are made once and reused by a later InitPort.
    if (!m_hShutdown) {
        m_overlapped.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_writeOverlapped.hEvent = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_hWrite = CreateEvent(nullptr, TRUE, FALSE, nullptr);
        m_hShutdown = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    }
    // These are manual-reset events. A shutdown event left set by StopThread would end the next
    // monitor thread at its first wait.
    for (HANDLE h : {m_overlapped.hEvent, m_writeOverlapped.hEvent, m_hWrite, m_hShutdown}) ResetEvent(h);
    // CommThread tells the events apart by these positions. When several are set the lowest index
    // is reported, so shutdown wins over traffic.
    m_hWaitEvents[0] = m_hShutdown;
    m_hWaitEvents[1] = m_overlapped.hEvent;
    m_hWaitEvents[2] = m_hWrite;

    std::lock_guard<std::mutex> lock(m_lock);
    m_pOwner = owner;
    m_writeBuf.assign(writeBufSize, 0);
    m_nWriteLen = 0;
    m_nPort = port;
    m_dwEventMask = eventMask;
    m_nHead = 0;
    m_nTail = 0;
    m_bDeviceLost = false;
    // A COM port opens for one handle at a time, so the old handle has to go before the same port
    // can be opened again.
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
    PurgeComm(m_hPort, kPurgeAll);
    return TRUE;
}

BOOL CSerialPort::StartMonitoring() {
    // Calling this again while a thread exists starts no second one and returns TRUE; without an
    // open port it returns FALSE.
    if (m_hThread || !m_hPort) return m_hThread != nullptr;
    m_bStop = false;
    m_hThread = CreateThread(nullptr, 0, &CSerialPort::CommThread, this, 0, nullptr);
    return m_hThread != nullptr;
}

void CSerialPort::SetBaud(UINT baud) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_hPort) return;
    DCB dcb {};
    if (!GetCommState(m_hPort, &dcb)) {
        ProcessErrorMessage("GetCommState()");
        return;
    }
    dcb.BaudRate = baud;
    if (!SetCommState(m_hPort, &dcb)) {
        ProcessErrorMessage("SetCommState()");
        return;
    }
    m_lineSettings = dcb;
}

void CSerialPort::WriteToPort(const void* data, int len) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (len < 0) len = 0;
        len = std::min<int>(len, static_cast<int>(m_writeBuf.size()));
        if (len > 0) std::memcpy(m_writeBuf.data(), data, static_cast<size_t>(len));
        m_nWriteLen = len;
    }
    // Signalled only once the bytes and their length are stored, and after the lock is released so
    // that WriteChar need not wait for it.
    if (m_hWrite) SetEvent(m_hWrite);
}

// The acquire load of the head pairs with the release store in ReceiveChar, so the bytes before it
// are visible. With tail 1022 and head 2 the loop copies slots 1022, 1023, 0 and 1 and returns 4.
// An empty ring gives 0 and just the zero byte.
int CSerialPort::ReadBuffer(BYTE* dst) {
    int tail = m_nTail.load(std::memory_order_relaxed);
    const int head = m_nHead.load(std::memory_order_acquire);
    int n = 0;
    while (tail != head && n < kRingSize) {
        dst[n++] = m_ring[tail];
        tail = (tail + 1) & kRingMask;
    }
    dst[n] = 0;
    m_nTail.store(tail, std::memory_order_release);
    return n;
}

DWORD CSerialPort::CommThread(LPVOID param) {
    CSerialPort* port = static_cast<CSerialPort*>(param);
    port->m_bStop = false;
    if (port->m_hPort) PurgeComm(port->m_hPort, kPurgeAll);
    DWORD events = 0;
    bool reported = false;  // a failing wait shows its box once, not on every retry
    for (;;) {
        COMSTAT comstat {};
        DWORD errors = 0;
        if (WaitCommEvent(port->m_hPort, &events, &port->m_overlapped)) {
            reported = false;
            ClearCommError(port->m_hPort, &errors, &comstat);
            if (comstat.cbInQue == 0) continue;
        } else {
            DWORD err = GetLastError();
            // Pending is the normal case. After a write wake-up the earlier event wait is still
            // outstanding, and asking for another fails with ERROR_INVALID_PARAMETER; both codes
            // go on to the wait below.
            if (err != ERROR_IO_PENDING && err != ERROR_INVALID_PARAMETER) {
                // A device that went away (unplugged) never comes back on this handle: the thread
                // ends, the owner is told (it closes the port and says so), and opening the port
                // again starts afresh.
                if (err == ERROR_GEN_FAILURE && !port->m_bStop) {
                    port->m_bDeviceLost = true;
                    if (port->m_pOwner)
                        port->m_pOwner->PostSerialMessage(WM_SERIAL_DEVICE_LOST, reinterpret_cast<WPARAM>(port),
                                                          static_cast<LPARAM>(port->m_nPort));
                    break;
                }
                if (!reported) port->ProcessErrorMessage("WaitCommEvent()");
                reported = true;
                if (port->m_bStop || err == ERROR_GEN_FAILURE || err == ERROR_INVALID_HANDLE) break;
                // A port that refuses to wait would spin: give the others a chance.
                if (WaitForSingleObject(port->m_hShutdown, 100) == WAIT_OBJECT_0) break;
                continue;
            }
            reported = false;
        }
        DWORD which = WaitForMultipleObjects(3, port->m_hWaitEvents, FALSE, INFINITE);
        if (which == WAIT_OBJECT_0) break;
        if (which == WAIT_OBJECT_0 + 1) {
            DWORD got = 0;
            // A wait that failed reported no events.
            if (!GetOverlappedResult(port->m_hPort, &port->m_overlapped, &got, FALSE)) events = 0;
            const LPARAM n = static_cast<LPARAM>(port->m_nPort);
            if (port->m_pOwner) {
                const std::pair<DWORD, UINT> notices[] = {{EV_CTS, WM_SERIAL_CTS},
                                                          {EV_RXFLAG, WM_SERIAL_RXFLAG},
                                                          {EV_BREAK, WM_SERIAL_BREAK},
                                                          {EV_ERR, WM_SERIAL_ERROR},
                                                          {EV_RING, WM_SERIAL_RING}};
                for (const auto& [bit, message] : notices)
                    if (events & bit) port->m_pOwner->PostSerialMessage(message, 0, n);
            }
            if (events & EV_RXCHAR) port->ReceiveChar();
        } else if (which == WAIT_OBJECT_0 + 2) {
            port->WriteChar();
        } else {
            break;  // the wait itself failed
        }
    }
    // The event wait may still be pending with `events` as its mask: end it before this frame goes,
    // or its completion would write into a stack that is no longer ours.
    CancelIo(port->m_hPort);
    return kThreadExitCode;
}

// Reads until the driver's queue is empty, taking the lock anew on each pass so that other callers
// can get in between.
void CSerialPort::ReceiveChar() {
    while (!m_bStop) {
        DWORD got = 0;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            COMSTAT comstat {};
            DWORD errors = 0;
            if (!ClearCommError(m_hPort, &errors, &comstat) || comstat.cbInQue == 0) return;
            const int head = m_nHead.load(std::memory_order_relaxed);
            const int tail = m_nTail.load(std::memory_order_acquire);
            // One slot stays free so that equal indices can only mean empty. With head 1000 and
            // tail 10 there is room for 33 bytes, but a read must be contiguous: the first takes
            // at most 24, up to the ring's end, the head wraps to 0, and the next pass has room
            // for 9.
            const int space = (tail - head - 1) & kRingMask;
            BYTE overflow[kRingSize];
            // A full ring drops what arrives rather than overwrite bytes the owner has not read.
            BYTE* into = space > 0 ? m_ring + head : overflow;
            DWORD want = std::min<DWORD>(comstat.cbInQue, space > 0 ? static_cast<DWORD>(std::min(space, kRingSize - head))
                                                                    : static_cast<DWORD>(kRingSize));
            if (!ReadFile(m_hPort, into, want, &got, &m_overlapped)) {
                if (GetLastError() != ERROR_IO_PENDING) {
                    ReportUnlessGone("ReadFile()");
                    return;
                }
                // Waits for completion, because the target may be the local overflow array and the
                // head can move only once the count is known.
                if (!GetOverlappedResult(m_hPort, &m_overlapped, &got, TRUE)) {
                    ReportUnlessGone("GetOverlappedResults() in ReadFile()");
                    return;
                }
            }
            // Dropped bytes move no index and post no message.
            if (space == 0) continue;
            m_nHead.store((head + static_cast<int>(got)) & kRingMask, std::memory_order_release);
        }
        if (got > 0 && m_pOwner)
            m_pOwner->PostSerialMessage(WM_SERIAL_DATA_ARRIVED, got, static_cast<LPARAM>(m_nPort));
    }
}

void CSerialPort::WriteChar() {
    // Reset before the buffer is read: a request arriving later sets the event again, whereas a
    // reset after sending could wipe it out.
    ResetEvent(m_hWrite);
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_hPort || m_nWriteLen <= 0) return;
    m_writeOverlapped.Offset = 0;
    m_writeOverlapped.OffsetHigh = 0;
    // Also discards input still in the driver's queue; bytes already in the ring stay.
    PurgeComm(m_hPort, kPurgeAll);
    DWORD sent = 0;
    if (!WriteFile(m_hPort, m_writeBuf.data(), static_cast<DWORD>(m_nWriteLen), &sent, &m_writeOverlapped)) {
        if (GetLastError() != ERROR_IO_PENDING) {
            ReportUnlessGone("WriteFile()");
            return;
        }
        // The lock is held until the transfer ends, so WriteToPort blocks meanwhile and cannot
        // change the buffer while it is being sent.
        if (!GetOverlappedResult(m_hPort, &m_writeOverlapped, &sent, TRUE))
            ReportUnlessGone("GetOverlappedResults() in WriteFile()");
    }
}
