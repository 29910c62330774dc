/*
 * Converts between geodetic coordinates and a transverse grid with truncated power series. The
 * forward direction checks its input, renews the cached series constants if the ellipsoid has
 * changed, and applies scale and false origin last. The inverse removes those first, finds the
 * foot-point latitude from the meridian arc, and corrects it by powers of the reduced easting.
 */
#include "GaussDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

namespace {
// The forward series from the latitude and the longitude from the central meridian, scaled and
// moved to the false origin.
GEODESY_FMA_CLONES void ForwardSeries(const geodesy_math::GaussForwardConstants& g, double k0, double falseEasting,
                                      double falseNorthing, double lat, double dlam, double* easting,
                                      double* northing) {
    double x, y;
    geodesy_math::GaussForward(g, lat, dlam, &x, &y);
    *northing = k0 * x + falseNorthing;
    *easting = k0 * y + falseEasting;
}

[[gnu::noinline]] void MakeForward(geodesy_math::GaussForwardConstants* f, double a, double e2) {
    *f = geodesy_math::MakeShortGaussForwardConstants(geodesy_math::MakeGaussConstants(a, e2));
}

}  // namespace

CGaussDatum::CGaussDatum() : CTransverseDatum(KIND_GAUSS) {}

LONG CGaussDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    bool far;
    if (const LONG bits = lngStartTransverse(lat, lon, &dlam, &far)) return bits;
    // Being far from the central meridian only changes the return code; the coordinates are still
    // computed and written.
    const LONG result = far ? GAUSS_LON_WARNING : DATUM_NO_ERROR;

    const double oneMinusF = 1.0 - m_dF;
    // Equals 2f - f^2: f = 0.0034 gives 0.00678844.
    m_dE2 = 1.0 - oneMinusF * oneMinusF;
    const double e2 = m_dE2;
    const double a = m_dA;
    // The constants are rebuilt only when a or e2 differs from the values they were made for. This
    // writes to members, so one object must not run forward conversions on two threads at once.
    if (a != m_dArcA || e2 != m_dArcE2) {
        MakeForward(&m_forward, a, e2);
        m_dArcA = a;
        m_dArcE2 = e2;
    }
    ForwardSeries(m_forward, m_dScaleFactor, m_dFalseEasting, m_dFalseNorthing, lat, dlam, easting, northing);
    return result;
}

LONG CGaussDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    const double k0 = m_dScaleFactor;
    const double y = (easting - m_dFalseEasting) / k0;
    const double x = (northing - m_dFalseNorthing) / k0;
    const double a = m_dA;
    const double e2 = m_dE2, e4 = e2 * e2, e6 = e4 * e2, e8 = e4 * e4;
    const double ep2 = e2 / (1.0 - e2);

    const double A0p = 3.0 / 4.0 * e2 + 45.0 / 64.0 * e4 + 175.0 / 256.0 * e6 + 11025.0 / 16384.0 * e8;
    // The arc divided by the mean meridian radius gives a first latitude; the sine terms below
    // turn it into the foot-point latitude without iteration.
    const double beta = x / (a * (1.0 - e2) * (1.0 + A0p));
    const double sb = std::sin(beta);
    const double s = sb * sb;
    const double Bf =
        beta + std::sin(2.0 * beta) *
                   (A0p / 2.0 +
                    s * (-(63.0 / 64.0 * e4 + 277.0 / 128.0 * e6 + 58239.0 / 16384.0 * e8) / 3.0 +
                         s * ((151.0 / 128.0 * e6 + 17121.0 / 4096.0 * e8) / 3.0 - 1097.0 / 2048.0 * e8 * s)));

    const double t = std::tan(Bf), t2 = t * t, t4 = t2 * t2;
    const double cosBf = std::cos(Bf), sinBf = std::sin(Bf);
    const double eta2 = ep2 * cosBf * cosBf;
    const double N = a / std::sqrt(1.0 - e2 * sinBf * sinBf);
    const double V2 = 1.0 + eta2;
    // On the central meridian q is 0, so the latitude is exactly Bf and the longitude difference
    // is 0.
    const double q = y / N, q2 = q * q, q3 = q2 * q, q4 = q2 * q2, q5 = q4 * q, q6 = q4 * q2;

    double outLat = Bf - V2 * t * q2 / 2.0 + V2 * t * (5.0 + 3.0 * t2 + eta2 - 9.0 * eta2 * t2) * q4 / 24.0 -
                    V2 * t * (61.0 + 90.0 * t2 + 45.0 * t4) * q6 / 720.0;
    const double dlam = (q - (1.0 + 2.0 * t2 + eta2) * q3 / 6.0 +
                         (5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta2 + 8.0 * eta2 * t2) * q5 / 120.0) /
                        cosBf;
    double outLon = m_dCentralMeridian + dlam;

    vFoldOverPole(outLat, outLon, lat, lon);
    // The test uses the computed longitude difference in radians, after both results have been
    // handed over.
    return std::fabs(dlam) > WARN_TRANSVERSE_LON ? GAUSS_LON_WARNING : DATUM_NO_ERROR;
}
