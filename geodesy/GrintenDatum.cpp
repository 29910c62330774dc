/*
 * Converts between latitude and longitude in radians and Van der Grinten map metres, where the
 * world is a circle with a radius of half the sphere's circumference. vComputePar derives the
 * sphere and circle radii from the ellipsoid, so it has to run again after an ellipsoid change.
 * Input refused by a check returns error bits and leaves the outputs unwritten.
 */
#include "GrintenDatum.h"

#include <algorithm>
#include <cmath>

using namespace projconst;

namespace {
constexpr double EPSILON = 0.01;  // metres of slack around the circle of the map
}

CGrintenDatum::CGrintenDatum()
    : CMeridianDatum(KIND_GRINTEN),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dRa(6371007.1810824),
      m_dPiRa(20015109.356056) {}

void CGrintenDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    m_dRa = dEqualAreaRadius();
    m_dPiRa = PI * m_dRa;
}

LONG CGrintenDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;

    // The cap keeps asin in its domain when rounding puts a polar latitude just above pi/2;
    // without it theta would be NaN.
    const double theta = std::asin(std::min(1.0, std::fabs(2.0 * lat / PI)));
    double x, y;
    if (lat == 0.0) {
        x = m_dRa * dlam;
        y = 0.0;
    } else if (dlam == 0.0 || std::fabs(std::fabs(lat) - PI_OVER_2) < 1.0e-5) {
        // The general case divides by dlam, and at a pole its G becomes 0/0. At 45 degrees theta
        // is 30 degrees and y is tan(15 degrees), 0.268 of the circle radius.
        x = 0.0;
        y = m_dPiRa * std::tan(theta / 2.0);
        if (lat < 0.0) y = -y;
    } else {
        const double A = std::fabs(PI / dlam - dlam / PI) / 2.0;
        const double A2 = A * A;
        const double sinTheta = std::sin(theta), cosTheta = std::cos(theta);
        const double G = cosTheta / (sinTheta + cosTheta - 1.0);
        const double P = G * (2.0 / sinTheta - 1.0);
        const double P2 = P * P;
        const double Q = A2 + G;
        const double gp = G - P2;
        x = m_dPiRa * (A * gp + std::sqrt(A2 * gp * gp - (P2 + A2) * (G * G - P2))) / (P2 + A2);
        if (dlam < 0.0) x = -x;
        y = m_dPiRa * (P * Q - A * std::sqrt((A2 + 1.0) * (P2 + A2) - Q * Q)) / (P2 + A2);
        if (lat < 0.0) y = -y;
    }
    *easting = x + m_dFalseEasting;
    *northing = y + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CGrintenDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    LONG bits = DATUM_NO_ERROR;
    if (std::fabs(dx) > m_dPiRa + EPSILON) bits |= GRIN_EASTING_ERROR;
    if (std::fabs(dy) > m_dPiRa + EPSILON) bits |= GRIN_NORTHING_ERROR;
    if (bits) return bits;
    // The two tests above name the axis at fault; the corners of that box still lie outside the
    // circle.
    if (std::sqrt(dx * dx + dy * dy) > m_dPiRa + EPSILON) return GRIN_RADIUS_ERROR;

    const double x = dx / m_dPiRa, y = dy / m_dPiRa;
    const double x2 = x * x, y2 = y * y;
    const double s = x2 + y2;
    double outLat;
    if (dy == 0.0) {
        outLat = 0.0;
    } else {
        const double c1 = -std::fabs(y) * (1.0 + s);
        const double c2 = c1 - 2.0 * y2 + x2;
        const double c3 = -2.0 * c1 + 1.0 + 2.0 * y2 + s * s;
        const double c3_2 = c3 * c3;
        const double d = y2 / c3 + (2.0 * c2 * c2 * c2 / (c3_2 * c3) - 9.0 * c1 * c2 / c3_2) / 27.0;
        const double a1 = (c1 - c2 * c2 / (3.0 * c3)) / c3;
        const double m1 = 2.0 * std::sqrt(-a1 / 3.0);
        const double i = 3.0 * d / (a1 * m1);
        // At the pole, x = 0 and y = 1, i comes out as -1, so rounding or the slack can carry it
        // past the range of acos.
        if (i > 1.0 || i < -1.0)
            outLat = PI_OVER_2;
        else
            outLat = PI * (-m1 * std::cos(std::acos(i) / 3.0 + PI / 3.0) - c2 / (3.0 * c3));
        if (dy < 0.0) outLat = -outLat;
    }
    double outLon;
    // The other branch divides by x. On the equator with x = 0.5, s is 0.25 and the root 1.25,
    // which gives 0.5 * pi from the central meridian.
    if (x == 0.0)
        outLon = m_dCentralMeridian;
    else
        outLon = m_dCentralMeridian + PI * (s - 1.0 + std::sqrt(1.0 + 2.0 * x2 - 2.0 * y2 + s * s)) / (2.0 * x);
    return lngEndInverse(outLat, outLon, lat, lon);
}
