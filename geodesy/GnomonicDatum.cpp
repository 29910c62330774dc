#include "GnomonicDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CGnomonicDatum::CGnomonicDatum()
    : m_dOriginLat(0.0),
      m_dCentralMeridian(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dRa(6371007.1810824),
      m_dSinOriginLat(0.0),
      m_dCosOriginLat(1.0),
      m_dAbsOriginLat(0.0),
      m_dDeltaNorthing(40000000.0),
      m_dDeltaEasting(40000000.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_GNOMONIC;
    vComputeEllipse();
}

CGnomonicDatum& CGnomonicDatum::operator=(const CGnomonicDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CGnomonicDatum::Set_Gnomonic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                             double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (originLat < -PI_OVER_2 || originLat > PI_OVER_2) bits |= GNOM_ORIGIN_LAT_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= GNOM_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dOriginLat = originLat;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CGnomonicDatum::Get_Gnomonic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                             double* falseNorthing) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CGnomonicDatum::vComputePar() {
    const double es2 = m_dE2, es4 = es2 * es2, es6 = es4 * es2;
    m_dRa = m_dA * (1.0 - es2 / 6.0 - 17.0 * es4 / 360.0 - 67.0 * es6 / 3024.0);
    m_dSinOriginLat = std::sin(m_dOriginLat);
    m_dCosOriginLat = std::cos(m_dOriginLat);
    m_dAbsOriginLat = std::fabs(m_dOriginLat);
}

LONG CGnomonicDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    double slat, clat;
    geodesy_math::SinCos(lat, &slat, &clat);
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    double sinDlam, cosDlam;
    geodesy_math::SinCos(dlam, &sinDlam, &cosDlam);
    const double cosC = slat * m_dSinOriginLat + m_dCosOriginLat * clat * cosDlam;
    if (cosC <= 1.0e-10) bits |= DATUM_LON_ERROR;  // 90 degrees or more from the centre
    if (bits) return bits;

    if (std::fabs(m_dAbsOriginLat - PI_OVER_2) < 1.0e-10) {
        // Distance from the pole; the same drawing for both poles as the inverse reads it.
        const double rho = m_dRa * std::fabs(clat / slat);
        *easting = m_dFalseEasting + rho * sinDlam;
        if (m_dOriginLat >= 0.0)
            *northing = m_dFalseNorthing - rho * cosDlam;
        else
            *northing = m_dFalseNorthing + rho * cosDlam;
    } else if (m_dAbsOriginLat <= 1.0e-10) {
        *easting = m_dRa * std::tan(dlam) + m_dFalseEasting;
        *northing = m_dRa * std::tan(lat) / cosDlam + m_dFalseNorthing;
    } else {
        const double k = m_dRa / cosC;
        *easting = k * clat * sinDlam + m_dFalseEasting;
        *northing = k * (m_dCosOriginLat * slat - m_dSinOriginLat * clat * cosDlam) + m_dFalseNorthing;
    }
    return DATUM_NO_ERROR;
}

LONG CGnomonicDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting - m_dDeltaEasting || easting > m_dFalseEasting + m_dDeltaEasting)
        bits |= GNOM_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= GNOM_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double rho = std::sqrt(dx * dx + dy * dy);
    double outLat, outLon;
    if (rho <= 1.0e-10) {
        outLat = m_dOriginLat;
        outLon = m_dCentralMeridian;
    } else {
        const double c = std::atan(rho / m_dRa);
        const double sinC = std::sin(c), cosC = std::cos(c);
        outLat = std::asin(cosC * m_dSinOriginLat + dy * sinC * m_dCosOriginLat / rho);
        if (std::fabs(m_dAbsOriginLat - PI_OVER_2) < 1.0e-10) {
            if (m_dOriginLat >= 0.0)
                outLon = m_dCentralMeridian + std::atan2(dx, -dy);
            else
                outLon = m_dCentralMeridian + std::atan2(dx, dy);
        } else {
            outLon = m_dCentralMeridian +
                     std::atan2(dx * sinC, rho * m_dCosOriginLat * cosC - dy * m_dSinOriginLat * sinC);
        }
    }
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
