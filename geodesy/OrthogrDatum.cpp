#include "OrthogrDatum.h"

#include "CoordTypes.h"

#include <cmath>

using namespace projconst;

COrthogrDatum::COrthogrDatum()
    : m_dOriginLat(0.0),
      m_dCentralMeridian(0.0),
      m_dFalseEasting(500000.0),
      m_dFalseNorthing(0.0),
      m_dHeightOffset(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dRa(6371007.1810824),
      m_dSinOriginLat(0.0),
      m_dCosOriginLat(1.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_ORTHOGR;
    vComputeEllipse();
}

COrthogrDatum& COrthogrDatum::operator=(const COrthogrDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseEasting = src.m_dFalseEasting;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dHeightOffset = src.m_dHeightOffset;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG COrthogrDatum::Set_Orthographic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                                double falseNorthing, double heightOffset) {
    LONG bits = lngValidEllipse();
    if (originLat < -PI_OVER_2 || originLat > PI_OVER_2) bits |= ORTHO_ORIGIN_LAT_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= ORTHO_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dOriginLat = originLat;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    m_dHeightOffset = heightOffset;
    vComputePar();
    return DATUM_NO_ERROR;
}

void COrthogrDatum::Get_Orthographic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                                double* falseNorthing, double* heightOffset) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
    *heightOffset = m_dHeightOffset;
}

LONG COrthogrDatum::LocBLH2XYH(BLH blh, XYH& xyh) {
    const LONG r = LocBL2XY(blh.B, blh.L, &xyh.y, &xyh.x);
    xyh.h = blh.H + m_dHeightOffset;
    return r;
}

LONG COrthogrDatum::LocXYH2BLH(XYH xyh, BLH& blh) {
    const LONG r = LocXY2BL(xyh.y, xyh.x, &blh.B, &blh.L);
    blh.H = xyh.h - m_dHeightOffset;
    return r;
}

void COrthogrDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    m_dRa = m_dA * (1.0 - es2 / 6.0 - 17.0 * m_dEs4 / 360.0 - 67.0 * m_dEs6 / 3024.0);
    m_dSinOriginLat = std::sin(m_dOriginLat);
    m_dCosOriginLat = std::cos(m_dOriginLat);
}

LONG COrthogrDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    double dlam = lon - m_dCentralMeridian;
    const double slat = std::sin(lat), clat = std::cos(lat);
    const double cosDlam = std::cos(dlam);
    const double cosC = m_dSinOriginLat * slat + m_dCosOriginLat * clat * cosDlam;
    if (cosC < 0.0) bits |= DATUM_LON_ERROR;  // the far side of the globe
    if (bits) return bits;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    *easting = m_dRa * clat * std::sin(dlam) + m_dFalseEasting;
    *northing = m_dRa * (m_dCosOriginLat * slat - m_dSinOriginLat * clat * cosDlam) + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG COrthogrDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting > m_dFalseEasting + m_dRa || easting < m_dFalseEasting - m_dRa) bits |= ORTHO_EASTING_ERROR;
    if (northing > m_dFalseNorthing + m_dRa || northing < m_dFalseNorthing - m_dRa) bits |= ORTHO_NORTHING_ERROR;
    if (bits) return bits;
    const double r = std::sqrt(easting * easting + northing * northing);
    if (r > m_dFalseEasting + m_dRa || r > m_dFalseNorthing + m_dRa || r < m_dFalseEasting - m_dRa ||
        r < m_dFalseNorthing - m_dRa)
        return ORTHO_RADIUS_ERROR;

    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double rho = std::sqrt(dx * dx + dy * dy);
    if (rho == 0.0) {
        *lat = m_dOriginLat;
        *lon = m_dCentralMeridian;
        return DATUM_NO_ERROR;
    }
    double ratio = rho / m_dRa;
    if (ratio > 1.0) ratio = 1.0;
    if (ratio < -1.0) ratio = -1.0;
    const double c = std::asin(ratio);
    const double sinC = std::sin(c), cosC = std::cos(c);
    double outLat = std::asin(cosC * m_dSinOriginLat + dy * sinC * m_dCosOriginLat / rho);
    double outLon;
    if (m_dOriginLat == PI_OVER_2)
        outLon = m_dCentralMeridian + std::atan2(dx, -dy);
    else if (m_dOriginLat == -PI_OVER_2)
        outLon = m_dCentralMeridian + std::atan2(dx, dy);
    else
        outLon = m_dCentralMeridian +
                 std::atan2(dx * sinC, rho * m_dCosOriginLat * cosC - dy * m_dSinOriginLat * sinC);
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
