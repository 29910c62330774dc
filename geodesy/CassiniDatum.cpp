/*
 * Converts between latitude and longitude in radians and Cassini plane coordinates on the
 * ellipsoid. vComputePar derives the foot-point coefficients and the coordinate limits from the
 * current ellipsoid and origin, so it has to run after a change to either and before a conversion.
 * The forward path measures the meridian arc to the latitude and adds series terms in the
 * longitude difference. The inverse path turns the northing into a foot-point latitude on the
 * central meridian, then steps off it by a series in the easting.
 */
#include "CassiniDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double LIMIT_LAT = 0.5410520681182421;  // 31 degrees
constexpr double WARN_DELTA_LONG = 0.06981317007977318;  // 4 degrees
}  // namespace

// These starting values stand in for the derived terms until vComputePar replaces them.
CCassiniDatum::CCassiniDatum()
    : CArcDatum(KIND_CASSINI, 20037508.4, -56575846.0, 56575846.0),
      m_dOneMinusEs2(0.99330562000986),
      m_dA0(0.0025188265843907),
      m_dA1(3.7009490356205e-06),
      m_dA2(7.4478137675038e-09),
      m_dA3(1.7035993238596e-11) {}

void CCassiniDatum::vComputePar() {
    vComputeArc();
    m_dOneMinusEs2 = 1.0 - m_dE2;
    vFootPointSeries(m_dE2, &m_dA0, &m_dA1, &m_dA2, &m_dA3);
    vWorldEastingLimits(20037508.4, 19926188.9, &m_dMaxEasting, &m_dMinEasting);
    vAntiMeridianNorthings(LIMIT_LAT, &m_dMaxNorthing, &m_dMinNorthing);
}

LONG CCassiniDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    // An out-of-range input returns here with easting and northing untouched.
    if (const LONG bits = lngCheckGeodetic(lat, lon)) return bits;
    // Distance from the central meridian only warns: the conversion still runs and the code comes
    // back with a usable result.
    const LONG bits = std::fabs(lon - m_dCentralMeridian) > WARN_DELTA_LONG ? CASS_LON_WARNING : DATUM_NO_ERROR;
    const double dlam = dFromCentralMeridian(lon);

    double slat, clat;
    geodesy_math::SinCos(lat, &slat, &clat);
    const double N = m_dA / std::sqrt(1.0 - m_dE2 * slat * slat);
    // A = dlam cos(lat) and V = dlam sin(lat) = A tan(lat): each tan^2k A^j is V^2k A^(j-2k).
    const double A = dlam * clat, A2 = A * A, A3 = A2 * A;
    // No tan(lat) is evaluated, so the series stays finite at the poles, where A shrinks to about
    // 0 while V tends to dlam in size.
    const double V = dlam * slat, V2 = V * V;
    const double Cc = m_dE2 * clat * clat / (1.0 - m_dE2);
    const double a = m_dA;
    // Meridian distance from the equator to lat. Subtracting m_dM0 below makes the northing count
    // from the origin latitude instead.
    const double M = geodesy_math::SumSineSeries(
        geodesy_math::MakeSineSeries(a * m_dC0, -a * m_dC1, a * m_dC2, -a * m_dC3, 0.0), lat, slat, clat);
    *easting = N * (A - V2 * A / 6.0 - ((8.0 + 8.0 * Cc) * V2 * A3 - V2 * V2 * A) / 120.0) + m_dFalseEasting;
    *northing = M - m_dM0 + N * (V * A / 2.0 + ((5.0 + 6.0 * Cc) * V * A3 - V2 * V * A) / 24.0) + m_dFalseNorthing;
    return bits;
}

LONG CCassiniDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    // A tenth of a metre of slack on the northing limits.
    LONG bits = lngCheckEasting(easting, m_dMinEasting, m_dMaxEasting);
    // The stored limits exclude the false northing, so it is added before comparing.
    if (northing < m_dFalseNorthing + m_dMinNorthing - 0.1 || northing > m_dFalseNorthing + m_dMaxNorthing + 0.1)
        bits |= CASS_NORTHING_ERROR;
    if (bits) return bits;

    const double dx = easting - m_dFalseEasting;
    const double M1 = m_dM0 + northing - m_dFalseNorthing;
    // The arc length divided by its leading coefficient gives the rectifying latitude; the sine
    // series then corrects it to the foot-point latitude.
    const double mu = M1 / (m_dA * m_dC0);
    const double phi1 = mu + m_dA0 * std::sin(2.0 * mu) + m_dA1 * std::sin(4.0 * mu) + m_dA2 * std::sin(6.0 * mu) +
                        m_dA3 * std::sin(8.0 * mu);
    double outLat, outLon;
    // tan(phi1) and 1/cos(phi1) blow up near a pole, so within 1e-5 rad, roughly 64 m on the
    // ground, the pole itself is returned. Longitude has no meaning there, and the central
    // meridian is used.
    if (phi1 > PI_OVER_2 - 1.0e-5 && phi1 < PI_OVER_2 + 1.0e-5) {
        outLat = PI_OVER_2;
        outLon = m_dCentralMeridian;
    } else if (phi1 > -PI_OVER_2 - 1.0e-5 && phi1 < -PI_OVER_2 + 1.0e-5) {
        outLat = -PI_OVER_2;
        outLon = m_dCentralMeridian;
    } else {
        const double tphi1 = std::tan(phi1);
        const double T1 = tphi1 * tphi1;
        const double sphi1 = std::sin(phi1);
        const double R = std::sqrt(1.0 - m_dE2 * sphi1 * sphi1);
        const double N1 = m_dA / R;
        // Meridian radius of curvature a(1 - e^2)/R^3; N1 already holds one of the three divisions
        // by R.
        const double R1 = N1 * (1.0 - m_dE2) / (R * R);
        const double D = dx / N1;
        const double D2 = D * D, D3 = D2 * D, D4 = D2 * D2, D5 = D4 * D;
        outLat = phi1 - (N1 * tphi1 / R1) * (D2 / 2.0 - (1.0 + 3.0 * T1) * D4 / 24.0);
        outLon = m_dCentralMeridian + (D - T1 * D3 / 3.0 + (1.0 + 3.0 * T1) * T1 * D5 / 15.0) / std::cos(phi1);
        vClampGeodetic(&outLat, &outLon);
    }
    *lat = outLat;
    *lon = outLon;
    return std::fabs(outLon - m_dCentralMeridian) > WARN_DELTA_LONG ? CASS_LON_WARNING : DATUM_NO_ERROR;
}
