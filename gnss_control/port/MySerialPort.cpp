/*
 * Queues outgoing packets for a serial port and controls its baud rate and break signal.
 * WriteToPort and AddToPort both end in Append, which adds a packet under m_csCommunicationSync;
 * only the first also sets the write event. Packets added silently can thus be gathered and
 * released together by vSetWriteEvent or the next WriteToPort.
 */
#include "MySerialPort.h"

#include "SectionLock.h"

DWORD CMySerialPort::Append(const BYTE* data, DWORD len, int pauseMs, DWORD group, bool signal) {
    if ((!data && len > 0) || m_bDeviceLost) return 0;  // a device that went away takes nothing
    auto* packet = new CSerialWrite;
    packet->bSetData(data, len, pauseMs, group);
    {
        CSectionLock lock(m_csCommunicationSync);
        m_WriteQueue.Add(packet);
    }
    // Set after the packet is in the queue, so whoever the event wakes can find it.
    if (signal) vSetWriteEvent();
    return len;
}

DWORD CMySerialPort::WriteToPort(const BYTE* data, DWORD len, int pauseMs, DWORD group) {
    return Append(data, len, pauseMs, group, true);
}

DWORD CMySerialPort::WriteToPort(const CSerialWrite* packet) {
    if (!packet) return 0;
    return Append(packet->m_pData, packet->m_dwLength, packet->m_nPause, packet->m_dwGroup, true);
}

DWORD CMySerialPort::AddToPort(const BYTE* data, DWORD len, int pauseMs, DWORD group) {
    return Append(data, len, pauseMs, group, false);
}

DWORD CMySerialPort::AddToPort(const CSerialWrite* packet) {
    if (!packet) return 0;
    return Append(packet->m_pData, packet->m_dwLength, packet->m_nPause, packet->m_dwGroup, false);
}

void CMySerialPort::vSetWriteEvent() {
    if (m_hWriteEvent) SetEvent(m_hWriteEvent);
}

void CMySerialPort::vWriteToPort(const CString& text, int pauseMs, DWORD group) {
    WriteToPort(reinterpret_cast<const BYTE*>(text.GetString()), static_cast<DWORD>(text.GetLength()), pauseMs, group);
}

void CMySerialPort::vWriteThalesCmd(const CString& text, int pauseMs, DWORD group) {
    BYTE x = 0;
    // The checksum leaves out the leading character: "$AB" gives 0x41 ^ 0x42 = 0x03 and is sent as
    // "$AB*03" with CR LF.
    for (int i = 1; i < text.GetLength(); ++i) x ^= static_cast<BYTE>(text[i]);
    CString line = text;
    line.AppendFormat("*%02X\r\n", x);
    vWriteToPort(line, pauseMs, group);
}

BOOL CMySerialPort::bChangeBaudrate(UINT baud) {
    DCB dcb {};
    if (!GetCommState(m_hComm, &dcb)) return FALSE;
    m_dcb = dcb;
    // FALSE therefore also means that the rate was already set, not only that the port failed.
    if (dcb.BaudRate == baud) return FALSE;  // what arrived at this rate is good: it stays
    {
        CSectionLock lock(m_csCommunicationSync);
        m_NOut.Clear();
    }
    m_dcb.BaudRate = baud;
    return SetCommState(m_hComm, &m_dcb);
}

CString CMySerialPort::strGetBaud() const {
    CString s;
    s.Format("%d", static_cast<int>(m_dcb.BaudRate));
    return s;
}

// Lets the caller time two breaks by its own steps, 0 to 1 and 7 to 8, without blocking as
// vBreakCmd does.
void CMySerialPort::vSwitchCommBreak(BYTE step, BYTE sub) {
    switch (step) {
    case 0:
    case 7: SetCommBreak(m_hComm); break;
    case 1:
    case 8: ClearCommBreak(m_hComm); break;
    case 10:
        if (sub == 0) vWriteToPort("freset\r\n");
        else if (sub == 1) vWriteToPort("log bestposb ontime 1\r\n");
        break;
    default: break;
    }
}

// Blocks the calling thread for 260 + 1500 + 260 + 100 = 2120 ms.
void CMySerialPort::vBreakCmd() {
    SetCommBreak(m_hComm);
    Sleep(260);
    ClearCommBreak(m_hComm);
    Sleep(1500);
    SetCommBreak(m_hComm);
    Sleep(260);
    ClearCommBreak(m_hComm);
    Sleep(100);
}
