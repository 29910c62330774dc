/*
 * Tests CConvert: angle forms, conversions between geodetic, Earth-centred and grid positions, and
 * the solvers that fit plane, height and datum parameters. A caller fills the solver's array
 * member, runs the solver, checks for 1 or 0 and reads the results from other members of the same
 * object. On failure the plane and height solvers reset their results to identity or zeros, while
 * the datum solvers leave the old values standing. Expected results come from known parameters
 * applied to source points, with fixed random seeds so that noisy cases repeat.
 */
#include "Convert.h"
#include "GeodesyStateGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

using geodesy_test::kPi;
using geodesy_test::Rad;

// Forwards to CConvert::RAD, where direction 1 turns D.MMSS into radians and 0 turns radians into
// D.MMSS. It stands at global scope, where another file can name it; a struct in the unnamed
// namespace below would be out of reach.
struct ConvertAngleTest {
    static double RAD(const CConvert& c, double v, int direction) { return c.RAD(v, direction); }
};

namespace {

// ------------------------------------------------------------------------- angle forms

TEST(ConvertAngles, DegreeMinuteSecondForm) {
    CConvert c;
    // D.MMSS puts two digits of minutes and then the seconds after the point: 117.3015 is 117
    // degrees 30 minutes 15 seconds, and 1.1 is 1 degree 10 minutes. Plain truncation of a value
    // stored just under 30.29 would read 28 minutes and nearly 100 seconds, about 20 seconds off.
    struct Case {
        double dmmss;
        double degrees;
    };
    // Values held just below their decimal digits must still read as written.
    for (const Case& k : {Case{117.3015, 117 + 30 / 60.0 + 15 / 3600.0}, Case{30.29, 30 + 29 / 60.0},
                          Case{30.2959, 30 + 29 / 60.0 + 59 / 3600.0}, Case{0.0001, 1 / 3600.0},
                          Case{45.0, 45.0}, Case{-30.29, -(30 + 29 / 60.0)},
                          Case{120.30151234, 120 + 30 / 60.0 + 15.1234 / 3600.0},
                          Case{1.1, 1 + 10 / 60.0}, Case{89.5959, 89 + 59 / 60.0 + 59 / 3600.0}})
        EXPECT_NEAR(ConvertAngleTest::RAD(c, k.dmmss, 1), Rad(k.degrees), 1e-15) << k.dmmss;

    EXPECT_NEAR(ConvertAngleTest::RAD(c, Rad(117.50416666666667), 0), 117.3015, 1e-12);
    // The value is 0.00036 seconds short of 11 degrees and stays 10 degrees 59 minutes 59.99964
    // seconds. The next one is 0.000036 seconds short and carries up to 11.
    EXPECT_NEAR(ConvertAngleTest::RAD(c, Rad(10.9999999), 0), 10.595999964, 1e-9);
    EXPECT_NEAR(ConvertAngleTest::RAD(c, Rad(10.99999999), 0), 11.0, 1e-12);
}

TEST(ConvertAngles, EarthCentredOnTheObjectsEllipsoid) {
    CConvert c;
    double X, Y, Z, B, L, H;
    c.BLHtoXYZ(0, 0, 0, &X, &Y, &Z, false);
    EXPECT_EQ(X, 6378137.0);
    EXPECT_EQ(Y, 0.0);
    c.XYZtoBLH(6378137.0, 0, 0, &B, &L, &H);
    EXPECT_EQ(B, 0.0);
    EXPECT_EQ(L, 0.0);
    EXPECT_NEAR(H, 0.0, 1e-9);

    c.SetTuoQiu(6378245.0, 298.3);
    for (double latDeg : {-75.0, -10.0, 0.5, 33.3, 64.0, 89.9}) {
        c.BLHtoXYZ(Rad(latDeg), Rad(100.25), 123.4, &X, &Y, &Z, false);
        c.XYZtoBLH(X, Y, Z, &B, &L, &H);
        EXPECT_NEAR(B, Rad(latDeg), 1e-11);
        EXPECT_NEAR(L, Rad(100.25), 1e-11);
        EXPECT_NEAR(H, 123.4, 1e-5);
    }
    // The D.MMSS input form gives the same point as the radians it stands for.
    double X2, Y2, Z2;
    c.BLHtoXYZ(30.29, 120.3015, 10, &X, &Y, &Z, true);
    c.BLHtoXYZ(Rad(30 + 29 / 60.0), Rad(120 + 30 / 60.0 + 15 / 3600.0), 10, &X2, &Y2, &Z2, false);
    EXPECT_NEAR(X, X2, 1e-6);
    EXPECT_NEAR(Y, Y2, 1e-6);
    EXPECT_NEAR(Z, Z2, 1e-6);

    // The point lies 50 above the pole, whose distance from the centre is a(1 - f). Longitude is
    // undefined there, so L is not checked, and a height formula that divides by the cosine of
    // latitude would break down.
    c.XYZtoBLH(0, 0, 6378245.0 * (1 - 1 / 298.3) + 50, &B, &L, &H);  // on the Krassovsky axis
    EXPECT_NEAR(B, kPi / 2, 1e-12);
    EXPECT_NEAR(H, 50.0, 1e-6);
}

TEST(ConvertAngles, MeridianArcAndFootPointAndGaussProjection) {
    const double a = 6378137.0, f = 1 / 298.257223563;
    for (double latDeg = 0; latDeg <= 55; latDeg += 5)
        EXPECT_NEAR(CConvert::dLatitudeF(a, f, CConvert::dMerDis(a, f, Rad(latDeg))), Rad(latDeg), 1e-10)
            << latDeg;
    EXPECT_NEAR(CConvert::dMerDis(a, f, Rad(90)), 10001965.729, 0.001);  // quarter meridian of WGS-84

    CConvert c;
    c.SetTouYing(0.0, 500000.0, 117.0f, 1.0f);
    double x, y, B, L;
    // Here x runs north and y east. With scale 1 and a zero north offset, a point on the central
    // meridian has the bare 500000 as y and the meridian arc as x. The input 31.1505 means 31
    // degrees 15 minutes 5 seconds.
    c.bltoxy(31.1505, 117.0, &x, &y);  // on the central meridian
    EXPECT_NEAR(y, 500000.0, 1e-9);
    const double b = Rad(31 + 15 / 60.0 + 5 / 3600.0);
    EXPECT_NEAR(x, CConvert::dMerDis(a, f, b), 1e-9);
    c.xytobl(x, y, &B, &L);
    EXPECT_NEAR(B, b, 1e-10);
    EXPECT_NEAR(L, Rad(117), 1e-15);

    // A central meridian given as a float keeps its decimal digits (114.3 is 114 deg 30 min).
    c.SetTouYing(0.0, 500000.0, 114.3f, 1.0f);
    // As a double, 114.3f is about 114.300003, or 0.03 seconds too far east; used unrounded it
    // would move y by nearly a metre.
    c.bltoxy(20.0, 114.3, &x, &y);
    EXPECT_NEAR(y, 500000.0, 1e-6);
    c.bltoxy(20.0, 115.3, &x, &y);
    c.xytobl(x, y, &B, &L);
    EXPECT_NEAR(L, Rad(115.5), 1e-10);
    EXPECT_NEAR(B, Rad(20), 1e-10);
}

// ------------------------------------------------------------------------ plane solvers

struct Similarity {
    // The rotation is in radians and turns about the coordinate origin, not the centroid. So tx
    // and ty equal the solver's shift members only for zero rotation and unit scale, and tests
    // with other values compare mapped points instead.
    double rotation, scale, tx, ty;
    void Apply(double x, double y, double* X, double* Y) const {
        *X = scale * (x * std::cos(rotation) - y * std::sin(rotation)) + tx;
        *Y = scale * (x * std::sin(rotation) + y * std::cos(rotation)) + ty;
    }
};

void FillPlane(CConvert& c, const std::vector<std::pair<double, double>>& sources, const Similarity& t,
               double noise = 0.0, unsigned seed = 7) {
    std::mt19937 random(seed);
    // A normal distribution needs a positive deviation, so 1.0 stands in when no noise is wanted
    // and no draw is made.
    std::normal_distribution<double> gauss(0.0, noise > 0 ? noise : 1.0);
    c.m_arrPlane.SetSize(static_cast<INT_PTR>(sources.size()));
    for (size_t i = 0; i < sources.size(); ++i) {
        PLANE_PAIR& p = c.m_arrPlane[static_cast<INT_PTR>(i)];
        p.xs = sources[i].first;
        p.ys = sources[i].second;
        t.Apply(p.xs, p.ys, &p.xt, &p.yt);
        if (noise > 0) {
            p.xt += gauss(random) * noise;
            p.yt += gauss(random) * noise;
        }
    }
}

// The solver's members used as the documented mapping.
void MapWithMembers(const CConvert& c, double x, double y, double* X, double* Y) {
    // Reducing to the stored origin comes before rotating; the shift is then the movement of that
    // origin, and small angles are not multiplied by coordinates in the millions.
    const double dx = x - c.m_dOrgX, dy = y - c.m_dOrgY;
    const double cs = std::cos(c.m_dRotate), sn = std::sin(c.m_dRotate);
    *X = c.m_dOrgX + c.m_dShiftX + c.m_dScale * (cs * dx - sn * dy);
    *Y = c.m_dOrgY + c.m_dShiftY + c.m_dScale * (sn * dx + cs * dy);
}

void ExpectIdentityResult(const CConvert& c) {
    EXPECT_EQ(c.m_dOrgX, 0.0);
    EXPECT_EQ(c.m_dOrgY, 0.0);
    EXPECT_EQ(c.m_dShiftX, 0.0);
    EXPECT_EQ(c.m_dShiftY, 0.0);
    EXPECT_EQ(c.m_dRotate, 0.0);
    EXPECT_EQ(c.m_dScale, 1.0);
}

const std::vector<std::pair<double, double>> kNetwork = {
    {3381200.0, 502300.0}, {3382950.0, 503800.0}, {3380400.0, 505100.0},
    {3383700.0, 501200.0}, {3381900.0, 506400.0}, {3379800.0, 503000.0}};

TEST(PlaneSolvers, RecoverKnownParametersExactlyAndWithNoise) {
    struct Case {
        const char* name;
        Similarity t;
        double noise, angleTol, scaleTol, fitTol;
    };
    const double deg = kPi / 180;
    // Quarter turns make the cosine vanish and the half turn makes it negative, where an
    // arctangent of a plain ratio would divide by zero or land half a turn off.
    for (const Case& k : {Case{"30 deg", {30 * deg, 1.0001, 20, -7}, 0, 1e-12, 1e-12, 1e-6},
                          Case{"quarter turn", {90 * deg, 0.99998, -35, 12}, 0, 1e-12, 1e-12, 1e-6},
                          Case{"minus quarter turn", {-90 * deg, 1.0, 4, 4}, 0, 1e-12, 1e-12, 1e-6},
                          Case{"half turn", {180 * deg, 1.00001, 0, 0}, 0, 1e-12, 1e-12, 1e-6},
                          Case{"survey-sized", {2.5e-5, 1.000012, 31.2, -14.7}, 0.02, 2e-5, 2e-5, 0.1}}) {
        for (int iterative = 0; iterative < 2; ++iterative) {
            CConvert c;
            FillPlane(c, kNetwork, k.t, k.noise);
            ASSERT_EQ(iterative ? c.bCalFourParMin() : c.CalFourParameter(), 1) << k.name;
            double angle = c.m_dRotate - k.t.rotation;
            // Half a turn may come back as plus or minus pi; folding the difference into that
            // range makes both answers count as zero error.
            angle = std::remainder(angle, 2 * kPi);
            EXPECT_NEAR(angle, 0.0, k.angleTol) << k.name << (iterative ? " iterative" : "");
            EXPECT_NEAR(c.m_dScale, k.t.scale, k.scaleTol) << k.name << (iterative ? " iterative" : "");
            for (INT_PTR i = 0; i < c.m_arrPlane.GetSize(); ++i) {
                const PLANE_PAIR& p = c.m_arrPlane[i];
                double X, Y;
                MapWithMembers(c, p.xs, p.ys, &X, &Y);
                EXPECT_NEAR(X, p.xt, k.fitTol) << k.name << " pair " << i;
                EXPECT_NEAR(Y, p.yt, k.fitTol) << k.name << " pair " << i;
            }
        }
    }
}

TEST(PlaneSolvers, ShiftOnlyPairsAndTheSmallCases) {
    CConvert c;
    FillPlane(c, {{100, 200}, {300, 250}, {150, 400}}, {0, 1, 10, -5});
    ASSERT_EQ(c.CalFourParameter(), 1);
    EXPECT_NEAR(c.m_dOrgX, 550 / 3.0, 1e-9);
    EXPECT_NEAR(c.m_dOrgY, 850 / 3.0, 1e-9);
    EXPECT_NEAR(c.m_dShiftX, 10, 1e-9);
    EXPECT_NEAR(c.m_dShiftY, -5, 1e-9);
    EXPECT_NEAR(c.m_dRotate, 0, 1e-15);
    EXPECT_NEAR(c.m_dScale, 1, 1e-15);
    EXPECT_NEAR(c.m_arrPlane[0].dxs, 100 - 550 / 3.0, 1e-9);  // work fields are centroid-reduced

    CConvert one;
    // One pair fixes just a shift. The 0.3 rotation and scale 2 used to make the target cannot be
    // recovered, so the scale stays 1 and the origin is the source point.
    FillPlane(one, {{100, 200}}, {0.3, 2, 1, 1});
    ASSERT_EQ(one.CalFourParameter(), 1);
    EXPECT_EQ(one.m_dOrgX, 100);
    EXPECT_EQ(one.m_dScale, 1.0);
    double X, Y;
    MapWithMembers(one, 100, 200, &X, &Y);
    EXPECT_NEAR(X, one.m_arrPlane[0].xt, 1e-9);

    // An angle of -2.0 lies beyond minus a quarter turn, so the quadrant has to come out right.
    // The source distance is 50 and the target distance 75, hence the scale 1.5.
    const Similarity t{-2.0, 1.5, 7, 9};
    CConvert two;
    FillPlane(two, {{0, 0}, {30, 40}}, t);
    ASSERT_EQ(two.CalFourParameter(), 1);
    EXPECT_NEAR(two.m_dRotate, -2.0, 1e-12);
    EXPECT_NEAR(two.m_dScale, 1.5, 1e-12);
    // The second solver runs on the object the first has already worked on, so its answer must not
    // depend on leftovers there.
    ASSERT_EQ(two.bCalFourParMin(), 1);
    EXPECT_NEAR(two.m_dRotate, -2.0, 1e-12);
    EXPECT_NEAR(two.m_dScale, 1.5, 1e-12);
}

TEST(PlaneSolvers, DegenerateInputFailsWithTheIdentity) {
    struct Case {
        const char* name;
        std::vector<PLANE_PAIR> pairs;
    };
    // In each entry the first four numbers are source and target, the rest work fields. The large
    // identical sources matter because 3381200.1 has no exact binary form: their centroid can
    // leave tiny nonzero remainders, which must still count as no spread.
    const std::vector<Case> cases = {
        {"no pairs", {}},
        {"two coincident sources", {{5, 5, 1, 1, 0, 0, 0, 0}, {5, 5, 2, 2, 0, 0, 0, 0}}},
        {"two coincident targets", {{5, 5, 1, 1, 0, 0, 0, 0}, {6, 7, 1, 1, 0, 0, 0, 0}}},
        {"identical sources",
         {{0.1, 0.7, 1, 2, 0, 0, 0, 0}, {0.1, 0.7, 3, 5, 0, 0, 0, 0}, {0.1, 0.7, 4, 1, 0, 0, 0, 0}}},
        {"identical large sources",
         {{3381200.1, 502300.3, 1, 2, 0, 0, 0, 0},
          {3381200.1, 502300.3, 3, 5, 0, 0, 0, 0},
          {3381200.1, 502300.3, 4, 1, 0, 0, 0, 0}}},
        {"identical targets",
         {{1, 2, 9, 9, 0, 0, 0, 0}, {3, 5, 9, 9, 0, 0, 0, 0}, {4, 1, 9, 9, 0, 0, 0, 0}}},
    };
    for (const Case& k : cases) {
        for (int iterative = 0; iterative < 2; ++iterative) {
            CConvert c;
            c.m_arrPlane.SetSize(static_cast<INT_PTR>(k.pairs.size()));
            for (size_t i = 0; i < k.pairs.size(); ++i) c.m_arrPlane[static_cast<INT_PTR>(i)] = k.pairs[i];
            EXPECT_EQ(iterative ? c.bCalFourParMin() : c.CalFourParameter(), 0) << k.name;
            ExpectIdentityResult(c);
        }
    }
}

// ------------------------------------------------------------------------ height surface

TEST(HeightSolver, ExactSurfacesAndTheDocumentedExamples) {
    CConvert two;
    two.m_arrHeight.SetSize(2);
    // The fitted quantity is the fourth value minus the third, 1 here and 2 at the next point.
    // Over a distance of 100 that gives the slope 0.01; two points say nothing about tilt across
    // their line, which is taken as zero.
    two.m_arrHeight[0] = {0, 0, 10, 11};
    two.m_arrHeight[1] = {100, 0, 20, 22};
    ASSERT_EQ(two.bCalnihe(), 1);
    EXPECT_EQ(two.m_dX0, 0.0);
    EXPECT_DOUBLE_EQ(two.m_dA0, 1.0);
    EXPECT_DOUBLE_EQ(two.m_dA1, 0.01);
    EXPECT_DOUBLE_EQ(two.m_dA2, 0.0);

    CConvert three;
    three.m_arrHeight.SetSize(3);
    three.m_arrHeight[0] = {0, 0, 0, 1.0};
    three.m_arrHeight[1] = {100, 0, 0, 1.5};
    three.m_arrHeight[2] = {0, 100, 0, 0.5};
    ASSERT_EQ(three.bCalnihe(), 1);
    EXPECT_NEAR(three.m_dA0, 1.0, 1e-12);
    EXPECT_NEAR(three.m_dA1, 0.005, 1e-14);
    EXPECT_NEAR(three.m_dA2, -0.005, 1e-14);

    // Large grid coordinates with noise: the plane comes back about the first point.
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 0.005);
    CConvert c;
    const double A0 = -4.2, A1 = 3e-5, A2 = -1.5e-5;
    c.m_arrHeight.SetSize(8);
    for (INT_PTR i = 0; i < 8; ++i) {
        const double X = 3381000 + 700.0 * (i % 4), Y = 502000 + 900.0 * (i / 4) + 130.0 * i;
        c.m_arrHeight[i] = {X, Y, 20.0 + i, 20.0 + i + A0 + A1 * (X - 3381000) + A2 * (Y - 502000) +
                                              noise(random)};
    }
    ASSERT_EQ(c.bCalnihe(), 1);
    // The surface is measured from the first point, so m_dA0 is the fitted value there. Because
    // the solver writes the reduced coordinates back, a second run on the same array would no
    // longer know the real origin.
    EXPECT_EQ(c.m_dX0, 3381000.0);
    EXPECT_EQ(c.m_dY0, 502000.0);
    EXPECT_NEAR(c.m_dA0, A0, 0.01);
    EXPECT_NEAR(c.m_dA1, A1, 1e-5);
    EXPECT_NEAR(c.m_dA2, A2, 1e-5);
    EXPECT_EQ(c.m_arrHeight[1].X, 700.0);  // the array keeps the reduced coordinates
}

