/*
 * Converts between geographic and Mollweide plane coordinates on a sphere of equal area.
 * vComputePar derives the two scaled radii that both directions share. The forward conversion has
 * to iterate for an auxiliary angle theta, while the inverse gets the same angle directly from an
 * arc sine.
 */
#include "MollweidDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CMollweidDatum::CMollweidDatum()
    : CWorldDatum(KIND_MOLLWEID, 18019930.0, 9009965.0), m_dSqrt2Ra(9009964.7614632), m_dSqrt8Ra(18019929.522926) {}

void CMollweidDatum::vComputePar() {
    vComputeWorld(18019930.0, 17919819.0);
    const double ra = dEqualAreaRadius();
    m_dSqrt2Ra = std::sqrt(2.0) * ra;
    m_dSqrt8Ra = std::sqrt(8.0) * ra;
}

LONG CMollweidDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    return Convert_Geodetic_To_Mollweide(lat, lon, easting, northing);
}

LONG CMollweidDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    return Convert_Mollweide_To_Geodetic(easting, northing, lat, lon);
}

LONG CMollweidDatum::Convert_Geodetic_To_Mollweide(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    // Sines and cosines of theta / 2 (within -pi/2..pi/2) from the inlined series: sin theta is
    // 2 sin cos of the half angle and 1 + cos theta is 2 cos^2 of it.
    const double target = PI * std::sin(lat);
    double theta = lat;
    double delta, sinHalf, cosHalf;
    do {
        geodesy_math::SinCos(theta / 2.0, &sinHalf, &cosHalf);
        // Newton step for theta + sin(theta) = PI * sin(lat), whose derivative is 1 + cos(theta).
        // At latitude 30 degrees the target is 1.5708; theta starts at 0.5236, and the first delta
        // is 0.5472 / 1.8660 = 0.2932.
        delta = -(theta + 2.0 * sinHalf * cosHalf - target) / (2.0 * cosHalf * cosHalf);
        theta += delta;
    } while (std::fabs(delta) > 4.85e-10);
    // The loop changed theta after its last sine and cosine, so both are taken again for the final
    // value.
    geodesy_math::SinCos(theta / 2.0, &sinHalf, &cosHalf);
    *easting = (m_dSqrt8Ra / PI) * cosHalf * dlam + m_dFalseEasting;
    *northing = m_dSqrt2Ra * sinHalf + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CMollweidDatum::Convert_Mollweide_To_Geodetic(double easting, double northing, double* lat, double* lon) {
    // The northing span's upper end itself is refused.
    LONG bits = lngCheckWorldGrid(easting, northing);
    if (northing == m_dFalseNorthing + m_dDeltaNorthing) bits |= MOLL_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double i = dy / m_dSqrt2Ra;
    double outLat, t = 0.0;
    // Beyond 1 the arc sine has no value; such northings are placed on the nearer pole instead.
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
    // At a pole cos(t) approaches zero and every meridian meets, so the central meridian is
    // returned rather than dividing.
    if (std::fabs(std::fabs(outLat) - PI_OVER_2) < 1.0e-10)
        outLon = m_dCentralMeridian;
    else
        outLon = m_dCentralMeridian + PI * dx / (m_dSqrt8Ra * std::cos(t));
    return lngEndInverse(outLat, outLon, lat, lon);
}
