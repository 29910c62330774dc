// Albers, Bonne, polyconic and Neys.
#include "AlbersDatum.h"
#include "BonneDatum.h"
#include "NeysDatum.h"
#include "PolyconDatum.h"
#include "ProjTestSupport.h"
#include "SinusoidDatum.h"

using namespace projtest;

// ---- Albers --------------------------------------------------------------------------------

TEST(Albers, NewObjectConvertsAtOnce) {
    // A new object carries stored constants for an origin at 45 degrees north, longitude 0, so it
    // converts before any setter is called.
    CAlbersDatum al;
    double e, n, lat, lon;
    ASSERT_EQ(al.LocBL2XY(Deg(45), 0, &e, &n), 0);
    EXPECT_NEAR(e, 0, 1e-6);
    EXPECT_NEAR(n, 0, 1e-6);
    ASSERT_EQ(al.LocXY2BL(0, 0, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(45), 1e-12);
    EXPECT_EQ(lon, 0);
    // Running the derivation on a second default object checks the stored constants against
    // computed ones. If a default parameter changes, its stored constants must change with it. The
    // tolerance for m_dRho0 is wider because it is a length in metres.
    CAlbersDatum derived;
    derived.vComputePar();
    EXPECT_NEAR(derived.m_dN, al.m_dN, 1e-13);
    EXPECT_NEAR(derived.m_dRho0, al.m_dRho0, 1e-6);
    EXPECT_NEAR(derived.m_dC, al.m_dC, 1e-12);
}

TEST(Albers, SetterBitsAndStoredValues) {
    struct Case {
        double origin, mer, sp1, sp2;
        LONG bits;
    };
    // Bits combine. Parallels 0 and 0 raise 0x400 and also 0x800, because they are equal and
    // opposite just as 30 and -30 are, which gives 0xC00.
    const Case cases[] = {
        {1.6, 0, Deg(20), Deg(60), 0x40}, {0, 6.3, Deg(20), Deg(60), 0x80}, {0, 0, 1.6, Deg(60), 0x100},
        {0, 0, Deg(20), -1.6, 0x200},     {0, 0, 0, 0, 0xC00},              {0, 0, Deg(30), Deg(-30), 0x800},
    };
    for (const Case& c : cases) {
        // Each case needs a new object, so that the values checked after the refusal are known to
        // be the defaults.
        CAlbersDatum al;
        EXPECT_EQ(al.Set_Albers_Parameters(c.origin, c.mer, c.sp1, c.sp2, 5, 5), c.bits);
        EXPECT_EQ(al.m_dFirstStdParallel, Deg(40));
        EXPECT_EQ(al.m_dFalseEasting, 0);
    }
    CAlbersDatum bad;
    bad.m_dA = -2;
    EXPECT_EQ(bad.Set_Albers_Parameters(0, 0, Deg(20), Deg(60), 0, 0), 0x1);
    CAlbersDatum al;
    // Central meridians above pi are stored as their western equivalent: 3 pi / 2 - 2 pi = -pi /
    // 2.
    ASSERT_EQ(al.Set_Albers_Parameters(Deg(40), 3 * kPi / 2, Deg(20), Deg(60), 1, 2), 0);
    double p[6];
    al.Get_Albers_Parameters(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    EXPECT_NEAR(p[1], -kPi / 2, 1e-15);
    EXPECT_EQ(p[2], Deg(20));
    EXPECT_EQ(p[3], Deg(60));
    // Parallels 5e-11 rad apart count as one. The two-parallel formula for the cone constant
    // divides one tiny difference by another and would lose its digits, so the sine of the
    // parallel is used, which the exact comparison confirms.
    ASSERT_EQ(al.Set_Albers_Parameters(Deg(40), 0, Deg(35), Deg(35) + 5e-11, 0, 0), 0);
    EXPECT_EQ(al.m_dN, std::sin(Deg(35)));
}

TEST(Albers, ConversionBits) {
    CAlbersDatum al;
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(al.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(al.LocBL2XY(0, 2 * kPi + 0.001, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    // The upper longitude limit includes 2 pi itself, and the point must land where longitude 0
    // does.
    EXPECT_EQ(al.LocBL2XY(Deg(30), 2 * kPi, &e, &n), 0);
    double e0, n0;
    al.LocBL2XY(Deg(30), 0, &e0, &n0);
    EXPECT_NEAR(e, e0, 1e-6);
    // The limit of 40000000 m is inclusive: half a metre more is refused on either side, while the
    // exact value passes in the last check.
    EXPECT_EQ(al.LocXY2BL(0, 40000000.5, &lat, &lon), 0x20);
    EXPECT_EQ(al.LocXY2BL(-40000000.5, 0, &lat, &lon), 0x10);
    EXPECT_EQ(lat, -1);
    EXPECT_EQ(al.LocXY2BL(0, 40000000.0, &lat, &lon), 0);
}

TEST(Albers, AgreesWithProj) {
    {
        CAlbersDatum al;
        ASSERT_EQ(al.Set_Albers_Parameters(Deg(23), Deg(-96), Deg(29.5), Deg(45.5), 0, 0), 0);
        ProjOp ref("+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +ellps=WGS84");
        ExpectAgreesWithProj(al, ref, {-60, 85, -175, -17, 15}, 0.001);
    }
    {
        // Two southern parallels make the cone constant negative, which turns over the signs of
        // radius and angle. The longitudes run to 210, so differences across 180 degrees are
        // covered as well.
        CAlbersDatum al;
        ASSERT_EQ(al.Set_Albers_Parameters(Deg(-40), Deg(135), Deg(-20), Deg(-50), 1000000, 2000000), 0);
        ProjOp ref("+proj=aea +lat_0=-40 +lon_0=135 +lat_1=-20 +lat_2=-50 +x_0=1000000 +y_0=2000000 +ellps=WGS84");
        ExpectAgreesWithProj(al, ref, {-85, 30, 60, 210, 15}, 0.001);
    }
}

// ---- Bonne ---------------------------------------------------------------------------------

TEST(Bonne, ZeroOriginIsTheSinusoidal) {
    // Bonne's formulas use the cotangent of the origin latitude, which is infinite at 0. The limit
    // of the projection there is the sinusoidal, so this origin needs a path of its own.
    CBonneDatum bonne;
    ASSERT_EQ(bonne.Set_Bonne_Parameters(0, Deg(20), 300000, 400000), 0);
    CSinusoidDatum sinu;
    ASSERT_EQ(sinu.Set_Sinusoidal_Parameters(Deg(20), 300000, 400000), 0);
    for (double latDeg : {-80.0, -10.0, 0.0, 45.0, 89.0}) {
        for (double lonDeg : {-150.0, 20.0, 100.0}) {
            double e1, n1, e2, n2, lat1, lon1, lat2, lon2;
            ASSERT_EQ(bonne.LocBL2XY(Deg(latDeg), Deg(lonDeg), &e1, &n1), 0);
            ASSERT_EQ(sinu.LocBL2XY(Deg(latDeg), Deg(lonDeg), &e2, &n2), 0);
            // The comparison is exact, without a tolerance: both classes must do the same
            // arithmetic, not merely agree closely.
            EXPECT_EQ(e1, e2);
            EXPECT_EQ(n1, n2);
            ASSERT_EQ(bonne.LocXY2BL(e1, n1, &lat1, &lon1), 0);
            ASSERT_EQ(sinu.LocXY2BL(e2, n2, &lat2, &lon2), 0);
            EXPECT_EQ(lat1, lat2);
            EXPECT_EQ(lon1, lon2);
        }
    }
    // Only the northing span differs.
    double lat, lon;
    // 15000000 m is farther from the equator than the pole, at about 10001966 m, so the sinusoidal
    // refuses it. The Bonne limit is about twice that distance, and 20003933 is just past it.
    EXPECT_EQ(bonne.LocXY2BL(300000, 400000 + 15000000, &lat, &lon), 0);
    EXPECT_EQ(sinu.LocXY2BL(300000, 400000 + 15000000, &lat, &lon), 0x20);
    EXPECT_EQ(bonne.LocXY2BL(300000, 400000 + 20003933, &lat, &lon), 0x20);
}

TEST(Bonne, PolarOrigin) {
    CBonneDatum bonne;
    ASSERT_EQ(bonne.Set_Bonne_Parameters(kPi / 2, 0, 1000, 2000), 0);
    for (double lonDeg : {-120.0, 0.0, 77.0}) {
        double e, n;
        // At this origin the pole has radius 0, and the angle formula divides by the radius.
        // Without a special case the result would be NaN, which fails both comparisons.
        ASSERT_EQ(bonne.LocBL2XY(kPi / 2, Deg(lonDeg), &e, &n), 0);
        EXPECT_EQ(e, 1000);
        EXPECT_EQ(n, 2000);
    }
}

TEST(Bonne, ErrorBits) {
    CBonneDatum bonne;
    EXPECT_EQ(bonne.Set_Bonne_Parameters(1.6, 0, 5, 5), 0x40);
    EXPECT_EQ(bonne.Set_Bonne_Parameters(0, -3.2, 5, 5), 0x80);
    EXPECT_EQ(bonne.m_dFalseEasting, 0);
    // The refused latitude leaves the default origin of 45 degrees in place, so the object can
    // still be used for the conversions below.
    EXPECT_EQ(bonne.m_dOriginLat, Deg(45));
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(bonne.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(bonne.LocBL2XY(0, 6.3, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    EXPECT_EQ(bonne.LocXY2BL(20027475, 0, &lat, &lon), 0x10);
    EXPECT_EQ(bonne.LocXY2BL(0, -20003933, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

// The meridian distance is a series to e^6: about a millimetre at the far edges.
TEST(Bonne, AgreesWithProj) {
    for (double originDeg : {45.0, -30.0}) {
        CBonneDatum bonne;
        ASSERT_EQ(bonne.Set_Bonne_Parameters(Deg(originDeg), Deg(10), 500000, 0), 0);
        // PROJ names Bonne's standard parallel lat_1. It is the value this class takes as its
        // origin latitude.
        ProjOp ref("+proj=bonne +lat_1=" + std::to_string(originDeg) + " +lon_0=10 +x_0=500000 +ellps=WGS84");
        ExpectAgreesWithProj(bonne, ref, {-85, 85, -160, 170, 15}, 0.002);
    }
}

// ---- polyconic -----------------------------------------------------------------------------

TEST(Polycon, WarningTestedBeforeTheRangeIsFixed) {
    CPolyconDatum poly;
    double e = -1, n = -1;
    ASSERT_EQ(poly.Set_Polyconic_Parameters(Deg(30), Deg(10), 0, 0), 0);
    // The point is 100 degrees from the central meridian. 0x100 is a warning here, not a refusal:
    // the coordinates are still written, so a caller must not treat every nonzero result as a
    // failure.
    EXPECT_EQ(poly.LocBL2XY(Deg(40), Deg(110), &e, &n), 0x100);
    EXPECT_NE(e, -1);
    ASSERT_EQ(poly.Set_Polyconic_Parameters(Deg(30), Deg(170), 0, 0), 0);
    e = -1;
    // The warning looks at the plain difference, -170 - 170 = -340 degrees, before it is brought
    // into range. It is therefore raised although the point is 20 degrees from the central
    // meridian. Longitude 175 differs by 5 and passes.
    EXPECT_EQ(poly.LocBL2XY(Deg(40), Deg(-170), &e, &n), 0x100);
    EXPECT_NE(e, -1);
    EXPECT_EQ(poly.LocBL2XY(Deg(40), Deg(175), &e, &n), 0);
}

TEST(Polycon, EquatorRowOfTheInverse) {
    CPolyconDatum poly;
    ASSERT_EQ(poly.Set_Polyconic_Parameters(Deg(30), Deg(10), 1000, 2000), 0);
    double e, n, lat, lon;
    ASSERT_EQ(poly.LocBL2XY(0, Deg(15), &e, &n), 0);
    // The general inverse divides by the tangent of the latitude, which is 0 on the equator. A
    // northing within 0.9 m of that row is therefore read as latitude 0, with the longitude taken
    // from the easting alone: 5 degrees is 6378137 x 0.0872665 = 556597 m, plus the false easting
    // of 1000.
    ASSERT_EQ(poly.LocXY2BL(e, n + 0.9, &lat, &lon), 0);
    EXPECT_EQ(lat, 0);
    EXPECT_NEAR(lon, Deg(15), 1e-12);
}

TEST(Polycon, ErrorBits) {
    CPolyconDatum poly;
    EXPECT_EQ(poly.Set_Polyconic_Parameters(-1.6, 0, 5, 5), 0x40);
    EXPECT_EQ(poly.Set_Polyconic_Parameters(0, 6.3, 5, 5), 0x80);
    EXPECT_EQ(poly.m_dFalseEasting, 0);
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(poly.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(poly.LocBL2XY(0, -3.2, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    // Half the equator is pi x 6378137 = 20037508.3 m, so this easting lies just past 180 degrees.
    // The northing limit depends on the parameters and is read from the object.
    EXPECT_EQ(poly.LocXY2BL(20037510, 0, &lat, &lon), 0x10);
    EXPECT_EQ(poly.LocXY2BL(0, poly.m_dMaxNorthing + 1, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

// The meridian distance is a series to e^6: about a millimetre at the far edges.
TEST(Polycon, AgreesWithProj) {
    CPolyconDatum poly;
    ASSERT_EQ(poly.Set_Polyconic_Parameters(Deg(30), Deg(-96), 0, 0), 0);
    ProjOp ref("+proj=poly +lat_0=30 +lon_0=-96 +ellps=WGS84");
    ExpectAgreesWithProj(poly, ref, {-80, 80, -150, -42, 15}, 0.002);
}

// The latitude of the inverse comes from a Newton iteration. Close to the equator and far from
// the central meridian a shortened step once stopped decimetres to metres short of the root
// (1.9 m at 0.0001 degrees, 30 degrees out); far out, where a full step runs away, the
// iteration still settles.
TEST(Polycon, InverseSettlesOnTheLatitude) {
    CPolyconDatum poly;
    ASSERT_EQ(poly.Set_Polyconic_Parameters(0, 0, 0, 0), 0);
    struct Case {
        double latDeg, lonDeg, toleranceMetres;
    };
    // All longitudes stay below 90 degrees from the central meridian at 0, so the forward returns
    // 0 without its warning and the assertion below holds.
    const Case cases[] = {{0.0001, 60, 0.001}, {0.001, 30, 0.001}, {0.1, 10, 0.001},
                          {-45, 89, 0.001},    {70, -88, 0.001},  {10, 85, 0.001}};
    for (const Case& c : cases) {
        double e, n, lat, lon;
        ASSERT_EQ(poly.LocBL2XY(Deg(c.latDeg), Deg(c.lonDeg), &e, &n), 0);
        ASSERT_EQ(poly.LocXY2BL(e, n, &lat, &lon), 0);
        // Angles become metres through a radius of 6.4e6, with the longitude part shrunk by the
        // cosine of the latitude. One millimetre is about 1.6e-10 rad.
        EXPECT_LT(6.4e6 * std::hypot(lat - Deg(c.latDeg), (lon - Deg(c.lonDeg)) * std::cos(lat)), c.toleranceMetres)
            << c.latDeg << " " << c.lonDeg;
    }
}

// ---- Neys ----------------------------------------------------------------------------------

TEST(Neys, NewObjectConvertsWithoutSetUp) {
    // The stored defaults are an origin at 80 degrees and parallels at 71 and 89.99972 degrees,
    // the cone that AgreesWithProj hands to PROJ.
    CNeysDatum neys;
    EXPECT_EQ(neys.m_byKind, KIND_NEYS);
    double e, n, lat, lon;
    ASSERT_EQ(neys.LocBL2XY(Deg(80), 0, &e, &n), 0);
    EXPECT_NEAR(e, 0, 0.001);
    EXPECT_NEAR(n, 0, 0.001);
    ASSERT_EQ(neys.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(80), 1e-10);
    EXPECT_NEAR(lon, 0, 1e-10);
}

TEST(Neys, SetterAndGetter) {
    CNeysDatum neys;
    // 72 degrees is refused as a first parallel. The literal 1.239183768915974 used below is 71
    // degrees in radians, and 74 degrees is accepted in the PROJ comparison.
    EXPECT_EQ(neys.Set_Neys_Parameters(Deg(80), 0, Deg(72), 0, 0), 0x100);
    EXPECT_EQ(neys.Set_Neys_Parameters(Deg(90), 0, Deg(71), 0, 0), 0x40);
    EXPECT_EQ(neys.Set_Neys_Parameters(Deg(80), 7, 1.239183768915974, 0, 0), 0x80);
    CNeysDatum bad;
    // A flattening of 1/240 is stronger than the 1/250 limit of the ellipsoid check.
    bad.m_dF = 1 / 240.0;
    EXPECT_EQ(bad.Set_Neys_Parameters(Deg(80), 0, 1.239183768915974, 0, 0), 0x2);
    // A southern origin mirrors the cone: the parallel is passed as a positive value and comes
    // back negative.
    ASSERT_EQ(neys.Set_Neys_Parameters(Deg(-80), Deg(200), 1.239183768915974, 1000, 2000), 0);
    double p[5];
    neys.Get_Neys_Parameters(&p[0], &p[1], &p[2], &p[3], &p[4]);
    EXPECT_EQ(p[2], -1.239183768915974);
    EXPECT_NEAR(p[1], Deg(-160), 1e-12);
    // The getter takes the origin latitude and false northing from the m_dEquiv fields, so they
    // need not equal the -80 degrees and 2000 passed to the setter.
    EXPECT_EQ(p[0], neys.m_dEquivOriginLat);
    EXPECT_EQ(p[4], neys.m_dEquivFalseNorthing);
    // This is one arc-second short of the south pole. At the pole itself the cone constant would
    // need the logarithm of 0.
    EXPECT_EQ(neys.m_dSecondStdParallel, -1.5707914786580854);
}

TEST(Neys, ConversionBits) {
    CNeysDatum neys;
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(neys.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(neys.LocBL2XY(Deg(80), 6.3, &e, &n), 0x8);
    EXPECT_EQ(neys.LocBL2XY(-kPi / 2, 0, &e, &n), 0x4);  // the pole opposite the cone
    EXPECT_EQ(e, -1);
    EXPECT_EQ(neys.LocXY2BL(40000001, 0, &lat, &lon), 0x10);
    // The limit is measured from the false northing, so the test value is built from the object's
    // own field.
    EXPECT_EQ(neys.LocXY2BL(0, neys.m_dFalseNorthing - 40000001, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

TEST(Neys, AgreesWithProj) {
    {
        // No setter is called, so this compares the stored default constants with PROJ.
        CNeysDatum neys;
        ProjOp ref("+proj=lcc +lat_0=80 +lat_1=71 +lat_2=89.99972222222222 +lon_0=0 +ellps=WGS84");
        ExpectAgreesWithProj(neys, ref, {40, 89.5, -180, 180, 15}, 0.001);
    }
    {
        CNeysDatum neys;
        // 1.2915436464758039 rad is 74 degrees, given to PROJ as -74 because of the southern
        // origin. The grid reaches 175 degrees to either side of the central meridian and crosses
        // the antimeridian.
        ASSERT_EQ(neys.Set_Neys_Parameters(Deg(-78), Deg(20), 1.2915436464758039, 500000, 100000), 0);
        ProjOp ref("+proj=lcc +lat_0=-78 +lat_1=-74 +lat_2=-89.99972222222222 +lon_0=20 +x_0=500000 +y_0=100000 "
                   "+ellps=WGS84");
        ExpectAgreesWithProj(neys, ref, {-89.5, -40, -155, 195, 15}, 0.001);
    }
}
