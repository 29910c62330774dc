#include "EqdcylDatum.h"

#include <cmath>

using namespace projconst;

CEqdcylDatum::CEqdcylDatum()
    : m_dStdParallel(0.0),
      m_dCentralMeridian(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dRa(6371007.1810824),
      m_dCosStdParallel(1.0),
      m_dDeltaNorthing(10007555.0),
      m_dMaxEasting(20015110.0),
      m_dMinEasting(-20015110.0),
      m_dRaCosStdParallel(6371007.1810824) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_EQDCYL;
    vComputeEllipse();
}

CEqdcylDatum& CEqdcylDatum::operator=(const CEqdcylDatum& src) {
    vCopyBase(src);
    m_dStdParallel = src.m_dStdParallel;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CEqdcylDatum::Set_Equidistant_Cyl_Parameters(double stdParallel, double centralMeridian,
                                                  double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (stdParallel < -PI_OVER_2 || stdParallel > PI_OVER_2) bits |= EQCY_STDP_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= EQCY_CENT_MER_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dStdParallel = stdParallel;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CEqdcylDatum::Get_Equidistant_Cyl_Parameters(double* stdParallel, double* centralMeridian,
                                                  double* falseEasting, double* falseNorthing) const {
    *stdParallel = m_dStdParallel;
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CEqdcylDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs4 = es2 * es2;
    m_dEs6 = m_dEs4 * es2;
    m_dRa = m_dA * (1.0 - es2 / 6.0 - 17.0 * m_dEs4 / 360.0 - 67.0 * m_dEs6 / 3024.0);
    m_dCosStdParallel = std::cos(m_dStdParallel);
    m_dRaCosStdParallel = m_dRa * m_dCosStdParallel;
    double e = 0.0, n = 0.0;
    if (m_dCentralMeridian > 0.0) {
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian - PI - PI / 180.0, &e, &n) == 0) m_dMaxEasting = e;
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian - PI, &e, &n) == 0) m_dMinEasting = e;
    } else if (m_dCentralMeridian < 0.0) {
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian + PI, &e, &n) == 0) m_dMaxEasting = e;
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian + PI + PI / 180.0, &e, &n) == 0) m_dMinEasting = e;
    } else if (LocBL2XY(PI_OVER_2, PI, &e, &n) == 0) {
        m_dMaxEasting = e;
        m_dMinEasting = -e;
    }
    m_dDeltaNorthing = m_dRa * PI_OVER_2;
}

LONG CEqdcylDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    *easting = m_dRaCosStdParallel * dlam + m_dFalseEasting;
    *northing = m_dRa * lat + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CEqdcylDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting + m_dMinEasting || easting > m_dFalseEasting + m_dMaxEasting)
        bits |= EQCY_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= EQCY_NORTHING_ERROR;
    if (bits) return bits;
    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    double outLat = dy / m_dRa;
    double outLon = m_dRaCosStdParallel == 0.0 ? 0.0 : m_dCentralMeridian + dx / m_dRaCosStdParallel;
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