TEST(HeightSolver, DegenerateInputFailsWithZeros) {
    struct Case {
        const char* name;
        std::vector<HEIGHT_POINT> points;
    };
    // Points on one line leave the tilt across it undetermined, so three or more of them must
    // fail, although two distinct points are accepted above.
    const std::vector<Case> cases = {
        {"no points", {}},
        {"two coincident points", {{500, 500, 0, 1}, {500, 500, 0, 2}}},
        {"identical points", {{3381200.5, 502300.5, 0, 1}, {3381200.5, 502300.5, 0, 2}, {3381200.5, 502300.5, 0, 3}}},
        {"collinear points", {{0, 0, 0, 1}, {100, 100, 0, 2}, {250, 250, 0, 3}, {-40, -40, 0, 3}}},
        {"collinear large points",
         {{3381000, 502000, 0, 1}, {3381100, 502050, 0, 2}, {3381300, 502150, 0, 3}}},
    };
    for (const Case& k : cases) {
        CConvert c;
        c.m_arrHeight.SetSize(static_cast<INT_PTR>(k.points.size()));
        for (size_t i = 0; i < k.points.size(); ++i) c.m_arrHeight[static_cast<INT_PTR>(i)] = k.points[i];
        EXPECT_EQ(c.bCalnihe(), 0) << k.name;
        for (double v : {c.m_dA0, c.m_dA1, c.m_dA2, c.m_dX0, c.m_dY0}) EXPECT_EQ(v, 0.0) << k.name;
    }
}

