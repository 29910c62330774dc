/*
 * Maps latitude to a radius from the cone's apex and longitude to an angle about it, and back. The
 * setter validates and stores the parameters, then derives the constants that both directions
 * read. The forward radius is m_dRho0 * (t / m_dT0)^m_dN with t from the latitude; the inverse
 * undoes that power and solves t for the latitude. A direct change of ellipsoid or parameters
 * needs vComputePar before the next conversion.
 */
#include "Lambert1Datum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double MAX_LAT = 1.5707914786580854;  // 89 59 59 degrees
}

CLambert1Datum::CLambert1Datum()
    : COriginDatum(KIND_LAMBERT1, 0.7853981633974483),
      m_dEs(0.08181919084262188),
      m_dEsOver2(0.040909595421311),
      m_dDeltaEasting(40000000.0),
      m_dDeltaNorthing(40000000.0),
      m_dN(0.70710678118655),
      m_dRho0(6388838.2901212),
      m_dRhoOlat(6388838.2901211),
      m_dT0(0.41618115138974) {}

LONG CLambert1Datum::Set_Lambert_1_Parameters(double originLat, double centralMeridian, double falseEasting,
                                              double falseNorthing, double scaleFactor) {
    LONG bits = lngCheckScaled(originLat, centralMeridian, scaleFactor, LAMBERT_ORIGIN_LAT_ERROR,
                               LAMBERT_CENT_MER_ERROR, LAMBERT_1_SCALE_FACTOR_ERROR, MAX_LAT);
    // The cone constant is sin(originLat); at the equator it is 0, and the radius divides by it.
    if (originLat == 0.0) bits |= LAMBERT_ORIGIN_LAT_ERROR;
    if (bits) return bits;
    vStoreScaled(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    CLambert1Datum::vComputePar();  // not the two-parallel class's, which calls this setter
    return DATUM_NO_ERROR;
}

// Falls from 1 at the equator to 0 at the north pole. For 45 degrees and the starting
// eccentricity, tan(22.5 degrees) = 0.41421 over 0.99527 gives 0.41618, the starting m_dT0.
double CLambert1Datum::dT(double lat) const {
    const double essin = m_dEs * std::sin(lat);
    return std::tan(PI_OVER_4 - lat / 2.0) / std::pow((1.0 - essin) / (1.0 + essin), m_dEsOver2);
}

namespace {

// dT per point, from one inlined sincos and the series power: tan(pi/4 - lat/2) is
// cos / (1 + sin), or (1 - sin) / cos, whichever does not cancel. The set-up constants (cone
// constant and origin) come from dT itself.
inline double PointT(double lat, double es, double esOver2) {
    double sinLat, cosLat;
    geodesy_math::SinCos(lat, &sinLat, &cosLat);
    const double tanHalf = lat >= 0.0 ? cosLat / (1.0 + sinLat) : (1.0 - sinLat) / cosLat;
    return tanHalf / geodesy_math::RatioPow(es * sinLat, esOver2);
}

}  // namespace

void CLambert1Datum::vComputePar() {
    m_dEs = std::sqrt(m_dE2);
    m_dEsOver2 = m_dEs / 2.0;
    m_dN = std::sin(m_dOriginLat);
    const double essin = m_dEs * std::sin(m_dOriginLat);
    const double m0 = std::cos(m_dOriginLat) / std::sqrt(1.0 - essin * essin);
    // dT reads m_dEs and m_dEsOver2, so both must be renewed before this call.
    m_dT0 = dT(m_dOriginLat);
    m_dRho0 = m_dA * m_dScaleFactor * m0 / m_dN;
    // The origin latitude is the standard parallel, so both radii are equal.
    m_dRhoOlat = m_dRho0;
}

LONG CLambert1Datum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    double rho = 0.0;
    // Within 1e-10 rad of the cone's own pole the radius stays 0, the apex.
    if (std::fabs(std::fabs(lat) - PI_OVER_2) > 1.0e-10) {
        rho = m_dRho0 * std::pow(PointT(lat, m_dEs, m_dEsOver2) / m_dT0, m_dN);
    } else if (lat * m_dN <= 0.0) {
        return DATUM_LAT_ERROR;  // the pole opposite the cone
    }
    vConicGrid(rho, m_dN * dlam, m_dRhoOlat, easting, northing);
    return DATUM_NO_ERROR;
}

LONG CLambert1Datum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckGrid(easting, northing, m_dDeltaEasting, m_dDeltaNorthing)) return bits;

    double rho, angle;
    vConicPolar(easting, northing, m_dRhoOlat, m_dN, &rho, &angle);
    // All longitudes meet at the apex, so the central meridian is returned for it.
    if (rho == 0.0) {
        *lat = m_dN > 0.0 ? PI_OVER_2 : -PI_OVER_2;
        *lon = m_dCentralMeridian;
        return DATUM_NO_ERROR;
    }
    const double theta = angle / m_dN;
    const double t = m_dT0 * std::pow(rho / m_dRho0, 1.0 / m_dN);
    double phi;
    if (!geodesy_math::ConformalToGeodetic(t, m_dEs, m_dEsOver2, 4.85e-10, 30, &phi)) return LAMBERT_NORTHING_ERROR;

    return lngEndInverseSnapped(phi, theta + m_dCentralMeridian, 2.0e-7, lat, lon);
}
