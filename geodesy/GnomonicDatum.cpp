/*
 * Converts between latitude/longitude and plane coordinates by projecting from the sphere's
 * centre, so a point at angular distance c from the origin lies m_dRa * tan(c) away on the plane.
 * vComputePar has to run after the origin changes and before either conversion, because both pick
 * the polar case from m_dAbsOriginLat. Problems come back as OR-ed error bits.
 */
#include "GnomonicDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CGnomonicDatum::CGnomonicDatum()
    : CAzimuthalDatum(KIND_GNOMONIC),
      m_dAbsOriginLat(0.0),
      m_dDeltaNorthing(40000000.0),
      m_dDeltaEasting(40000000.0) {}

void CGnomonicDatum::vComputePar() {
    vComputeSphere();
    m_dAbsOriginLat = std::fabs(m_dOriginLat);
}

LONG CGnomonicDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = lngCheckGeodetic(lat, lon);
    double slat, clat;
    geodesy_math::SinCos(lat, &slat, &clat);
    const double dlam = dFromCentralMeridian(lon);
    double sinDlam, cosDlam;
    geodesy_math::SinCos(dlam, &sinDlam, &cosDlam);
    // Cosine of the angular distance from the origin. With an equatorial origin, a point on the
    // equator 90 degrees of longitude away gives 0 and is rejected, as its tangent has no finite
    // value.
    const double cosC = slat * m_dSinOriginLat + m_dCosOriginLat * clat * cosDlam;
    if (cosC <= 1.0e-10) bits |= DATUM_LON_ERROR;  // 90 degrees or more from the centre
    // Leaves both outputs untouched on error and protects the divisions below: by slat at a pole,
    // cosDlam at the equator, cosC elsewhere.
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
    // Undoes rho = m_dRa * tan(c): a rho equal to m_dRa gives 45 degrees.
    const auto distance = [this](double rho) { return std::atan(rho / m_dRa); };
    const bool polar = std::fabs(m_dAbsOriginLat - PI_OVER_2) < 1.0e-10;
    double outLat, outLon;
    const LONG bits = lngAzimuthalInverse(easting, northing, m_dDeltaEasting, m_dDeltaNorthing, polar, distance,
                                          &outLat, &outLon);
    return bits ? bits : lngEndInverse(outLat, outLon, lat, lon);
}
