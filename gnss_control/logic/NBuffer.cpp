#include "NBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const BYTE DLE = 0x10;
const BYTE ETX = 0x03;

// How many bytes from the start of src, at most limit, are bytes of a text line other than its LF
// (0x1F to 0x7E and CR); with kCopy they are copied to dst as well and their XOR goes to x.
template <bool kCopy>
int LineBytes(BYTE* dst, const BYTE* src, int limit, BYTE* x) {
    int i = 0;
    std::uint64_t wide = 0;
#if defined(__SSE2__)
    {
        // Sixteen bytes at a time while every one is printable (0x20 to 0x7E): with the sign bit
        // flipped those are the signed bytes -96 to -2.
        const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
        const __m128i below = _mm_set1_epi8(static_cast<char>(0x20 ^ 0x80) - 1);
        const __m128i above = _mm_set1_epi8(static_cast<char>(0x7E ^ 0x80) + 1);
        __m128i acc = _mm_setzero_si128();
        for (; i + 16 <= limit; i += 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
            const __m128i f = _mm_xor_si128(w, flip);
            if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(f, below), _mm_cmplt_epi8(f, above))) != 0xFFFF) break;
            if (kCopy) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), w);
                acc = _mm_xor_si128(acc, w);
            }
        }
        if (kCopy) {
            acc = _mm_xor_si128(acc, _mm_srli_si128(acc, 8));
            wide = static_cast<std::uint64_t>(_mm_cvtsi128_si64(acc));
        }
    }
#endif
    // Eight bytes at a time while every one is printable.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    for (std::uint64_t w; i + 8 <= limit; i += 8) {
        std::memcpy(&w, src + i, 8);
        if (((w - kOnes * 0x20) & ~w & kHigh) | (((w + kOnes * (127 - 0x7E)) | w) & kHigh)) break;
        if (kCopy) {
            std::memcpy(dst + i, &w, 8);
            wide ^= w;
        }
    }
    for (int shift = 32; shift >= 8; shift /= 2) wide ^= wide >> shift;
    BYTE v = static_cast<BYTE>(wide);
    for (; i < limit; ++i) {
        const BYTE b = src[i];
        if (b == '\n' || !((b >= 0x1F && b <= 0x7E) || b == '\r')) break;
        if (kCopy) {
            dst[i] = b;
            v ^= b;
        }
    }
    if (kCopy) *x = v;
    return i;
}
}  // namespace

void CnBuffer::vReArrangeBuf() {
    if (m_dwSync == 0) return;
    const DWORD shift = m_dwSync;
    std::memmove(m_Data, m_Data + shift, m_dwWrite - shift);
    m_dwWrite -= shift;
    m_dwRead -= shift;
    m_dwSync = 0;
    // What the scans found moves with the bytes; what was dropped is forgotten.
    if (m_dwRunEnd > shift) {
        m_dwRunFrom = m_dwRunFrom > shift ? m_dwRunFrom - shift : 0;
        m_dwRunEnd -= shift;
    } else {
        m_dwRunFrom = m_dwRunEnd = 0;
    }
    if (m_pTsipDst && m_dwTsipFrom >= shift) {
        m_dwTsipFrom -= shift;
        m_dwTsipRaw -= shift;
    } else {
        m_pTsipDst = nullptr;
    }
}

int CnBuffer::CopyLineRun(BYTE* dst, const BYTE* src, int limit, BYTE& x) {
    return LineBytes<true>(dst, src, limit, &x);
}

int CnBuffer::iLineRun(int limit) {
    const DWORD start = m_dwRead;
    const DWORD stop = std::min<DWORD>(m_dwWrite, start + static_cast<DWORD>(std::max(limit, 0)));
    DWORD i = (m_dwRunFrom <= start && start <= m_dwRunEnd) ? m_dwRunEnd : start;
    if (i < stop) {
        i += static_cast<DWORD>(LineBytes<false>(nullptr, m_Data + i, static_cast<int>(stop - i), nullptr));
        if (!(m_dwRunFrom <= start && start <= m_dwRunEnd)) m_dwRunFrom = start;
        m_dwRunEnd = i;
    }
    return static_cast<int>(std::min(i, stop) - start);
}

BUFFER_SET_RETURN CnBuffer::Set(const BYTE* data, int n) {
    vReArrangeBuf();
    if (n <= 0 || !data) return BUFFER_SET_OK;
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
    if (m_dwWrite >= static_cast<DWORD>(SIZE)) Clear();
    m_Data[m_dwWrite++] = b;
    return BUFFER_SET_OK;
}

BUFFER_SET_RETURN CnBuffer::Puts(const char* text) {
    if (!text) return BUFFER_SET_OK;
    return Set(reinterpret_cast<const BYTE*>(text), static_cast<int>(std::strlen(text)));
}

BYTE* CnBuffer::SetRequestBufSpace(int n) {
    vReArrangeBuf();
    if (n < 0 || n > SIZE) return nullptr;
    if (static_cast<long long>(m_dwWrite) + n > SIZE) Clear();
    BYTE* p = m_Data + m_dwWrite;
    m_dwWrite += static_cast<DWORD>(n);
    return p;
}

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

BUFFER_GET_RETURN CnBuffer::GetTSIPDat(BYTE* dst, int* pLen, int bMove, int nMaxRaw) {
    DWORD i = m_dwRead;
    int out = 0;
    if (pLen) *pLen = 0;
    // A packet still arriving is taken up where the last look at it stopped.
    if (dst && dst == m_pTsipDst && m_dwTsipFrom == m_dwRead && m_dwTsipRaw <= m_dwWrite) {
        i = m_dwTsipRaw;
        out = m_iTsipOut;
    }
    m_pTsipDst = nullptr;
    auto keep = [&](DWORD at, int written) {
        if (!dst) return;
        m_pTsipDst = dst;
        m_dwTsipFrom = m_dwRead;
        m_dwTsipRaw = at;
        m_iTsipOut = written;
    };
    for (;;) {
        if (static_cast<int>(i - m_dwRead) >= nMaxRaw) {
            if (pLen) *pLen = -1;
            return BUFFER_GET_SHORT;
        }
        if (i >= m_dwWrite) {
            keep(i, out);
            return BUFFER_GET_SHORT;
        }
        if (i == m_dwRead) {  // the first byte is the packet id, whatever it is
            if (dst) dst[out] = m_Data[i];
            ++out;
            ++i;
            continue;
        }
        if (m_Data[i] != DLE) {  // a run of plain data bytes, up to the next DLE or the limit
            const DWORD limit = std::min<DWORD>(m_dwWrite, m_dwRead + static_cast<DWORD>(nMaxRaw));
            const BYTE* dle = static_cast<const BYTE*>(std::memchr(m_Data + i, DLE, limit - i));
            const DWORD end = dle ? static_cast<DWORD>(dle - m_Data) : limit;
            if (dst) std::memcpy(dst + out, m_Data + i, end - i);
            out += static_cast<int>(end - i);
            i = end;
            continue;
        }
        if (i + 1 >= m_dwWrite) {
            keep(i, out);
            return BUFFER_GET_SHORT;
        }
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

void CnBuffer::ReSync(int n) {
    long long r = static_cast<long long>(m_dwSync) + n;
    if (r < m_dwSync) r = m_dwSync;
    if (r > m_dwWrite) r = m_dwWrite;
    m_dwRead = static_cast<DWORD>(r);
}

BOOL CnBuffer::bGetThenRearrange(BYTE* dst, int n) {
    if (Get(dst, n, TRUE) != BUFFER_GET_OK) return FALSE;
    SetSync();
    vReArrangeBuf();
    return TRUE;
}