// -------------------------------------------------------------------------- datum shifts

struct Bursa {
    // Rotations are small angles in radians, and k is the excess of the scale over 1.
    double dx, dy, dz, k, ex, ey, ez;
};

void FillSpace(CConvert& c, const std::vector<std::array<double, 3>>& sources, const Bursa& p,
               double noise = 0.0) {
    std::mt19937 random(11);
    std::normal_distribution<double> gauss(0.0, 1.0);
    c.m_arrSpace.SetSize(static_cast<INT_PTR>(sources.size()));
    for (size_t i = 0; i < sources.size(); ++i) {
        SPACE_PAIR& s = c.m_arrSpace[static_cast<INT_PTR>(i)];
        s.Xs = sources[i][0];
        s.Ys = sources[i][1];
        s.Zs = sources[i][2];
        // These three lines fix the sign convention of the rotations: a positive ez adds to X and
        // takes from Y. Products of small terms are left out, so the model is linear in its seven
        // parameters.
        s.Xt = (1 + p.k) * s.Xs + p.ez * s.Ys - p.ey * s.Zs + p.dx + noise * gauss(random);
        s.Yt = (1 + p.k) * s.Ys - p.ez * s.Xs + p.ex * s.Zs + p.dy + noise * gauss(random);
        s.Zt = (1 + p.k) * s.Zs + p.ey * s.Xs - p.ex * s.Ys + p.dz + noise * gauss(random);
    }
}

