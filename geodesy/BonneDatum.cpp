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

CBonneDatum& CBonneDatum::operator=(const CBonneDatum& src) {
    vCopySinusoidalParameters(src);
    m_dOriginLat = src.m_dOriginLat;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CBonneDatum::Set_Bonne_Parameters(double originLat, double centralMeridian, double falseEasting,
                                       double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (originLat < -PI_OVER_2 || originLat > PI_OVER_2) bits |= BONN_ORIGIN_LAT_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= BONN_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dOriginLat = originLat;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CBonneDatum::Get_Bonne_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                       double* falseNorthing) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

double CBonneDatum::dM(double lat) const {
    return m_dA * (m_dBonneC0 * lat - m_dBonneC1 * std::sin(2.0 * lat) + m_dBonneC2 * std::sin(4.0 * lat) -
                   m_dBonneC3 * std::sin(6.0 * lat));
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
    const double j = 45.0 * m_dBonneEs6 / 1024.0;
    m_dBonneC0 = 1.0 - es2 / 4.0 - 3.0 * m_dBonneEs4 / 64.0 - 5.0 * m_dBonneEs6 / 256.0;
    m_dBonneC1 = 3.0 * es2 / 8.0 + 3.0 * m_dBonneEs4 / 32.0 + j;
    m_dBonneC2 = 15.0 * m_dBonneEs4 / 256.0 + j;
    m_dBonneC3 = 35.0 * m_dBonneEs6 / 3072.0;
    m_dm1 = dm(m_dOriginLat);
    m_dM1 = dM(m_dOriginLat);
    const double x = std::sqrt(1.0 - es2);
    const double e1 = (1.0 - x) / (1.0 + x);
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    m_dBonneA0 = 3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0;
    m_dBonneA1 = 21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0;
    m_dBonneA2 = 151.0 * e1_3 / 96.0;
    m_dBonneA3 = 1097.0 * e1_4 / 512.0;
    m_dAm1SinOlat = m_dA * m_dm1 / m_dSinOriginLat;
    m_dMaxEasting = BONNE_MAX_EASTING;
    m_dMinEasting = -BONNE_MAX_EASTING;
    m_dDeltaNorthing = BONNE_NORTHING_SPAN;
}

LONG CBonneDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    if (m_dOriginLat == 0.0) return CSinusoidDatum::LocBL2XY(lat, lon, easting, northing);
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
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
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= BONN_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= BONN_NORTHING_ERROR;
    if (bits) return bits;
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
    if (outLat > PI_OVER_2) outLat = PI_OVER_2;
    if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    if (outLon > PI) outLon -= TWO_PI;
    if (outLon < -PI) outLon += TWO_PI;
    if (outLon > PI) outLon = PI;
    if (outLon < -PI) outLon = -PI;
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}
