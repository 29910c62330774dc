/*
 * Converts between latitude and longitude and a world grid through an auxiliary angle theta, which
 * fixes both the northing and the length of the parallel. The forward direction finds theta by
 * iteration, while the inverse reads it straight from the northing. Both rely on the radius that
 * vComputePar derives from the ellipsoid.
 */
#include "Eckert6Datum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CEckert6Datum::CEckert6Datum()
    : CWorldDatum(KIND_ECKERT6, 17653838.0, 8826919.0), m_dRs(2809695.5356062), m_dInvRs(3.5591044913137e-07) {}

void CEckert6Datum::vComputePar() {
    vComputeWorld(17653838.0, 17555761.0);
    if (m_dCentralMeridian > 0.0) m_dMinEasting = -17653839.0;  // a metre beyond the other cases
    m_dRs = dEqualAreaRadius() / 2.267508027238226;
    m_dInvRs = 1.0 / m_dRs;
}

LONG CEckert6Datum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    double sinLat, cosLat;
    geodesy_math::SinCos(lat, &sinLat, &cosLat);
    const double target = (1.0 + PI_OVER_2) * sinLat;
    // The latitude is already the root at the equator and both poles, and the divisor 1 + cos
    // theta is still 1 at a pole, so no special start is needed there.
    double theta = lat;
    double delta, s, c;
    do {
        geodesy_math::SinCos(theta, &s, &c);
        delta = -(theta + s - target) / (1.0 + c);
        theta += delta;
    } while (std::fabs(delta) > 4.85e-10);
    // Cosine at the last step's result from the values before it: the step is below 5e-10, so
    // the first-order term is exact to rounding.
    const double cosTheta = c - s * delta;
    *easting = m_dRs * (1.0 + cosTheta) * dlam + m_dFalseEasting;
    *northing = 2.0 * m_dRs * theta + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CEckert6Datum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckWorldGrid(easting, northing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double theta = dy / (2.0 * m_dRs);
    const double i = (theta + std::sin(theta)) / (1.0 + PI_OVER_2);
    double outLat;
    // A northing slightly past the pole makes i exceed 1, where asin would give NaN; the latitude
    // is held at the pole.
    if (i > 1.0)
        outLat = PI_OVER_2;
    else if (i < -1.0)
        outLat = -PI_OVER_2;
    else
        outLat = std::asin(i);
    double outLon = m_dCentralMeridian + dx / (m_dRs * (1.0 + std::cos(theta)));
    return lngEndInverse(outLat, outLon, lat, lon);
}
