// The main program's serial port: an overlapped port with a monitor thread that moves received
// bytes into an 8192-byte ring under the port's lock and posts WM_SERIAL_DATA_ARRIVED (byte
// count, port number) to its owner window; writes go through a write buffer that the same thread
// sends. COM numbers map to devices through the layer ("Serial Devices" of "Platform.ini").
#pragma once

#include "PlatformUi.h"
#include "Serial.h"
#include "Sync.h"

#include <atomic>
#include <memory>
#include <vector>

constexpr UINT WM_SERIAL_BREAK = WM_USER + 1;
constexpr UINT WM_SERIAL_CTS = WM_USER + 2;
constexpr UINT WM_SERIAL_ERROR = WM_USER + 4;
constexpr UINT WM_SERIAL_RING = WM_USER + 5;
constexpr UINT WM_SERIAL_DATA_ARRIVED = WM_USER + 7;  // wParam: bytes just stored in the ring
constexpr UINT WM_SERIAL_RXFLAG = WM_USER + 8;
// The device went away (unplugged, switched off): wParam the port object, lParam its number. The
// monitor thread has ended and said nothing; the owner closes the port and says so.
constexpr UINT WM_SERIAL_DEVICE_LOST = WM_USER + 9;

class CErrorBoxQueue;

class CSerialPort {
public:
    static constexpr int kRingSize = 8192;

    CSerialPort();
    // Ends the monitor thread (also one suspended by SuspendMonitoring) and closes the device.
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens "\\.\COMn" for overlapped I/O, sets time-outs, event mask and line settings and
    // purges it. FALSE only when the device cannot be opened (no box); a later failing step
    // shows its error box and the call still returns TRUE. Ends a monitor thread still running
    // and closes a port still open. User-interface thread.
    BOOL InitPort(CWnd* owner, UINT port, UINT baud, char parity, UINT dataBits, UINT stopBits, DWORD eventMask,
                  UINT writeBufSize);
    BOOL StartMonitoring();
    // Holds the monitor thread at its next wait; the destructor lets it go again to end it.
    BOOL SuspendMonitoring();
    // Hands the bytes to the monitor thread, which sends them; a message longer than the write
    // buffer makes it larger. A second call before the thread has sent the first replaces it.
    void WriteToPort(const void* data, int len);
    // Moves every unread byte of the ring (at most 8191), oldest first, to dst, ends them with a
    // zero byte and returns their number. dst holds at least 8193 bytes. User-interface thread.
    int ReadBuffer(BYTE* dst);

    UINT PortNumber() const { return m_nPort; }
    BOOL IsOpen() const { return m_hPort != nullptr; }
    // The device went away: the monitor thread has ended, until InitPort opens the port again.
    bool DeviceLost() const { return m_bDeviceLost.load(); }

    static DWORD CommThread(LPVOID param);

private:
    void ReceiveChar();
    void WriteChar();
    void ProcessErrorMessage(const char* step);
    void ReportUnlessGone(const char* step);
    void StopThread();
    void Post(UINT message, WPARAM wParam);

    CRITICAL_SECTION m_csLock {};  // port handle, overlapped records, the ring's head during a read, a write
    std::atomic<BOOL> m_bStop {FALSE};
    std::atomic<BOOL> m_bRunning {FALSE};
    std::atomic<bool> m_bDeviceLost {false};
    bool m_bSuspended = false;
    HANDLE m_hThread = nullptr;
    HANDLE m_hShutdown = nullptr;
    HANDLE m_hPort = nullptr;
    HANDLE m_hWrite = nullptr;
    HANDLE m_hDrained = nullptr;    // the owner made room in a full ring
    HANDLE m_hWaitEvents[4] = {};   // shutdown, communications event, write, room in the ring
    OVERLAPPED m_overlapped {};     // the communications-event wait
    OVERLAPPED m_readOverlapped {}; // reads may also start while the event wait is pending
    OVERLAPPED m_writeOverlapped {};
    COMMTIMEOUTS m_timeouts {};
    DCB m_lineSettings {};
    HWND m_hOwnerWnd = nullptr;
    UINT m_nPort = 0;
    std::vector<BYTE> m_writeBuf;
    int m_nWriteLen = 0;
    DWORD m_dwEventMask = 0;
    bool m_bDeferred = false;  // bytes left in the driver's queue for want of room in the ring
    int m_nHead = 0;           // next byte to store; moved by the monitor thread only
    int m_nTail = 0;           // next byte to deliver; moved by the reader only
    BYTE m_ring[kRingSize] = {};
    std::unique_ptr<CErrorBoxQueue> m_pErrorWnd;  // shows the monitor thread's error boxes
};
