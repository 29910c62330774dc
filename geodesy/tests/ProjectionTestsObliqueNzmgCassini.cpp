// Oblique Mercator, New Zealand Map Grid and Cassini.
#include "CassiniDatum.h"
#include "NzmgDatum.h"
#include "OmercDatum.h"
#include "ProjTestSupport.h"

using namespace projtest;

// ---- oblique Mercator ----------------------------------------------------------------------

TEST(Omerc, DefaultsAreTheDerivedValues) {
    COmercDatum fresh, derived;
    derived.vComputePar();
    // Pointers to members let one loop compare the whole set, with the name printed on failure.
    // The tolerances follow the size of the values: A is millions of metres and gets 1e-6, while
    // B/A is about 1.6e-7 and gets 1e-19.
    struct Member {
        const char* name;
        double COmercDatum::*member;
        double tolerance;
    };
    const Member members[] = {
        {"A", &COmercDatum::m_dA_, 1e-6},          {"B", &COmercDatum::m_dB, 1e-12},
        {"E", &COmercDatum::m_dE, 1e-12},          {"gamma0", &COmercDatum::m_dGamma0, 1e-12},
        {"alpha c", &COmercDatum::m_dAzimuth, 1e-12}, {"lambda0", &COmercDatum::m_dOriginLon, 1e-12},
        {"A/B", &COmercDatum::m_dAOverB, 1e-6},    {"B/A", &COmercDatum::m_dBOverA, 1e-19},
        {"u offset", &COmercDatum::m_dUOffset, 1e-6},
    };
    for (const Member& m : members) EXPECT_NEAR(fresh.*m.member, derived.*m.member, m.tolerance) << m.name;
    EXPECT_NEAR(derived.m_dOriginLon, -0.467320234069, 1e-12);
}

TEST(Omerc, SetterErrorBits) {
    struct Case {
        double origin, lat1, lon1, lat2, lon2, k;
        LONG bits;
    };
    // Each row breaks one rule, except that a first latitude of -90 is both out of range (0x100)
    // and in the other hemisphere from 50 (0x2000), giving 0x2100. Equal latitudes have the bit
    // 0x1000, and a first latitude on the equator is refused with 0x100.
    const Case cases[] = {
        {Deg(90), Deg(40), 0, Deg(50), 0, 1, 0x40},
        {Deg(45), 0, 0, Deg(50), 0, 1, 0x100},
        {Deg(45), Deg(-90), 0, Deg(50), 0, 1, 0x2100},
        {Deg(45), Deg(40), 0, Deg(90), 0, 1, 0x200},
        {Deg(45), Deg(40), -3.2, Deg(50), 0, 1, 0x400},
        {Deg(45), Deg(40), 0, Deg(50), 6.3, 1, 0x800},
        {Deg(45), Deg(40), 0, Deg(40), 0.1, 1, 0x1000},
        {Deg(45), Deg(30), 0, Deg(-30), 0.1, 1, 0x2000},
        {Deg(45), Deg(40), 0, Deg(50), 0.1, 0.2, 0x4000},
    };
    for (const Case& c : cases) {
        COmercDatum om;
        EXPECT_EQ(om.Set_Oblique_Mercator_Parameters(c.origin, c.lat1, c.lon1, c.lat2, c.lon2, 1, 2, c.k), c.bits)
            << std::hex << c.bits;
        // The first latitude still has its construction value of 40 degrees, and the false easting
        // of 1 was not stored, so a refused call changes neither.
        EXPECT_EQ(om.m_dLat1, Deg(40));
        EXPECT_EQ(om.m_dFalseEasting, 0);
    }
    COmercDatum bad;
    bad.m_dF = 1.0 / 360;
    EXPECT_EQ(bad.Set_Oblique_Mercator_Parameters(Deg(45), Deg(40), 0, Deg(50), 0.1, 0, 0, 1), 0x2);
}

