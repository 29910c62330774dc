// CnBuffer: the recogniser's receive accumulator. Bytes before the sync index are discarded when
// new bytes are appended; everything else is examined in place.
#pragma once

#include "PlatformCore.h"

#include <cstring>

enum BUFFER_SET_RETURN { BUFFER_SET_OK = 0, BUFFER_SET_OVERFLOW = 1 };
enum BUFFER_GET_RETURN { BUFFER_GET_OK = 0, BUFFER_GET_SHORT = 1 };

class CnBuffer {
public:
    static constexpr int SIZE = 16384;

    CnBuffer() { Clear(); }
    void Clear() {
        m_dwSync = m_dwRead = m_dwWrite = 0;
        m_dwRunFrom = m_dwRunEnd = 0;
        m_pTsipDst = nullptr;
    }

    // Overflow empties the accumulator and drops the new bytes.
    BUFFER_SET_RETURN Set(const BYTE* data, int n);
    BUFFER_SET_RETURN Set(BYTE b);
    BUFFER_SET_RETURN Puts(const char* text);
    // Reserves n bytes at the end for the caller to fill; null when n can never fit.
    BYTE* SetRequestBufSpace(int n);

    // The byte at the read index, not consumed.
    BUFFER_GET_RETURN Read(BYTE* b) const {
        if (m_dwRead >= m_dwWrite) return BUFFER_GET_SHORT;
        if (b) *b = m_Data[m_dwRead];
        return BUFFER_GET_OK;
    }
    // n bytes from the read index (dst may be null); SHORT when fewer are held.
    BUFFER_GET_RETURN Get(BYTE* dst, int n, int bMove) {
        if (n < 0 || iAmount() < n) return BUFFER_GET_SHORT;
        if (dst && n == 1) *dst = m_Data[m_dwRead];
        else if (dst && n) std::memcpy(dst, m_Data + m_dwRead, static_cast<size_t>(n));
        if (bMove) m_dwRead += static_cast<DWORD>(n);
        return BUFFER_GET_OK;
    }
    // Up to and including the first stop byte, at most nMax bytes (-1: no limit); SHORT when the
    // stop byte was not found. pLen receives the bytes copied.
    BUFFER_GET_RETURN Get(BYTE* dst, int nMax, BYTE stop, int* pLen, int bMove);
    // A TSIP packet body from the read index through its closing DLE ETX, de-stuffed into dst
    // (which holds nMaxRaw + 1 bytes). The end is a DLE ETX whose DLE is not the second half of a
    // stuffed DLE DLE pair. pLen receives the de-stuffed length; SHORT when no end was found yet,
    // with pLen -1 when the packet can never end well (a DLE followed by neither DLE nor ETX, or
    // no end within nMaxRaw raw bytes).
    BUFFER_GET_RETURN GetTSIPDat(BYTE* dst, int* pLen, int bMove, int nMaxRaw = 8190);

    // The held bytes from the read index on (iAmount of them), for scanning in place.
    const BYTE* Peek() const { return m_Data + m_dwRead; }
    // The held bytes from the sync index on (the frame being examined starts there).
    const BYTE* PeekFromSync() const { return m_Data + m_dwSync; }
    int iHeldFromSync() const { return static_cast<int>(m_dwWrite - m_dwSync); }
    // Bytes that a Set can take now without emptying the accumulator.
    int iFree() const { return SIZE - static_cast<int>(m_dwWrite - m_dwSync); }

    // How many bytes from the read index on, at most limit, are bytes of a text line other than its
    // LF (0x1F to 0x7E and CR). What earlier calls found is not looked at again.
    int iLineRun(int limit);
    // Copies the line bytes (as iLineRun counts them) from the start of src, at most limit of them,
    // to dst; returns how many, with their XOR in x.
    static int CopyLineRun(BYTE* dst, const BYTE* src, int limit, BYTE& x);
    // Whether earlier iLineRun calls already found line bytes at the read index.
    bool bLineRunKnown() const { return m_dwRunFrom <= m_dwRead && m_dwRead < m_dwRunEnd; }

    // Moves the read index past the bytes b for which skip[b] holds.
    void SkipWhile(const bool (&skip)[256]) {
        while (m_dwRead < m_dwWrite && skip[m_Data[m_dwRead]]) ++m_dwRead;
    }

    void SetSync() { m_dwSync = m_dwRead; }
    void Sync() { m_dwRead = m_dwSync; }
    void ReSync(int n);
    int iAmount() const { return static_cast<int>(m_dwWrite - m_dwRead); }
    BOOL bGetThenRearrange(BYTE* dst, int n);

private:
    void vReArrangeBuf();

    BYTE m_Data[SIZE];
    DWORD m_dwSync;
    DWORD m_dwRead;
    DWORD m_dwWrite;
    // Every byte in [m_dwRunFrom, m_dwRunEnd) is a line byte other than LF (iLineRun).
    DWORD m_dwRunFrom = 0;
    DWORD m_dwRunEnd = 0;
    // How far GetTSIPDat got into the packet starting at m_dwTsipFrom without finding its end: the
    // raw index and the bytes written to m_pTsipDst (null: nothing kept).
    BYTE* m_pTsipDst = nullptr;
    DWORD m_dwTsipFrom = 0;
    DWORD m_dwTsipRaw = 0;
    int m_iTsipOut = 0;
};
