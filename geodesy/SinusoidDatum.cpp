#include "SinusoidDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CSinusoidDatum::CSinusoidDatum()
    : m_dCentralMeridian(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dC0(0.9983242984528),
      m_dC1(0.0025146070605187),
      m_dC2(2.6390465943377e-06),
      m_dC3(3.4180460865959e-09),
      m_dA0(0.0025188265843907),
      m_dA1(3.7009490356205e-06),
      m_dA2(7.4478137675038e-09),
      m_dA3(1.7035993238596e-11),
      m_dMaxEasting(20037509.0),
      m_dMinEasting(-20037509.0),
      m_dDeltaNorthing(10001966.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_SINUSOID;
    vComputeEllipse();
}

void CSinusoidDatum::vCopySinusoidalParameters(const CSinusoidDatum& src) {
    vCopyBase(src);
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
}

CSinusoidDatum& CSinusoidDatum::operator=(const CSinusoidDatum& src) {
    vCopySinusoidalParameters(src);
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CSinusoidDatum::Set_Sinusoidal_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= SINU_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CSinusoidDatum::Get_Sinusoidal_Parameters(double* centralMeridian, double* falseEasting,
                                               double* falseNorthing) const {
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CSinusoidDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    const double j = 45.0 * m_dEs6 / 1024.0;
    m_dC0 = 1.0 - es2 / 4.0 - 3.0 * m_dEs4 / 64.0 - 5.0 * m_dEs6 / 256.0;
    m_dC1 = 3.0 * es2 / 8.0 + 3.0 * m_dEs4 / 32.0 + j;
    m_dC2 = 15.0 * m_dEs4 / 256.0 + j;
    m_dC3 = 35.0 * m_dEs6 / 3072.0;
    const double x = std::sqrt(1.0 - es2);
    const double e1 = (1.0 - x) / (1.0 + x);
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    m_dA0 = 3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0;
    m_dA1 = 21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0;
    m_dA2 = 151.0 * e1_3 / 96.0;
    m_dA3 = 1097.0 * e1_4 / 512.0;
    if (m_dCentralMeridian > 0.0) {
        m_dMaxEasting = 19926189.0;
        m_dMinEasting = -20037509.0;
    } else if (m_dCentralMeridian < 0.0) {
        m_dMaxEasting = 20037509.0;
        m_dMinEasting = -19926189.0;
    } else {
        m_dMaxEasting = 20037509.0;
        m_dMinEasting = -20037509.0;
    }
}

LONG CSinusoidDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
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
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= SINU_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= SINU_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    const double mu = dy / (m_dA * m_dC0);
    double outLat = mu + m_dA0 * std::sin(2.0 * mu) + m_dA1 * std::sin(4.0 * mu) + m_dA2 * std::sin(6.0 * mu) +
                    m_dA3 * std::sin(8.0 * mu);
    if (outLat > PI_OVER_2) outLat = PI_OVER_2;
    if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    double outLon;
    if (std::fabs(outLat) > PI_OVER_2 - 1.0e-8) {
        outLon = m_dCentralMeridian;
    } else {
        const double slat = std::sin(outLat);
        outLon = m_dCentralMeridian + dx * std::sqrt(1.0 - m_dE2 * slat * slat) / (m_dA * std::cos(outLat));
    }
    if (outLon > PI) outLon -= TWO_PI;
    if (outLon < -PI) outLon += TWO_PI;
    if (outLon > PI) outLon = PI;
    if (outLon < -PI) outLon = -PI;
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}
