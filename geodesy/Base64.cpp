/*
 * Converts between bytes and Base64 text through a small bit store. Encode draws six bits at a
 * time with read_bits, and Decode pushes six bits per character into write_bits, which emits whole
 * bytes. Both directions share m_lBitStorage and m_nBitsRemaining and reset them at the start, so
 * one object cannot serve two conversions at once.
 */
#include "Base64.h"

#include <cstring>

const CString CBase64::m_sBase64Alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
const int CBase64::m_nMask[9] = {0, 1, 3, 7, 15, 31, 63, 127, 255};

// Takes count bits, most significant first, filling the store a byte at a time. got receives the
// number of bits actually taken (fewer at the end of the input).
unsigned int CBase64::read_bits(int count, int* got, int& position) {
    while (m_nBitsRemaining < count && position < m_nInputSize) {
        m_lBitStorage = (m_lBitStorage << 8) | static_cast<unsigned char>(m_szInput[position++]);
        m_nBitsRemaining += 8;
    }
    int take = m_nBitsRemaining < count ? m_nBitsRemaining : count;
    *got = take;
    if (take == 0) return 0;
    m_nBitsRemaining -= take;
    // Unread bits stay at the low end: "M" (01001101) gives 010011 = 19 first and keeps 01 for the
    // next call.
    return (m_lBitStorage >> m_nBitsRemaining) & static_cast<unsigned int>(m_nMask[take]);
}

void CBase64::write_bits(unsigned int value, int count, char* out, int& written) {
    m_lBitStorage = (m_lBitStorage << count) | value;
    m_nBitsRemaining += count;
    while (m_nBitsRemaining >= 8) {
        m_nBitsRemaining -= 8;
        out[written++] = static_cast<char>((m_lBitStorage >> m_nBitsRemaining) & 0xFF);
    }
    m_lBitStorage &= static_cast<unsigned int>(m_nMask[m_nBitsRemaining]);
}

CString CBase64::Encode(const char* data, int length) {
    if (!data || length <= 0) return CString();
    m_nInputSize = length;
    m_szInput = data;
    m_nBitsRemaining = 0;
    m_lBitStorage = 0;
    std::string out;
    out.reserve(static_cast<size_t>(length) / 3 * 4 + 4);
    int position = 0;
    for (;;) {
        int got = 0;
        unsigned int group = read_bits(6, &got, position);
        if (got == 0) break;
        // For the single byte "M" the last group is 01, shifted to 010000 = 16, so the text is
        // "TQ" and then "==" to fill four characters.
        if (got < 6) group <<= (6 - got);  // a short last group is padded with zero bits
        out += m_sBase64Alphabet[static_cast<int>(group)];
        m_lBitStorage &= static_cast<unsigned int>(m_nMask[m_nBitsRemaining > 8 ? 8 : m_nBitsRemaining]);
    }
    while (out.size() % 4) out += '=';
    m_szInput = nullptr;
    return CString(out);
}

int CBase64::Decode(const char* text, char* out) {
    if (!text || !out || !*text) return 0;
    size_t n = std::strlen(text);
    // Four characters yield at most three bytes, so the zeroed buffer leaves a terminator after
    // the result.
    std::memset(out, 0, n + 1);

    const int kInvalid = -1, kSkip = -2;
    int table[256];
    for (int& t : table) t = kInvalid;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(m_sBase64Alphabet[i])] = i;
    table[static_cast<unsigned char>('=')] = kSkip;

    m_nBitsRemaining = 0;
    m_lBitStorage = 0;
    int written = 0;
    for (size_t i = 0; i < n; ++i) {
        int v = table[static_cast<unsigned char>(text[i]) & 0x7F];
        // Padding adds no bits; for "TQ==" the four zero bits left in the store are dropped and
        // one byte is returned.
        if (v == kSkip) continue;
        if (v == kInvalid) return 0;
        write_bits(static_cast<unsigned int>(v), 6, out, written);
    }
    m_nBitsRemaining = 0;
    m_lBitStorage = 0;
    return written;
}
