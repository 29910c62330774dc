// The serial communications API on termios: CreateFile on "\\.\COMn" or "COMn", line settings,
// time-outs, the event mask and WaitCommEvent, overlapped ReadFile/WriteFile, purge, break and
// modem lines, under the platform's names.
//
// COM port n is the device named by key "COMn" of section "Serial Devices" of "Platform.ini" in
// the program folder (for instance COM3=/dev/ttyUSB0; any terminal device, a pseudo-terminal
// too); without an entry it is /dev/ttyS<n-1>. A port is opened exclusively and in raw mode.
//
// Each open port has a reader that moves the device's bytes into the port's input queue as they
// arrive (what ClearCommError reports as cbInQue), records the comm events of the event mask and
// completes pending operations. As on the platform, every request first clears the event of its
// OVERLAPPED record (also one refused at once), and an operation that completes, at once or
// later, signals it. Closing the handle ends every pending operation with
// ERROR_OPERATION_ABORTED (signalling its event); later calls on the handle fail with
// ERROR_INVALID_HANDLE. A thread's pending operations end the same way when the thread ends.
// SetCommMask ends a pending WaitCommEvent successfully with an event mask of 0; a wait that
// fails leaves its mask untouched. A device that goes away (a closed pseudo-terminal, an
// unplugged adapter) raises EV_ERR and fails further operations with ERROR_GEN_FAILURE.
#pragma once

#include "Files.h"
#include "Sync.h"
#include "Types.h"

#include <cstdint>

using ULONG_PTR = std::uintptr_t;

// ---- Files (serial devices only) ----
constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

// Internal holds ERROR_IO_PENDING's status while the operation runs, then its error code (0 for
// success); InternalHigh the bytes transferred.
struct OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};
using LPOVERLAPPED = OVERLAPPED*;
constexpr ULONG_PTR STATUS_PENDING = 0x00000103;
inline bool HasOverlappedIoCompleted(const OVERLAPPED* ov) {
    return __atomic_load_n(&ov->Internal, __ATOMIC_ACQUIRE) != STATUS_PENDING;
}

// Opens a serial port by its device name; other names are not supported (ERROR_NOT_SUPPORTED).
// Fails with ERROR_FILE_NOT_FOUND for a missing device and ERROR_ACCESS_DENIED for one that is
// open already or not permitted.
HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                  DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);
inline HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                          DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
    return CreateFile(name, access, shareMode, attributes, creationDisposition, flagsAndAttributes, templateFile);
}
// Without an OVERLAPPED record the call blocks until it completes. With one it may return FALSE
// with ERROR_IO_PENDING; GetOverlappedResult then gives the outcome.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, DWORD* read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, DWORD* written, LPOVERLAPPED overlapped);
BOOL GetOverlappedResult(HANDLE file, LPOVERLAPPED overlapped, DWORD* transferred, BOOL wait);
// Ends every pending operation of the handle with ERROR_OPERATION_ABORTED.
BOOL CancelIo(HANDLE file);

// ---- Line settings ----
constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;
constexpr DWORD CBR_110 = 110;
constexpr DWORD CBR_300 = 300;
constexpr DWORD CBR_600 = 600;
constexpr DWORD CBR_1200 = 1200;
constexpr DWORD CBR_2400 = 2400;
constexpr DWORD CBR_4800 = 4800;
constexpr DWORD CBR_9600 = 9600;
constexpr DWORD CBR_14400 = 14400;
constexpr DWORD CBR_19200 = 19200;
constexpr DWORD CBR_38400 = 38400;
constexpr DWORD CBR_56000 = 56000;
constexpr DWORD CBR_57600 = 57600;
constexpr DWORD CBR_115200 = 115200;
constexpr DWORD CBR_128000 = 128000;
constexpr DWORD CBR_256000 = 256000;

// The device control block. Any baud rate above 0 is accepted (rates outside the standard
// list are set as custom rates); 5 to 8 data bits; parity none, odd, even, mark or space;
// one, one and a half (5 data bits only) or two stop bits; RTS/CTS, DSR and XON/XOFF flow
// control; EvtChar raises EV_RXFLAG.
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
using LPDCB = DCB*;

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;
constexpr DWORD MAXDWORD = 0xFFFFFFFF;

