#include "DxfValues.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

int DxfToInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

namespace {

// Plain decimals of at most 15 digits ("-1234.5678"), the usual values of a drawing, without
// from_chars: the digits make an exact integer m below 2^53 and 10^k is exact, so the one
// division m / 10^k is correctly rounded, the same double that from_chars gives. Anything else
// (an exponent, more digits, no digit, inf or nan) is left to the caller.
bool PlainDecimal(const char* p, const char* end, double& out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                        1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bool negative = false;
    if (p < end && *p == '-') {
        negative = true;
        ++p;
    }
    std::uint64_t m = 0;
    const char* start = p;
    for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) m = m * 10 + d;
    int digits = static_cast<int>(p - start), fraction = 0;
    if (p < end && *p == '.') {
        const char* point = ++p;
        for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) m = m * 10 + d;
        fraction = static_cast<int>(p - point);
        digits += fraction;
    }
    if (digits == 0 || digits > 15) return false;
    if (p < end && (*p == 'e' || *p == 'E')) return false;
    const double v = static_cast<double>(m) / kPow10[fraction];
    out = negative ? -v : v;
    return true;
}

}  // namespace

double DxfToDouble(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    double v = 0;
    if (PlainDecimal(s.data() + i, s.data() + s.size(), v)) return v;
    auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    (void)ptr;
    if (ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

void AppendDxfReal(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (ec != std::errc()) {
        out += "0.000000";
        return;
    }
    out.append(buf, ptr);
}
