// Series and iterations shared by the current-system conversions and the conversion object.
// Internal to the library.
#pragma once

#include <cmath>

// Forces inlining of the per-point series into their callers, where the compiler's size limit
// would otherwise keep them out of line.
#if defined(__GNUC__)
#define GEODESY_INLINE inline __attribute__((always_inline))
#else
#define GEODESY_INLINE inline
#endif

// Per-point entry points built twice, for the base instruction set and for processors with fused
// multiply-add (chosen once at load time); the fused build rounds once per multiply-add.
// Sanitizer builds take the base build only: the clones' resolver runs while a library is being
// relocated, before the sanitizer's runtime is ready, and its instrumented code crashes there.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__) && !defined(__SANITIZE_ADDRESS__)
#define GEODESY_FMA_CLONES __attribute__((target_clones("default", "arch=x86-64-v3")))
#else
#define GEODESY_FMA_CLONES
#endif

namespace geodesy_math {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kArcSecToRad = 4.848136811095274e-6;

inline double Eccentricity2(double f) { return 2.0 * f - f * f; }

struct ArcCoefficients {
    double A, B1, C, D, E;
};

inline ArcCoefficients ArcCoeff(double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    return {1.0 + 3.0 / 4 * e2 + 45.0 / 64 * e4 + 175.0 / 256 * e6 + 11025.0 / 16384 * e8,
            3.0 / 4 * e2 + 15.0 / 16 * e4 + 525.0 / 512 * e6 + 2205.0 / 2048 * e8,
            15.0 / 64 * e4 + 105.0 / 256 * e6 + 2205.0 / 4096 * e8,
            35.0 / 512 * e6 + 315.0 / 2048 * e8,
            315.0 / 16384 * e8};
}

// Meridian arc from the equator to latitude B.
inline double MeridianArc(double a, double e2, double B) {
    const ArcCoefficients c = ArcCoeff(e2);
    return a * (1.0 - e2) *
           (c.A * B - c.B1 / 2 * std::sin(2 * B) + c.C / 4 * std::sin(4 * B) -
            c.D / 6 * std::sin(6 * B) + c.E / 8 * std::sin(8 * B));
}

// Foot-point latitude of a meridian arc (closed series, no iteration).
inline double FootLatitude(double a, double e2, double arc) {
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const double A = ArcCoeff(e2).A;
    const double beta = arc / (a * (1.0 - e2) * A);
    const double s = std::sin(beta) * std::sin(beta);
    const double C1 = 0.984375 * e4 + 2.1640625 * e6 + 3.55462646484375 * e8;
    const double C2 = 1.1796875 * e6 + 4.179931640625 * e8;
    const double C3 = 1.60693359375 * e8;
    return beta + std::sin(2 * beta) * ((A - 1.0) / 2 + s * (-C1 / 3 + s * (C2 / 3 - C3 / 3 * s)));
}

// c0 + c1 x + ... + c7 x^7 by Estrin's scheme: a short dependency chain, for series whose
// terms fall fast enough that the evaluation order does not matter beyond rounding.
inline double Estrin8(double x, double c0, double c1, double c2, double c3, double c4, double c5, double c6,
                      double c7) {
    const double x2 = x * x, x4 = x2 * x2;
    return (c0 + c1 * x) + x2 * (c2 + c3 * x) + x4 * ((c4 + c5 * x) + x2 * (c6 + c7 * x));
}

// Sine and cosine of a latitude-sized angle (|x| <= pi/2; anything else goes to the library) from
// their Taylor series on [-pi/4, pi/4], the upper half reduced by pi/2 in two parts: within an
// ulp or two of the library's values, and inlined.
inline void SinCos(double x, double* s, double* c) {
    const double ax = std::fabs(x);
    if (!(ax <= kPi / 2)) {
        *s = std::sin(x);
        *c = std::cos(x);
        return;
    }
    const bool upper = ax > kPi / 4;
    const double y = upper ? (1.5707963267948966 - ax) + 6.123233995736766e-17 : ax;
    const double z = y * y;
    const double sp = y + y * z *
                              Estrin8(z, -1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800,
                                      1.0 / 6227020800, -1.0 / 1307674368000, 1.0 / 355687428096000);
    const double cp = 1.0 - 0.5 * z +
                      z * z *
                          Estrin8(z, 1.0 / 24, -1.0 / 720, 1.0 / 40320, -1.0 / 3628800, 1.0 / 479001600,
                                  -1.0 / 87178291200, 1.0 / 20922789888000, 0.0);
    const double sa = upper ? cp : sp;
    *s = x < 0 ? -sa : sa;
    *c = upper ? sp : cp;
}

// ((1 - x) / (1 + x))^h = exp(-2 h atanh x) from the two series, for the small x and h of an
// ellipsoid's eccentricity (|x|, |h| <= 0.1: exact to rounding); anything larger goes to pow.
inline double RatioPow(double x, double h) {
    if (!(std::fabs(x) <= 0.1 && std::fabs(h) <= 0.1)) return std::pow((1.0 - x) / (1.0 + x), h);
    const double x2 = x * x;
    const double atanhX =
        x * Estrin8(x2, 1.0, 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 9, 1.0 / 11, 1.0 / 13, 1.0 / 15);
    const double y = -2.0 * h * atanhX;
    return Estrin8(y, 1.0, 1.0, 1.0 / 2, 1.0 / 6, 1.0 / 24, 1.0 / 120, 1.0 / 720, 1.0 / 5040);
}

// q = (1 - e^2) (s / (1 - e^2 s^2) - 1/(2e) ln((1 - e s) / (1 + e s))) of s = sin(lat), written
// with its constants (oneMinusE2 = 1 - e^2, oneOverTwoE = 1/(2e)): both parts as series in
// (e s)^2, exact to rounding while e <= 0.1; larger eccentricities take the logarithm.
inline double AuthalicQ(double s, double e, double oneMinusE2, double oneOverTwoE) {
    const double x = e * s;
    if (!(std::fabs(e) <= 0.1)) return oneMinusE2 * (s / (1.0 - x * x) - oneOverTwoE * std::log((1.0 - x) / (1.0 + x)));
    const double x2 = x * x;
    const double geometric = Estrin8(x2, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
    const double atanhOverX = Estrin8(x2, 1.0, 1.0 / 3, 1.0 / 5, 1.0 / 7, 1.0 / 9, 1.0 / 11, 1.0 / 13, 1.0 / 15);
    return oneMinusE2 * s * (geometric + 2.0 * oneOverTwoE * e * atanhOverX);
}

// Geodetic latitude from t = tan(pi/4 - chi/2) of the conformal latitude chi, by the fixed-point
// iteration phi' = pi/2 - 2 atan(t ((1 - e sin phi) / (1 + e sin phi))^h), from phi = pi/2 - 2 atan t
// and a previous value of 0, until a step is within tol. The iteration runs on w = tan(pi/4 - phi/2):
// sin phi = (1 - w^2) / (1 + w^2) and the step between two latitudes is 2 atan of
// (w0 - w) / (1 + w0 w), within rounding of that quotient's double once it nears tol, so only the
// first and the last latitude take an arc tangent. maxSteps < 0 sets no limit; false when the
// limit ends the iteration.
inline bool ConformalToGeodetic(double t, double e, double h, double tol, int maxSteps, double* phi) {
    const double phi0 = kPi / 2 - 2.0 * std::atan(t);
    if (!(std::fabs(phi0) > tol)) {
        *phi = phi0;
        return true;
    }
    if (maxSteps == 0) {
        *phi = phi0;
        return false;
    }
    double w = t;
    int steps = 0;
    for (;;) {
        const double w2 = w * w;
        const double sinPhi = (1.0 - w2) / (1.0 + w2);
        const double next = t * RatioPow(e * sinPhi, h);
        ++steps;
        const double step = 2.0 * (w - next) / (1.0 + w * next);
        w = next;
        if (!(std::fabs(step) > tol)) break;
        if (maxSteps > 0 && steps >= maxSteps) {
            *phi = kPi / 2 - 2.0 * std::atan(w);
            return false;
        }
    }
    *phi = kPi / 2 - 2.0 * std::atan(w);
    return true;
}

// atan(i/8) for i = 0..8.
inline constexpr double kAtanEighths[9] = {0.0,
                                           0.12435499454676144,
                                           0.24497866312686414,
                                           0.35877067027057225,
                                           0.4636476090008061,
                                           0.5585993153435624,
                                           0.6435011087932844,
                                           0.7188299996216245,
                                           0.7853981633974483};

// The rest of the two atan2 forms below: atan(num/den) = atan(i/8) + atan(u), u from the
// reduction, then the octant's swap and the sign of y.
inline double ArcTanFromEighth(double y, double num, double den, int i, bool swap) {
    const double c = i * 0.125;
    const double u = (num - c * den) / (den + c * num);
    const double u2 = u * u;
    double r = kAtanEighths[i] + u * Estrin8(u2, 1.0, -1.0 / 3, 1.0 / 5, -1.0 / 7, 1.0 / 9, -1.0 / 11, 1.0 / 13, 0.0);
    if (swap) r = kPi / 2 - r;
    return y < 0.0 ? -r : r;
}

// atan2(y, x) for x >= 0, inlined: the ratio of the smaller to the larger magnitude is reduced by
// the nearest of atan(i/8) and the rest taken from its series (|u| <= 1/15, exact to rounding).
// Zero, infinite or NaN operands go to the library.
inline double ArcTan2NonNegX(double y, double x) {
    const double ay = std::fabs(y);
    const bool swap = ay > x;
    const double num = swap ? x : ay, den = swap ? ay : x;
    if (!(den > 0.0 && den < 1.0e300 && num < 1.0e300)) return std::atan2(y, x);
    // The nearest i/8 to num/den by comparisons, which do not wait for a division.
    int i = 0;
    for (int k = 0; k < 8; ++k) i += num > den * ((k + 0.5) * 0.125) ? 1 : 0;
    return ArcTanFromEighth(y, num, den, i, swap);
}

// ArcTan2NonNegX(y, x) given also y2 and x2, y^2 and x^2 within a few ulps, which a caller often
// has before the square roots that give y and x: the octant and the nearest atan(i/8) come from
// the squares while the roots run, the rest as above. Zero, infinite or NaN operands go to the
// library.
inline double ArcTan2NonNegXSq(double y, double x, double y2, double x2) {
    const bool swap = y2 > x2;
    const double n2 = swap ? x2 : y2, d2 = swap ? y2 : x2;
    int i = 0;
    for (int k = 0; k < 8; ++k) i += n2 > d2 * (((k + 0.5) * 0.125) * ((k + 0.5) * 0.125)) ? 1 : 0;
    const double ay = std::fabs(y);
    const double num = swap ? x : ay, den = swap ? ay : x;
    if (!(den > 0.0 && den < 1.0e300 && num < 1.0e300)) return std::atan2(y, x);
    // |u| stays within 1/15 where the squares round the other way at an interval's edge.
    return ArcTanFromEighth(y, num, den, i, swap);
}

// i pi/32 for i = 0..16 with its sine and cosine.
struct AngleSinCos {
    double angle, sin, cos;
};
inline constexpr AngleSinCos kSixteenthsOfRightAngle[17] = {
    {0.0, 0.0, 1.0},
    {0.09817477042468103, 0.0980171403295606, 0.9951847266721969},
    {0.19634954084936207, 0.19509032201612825, 0.9807852804032304},
    {0.2945243112740431, 0.29028467725446233, 0.9569403357322088},
    {0.39269908169872414, 0.3826834323650898, 0.9238795325112867},
    {0.4908738521234052, 0.47139673682599764, 0.881921264348355},
    {0.5890486225480862, 0.5555702330196022, 0.8314696123025452},
    {0.6872233929727672, 0.6343932841636455, 0.773010453362737},
    {0.7853981633974483, 0.7071067811865475, 0.7071067811865476},
    {0.8835729338221293, 0.773010453362737, 0.6343932841636455},
    {0.9817477042468103, 0.8314696123025452, 0.5555702330196023},
    {1.0799224746714913, 0.8819212643483549, 0.4713967368259978},
    {1.1780972450961724, 0.9238795325112867, 0.38268343236508984},
    {1.2762720155208536, 0.9569403357322089, 0.29028467725446233},
    {1.3744467859455345, 0.9807852804032304, 0.19509032201612833},
    {1.4726215563702154, 0.9951847266721968, 0.09801714032956077},
    {1.5707963267948966, 1.0, 0.0},
};

// sin^2((i + 1/2) pi/32) for i = 0..15: where the nearest sixteenth changes.
inline constexpr double kSixteenthsBounds[16] = {
    0.002407636663901557, 0.021529832133895567, 0.059039367825822475, 0.11349477331863152,
    0.18280335791817726, 0.2643016315870011, 0.3548576613727688, 0.4509914298352196,
    0.5490085701647803, 0.645142338627231, 0.735698368412999, 0.8171966420818227,
    0.8865052266813686, 0.9409606321741775, 0.9784701678661045, 0.9975923633360985
};

// An angle within -pi/2..pi/2 from its sine s, its cosine c >= 0 and s2 = s^2 (within a few ulps,
// often known before s and c): the nearest i pi/32 is chosen from s2, and the rest is the arc
// sine of sin(angle - i pi/32) = s cos(i pi/32) - c sin(i pi/32), below 0.05, from its series.
// No division; s^2 + c^2 must be 1 within rounding.
inline double AngleFromSinCos(double s, double c, double s2) {
    int i = 0;
    for (int k = 0; k < 16; ++k) i += s2 > kSixteenthsBounds[k] ? 1 : 0;
    const AngleSinCos& a = kSixteenthsOfRightAngle[i];
    const bool negative = s < 0.0;
    const double sinA = negative ? -a.sin : a.sin, angleA = negative ? -a.angle : a.angle;
    const double d = s * a.cos - c * sinA;
    const double d2 = d * d;
    return angleA + d * Estrin8(d2, 1.0, 1.0 / 6, 3.0 / 40, 5.0 / 112, 35.0 / 1152, 63.0 / 2816, 231.0 / 13312, 0.0);
}

// k0*B + k2*sin 2B + k4*sin 4B + k6*sin 6B + k8*sin 8B evaluated from sin B and cos B alone: the
// multiple-angle sines are sin B cos B times polynomials in sin^2 B.
struct SineSeries {
    double k0, p0, p1, p2, p3;
};

inline SineSeries MakeSineSeries(double k0, double k2, double k4, double k6, double k8) {
    return {k0, 2 * k2 + 4 * k4 + 6 * k6 + 8 * k8, -8 * k4 - 32 * k6 - 80 * k8, 32 * k6 + 192 * k8, -128 * k8};
}

inline double SumSineSeries(const SineSeries& q, double B, double s, double c) {
    const double x = s * s;
    return q.k0 * B + s * c * (q.p0 + x * (q.p1 + x * (q.p2 + x * q.p3)));
}

// Radius of curvature in the prime vertical, a / sqrt(1 - e2 sin^2 B), as a polynomial in sin^2 B:
// the binomial series of (1 - x)^-1/2 to x^7, exact to rounding while e2 <= 0.01 (every terrestrial
// ellipsoid); larger eccentricities take the square root.
struct PrimeVertical {
    double a, e2;
    bool series;
    double c[8];
};

inline PrimeVertical MakePrimeVertical(double a, double e2) {
    PrimeVertical n{};
    n.a = a;
    n.e2 = e2;
    n.series = e2 >= 0.0 && e2 <= 0.01;
    const double binomial[8] = {1.0,          1.0 / 2,       3.0 / 8,         5.0 / 16,
                                35.0 / 128,   63.0 / 256,    231.0 / 1024,    429.0 / 2048};
    double p = a;
    for (int k = 0; k < 8; ++k) {
        n.c[k] = binomial[k] * p;
        p *= e2;
    }
    return n;
}

inline double PrimeVerticalRadius(const PrimeVertical& n, double s2) {
    if (!n.series) return n.a / std::sqrt(1.0 - n.e2 * s2);
    const double* c = n.c;
    return Estrin8(s2, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
}

// The per-ellipsoid constants of the Gauss-Krueger series below.
struct GaussConstants {
    double a, e2, oneMinusE2, aOneMinusE2, invOneMinusE2;
    SineSeries arc;             // meridian arc
    double arcA;                // a (1 - e2) A: the arc's linear coefficient
    double footK, C1, C2, C3;   // foot-point series
    PrimeVertical N;
};

inline GaussConstants MakeGaussConstants(double a, double e2) {
    const double e4 = e2 * e2, e6 = e4 * e2, e8 = e6 * e2;
    const ArcCoefficients c = ArcCoeff(e2);
    const double k = a * (1.0 - e2);
    GaussConstants g{};
    g.a = a;
    g.e2 = e2;
    g.oneMinusE2 = 1.0 - e2;
    g.aOneMinusE2 = k;
    g.invOneMinusE2 = 1.0 / (1.0 - e2);
    g.arc = MakeSineSeries(k * c.A, -k * c.B1 / 2, k * c.C / 4, -k * c.D / 6, k * c.E / 8);
    g.arcA = k * c.A;
    g.footK = (c.A - 1.0) / 2;
    g.C1 = 0.984375 * e4 + 2.1640625 * e6 + 3.55462646484375 * e8;
    g.C2 = 1.1796875 * e6 + 4.179931640625 * e8;
    g.C3 = 1.60693359375 * e8;
    g.N = MakePrimeVertical(a, e2);
    return g;
}

inline double FootLatitude(const GaussConstants& g, double arc) {
    const double beta = arc / g.arcA;
    const double sb = std::sin(beta), cb = std::cos(beta);
    const double s = sb * sb;
    return beta + 2 * sb * cb * (g.footK + s * (-g.C1 / 3 + s * (g.C2 / 3 - g.C3 / 3 * s)));
}

// Gauss-Krueger forward series: meridian arc plus the series (x) and the easting (y), both before
// the scale factor and the false origin; l is the longitude from the central meridian.
// With m = l cos B and v = l sin B (= m tan B), every tan^2k B m^j term is v^2k m^(j-2k): no
// division by cos B.
GEODESY_INLINE void GaussForward(const GaussConstants& g, double B, double l, double* x, double* y) {
    double sinB, cosB;
    SinCos(B, &sinB, &cosB);
    const double s2 = sinB * sinB;
    const double N = PrimeVerticalRadius(g.N, s2);
    const double psi = (1.0 - g.e2 * s2) * g.invOneMinusE2, psi2 = psi * psi, psi3 = psi2 * psi,
                 psi4 = psi2 * psi2;
    const double m = l * cosB, m2 = m * m, m4 = m2 * m2, m6 = m4 * m2;
    const double v = l * sinB, v2 = v * v, v4 = v2 * v2, v6 = v4 * v2;
    const double mv = m2 * v2;
    const double Nm = N * m;
    *x = SumSineSeries(g.arc, B, sinB, cosB) +
         Nm * v *
             (0.5 + ((4 * psi2 + psi) * m2 - v2) * (1.0 / 24) +
              ((88 * psi4 - 28 * psi3 + psi2) * m4 + (-192 * psi4 + 168 * psi3 - 32 * psi2 - 2 * psi) * mv + v4) *
                  (1.0 / 720) +
              (1385 * m6 - 3111 * m4 * v2 + 543 * mv * v2 - v6) * (1.0 / 40320));
    *y = Nm * (1.0 + (psi * m2 - v2) * (1.0 / 6) +
               ((4 * psi3 + psi2) * m4 + (-24 * psi3 + 8 * psi2 - 2 * psi) * mv + v4) * (1.0 / 120) +
               (61 * m6 - 479 * m4 * v2 + 179 * mv * v2 - v6) * (1.0 / 5040));
}

inline void GaussForward(double a, double e2, double B, double l, double* x, double* y) {
    GaussForward(MakeGaussConstants(a, e2), B, l, x, y);
}

// Pairs of doubles worked on together (two lanes of one register where the processor has them).
typedef double Double2 __attribute__((vector_size(16)));

// For i = -16..16 (row i + 16): (sin, cos) and (cos, -sin) of i pi/32.
struct SinCosRow {
    double sin, cos, cos2, minusSin;
};
struct SinCosRows {
    SinCosRow row[33];
};
inline constexpr SinCosRows kSinCosRows = [] {
    SinCosRows t{};
    for (int i = -16; i <= 16; ++i) {
        const AngleSinCos& a = kSixteenthsOfRightAngle[i < 0 ? -i : i];
        const double s = i < 0 ? -a.sin : a.sin;
        t.row[i + 16] = {s, a.cos, a.cos, -s};
    }
    return t;
}();

// sin x and cos x for |x| <= pi/2 without a branch on the angle: x is split into the nearest
// i pi/32 and a rest r of at most pi/64, whose sine and cosine come from short series (exact to
// rounding) worked out side by side. Anything beyond pi/2 goes to the library.
GEODESY_INLINE void SinCosBySixteenths(double x, double* s, double* c) {
    if (!(std::fabs(x) <= kPi / 2)) {
        *s = std::sin(x);
        *c = std::cos(x);
        return;
    }
    // Adding 1.5 * 2^52 rounds to the nearest integer, which the low bits then hold.
    constexpr double kRound = 6755399441055744.0;
    const double t = x * (32 / kPi) + kRound;
    const double i = t - kRound;
    const SinCosRow& a = kSinCosRows.row[16 + static_cast<int>(__builtin_bit_cast(long long, t))];
    const double r = x - i * (kPi / 32);
    const double z = r * r, z2 = z * z;
    // (sin r - r, cos r - 1), to r^9 and r^8.
    const Double2 q = (Double2{-1.0 / 6, -0.5} + z * Double2{1.0 / 120, 1.0 / 24}) +
                      z2 * (Double2{-1.0 / 5040, -1.0 / 720} + z * Double2{1.0 / 362880, 1.0 / 40320});
    const Double2 w = Double2{r * z, z} * q;
    const double sinR = r + w[0], cosRm1 = w[1];
    const Double2 t0 = {a.sin, a.cos}, t1 = {a.cos2, a.minusSin};
    const Double2 sc = t0 + (t0 * cosRm1 + t1 * sinR);
    *s = sc[0];
    *c = sc[1];
}

// The Gauss-Krueger forward series above rearranged for speed: with S = sin^2 B and L2 = l^2,
// x = arc(B) + N sin B cos B L2 (1/2 + L2 A1(S) + L2^2 A2(S) + L2^3 A3(S)) and
// y = N cos B l (1 + L2 D1(S) + L2^2 D2(S) + L2^3 D3(S)), where the A and D are the brackets of
// that series expanded into polynomials in S (psi = (1 - e2 S) / (1 - e2), cos^2 B = 1 - S),
// computed once per ellipsoid. The polynomials are evaluated in pairs; N stops at S^6 (the next
// term is below 2e-8 m for every ellipsoid the series takes, 1e-9 m for WGS-84).
struct GaussForwardConstants {
    double k0;              // the arc's linear coefficient
    bool nSeries;           // N from the polynomial; else a / sqrt(1 - e2 S)
    double a, e2;
    Double2 nArc[7];        // (N, the arc's sine series) by powers of S
    Double2 ad2[7];         // (A2, D2)
    Double2 ad1[4];         // (A1, D1)
    Double2 ad3[4];         // (A3, D3)
};

namespace detail {
// Polynomials in S with up to 8 coefficients, for setting up the constants.
struct Poly {
    double c[8] = {};
};
inline Poly operator+(const Poly& p, const Poly& q) {
    Poly r;
    for (int k = 0; k < 8; ++k) r.c[k] = p.c[k] + q.c[k];
    return r;
}
inline Poly operator*(double f, const Poly& p) {
    Poly r;
    for (int k = 0; k < 8; ++k) r.c[k] = f * p.c[k];
    return r;
}
inline Poly operator*(const Poly& p, const Poly& q) {
    Poly r;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; i + j < 8; ++j) r.c[i + j] += p.c[i] * q.c[j];
    return r;
}
}  // namespace detail

inline GaussForwardConstants MakeGaussForwardConstants(const GaussConstants& g) {
    using detail::Poly;
    const Poly psi{{g.invOneMinusE2, -g.e2 * g.invOneMinusE2}};
    const Poly S{{0.0, 1.0}}, C{{1.0, -1.0}};
    const Poly psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi2 * psi2;
    const Poly C2 = C * C, CS = C * S, S2 = S * S;
    const Poly A1 = (1.0 / 24) * ((4.0 * psi2 + psi) * C + (-1.0) * S);
    const Poly A2 = (1.0 / 720) * ((88.0 * psi4 + (-28.0) * psi3 + psi2) * C2 +
                                   ((-192.0) * psi4 + 168.0 * psi3 + (-32.0) * psi2 + (-2.0) * psi) * CS + S2);
    const Poly A3 = (1.0 / 40320) * (1385.0 * (C2 * C) + (-3111.0) * (C2 * S) + 543.0 * (CS * S) + (-1.0) * (S2 * S));
    const Poly D1 = (1.0 / 6) * (psi * C + (-1.0) * S);
    const Poly D2 = (1.0 / 120) * ((4.0 * psi3 + psi2) * C2 + ((-24.0) * psi3 + 8.0 * psi2 + (-2.0) * psi) * CS + S2);
    const Poly D3 = (1.0 / 5040) * (61.0 * (C2 * C) + (-479.0) * (C2 * S) + 179.0 * (CS * S) + (-1.0) * (S2 * S));
    const double arc[4] = {g.arc.p0, g.arc.p1, g.arc.p2, g.arc.p3};
    GaussForwardConstants f{};
    f.k0 = g.arc.k0;
    f.nSeries = g.N.series;
    f.a = g.a;
    f.e2 = g.e2;
    for (int k = 0; k < 7; ++k) {
        f.nArc[k] = Double2{g.N.c[k], k < 4 ? arc[k] : 0.0};
        f.ad2[k] = Double2{A2.c[k], D2.c[k]};
    }
    for (int k = 0; k < 4; ++k) {
        f.ad1[k] = Double2{A1.c[k], D1.c[k]};
        f.ad3[k] = Double2{A3.c[k], D3.c[k]};
    }
    return f;
}

// The same form for the shorter series with eta^2 = e2 cos^2 B / (1 - e2):
// x bracket 1/2 + ((5 + 9 eta^2 + 4 eta^4) m^2 - v^2) / 24 + (61 m^4 - 58 m^2 v^2 + v^4) / 720 and
// y bracket 1 + ((1 + eta^2) m^2 - v^2) / 6 + ((5 + 14 eta^2) m^4 - (18 + 58 eta^2) m^2 v^2 + v^4) / 120,
// where m = l cos B and v = l sin B.
inline GaussForwardConstants MakeShortGaussForwardConstants(const GaussConstants& g) {
    using detail::Poly;
    const double ep2 = g.e2 * g.invOneMinusE2;
    const Poly S{{0.0, 1.0}}, C{{1.0, -1.0}}, one{{1.0}};
    const Poly eta2{{ep2, -ep2}};
    const Poly C2 = C * C, CS = C * S, S2 = S * S;
    const Poly A1 = (1.0 / 24) * ((5.0 * one + 9.0 * eta2 + 4.0 * (eta2 * eta2)) * C + (-1.0) * S);
    const Poly A2 = (1.0 / 720) * (61.0 * C2 + (-58.0) * CS + S2);
    const Poly D1 = (1.0 / 6) * ((one + eta2) * C + (-1.0) * S);
    const Poly D2 = (1.0 / 120) * ((5.0 * one + 14.0 * eta2) * C2 + (-1.0) * ((18.0 * one + 58.0 * eta2) * CS) + S2);
    GaussForwardConstants f = MakeGaussForwardConstants(g);
    for (int k = 0; k < 7; ++k) f.ad2[k] = Double2{A2.c[k], D2.c[k]};
    for (int k = 0; k < 4; ++k) {
        f.ad1[k] = Double2{A1.c[k], D1.c[k]};
        f.ad3[k] = Double2{0.0, 0.0};
    }
    return f;
}

GEODESY_INLINE void GaussForward(const GaussForwardConstants& g, double B, double l, double* x, double* y) {
    double sinB, cosB;
    SinCosBySixteenths(B, &sinB, &cosB);
    const double S = sinB * sinB, S2 = S * S, S4 = S2 * S2;
    const double sc = sinB * cosB;
    const double L2 = l * l, L4 = L2 * L2;
    const Double2* n = g.nArc;
    const Double2* h = g.ad2;
    const Double2* p = g.ad1;
    const Double2* q = g.ad3;
    const Double2 nArc = ((n[0] + S * n[1]) + S2 * (n[2] + S * n[3])) + S4 * ((n[4] + S * n[5]) + S2 * n[6]);
    const Double2 ad2 = ((h[0] + S * h[1]) + S2 * (h[2] + S * h[3])) + S4 * ((h[4] + S * h[5]) + S2 * h[6]);
    const Double2 ad1 = (p[0] + S * p[1]) + S2 * (p[2] + S * p[3]);
    const Double2 ad3 = (q[0] + S * q[1]) + S2 * (q[2] + S * q[3]);
    // (x bracket, y bracket - 1)
    const Double2 bracket = (Double2{0.5, 0.0} + L2 * ad1) + L4 * (ad2 + L2 * ad3);
    const double N = g.nSeries ? nArc[0] : g.a / std::sqrt(1.0 - g.e2 * S);
    *x = g.k0 * B + sc * (nArc[1] + (N * L2) * bracket[0]);
    const double Nlc = N * l * cosB;
    *y = Nlc + Nlc * bracket[1];
}

// Gauss-Krueger inverse series from the meridian arc and the easting (both reduced by the false
// origin and the scale): latitude and longitude from the central meridian.
inline void GaussInverse(const GaussConstants& g, double arc, double v, double* B, double* l) {
    const double Bf = FootLatitude(g, arc);
    const double sinB = std::sin(Bf), cosB = std::cos(Bf);
    const double W2 = 1.0 - g.e2 * sinB * sinB;
    const double W = std::sqrt(W2);
    const double N = g.a / W;
    const double invM = W2 * W / g.aOneMinusE2;
    const double psi = W2 * g.invOneMinusE2, psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;
    const double t = sinB / cosB, t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double q = v / N, q3 = q * q * q, q5 = q3 * q * q, q7 = q5 * q * q;
    *B = Bf + (t * invM) * v *
                  (-q * 0.5 + (-4 * psi2 + 9 * psi * (1 - t2) + 12 * t2) * q3 * (1.0 / 24) -
                   (8 * psi4 * (11 - 24 * t2) - 12 * psi3 * (21 - 71 * t2) +
                    15 * psi2 * (15 - 98 * t2 + 15 * t4) + 180 * psi * (5 * t2 - 3 * t4) + 360 * t4) *
                       q5 * (1.0 / 720) +
                   (1385 + 3633 * t2 + 4095 * t4 + 1575 * t6) * q7 * (1.0 / 40320));
    *l = (1.0 / cosB) *
         (q - (psi + 2 * t2) * q3 * (1.0 / 6) +
          (-4 * psi3 * (1 - 6 * t2) + psi2 * (9 - 68 * t2) + 72 * psi * t2 + 24 * t4) * q5 * (1.0 / 120) -
          (61 + 662 * t2 + 1320 * t4 + 720 * t6) * q7 * (1.0 / 5040));
}

inline void GaussInverse(double a, double e2, double arc, double v, double* B, double* l) {
    GaussInverse(MakeGaussConstants(a, e2), arc, v, B, l);
}

inline void GeodeticToGeocentric(double a, double e2, double B, double L, double H, double* X,
                                 double* Y, double* Z) {
    const double sinB = std::sin(B);
    const double N = a / std::sqrt(1.0 - e2 * sinB * sinB);
    *X = (N + H) * std::cos(B) * std::cos(L);
    *Y = (N + H) * std::cos(B) * std::sin(L);
    *Z = ((1.0 - e2) * N + H) * sinB;
}

// Earth-centred to geodetic by fixed-point iteration on the latitude. tiny is the axis guard.
// A point within tiny of the polar axis is answered directly: the iteration cannot work there
// (the latitude's cosine vanishes and the height formula divides by it).
inline void GeocentricToGeodetic(double a, double e2, double X, double Y, double Z, double tiny,
                                 double* B, double* L, double* H) {
    if (std::fabs(X) < tiny && std::fabs(Y) < tiny)
        *L = 0.0;
    else
        *L = std::atan2(Y, X);
    const double p = std::hypot(X, Y);
    if (std::fabs(p) < tiny) {
        *B = Z >= 0.0 ? kPi / 2 : -kPi / 2;
        *H = std::fabs(Z) - a * std::sqrt(1.0 - e2);
        return;
    }
    const double t = Z / p;
    double h = std::sqrt(X * X + Y * Y + Z * Z) - a;
    double b = std::atan(t / (1.0 - e2 * a / (h + a)));
    // Ordinary points settle within a dozen passes; close to the axis the iteration can cycle
    // without settling, so the passes are bounded. A NaN change ends the loop.
    for (int pass = 0; pass < 100; ++pass) {
        const double b0 = b, h0 = h;
        const double sinB = std::sin(b);
        const double N = a / std::sqrt(1.0 - e2 * sinB * sinB);
        h = p / std::cos(b) - N;
        b = std::atan(t / (1.0 - e2 * N / (h + N)));
        if (!(std::fabs(b - b0) > 1e-11 || std::fabs(h - h0) > 1e-5)) break;
    }
    *B = b;
    *H = h;
}

// Seven-parameter (Bursa-Wolf, small angles) forward transformation and its exact inverse;
// rotations in radians, scale change in parts per million, mode 1 keeps only the translations.
struct SevenPar {
    unsigned char mode;
    double dx, dy, dz, rx, ry, rz, ppm;
};

inline bool SevenForward(const SevenPar& p, double& X, double& Y, double& Z) {
    if (p.mode == 0) return false;
    const bool full = p.mode != 1;
    const double rx = full ? p.rx : 0.0, ry = full ? p.ry : 0.0, rz = full ? p.rz : 0.0;
    const double k = 1.0 + (full ? p.ppm : 0.0) * 1e-6;
    const double x = p.dx + k * X + rz * Y - ry * Z;
    const double y = p.dy + k * Y - rz * X + rx * Z;
    const double z = p.dz + k * Z + ry * X - rx * Y;
    X = x;
    Y = y;
    Z = z;
    return true;
}

inline void SevenInverse(const SevenPar& p, double& X, double& Y, double& Z) {
    if (p.mode == 0) return;
    const bool full = p.mode != 1;
    const double rX = full ? p.rx : 0.0, rY = full ? p.ry : 0.0, rZ = full ? p.rz : 0.0;
    const double k = 1.0 + (full ? p.ppm : 0.0) * 1e-6;
    const double u1 = X - p.dx, u2 = Y - p.dy, u3 = Z - p.dz;
    const double x = (k * k * u1 + k * (rY * u3 - rZ * u2) + rX * (rX * u1 + rY * u2 + rZ * u3)) /
                     (k * (k * k + rX * rX + rY * rY + rZ * rZ));
    const double y = (k * u2 + x * (k * rZ + rX * rY) - rX * u3) / (k * k + rX * rX);
    const double z = (u3 - rY * x + rX * y) / k;
    X = x;
    Y = y;
    Z = z;
}

}  // namespace geodesy_math
