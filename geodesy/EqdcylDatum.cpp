/*
 * Maps latitude and longitude to a grid by two constant factors, one for each axis, so both
 * directions are a single multiplication or division per coordinate. vComputePar must have derived
 * the factors from the current ellipsoid and standard parallel first.
 */
#include "EqdcylDatum.h"

#include <cmath>

using namespace projconst;

CEqdcylDatum::CEqdcylDatum()
    : CWorldDatum(KIND_EQDCYL, 20015110.0, 10007555.0),
      m_dStdParallel(0.0),
      m_dRa(6371007.1810824),
      m_dCosStdParallel(1.0),
      m_dRaCosStdParallel(6371007.1810824) {}

void CEqdcylDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    m_dRa = dEqualAreaRadius();
    m_dCosStdParallel = std::cos(m_dStdParallel);
    // A standard parallel of 60 degrees halves the east-west scale: 6371007.18 * 0.5 = 3185503.59
    // m per radian.
    m_dRaCosStdParallel = m_dRa * m_dCosStdParallel;
    vPoleEastingLimits(&m_dMaxEasting, &m_dMinEasting, nullptr);
    m_dDeltaNorthing = m_dRa * PI_OVER_2;
}

LONG CEqdcylDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    *easting = m_dRaCosStdParallel * dlam + m_dFalseEasting;
    *northing = m_dRa * lat + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CEqdcylDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckWorldGrid(easting, northing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    double outLat = dy / m_dRa;
    // Avoids dividing by a zero scale; the longitude is then 0.0, not the central meridian.
    double outLon = m_dRaCosStdParallel == 0.0 ? 0.0 : m_dCentralMeridian + dx / m_dRaCosStdParallel;
    return lngEndInverse(outLat, outLon, lat, lon);
}
