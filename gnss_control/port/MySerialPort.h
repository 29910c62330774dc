// CMySerialPort: the write side of the receiver port: queued packets, text commands, the Thales
// checksum, baud changes and comm breaks.
#pragma once

#include "SerialPort.h"

class CMySerialPort : public CSerialPort {
public:
    CMySerialPort() = default;

    // Appends a copy of the bytes as one packet and signals the monitor thread; returns len (0 once
    // the device went away).
    DWORD WriteToPort(const BYTE* data, DWORD len, int pauseMs = 0, DWORD group = 0);
    // The same with a packet's four fields (the caller keeps the packet); a null packet is ignored.
    DWORD WriteToPort(const CSerialWrite* packet);
    // Append without signalling; vSetWriteEvent signals later.
    DWORD AddToPort(const BYTE* data, DWORD len, int pauseMs = 0, DWORD group = 0);
    DWORD AddToPort(const CSerialWrite* packet);
    void vSetWriteEvent();

    // The text's characters, exactly its length.
    void vWriteToPort(const CString& text, int pauseMs = 0, DWORD group = 0);
    // Appends "*%02X\r\n" with the XOR of the characters after the leading '$'.
    void vWriteThalesCmd(const CString& text, int pauseMs = 0, DWORD group = 0);

    // Sets the device's baud and clears the recogniser (what arrived at the old rate is no frame);
    // FALSE when the device's state cannot be read, when it already has this baud (the recogniser
    // keeps what it holds), or when the new state cannot be written.
    BOOL bChangeBaudrate(UINT baud);
    CString strGetBaud() const;
    BOOL bIsValid() const { return m_hComm != INVALID_HANDLE_VALUE; }
    DCB GetDCB() const { return m_dcb; }

    // Steps 0 and 7 set the line break, 1 and 8 clear it; step 10 sends "freset" (sub 0) or the
    // position log request (sub 1).
    void vSwitchCommBreak(BYTE step, BYTE sub);
    // Two 260 ms breaks, 1500 ms apart, then 100 ms.
    void vBreakCmd();

protected:
    DWORD Append(const BYTE* data, DWORD len, int pauseMs, DWORD group, bool signal);
};
