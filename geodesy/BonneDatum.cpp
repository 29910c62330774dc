#include "BonneDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double BONNE_MAX_EASTING = 20027474.0;
constexpr double BONNE_NORTHING_SPAN = 20003932.0;
}  // namespace

CBonneDatum::CBonneDatum()
    : m_dOriginLat(0.7853981633974483),
      m_dBonneEs4(4.4814723452405e-05),
      m_dBonneEs6(3.000067879435e-07),
      m_dM1(4984944.3782319),
      m_dm1(0.70829317069372),
      m_dBonneC0(0.9983242984528),
      m_dBonneC1(0.0025146070605187),
      m_dBonneC2(2.6390465943377e-06),
      m_dBonneC3(3.4180460865959e-09),
      m_dBonneA0(0.0025188265843907),
      m_dBonneA1(3.7009490356205e-06),
      m_dBonneA2(7.4478137675038e-09),
      m_dBonneA3(1.7035993238596e-11),
      m_dSinOriginLat(0.70710678118655),
      m_dAm1SinOlat(6388838.2901211) {
    m_byKind = KIND_BONNE;
    m_dMaxEasting = BONNE_MAX_EASTING;
    m_dMinEasting = -BONNE_MAX_EASTING;
    m_dDeltaNorthing = BONNE_NORTHING_SPAN;
}

LONG CBonneDatum::Set_Bonne_Parameters(double originLat, double centralMeridian, double falseEasting,
                                       double falseNorthing) {
    const LONG bits =
        lngCheckMeridian(centralMeridian, BONN_CENT_MER_ERROR) | lngCheckLatitude(originLat, BONN_ORIGIN_LAT_ERROR);
    if (bits) return bits;
    m_dOriginLat = originLat;
    vStoreMeridian(centralMeridian, falseEasting, falseNorthing);
    vComputePar();
    return DATUM_NO_ERROR;
}

double CBonneDatum::dm(double lat) const {
    const double s = std::sin(lat);
    return std::cos(lat) / std::sqrt(1.0 - m_dE2 * s * s);
}

void CBonneDatum::vComputePar() {
    if (m_dOriginLat == 0.0) {
        CSinusoidDatum::vComputePar();
        return;
    }
    const double es2 = m_dE2;
    m_dSinOriginLat = std::sin(m_dOriginLat);
    m_dBonneEs4 = es2 * es2;
    m_dBonneEs6 = m_dBonneEs4 * es2;
    vMeridianArcSeries(es2, &m_dBonneC0, &m_dBonneC1, &m_dBonneC2, &m_dBonneC3);
    m_dm1 = dm(m_dOriginLat);
    m_dM1 = dMeridianArc(m_dA, m_dBonneC0, m_dBonneC1, m_dBonneC2, m_dBonneC3, m_dOriginLat);
    vFootPointSeries(es2, &m_dBonneA0, &m_dBonneA1, &m_dBonneA2, &m_dBonneA3);
    m_dAm1SinOlat = m_dA * m_dm1 / m_dSinOriginLat;
    m_dMaxEasting = BONNE_MAX_EASTING;
    m_dMinEasting = -BONNE_MAX_EASTING;
    m_dDeltaNorthing = BONNE_NORTHING_SPAN;
}

LONG CBonneDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    if (m_dOriginLat == 0.0) return CSinusoidDatum::LocBL2XY(lat, lon, easting, northing);
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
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
        geodesy_math::MakeSineSeries(a * m_dBonneC0, -a * m_dBonneC1, a * m_dBonneC2, -a * m_dBonneC3, 0.0), lat,
        sinLat, cosLat);
    const double m = cosLat / std::sqrt(1.0 - m_dE2 * sinLat * sinLat);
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
    if (m_dOriginLat < 0.0) rho = -rho;
    const double mu = (m_dM1 + m_dAm1SinOlat - rho) / (m_dA * m_dBonneC0);
    double outLat = mu + m_dBonneA0 * std::sin(2.0 * mu) + m_dBonneA1 * std::sin(4.0 * mu) +
                    m_dBonneA2 * std::sin(6.0 * mu) + m_dBonneA3 * std::sin(8.0 * mu);
    double outLon;
    if (std::fabs(std::fabs(outLat) - PI_OVER_2) < 1.0e-5) {
        outLon = m_dCentralMeridian;
    } else {
        if (m_dOriginLat < 0.0) {
            dx = -dx;
            amMinusDy = -amMinusDy;
        }
        outLon = m_dCentralMeridian + rho * std::atan2(dx, amMinusDy) / (m_dA * dm(outLat));
    }
    return lngEndInverse(outLat, outLon, lat, lon);
}
