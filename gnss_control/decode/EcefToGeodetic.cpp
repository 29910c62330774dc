/*
 * Turns earth-centred X, Y, Z into latitude, longitude and height. Longitude comes directly from X
 * and Y; latitude and height start from a spherical guess and then refine each other until both
 * stop moving.
 */
#include "EcefToGeodetic.h"

#include "Convert.h"

#include <cmath>

namespace gnss_detail {

bool XyzToBlh(const CConvert& convert, double X, double Y, double Z, BLH& out) {
    out = BLH();
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) return false;
    const double a = convert.m_dA;
    const double f = 1.0 / convert.m_dInvF;
    const double e2 = 2.0 * f - f * f;
    const double tiny = 1e-10;
    out.L = (std::fabs(X) < tiny && std::fabs(Y) < tiny) ? 0.0 : std::atan2(Y, X);
    const double p = std::hypot(X, Y);
    const double t = std::fabs(p) < tiny ? 1e99 : Z / p;
    double h = std::sqrt(X * X + Y * Y + Z * Z) - a;
    double b = std::atan(t / (1.0 - e2 * a / (h + a)));
    // Ordinary positions settle within a dozen passes.
    for (int pass = 0; pass < 100; ++pass) {
        const double b0 = b, h0 = h;
        const double sinB = std::sin(b);
        const double N = a / std::sqrt(1.0 - e2 * sinB * sinB);
        h = p / std::cos(b) - N;
        b = std::atan(t / (1.0 - e2 * N / (h + N)));
        // Both changes must be within their limits to stop. The negated form also ends the loop on
        // a NaN, for which both comparisons are false.
        if (!(std::fabs(b - b0) > 1e-11 || std::fabs(h - h0) > 1e-5)) break;
    }
    out.B = b;
    out.H = h;
    return true;
}

}  // namespace gnss_detail
