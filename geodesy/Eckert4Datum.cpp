#include "Eckert4Datum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CEckert4Datum::CEckert4Datum()
    : m_dCentralMeridian(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dRa0(2690082.6043273),
      m_dRa1(8451143.5741087),
      m_dDeltaNorthing(8451144.0),
      m_dMaxEasting(16902288.0),
      m_dMinEasting(-16902288.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_ECKERT4;
    vComputeEllipse();
}

CEckert4Datum& CEckert4Datum::operator=(const CEckert4Datum& src) {
    vCopyBase(src);
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CEckert4Datum::Set_Eckert4_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= ECK4_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CEckert4Datum::Get_Eckert4_Parameters(double* centralMeridian, double* falseEasting,
                                           double* falseNorthing) const {
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CEckert4Datum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    const double ra = m_dA * (1.0 - es2 / 6.0 - 17.0 * m_dEs4 / 360.0 - 67.0 * m_dEs6 / 3024.0);
    m_dRa0 = ra * 0.4222382;
    m_dRa1 = ra * 1.3265004;
    if (m_dCentralMeridian > 0.0) {
        m_dMaxEasting = 16808386.0;
        m_dMinEasting = -16902288.0;
    } else if (m_dCentralMeridian < 0.0) {
        m_dMaxEasting = 16902288.0;
        m_dMinEasting = -16808386.0;
    } else {
        m_dMaxEasting = 16902288.0;
        m_dMinEasting = -16902288.0;
    }
}

LONG CEckert4Datum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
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
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= ECK4_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= ECK4_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    double i = dy / m_dRa1;
    if (i > 1.0) i = 1.0;
    if (i < -1.0) i = -1.0;
    const double theta = std::asin(i);
    const double s = std::sin(theta), c = std::cos(theta);
    double outLat = std::asin((theta + s * c + 2.0 * s) / (2.0 + PI_OVER_2));
    double outLon = m_dCentralMeridian + dx / (m_dRa0 * (1.0 + c));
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
