// Mercator, orthographic and Lambert conformal conic.
#include "Lambert1Datum.h"
#include "Lambert2Datum.h"
#include "MercatorDatum.h"
#include "OrthogrDatum.h"
#include "ProjTestSupport.h"

using namespace projtest;

// ---- Mercator ------------------------------------------------------------------------------

TEST(Mercator, ScaleFactorFromTheLatitudeOfTrueScale) {
    // With a true-scale latitude of 0 the factor cos(lat) / sqrt(1 - e2 * sin(lat)^2) is 1 / 1, so
    // the first check can demand exactly 1. At 45 degrees on WGS84 it is 0.70711 / sqrt(0.99665),
    // about 0.7083.
    CMercatorDatum m;
    double k = 0;
    ASSERT_EQ(m.Set_Mercator_Parameters(0, 0, 0, 0, &k), 0);
    EXPECT_EQ(k, 1.0);
    ASSERT_EQ(m.Set_Mercator_Parameters(Deg(45), 0, 0, 0, &k), 0);
    const double e2 = m.m_dE2, s = std::sin(Deg(45));
    EXPECT_NEAR(k, std::cos(Deg(45)) / std::sqrt(1 - e2 * s * s), 1e-15);
    double p[5];
    m.Get_Mercator_Parameters(&p[0], &p[1], &p[2], &p[3], &p[4]);
    EXPECT_EQ(p[0], Deg(45));
    EXPECT_EQ(p[4], k);
}

TEST(Mercator, DefaultsAreTheDerivedValues) {
    // The setter is never called on fresh, so it holds what construction left, while derived has
    // been through vComputePar. Changing either the construction values or the derivation alone
    // breaks this agreement. The easting span needs to match only to a metre, the series
    // coefficients to 1e-15 or closer.
    CMercatorDatum fresh, derived;
    derived.vComputePar();
    EXPECT_NEAR(fresh.m_dAb, derived.m_dAb, 1e-15);
    EXPECT_NEAR(fresh.m_dDb, derived.m_dDb, 1e-18);
    EXPECT_NEAR(fresh.m_dDeltaEasting, derived.m_dDeltaEasting, 1.0);
}

TEST(Mercator, ErrorBits) {
    CMercatorDatum m;
    double k = -1;
    struct SetCase {
        double lat, mer;
        LONG bits;
    };
    // 6.3 lies just above 2 * pi (6.2832) and -3.2 just below -pi (-3.1416). The bits are
    // combined, not reported one at a time: the last row fails on both arguments and returns 0x40
    // | 0x80 = 0xC0.
    for (const SetCase& c : {SetCase{Deg(89.6), 0, 0x40}, SetCase{0, 6.3, 0x80}, SetCase{Deg(-89.6), -3.2, 0xC0}}) {
        EXPECT_EQ(m.Set_Mercator_Parameters(c.lat, c.mer, 5, 5, &k), c.bits);
        // A refused setter writes nothing: k keeps its marker of -1 and the false easting of 5 is
        // not stored. The same object serves all three rows, so a trace left by one row would also
        // show in the next.
        EXPECT_EQ(k, -1);
        EXPECT_EQ(m.m_dFalseEasting, 0);
    }
    CMercatorDatum flat;
    // The flattening goes straight into the member, so the setter itself has to notice the inverse
    // flattening of 100.
    flat.m_dF = 1.0 / 100;
    EXPECT_EQ(flat.Set_Mercator_Parameters(0, 0, 0, 0, &k), 0x2);
    double e = -1, n = -1;
    EXPECT_EQ(m.LocBL2XY(Deg(89.5), 0, &e, &n), 0);
    // The accepted call at 89.5 degrees has just written e, so the marker is put back before the
    // refused calls are checked.
    e = -1;
    EXPECT_EQ(m.LocBL2XY(Deg(89.6), 0, &e, &n), 0x4);
    EXPECT_EQ(m.LocBL2XY(0, 6.3, &e, &n), 0x8);
    EXPECT_EQ(e, -1);
    double lat = -1, lon = -1;
    // Each point lies one metre outside the span around the false origin, the first to the east
    // and the second to the south. The setters above all failed on m, so its spans are still those
    // of construction.
    EXPECT_EQ(m.LocXY2BL(m.m_dFalseEasting + m.m_dDeltaEasting + 1, 0, &lat, &lon), 0x10);
    EXPECT_EQ(m.LocXY2BL(0, -m.m_dDeltaNorthing - 1, &lat, &lon), 0x20);
    EXPECT_EQ(lat, -1);
}

