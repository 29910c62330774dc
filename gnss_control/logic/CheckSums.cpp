/*
 * Computes and tests the check values of text and binary receiver frames. The CRC-32 and FCS-16
 * loops use tables built once during static initialisation, while CRC-8 works bit by bit. Binary
 * tests run over the whole frame with its check value included and compare with a fixed residue;
 * text tests recompute the value between the start character and the last '*' and compare it with
 * the hex digits after it.
 */
#include "CheckSums.h"

#include "NString.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
// Entry i is the result of eight shift steps on the byte i, which lets CalculateCRC32 replace
// those steps with one lookup per byte.
struct Crc32Table {
    DWORD t[256];
    Crc32Table() {
        for (DWORD i = 0; i < 256; ++i) {
            DWORD c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
            t[i] = c;
        }
    }
};
const Crc32Table kCrc32;

// The same scheme for 0x8408, the bit-reversed form of x^16 + x^12 + x^5 + 1.
struct Fcs16Table {
    WORD t[256];
    Fcs16Table() {
        for (unsigned b = 0; b < 256; ++b) {
            unsigned v = b;
            for (int i = 0; i < 8; ++i) v = (v & 1) ? (v >> 1) ^ 0x8408u : v >> 1;
            t[b] = static_cast<WORD>(v);
        }
    }
};
const Fcs16Table kFcs16;

