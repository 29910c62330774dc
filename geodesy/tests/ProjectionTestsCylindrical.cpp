// Cylindrical equal-area, equidistant cylindrical and transverse cylindrical equal-area.
#include "CyleqaDatum.h"
#include "EqdcylDatum.h"
#include "ProjTestSupport.h"
#include "TrcyleqaDatum.h"

using namespace projtest;

// ---- cylindrical equal-area ----------------------------------------------------------------

TEST(Cyleqa, LimitsFromThePoleRow) {
    CCyleqaDatum cea;
    double lat, lon;
    EXPECT_EQ(cea.LocXY2BL(0, 6363886.0, &lat, &lon), 0);
    EXPECT_NEAR(lat, kPi / 2, 1e-3);
    EXPECT_EQ(cea.LocXY2BL(0, 6363887.0, &lat, &lon), 0x20);
    // A central meridian of half a degree: the conversion at its longitude minus 181 degrees is
    // refused, so the maximum easting keeps its previous value.
    const double before = cea.m_dMaxEasting;
    ASSERT_EQ(cea.Set_Cyl_Eq_Area_Parameters(0, Deg(0.5), 0, 0), 0);
    EXPECT_EQ(cea.m_dMaxEasting, before);
    EXPECT_NEAR(cea.m_dMinEasting, -cea.m_dAk0 * kPi, 1e-6);
    ASSERT_EQ(cea.Set_Cyl_Eq_Area_Parameters(Deg(30), Deg(-20), 0, 0), 0);
    EXPECT_NEAR(cea.m_dMaxEasting, cea.m_dAk0 * kPi, 1e-6);
    EXPECT_NEAR(cea.m_dMinEasting, -cea.m_dAk0 * (kPi - Deg(1)), 1e-6);
}