// Earth-centred points of a network of about 60 km around 31 N 121 E.
std::vector<std::array<double, 3>> Network() {
    CConvert wgs;
    std::vector<std::array<double, 3>> points;
    for (double dLat : {-0.3, 0.0, 0.25})
        for (double dLon : {-0.3, 0.1, 0.35}) {
            std::array<double, 3> p;
            wgs.BLHtoXYZ(Rad(31 + dLat), Rad(121 + dLon), 10 + 40 * dLat, &p[0], &p[1], &p[2], false);
            points.push_back(p);
        }
    return points;
}

TEST(DatumShiftSolvers, TranslationsFromOneOrTwoPairs) {
    const Bursa shift{-100.5, 120.25, 80.0, 0, 0, 0, 0};
    CConvert c;
    FillSpace(c, {{-2148744.0, 4426641.0, 4044656.0}}, shift);
    ASSERT_EQ(c.CalSevenParameter(), 1);
    EXPECT_EQ(c.m_uTransKind, 1);
    EXPECT_NEAR(c.m_dDX, -100.5, 1e-8);
    EXPECT_EQ(c.m_dEx, 0.0);
    EXPECT_EQ(c.m_dK, 0.0);

    CConvert two;
    two.m_arrSpace.SetSize(2);
    // The two pairs differ by (1, 2, 3) and (3, 4, 5), so the translation is their mean (2, 3, 4).
    two.m_arrSpace[0] = {0, 0, 0, 1, 2, 3};
    two.m_arrSpace[1] = {10, 10, 10, 13, 14, 15};
    ASSERT_EQ(two.CalSevenParameter(), 1);
    EXPECT_DOUBLE_EQ(two.m_dDX, 2.0);
    EXPECT_DOUBLE_EQ(two.m_dDZ, 4.0);
    ASSERT_EQ(two.CalThreeParameter(), 1);
    EXPECT_EQ(two.m_uTransKind, 1);
    EXPECT_DOUBLE_EQ(two.m_dDY, 3.0);

    CConvert none;
    none.m_dDX = 42;
    EXPECT_EQ(none.CalThreeParameter(), 0);
    EXPECT_EQ(none.CalSevenParameter(), 0);
    EXPECT_EQ(none.m_dDX, 42.0);
}

