// The geodetic half of CConvert: angle forms, earth-centred conversions and Gauss-Krueger on the
// object's own ellipsoid and projection settings.
#include "Convert.h"

#include "GeoMath.h"

#include <cmath>

using namespace geodesy_math;

// A nonzero direction reads D.MMSS and returns radians; 0 does the reverse.
double CConvert::RAD(double v, int direction) const {
    if (direction != 0) {
        // D.MMSS to radians. The digits are taken from the decimal value as written: a value
        // held just below its digits (30.29 is 30.28999...) must still read 30 deg 29 min.
        const double magnitude = std::fabs(v);
        double D, M, S, t;
        // Below 1e3 the scaled integer stays under about 1e15 and fits a long long; larger values
        // are split in floating point instead.
        if (magnitude < 1e3) {
            // For 114.30153 the units are 114301530000000, which split into D = 114, M = 30, S =
            // 15 and t = 30 hundredths of a second.
            const long long units = std::llround(magnitude * 1e12);  // 1e-12 of a degree digit
            D = static_cast<double>(units / 1000000000000LL);
            M = static_cast<double>((units / 10000000000LL) % 100);
            S = static_cast<double>((units / 100000000LL) % 100);
            t = static_cast<double>(units % 100000000LL) * 1e-6;  // hundredths of a second
        } else {
            D = std::trunc(magnitude);
            t = (magnitude - D) * 100;
            M = std::trunc(t);
            t = (t - M) * 100;
            S = std::trunc(t);
            t = (t - S) * 100;
        }
        const double r = (t * 2.777777777777778e-06 + S * 0.0002777777777777778 +
                          M * 0.016666666666666666 + D) *
                         0.017453292519943295;
        // The sign is put back last, so -0.30 still means minus 30 minutes although its degree
        // part is zero.
        return v < 0.0 ? -r : r;
    }
    // Radians to D.MMSS.
    const double x = v * 57.29577951308232;
    double D = std::trunc(x);
    double t = (x - D) * 60;
    double M = std::trunc(t);
    t = (t - M) * 60;
    double S = std::trunc(t);
    double r = t - S;
    // Rounding can leave a fraction just short of a full second. 29.99999999999 degrees splits
    // into 29, 59, 59 and 0.99999996; the carries run from seconds to minutes to degrees and give
    // 30 instead of 29.5960.
    if (r * 10000.0 >= 9999.0) {
        S += 1;
        r = 0;
    }
    if (S >= 60) {
        M += 1;
        S = 0;
    }
    if (M >= 60) {
        D += 1;
        M = 0;
    }
    return M * 0.01 + S * 0.0001 + r * 9.999999999999999e-05 + D;
}

void CConvert::BLHtoXYZ(double B, double L, double H, double* X, double* Y, double* Z,
                        bool dms) const {
    // Without dms, B and L must already be in radians. H is never converted.
    if (dms) {
        B = RAD(B, 1);
        L = RAD(L, 1);
    }
    const double f = 1.0 / m_dInvF;
    GeodeticToGeocentric(m_dA, Eccentricity2(f), B, L, H, X, Y, Z);
}

void CConvert::XYZtoBLH(double X, double Y, double Z, double* B, double* L, double* H) const {
    const double f = 1.0 / m_dInvF;
    GeocentricToGeodetic(m_dA, Eccentricity2(f), X, Y, Z, 1e-10, B, L, H);
}

// This and dLatitudeF are static and take the ellipsoid from their arguments; f is the flattening
// itself, not the inverse kept in m_dInvF.
double CConvert::dMerDis(double a, double f, double B) {
    return MeridianArc(a, Eccentricity2(f), B);
}

double CConvert::dLatitudeF(double a, double f, double X) {
    return FootLatitude(a, Eccentricity2(f), X);
}

// B and L are in D.MMSS form, like m_dL0. The false origin is added after scaling: with k0 =
// 0.9996, gy = 100000 and a false east of 500000, y is 599960.
void CConvert::bltoxy(double B, double L, double* x, double* y) const {
    const double e2 = Eccentricity2(1.0 / m_dInvF);
    const double b = RAD(B, 1), l = RAD(L, 1) - RAD(m_dL0, 1);
    double gx, gy;
    GaussForward(m_dA, e2, b, l, &gx, &gy);
    *x = m_dFalseNorth + m_dK0 * gx;
    *y = m_dFalseEast + m_dK0 * gy;
}

void CConvert::xytobl(double x, double y, double* B, double* L) const {
    const double e2 = Eccentricity2(1.0 / m_dInvF);
    // Undoes bltoxy in reverse order, offset first and then scale, so m_dK0 must not be zero.
    const double u = (x - m_dFalseNorth) / m_dK0, v = (y - m_dFalseEast) / m_dK0;
    // GaussInverse gives longitude relative to the central meridian. Adding m_dL0 in radians makes
    // L radians too, not the D.MMSS form that bltoxy takes.
    double l;
    GaussInverse(m_dA, e2, u, v, B, &l);
    *L = RAD(m_dL0, 1) + l;
}
