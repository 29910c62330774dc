// CSerialPort: the control's receiver port. A monitor thread reads the device and feeds the bytes
// straight into the port's frame recogniser under the port's lock, then posts
// WM_PORT_DATA_ARRIVED (bytes read, port number) to the owner window, never reading more than the
// recogniser has room for (the rest waits in the device until the owner has read frames); it
// also drains the write queue, keeping each packet's pause after sending it. The owner reads frames with eReadFrame (or
// m_NOut.Read under the same lock).
//
// A device that goes away shows one error box; the thread then ends, and writes fail quietly until
// the port is opened again.
//
// Closing stops the thread cooperatively and never lets the object go while the thread runs:
// every wait of the thread (a comm event, a pending write, a packet's pause) also watches the
// shutdown event.
#pragma once

#include "MyObArray.h"
#include "NOut.h"
#include "PlatformUi.h"
#include "Serial.h"
#include "SerialWrite.h"
#include "Sync.h"

#include <atomic>
#include <memory>

constexpr UINT WM_PORT_BREAK = 3035;
constexpr UINT WM_PORT_CTS = 3036;
constexpr UINT WM_PORT_ERROR = 3038;
constexpr UINT WM_PORT_RING = 3039;
constexpr UINT WM_PORT_DATA_ARRIVED = 3041;  // wParam: bytes read, lParam: port number
constexpr UINT WM_PORT_RXFLAG = 3042;
constexpr UINT WM_PORT_WRITE_FAILED = 3046;  // wParam: port number, lParam: the port object

class CErrorBoxQueue;

class CSerialPort {
public:
    static constexpr DWORD GROUP_FIRST = 0x10000;  // group ids below this mean "no group"
    static constexpr INT_PTR DROP_QUEUE_LENGTH = 20;
    static constexpr DWORD THREAD_EXIT_CODE = 100;

    CSerialPort();
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens "COMn" (the layer maps it to a device). FALSE only when the device cannot be opened
    // (no message); a failing configuration call shows its error box and the result is still
    // TRUE. A port that is open already is closed first. writeBufferSize is not used.
    BOOL InitPort(CWnd* owner, UINT port, UINT baud, char parity = 'N', UINT dataBits = 8, UINT stopBits = 1,
                  DWORD eventMask = EV_RXCHAR | EV_CTS, UINT writeBufferSize = 2048);
    BOOL StartMonitoring();
    // Stops the monitor thread (waiting for its end), closes the device, empties the queue.
    void vClosePort();
    // TRUE once the write queue is empty (every packet sent and its pause kept); checks every
    // 300 ms, at most 25 times; FALSE at once when the monitor thread is not running.
    BOOL bWaitWriteBufferEmpty();
    void ProcessErrorMessage(const char* call);

    // One frame out of the recogniser, under the port's lock (user-interface thread).
    CNOutUnknown::RETURN eReadFrame();
    // The port's lock, for callers that read the recogniser themselves.
    void vLock() { EnterCriticalSection(&m_csCommunicationSync); }
    void vUnlock() { LeaveCriticalSection(&m_csCommunicationSync); }

    BOOL bThreadAlive() const { return m_bThreadAlive.load(); }
    // The device went away (unplugged): the thread has ended and writes are refused until the
    // port is opened again.
    bool bDeviceLost() const { return m_bDeviceLost.load(); }
    UINT nGetPortNr() const { return m_nPortNr; }
    INT_PTR nQueuedPackets();

    static DWORD CommThread(LPVOID param);

protected:
    void ReceiveChar();
    void WriteChar();
    void Post(UINT message, WPARAM wParam, LPARAM lParam);
    // Waits ms milliseconds unless the port is being shut down; FALSE on shutdown.
    bool Pause(int ms);
    void EmptyQueue();

public:
    HANDLE m_hThread = nullptr;  // the monitor thread (the core layer's thread)
    CRITICAL_SECTION m_csCommunicationSync {};  // zeroed: initialising reads its state
    std::atomic<BOOL> m_bStop {FALSE};
    std::atomic<BOOL> m_bThreadAlive {FALSE};
    std::atomic<bool> m_bDeviceLost {false};
    HANDLE m_hShutdownEvent = nullptr;
    HANDLE m_hComm = INVALID_HANDLE_VALUE;
    HANDLE m_hWriteEvent = nullptr;
    HANDLE m_hEventArray[3] = {};  // shutdown, comm event, write
    OVERLAPPED m_ov {};            // the comm-event wait
    OVERLAPPED m_ovRead {};        // reads and writes have records of their own, so that they never
    OVERLAPPED m_ovWrite {};       // share one with the comm-event wait still pending
    COMMTIMEOUTS m_CommTimeouts {};
    DCB m_dcb {};
    CWnd* m_pOwner = nullptr;
    UINT m_nPortNr = 0;
    DWORD m_dwCommEvents = 0;      // the event mask given to InitPort
    CNOut m_NOut;
    CMyObArray m_WriteQueue;       // CSerialWrite packets, owned
    DWORD m_dwLastGroup = 0;
    DWORD m_dwDroppedGroup = 0;

protected:
    HWND m_hOwnerWnd = nullptr;     // the owner's handle, for posting from the monitor thread
    DWORD m_dwEventResult = 0;      // what WaitCommEvent reports; written by the layer while pending
    bool m_bCommWaitPending = false;  // monitor thread only
    bool m_bRxWaiting = false;        // bytes left in the device for want of room (monitor thread)
    std::unique_ptr<CErrorBoxQueue> m_pErrorWnd;  // shows the monitor thread's error boxes
};
