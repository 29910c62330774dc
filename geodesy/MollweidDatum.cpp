#include "MollweidDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CMollweidDatum::CMollweidDatum()
    : m_dCentralMeridian(0.0),
      m_dFalseEasting(0.0),
      m_dFalseNorthing(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dSqrt2Ra(9009964.7614632),
      m_dSqrt8Ra(18019929.522926),
      m_dDeltaNorthing(9009965.0),
      m_dMaxEasting(18019930.0),
      m_dMinEasting(-18019930.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_MOLLWEID;
    vComputeEllipse();
}

CMollweidDatum& CMollweidDatum::operator=(const CMollweidDatum& src) {
    vCopyBase(src);
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseEasting = src.m_dFalseEasting;
    m_dFalseNorthing = src.m_dFalseNorthing;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CMollweidDatum::Set_Mollweide_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= MOLL_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CMollweidDatum::Get_Mollweide_Parameters(double* centralMeridian, double* falseEasting,
                                              double* falseNorthing) const {
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CMollweidDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    const double ra = m_dA * (1.0 - es2 / 6.0 - 17.0 * m_dEs4 / 360.0 - 67.0 * m_dEs6 / 3024.0);
    m_dSqrt2Ra = std::sqrt(2.0) * ra;
    m_dSqrt8Ra = std::sqrt(8.0) * ra;
    if (m_dCentralMeridian > 0.0) {
        m_dMaxEasting = 17919819.0;
        m_dMinEasting = -18019930.0;
    } else if (m_dCentralMeridian < 0.0) {
        m_dMaxEasting = 18019930.0;
        m_dMinEasting = -17919819.0;
    } else {
        m_dMaxEasting = 18019930.0;
        m_dMinEasting = -18019930.0;
    }
}

LONG CMollweidDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    return Convert_Geodetic_To_Mollweide(lat, lon, easting, northing);
}

LONG CMollweidDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    return Convert_Mollweide_To_Geodetic(easting, northing, lat, lon);
}

LONG CMollweidDatum::Convert_Geodetic_To_Mollweide(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    // Sines and cosines of theta / 2 (within -pi/2..pi/2) from the inlined series: sin theta is
    // 2 sin cos of the half angle and 1 + cos theta is 2 cos^2 of it.
    const double target = PI * std::sin(lat);
    double theta = lat;
    double delta, sinHalf, cosHalf;
    do {
        geodesy_math::SinCos(theta / 2.0, &sinHalf, &cosHalf);
        delta = -(theta + 2.0 * sinHalf * cosHalf - target) / (2.0 * cosHalf * cosHalf);
        theta += delta;
    } while (std::fabs(delta) > 4.85e-10);
    geodesy_math::SinCos(theta / 2.0, &sinHalf, &cosHalf);
    *easting = (m_dSqrt8Ra / PI) * cosHalf * dlam + m_dFalseEasting;
    *northing = m_dSqrt2Ra * sinHalf + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CMollweidDatum::Convert_Mollweide_To_Geodetic(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= MOLL_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing >= m_dFalseNorthing + m_dDeltaNorthing)
        bits |= MOLL_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double i = dy / m_dSqrt2Ra;
    double outLat, t = 0.0;
    if (std::fabs(i) <= 1.0) {
        t = std::asin(i);
        outLat = std::asin((2.0 * t + std::sin(2.0 * t)) / PI);
        if (outLat >= PI_OVER_2)
            outLat = PI_OVER_2;
        else if (outLat < -PI_OVER_2)
            outLat = -PI_OVER_2;
    } else {
        outLat = dy >= 0.0 ? PI_OVER_2 : -PI_OVER_2;
    }
    double outLon;
    if (std::fabs(std::fabs(outLat) - PI_OVER_2) < 1.0e-10)
        outLon = m_dCentralMeridian;
    else
        outLon = m_dCentralMeridian + PI * dx / (m_dSqrt8Ra * std::cos(t));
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
