#include "MillerDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CMillerDatum::CMillerDatum()
    : m_dCentralMeridian(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dRa(6371007.1810824),
      m_dDeltaNorthing(14675058.0),
      m_dMaxEasting(20015110.0),
      m_dMinEasting(-20015110.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_MILLER;
    vComputeEllipse();
}

CMillerDatum& CMillerDatum::operator=(const CMillerDatum& src) {
    vCopyBase(src);
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CMillerDatum::Set_Miller_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= MILL_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CMillerDatum::Get_Miller_Parameters(double* centralMeridian, double* falseEasting,
                                         double* falseNorthing) const {
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CMillerDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    m_dRa = m_dA * (1.0 - es2 / 6.0 - 17.0 * m_dEs4 / 360.0 - 67.0 * m_dEs6 / 3024.0);
    if (m_dCentralMeridian > 0.0) {
        m_dMaxEasting = 19903915.0;
        m_dMinEasting = -20015110.0;
    } else if (m_dCentralMeridian < 0.0) {
        m_dMaxEasting = 20015110.0;
        m_dMinEasting = -19903915.0;
    } else {
        m_dMaxEasting = 20015110.0;
        m_dMinEasting = -20015110.0;
    }
}

LONG CMillerDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    const double s = std::sin(0.8 * lat);
    *easting = m_dRa * dlam + m_dFalseEasting;
    *northing = 0.625 * m_dRa * std::log((1.0 + s) / (1.0 - s)) + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CMillerDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= MILL_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= MILL_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    // atan(sinh x) = 2 atan(e^x) - pi/2: one exponential and an inlined arc tangent.
    double outLat = 1.25 * (2.0 * geodesy_math::ArcTan2NonNegX(std::exp(0.8 * dy / m_dRa), 1.0) - PI_OVER_2);
    double outLon = m_dCentralMeridian + dx / m_dRa;
    if (outLat > PI_OVER_2) outLat = PI_OVER_2;
    if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    if (outLon > PI) outLon -= TWO_PI;
    if (outLon < -PI) outLon += TWO_PI;
    if (outLon > PI) outLon = PI;
    if (outLon < -PI) outLon = -PI;
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}