// The inverse latitude is a four-term series in e^2 to e^8; its own deviation stays below 2 mm.
TEST(Mercator, AgreesWithProj) {
    CMercatorDatum m;
    double k;
    ASSERT_EQ(m.Set_Mercator_Parameters(Deg(30), Deg(-60), 1000000, 200000, &k), 0);
    ProjOp ref("+proj=merc +lat_ts=30 +lon_0=-60 +x_0=1000000 +y_0=200000 +ellps=WGS84");
    ExpectAgreesWithProj(m, ref, {-85, 85, -180, 180, 15}, 0.002);
}

// ---- orthographic --------------------------------------------------------------------------

TEST(Orthographic, CentreAndFarSide) {
    COrthogrDatum o;
    ASSERT_EQ(o.Set_Orthographic_Parameters(Deg(30), 0, 500000, 100, 0), 0);
    double e, n;
    ASSERT_EQ(o.LocBL2XY(Deg(30), 0, &e, &n), 0);
    EXPECT_NEAR(e, 500000, 1e-9);
    EXPECT_NEAR(n, 100, 1e-9);
    double lat, lon;
    // The literals 500000 and 100 are passed instead of the computed e and n so that the distance
    // from the centre is exactly zero. No direction exists there, and the origin has to come back
    // without rounding.
    ASSERT_EQ(o.LocXY2BL(500000, 100, &lat, &lon), 0);
    EXPECT_EQ(lat, Deg(30));
    EXPECT_EQ(lon, 0);
    e = -1;
    // This is the antipode of the centre: cos c = sin(30) * sin(-30) + cos(30) * cos(-30) *
    // cos(180) = -0.25 - 0.75 = -1. Points on the hidden hemisphere share the bit 0x8 with
    // longitudes out of range, and e stays unwritten.
    EXPECT_EQ(o.LocBL2XY(Deg(-30), Deg(180), &e, &n), 0x8);
    EXPECT_EQ(e, -1);
}

TEST(Orthographic, PolarAspectLongitude) {
    COrthogrDatum o;
    ASSERT_EQ(o.Set_Orthographic_Parameters(kPi / 2, Deg(10), 0, 0, 0), 0);
    // Measured from the origin longitude of 10 these are -160, -20, 50 and 165 degrees, so all
    // four quadrants are visited. An arc tangent of the bare quotient would fold -160 onto 20 and
    // fail here.
    for (double lonDeg : {-150.0, -10.0, 60.0, 175.0}) {
        double e, n, lat, lon;
        ASSERT_EQ(o.LocBL2XY(Deg(40), Deg(lonDeg), &e, &n), 0);
        ASSERT_EQ(o.LocXY2BL(e, n, &lat, &lon), 0);
        EXPECT_NEAR(lat, Deg(40), 1e-10);
        EXPECT_NEAR(lon, Deg(lonDeg), 1e-10);
    }
}

