/*
 * Converts between latitude and longitude and Bonne coordinates, where parallels become arcs of
 * concentric circles of radius rho. vComputePar derives the constants of the origin latitude, on
 * which both conversions depend, after the sinusoidal base has done its own setup. An origin
 * latitude of exactly 0 has no finite radius, so both conversions are then handed to
 * CSinusoidDatum.
 */
#include "BonneDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double BONNE_MAX_EASTING = 20027474.0;
constexpr double BONNE_NORTHING_SPAN = 20003932.0;
}  // namespace

CBonneDatum::CBonneDatum()
    : CSinusoidDatum(KIND_BONNE, BONNE_MAX_EASTING, BONNE_NORTHING_SPAN),
      m_dOriginLat(0.7853981633974483),
      m_dM1(4984944.3782319),
      m_dm1(0.70829317069372),
      m_dSinOriginLat(0.70710678118655),
      m_dAm1SinOlat(6388838.2901211) {}

double CBonneDatum::dm(double lat) const {
    const double s = std::sin(lat);
    return std::cos(lat) / std::sqrt(1.0 - m_dE2 * s * s);
}

void CBonneDatum::vComputePar() {
    CSinusoidDatum::vComputePar();
    if (m_dOriginLat == 0.0) return;  // the sinusoidal projection, with its limits
    m_dSinOriginLat = std::sin(m_dOriginLat);
    m_dm1 = dm(m_dOriginLat);
    m_dM1 = dMeridianArc(m_dA, m_dC0, m_dC1, m_dC2, m_dC3, m_dOriginLat);
    // Radius of the origin's parallel, carrying the sign of the latitude; the return above keeps a
    // zero sine out of this division.
    m_dAm1SinOlat = m_dA * m_dm1 / m_dSinOriginLat;
    m_dMaxEasting = BONNE_MAX_EASTING;
    m_dMinEasting = -BONNE_MAX_EASTING;
    m_dDeltaNorthing = BONNE_NORTHING_SPAN;
}

LONG CBonneDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    if (m_dOriginLat == 0.0) return CSinusoidDatum::LocBL2XY(lat, lon, easting, northing);
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    // With the origin at a pole, m and rho both approach 0 here, so E would be a quotient of two
    // vanishing numbers.
    if (lat == m_dOriginLat && std::fabs(std::fabs(lat) - PI_OVER_2) < 1.0e-5) {
        *easting = m_dFalseEasting;
        *northing = m_dFalseNorthing;
        return DATUM_NO_ERROR;
    }
    // Meridian distance and m from one sine and cosine of the latitude.
    double sinLat, cosLat;
    geodesy_math::SinCos(lat, &sinLat, &cosLat);
    const double a = m_dA;
    const double M = geodesy_math::SumSineSeries(
        geodesy_math::MakeSineSeries(a * m_dC0, -a * m_dC1, a * m_dC2, -a * m_dC3, 0.0), lat, sinLat, cosLat);
    const double m = cosLat / std::sqrt(1.0 - m_dE2 * sinLat * sinLat);
    // At the origin M equals m_dM1, so rho is m_dAm1SinOlat and E is 0, which yields the false
    // origin.
    const double rho = m_dM1 + m_dAm1SinOlat - M;
    const double E = rho == 0.0 ? 0.0 : a * m * dlam / rho;
    double sinE, cosE;
    geodesy_math::SinCos(E, &sinE, &cosE);
    *easting = rho * sinE + m_dFalseEasting;
    *northing = m_dAm1SinOlat - rho * cosE + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CBonneDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckWorldGrid(easting, northing)) return bits;
    if (m_dOriginLat == 0.0) return CSinusoidDatum::LocXY2BL(easting, northing, lat, lon);
    double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    double amMinusDy = m_dAm1SinOlat - dy;
    double rho = std::sqrt(dx * dx + amMinusDy * amMinusDy);
    // The root loses the negative sign that rho has for a southern origin.
    if (m_dOriginLat < 0.0) rho = -rho;
    // Recovers the meridian distance M from rho and scales it to an angle, which the sine series
    // below turns into the latitude.
    const double mu = (m_dM1 + m_dAm1SinOlat - rho) / (m_dA * m_dC0);
    double outLat = mu + m_dA0 * std::sin(2.0 * mu) + m_dA1 * std::sin(4.0 * mu) + m_dA2 * std::sin(6.0 * mu) +
                    m_dA3 * std::sin(8.0 * mu);
    double outLon;
    // At a pole m approaches 0 and the longitude is undefined, so the central meridian stands in
    // and the division is avoided.
    if (std::fabs(std::fabs(outLat) - PI_OVER_2) < 1.0e-5) {
        outLon = m_dCentralMeridian;
    } else {
        if (m_dOriginLat < 0.0) {
            // Both arguments change sign with rho; otherwise atan2 would return an angle half a
            // turn away from E.
            dx = -dx;
            amMinusDy = -amMinusDy;
        }
        outLon = m_dCentralMeridian + rho * std::atan2(dx, amMinusDy) / (m_dA * dm(outLat));
    }
    return lngEndInverse(outLat, outLon, lat, lon);
}
