/*
 * Buffers received bytes in one linear array and takes delimited records and DLE-stuffed packets
 * out of it. Writers first shift the bytes from the sync position to the front, then append at the
 * write position. Readers move the read position only on success, so an incomplete record can be
 * tried again once more bytes have come.
 */
#include "NBuffer.h"

#include <cstring>

namespace {
const BYTE DLE = 0x10;
const BYTE ETX = 0x03;
}  // namespace

// Drops the bytes before the sync position. Positions 100, 120 and 150 for sync, read and write
// become 0, 20 and 50. Pointers into m_Data are stale afterwards.
void CnBuffer::vReArrangeBuf() {
    if (m_dwSync == 0) return;
    std::memmove(m_Data, m_Data + m_dwSync, m_dwWrite - m_dwSync);
    m_dwWrite -= m_dwSync;
    m_dwRead -= m_dwSync;
    m_dwSync = 0;
}

BUFFER_SET_RETURN CnBuffer::Set(const BYTE* data, int n) {
    vReArrangeBuf();
    if (n <= 0 || !data) return BUFFER_SET_OK;
    // The sum is taken in 64 bits so that a large n cannot wrap. On overflow both the buffered and
    // the new bytes are dropped.
    if (static_cast<long long>(m_dwWrite) + n > SIZE) {
        Clear();
        return BUFFER_SET_OVERFLOW;
    }
    std::memcpy(m_Data + m_dwWrite, data, static_cast<size_t>(n));
    m_dwWrite += static_cast<DWORD>(n);
    return BUFFER_SET_OK;
}

BUFFER_SET_RETURN CnBuffer::Set(BYTE b) {
    vReArrangeBuf();
    // Unlike the block form, a full buffer is emptied, the new byte is kept and the result is
    // still OK.
    if (m_dwWrite >= static_cast<DWORD>(SIZE)) Clear();
    m_Data[m_dwWrite++] = b;
    return BUFFER_SET_OK;
}

BUFFER_SET_RETURN CnBuffer::Puts(const char* text) {
    if (!text) return BUFFER_SET_OK;
    return Set(reinterpret_cast<const BYTE*>(text), static_cast<int>(std::strlen(text)));
}

// The space counts as written at once, so the caller has to fill it before anything is read, and
// before another write can shift the buffer.
BYTE* CnBuffer::SetRequestBufSpace(int n) {
    vReArrangeBuf();
    if (n < 0 || n > SIZE) return nullptr;
    if (static_cast<long long>(m_dwWrite) + n > SIZE) Clear();
    BYTE* p = m_Data + m_dwWrite;
    m_dwWrite += static_cast<DWORD>(n);
    return p;
}

// Copies up to and including the stop byte; a negative nMax means all that is buffered. Without a
// stop byte the bytes are still copied and counted, but not consumed.
BUFFER_GET_RETURN CnBuffer::Get(BYTE* dst, int nMax, BYTE stop, int* pLen, int bMove) {
    int avail = iAmount();
    int limit = (nMax < 0 || nMax > avail) ? avail : nMax;
    const BYTE* start = m_Data + m_dwRead;
    const BYTE* hit = static_cast<const BYTE*>(std::memchr(start, stop, static_cast<size_t>(limit)));
    int n = hit ? static_cast<int>(hit - start) + 1 : limit;
    if (dst && n) std::memcpy(dst, start, static_cast<size_t>(n));
    if (pLen) *pLen = n;
    if (!hit) return BUFFER_GET_SHORT;
    if (bMove) m_dwRead += static_cast<DWORD>(n);
    return BUFFER_GET_OK;
}

// Removes the stuffing: raw 41 10 10 05 10 03 gives 41 10 05 10 03 and length 5. A length of 0
// means the packet is incomplete, -1 that it is broken or too long. dst needs room for nMaxRaw + 1
// bytes, since the closing pair may start at the last permitted offset.
BUFFER_GET_RETURN CnBuffer::GetTSIPDat(BYTE* dst, int* pLen, int bMove, int nMaxRaw) {
    DWORD i = m_dwRead;
    int out = 0;
    if (pLen) *pLen = 0;
    for (;;) {
        if (static_cast<int>(i - m_dwRead) >= nMaxRaw) {
            if (pLen) *pLen = -1;
            return BUFFER_GET_SHORT;
        }
        if (i >= m_dwWrite) return BUFFER_GET_SHORT;
        BYTE b = m_Data[i];
        if (b != DLE || i == m_dwRead) {  // the first byte is the packet id
            if (dst) dst[out] = b;
            ++out;
            ++i;
            continue;
        }
        // A DLE at the end of the buffer cannot be judged until its partner arrives.
        if (i + 1 >= m_dwWrite) return BUFFER_GET_SHORT;
        BYTE next = m_Data[i + 1];
        if (next == DLE) {  // stuffed data byte 0x10
            if (dst) dst[out] = DLE;
            ++out;
            i += 2;
        } else if (next == ETX) {
            if (dst) {
                dst[out] = DLE;
                dst[out + 1] = ETX;
            }
            out += 2;
            i += 2;
            if (pLen) *pLen = out;
            if (bMove) m_dwRead = i;
            return BUFFER_GET_OK;
        } else {  // every DLE of the data is stuffed: a lone one means a broken packet
            if (pLen) *pLen = -1;
            return BUFFER_GET_SHORT;
        }
    }
}

// n counts from the sync position, not from the read position, and the result is clamped between
// sync and write.
void CnBuffer::ReSync(int n) {
    long long r = static_cast<long long>(m_dwSync) + n;
    if (r < m_dwSync) r = m_dwSync;
    if (r > m_dwWrite) r = m_dwWrite;
    m_dwRead = static_cast<DWORD>(r);
}

BOOL CnBuffer::bGetThenRearrange(BYTE* dst, int n) {
    if (Get(dst, n, TRUE) != BUFFER_GET_OK) return FALSE;
    // Rearranging drops only what lies before the sync position, so SetSync has to come first.
    SetSync();
    vReArrangeBuf();
    return TRUE;
}