TEST(Cyleqa, ErrorBits) {
    CCyleqaDatum cea;
    EXPECT_EQ(cea.Set_Cyl_Eq_Area_Parameters(1.6, 0, 5, 5), 0x40);
    EXPECT_EQ(cea.Set_Cyl_Eq_Area_Parameters(0, 6.3, 5, 5), 0x80);
    EXPECT_EQ(cea.m_dFalseEasting, 0);
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(cea.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(cea.LocBL2XY(0, 6.3, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(cea.LocXY2BL(20037510, 0, &lat, &lon), 0x10);
    EXPECT_EQ(cea.LocXY2BL(0, -6363887, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

// The inverse latitude is a three-term series in e^2 to e^6: about a millimetre.
TEST(Cyleqa, AgreesWithProj) {
    CCyleqaDatum cea;
    ASSERT_EQ(cea.Set_Cyl_Eq_Area_Parameters(Deg(30), Deg(-75), 0, 0), 0);
    ProjOp ref("+proj=cea +lat_ts=30 +lon_0=-75 +ellps=WGS84");
    ExpectAgreesWithProj(cea, ref, {-85, 85, -180, 104, 15}, 0.002);
}

// ---- equidistant cylindrical ---------------------------------------------------------------

TEST(Eqdcyl, SetterBitsAreItsOwn) {
    CEqdcylDatum eq;
    EXPECT_EQ(eq.Set_Equidistant_Cyl_Parameters(0, 7.0, 0, 0), 0x200);
    EXPECT_EQ(eq.Set_Equidistant_Cyl_Parameters(2.0, 0, 0, 0), 0x100);
    EXPECT_EQ(eq.Set_Equidistant_Cyl_Parameters(-2.0, -3.2, 0, 0), 0x300);
    CEqdcylDatum bad;
    bad.m_dF = 1 / 500.0;
    EXPECT_EQ(bad.Set_Equidistant_Cyl_Parameters(0, 0, 0, 0), 0x2);
    ASSERT_EQ(eq.Set_Equidistant_Cyl_Parameters(Deg(40), Deg(10), 0, 0), 0);
    EXPECT_NEAR(eq.m_dDeltaNorthing, eq.m_dRa * kPi / 2, 1e-6);
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(eq.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(eq.LocBL2XY(0, -3.2, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(eq.LocXY2BL(eq.m_dMaxEasting + 1, 0, &lat, &lon), 0x10);
    EXPECT_EQ(eq.LocXY2BL(0, eq.m_dDeltaNorthing + 1, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

// The easting limits come from conversions that include the false easting and are then
// offset by it once more, so with a false easting the inverse stops short of the antimeridian
// on the western side; the grid keeps a few degrees away from it.
TEST(Eqdcyl, AgreesWithProjOnTheSphere) {
    CEqdcylDatum eq;
    ASSERT_EQ(eq.Set_Equidistant_Cyl_Parameters(Deg(40), Deg(10), 100000, 200000), 0);
    ProjOp ref("+proj=eqc +lat_ts=40 +lon_0=10 +x_0=100000 +y_0=200000 +R=6371007.1810824");
    ExpectAgreesWithProj(eq, ref, {-89, 89, -165, 189, 15}, 0.001);
}

// ---- transverse cylindrical equal-area -----------------------------------------------------

TEST(Trcyleqa, ScaleFactorLimitsAndOtherBits) {
    struct Case {
        double lat, mer, k;
        LONG bits;
    };
    for (const Case& c : {Case{0, 0, 0.3, 0}, Case{0, 0, 3.0, 0}, Case{0, 0, 0.29, 0x100}, Case{0, 0, 3.01, 0x100},
                          Case{1.6, 0, 1, 0x40}, Case{0, 6.3, 1, 0x80}}) {
        CTrcyleqaDatum tc;
        EXPECT_EQ(tc.Set_Trans_Cyl_Eq_Area_Parameters(c.lat, c.mer, 5, 5, c.k), c.bits) << c.k;
        EXPECT_EQ(tc.m_dFalseEasting, c.bits ? 0 : 5);
    }
    CTrcyleqaDatum tc;
    ASSERT_EQ(tc.Set_Trans_Cyl_Eq_Area_Parameters(0, 0, 0, 0, 1), 0);
    EXPECT_NEAR(tc.m_dMaxNorthing, 10001965.73, 0.01);
    EXPECT_NEAR(tc.m_dMinNorthing, -10001965.73, 0.01);
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(tc.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(tc.LocBL2XY(0, 6.3, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(tc.LocBL2XY(Deg(10), Deg(100), &e, &n), 0x200);
    EXPECT_NE(e, -1);
    EXPECT_EQ(tc.LocXY2BL(6398629, 0, &lat, &lon), 0x10);
    EXPECT_EQ(tc.LocXY2BL(0, 10001966, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

// The inverse's foot-point series is not the exact inverse of the forward's meridian-arc series:
// the round trip stays within 3 mm.
TEST(Trcyleqa, RoundTrip) {
    CTrcyleqaDatum tc;
    ASSERT_EQ(tc.Set_Trans_Cyl_Eq_Area_Parameters(Deg(30), Deg(-100), 500000, 0, 0.9996), 0);
    for (double latDeg : {-60.0, 0.0, 30.0, 75.0}) {
        for (double dlon : {-20.0, -3.0, 0.0, 8.0, 45.0}) {
            double e, n, lat, lon;
            ASSERT_EQ(tc.LocBL2XY(Deg(latDeg), Deg(-100 + dlon), &e, &n), 0);
            ASSERT_EQ(tc.LocXY2BL(e, n, &lat, &lon), 0);
            EXPECT_LT(6.4e6 * std::hypot(lat - Deg(latDeg), (lon - Deg(-100 + dlon)) * std::cos(lat)), 0.003)
                << latDeg << " " << dlon;
        }
    }
}

// PROJ knows this projection on the sphere only. On the ellipsoid two properties pin it down:
// along the central meridian the northing is the scaled meridian arc, which PROJ's transverse
// Mercator gives exactly; and the map is equal-area with the map's area scale 1, checked with
// finite differences against the ellipsoid's own area element.
TEST(Trcyleqa, MeridianArcAndEqualArea) {
    CTrcyleqaDatum tc;
    ASSERT_EQ(tc.Set_Trans_Cyl_Eq_Area_Parameters(Deg(20), Deg(15), 400000, 100000, 0.9996), 0);
    ProjOp tmerc("+proj=tmerc +lat_0=20 +lon_0=15 +k_0=0.9996 +x_0=400000 +y_0=100000 +ellps=WGS84");
    for (double latDeg = -85; latDeg <= 85; latDeg += 10) {
        double e, n, refE, refN;
        ASSERT_EQ(tc.LocBL2XY(Deg(latDeg), Deg(15), &e, &n), 0);
        ASSERT_TRUE(tmerc.Forward(Deg(latDeg), Deg(15), &refE, &refN));
        EXPECT_NEAR(e, 400000, 1e-6);
        EXPECT_NEAR(n, refN, 0.002) << latDeg;
    }
    const double a = tc.m_dA, e2 = tc.m_dE2, h = 1e-5;
    double worst = 0;
    for (double latDeg = -70; latDeg <= 70; latDeg += 10) {
        for (double dlon = -30; dlon <= 30; dlon += 7.5) {
            const double lat = Deg(latDeg), lon = Deg(15 + dlon);
            double e1, n1, e2p, n2p, e3, n3, e4, n4;
            tc.LocBL2XY(lat + h, lon, &e1, &n1);
            tc.LocBL2XY(lat - h, lon, &e2p, &n2p);
            tc.LocBL2XY(lat, lon + h, &e3, &n3);
            tc.LocBL2XY(lat, lon - h, &e4, &n4);
            const double dEdPhi = (e1 - e2p) / (2 * h), dNdPhi = (n1 - n2p) / (2 * h);
            const double dEdLam = (e3 - e4) / (2 * h), dNdLam = (n3 - n4) / (2 * h);
            const double mapArea = std::fabs(dEdPhi * dNdLam - dEdLam * dNdPhi);
            const double s = std::sin(lat);
            const double groundArea = a * a * (1 - e2) * std::cos(lat) / ((1 - e2 * s * s) * (1 - e2 * s * s));
            worst = std::max(worst, std::fabs(mapArea / groundArea - 1));
        }
    }
    EXPECT_LT(worst, 1e-4);
}

// The inverse against its formulas written with the library's functions (foot point from the
// sine series of mu, q in closed form, arc sines and tangents), on the default constants and on a
// set made by the setter: within a micrometre wherever the map is well conditioned, and within
// 0.05 mm close to the pole.
TEST(Trcyleqa, InverseMatchesItsClosedForms) {
    CTrcyleqaDatum byDefault, set;
    ASSERT_EQ(set.Set_Trans_Cyl_Eq_Area_Parameters(Deg(30), Deg(-100), 500000, 100, 0.9996), 0);
    for (CTrcyleqaDatum* tc : {&byDefault, &set}) {
        const double e2 = tc->m_dE2, e = std::sqrt(e2), a = tc->m_dA, k = tc->m_dScaleFactor;
        const auto q = [&](double s) {
            return (1 - e2) * (s / (1 - e2 * s * s) - std::log((1 - e * s) / (1 + e * s)) / (2 * e));
        };
        const auto closedForm = [&](double easting, double northing, double* lat, double* lon) {
            const double mu = ((northing - tc->m_dFalseNorthing) / k + tc->m_dM0) / (a * tc->m_dC0);
            const double phic = mu + tc->m_dA0 * std::sin(2 * mu) + tc->m_dA1 * std::sin(4 * mu) +
                                tc->m_dA2 * std::sin(6 * mu) + tc->m_dA3 * std::sin(8 * mu);
            const double s = std::sin(phic);
            const double betac = std::asin(q(s) / tc->m_dQp);
            const double betaPrime = -std::asin((easting - tc->m_dFalseEasting) * k * std::sqrt(1 - e2 * s * s) /
                                                (a * std::cos(phic)) * std::cos(betac));
            const double beta = std::asin(std::cos(betaPrime) * std::sin(betac));
            *lat = beta + tc->m_dB0 * std::sin(2 * beta) + tc->m_dB1 * std::sin(4 * beta) +
                   tc->m_dB2 * std::sin(6 * beta);
            *lon = tc->m_dCentralMeridian - std::atan(std::tan(betaPrime) / std::cos(betac));
        };
        const double lon0 = tc->m_dCentralMeridian;
        double worst = 0, worstPolar = 0;
        for (double latDeg = -89.5; latDeg <= 89.5; latDeg += 2.5) {
            for (double dlon = -70; dlon <= 70; dlon += 5) {
                if (std::fabs(latDeg) > 80 && std::fabs(dlon) > 30) continue;
                double easting, northing, lat, lon, refLat, refLon;
                ASSERT_EQ(tc->LocBL2XY(Deg(latDeg), lon0 + Deg(dlon), &easting, &northing), 0);
                ASSERT_EQ(tc->LocXY2BL(easting, northing, &lat, &lon), 0);
                closedForm(easting, northing, &refLat, &refLon);
                const double mm = 6.4e9 * std::hypot(lat - refLat, (lon - refLon) * std::cos(lat));
                double& bound = std::fabs(latDeg) > 80 ? worstPolar : worst;
                bound = std::fmax(bound, mm);
            }
        }
        EXPECT_LT(worst, 0.001);
        EXPECT_LT(worstPolar, 0.05);
    }
}
