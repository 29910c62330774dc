/*
 * Converts between geodetic positions and the plane of an orthographic projection, working on a
 * sphere of radius m_dRa. The height conversions wrap the flat ones and add or take off the height
 * offset. vComputePar derives its values from m_dE2, so it has to run again after the ellipsoid
 * changes and before the next conversion. Problems come back as bits in a LONG, with
 * DATUM_NO_ERROR for success.
 */
#include "OrthogrDatum.h"

#include "CoordTypes.h"

#include <cmath>

using namespace projconst;

COrthogrDatum::COrthogrDatum()
    : CAzimuthalDatum(KIND_ORTHOGR, 500000.0),
      m_dHeightOffset(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07) {}

LONG COrthogrDatum::LocBLH2XYH(BLH blh, XYH& xyh) {
    // The plane's y receives the easting and x the northing. The height is written even when the
    // flat conversion reports an error, so the result has to be tested first.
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
    vComputeSphere();
}

LONG COrthogrDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = lngCheckGeodetic(lat, lon);
    double dlam = lon - m_dCentralMeridian;
    const double slat = std::sin(lat), clat = std::cos(lat);
    const double cosDlam = std::cos(dlam);
    // Cosine of the angular distance from the projection centre. Zero is the rim, 90 degrees away,
    // and is still accepted; on an error both outputs stay unwritten.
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
    if (const LONG bits = lngCheckGrid(easting, northing, m_dRa, m_dRa)) return bits;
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
    // Rounding at the rim can push the ratio just past 1, where asin gives NaN. A rho of half
    // m_dRa gives 0.5 and c = 30 degrees.
    if (ratio > 1.0) ratio = 1.0;
    if (ratio < -1.0) ratio = -1.0;
    const double c = std::asin(ratio);
    const double sinC = std::sin(c), cosC = std::cos(c);
    double outLat, outLon;
    vAzimuthalInverse(dx, dy, rho, sinC, cosC, std::fabs(m_dOriginLat) == PI_OVER_2, &outLat, &outLon);
    return lngEndInverse(outLat, outLon, lat, lon);
}
