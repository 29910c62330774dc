// Azimuthal equidistant, gnomonic and stereographic, on the sphere of equal area.
#include "AzeqDatum.h"
#include "GnomonicDatum.h"
#include "ProjTestSupport.h"
#include "StereogrDatum.h"

using namespace projtest;

// The spans follow from the sphere's half circumference, pi x 6371007.18 = 20015109.3 m. With the
// centre at a pole both round up to 20015110. With a centre at 40 degrees the northing span is
// 19903915, which is 179/180 of that length, or 179 degrees of arc.
TEST(Azeq, CentreAntipodeAndPolarSpans) {
    CAzeqDatum az;
    ASSERT_EQ(az.Set_Azimuthal_Equidistant_Parameters(0, 0, 1000, 2000), 0);
    double e = -1, n = -1;
    ASSERT_EQ(az.LocBL2XY(0, 0, &e, &n), 0);
    EXPECT_EQ(e, 1000);
    EXPECT_EQ(n, 2000);
    // Resetting the marker shows whether the next call writes its output. The antipode lies in
    // every direction from the centre at once, so it has no single plane position.
    e = -1;
    EXPECT_EQ(az.LocBL2XY(0, kPi, &e, &n), 0x100);
    EXPECT_EQ(e, -1);
    ASSERT_EQ(az.Set_Azimuthal_Equidistant_Parameters(kPi / 2, 0, 0, 0), 0);
    EXPECT_EQ(az.m_dDeltaEasting, 20015110.0);
    EXPECT_EQ(az.m_dDeltaNorthing, 20015110.0);
    ASSERT_EQ(az.Set_Azimuthal_Equidistant_Parameters(Deg(40), Deg(20), 0, 0), 0);
    EXPECT_GT(az.m_dDeltaEasting, 1.0e7);
    EXPECT_EQ(az.m_dDeltaNorthing, 19903915.0);
}

