#include "Eckert4Datum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CEckert4Datum::CEckert4Datum()
    : CWorldDatum(KIND_ECKERT4, 16902288.0, 8451144.0), m_dRa0(2690082.6043273), m_dRa1(8451143.5741087) {}

void CEckert4Datum::vComputePar() {
    vComputeWorld(16902288.0, 16808386.0);
    const double ra = dEqualAreaRadius();
    m_dRa0 = ra * 0.4222382;
    m_dRa1 = ra * 1.3265004;
}

LONG CEckert4Datum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    double sinLat, cosLat;
    geodesy_math::SinCos(lat, &sinLat, &cosLat);
    const double target = (2.0 + PI_OVER_2) * sinLat;
    // Newton from a fitted odd polynomial of the latitude (within 1e-5 of the root up to 1.56 rad),
    // which ends in two or three steps; closer to the pole, where the root is a double one and
    // the steps shrink slowly, from half the latitude.
    const double v = lat * lat;
    double theta = std::fabs(lat) < 1.56
                       ? lat * geodesy_math::Estrin8(v, 0.8926882147134058, 0.029194456774036818,
                                                     0.003139368734698916, 0.0010842303070159125,
                                                     -0.0002501089676958041, 9.99214615924493e-05, 0.0, 0.0)
                       : lat / 2.0;
    double delta, s, c;
    do {
        geodesy_math::SinCos(theta, &s, &c);
        delta = -(theta + s * c + 2.0 * s - target) / (2.0 * c * (1.0 + c));
        theta += delta;
    } while (std::fabs(delta) > 4.85e-10);
    // Sine and cosine at the last step's result from those before it: the step is below 5e-10, so
    // the first-order terms are exact to rounding.
    const double sinTheta = s + c * delta, cosTheta = c - s * delta;
    *easting = m_dRa0 * (1.0 + cosTheta) * dlam + m_dFalseEasting;
    *northing = m_dRa1 * sinTheta + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CEckert4Datum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckWorldGrid(easting, northing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    double i = dy / m_dRa1;
    if (i > 1.0) i = 1.0;
    if (i < -1.0) i = -1.0;
    const double theta = std::asin(i);
    const double s = std::sin(theta), c = std::cos(theta);
    double outLat = std::asin((theta + s * c + 2.0 * s) / (2.0 + PI_OVER_2));
    double outLon = m_dCentralMeridian + dx / (m_dRa0 * (1.0 + c));
    return lngEndInverse(outLat, outLon, lat, lon);
}
