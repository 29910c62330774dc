/*
 * Converts between latitude and longitude and grid coordinates on an equal-area cone. The setter
 * passes the checked origin and parallels on, and vComputePar turns them into the cone constants
 * that both conversions share, so those constants must match the current parameters before a point
 * is converted. The forward direction computes q from the latitude and a radius from q; the
 * inverse goes from radius back to q and then iterates for the latitude. Angles are in radians,
 * and failures come back as error bits.
 */
#include "AlbersDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

// The parallels start at 40 and 50 degrees, and the derived constants are stored ready computed:
// m_dTwoEs, for instance, is twice 0.0818, or 0.1636.
CAlbersDatum::CAlbersDatum()
    : COriginDatum(KIND_ALBERS, 0.7853981633974483),
      m_dFirstStdParallel(0.6981317007977318),
      m_dSecondStdParallel(0.8726646259971648),
      m_dEs(0.08181919084262188),
      m_dC(1.489662690885),
      m_dRho0(6388749.3391064),
      m_dN(0.70443998701755),
      m_dAOverN(9054194.9882824),
      m_dOneMinusEs2(0.99330562000986),
      m_dTwoEs(0.16363838168524),
      m_dDeltaNorthing(40000000.0),
      m_dDeltaEasting(40000000.0) {}

LONG CAlbersDatum::Set_Albers_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                                         double secondStdParallel, double falseEasting, double falseNorthing) {
    // Both checks run before either parallel is stored, and their bits are combined, so a bad
    // origin does not hide a bad parallel.
    const LONG bits =
        lngCheckOrigin(originLat, centralMeridian, ALBERS_ORIGIN_LAT_ERROR, ALBERS_CENT_MER_ERROR) |
        lngCheckStdParallels(firstStdParallel, secondStdParallel, PI_OVER_2, ALBERS_FIRST_STDP_ERROR,
                             ALBERS_SECOND_STDP_ERROR, ALBERS_FIRST_SECOND_ERROR, ALBERS_HEMISPHERE_ERROR);
    return lngSetOriginWith(bits, originLat, centralMeridian, falseEasting, falseNorthing, [&] {
        m_dFirstStdParallel = firstStdParallel;
        m_dSecondStdParallel = secondStdParallel;
    });
}

// The result is 0 at the equator, changes sign with the latitude and stays near 2 sin(lat) for a
// small eccentricity: about 1.408 against 1.414 at 45 degrees with the default one.
double CAlbersDatum::dQ(double lat) const {
    const double s = std::sin(lat);
    const double es = m_dEs * s;
    return m_dOneMinusEs2 * (s / (1.0 - es * es) - (1.0 / m_dTwoEs) * std::log((1.0 - es) / (1.0 + es)));
}

void CAlbersDatum::vComputePar() {
    // These three come first because dQ and the lambda below read them.
    m_dEs = std::sqrt(m_dE2);
    m_dOneMinusEs2 = 1.0 - m_dE2;
    m_dTwoEs = 2.0 * m_dEs;
    const auto m = [this](double lat) {
        const double es = m_dEs * std::sin(lat);
        return std::cos(lat) / std::sqrt(1.0 - es * es);
    };
    const double q0 = dQ(m_dOriginLat);
    const double m1 = m(m_dFirstStdParallel), q1 = dQ(m_dFirstStdParallel);
    // With equal parallels the quotient would be 0 / 0, so the cone constant is taken as the sine
    // of the common parallel.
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
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    const double nq = m_dN * dQ(lat);
    // Past the point where the root's argument turns negative, the radius is held at 0, the apex
    // of the cone.
    const double rho = nq > m_dC ? 0.0 : m_dAOverN * std::sqrt(m_dC - nq);
    vConicGrid(rho, m_dN * dlam, m_dRho0, easting, northing);
    return DATUM_NO_ERROR;
}

LONG CAlbersDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckGrid(easting, northing, m_dDeltaEasting, m_dDeltaNorthing)) return bits;

    double rho, theta;
    vConicPolar(easting, northing, m_dRho0, m_dN, &rho, &theta);
    const double rhoN = rho * m_dN;
    // Solves the forward radius formula, rho = a / n * sqrt(C - n * q), for q.
    const double q = (m_dC - rhoN * rhoN / (m_dA * m_dA)) / m_dN;
    // q of the pole and of each step's latitude from the series form of q (no logarithm).
    const double oneOverTwoEs = 1.0 / m_dTwoEs;
    const double qc = geodesy_math::AuthalicQ(1.0, m_dEs, m_dOneMinusEs2, oneOverTwoEs);

    double outLat;
    // Near a pole the cosine that the iteration divides by approaches 0, so the pole is returned
    // directly, with the sign of q.
    if (std::fabs(std::fabs(qc) - std::fabs(q)) <= 1.0e-6) {
        outLat = q < 0.0 ? -PI_OVER_2 : PI_OVER_2;
    } else if (q / 2.0 > 1.0) {
        outLat = PI_OVER_2;
    } else if (q / 2.0 < -1.0) {
        outLat = -PI_OVER_2;
    } else {
        // On a sphere q is exactly 2 sin(lat), so this is already the answer there; otherwise it
        // is the starting value.
        double phi = std::asin(q / 2.0);
        if (m_dEs >= 1.0e-10) {
            int count = 30;
            double dphi = 1.0;
            // Stops once a step is below 4.85e-10 radians, about 0.0001 arc second. A counter that
            // has reached 0 is reported as an error, so convergence has to come within 29 steps.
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
    }
    return lngEndInverse(outLat, m_dCentralMeridian + theta / m_dN, lat, lon);
}
