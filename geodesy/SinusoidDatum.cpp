/*
 * Converts between latitude and longitude and sinusoidal grid coordinates on the ellipsoid.
 * vComputePar derives two coefficient sets from m_dE2: LocBL2XY uses the first for the meridian
 * arc, and LocXY2BL uses the second, with m_dC0, to get back to latitude. Both sets must belong to
 * the same ellipsoid, or the two directions no longer undo each other.
 */
#include "SinusoidDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CSinusoidDatum::CSinusoidDatum() : CSinusoidDatum(KIND_SINUSOID, 20037509.0, 10001966.0) {}

CSinusoidDatum::CSinusoidDatum(BYTE kind, double maxEasting, double deltaNorthing)
    : CWorldDatum(kind, maxEasting, deltaNorthing),
      m_dC0(0.9983242984528),
      m_dC1(0.0025146070605187),
      m_dC2(2.6390465943377e-06),
      m_dC3(3.4180460865959e-09),
      m_dA0(0.0025188265843907),
      m_dA1(3.7009490356205e-06),
      m_dA2(7.4478137675038e-09),
      m_dA3(1.7035993238596e-11) {}

void CSinusoidDatum::vComputePar() {
    vComputeWorld(20037509.0, 19926189.0);
    vMeridianArcSeries(m_dE2, &m_dC0, &m_dC1, &m_dC2, &m_dC3);
    vFootPointSeries(m_dE2, &m_dA0, &m_dA1, &m_dA2, &m_dA3);
}

LONG CSinusoidDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    // Any error bit ends the call before easting and northing are written.
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    // Everything from one inlined sine and cosine of the latitude.
    double slat, clat;
    geodesy_math::SinCos(lat, &slat, &clat);
    const double a = m_dA;
    *easting = a * dlam * clat / std::sqrt(1.0 - m_dE2 * slat * slat) + m_dFalseEasting;
    *northing = geodesy_math::SumSineSeries(
                    geodesy_math::MakeSineSeries(a * m_dC0, -a * m_dC1, a * m_dC2, -a * m_dC3, 0.0), lat, slat, clat) +
                m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CSinusoidDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckWorldGrid(easting, northing)) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    // The arc is turned into an angle that the sine terms then correct to latitude. On WGS-84 a dy
    // of about 10001966 gives mu = pi/2, where the sines vanish and the latitude is the pole.
    const double mu = dy / (m_dA * m_dC0);
    double outLat = mu + m_dA0 * std::sin(2.0 * mu) + m_dA1 * std::sin(4.0 * mu) + m_dA2 * std::sin(6.0 * mu) +
                    m_dA3 * std::sin(8.0 * mu);
    // Rounding or the cut-off series may overshoot the pole slightly.
    if (outLat > PI_OVER_2) outLat = PI_OVER_2;
    if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    double outLon;
    // The cosine below goes to zero at the pole, where longitude has no meaning, so the central
    // meridian stands in.
    if (std::fabs(outLat) > PI_OVER_2 - 1.0e-8) {
        outLon = m_dCentralMeridian;
    } else {
        const double slat = std::sin(outLat);
        outLon = m_dCentralMeridian + dx * std::sqrt(1.0 - m_dE2 * slat * slat) / (m_dA * std::cos(outLat));
    }
    return lngEndInverse(outLat, outLon, lat, lon);
}