TEST(Azeq, ErrorBits) {
    CAzeqDatum az;
    EXPECT_EQ(az.Set_Azimuthal_Equidistant_Parameters(2.0, 0, 5, 5), 0x4);
    // 6.3 is just over 2 pi (6.2832). A refused call must not store part of its arguments, so the
    // false easting stays 0 and does not become 5.
    EXPECT_EQ(az.Set_Azimuthal_Equidistant_Parameters(0, 6.3, 5, 5), 0x80);
    EXPECT_EQ(az.m_dFalseEasting, 0);
    CAzeqDatum bad;
    bad.m_dA = -1;
    EXPECT_EQ(bad.Set_Azimuthal_Equidistant_Parameters(0, 0, 0, 0), 0x1);
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(az.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(az.LocBL2XY(0, -3.2, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    // One metre past the 179-degree span of 19903915 is enough to be refused. Easting and northing
    // have separate bits, and the test applies on the negative side too.
    EXPECT_EQ(az.LocXY2BL(19903916, 0, &lat, &lon), 0x10);
    EXPECT_EQ(az.LocXY2BL(0, -19903916, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

TEST(Gnomonic, HorizonAndBits) {
    CGnomonicDatum gn;
    double e = -1, n = -1, lat = -1, lon = -1;
    // A point 90 degrees from the centre projects along a ray parallel to the plane, so it has no
    // finite position. It shares the bit 0x8 with a longitude out of range.
    EXPECT_EQ(gn.LocBL2XY(0, kPi / 2, &e, &n), 0x8);
    EXPECT_EQ(gn.LocBL2XY(1.6, 0, &e, &n), 0xC);  // also beyond the horizon of a centre at 0, 0
    EXPECT_EQ(e, -1);
    // Moving the centre to 30 degrees north brings latitude 1.6 (91.7 degrees) to about 62 degrees
    // from it, inside the horizon. That leaves the latitude bit alone, where the centre at 0, 0
    // gave 0xC.
    CGnomonicDatum north;
    ASSERT_EQ(north.Set_Gnomonic_Parameters(Deg(30), 0, 0, 0), 0);
    EXPECT_EQ(north.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(north.LocBL2XY(Deg(40), 6.3, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    // The setter reports latitude and longitude as 0x40 and 0x80, apart from the 0x4 and 0x8 of
    // the conversions.
    EXPECT_EQ(gn.Set_Gnomonic_Parameters(2.0, 0, 5, 5), 0x40);
    EXPECT_EQ(gn.Set_Gnomonic_Parameters(0, 6.3, 5, 5), 0x80);
    EXPECT_EQ(gn.m_dFalseEasting, 0);
    EXPECT_EQ(gn.LocXY2BL(40000001, 0, &lat, &lon), 0x10);
    EXPECT_EQ(gn.LocXY2BL(0, 40000001, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

// Around the south pole the forward draws the same picture as the inverse reads; it once
// mirrored the northings, so that a point came back at 180 degrees minus its longitude.
TEST(Gnomonic, SouthPolarAspectRoundTrips) {
    CGnomonicDatum gn;
    ASSERT_EQ(gn.Set_Gnomonic_Parameters(-kPi / 2, Deg(10), 0, 0), 0);
    // Relative to the central meridian at 10 degrees these are -110, -10, 30 and 160, one in each
    // quadrant, so a wrong sign in either axis shows up.
    for (double lonDeg : {-100.0, 0.0, 40.0, 170.0}) {
        double e, n, lat, lon;
        ASSERT_EQ(gn.LocBL2XY(Deg(-60), Deg(lonDeg), &e, &n), 0);
        ASSERT_EQ(gn.LocXY2BL(e, n, &lat, &lon), 0);
        // 1e-10 rad is about 0.6 mm on the ground.
        EXPECT_NEAR(lat, Deg(-60), 1e-10);
        EXPECT_NEAR(lon, Deg(lonDeg), 1e-10);
    }
}

TEST(Stereogr, PolarAspect) {
    CStereogrDatum st;
    ASSERT_EQ(st.Set_Stereographic_Parameters(kPi / 2, 0, 100, 200), 0);
    EXPECT_EQ(st.m_lPolar, 1);
    double e, n;
    // All meridians meet at the pole, so the arbitrary longitude 33 must still give exactly the
    // false origin.
    ASSERT_EQ(st.LocBL2XY(kPi / 2, Deg(33), &e, &n), 0);
    EXPECT_EQ(e, 100);
    EXPECT_EQ(n, 200);
    // The pole opposite the centre would lie at infinity. It is reported with the longitude bit
    // although both angles are within range.
    EXPECT_EQ(st.LocBL2XY(-kPi / 2, 0, &e, &n), 0x8);
}

TEST(Stereogr, LongitudeJustBeyondTheAntimeridian) {
    CStereogrDatum st;
    ASSERT_EQ(st.Set_Stereographic_Parameters(0, Deg(179), 0, 0), 0);
    double e, n;
    ASSERT_EQ(st.LocBL2XY(Deg(10), Deg(180), &e, &n), 0);
    // A point a little east of 180 degrees reads back as pi, not as its western equivalent.
    double lat, lon;
    // Six metres at latitude 10 is about 1e-6 rad of longitude. The exact comparison with pi
    // requires this small excess to be dropped, not carried along or wrapped to nearly -pi.
    ASSERT_EQ(st.LocXY2BL(e + 6, n, &lat, &lon), 0);
    EXPECT_EQ(lon, kPi);
}

TEST(Stereogr, ErrorBits) {
    CStereogrDatum st;
    EXPECT_EQ(st.Set_Stereographic_Parameters(2.0, 0, 5, 5), 0x40);
    EXPECT_EQ(st.Set_Stereographic_Parameters(0, 6.3, 5, 5), 0x80);
    double e = -1, n = -1, lat = -1, lon = -1;
    EXPECT_EQ(st.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(st.LocBL2XY(0, 6.3, &e, &n), 0x8);
    EXPECT_EQ(st.LocBL2XY(0, kPi, &e, &n), 0x8);  // antipode of the centre
    EXPECT_EQ(e, -1);
    // The plane distance of a point 179 degrees from the centre is 2 x 6371007 x tan(89.5
    // degrees), about 1.46e9 m. These values lie just beyond it.
    EXPECT_EQ(st.LocXY2BL(1460090227, 0, &lat, &lon), 0x10);
    EXPECT_EQ(st.LocXY2BL(0, 1460090227, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

TEST(Azimuthal, AgreeWithProjInEveryAspect) {
    struct Aspect {
        double originDeg;
        const char* origin;
        Area area;
    };
    // Both poles, the equator and an oblique centre take different forms of the formulas. The
    // polar grids stop at 89.9 degrees because longitude cannot be recovered at the pole itself.
    const Aspect aspects[] = {
        {90, "90", {5, 89.9, -180, 180}},
        {-90, "-90", {-89.9, -5, -180, 180}},
        {0, "0", {-80, 80, -60, 80}},
        {35, "35", {-20, 80, -40, 80}},
    };
    for (const Aspect& a : aspects) {
        SCOPED_TRACE(a.origin);
        // The origin goes to PROJ as text and to the classes as a number, so the two members of an
        // entry must agree. PROJ also gets the sphere's radius, since an ellipsoid would give
        // other coordinates.
        const std::string tail = std::string(" +lat_0=") + a.origin + " +lon_0=20 +x_0=300000 +y_0=-100000 +R=" +
                                 std::to_string(kRaWgs84);
        CAzeqDatum az;
        ASSERT_EQ(az.Set_Azimuthal_Equidistant_Parameters(Deg(a.originDeg), Deg(20), 300000, -100000), 0);
        ExpectAgreesWithProj(az, ProjOp("+proj=aeqd" + tail), a.area, 0.001);
        CStereogrDatum st;
        ASSERT_EQ(st.Set_Stereographic_Parameters(Deg(a.originDeg), Deg(20), 300000, -100000), 0);
        ExpectAgreesWithProj(st, ProjOp("+proj=stere" + tail), a.area, 0.001);
        // The gnomonic reaches less than 90 degrees from its centre.
        CGnomonicDatum gn;
        ASSERT_EQ(gn.Set_Gnomonic_Parameters(Deg(a.originDeg), Deg(20), 300000, -100000), 0);
        Area near = a.area;
        if (a.originDeg == 90) near = {30, 89.9, -180, 180};
        if (a.originDeg == -90) near = {-89.9, -30, -180, 180};
        // The corner at 55, -35 is 55 degrees of longitude from the centre, so its distance is
        // arccos(cos 55 x cos 55), about 71 degrees. The wider grid's corner at 80, -60 would be
        // 88 degrees away, where the gnomonic scale grows without bound.
        if (a.originDeg == 0) near = {-55, 55, -35, 75};
        if (a.originDeg == 35) near = {10, 75, -10, 50};
        ExpectAgreesWithProj(gn, ProjOp("+proj=gnom" + tail), near, 0.001);
    }
}
