/*
 * Projects latitude and longitude onto an equal-area cylinder and back. Easting grows linearly
 * with longitude, while northing follows the authalic function dQ. vComputePar derives the
 * constants from the ellipsoid and origin latitude, and must run again after either changes,
 * before further conversions.
 */
#include "CyleqaDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

// The scale constants match vComputePar at origin latitude 0, where the cosine is 1 and so m_dK0
// is 1.
CCyleqaDatum::CCyleqaDatum()
    : COriginDatum(KIND_CYLEQA),
      m_dEs(0.081819190842622),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dK0(1.0),
      m_dAk0(6378137.0),
      m_dTwoK0(2.0),
      m_dC0(0.0022392088624809),
      m_dC1(2.8830839728915e-06),
      m_dC2(5.0331826636906e-09),
      m_dMaxEasting(20037509.0),
      m_dMinEasting(-20037509.0),
      m_dMaxNorthing(6363886.0) {}

// Needs m_dEs to be the square root of m_dE2, which vComputePar keeps in step. The result is 0 at
// the equator and changes sign with latitude.
double CCyleqaDatum::dQ(double lat) const {
    const double s = std::sin(lat);
    const double es = m_dEs * s;
    const double es2 = m_dE2;
    return (1.0 - es2) * (s / (1.0 - es * es) - (1.0 / (2.0 * m_dEs)) * std::log((1.0 - es) / (1.0 + es)));
}

void CCyleqaDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    m_dEs = std::sqrt(es2);
    vAuthalicSeries(es2, &m_dC0, &m_dC1, &m_dC2);
    const double s = std::sin(m_dOriginLat);
    m_dK0 = std::cos(m_dOriginLat) / std::sqrt(1.0 - es2 * s * s);
    m_dAk0 = m_dA * m_dK0;
    m_dTwoK0 = 2.0 * m_dK0;
    vPoleEastingLimits(&m_dMaxEasting, &m_dMinEasting, &m_dMaxNorthing);
}

LONG CCyleqaDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    *easting = m_dAk0 * dlam + m_dFalseEasting;
    *northing = m_dA * dQ(lat) / m_dTwoK0 + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CCyleqaDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    const double span = std::fabs(m_dMaxNorthing);
    if (const LONG bits = lngCheckGrid(easting, northing, m_dMinEasting, m_dMaxEasting, -span, span)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    // The pole value depends on these two fields alone, so it is recomputed only when one of them
    // differs.
    if (m_dPoleQKey[0] != m_dEs || m_dPoleQKey[1] != m_dE2) {
        m_dPoleQ = dQ(PI_OVER_2);
        m_dPoleQKey[0] = m_dEs;
        m_dPoleQKey[1] = m_dE2;
    }
    // The forward northing solved for dQ(lat) over its pole value, which is the sine of the
    // authalic latitude. The clamps keep a ratio slightly past 1 at a pole from turning asin into
    // NaN.
    double i = m_dTwoK0 * dy / (m_dA * m_dPoleQ);
    if (i > 1.0) i = 1.0;
    if (i < -1.0) i = -1.0;
    const double beta = std::asin(i);
    double outLat = geodesy_math::SumSineSeries(geodesy_math::MakeSineSeries(1.0, m_dC0, m_dC1, m_dC2, 0.0), beta,
                                                std::sin(beta), std::cos(beta));
    double outLon = m_dCentralMeridian + dx / m_dAk0;
    return lngEndInverse(outLat, outLon, lat, lon);
}
