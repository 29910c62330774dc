// Polar stereographic and UPS.
#include "PolarstDatum.h"
#include "ProjTestSupport.h"
#include "UpsDatum.h"

using namespace projtest;

TEST(Polarst, PoleMapsToFalseOriginAndBack) {
    struct Case {
        double latTs, lon;
    };
    // The sign of the latitude of true scale selects the hemisphere, and the expected pole is
    // derived from it. The third row puts the true scale at the pole itself, where cos(lat) is 0
    // and a scale taken from a parallel's radius would become 0 / 0.
    for (const Case& c : {Case{Deg(71), Deg(30)}, Case{Deg(-71), Deg(30)}, Case{Deg(90), Deg(-45)}}) {
        CPolarstDatum ps;
        ASSERT_EQ(ps.Set_Polar_Stereographic_Parameters(c.latTs, c.lon, 1000000, 2000000), 0);
        const double pole = c.latTs < 0 ? -kPi / 2 : kPi / 2;
        double e, n;
        // At the pole the radius is 0, so the longitude of 123 cannot matter and the false origin
        // must come out exactly. The inverse then has no direction to work with and returns the
        // origin longitude in place of 123.
        ASSERT_EQ(ps.LocBL2XY(pole, Deg(123), &e, &n), 0);
        EXPECT_EQ(e, 1000000);
        EXPECT_EQ(n, 2000000);
        double lat, lon;
        ASSERT_EQ(ps.LocXY2BL(e, n, &lat, &lon), 0);
        EXPECT_EQ(lat, pole);
        EXPECT_DOUBLE_EQ(lon, c.lon);
    }
}

TEST(Polarst, GetterReportsStoredMagnitudeAndSign) {
    CPolarstDatum ps;
    ASSERT_EQ(ps.Set_Polar_Stereographic_Parameters(Deg(-71), Deg(30), 5, 6), 0);
    double lat, lon, fe, fn;
    ps.Get_Polar_Stereographic_Parameters(&lat, &lon, &fe, &fn);
    // A southern system is stored mirrored: -71 and 30 come back as 71 and -30. The two values
    // alone therefore do not tell a caller which hemisphere was set, and passing them back to the
    // setter would give a northern system.
    EXPECT_EQ(lat, Deg(71));
    EXPECT_EQ(lon, -Deg(30));
    EXPECT_EQ(fe, 5);
    EXPECT_EQ(fn, 6);
    ASSERT_EQ(ps.Set_Polar_Stereographic_Parameters(Deg(60), Deg(350), 0, 0), 0);
    ps.Get_Polar_Stereographic_Parameters(&lat, &lon, &fe, &fn);
    // Origin longitudes above 180 degrees are brought into range first: 350 - 360 = -10. The
    // system is northern, so the sign is not turned.
    EXPECT_NEAR(lon, Deg(-10), 1e-15);
}

// The spans are the radius of the equator around the false origin, in both hemispheres, whatever
// the origin longitude and the false northing. For a southern system whose origin longitude is
// 45 degrees they once shrank to a centimetre; a false northing once shrank them by its size.
TEST(Polarst, SpansAreTheRadiusOfTheEquator) {
    CPolarstDatum south0, south45;
    ASSERT_EQ(south0.Set_Polar_Stereographic_Parameters(Deg(-71), 0, 1000000, 0), 0);
    ASSERT_EQ(south45.Set_Polar_Stereographic_Parameters(Deg(-71), Deg(45), 1000000, 0), 0);
    // The lower bound of 1.0e7 catches a collapsed span. The comparison with the system at
    // longitude 0 then shows that turning the axes does not change it.
    EXPECT_GT(south45.m_dDeltaNorthing, 1.0e7);
    EXPECT_DOUBLE_EQ(south45.m_dDeltaNorthing, south0.m_dDeltaNorthing);
    double e, n, lat, lon;
    ASSERT_EQ(south45.LocBL2XY(Deg(-60), Deg(100), &e, &n), 0);
    ASSERT_EQ(south45.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(-60), 1e-10);
    EXPECT_NEAR(lon, Deg(100), 1e-10);

    CPolarstDatum north, shifted;
    ASSERT_EQ(north.Set_Polar_Stereographic_Parameters(Deg(71), Deg(-45), 0, 0), 0);
    ASSERT_EQ(shifted.Set_Polar_Stereographic_Parameters(Deg(71), Deg(-45), 0, 5000000), 0);
    EXPECT_DOUBLE_EQ(north.m_dDeltaNorthing, south0.m_dDeltaNorthing);
    EXPECT_DOUBLE_EQ(shifted.m_dDeltaNorthing, north.m_dDeltaNorthing);
    ASSERT_EQ(shifted.LocBL2XY(Deg(1), Deg(-45), &e, &n), 0);  // far side of the pole from the origin
    EXPECT_EQ(shifted.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(1), 1e-10);
}

