/*
 * Converts between geographic and Miller plane coordinates on a sphere whose radius vComputePar
 * takes from dEqualAreaRadius. Both directions have an inherited helper check the input first and
 * return its error bits before writing any output.
 */
#include "MillerDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CMillerDatum::CMillerDatum() : CWorldDatum(KIND_MILLER, 20015110.0, 14675058.0), m_dRa(6371007.1810824) {}

void CMillerDatum::vComputePar() {
    vComputeWorld(20015110.0, 19903915.0);
    m_dRa = dEqualAreaRadius();
}

LONG CMillerDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    // At a pole 0.8 * 90 gives 72 degrees, so s peaks near 0.951 and the divisor 1 - s stays above
    // zero.
    const double s = std::sin(0.8 * lat);
    *easting = m_dRa * dlam + m_dFalseEasting;
    *northing = 0.625 * m_dRa * std::log((1.0 + s) / (1.0 - s)) + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CMillerDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckWorldGrid(easting, northing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    // atan(sinh x) = 2 atan(e^x) - pi/2: one exponential and an inlined arc tangent.
    double outLat = 1.25 * (2.0 * geodesy_math::ArcTan2NonNegX(std::exp(0.8 * dy / m_dRa), 1.0) - PI_OVER_2);
    double outLon = m_dCentralMeridian + dx / m_dRa;
    return lngEndInverse(outLat, outLon, lat, lon);
}
