/*
 * Converts between latitude and longitude and the New Zealand grid with fixed polynomials instead
 * of closed formulas. Going forward, a real series in latitude gives the real part of a complex
 * number, the longitude difference gives its imaginary part, and a complex series maps that to the
 * grid. The inverse starts from an approximate complex series, refines it against the forward one,
 * and then turns the real part back into latitude. Both directions work relative to the origin and
 * share the false offsets and grid limits held in the members.
 */
#include "NzmgDatum.h"

#include <cmath>

using namespace projconst;

namespace {
// The published coefficient sets of the grid.
constexpr double A[10] = {0.6399175073, -0.1358797613, 0.063294409, -0.02526853, 0.0117879,
                          -0.0055161,   0.0026906,     -0.001333,   0.00067,     -0.00034};
constexpr ComplexNumber B[6] = {{0.7557853228, 0.0},       {0.249204646, 0.003371507}, {-0.001541739, 0.041058560},
                                {-0.10162907, 0.01727609}, {-0.26623489, -0.36249218}, {-0.6870983, -1.1651967}};
constexpr ComplexNumber C[6] = {{1.3231270439, 0.0},        {-0.577245789, -0.007809598}, {0.508307513, -0.112208952},
                                {-0.15094762, 0.18200602}, {1.01418179, 1.64497696},     {1.9660549, 2.5127645}};
constexpr double D[9] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                         0.007317,     0.01220,      0.00394,     -0.0013};

constexpr double MIN_LAT = -0.8464846872172498;  // -48.5 degrees
constexpr double MAX_LAT = -0.5846852994181003;  // -33.5 degrees
constexpr double MIN_LON = 2.8885199120506155;   // 165.5 degrees
constexpr double MAX_LON = PI;
constexpr double DEG_PER_RAD = 57.29577951308232;

ComplexNumber Scale(ComplexNumber z, double k) { return {z.real * k, z.imag * k}; }
}  // namespace

// The origin latitude is in degrees while the central meridian is in radians (173 degrees); the
// conversions rely on this mix.
CNzmgDatum::CNzmgDatum()
    : m_dOriginLat(-41.0),
      m_dCentralMeridian(3.01941960595019),
      m_dFalseNorthing(6023150.0),
      m_dFalseEasting(2510000.0),
      m_dMaxEasting(3170000.0),
      m_dMaxNorthing(6900000.0),
      m_dMinEasting(1810000.0),
      m_dMinNorthing(5160000.0) {
    m_dA = 6378388.0;  // International 1924; the flattening is not used
    m_byKind = KIND_NZMG;
    vComputeEllipse();
}

CNzmgDatum& CNzmgDatum::operator=(const CNzmgDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    vComputeEllipse();
    vComputePar();
    return *this;
}

ComplexNumber CNzmgDatum::Add(ComplexNumber z1, ComplexNumber z2) { return {z1.real + z2.real, z1.imag + z2.imag}; }

ComplexNumber CNzmgDatum::Multiply(ComplexNumber z1, ComplexNumber z2) {
    return {z1.real * z2.real - z1.imag * z2.imag, z1.real * z2.imag + z1.imag * z2.real};
}

// Multiplies by the conjugate of z2 to get a real denominator, so z2 must not be zero.
ComplexNumber CNzmgDatum::Divide(ComplexNumber z1, ComplexNumber z2) {
    const double denom = z2.real * z2.real + z2.imag * z2.imag;
    return {(z1.real * z2.real + z1.imag * z2.imag) / denom, (z1.imag * z2.real - z1.real * z2.imag) / denom};
}

