/*
 * Builds and keeps the bytes of one outgoing packet. The frame constructor and bAdjust2Via320 both
 * assemble their result in a local buffer and pass it to bSetData, which stores a heap copy that
 * the destructor frees.
 */
#include "SerialWrite.h"

#include "TrimblePort.h"

#include <cstring>

IMPLEMENT_SERIAL(CSerialWrite, CObject, 1)

CSerialWrite::CSerialWrite(BYTE cmd, int bXor, UINT len, const BYTE* data) {
    // The 6 is the five header bytes plus the XOR byte, set aside even when bXor is zero.
    if (len > MAX_FRAME - 6 || (len > 0 && !data)) return;
    BYTE frame[MAX_FRAME];
    UINT n = 0;
    frame[n++] = 0x40;
    frame[n++] = cmd;
    frame[n++] = static_cast<BYTE>(~cmd);
    frame[n++] = static_cast<BYTE>(len & 0xFF);
    frame[n++] = static_cast<BYTE>(len >> 8);
    if (len > 0) std::memcpy(frame + n, data, len);
    n += len;
    if (bXor) {
        BYTE x = 0;
        // With cmd 0x01 and no data the frame is 40 01 FE 00 00 and the XOR is BF.
        for (UINT i = 0; i < n; ++i) x ^= frame[i];
        frame[n++] = x;
    }
    bSetData(frame, n);
}

CSerialWrite::~CSerialWrite() { delete[] m_pData; }

BOOL CSerialWrite::bSetData(const BYTE* data, UINT len, int pauseMs, DWORD group) {
    delete[] m_pData;
    m_pData = nullptr;
    m_dwLength = 0;
    if (data && len > 0) {
        m_pData = new BYTE[len];
        std::memcpy(m_pData, data, len);
        m_dwLength = len;
    }
    m_nPause = pauseMs;
    m_dwGroup = group;
    return TRUE;
}

BOOL CSerialWrite::bSetData(const CString& text, int pauseMs, DWORD group) {
    return bSetData(reinterpret_cast<const BYTE*>(text.GetString()), static_cast<UINT>(text.GetLength()), pauseMs,
                    group);
}

BOOL CSerialWrite::bAdjust2Via320(int bAdjust, GPSOEMTYPE type) {
    if (!bAdjust) return FALSE;
    CString text = "VS,";
    // Bytes 0x10 and 0xFF become "VS,B16 B255 ".
    for (DWORD i = 0; i < m_dwLength; ++i) text.AppendFormat("B%d ", m_pData[i]);
    BYTE frame[CTrimblePort::MAX_TARVEL_FRAME];
    DWORD length = 0;
    CTrimblePort::vAdjustTarvelCmd(type, text, frame, length);
    bSetData(frame, length, m_nPause, m_dwGroup);
    return TRUE;
}