TEST(Polarst, RoundTripsInBothHemispheres) {
    for (double latTs : {Deg(71), Deg(-71)}) {
        CPolarstDatum ps;
        ASSERT_EQ(ps.Set_Polar_Stereographic_Parameters(latTs, Deg(-20), 1000000, 0), 0);
        // Only latitudes of the chosen hemisphere are accepted, so the same list is mirrored for
        // the southern system.
        const double sign = latTs < 0 ? -1 : 1;
        for (double latDeg : {89.0, 75.0, 50.0, 10.0}) {
            for (double lonDeg : {-179.0, -20.0, 33.0, 170.0}) {
                double e, n, lat, lon;
                ASSERT_EQ(ps.LocBL2XY(sign * Deg(latDeg), Deg(lonDeg), &e, &n), 0);
                ASSERT_EQ(ps.LocXY2BL(e, n, &lat, &lon), 0);
                // The angles become metres on a sphere of radius 6.4e6 m. The longitude error is
                // multiplied by cos(lat) because meridians converge: at 89 degrees it counts for
                // less than 2 percent of what it would at the equator.
                EXPECT_LT(6.4e6 * std::hypot(lat - sign * Deg(latDeg), LonDiff(lon, Deg(lonDeg)) * std::cos(lat)),
                          0.001);
            }
        }
    }
}

TEST(Polarst, AgreesWithProj) {
    struct Case {
        double latTs, lon, fe, fn;
        const char* def;
        Area area;
    };
    // The areas end at 89.9 degrees since longitude has no meaning at the pole itself. Each
    // reference needs the pole in lat_0 and the matching sign in lat_ts, because the setter reads
    // both from one argument.
    const Case cases[] = {
        {Deg(71), Deg(-45), 0, 0, "+proj=stere +lat_0=90 +lat_ts=71 +lon_0=-45 +ellps=WGS84", {30, 89.9, -180, 180}},
        {Deg(-71), Deg(45), 1000000, 0,
         "+proj=stere +lat_0=-90 +lat_ts=-71 +lon_0=45 +x_0=1000000 +ellps=WGS84", {-89.9, -30, -180, 180}},
        {Deg(90), 0, 2000000, 2000000, "+proj=stere +lat_0=90 +lat_ts=90 +x_0=2000000 +y_0=2000000 +ellps=WGS84",
         {10, 89.9, -180, 180}},
    };
    for (const Case& c : cases) {
        CPolarstDatum ps;
        ASSERT_EQ(ps.Set_Polar_Stereographic_Parameters(c.latTs, c.lon, c.fe, c.fn), 0);
        ProjOp ref(c.def);
        ExpectAgreesWithProj(ps, ref, c.area, 0.001);
    }
}

TEST(Polarst, ErrorBits) {
    struct SetCase {
        double a, latTs, lon;
        LONG bits;
    };
    // The axis is written into the object before each call. The first three rows use the WGS84
    // value so that only their angles are at fault, and the last has valid angles with an axis of
    // 0.
    for (const SetCase& c : {SetCase{6378137, 1.6, 0, 0x40}, SetCase{6378137, 0, 6.3, 0x80},
                             SetCase{6378137, -1.6, -3.2, 0xC0}, SetCase{0, 1, 0, 0x1}}) {
        CPolarstDatum ps;
        ps.m_dA = c.a;
        EXPECT_EQ(ps.Set_Polar_Stereographic_Parameters(c.latTs, c.lon, 7, 7), c.bits);
        EXPECT_EQ(ps.m_dFalseEasting, 0);
    }
    CPolarstDatum north;
    ASSERT_EQ(north.Set_Polar_Stereographic_Parameters(Deg(71), 0, 0, 0), 0);
    struct FwdCase {
        double lat, lon;
        LONG bits;
    };
    // Latitude -10 is a valid angle but belongs to the other hemisphere, and it gets the same bit
    // as 1.6, which is beyond the pole. The southern object below refuses 10 degrees in the same
    // way.
    for (const FwdCase& c : {FwdCase{1.6, 0, 0x4}, FwdCase{Deg(-10), 0, 0x4}, FwdCase{Deg(80), 6.5, 0x8},
                             FwdCase{Deg(-10), -3.2, 0xC}}) {
        double e = -1, n = -1;
        EXPECT_EQ(north.LocBL2XY(c.lat, c.lon, &e, &n), c.bits);
        EXPECT_EQ(e, -1);
    }
    CPolarstDatum south;
    ASSERT_EQ(south.Set_Polar_Stereographic_Parameters(Deg(-71), 0, 0, 0), 0);
    double e, n;
    EXPECT_EQ(south.LocBL2XY(Deg(10), 0, &e, &n), 0x4);
    const double span = north.m_dDeltaEasting;
    double lat = -1, lon = -1;
    EXPECT_EQ(north.LocXY2BL(span + 1, 0, &lat, &lon), 0x10);
    EXPECT_EQ(north.LocXY2BL(0, -span - 1, &lat, &lon), 0x20);
    // Each coordinate is within its span, but the distance from the pole is 0.9 * sqrt(2) = 1.27
    // spans.
    EXPECT_EQ(north.LocXY2BL(0.9 * span, 0.9 * span, &lat, &lon), 0x100);  // outside the circle
    EXPECT_EQ(lat, -1);
}

