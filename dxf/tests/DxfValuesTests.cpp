// Group values as numbers: the quick path for plain decimals gives the very double that a full
// conversion gives.
#include "DxfValues.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

// The full conversion: blanks and a plus sign skipped, the longest number at the start, 0 for none.
double Reference(std::string_view s) {
    size_t i = s.find_first_not_of(" \t\r\n\v\f");
    if (i == std::string_view::npos) return 0;
    if (s[i] == '+') ++i;
    double v = 0;
    auto [ptr, ec] = std::from_chars(s.data() + i, s.data() + s.size(), v, std::chars_format::general);
    (void)ptr;
    return ec == std::errc() && std::isfinite(v) ? v : 0;
}

void ExpectSameBits(const std::string& text) {
    const double a = DxfToDouble(text), b = Reference(text);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a)) << '"' << text << "\" gives " << a << ", not " << b;
}

}  // namespace

TEST(DxfValues, DecimalsConvertToTheNearestDouble) {
    for (const char* s : {"0", "-0", "-0.0", ".5", "-.5", "5.", "1.5e3", "1e400", "nan", "inf", "-", "+", "+1.25",
                          " 3.75", "1.5 ", "1.5x", "123456789012345", "1234567890123456", "0.000000000000001",
                          "99999999999999.9", "00000000000000000001.5", "1.", "-.", ".", "0.1", "2500000.0001"})
        ExpectSameBits(s);
    std::mt19937_64 rng(11);
    char buf[64];
    for (int i = 0; i < 200000; ++i) {
        const double x = std::ldexp(static_cast<double>(rng() >> 11), -static_cast<int>(rng() % 70));
        std::snprintf(buf, sizeof buf, "%.*f", static_cast<int>(rng() % 16), (rng() & 1) ? x : -x);
        ExpectSameBits(buf);
        if (HasFailure()) break;
    }
}
