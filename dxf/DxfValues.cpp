/*
 * Reads numbers from group text with a digit loop and the charconv functions, and formats reals
 * for output. Neither reader reports an error: text without a number gives 0.
 */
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
        // Stopping at INT_MAX + 1 keeps v from overflowing on long digit runs and still lets
        // "-2147483648" through exactly.
        if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

double DxfToDouble(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    double v = 0;
    if (const char* p = s.data() + i; DxfPlainDecimal(p, s.data() + s.size(), v)) return v;
    auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    (void)ptr;
    // "1e999" fails as out of range, while "inf" and "nan" parse and are caught by isfinite.
    if (ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

void AppendDxfReal(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    // The longest finite value needs 317 characters: sign, 309 digits, point, six decimals.
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    if (ec != std::errc()) {
        out += "0.000000";
        return;
    }
    out.append(buf, ptr);
}