TEST(DatumShiftSolvers, SevenParametersFromANetwork) {
    const double sec = 4.848136811095274e-6;
    const Bursa truth{-62.3, 108.5, 46.9, 4.2e-6, 1.8 * sec, -2.6 * sec, 3.1 * sec};
    const auto points = Network();

    CConvert exact;
    FillSpace(exact, points, truth);
    ASSERT_EQ(exact.CalSevenParameter(), 1);
    EXPECT_EQ(exact.m_uTransKind, 2);
    EXPECT_NEAR(exact.m_dEx, truth.ex, 1e-9);
    EXPECT_NEAR(exact.m_dEy, truth.ey, 1e-9);
    EXPECT_NEAR(exact.m_dEz, truth.ez, 1e-9);
    EXPECT_NEAR(exact.m_dK, truth.k, 1e-9);
    // The points lie some 6.4 million metres from the Earth's centre, where a rotation error of
    // 1e-9 already moves them by several millimetres. Translations absorb such errors, so they are
    // held to 0.05 only.
    EXPECT_NEAR(exact.m_dDX, truth.dx, 0.05);
    EXPECT_NEAR(exact.m_dDY, truth.dy, 0.05);
    EXPECT_NEAR(exact.m_dDZ, truth.dz, 0.05);

    // With 1 cm noise the parameters are correlated, but the fitted transformation reproduces
    // the targets to the noise.
    CConvert noisy;
    FillSpace(noisy, points, truth, 0.01);
    ASSERT_EQ(noisy.CalSevenParameter(), 1);
    EXPECT_NEAR(noisy.m_dK, truth.k, 1e-6);
    for (INT_PTR i = 0; i < noisy.m_arrSpace.GetSize(); ++i) {
        const SPACE_PAIR& s = noisy.m_arrSpace[i];
        double X, Y, Z;
        // The check goes through XYZtoXYZ, so it also covers the use of the solved members by the
        // conversion.
        noisy.XYZtoXYZ(s.Xs, s.Ys, s.Zs, &X, &Y, &Z);
        EXPECT_NEAR(X, s.Xt, 0.05);
        EXPECT_NEAR(Y, s.Yt, 0.05);
        EXPECT_NEAR(Z, s.Zt, 0.05);
    }
}

TEST(DatumShiftSolvers, PointsThatFixNoRotationFailAndChangeNothing) {
    const auto points = Network();
    const Bursa truth{1, 2, 3, 0, 0, 0, 0};
    struct Case {
        const char* name;
        std::vector<std::array<double, 3>> sources;
    };
    std::array<double, 3> a = points[0], b = points[4];
    // The midpoint is taken along the straight chord between a and b, so the three points are
    // truly collinear and any turn about that line would fit them equally well.
    std::array<double, 3> mid = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    for (const Case& k : {Case{"identical", {a, a, a, a}}, Case{"collinear", {a, mid, b}}}) {
        CConvert c;
        FillSpace(c, k.sources, truth);
        // Neither 5 nor 9 is a value the solver would produce for this data, so finding them
        // afterwards shows that nothing was written before the failure was known.
        c.m_dDX = 5;
        c.m_uTransKind = 9;
        EXPECT_EQ(c.CalSevenParameter(), 0) << k.name;
        EXPECT_EQ(c.m_dDX, 5.0) << k.name;
        EXPECT_EQ(c.m_uTransKind, 9) << k.name;
    }
}

}  // namespace
