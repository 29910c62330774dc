/*
 * Converts between geodetic and grid coordinates for Mercator on an ellipsoid. The set-up checks
 * and stores the parameters, then has vComputePar derive the scale factor, the series of the
 * inverse and the grid limits. Those limits are measured with the forward conversion, and the
 * inverse refuses points beyond them. Both conversions return error bits and write their outputs
 * only when there are none.
 */
#include "MercatorDatum.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double MAX_LAT = 1.562069680534925;  // 89.5 degrees
}

// The literals are the values for the base's WGS-84 ellipsoid with true scale on the equator, so
// conversions work before any set-up.
CMercatorDatum::CMercatorDatum()
    : CMeridianDatum(KIND_MERCATOR),
      m_dLatTrueScale(0.0),
      m_dScaleFactor(1.0),
      m_dEs(0.08181919084262188),
      m_dAb(0.003356551468879694),
      m_dBb(6.57187271079536e-06),
      m_dCb(1.764564338702e-08),
      m_dDb(5.328478445e-11),
      m_dDeltaEasting(20237883.0),
      m_dDeltaNorthing(23421740.0) {}

LONG CMercatorDatum::Set_Mercator_Parameters(double latTrueScale, double centralMeridian, double falseEasting,
                                             double falseNorthing, double* scaleFactor) {
    const LONG bits = lngSetWithLatitude(&m_dLatTrueScale, latTrueScale, centralMeridian, falseEasting, falseNorthing,
                                         MERCATOR_ORIGIN_LAT_ERROR, MERCATOR_CENT_MER_ERROR, MAX_LAT);
    // A refused set-up leaves the caller's scale factor untouched.
    if (!bits) *scaleFactor = m_dScaleFactor;
    return bits;
}

void CMercatorDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs = std::sqrt(es2);
    const double s = std::sin(m_dLatTrueScale);
    // Equals cos / sqrt(1 - e2 sin^2): 1 on the equator, about 0.5013 at 60 degrees.
    m_dScaleFactor = 1.0 / (std::sqrt(1.0 - es2 * s * s) / std::cos(m_dLatTrueScale));
    const double es4 = es2 * es2, es6 = es4 * es2, es8 = es6 * es2;
    m_dAb = es2 / 2.0 + 5.0 * es4 / 24.0 + es6 / 12.0 + 13.0 * es8 / 360.0;
    m_dBb = 7.0 * es4 / 48.0 + 29.0 * es6 / 240.0 + 811.0 * es8 / 11520.0;
    m_dCb = 7.0 * es6 / 120.0 + 81.0 * es8 / 1120.0;
    m_dDb = 4279.0 * es8 / 161280.0;
    // The forward conversion reads m_dEs and m_dScaleFactor, so both must be set by now. With true
    // scale on the equator and no false origin the easting is pi a = 20037508 m, which the 1 %
    // margin below widens to 20237883.
    LocBL2XY(MAX_LAT, m_dCentralMeridian + PI, &m_dDeltaEasting, &m_dDeltaNorthing);
    if (m_dDeltaEasting < 0.0) m_dDeltaEasting = -m_dDeltaEasting;
    m_dDeltaEasting = m_dDeltaEasting * 1.01 - m_dFalseEasting;
    m_dDeltaNorthing = m_dDeltaNorthing * 1.01 - m_dFalseNorthing;
}

LONG CMercatorDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    // Latitudes up to 89.5 degrees.
    const LONG bits = lngCheckLatitude(lat, DATUM_LAT_ERROR, MAX_LAT) | lngCheckLongitude(lon);
    if (bits) return bits;
    if (lon > PI) lon -= TWO_PI;
    const double essin = m_dEs * std::sin(lat);
    const double ctanz2 = std::tan(PI_OVER_4 + lat / 2.0);
    // The ellipsoid's correction to the spherical tangent. On the equator both are 1, the
    // logarithm is 0 and the northing is the false northing.
    const double e_x = std::pow((1.0 - essin) / (1.0 + essin), m_dEs / 2.0);
    *northing = m_dScaleFactor * m_dA * std::log(ctanz2 * e_x) + m_dFalseNorthing;
    *easting = m_dScaleFactor * m_dA * dFromCentralMeridian(lon) + m_dFalseEasting;
    return DATUM_NO_ERROR;
}

LONG CMercatorDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckGrid(easting, northing, m_dDeltaEasting, m_dDeltaNorthing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double ka = m_dScaleFactor * m_dA;
    double outLon = m_dCentralMeridian + dx / ka;
    // The conformal latitude: dy = 0 gives atan(1) = pi/4 and so 0. The series then turns it into
    // the geodetic latitude.
    const double xphi = PI_OVER_2 - 2.0 * std::atan(1.0 / std::exp(dy / ka));
    const double outLat = xphi + m_dAb * std::sin(2.0 * xphi) + m_dBb * std::sin(4.0 * xphi) +
                          m_dCb * std::sin(6.0 * xphi) + m_dDb * std::sin(8.0 * xphi);
    if (outLon > PI) outLon -= TWO_PI;
    if (outLon < -PI) outLon += TWO_PI;
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}
