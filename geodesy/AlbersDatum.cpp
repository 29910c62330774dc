#include "AlbersDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CAlbersDatum::CAlbersDatum()
    : m_dOriginLat(0.7853981633974483),
      m_dCentralMeridian(0.0),
      m_dFirstStdParallel(0.6981317007977318),
      m_dSecondStdParallel(0.8726646259971648),
      m_dFalseEasting(0.0),
      m_dFalseNorthing(0.0),
      m_dEs(0.08181919084262188),
      m_dC(1.489662690885),
      m_dRho0(6388749.3391064),
      m_dN(0.70443998701755),
      m_dAOverN(9054194.9882824),
      m_dOneMinusEs2(0.99330562000986),
      m_dTwoEs(0.16363838168524),
      m_dDeltaNorthing(40000000.0),
      m_dDeltaEasting(40000000.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_ALBERS;
    vComputeEllipse();
}

CAlbersDatum& CAlbersDatum::operator=(const CAlbersDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFirstStdParallel = src.m_dFirstStdParallel;
    m_dSecondStdParallel = src.m_dSecondStdParallel;
    m_dFalseEasting = src.m_dFalseEasting;
    m_dFalseNorthing = src.m_dFalseNorthing;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CAlbersDatum::Set_Albers_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                                         double secondStdParallel, double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (originLat < -PI_OVER_2 || originLat > PI_OVER_2) bits |= ALBERS_ORIGIN_LAT_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= ALBERS_CENT_MER_ERROR;
    if (firstStdParallel < -PI_OVER_2 || firstStdParallel > PI_OVER_2) bits |= ALBERS_FIRST_STDP_ERROR;
    if (secondStdParallel < -PI_OVER_2 || secondStdParallel > PI_OVER_2) bits |= ALBERS_SECOND_STDP_ERROR;
    if (firstStdParallel == 0.0 && secondStdParallel == 0.0) bits |= ALBERS_FIRST_SECOND_ERROR;
    if (firstStdParallel == -secondStdParallel) bits |= ALBERS_HEMISPHERE_ERROR;
    if (bits) return bits;
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dOriginLat = originLat;
    m_dCentralMeridian = centralMeridian;
    m_dFirstStdParallel = firstStdParallel;
    m_dSecondStdParallel = secondStdParallel;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    vComputePar();
    return DATUM_NO_ERROR;
}

void CAlbersDatum::Get_Albers_Parameters(double* originLat, double* centralMeridian, double* firstStdParallel,
                                         double* secondStdParallel, double* falseEasting,
                                         double* falseNorthing) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *firstStdParallel = m_dFirstStdParallel;
    *secondStdParallel = m_dSecondStdParallel;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

double CAlbersDatum::dQ(double lat) const {
    const double s = std::sin(lat);
    const double es = m_dEs * s;
    return m_dOneMinusEs2 * (s / (1.0 - es * es) - (1.0 / m_dTwoEs) * std::log((1.0 - es) / (1.0 + es)));
}

void CAlbersDatum::vComputePar() {
    m_dEs = std::sqrt(m_dE2);
    m_dOneMinusEs2 = 1.0 - m_dE2;
    m_dTwoEs = 2.0 * m_dEs;
    const auto m = [this](double lat) {
        const double es = m_dEs * std::sin(lat);
        return std::cos(lat) / std::sqrt(1.0 - es * es);
    };
    const double q0 = dQ(m_dOriginLat);
    const double m1 = m(m_dFirstStdParallel), q1 = dQ(m_dFirstStdParallel);
    if (std::fabs(m_dFirstStdParallel - m_dSecondStdParallel) > 1.0e-10) {
        const double m2 = m(m_dSecondStdParallel), q2 = dQ(m_dSecondStdParallel);
        m_dN = (m1 * m1 - m2 * m2) / (q2 - q1);
    } else {
        m_dN = std::sin(m_dFirstStdParallel);
    }
    m_dC = m1 * m1 + m_dN * q1;
    m_dAOverN = m_dA / m_dN;
    const double nq0 = m_dN * q0;
    m_dRho0 = m_dC < nq0 ? 0.0 : m_dAOverN * std::sqrt(m_dC - nq0);
}

LONG CAlbersDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;

    double dlam = lon - m_dCentralMeridian;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    const double nq = m_dN * dQ(lat);
    const double rho = nq > m_dC ? 0.0 : m_dAOverN * std::sqrt(m_dC - nq);
    const double theta = m_dN * dlam;
    *easting = rho * std::sin(theta) + m_dFalseEasting;
    *northing = m_dRho0 - rho * std::cos(theta) + m_dFalseNorthing;
    return DATUM_NO_ERROR;
}

LONG CAlbersDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting - m_dDeltaEasting || easting > m_dFalseEasting + m_dDeltaEasting)
        bits |= ALBERS_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= ALBERS_NORTHING_ERROR;
    if (bits) return bits;

    double dx = easting - m_dFalseEasting;
    double rhoMinusDy = m_dRho0 - (northing - m_dFalseNorthing);
    double rho = std::sqrt(dx * dx + rhoMinusDy * rhoMinusDy);
    if (m_dN < 0.0) {
        rho = -rho;
        dx = -dx;
        rhoMinusDy = -rhoMinusDy;
    }
    const double theta = rho != 0.0 ? std::atan2(dx, rhoMinusDy) : 0.0;
    const double rhoN = rho * m_dN;
    const double q = (m_dC - rhoN * rhoN / (m_dA * m_dA)) / m_dN;
    // q of the pole and of each step's latitude from the series form of q (no logarithm).
    const double oneOverTwoEs = 1.0 / m_dTwoEs;
    const double qc = geodesy_math::AuthalicQ(1.0, m_dEs, m_dOneMinusEs2, oneOverTwoEs);

    double outLat;
    if (std::fabs(std::fabs(qc) - std::fabs(q)) <= 1.0e-6) {
        outLat = q < 0.0 ? -PI_OVER_2 : PI_OVER_2;
    } else if (q / 2.0 > 1.0) {
        outLat = PI_OVER_2;
    } else if (q / 2.0 < -1.0) {
        outLat = -PI_OVER_2;
    } else {
        double phi = std::asin(q / 2.0);
        if (m_dEs >= 1.0e-10) {
            int count = 30;
            double dphi = 1.0;
            while (std::fabs(dphi) >= 4.85e-10 && count) {
                double s, c;
                geodesy_math::SinCos(phi, &s, &c);
                const double es = m_dEs * s;
                const double oneMinusEs2sin = 1.0 - es * es;
                dphi = (oneMinusEs2sin * oneMinusEs2sin / (2.0 * c)) *
                       ((q - geodesy_math::AuthalicQ(s, m_dEs, m_dOneMinusEs2, oneOverTwoEs)) / m_dOneMinusEs2);
                phi += dphi;
                --count;
            }
            if (!count) return ALBERS_NORTHING_ERROR;
        }
        outLat = phi;
        if (outLat > PI_OVER_2) outLat = PI_OVER_2;
        if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    }
    double outLon = m_dCentralMeridian + theta / m_dN;
    if (outLon > PI) outLon -= TWO_PI;
    if (outLon < -PI) outLon += TWO_PI;
    if (outLon > PI) outLon = PI;
    if (outLon < -PI) outLon = -PI;
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}