int HexDigit(BYTE c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

DWORD CCrc32::CalculateCRC32(const BYTE* data, int n) {
    if (!data || n < 1) return 0;
    DWORD crc = 0;
    for (int i = 0; i < n; ++i) crc = kCrc32.t[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

BOOL CCrc32::Test(const BYTE* frame, int n) {
    if (!frame || n < 1 || frame[0] != 0xAA) return FALSE;
    // With no final inversion, running the CRC over data followed by their own CRC, low byte
    // first, ends at 0. n must therefore cover exactly the frame and its trailer.
    return CalculateCRC32(frame, n) == 0 ? TRUE : FALSE;
}

BOOL CCrc32::Test(const char* line) {
    if (!line || line[0] != '#') return FALSE;
    const char* star = std::strrchr(line, '*');
    if (!star) return FALSE;
    DWORD value = 0;
    int digits = 0;
    // Takes up to eight digits and stops at the first other character, the terminator included.
    // Shorter values are accepted, but at least one digit is required.
    for (const char* p = star + 1; digits < 8; ++p, ++digits) {
        int v = HexDigit(static_cast<BYTE>(*p));
        if (v < 0) break;
        value = (value << 4) | static_cast<DWORD>(v);
    }
    if (digits == 0) return FALSE;
    // Both markers are left out: in "#AB*" the star is at 3, so the length is 2.
    DWORD crc = CalculateCRC32(reinterpret_cast<const BYTE*>(line + 1), static_cast<int>(star - line - 1));
    return crc == value ? TRUE : FALSE;
}

// XORs eight bytes at a time. The byte lanes never mix, so the machine's byte order does not
// affect the result.
BYTE CnTestXor::Checksum(const BYTE* data, int n) {
    if (!data) return 0;
    std::uint64_t wide = 0;
    int i = 0;
    for (std::uint64_t w; i + 8 <= n; i += 8) {
        std::memcpy(&w, data + i, 8);
        wide ^= w;
    }
    // Shifts of 32, 16 and 8 fold the halves together until the low byte holds the XOR of all
    // eight lanes.
    for (int shift = 32; shift >= 8; shift /= 2) wide ^= wide >> shift;
    BYTE x = static_cast<BYTE>(wide);
    // Takes the last bytes, at most seven, that did not fill a word.
    for (; i < n; ++i) x ^= data[i];
    return x;
}

void CnTestXor::Checksum(CNCString* text) {
    if (!text) return;
    BYTE x = 0;
    unsigned int n = text->uSize();
    const char* s = text->Str();
    for (unsigned int i = 1; i < n; ++i) x ^= static_cast<BYTE>(s[i]);
    char tail[8];
    // Values below 16 get a leading zero, so 7 becomes *07; Test expects two digits.
    std::snprintf(tail, sizeof tail, x < 16 ? "*0%X\r\n" : "*%X\r\n", x);
    text->Append(tail);
}

TESTXOR_RETURN CnTestXor::Test(const BYTE* line) {
    if (!line || line[0] != '$') return TESTXOR_NO_DOLLAR;
    const char* text = reinterpret_cast<const char*>(line);
    const char* star = std::strrchr(text, '*');
    if (!star) return TESTXOR_NO_STAR;
    int hi = HexDigit(static_cast<BYTE>(star[1]));
    // The second digit is read only after a valid first one, so text that ends right behind the
    // star is not read past its terminator.
    int lo = hi < 0 ? -1 : HexDigit(static_cast<BYTE>(star[2]));
    if (hi < 0 || lo < 0) return TESTXOR_MISMATCH;
    return Checksum(line + 1, static_cast<int>(star - text - 1)) == static_cast<BYTE>(hi * 16 + lo) ? TESTXOR_OK
                                                                                                  : TESTXOR_MISMATCH;
}

TESTXOR_RETURN CnTestXor::Test(const BYTE* frame, int n) {
    if (!frame || n < 1 || frame[0] != 0xAA) return TESTXOR_NO_AA;
    // A frame that ends with the XOR of its other bytes cancels out to 0.
    return Checksum(frame, n) == 0 ? TESTXOR_OK : TESTXOR_MISMATCH;
}

BOOL bISNMEAString(CString text) {
    return CnTestXor::Test(reinterpret_cast<const BYTE*>(text.GetString())) == TESTXOR_OK ? TRUE : FALSE;
}

BYTE GetCRC8(BYTE crc, BYTE data) {
    for (int i = 7; i >= 0; --i) {
        bool out = (crc & 0x80) != 0;
        // The data bit enters at the bottom as the top bit leaves. When that bit was 1, the
        // polynomial's low eight bits, 0x85, are subtracted by XOR.
        crc = static_cast<BYTE>((crc << 1) | ((data >> i) & 1));
        if (out) crc ^= 0x85;
    }
    return crc;
}

BYTE CalcCRC8(const BYTE* data, int n) {
    BYTE crc = 0;
    for (int i = 0; data && i < n; ++i) crc = GetCRC8(crc, data[i]);
    // Data bits enter at the low end, so eight zero bits are needed to push the last byte through
    // the register.
    return GetCRC8(crc, 0);
}

// Returns the raw register without the closing complement; tryfcs16 complements it before storing
// and relies on the raw form for its residue test.
WORD pppfcs16(const BYTE* data, int n) {
    WORD fcs = 0xFFFF;
    for (int i = 0; data && i < n; ++i) fcs = static_cast<WORD>((fcs >> 8) ^ kFcs16.t[(fcs ^ data[i]) & 0xFF]);
    return fcs;
}

BOOL tryfcs16(BYTE* data, int n) {
    if (!data || n < 0) return FALSE;
    WORD fcs = static_cast<WORD>(pppfcs16(data, n) ^ 0xFFFF);
    // The low byte goes first, the order in which the register consumes it; swapped bytes would
    // not give the residue.
    data[n] = static_cast<BYTE>(fcs & 0xFF);
    data[n + 1] = static_cast<BYTE>(fcs >> 8);
    return pppfcs16(data, n + 2) == 0xF0B8 ? TRUE : FALSE;
}

namespace {
// Adds the bytes as little-endian words to a running sum. A leftover byte 0x12 adds 0x1200 when
// oddAsHigh is set and 0x12 otherwise.
DWORD AddWords(const BYTE* p, int n, DWORD sum, bool oddAsHigh) {
    int i = 0;
    for (; i + 1 < n; i += 2) sum += static_cast<DWORD>(p[i]) | (static_cast<DWORD>(p[i + 1]) << 8);
    if (i < n) sum += oddAsHigh ? static_cast<DWORD>(p[i]) << 8 : p[i];
    return sum;
}

// Adds the carries back in until 16 bits remain, then complements. 0x2FFFF becomes 0x10001, then
// 0x0002, and returns 0xFFFD; the first addition can carry again, hence the loop.
WORD Fold(DWORD sum) {
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<WORD>(~sum & 0xFFFF);
}
}  // namespace

WORD cchecksum(const void* data, int n) {
    // Without usable data the sum is 0 and the result 0xFFFF.
    if (!data || n < 0) return Fold(0);
    return Fold(AddWords(static_cast<const BYTE*>(data), n, 0, false));
}

WORD cchecksum(const void* data1, int n1, const void* data2, int n2) {
    DWORD sum = 0;
    // The sum runs on unfolded into the second block, which starts on a new word even when the
    // first has an odd length.
    if (data1 && n1 > 0) sum = AddWords(static_cast<const BYTE*>(data1), n1, sum, true);
    if (data2 && n2 > 0) sum = AddWords(static_cast<const BYTE*>(data2), n2, sum, false);
    return Fold(sum);
}
