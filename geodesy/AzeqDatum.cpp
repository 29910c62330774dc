/*
 * Projects positions onto a plane that keeps distances from the centre point true on a sphere of
 * radius m_dRa, and converts back. vComputePar has the sphere computed, sorts the origin latitude
 * into polar, oblique or equatorial, and sets the half-ranges that LocXY2BL hands to the shared
 * inverse. The forward conversion picks its formulas from the same stored absolute latitude, so
 * vComputePar must run after the origin changes.
 */
#include "AzeqDatum.h"

#include <cmath>

using namespace projconst;

CAzeqDatum::CAzeqDatum()
    : CAzimuthalDatum(KIND_AZEQ),
      m_dAbsOriginLat(0.0),
      m_dDeltaNorthing(19903915.0),
      m_dDeltaEasting(19903915.0) {}

void CAzeqDatum::vComputePar() {
    vComputeSphere();
    m_dAbsOriginLat = std::fabs(m_dOriginLat);
    if (std::fabs(m_dAbsOriginLat - PI_OVER_2) < 1.0e-10) {
        m_dDeltaNorthing = 20015110.0;
        m_dDeltaEasting = 20015110.0;
    } else if (m_dAbsOriginLat >= 1.0e-10) {
        double temp;
        // The oblique easting limit comes from a point one degree of longitude short of the
        // antipode, which itself has no single image. LocBL2XY reads m_dAbsOriginLat, so that
        // member has to be set first.
        LocBL2XY(-m_dOriginLat, dAntiMeridian() - PI / 180.0, &m_dDeltaEasting, &temp);
        m_dDeltaNorthing = 19903915.0;
    } else {
        m_dDeltaNorthing = 19903915.0;
        m_dDeltaEasting = 19903915.0;
    }
}

LONG CAzeqDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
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
    // Near c = 0 or pi the quotient c / sin(c) breaks down: the centre maps to the false origin
    // and the antipode is refused.
    if (std::fabs(std::fabs(cosC) - 1.0) >= 1.0e-14) {
        const double c = std::acos(cosC);
        // For an origin on the equator and a point on it 90 degrees east, cosC = 0, c = pi/2 and
        // the easting is m_dRa * pi/2, the arc length.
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
    const auto distance = [this](double rho) { return rho / m_dRa; };
    const bool polar = std::fabs(m_dAbsOriginLat - PI_OVER_2) < 1.0e-10;
    double outLat, outLon;
    const LONG bits = lngAzimuthalInverse(easting, northing, m_dDeltaEasting, m_dDeltaNorthing, polar, distance,
                                          &outLat, &outLon);
    return bits ? bits : lngEndInverse(outLat, outLon, lat, lon);
}
