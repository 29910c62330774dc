#include "Eckert6Datum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CEckert6Datum::CEckert6Datum()
    : m_dCentralMeridian(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dRs(2809695.5356062),
      m_dInvRs(3.5591044913137e-07),
      m_dDeltaNorthing(8826919.0),
      m_dMaxEasting(17653838.0),
      m_dMinEasting(-17653838.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_ECKERT6;
    vComputeEllipse();
}

CEckert6Datum& CEckert6Datum::operator=(const CEckert6Datum& src) {
    vCopyBase(src);
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CEckert6Datum::Set_Eckert6_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= ECK6_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CEckert6Datum::Get_Eckert6_Parameters(double* centralMeridian, double* falseEasting,
                                           double* falseNorthing) const {
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CEckert6Datum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    const double ra = m_dA * (1.0 - es2 / 6.0 - 17.0 * m_dEs4 / 360.0 - 67.0 * m_dEs6 / 3024.0);
    m_dRs = ra / 2.267508027238226;
    m_dInvRs = 1.0 / m_dRs;
    if (m_dCentralMeridian > 0.0) {
        m_dMaxEasting = 17555761.0;
        m_dMinEasting = -17653839.0;
    } else if (m_dCentralMeridian < 0.0) {
        m_dMaxEasting = 17653838.0;
        m_dMinEasting = -17555761.0;
    } else {
        m_dMaxEasting = 17653838.0;
        m_dMinEasting = -17653838.0;
    }
}

LONG CEckert6Datum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    double sinLat, cosLat;
    geodesy_math::SinCos(lat, &sinLat, &cosLat);
    const double target = (1.0 + PI_OVER_2) * sinLat;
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
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= ECK6_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= ECK6_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double theta = dy / (2.0 * m_dRs);
    const double i = (theta + std::sin(theta)) / (1.0 + PI_OVER_2);
    double outLat;
    if (i > 1.0)
        outLat = PI_OVER_2;
    else if (i < -1.0)
        outLat = -PI_OVER_2;
    else
        outLat = std::asin(i);
    double outLon = m_dCentralMeridian + dx / (m_dRs * (1.0 + std::cos(theta)));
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
