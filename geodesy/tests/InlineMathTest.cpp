// The inlined series and iterations of the per-point conversions against the library functions
// they stand for, over their whole ranges and at the ends of them.
#include "GeoMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

using namespace geodesy_math;

namespace {

constexpr double kE2 = 0.00669437999014;  // WGS-84
const double kE = std::sqrt(kE2);

// A fixed sequence in [lo, hi], both ends included.
template <class F>
void Sweep(double lo, double hi, int n, F f) {
    for (int i = 0; i <= n; ++i) f(lo + (hi - lo) * i / n);
}

// Both sine-and-cosine forms against the library over every latitude, and the library's own
// results beyond it and for NaN.
TEST(InlineMath, SinCosFormsMatchTheLibraryOverLatitudesAndFallBackBeyond) {
    using Form = void (*)(double, double*, double*);
    const std::pair<const char*, Form> forms[] = {{"SinCos", &SinCos},
                                                  {"SinCosBySixteenths", &SinCosBySixteenths}};
    for (const auto& [name, form] : forms) {
        SCOPED_TRACE(name);
        double worst = 0.0;
        Sweep(-kPi / 2, kPi / 2, 200001, [&](double x) {
            double s, c;
            form(x, &s, &c);
            worst = std::fmax(worst, std::fmax(std::fabs(s - std::sin(x)), std::fabs(c - std::cos(x))));
        });
        EXPECT_LT(worst, 4e-16);
        for (double x : {2.0, -3.0, 10.0}) {
            double s, c;
            form(x, &s, &c);
            EXPECT_EQ(s, std::sin(x));
            EXPECT_EQ(c, std::cos(x));
        }
        double s, c;
        form(std::numeric_limits<double>::quiet_NaN(), &s, &c);
        EXPECT_TRUE(std::isnan(s) && std::isnan(c));
    }
}

// The rearranged forward series against the series as written, over every latitude and 5.7
// degrees either side of the central meridian, for ellipsoids on both sides of the prime-vertical
// series' limit.
TEST(InlineMath, RearrangedGaussForwardMatchesTheSeries) {
    for (double e2 : {kE2, 0.0, 0.0133}) {
        const GaussConstants g = MakeGaussConstants(6378137.0, e2);
        const GaussForwardConstants f = MakeGaussForwardConstants(g);
        double worst = 0.0;
        Sweep(-kPi / 2, kPi / 2, 2001, [&](double B) {
            Sweep(-0.1, 0.1, 50, [&](double l) {
                double x0, y0, x1, y1;
                GaussForward(g, B, l, &x0, &y0);
                GaussForward(f, B, l, &x1, &y1);
                worst = std::fmax(worst, std::fmax(std::fabs(x1 - x0), std::fabs(y1 - y0)));
            });
        });
        EXPECT_LT(worst, 1e-8) << e2;  // metres
    }
}

// Zeros, signs, the axes, tiny and infinite arguments of an arc tangent of y / x with x >= 0.
struct ArcEdge {
    double y, x;
};
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr ArcEdge kArcEdges[] = {{0.0, 0.0},    {-0.0, 0.0},  {1.0, 0.0},  {-1.0, 0.0}, {0.0, 1.0},
                                 {1e-300, 1.0}, {1.0, 1e-300}, {kInf, 1.0}, {1.0, kInf}, {-kInf, 0.0}};

TEST(InlineMath, ArcTangentMatchesAtan2InEveryOctantAndAtTheEdges) {
    double worst = 0.0;
    Sweep(-kPi / 2, kPi / 2, 100001, [&](double a) {
        for (double r : {1e-3, 0.7, 1.0, 6.4e6}) {
            const double y = r * std::sin(a), x = r * std::cos(a);
            worst = std::fmax(worst, std::fabs(ArcTan2NonNegX(y, x) - std::atan2(y, x)));
        }
    });
    EXPECT_LT(worst, 5e-16);
    for (const ArcEdge& e : kArcEdges) {
        EXPECT_EQ(ArcTan2NonNegX(e.y, e.x), std::atan2(e.y, e.x)) << e.y << ", " << e.x;
    }
    EXPECT_TRUE(std::isnan(ArcTan2NonNegX(std::nan(""), 1.0)));
}

// The forms that take the squares ahead of the values: squares off by a few ulps, as a caller's
// own products give them, must not matter.
TEST(InlineMath, ArcTangentAndAngleFromSquaresMatchAtan2) {
    double worstAtan = 0.0, worstAngle = 0.0;
    Sweep(-kPi / 2, kPi / 2, 20001, [&](double a) {
        const double s = std::sin(a), c = std::cos(a);
        for (double skew : {1.0, 1.0 + 4e-16, 1.0 - 4e-16}) {
            for (double r : {1e-3, 0.7, 1.0, 6.4e6}) {
                const double y = r * s, x = r * c;
                worstAtan = std::fmax(worstAtan, std::fabs(ArcTan2NonNegXSq(y, x, y * y * skew, x * x / skew) -
                                                           std::atan2(y, x)));
            }
            worstAngle = std::fmax(worstAngle, std::fabs(AngleFromSinCos(s, c, s * s * skew) - std::atan2(s, c)));
        }
    });
    EXPECT_LT(worstAtan, 5e-16);
    EXPECT_LT(worstAngle, 5e-16);
    for (const ArcEdge& e : kArcEdges) {
        EXPECT_EQ(ArcTan2NonNegXSq(e.y, e.x, e.y * e.y, e.x * e.x), std::atan2(e.y, e.x)) << e.y << ", " << e.x;
    }
    EXPECT_TRUE(std::isnan(ArcTan2NonNegXSq(std::nan(""), 1.0, std::nan(""), 1.0)));
    EXPECT_EQ(AngleFromSinCos(1.0, 0.0, 1.0), kPi / 2);
    EXPECT_EQ(AngleFromSinCos(-1.0, 0.0, 1.0), -kPi / 2);
    EXPECT_EQ(AngleFromSinCos(0.0, 1.0, 0.0), 0.0);
}

TEST(InlineMath, EccentricitySeriesMatchTheirClosedForms) {
    double worstPow = 0.0, worstQ = 0.0, worstN = 0.0;
    const PrimeVertical n = MakePrimeVertical(6378137.0, kE2);
    ASSERT_TRUE(n.series);
    Sweep(-1.0, 1.0, 20001, [&](double s) {
        const double x = kE * s;
        const double pw = std::pow((1.0 - x) / (1.0 + x), kE / 2);
        worstPow = std::fmax(worstPow, std::fabs(RatioPow(x, kE / 2) - pw) / pw);
        const double q = (1 - kE2) * (s / (1 - x * x) - 1 / (2 * kE) * std::log((1 - x) / (1 + x)));
        worstQ = std::fmax(worstQ, std::fabs(AuthalicQ(s, kE, 1 - kE2, 1 / (2 * kE)) - q));
        const double N = 6378137.0 / std::sqrt(1.0 - kE2 * s * s);
        worstN = std::fmax(worstN, std::fabs(PrimeVerticalRadius(n, s * s) - N));
    });
    EXPECT_LT(worstPow, 1e-15);
    EXPECT_LT(worstQ, 4e-15);  // q is up to 2: a few ulps
    EXPECT_LT(worstN, 1e-8);  // metres
    // Outside the series' range the closed forms are used as they stand.
    EXPECT_EQ(RatioPow(0.5, 0.25), std::pow(0.5 / 1.5, 0.25));
    EXPECT_FALSE(MakePrimeVertical(1.0, 0.2).series);
    EXPECT_EQ(PrimeVerticalRadius(MakePrimeVertical(1.0, 0.2), 0.5), 1.0 / std::sqrt(0.9));
}

// The iteration as written with the library's functions, start, steps and stop rule alike.
double ReferenceLatitude(double t, double tol, int* steps) {
    double phi = kPi / 2 - 2.0 * std::atan(t), previous = 0.0;
    *steps = 0;
    while (std::fabs(phi - previous) > tol) {
        previous = phi;
        const double essin = kE * std::sin(phi);
        phi = kPi / 2 - 2.0 * std::atan(t * std::pow((1.0 - essin) / (1.0 + essin), kE / 2));
        ++*steps;
    }
    return phi;
}

TEST(InlineMath, ConformalLatitudeIterationMatchesTheLibraryForm) {
    double worst = 0.0;
    Sweep(-1.5707, 1.5707, 20001, [&](double chi) {
        const double t = std::tan(kPi / 4 - chi / 2);
        int steps = 0;
        const double expected = ReferenceLatitude(t, 4.85e-10, &steps);
        double phi = 0.0;
        ASSERT_TRUE(ConformalToGeodetic(t, kE, kE / 2, 4.85e-10, 30, &phi));
        worst = std::fmax(worst, std::fabs(phi - expected));
    });
    EXPECT_LT(worst, 1e-15);  // radians: 6e-9 mm
    // The step limit is reported, with the latitude reached.
    double phi = 0.0;
    EXPECT_FALSE(ConformalToGeodetic(0.5, kE, kE / 2, 1e-30, 3, &phi));
    EXPECT_NEAR(phi, kPi / 2 - 2.0 * std::atan(0.5), 0.01);
    // At the equator the start is already within the tolerance.
    EXPECT_TRUE(ConformalToGeodetic(1.0, kE, kE / 2, 4.85e-10, 0, &phi));
    EXPECT_EQ(phi, 0.0);
}

}  // namespace
