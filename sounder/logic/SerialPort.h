// The echo-sounder program's serial port: an overlapped port with a monitor thread that moves
// received bytes into a 1024-byte ring and tells its owner how many arrived; writes go through a
// write buffer that the same thread sends.
#pragma once

#include "Serial.h"
#include "Sync.h"

#include <atomic>
#include <mutex>
#include <vector>

// Messages to the owner: wParam as noted, lParam the port number.
constexpr UINT WM_SERIAL_BREAK = 0x0400 + 1;
constexpr UINT WM_SERIAL_CTS = 0x0400 + 2;
constexpr UINT WM_SERIAL_ERROR = 0x0400 + 4;
constexpr UINT WM_SERIAL_RING = 0x0400 + 5;
constexpr UINT WM_SERIAL_DATA_ARRIVED = 0x0400 + 7;  // wParam: bytes just stored in the ring
constexpr UINT WM_SERIAL_RXFLAG = 0x0400 + 8;
// The device went away (unplugged, switched off): wParam the port object, lParam its number. The
// monitor thread has ended; the owner closes the port and says so.
constexpr UINT WM_SERIAL_DEVICE_LOST = 0x0400 + 9;

// Who hears from a port: the main frame, which posts each message to its window.
class SerialPortOwner {
public:
    virtual ~SerialPortOwner() = default;
    // Called on the port's monitor thread.
    virtual void PostSerialMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // The port's error box (caption "Application Error"), from whichever thread met the failure.
    virtual void ShowSerialError(const char* text) { (void)text; }
};

class CSerialPort {
public:
    static constexpr int kRingSize = 1024;

    CSerialPort();
    // Stops the monitor thread and closes the device: deleting the object closes the port.
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens "\\.\COMn" for overlapped I/O and sets it up. FALSE only when the device cannot be
    // opened; a later failing step shows its error box and the call still succeeds.
    BOOL InitPort(SerialPortOwner* owner, UINT port, UINT baud, char parity, UINT dataBits, UINT stopBits,
                  DWORD eventMask, UINT writeBufSize);
    BOOL StartMonitoring();
    // Reads the line settings, replaces the baud rate and writes them back.
    void SetBaud(UINT baud);
    // Hands bytes to the monitor thread, which sends them; a second call before it has replaces
    // them. At most the write buffer's size is taken.
    void WriteToPort(const void* data, int len);
    // Moves every unread byte of the ring (at most 1023) to dst, oldest first, ends them with a zero
    // byte and returns their number. dst holds kRingSize + 1 bytes. User-interface thread only.
    int ReadBuffer(BYTE* dst);

    UINT PortNumber() const { return m_nPort; }
    bool IsOpen() const { return m_hPort != nullptr; }
    // The device went away: the monitor thread has ended, until InitPort opens the port again.
    bool DeviceLost() const { return m_bDeviceLost.load(); }

    static DWORD CommThread(LPVOID param);

private:
    void ReceiveChar();
    void WriteChar();
    void ProcessErrorMessage(const char* step);
    void ReportUnlessGone(const char* step);
    void StopThread();

    std::mutex m_lock;  // port handle, overlapped records, ring head while reading, a write in progress
    std::atomic<bool> m_bStop {false};
    std::atomic<bool> m_bDeviceLost {false};
    HANDLE m_hThread = nullptr;
    HANDLE m_hShutdown = nullptr;
    HANDLE m_hPort = nullptr;
    HANDLE m_hWrite = nullptr;
    HANDLE m_hWaitEvents[3] = {};  // shutdown, communications event and reads, write
    OVERLAPPED m_overlapped {};
    OVERLAPPED m_writeOverlapped {};  // a write may start while the event wait is pending
    COMMTIMEOUTS m_timeouts {};
    DCB m_lineSettings {};
    SerialPortOwner* m_pOwner = nullptr;
    UINT m_nPort = 0;
    std::vector<BYTE> m_writeBuf;
    int m_nWriteLen = 0;
    DWORD m_dwEventMask = 0;
    // The monitor thread alone moves the head, the reader alone the tail; each publishes its
    // index only after the bytes it guards are in place.
    std::atomic<int> m_nHead {0};
    std::atomic<int> m_nTail {0};
    BYTE m_ring[kRingSize] = {};
};
