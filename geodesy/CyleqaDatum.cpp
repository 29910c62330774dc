#include "CyleqaDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CCyleqaDatum::CCyleqaDatum()
    : m_dOriginLat(0.0),
      m_dCentralMeridian(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs(0.081819190842622),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dK0(1.0),
      m_dAk0(6378137.0),
      m_dTwoK0(2.0),
      m_dC0(0.0022392088624809),
      m_dC1(2.8830839728915e-06),
      m_dC2(5.0331826636906e-09),
      m_dMaxEasting(20037509.0),
      m_dMinEasting(-20037509.0),
      m_dMaxNorthing(6363886.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_CYLEQA;
    vComputeEllipse();
}

CCyleqaDatum& CCyleqaDatum::operator=(const CCyleqaDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CCyleqaDatum::Set_Cyl_Eq_Area_Parameters(double originLat, double centralMeridian, double falseEasting,
                                              double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (originLat < -PI_OVER_2 || originLat > PI_OVER_2) bits |= CYEQ_ORIGIN_LAT_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= CYEQ_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dOriginLat = originLat;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CCyleqaDatum::Get_Cyl_Eq_Area_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                              double* falseNorthing) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

double CCyleqaDatum::dQ(double lat) const {
    const double s = std::sin(lat);
    const double es = m_dEs * s;
    const double es2 = m_dE2;
    return (1.0 - es2) * (s / (1.0 - es * es) - (1.0 / (2.0 * m_dEs)) * std::log((1.0 - es) / (1.0 + es)));
}

void CCyleqaDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    m_dEs = std::sqrt(es2);
    m_dC0 = es2 / 3.0 + 31.0 * m_dEs4 / 180.0 + 517.0 * m_dEs6 / 5040.0;
    m_dC1 = 23.0 * m_dEs4 / 360.0 + 251.0 * m_dEs6 / 3780.0;
    m_dC2 = 761.0 * m_dEs6 / 45360.0;
    const double s = std::sin(m_dOriginLat);
    m_dK0 = std::cos(m_dOriginLat) / std::sqrt(1.0 - es2 * s * s);
    m_dAk0 = m_dA * m_dK0;
    m_dTwoK0 = 2.0 * m_dK0;

    // Limits from the pole's row; a refused conversion leaves its limit as it was.
    double e = 0.0, n = 0.0;
    if (m_dCentralMeridian > 0.0) {
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian - PI - PI / 180.0, &e, &n) == 0) m_dMaxEasting = e;
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian - PI, &e, &n) == 0) m_dMinEasting = e;
        if (LocBL2XY(PI_OVER_2, PI, &e, &n) == 0) m_dMaxNorthing = n;
    } else if (m_dCentralMeridian < 0.0) {
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian + PI, &e, &n) == 0) m_dMaxEasting = e;
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian + PI + PI / 180.0, &e, &n) == 0) m_dMinEasting = e;
        if (LocBL2XY(PI_OVER_2, PI, &e, &n) == 0) m_dMaxNorthing = n;
    } else if (LocBL2XY(PI_OVER_2, PI, &e, &n) == 0) {
        m_dMaxEasting = e;
        m_dMaxNorthing = n;
        m_dMinEasting = -e;
    }
}

LONG CCyleqaDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    *easting = m_dAk0 * dlam + m_dFalseEasting;
    *northing = m_dA * dQ(lat) / m_dTwoK0 + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CCyleqaDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= CYEQ_EASTING_ERROR;
    if (northing < m_dFalseNorthing - std::fabs(m_dMaxNorthing) ||
        northing > m_dFalseNorthing + std::fabs(m_dMaxNorthing))
        bits |= CYEQ_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    if (m_dPoleQKey[0] != m_dEs || m_dPoleQKey[1] != m_dE2) {
        m_dPoleQ = dQ(PI_OVER_2);
        m_dPoleQKey[0] = m_dEs;
        m_dPoleQKey[1] = m_dE2;
    }
    double i = m_dTwoK0 * dy / (m_dA * m_dPoleQ);
    if (i > 1.0) i = 1.0;
    if (i < -1.0) i = -1.0;
    const double beta = std::asin(i);
    double outLat = geodesy_math::SumSineSeries(geodesy_math::MakeSineSeries(1.0, m_dC0, m_dC1, m_dC2, 0.0), beta,
                                                std::sin(beta), std::cos(beta));
    double outLon = m_dCentralMeridian + dx / m_dAk0;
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