struct COMSTAT {
    DWORD fCtsHold : 1;
    DWORD fDsrHold : 1;
    DWORD fRlsdHold : 1;
    DWORD fXoffHold : 1;
    DWORD fXoffSent : 1;
    DWORD fEof : 1;
    DWORD fTxim : 1;
    DWORD fReserved : 25;
    DWORD cbInQue;
    DWORD cbOutQue;
};
using LPCOMSTAT = COMSTAT*;

// Fills a DCB from "baud=9600 parity=N data=8 stop=1" (keys baud, parity, data, stop, xon,
// odsr, octs, dtr, rts, idsr, to) or the short form "[COMn:]9600,n,8,1[,x|p]". Only the members
// the text names change, and flow control is turned off unless the text turns it on. FALSE with
// ERROR_INVALID_PARAMETER for a text it cannot read.
BOOL BuildCommDCB(LPCSTR definition, LPDCB dcb);
inline BOOL BuildCommDCBA(LPCSTR definition, LPDCB dcb) { return BuildCommDCB(definition, dcb); }
BOOL GetCommState(HANDLE file, LPDCB dcb);
BOOL SetCommState(HANDLE file, LPDCB dcb);
BOOL GetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
BOOL SetCommTimeouts(HANDLE file, LPCOMMTIMEOUTS timeouts);
// The size of the input queue (at least 16 KiB); the output size is accepted and ignored.
BOOL SetupComm(HANDLE file, DWORD inQueue, DWORD outQueue);

// ---- Events ----
constexpr DWORD EV_RXCHAR = 0x0001;
constexpr DWORD EV_RXFLAG = 0x0002;
constexpr DWORD EV_TXEMPTY = 0x0004;
constexpr DWORD EV_CTS = 0x0008;
constexpr DWORD EV_DSR = 0x0010;
constexpr DWORD EV_RLSD = 0x0020;
constexpr DWORD EV_BREAK = 0x0040;
constexpr DWORD EV_ERR = 0x0080;
constexpr DWORD EV_RING = 0x0100;

BOOL SetCommMask(HANDLE file, DWORD mask);
BOOL GetCommMask(HANDLE file, DWORD* mask);
// Reports the events of the mask that occurred since the last report: at once when there are
// any, else when the next one occurs. A second wait while one is pending, or a wait with an
// empty mask, fails with ERROR_INVALID_PARAMETER.
BOOL WaitCommEvent(HANDLE file, DWORD* eventMask, LPOVERLAPPED overlapped);

// ---- Status, purge, break and modem lines ----
constexpr DWORD CE_RXOVER = 0x0001;
constexpr DWORD CE_OVERRUN = 0x0002;
constexpr DWORD CE_RXPARITY = 0x0004;
constexpr DWORD CE_FRAME = 0x0008;
constexpr DWORD CE_BREAK = 0x0010;
constexpr DWORD CE_TXFULL = 0x0100;

constexpr DWORD PURGE_TXABORT = 0x0001;
constexpr DWORD PURGE_RXABORT = 0x0002;
constexpr DWORD PURGE_TXCLEAR = 0x0004;
constexpr DWORD PURGE_RXCLEAR = 0x0008;

constexpr DWORD SETXOFF = 1;
constexpr DWORD SETXON = 2;
constexpr DWORD SETRTS = 3;
constexpr DWORD CLRRTS = 4;
constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;
constexpr DWORD SETBREAK = 8;
constexpr DWORD CLRBREAK = 9;

constexpr DWORD MS_CTS_ON = 0x0010;
constexpr DWORD MS_DSR_ON = 0x0020;
constexpr DWORD MS_RING_ON = 0x0040;
constexpr DWORD MS_RLSD_ON = 0x0080;

// The line errors since the last call (then cleared) and the queue sizes.
BOOL ClearCommError(HANDLE file, DWORD* errors, LPCOMSTAT status);
BOOL PurgeComm(HANDLE file, DWORD flags);
BOOL SetCommBreak(HANDLE file);
BOOL ClearCommBreak(HANDLE file);
// Devices without modem lines (pseudo-terminals) accept the line functions and do nothing.
BOOL EscapeCommFunction(HANDLE file, DWORD function);
BOOL GetCommModemStatus(HANDLE file, DWORD* modemStatus);

namespace platform {
// The device path of COM port n (see above); empty for n below 1.
CString ComDevicePath(int port);
}  // namespace platform
