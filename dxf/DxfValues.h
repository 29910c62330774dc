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

// The powers of ten that are exact doubles and below 2^53.
inline constexpr double kDxfPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Plain decimals of at most 15 digits ("-1234.5678"), the usual values of a drawing, without
// from_chars: the digits make an exact integer m below 2^53 and 10^k is exact, so the one
// division m / 10^k is correctly rounded, the same double that from_chars gives. On success p is
// left after the number; anything else (an exponent, more digits, no digit) is left to the
// caller. The number's digits as an integer and its count of decimals go to digits and decimals.
[[gnu::always_inline]] inline bool DxfPlainDecimal(const char*& p, const char* end, double& out,
                                                   std::uint64_t& digitsOut, int& decimalsOut) {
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
    const double v = static_cast<double>(m) / kDxfPow10[fraction];
    out = negative ? -v : v;
    digitsOut = m;
    decimalsOut = fraction;
    p = q;
    return true;
}
inline bool DxfPlainDecimal(const char*& p, const char* end, double& out) {
    std::uint64_t digits;
    int decimals;
    return DxfPlainDecimal(p, end, out, digits, decimals);
}
// Appends the value as "%f" would (six decimals); a value that is not finite is written as 0.
void AppendDxfReal(std::string& out, double v);

#include "DxfTextCodec.h"
