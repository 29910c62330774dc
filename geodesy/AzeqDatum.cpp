#include "AzeqDatum.h"

#include <cmath>

using namespace projconst;

CAzeqDatum::CAzeqDatum()
    : m_dOriginLat(0.0),
      m_dCentralMeridian(0.0),
      m_dFalseEasting(0.0),
      m_dFalseNorthing(0.0),
      m_dRa(6371007.1810824),
      m_dSinOriginLat(0.0),
      m_dCosOriginLat(1.0),
      m_dAbsOriginLat(0.0),
      m_dDeltaNorthing(19903915.0),
      m_dDeltaEasting(19903915.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_AZEQ;
    vComputeEllipse();
}

CAzeqDatum& CAzeqDatum::operator=(const CAzeqDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseEasting = src.m_dFalseEasting;
    m_dFalseNorthing = src.m_dFalseNorthing;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CAzeqDatum::Set_Azimuthal_Equidistant_Parameters(double originLat, double centralMeridian,
                                                      double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (originLat < -PI_OVER_2 || originLat > PI_OVER_2) bits |= AZEQ_ORIGIN_LAT_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= AZEQ_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dOriginLat = originLat;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CAzeqDatum::Get_Azimuthal_Equidistant_Parameters(double* originLat, double* centralMeridian,
                                                      double* falseEasting, double* falseNorthing) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CAzeqDatum::vComputePar() {
    const double es2 = m_dE2, es4 = es2 * es2, es6 = es4 * es2;
    m_dRa = m_dA * (1.0 - es2 / 6.0 - 17.0 * es4 / 360.0 - 67.0 * es6 / 3024.0);
    m_dSinOriginLat = std::sin(m_dOriginLat);
    m_dCosOriginLat = std::cos(m_dOriginLat);
    m_dAbsOriginLat = std::fabs(m_dOriginLat);
    if (std::fabs(m_dAbsOriginLat - PI_OVER_2) < 1.0e-10) {
        m_dDeltaNorthing = 20015110.0;
        m_dDeltaEasting = 20015110.0;
    } else if (m_dAbsOriginLat >= 1.0e-10) {
        const double farLon = m_dCentralMeridian > 0.0 ? m_dCentralMeridian - PI : m_dCentralMeridian + PI;
        double temp;
        LocBL2XY(-m_dOriginLat, farLon - PI / 180.0, &m_dDeltaEasting, &temp);
        m_dDeltaNorthing = 19903915.0;
    } else {
        m_dDeltaNorthing = 19903915.0;
        m_dDeltaEasting = 19903915.0;
    }
}

LONG CAzeqDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    const double slat = std::sin(lat), clat = std::cos(lat);
    const double sinDlam = std::sin(dlam), cosDlam = std::cos(dlam);

    if (std::fabs(m_dAbsOriginLat - PI_OVER_2) < 1.0e-10) {
        if (m_dOriginLat < 0.0) {
            const double rho = m_dRa * (PI_OVER_2 + lat);
            *easting = rho * sinDlam + m_dFalseEasting;
            *northing = rho * cosDlam + m_dFalseNorthing;
        } else {
            const double rho = m_dRa * (PI_OVER_2 - lat);
            *easting = rho * sinDlam + m_dFalseEasting;
            *northing = m_dFalseNorthing - rho * cosDlam;
        }
        return DATUM_NO_ERROR;
    }
    const bool equatorial = m_dAbsOriginLat <= 1.0e-10;
    const double cosC =
        equatorial ? clat * cosDlam : m_dSinOriginLat * slat + m_dCosOriginLat * clat * cosDlam;
    if (std::fabs(std::fabs(cosC) - 1.0) >= 1.0e-14) {
        const double c = std::acos(cosC);
        const double k = m_dRa * c / std::sin(c);
        *easting = k * clat * sinDlam + m_dFalseEasting;
        if (equatorial)
            *northing = k * slat + m_dFalseNorthing;
        else
            *northing = k * (m_dCosOriginLat * slat - m_dSinOriginLat * clat * cosDlam) + m_dFalseNorthing;
    } else if (cosC >= 0.0) {
        *easting = m_dFalseEasting;
        *northing = m_dFalseNorthing;
    } else {
        return AZEQ_PROJECTION_ERROR;
    }
    return DATUM_NO_ERROR;
}

LONG CAzeqDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting - m_dDeltaEasting || easting > m_dFalseEasting + m_dDeltaEasting)
        bits |= AZEQ_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= AZEQ_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double rho = std::sqrt(dx * dx + dy * dy);
    double outLat, outLon;
    if (rho <= 1.0e-10) {
        outLat = m_dOriginLat;
        outLon = m_dCentralMeridian;
    } else {
        const double c = rho / m_dRa;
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
