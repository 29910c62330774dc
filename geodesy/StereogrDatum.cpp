#include "StereogrDatum.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double WIDE_SPAN = 1460090226.0;
}

CStereogrDatum::CStereogrDatum()
    : m_dOriginLat(0.0),
      m_dCentralMeridian(0.0),
      m_dFalseEasting(0.0),
      m_dFalseNorthing(0.0),
      m_dRa(6371007.1810824),
      m_dTwoRa(12742014.3621648),
      m_lPolar(0),
      m_dSinOriginLat(0.0),
      m_dCosOriginLat(1.0),
      m_dDeltaEasting(WIDE_SPAN),
      m_dDeltaNorthing(WIDE_SPAN) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_STEREOGR;
    vComputeEllipse();
}

CStereogrDatum& CStereogrDatum::operator=(const CStereogrDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseEasting = src.m_dFalseEasting;
    m_dFalseNorthing = src.m_dFalseNorthing;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CStereogrDatum::Set_Stereographic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                                  double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (originLat < -PI_OVER_2 || originLat > PI_OVER_2) bits |= STEREO_ORIGIN_LAT_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= STEREO_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dOriginLat = originLat;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CStereogrDatum::Get_Stereographic_Parameters(double* originLat, double* centralMeridian,
                                                  double* falseEasting, double* falseNorthing) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CStereogrDatum::vComputePar() {
    const double es2 = m_dE2, es4 = es2 * es2, es6 = es4 * es2;
    m_dRa = m_dA * (1.0 - es2 / 6.0 - 17.0 * es4 / 360.0 - 67.0 * es6 / 3024.0);
    m_dTwoRa = 2.0 * m_dRa;
    m_dSinOriginLat = std::sin(m_dOriginLat);
    m_dCosOriginLat = std::cos(m_dOriginLat);
    m_lPolar = std::fabs(std::fabs(m_dOriginLat) - PI_OVER_2) < 1.0e-10 ? 1 : 0;
    if (!m_lPolar && std::fabs(m_dOriginLat) >= 1.0e-10) {
        const double farLon =
            m_dCentralMeridian > 0.0 ? m_dCentralMeridian - PI - PI / 180.0 : m_dCentralMeridian + PI - PI / 180.0;
        double temp;
        LocBL2XY(-m_dOriginLat, farLon, &m_dDeltaEasting, &temp);
    } else {
        m_dDeltaEasting = WIDE_SPAN;
    }
}

LONG CStereogrDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    const double slat = std::sin(lat), clat = std::cos(lat);
    const double sinDlam = std::sin(dlam), cosDlam = std::cos(dlam);
    const double g = 1.0 + m_dSinOriginLat * slat + m_dCosOriginLat * clat * cosDlam;
    if (std::fabs(g) <= 1.0e-10) return DATUM_LON_ERROR;  // the antipode of the centre

    if (m_lPolar) {
        if (std::fabs(std::fabs(lat) - PI_OVER_2) < 1.0e-10) {
            *easting = m_dFalseEasting;
            *northing = m_dFalseNorthing;
        } else if (m_dOriginLat > 0.0) {
            const double rho = m_dTwoRa * std::tan(PI_OVER_4 - lat / 2.0);
            *easting = rho * sinDlam + m_dFalseEasting;
            *northing = m_dFalseNorthing - rho * cosDlam;
        } else {
            const double rho = m_dTwoRa * std::tan(PI_OVER_4 + lat / 2.0);
            *easting = rho * sinDlam + m_dFalseEasting;
            *northing = rho * cosDlam + m_dFalseNorthing;
        }
    } else if (std::fabs(m_dOriginLat) > 1.0e-10) {
        const double k = m_dTwoRa / g;
        *northing = k * (m_dCosOriginLat * slat - m_dSinOriginLat * clat * cosDlam) + m_dFalseNorthing;
        *easting = k * clat * sinDlam + m_dFalseEasting;
    } else {
        const double k = m_dTwoRa / (1.0 + clat * cosDlam);
        *northing = k * slat + m_dFalseNorthing;
        *easting = k * clat * sinDlam + m_dFalseEasting;
    }
    return DATUM_NO_ERROR;
}

LONG CStereogrDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting - m_dDeltaEasting || easting > m_dFalseEasting + m_dDeltaEasting)
        bits |= STEREO_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= STEREO_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double rho = std::sqrt(dx * dx + dy * dy);
    double outLat, outLon;
    if (rho <= 1.0e-10) {
        outLat = m_dOriginLat;
        outLon = m_dCentralMeridian;
    } else {
        const double c = 2.0 * std::atan(rho / m_dTwoRa);
        const double sinC = std::sin(c), cosC = std::cos(c);
        if (m_lPolar) {
            if (m_dOriginLat > 0.0)
                outLon = m_dCentralMeridian + std::atan2(dx, -dy);
            else
                outLon = m_dCentralMeridian + std::atan2(dx, dy);
        } else {
            outLon = m_dCentralMeridian +
                     std::atan2(dx * sinC, rho * m_dCosOriginLat * cosC - dy * m_dSinOriginLat * sinC);
        }
        outLat = std::asin(cosC * m_dSinOriginLat + dy * sinC * m_dCosOriginLat / rho);
    }
    if (std::fabs(outLat) < 2.2e-8) outLat = 0.0;
    if (outLat > PI_OVER_2) outLat = PI_OVER_2;
    if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    if (outLon > PI) {
        if (outLon - PI < 3.5e-6)
            outLon = PI;
        else
            outLon -= TWO_PI;
    }
    if (outLon < -PI) {
        if (std::fabs(outLon + PI) < 3.5e-6)
            outLon = -PI;
        else
            outLon += TWO_PI;
    }
    if (std::fabs(outLon) < 2.0e-7) outLon = 0.0;
    if (outLon > PI) outLon = PI;
    if (outLon < -PI) outLon = -PI;
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}