TEST(Ups, ForwardByHemisphere) {
    struct Case {
        double latDeg, lonDeg;
        LONG bits;
        char hemisphere;
    };
    // The caps reach slightly past the usual edges, to 83.5 in the north and -79.5 in the south,
    // so 80 and -79 fall between them. A longitude of 400 degrees is more than a full turn. The
    // '?' entries are never compared, because refused rows leave the loop early.
    const Case cases[] = {
        {85, 30, 0, 'N'}, {-80, 30, 0, 'S'}, {90, 0, 0, 'N'}, {80, 30, 0x4, '?'},
        {-79, 30, 0x4, '?'}, {85, 400, 0x8, '?'}, {95, 30, 0x4, '?'},
    };
    for (const Case& c : cases) {
        CUpsDatum ups;
        double e = -1, n = -1;
        EXPECT_EQ(ups.LocBL2XY(Deg(c.latDeg), Deg(c.lonDeg), &e, &n), c.bits) << c.latDeg;
        if (c.bits) {
            EXPECT_EQ(e, -1);
            continue;
        }
        char hemi;
        // The forward conversion records the hemisphere in the object, and the inverse further
        // down depends on it: an easting and northing alone fit both caps.
        ups.vGetHemisphere(&hemi);
        EXPECT_EQ(hemi, c.hemisphere);
        EXPECT_GE(e, 0);
        EXPECT_LE(e, 4000000);
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 4000000);
        double lat, lon;
        ASSERT_EQ(ups.LocXY2BL(e, n, &lat, &lon), 0);
        // Longitude is left out of the comparison because the row at 90 degrees has none to
        // recover.
        EXPECT_NEAR(lat, Deg(c.latDeg), 1e-10);
    }
}

TEST(Ups, InverseErrorBits) {
    CUpsDatum ups;
    double lat = -1, lon = -1;
    // The setter accepts any character without a result, so the unknown hemisphere shows up only
    // when the inverse is called.
    ups.vSetHemisphere('X');
    EXPECT_EQ(ups.LocXY2BL(2000000, 2000000, &lat, &lon), 0x100);
    ups.vSetHemisphere('N');
    EXPECT_EQ(ups.LocXY2BL(4000001, 2000000, &lat, &lon), 0x10);
    EXPECT_EQ(ups.LocXY2BL(2000000, -1, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
    // Inside the square but outside the cap: converted, with the latitude flagged.
    EXPECT_EQ(ups.LocXY2BL(0, 0, &lat, &lon), 0x4);
    // The corner is 2000000 * sqrt(2), about 2.83e6 m, from the pole. That is some 25 degrees, so
    // the latitude comes out near 65. The same coordinates with 'S' give its mirror image in the
    // south.
    EXPECT_LT(lat, Deg(83.5));
    EXPECT_GT(lat, 0);
    ups.vSetHemisphere('S');
    EXPECT_EQ(ups.LocXY2BL(0, 0, &lat, &lon), 0x4);
    EXPECT_GT(lat, Deg(-79.5));
}

// The grid takes its scale from a latitude of true scale of 81.114528 degrees: to a millimetre
// the polar stereographic of that latitude, and within 2 cm of the grid defined by a pole scale
// of exactly 0.994.
TEST(Ups, AgreesWithProj) {
    CUpsDatum ups;
    ProjOp north("+proj=stere +lat_0=90 +lat_ts=81.114528 +x_0=2000000 +y_0=2000000 +ellps=WGS84");
    // One object serves both hemispheres in turn, as each forward call selects the cap anew. The
    // areas start 0.1 degrees inside the accepted limits.
    ExpectAgreesWithProj(ups, north, {83.6, 89.9, -180, 180}, 0.001);
    ProjOp south("+proj=stere +lat_0=-90 +lat_ts=-81.114528 +x_0=2000000 +y_0=2000000 +ellps=WGS84");
    ExpectAgreesWithProj(ups, south, {-89.9, -79.6, -180, 180}, 0.001);
    ProjOp upsNorth("+proj=ups +ellps=WGS84");
    ExpectAgreesWithProj(ups, upsNorth, {84, 89.9, -180, 180}, 0.02);
    ProjOp upsSouth("+proj=ups +south +ellps=WGS84");
    ExpectAgreesWithProj(ups, upsSouth, {-89.9, -80, -180, 180}, 0.02);
}

TEST(Ups, AssignmentCopiesTheHemisphere) {
    CUpsDatum src;
    double e, n;
    ASSERT_EQ(src.LocBL2XY(Deg(-85), 0, &e, &n), 0);
    CUpsDatum dst;
    // The hemisphere is state left behind by a conversion, not a parameter of the projection, so
    // the assignment has to carry it explicitly. With 'N' in the copy, the same easting and
    // northing would convert to +85 degrees.
    dst = src;
    EXPECT_EQ(dst.m_chHemisphere, 'S');
    EXPECT_EQ(dst.m_byKind, KIND_UPS);
    double lat, lon;
    ASSERT_EQ(dst.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(-85), 1e-10);
}
