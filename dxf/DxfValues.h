// Group values as text: conversions that do not depend on the process's locale (the windows half
// may switch LC_NUMERIC to a decimal comma).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Like atoi: leading blanks skipped, an optional sign, digits up to the first other character;
// clamped to the range of int.
int DxfToInt(std::string_view s);
// Like atof for decimal numbers; text that is no finite number gives 0.
double DxfToDouble(std::string_view s);

// Plain decimals of at most 15 digits ("-1234.5678"), the usual values of a drawing, without
// from_chars: the digits make an exact integer m below 2^53 and 10^k is exact, so the one
// division m / 10^k is correctly rounded, the same double that from_chars gives. On success p is
// left after the number; anything else (an exponent, more digits, no digit) is left to the
// caller.
inline bool DxfPlainDecimal(const char*& p, const char* end, double& out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* q = p;
    bool negative = false;
    if (q < end && *q == '-') {
        negative = true;
        ++q;
    }
    std::uint64_t m = 0;
    const char* start = q;
    for (unsigned d; q < end && (d = static_cast<unsigned char>(*q) - '0') <= 9; ++q) m = m * 10 + d;
    int digits = static_cast<int>(q - start), fraction = 0;
    if (q < end && *q == '.') {
        const char* point = ++q;
        for (unsigned d; q < end && (d = static_cast<unsigned char>(*q) - '0') <= 9; ++q) m = m * 10 + d;
        fraction = static_cast<int>(q - point);
        digits += fraction;
    }
    if (digits == 0 || digits > 15) return false;
    if (q < end && (*q == 'e' || *q == 'E')) return false;
    const double v = static_cast<double>(m) / kPow10[fraction];
    out = negative ? -v : v;
    p = q;
    return true;
}
// Appends the value as "%f" would (six decimals); a value that is not finite is written as 0.
void AppendDxfReal(std::string& out, double v);

// Texts and names of a drawing as UTF-8. Its header names the code page: $DWGCODEPAGE
// ("ANSI_1252", "ANSI_936", "UTF-8"...) and $ACADVER (AC1021, 2007, and later are UTF-8). 0 when it
// names none.
unsigned DxfCodePage(std::string_view dwgCodePage, std::string_view acadVersion);
// True when the text needs no conversion (ASCII without backslashes).
inline bool DxfTextIsPlain(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\') return false;
    return true;
}
// The text as UTF-8: "\U+XXXX" is that Unicode character and "\M+nXXXX" a double-byte
// character of code page n (1 Japanese, 2 traditional Chinese, 3 Korean, 4 Johab, 5 simplified
// Chinese); every other backslash stays as it is with the character after it. The bytes between
// are read in the drawing's code page. With none named, UTF-8 is kept, and other bytes are read as
// GBK where every byte of 0x80 and above pairs with another one. Bytes that are no text of that
// page are read as the western page (1252, else Latin-1), so no byte is ever dropped.
std::string DxfTextToUtf8(std::string_view bytes, unsigned codePage);