LONG CNzmgDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < MIN_LAT || lat > MAX_LAT) bits |= DATUM_LAT_ERROR;
    if (lon < MIN_LON || lon > MAX_LON) bits |= DATUM_LON_ERROR;
    if (bits) return bits;

    // The series takes the latitude difference in units of 100000 arc seconds: -40 degrees is 1
    // degree from the origin, giving 3600 * 1.0e-5 = 0.036.
    const double dphi = (lat * DEG_PER_RAD - m_dOriginLat) * 3600.0 * 1.0e-5;
    // Horner evaluation from the highest power down. The extra multiplication after the loop makes
    // A[n] the coefficient of power n + 1, so there is no constant term and the origin maps to
    // zero.
    double dpsi = A[9];
    for (int n = 8; n >= 0; --n) dpsi = dpsi * dphi + A[n];
    dpsi *= dphi;

    // The real part runs north and the imaginary part east, which is why northing is later taken
    // from z.real and easting from z.imag.
    const ComplexNumber zeta{dpsi, lon - m_dCentralMeridian};
    ComplexNumber z = B[5];
    for (int n = 4; n >= 0; --n) z = Add(Multiply(z, zeta), B[n]);
    z = Multiply(z, zeta);

    *easting = z.imag * m_dA + m_dFalseEasting;
    *northing = z.real * m_dA + m_dFalseNorthing;
    // The outputs are already written here, so an off-grid result comes with both coordinates and
    // error bits; bad input above returns without writing.
    if (*easting < m_dMinEasting || *easting > m_dMaxEasting) bits |= NZMG_EASTING_ERROR;
    if (*northing < m_dMinNorthing || *northing > m_dMaxNorthing) bits |= NZMG_NORTHING_ERROR;
    return bits;
}

LONG CNzmgDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dMinEasting || easting > m_dMaxEasting) bits |= NZMG_EASTING_ERROR;
    if (northing < m_dMinNorthing || northing > m_dMaxNorthing) bits |= NZMG_NORTHING_ERROR;
    if (bits) return bits;

    // Undoes offset and scale. Easting 2510000 and northing 6023150 give z = 0, which stays zero
    // through both series and comes out as -41 and 173 degrees.
    const ComplexNumber z{(northing - m_dFalseNorthing) / m_dA, (easting - m_dFalseEasting) / m_dA};
    // The C series is only a first approximation of the inverse; the loop below corrects it.
    ComplexNumber zeta = C[5];
    for (int n = 4; n >= 0; --n) zeta = Add(Multiply(zeta, z), C[n]);
    zeta = Multiply(zeta, z);

    // Two Newton steps on the forward B series. Since zeta - (f - z) / f' equals (z + zeta * f' -
    // f) / f', num gathers z plus the terms n * B[n] * zeta^(n+1), and den is the derivative with
    // terms (n + 1) * B[n] * zeta^n. The count is fixed, with no convergence test.
    for (int step = 0; step < 2; ++step) {
        ComplexNumber num = Scale(B[5], 5.0);
        ComplexNumber den = Scale(B[5], 6.0);
        for (int i = 4; i >= 1; --i) {
            num = Add(Multiply(num, zeta), Scale(B[i], i));
            den = Add(Multiply(den, zeta), Scale(B[i], i + 1.0));
        }
        num = Add(z, Multiply(num, Multiply(zeta, zeta)));
        den = Add(B[0], Multiply(den, zeta));
        zeta = Divide(num, den);
    }

    double dphi = D[8];
    for (int n = 7; n >= 0; --n) dphi = dphi * zeta.real + D[n];
    dphi *= zeta.real;

    // Reverses the scaling of the forward direction: 0.036 * 1.0e5 / 3600 is 1 degree, added to
    // the origin in degrees before the change to radians.
    const double outLat = (m_dOriginLat + dphi * 1.0e5 / 3600.0) * PI / 180.0;
    double outLon = m_dCentralMeridian + zeta.imag;
    // Rounding can push a point on the 180 degree edge slightly over it. An excess of 5e-7 is
    // pulled back to PI, while 1e-5 stays and raises DATUM_LON_ERROR.
    if (outLon > PI && outLon - PI < 1.0e-6) outLon = PI;
    *lat = outLat;
    *lon = outLon;
    if (outLat < MIN_LAT || outLat > MAX_LAT) bits |= DATUM_LAT_ERROR;
    if (outLon < MIN_LON || outLon > MAX_LON) bits |= DATUM_LON_ERROR;
    return bits;
}