TEST(Omerc, SecondLongitudeIsMovedAcrossTheAntimeridian) {
    COmercDatum om;
    // Taken as they stand, 170 and -170 are 340 degrees apart. Moving the second to -170 + 360 =
    // 190 leaves the 20 degrees that the centre line really spans, and the getter reports the
    // moved value.
    ASSERT_EQ(om.Set_Oblique_Mercator_Parameters(Deg(45), Deg(40), Deg(170), Deg(50), Deg(-170), 0, 0, 1), 0);
    double p[8];
    om.Get_Oblique_Mercator_Parameters(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5], &p[6], &p[7]);
    EXPECT_NEAR(p[4], Deg(190), 1e-12);
    // Both sides of the antimeridian convert; west of it the difference to the origin longitude
    // is taken before it is brought into range, so the warning comes with the point both ways.
    struct Case {
        double lonDeg;
        LONG bits;
    };
    for (const Case& c : {Case{179, 0}, Case{-179, 0x8000}}) {
        double e, n, lat, lon;
        ASSERT_EQ(om.LocBL2XY(Deg(45), Deg(c.lonDeg), &e, &n), c.bits);
        ASSERT_EQ(om.LocXY2BL(e, n, &lat, &lon), c.bits);
        EXPECT_NEAR(lat, Deg(45), 1e-9);
        // The inverse may name the same meridian as 181 or as -179, so the longitudes are compared
        // by their difference and not directly.
        EXPECT_NEAR(LonDiff(lon, Deg(c.lonDeg)), 0, 1e-9);
    }
}