TEST(Orthographic, ErrorBits) {
    COrthogrDatum o;
    EXPECT_EQ(o.Set_Orthographic_Parameters(1.6, 0, 0, 0, 0), 0x40);
    EXPECT_EQ(o.Set_Orthographic_Parameters(0, 7, 0, 0, 0), 0x80);
    // The refused setters passed a false easting of 0, so 500000 is the construction value that
    // survived them.
    EXPECT_EQ(o.m_dFalseEasting, 500000);
    COrthogrDatum bad;
    // A negative semi-major axis adds 0x1 to the latitude and longitude bits: 0x1 | 0x40 | 0x80 =
    // 0xC1.
    bad.m_dA = -1;
    EXPECT_EQ(bad.Set_Orthographic_Parameters(-1.6, -3.2, 0, 0, 0), 0xC1);
    ASSERT_EQ(o.Set_Orthographic_Parameters(Deg(30), 0, 0, 0, 0), 0);
    double e = -1, n = -1;
    EXPECT_EQ(o.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(o.LocBL2XY(0, 6.5, &e, &n), 0x8);
    EXPECT_EQ(o.LocBL2XY(-1.6, Deg(180), &e, &n), 0xC);  // also on the far side
    EXPECT_EQ(e, -1);
    double lat = -1, lon = -1;
    // Zero false offsets make the coordinates below distances from the centre, directly comparable
    // with the radius m_dRa.
    ASSERT_EQ(o.Set_Orthographic_Parameters(0, 0, 0, 0, 0), 0);
    const double ra = o.m_dRa;
    EXPECT_EQ(o.LocXY2BL(ra + 1, 0, &lat, &lon), 0x10);
    EXPECT_EQ(o.LocXY2BL(0, -ra - 1, &lat, &lon), 0x20);
    // Both coordinates are within the limits of the square, but their distance from the centre is
    // sqrt(0.64 + 0.64) = 1.13 radii. The point is off the disc, which has its own bit.
    EXPECT_EQ(o.LocXY2BL(0.8 * ra, 0.8 * ra, &lat, &lon), 0x100);
    EXPECT_EQ(lat, -1);
}

TEST(Orthographic, AgreesWithProjOnTheSphere) {
    COrthogrDatum o;
    ASSERT_EQ(o.Set_Orthographic_Parameters(Deg(30), Deg(100), 500000, 0, 0), 0);
    ProjOp ref("+proj=ortho +lat_0=30 +lon_0=100 +x_0=500000 +R=6371007.1810824");
    // The area must stay on the visible hemisphere. Its farthest corners, at latitude 80 and 40
    // degrees from the origin longitude, still have cos c of about 0.61.
    ExpectAgreesWithProj(o, ref, {5, 80, 60, 140, 13}, 0.001);
}

// ---- Lambert -------------------------------------------------------------------------------

TEST(Lambert, TwoParallelEquivalents) {
    struct Case {
        double origin, sp1, sp2, fn;
        double eqLat, eqK, eqFn, tolerance;
    };
    // For parallels of 40 and 50 degrees the equivalent latitude is 0.78669 radians, about 45.074
    // degrees and not the midpoint of 45. Equal parallels need no derivation: the parallel itself
    // comes back with a scale factor of 1, and the tolerance of 0 demands it exactly.
    const Case cases[] = {
        {Deg(45), Deg(40), Deg(50), 0, 0.78669154042193, 0.99620424745181, 8204.2214438468, 1e-10},
        {Deg(35), Deg(30), Deg(30), 1234.5, Deg(30), 1.0, 1234.5, 0},
    };
    for (const Case& c : cases) {
        CLambert2Datum l2;
        ASSERT_EQ(l2.Set_Lambert_2_Parameters(c.origin, 0, c.sp1, c.sp2, 0, c.fn), 0);
        EXPECT_NEAR(l2.m_dEquivOriginLat, c.eqLat, c.tolerance);
        EXPECT_NEAR(l2.m_dEquivScaleFactor, c.eqK, c.tolerance);
        // Northings are in metres, so the tolerance is widened from 1e-10 to 1e-6 for the first
        // row and stays 0 for the second.
        EXPECT_NEAR(l2.m_dEquivFalseNorthing, c.eqFn, c.tolerance * 1e4);
        double p[6];
        // The derivation replaces the stored origin, so for the first row p[0] is about 45.074
        // degrees instead of the 45 that was passed in. The standard parallels come back as given.
        l2.Get_Lambert_2_Parameters(&p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
        EXPECT_EQ(p[0], l2.m_dEquivOriginLat);  // the members as they stand after the derivation
        EXPECT_EQ(p[5], l2.m_dEquivFalseNorthing);
        EXPECT_EQ(p[2], c.sp1);
        // A second derivation from the replaced members gives the same equivalents.
        const double lat0 = l2.m_dEquivOriginLat, fn0 = l2.m_dEquivFalseNorthing;
        l2.vComputePar();
        EXPECT_NEAR(l2.m_dEquivOriginLat, lat0, 1e-15);
        EXPECT_NEAR(l2.m_dEquivFalseNorthing, fn0, 1e-8);
    }
}

TEST(Lambert, NewTwoParallelObjectConvertsAtOnce) {
    // No setter is called: construction alone must leave usable constants, for an origin of 45 and
    // parallels of 40 and 50 degrees.
    CLambert2Datum fresh;
    ProjOp ref("+proj=lcc +lat_0=45 +lat_1=40 +lat_2=50 +ellps=WGS84");
    ExpectAgreesWithProj(fresh, ref, {20, 80, -60, 60, 9}, 0.001);
}

TEST(Lambert, OneParallelPoles) {
    CLambert1Datum l1;
    ASSERT_EQ(l1.Set_Lambert_1_Parameters(Deg(45), Deg(10), 100, 200, 1.0), 0);
    double e, n;
    // The north pole is the apex of the cone, where all meridians meet at radius 0. The longitude
    // of 50 therefore has no effect: the easting is the false easting and the northing is the
    // origin radius plus 200.
    ASSERT_EQ(l1.LocBL2XY(kPi / 2, Deg(50), &e, &n), 0);
    EXPECT_NEAR(e, 100, 1e-9);
    EXPECT_NEAR(n, l1.m_dRhoOlat + 200, 1e-6);
    double lat, lon;
    ASSERT_EQ(l1.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_EQ(lat, kPi / 2);
    // The apex carries no longitude, so the inverse answers with the central meridian of 10 and
    // not the 50 that went in.
    EXPECT_EQ(lon, Deg(10));
    e = -1;
    // The opposite pole lies at infinity on this cone. It is refused with the latitude bit
    // although -pi / 2 is itself a valid latitude.
    EXPECT_EQ(l1.LocBL2XY(-kPi / 2, 0, &e, &n), 0x4);
    EXPECT_EQ(e, -1);
}

TEST(Lambert, RoundTripSixtyNorth) {
    CLambert2Datum l2;
    ASSERT_EQ(l2.Set_Lambert_2_Parameters(Deg(50), Deg(-20), Deg(45), Deg(65), 500000, 0), 0);
    double e, n, lat, lon;
    ASSERT_EQ(l2.LocBL2XY(Deg(60), Deg(-10), &e, &n), 0);
    ASSERT_EQ(l2.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(60), 1e-8);
    EXPECT_NEAR(lon, Deg(-10), 1e-8);
}

TEST(Lambert, SetterErrorBits) {
    struct Case1 {
        double lat, mer, k;
        LONG bits;
    };
    // An origin on the equator would give a cone constant of sin(0) = 0, so 0 is refused like 90.
    // The last row breaks three rules at once: 0x40 | 0x80 | 0x100 = 0x1C0.
    for (const Case1& c : {Case1{0, 0, 1, 0x40}, Case1{Deg(90), 0, 1, 0x40}, Case1{Deg(45), 6.3, 1, 0x80},
                           Case1{Deg(45), 0, 0.29, 0x100}, Case1{0, -3.2, 3.1, 0x1C0}}) {
        CLambert1Datum l1;
        EXPECT_EQ(l1.Set_Lambert_1_Parameters(c.lat, c.mer, 7, 7, c.k), c.bits);
        EXPECT_EQ(l1.m_dFalseEasting, 0);
    }
    struct Case2 {
        double origin, mer, sp1, sp2;
        LONG bits;
    };
    // Here an origin of 0 is accepted, because the cone follows from the parallels. Parallels of
    // 20 and -20 are symmetric about the equator and leave no cone (0x400). Two zeros are
    // symmetric as well and add 0x800, hence 0xC00.
    for (const Case2& c : {Case2{Deg(90), 0, Deg(40), Deg(50), 0x40}, Case2{0, 6.3, Deg(40), Deg(50), 0x80},
                           Case2{0, 0, Deg(91), Deg(50), 0x100}, Case2{0, 0, Deg(40), Deg(-91), 0x200},
                           Case2{0, 0, Deg(20), Deg(-20), 0x400}, Case2{0, 0, 0, 0, 0xC00}}) {
        CLambert2Datum l2;
        EXPECT_EQ(l2.Set_Lambert_2_Parameters(c.origin, c.mer, c.sp1, c.sp2, 7, 7), c.bits);
        EXPECT_EQ(l2.m_dFalseEasting, 0);
        EXPECT_EQ(l2.m_dFirstStdParallel, Deg(40));
    }
    CLambert2Datum bad;
    bad.m_dA = 0;
    bad.m_dF = 1.0 / 500;
    EXPECT_EQ(bad.Set_Lambert_2_Parameters(Deg(45), 0, Deg(40), Deg(50), 0, 0), 0x3);
}

TEST(Lambert, ConversionErrorBits) {
    CLambert2Datum l2;
    double e = -1, n = -1;
    EXPECT_EQ(l2.LocBL2XY(1.6, 0, &e, &n), 0x4);
    EXPECT_EQ(l2.LocBL2XY(0, 6.5, &e, &n), 0x8);
    EXPECT_EQ(l2.LocBL2XY(-kPi / 2, 0, &e, &n), 0x4);
    EXPECT_EQ(e, -1);
    double lat = -1, lon = -1;
    EXPECT_EQ(l2.LocXY2BL(40000001, 0, &lat, &lon), 0x10);
    // Adding the equivalent false northing makes the offset from it 40000001 whatever value the
    // derivation gave that member.
    EXPECT_EQ(l2.LocXY2BL(0, l2.m_dEquivFalseNorthing + 40000001, &lat, &lon), 0x20);
    CLambert1Datum l1;
    EXPECT_EQ(l1.LocXY2BL(0, -40000001, &lat, &lon), 0x20);
    EXPECT_EQ(l1.LocBL2XY(1.6, 7, &e, &n), 0xC);
    EXPECT_EQ(lat, -1);
}

TEST(Lambert, AgreesWithProj) {
    {
        // One parallel with a scale factor, on the ellipsoid of the reference grid.
        ProjOp ref("+proj=lcc +lat_1=46.8 +lat_0=46.8 +lon_0=2.337229 +k_0=0.99987742 +x_0=600000 "
                   "+y_0=2200000 +ellps=clrk80ign");
        CLambert1Datum onClarke;
        // The ellipsoid has to be in place before the projection setter runs, since the setter
        // works from the axis and flattening it finds in the object.
        ASSERT_EQ(onClarke.SetEllipse(6378249.2, 1 / 293.4660212936269), 0);
        ASSERT_EQ(onClarke.Set_Lambert_1_Parameters(Deg(46.8), Deg(2.337229), 600000, 2200000, 0.99987742), 0);
        ExpectAgreesWithProj(onClarke, ref, {30, 70, -20, 25, 11}, 0.001);
    }
    {
        CLambert2Datum l2;
        ASSERT_EQ(l2.Set_Lambert_2_Parameters(Deg(-50), Deg(150), Deg(-30), Deg(-60), 2000000, 3000000), 0);
        ProjOp ref("+proj=lcc +lat_0=-50 +lat_1=-30 +lat_2=-60 +lon_0=150 +x_0=2000000 +y_0=3000000 +ellps=WGS84");
        // The longitudes run 60 degrees to either side of the origin at 150, so the eastern part
        // of this southern cone lies beyond the antimeridian.
        ExpectAgreesWithProj(l2, ref, {-85, -10, 90, 210, 11}, 0.001);
    }
    {
        CLambert2Datum l2;
        ASSERT_EQ(l2.Set_Lambert_2_Parameters(Deg(23), Deg(-96), Deg(29.5), Deg(45.5), 0, 0), 0);
        ProjOp ref("+proj=lcc +lat_0=23 +lat_1=29.5 +lat_2=45.5 +lon_0=-96 +ellps=WGS84");
        ExpectAgreesWithProj(l2, ref, {-30, 85, -170, -20, 13}, 0.001);
    }
}

// Parallels far apart give an equivalent scale factor below the one-parallel setter's limit of
// 0.3; the two-parallel projection still converts on its own constants.
TEST(Lambert, ParallelsFarApartStillConvert) {
    CLambert2Datum l2;
    ASSERT_EQ(l2.Set_Lambert_2_Parameters(Deg(10), Deg(20), Deg(-80), Deg(89.99), 0, 0), 0);
    EXPECT_LT(l2.m_dEquivScaleFactor, 0.3);
    // The small factor is also stored in the member the one-parallel form uses, which shows that
    // it was taken over and not refused.
    EXPECT_EQ(l2.m_dScaleFactor, l2.m_dEquivScaleFactor);
    ProjOp ref("+proj=lcc +lat_0=10 +lat_1=-80 +lat_2=89.99 +lon_0=20 +ellps=WGS84");
    ExpectAgreesWithProj(l2, ref, {-60, 80, -100, 140, 9}, 0.001);
}

TEST(Lambert, AssignmentRederivesTheEquivalents) {
    CLambert2Datum src;
    ASSERT_EQ(src.Set_Lambert_2_Parameters(Deg(23), Deg(-96), Deg(29.5), Deg(45.5), 100, 200), 0);
    CLambert2Datum dst;
    // The copy is compared within 1e-8 and not for equality, which leaves room for constants that
    // are computed anew. Converting one point with both objects then checks the working constants
    // as well as the visible members.
    dst = src;
    EXPECT_EQ(dst.m_byKind, KIND_LAMBERT2);
    EXPECT_NEAR(dst.m_dEquivFalseNorthing, src.m_dEquivFalseNorthing, 1e-8);
    double e1, n1, e2, n2;
    src.LocBL2XY(Deg(40), Deg(-100), &e1, &n1);
    dst.LocBL2XY(Deg(40), Deg(-100), &e2, &n2);
    EXPECT_NEAR(e1, e2, 1e-8);
    EXPECT_NEAR(n1, n2, 1e-8);
}