TEST(Omerc, ConversionBits) {
    COmercDatum om;
    double e = -1, n = -1;
    EXPECT_EQ(om.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(om.LocBL2XY(0, 6.5, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    // Far from the origin longitude: converted, with the warning, both ways.
    EXPECT_EQ(om.LocBL2XY(Deg(10), om.m_dOriginLon + Deg(100), &e, &n), 0x8000);
    EXPECT_NE(e, -1);
    double lat = -1, lon = -1;
    EXPECT_EQ(om.LocXY2BL(-2e7, -2e7, &lat, &lon), 0x8000);
    // The warning belongs to longitudes at least 90 degrees from the origin longitude. The forward
    // call above uses 100 degrees, and here the inverse must arrive at such a longitude itself.
    EXPECT_GE(std::fabs(lon - om.m_dOriginLon), kPi / 2);
    // The pole of the skew equator projects to infinity: 0x8, the outputs still written.
    const double Q = om.m_dCosGamma0 / (1 - om.m_dSinGamma0);
    // A quarter period west of the origin longitude the sine term is -1, and U = (cos g + S * sin
    // g) / T, with g for gamma0, S = (Q - 1/Q) / 2 and T = (Q + 1/Q) / 2. U reaches 1, where the
    // logarithm for v diverges, at Q = cos g / (1 - sin g). Solving Q = E / t^B for t gives this
    // line.
    const double t = std::pow(om.m_dE / Q, 1 / om.m_dB);
    double phi = kPi / 2 - 2 * std::atan(t), previous = 0;
    // The latitude stands on both sides of the equation for t, so it is found by repeated
    // substitution from the spherical value. The steps shrink quickly because the eccentricity is
    // small, and the start value of 0 for previous only lets the first pass run.
    while (std::fabs(phi - previous) > 1e-15) {
        previous = phi;
        const double es = om.m_dEs * std::sin(phi);
        phi = kPi / 2 - 2 * std::atan(t * std::pow((1 - es) / (1 + es), om.m_dEsOver2));
    }
    // The far point above was converted and overwrote e, so both markers are set again before
    // checking that this call writes too.
    e = n = -1;
    EXPECT_EQ(om.LocBL2XY(phi, om.m_dOriginLon - kPi / (2 * om.m_dB), &e, &n), 0x8);
    EXPECT_NE(e, -1);
    // The earlier inverse call wrote lat. With the marker restored, the two calls one metre past
    // the limits can be seen to leave it alone.
    lat = -1;
    EXPECT_EQ(om.LocXY2BL(40000001, 0, &lat, &lon), 0x10);
    EXPECT_EQ(om.LocXY2BL(0, -40000001, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

TEST(Omerc, RoundTripTenDegreesFromTheCentreLine) {
    COmercDatum om;
    double e, n, lat, lon;
    ASSERT_EQ(om.LocBL2XY(Deg(52), Deg(-15), &e, &n), 0);
    ASSERT_EQ(om.LocXY2BL(e, n, &lat, &lon), 0);
    // An angle of 1e-9 radians is about 6 mm on the ground.
    EXPECT_NEAR(lat, Deg(52), 1e-9);
    EXPECT_NEAR(lon, Deg(-15), 1e-9);
}

TEST(Omerc, AgreesWithProj) {
    {
        COmercDatum om;  // the defaults
        ProjOp ref("+proj=omerc +lat_0=45 +lat_1=40 +lon_1=-5 +lat_2=50 +lon_2=5 +k_0=1 +ellps=WGS84");
        ExpectAgreesWithProj(om, ref, {20, 70, -30, 30, 13}, 0.001);
    }
    {
        COmercDatum om;
        // Both points lie south of the equator, as the rule against mixed hemispheres requires.
        // This case also brings in a scale factor other than 1 and both false offsets, which the
        // defaults leave untested.
        ASSERT_EQ(om.Set_Oblique_Mercator_Parameters(Deg(-30), Deg(-20), Deg(130), Deg(-40), Deg(150), 500000,
                                                     1000000, 0.9996),
                  0);
        ProjOp ref("+proj=omerc +lat_0=-30 +lat_1=-20 +lon_1=130 +lat_2=-40 +lon_2=150 +k_0=0.9996 +x_0=500000 "
                   "+y_0=1000000 +ellps=WGS84");
        ExpectAgreesWithProj(om, ref, {-50, -10, 120, 160, 13}, 0.001);
    }
}

// ---- New Zealand Map Grid ------------------------------------------------------------------

TEST(Nzmg, OriginAndRoundTrip) {
    CNzmgDatum nz;
    double e, n;
    ASSERT_EQ(nz.LocBL2XY(Deg(-41), Deg(173), &e, &n), 0);
    EXPECT_NEAR(e, 2510000, 1e-6);
    EXPECT_NEAR(n, 6023150, 1e-6);
    double lat, lon;
    ASSERT_EQ(nz.LocXY2BL(2510000, 6023150, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(-41), 1e-12);
    EXPECT_NEAR(lon, Deg(173), 1e-12);
    // The origin alone would not exercise the polynomials, since the offsets from it are zero.
    // This point is 4.5 degrees north and 1.8 degrees east of it.
    ASSERT_EQ(nz.LocBL2XY(Deg(-36.5), Deg(174.8), &e, &n), 0);
    ASSERT_EQ(nz.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(-36.5), 1e-8);
    EXPECT_NEAR(lon, Deg(174.8), 1e-8);
}

TEST(Nzmg, ErrorBits) {
    CNzmgDatum nz;
    struct Case {
        double latDeg, lonDeg;
        LONG bits;
    };
    // The geodetic box ends at latitude -33.5 in the north and longitude 165.5 in the west, so -30
    // and 160 are outside. A point with both faults gets 0x4 | 0x8 = 0xC, and a refused point
    // leaves e unwritten.
    for (const Case& c : {Case{-30, 173, 0x4}, Case{-41, 160, 0x8}, Case{-30, 160, 0xC}, Case{-41, 180.5, 0x8}}) {
        double e = -1, n = -1;
        EXPECT_EQ(nz.LocBL2XY(Deg(c.latDeg), Deg(c.lonDeg), &e, &n), c.bits);
        EXPECT_EQ(e, -1);
    }
    // The grid's square lies around the whole box, so narrow it to see the forward's own bits:
    // the point is written and flagged.
    CNzmgDatum narrow;
    narrow.m_dMinEasting = 1900000;
    narrow.m_dMaxNorthing = 6700000;
    double e = -1, n = -1;
    EXPECT_EQ(narrow.LocBL2XY(Deg(-34), Deg(166), &e, &n), 0x30);
    // The easting of about 1861699 is below the narrowed minimum of 1900000 (0x10), and the
    // northing is above 6700000 (0x20), so both bits appear together.
    EXPECT_NEAR(e, 1861699, 1);
    double lat = -1, lon = -1;
    // 1810000 and 6900000 are themselves allowed, as the corner calls below show. One metre beyond
    // either is refused before lat is written.
    EXPECT_EQ(nz.LocXY2BL(1809999, 6000000, &lat, &lon), 0x10);
    EXPECT_EQ(nz.LocXY2BL(2500000, 6900001, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
    // Grid corners outside the geodetic box: written, with the bits.
    EXPECT_EQ(nz.LocXY2BL(1810000, 5160000, &lat, &lon), 0x8);
    EXPECT_LT(lon, Deg(165.5));
    EXPECT_EQ(nz.LocXY2BL(1810000, 6900000, &lat, &lon), 0x4);
    EXPECT_GT(lat, Deg(-33.5));
    // The north-east corner leaves the box on two sides, so the latitude and longitude bits are
    // combined.
    EXPECT_EQ(nz.LocXY2BL(3170000, 6900000, &lat, &lon), 0xC);
}

TEST(Nzmg, ComplexArithmetic) {
    // Worked by hand: (3 + 4i)(1 - 2i) = 3 - 6i + 4i + 8 = 11 - 2i. The quotient is (3 + 4i)(1 +
    // 2i) / 5 = (-5 + 10i) / 5 = -1 + 2i. Sums and products of small integers are exact in
    // doubles, while the division is allowed a few units in the last place.
    const ComplexNumber a{3, 4}, b{1, -2};
    const ComplexNumber sum = CNzmgDatum::Add(a, b), prod = CNzmgDatum::Multiply(a, b),
                        quot = CNzmgDatum::Divide(a, b);
    EXPECT_EQ(sum.real, 4);
    EXPECT_EQ(sum.imag, 2);
    EXPECT_EQ(prod.real, 11);
    EXPECT_EQ(prod.imag, -2);
    EXPECT_DOUBLE_EQ(quot.real, -1);
    EXPECT_DOUBLE_EQ(quot.imag, 2);
}

// Both sides use the published complex polynomials; the inverse takes two Newton steps.
TEST(Nzmg, AgreesWithProj) {
    CNzmgDatum nz;
    ProjOp ref("+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl");
    // The area keeps at least one degree inside the geodetic box, so no range bit can interfere
    // with the comparison.
    ExpectAgreesWithProj(nz, ref, {-47, -34.5, 166.5, 178.5, 13}, 0.001);
}

// ---- Cassini -------------------------------------------------------------------------------

TEST(Cassini, OriginAndWarning) {
    CCassiniDatum cs;
    ASSERT_EQ(cs.Set_Cassini_Parameters(Deg(30), Deg(10), 100000, 200000), 0);
    double e, n, lat, lon;
    ASSERT_EQ(cs.LocBL2XY(Deg(30), Deg(10), &e, &n), 0);
    EXPECT_NEAR(e, 100000, 1e-9);
    EXPECT_NEAR(n, 200000, 1e-9);
    ASSERT_EQ(cs.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(30), 1e-10);
    EXPECT_NEAR(lon, Deg(10), 1e-10);
    // Longitude 15 is 5 degrees from the central meridian, beyond the 4 degree limit. The bit is
    // only a warning here: the point is converted, and its coordinates go on to the inverse.
    ASSERT_EQ(cs.LocBL2XY(Deg(35), Deg(15), &e, &n), 0x100);
    EXPECT_EQ(cs.LocXY2BL(e, n, &lat, &lon), 0x100);
    // The tolerance is 1e-6 radians, against 1e-10 at the origin, because the inverse series
    // drifts away from the forward one with distance from the central meridian.
    EXPECT_NEAR(lon, Deg(15), 1e-6);
}

TEST(Cassini, EastingLimitsBySignOfTheCentralMeridian) {
    struct Case {
        double mer, minE, maxE;
    };
    // 20037508.4 is half the length of the WGS84 equator, and 19926188.9 is one degree of it
    // (111319.5 m) less. A positive central meridian shortens the eastern side, a negative one the
    // western side, and zero leaves both at full length.
    for (const Case& c : {Case{Deg(10), -20037508.4, 19926188.9}, Case{Deg(-10), -19926188.9, 20037508.4},
                          Case{0, -20037508.4, 20037508.4}}) {
        CCassiniDatum cs;
        ASSERT_EQ(cs.Set_Cassini_Parameters(0, c.mer, 0, 0), 0);
        EXPECT_EQ(cs.m_dMinEasting, c.minE);
        EXPECT_EQ(cs.m_dMaxEasting, c.maxE);
        EXPECT_GT(cs.m_dMaxNorthing, 0);
        EXPECT_LT(cs.m_dMinNorthing, 0);
    }
}

TEST(Cassini, ErrorBitsAndThePole) {
    CCassiniDatum cs;
    EXPECT_EQ(cs.Set_Cassini_Parameters(1.6, 0, 5, 5), 0x40);
    EXPECT_EQ(cs.Set_Cassini_Parameters(0, 6.3, 5, 5), 0x80);
    EXPECT_EQ(cs.m_dFalseEasting, 0);
    CCassiniDatum bad;
    bad.m_dA = 0;
    EXPECT_EQ(bad.Set_Cassini_Parameters(-1.6, -3.2, 0, 0), 0xC1);
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(cs.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(cs.LocBL2XY(0, -3.2, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    // The limit of -20037508.4 is passed by 0.6 m, and the northing limit below by 0.2 m. Both
    // setters above failed on cs, so it still works with its construction limits.
    EXPECT_EQ(cs.LocXY2BL(-20037509, 0, &lat, &lon), 0x10);
    EXPECT_EQ(cs.LocXY2BL(0, cs.m_dMaxNorthing + 0.2, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
    ASSERT_EQ(cs.Set_Cassini_Parameters(Deg(30), Deg(10), 0, 0), 0);
    double poleE, poleN;
    ASSERT_EQ(cs.LocBL2XY(kPi / 2, Deg(10), &poleE, &poleN), 0);
    ASSERT_EQ(cs.LocXY2BL(1000, poleN - 1, &lat, &lon), 0);  // foot-point within 1e-5 of the pole
    // One metre south of the pole is about 1.6e-7 radians, well within 1e-5. The tangent of the
    // foot-point latitude grows without bound there, so the pole and the central meridian are
    // expected exactly, even though the easting is 1000 m off.
    EXPECT_EQ(lat, kPi / 2);
    EXPECT_EQ(lon, Deg(10));
}

// PROJ evaluates the same series forward, so the forward agrees to a millimetre even 6 degrees
// out. The inverse series is not the exact inverse of the forward one: its own round trip
// deviates by 4 mm at 2 degrees from the central meridian and 6 cm at the 4 degree limit.
TEST(Cassini, AgreesWithProj) {
    CCassiniDatum cs;
    ASSERT_EQ(cs.Set_Cassini_Parameters(Deg(31.7), Deg(35.2), 170251.555, 126867.909), 0);
    ProjOp ref("+proj=cass +lat_0=31.7 +lon_0=35.2 +x_0=170251.555 +y_0=126867.909 +ellps=WGS84");
    ExpectAgreesWithProj(cs, ref, {-70, 70, 33.2, 37.2, 15}, 0.004);
    // The span of 31.21 to 39.19 stays 3.99 degrees to either side of 35.2, just inside the limit
    // where the warning would begin.
    ExpectAgreesWithProj(cs, ref, {-70, 70, 31.21, 39.19, 15}, 0.065);
    for (double latDeg = -70; latDeg <= 70; latDeg += 10) {
        for (double lonDeg : {29.2, 33.0, 41.2}) {
            double e, n, refE, refN;
            ASSERT_TRUE(ref.Forward(Deg(latDeg), Deg(lonDeg), &refE, &refN));
            // The result is not checked because 29.2 and 41.2 lie 6 degrees out and bring the
            // warning bit. The coordinates are written all the same, and only they are compared.
            cs.LocBL2XY(Deg(latDeg), Deg(lonDeg), &e, &n);
            EXPECT_LT(std::hypot(e - refE, n - refN), 0.001) << latDeg << " " << lonDeg;
        }
    }
}
