// The projection base: ellipsoid checks, earth-centred conversions, assignment and the
// grid slots shared by every projection class.
#include "CoordTypes.h"
#include "DatumBase.h"
#include "OrthogrDatum.h"
#include "TranMercDatum.h"
#include "ProjTestSupport.h"

#include <memory>
#include <type_traits>

using namespace projtest;

// These constants are stored, not derived, so they are compared exactly. Results that depend on
// them change if even a last digit does.
TEST(DatumBase, DefaultsAreTheStoredWgs84Values) {
    CDatumBase base;
    EXPECT_EQ(base.m_byKind, KIND_BASE);
    EXPECT_STREQ(base.m_strName, "Unknown");
    EXPECT_EQ(base.m_dA, 6378137.0);
    EXPECT_EQ(base.m_dF, 0.0033528106647429845);
    EXPECT_EQ(base.m_dReserved, 0.0);
    EXPECT_EQ(base.m_dE2, 0.00669437999014138);
    EXPECT_EQ(base.m_dEp2, 0.006739496756586903);
    double x = 7, y = 8, lat = 9, lon = 10;
    EXPECT_EQ(base.LocBL2XY(0.1, 0.2, &x, &y), 0);
    EXPECT_EQ(base.LocXY2BL(1, 2, &lat, &lon), 0);
    EXPECT_EQ(x, 7);  // the bare base converts nothing
    EXPECT_EQ(lat, 9);
}

TEST(DatumBase, SetEllipseChecksBeforeStoring) {
    struct Case {
        double a, f;
        LONG bits;
    };
    // The axis must be positive, and the inverse flattening must lie from 250 to 350 with both
    // ends included. The bits add up, so -1 with 1/100 gives 0x1 + 0x2 = 0x3. A flattening of 0, a
    // sphere, is refused too.
    const Case cases[] = {
        {6378137.0, 1 / 298.257223563, 0}, {0.0, 1 / 298.257, 0x1},   {-1.0, 1.0 / 100, 0x3},
        {6378137.0, 1.0 / 250, 0},         {6378137.0, 1.0 / 350, 0}, {6378137.0, 1.0 / 249.9, 0x2},
        {6378137.0, 1.0 / 350.1, 0x2},     {6378137.0, 0.0, 0x2},
    };
    for (const Case& c : cases) {
        CDatumBase base;
        EXPECT_EQ(base.SetEllipse(c.a, c.f), c.bits) << c.a << " " << 1 / c.f;
        double a = 0, f = 0;
        base.GetEllipse(&a, &f);
        if (c.bits) {
            // A refused pair must leave axis, flattening and derived constants as they were, even
            // when just one of the two values was wrong.
            EXPECT_EQ(a, 6378137.0);
            EXPECT_EQ(f, 0.0033528106647429845);
            EXPECT_EQ(base.m_dE2, 0.00669437999014138);
        } else {
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(f, c.f);
            EXPECT_EQ(base.lngValidEllipse(), 0);
        }
    }
    // Setting the same ellipsoid again derives the constants afresh, and they differ slightly from
    // the stored defaults: m_dEp2 moves by about 1.4e-11. A new object and one that went through
    // SetEllipse are therefore not bit-for-bit equal.
    CDatumBase wgs;
    wgs.SetEllipse(6378137.0, 1 / 298.257223563);
    EXPECT_NEAR(wgs.m_dE2, 0.0066943799901413165, 1e-18);
    EXPECT_NEAR(wgs.m_dEp2, 0.006739496742276434, 1e-15);
}

TEST(DatumBase, Blh2XyzRefusesOutOfRangeAngles) {
    CDatumBase base;
    double X = -1, Y = -1, Z = -1;
    EXPECT_EQ(base.BLH2XYZ(1.6, 0, 0, &X, &Y, &Z), 0x4);
    EXPECT_EQ(base.BLH2XYZ(0, 7, 0, &X, &Y, &Z), 0x8);
    // Both angles are checked before returning, so their bits arrive together as 0x4 + 0x8.
    EXPECT_EQ(base.BLH2XYZ(-1.6, -3.2, 0, &X, &Y, &Z), 0xC);
    EXPECT_EQ(X, -1);  // nothing written
    // Between pi and 2 pi the longitude is read as its western equivalent.
    double X2, Y2, Z2;
    ASSERT_EQ(base.BLH2XYZ(0.5, 4.0, 100, &X, &Y, &Z), 0);
    // 4.0 - 2 pi is about -2.283. The comparison allows a few units in the last place, because the
    // subtraction rounds.
    ASSERT_EQ(base.BLH2XYZ(0.5, 4.0 - 2 * kPi, 100, &X2, &Y2, &Z2), 0);
    EXPECT_DOUBLE_EQ(X, X2);
    EXPECT_DOUBLE_EQ(Y, Y2);
    EXPECT_DOUBLE_EQ(Z, Z2);
}

// One Bowring step with the 1.0026 first estimate: its own deviation peaks near 50 degrees of
// latitude at about 7e-10 rad and 6 mm of height.
TEST(DatumBase, EarthCentredRoundTrip) {
    CDatumBase base;
    base.SetEllipse(6378137.0, 1 / 298.257223563);
    for (double latDeg = -89.0; latDeg <= 89.0; latDeg += 11.0) {
        // Longitudes run up to 339 degrees, while the inverse gives western ones as negative, so
        // 339 comes back as -21. They are therefore compared through LonDiff and not directly.
        for (double lonDeg = -179.0; lonDeg <= 359.0; lonDeg += 37.0) {
            for (double h : {-100.0, 0.0, 2500.0, 40000.0}) {
                const double lat = Deg(latDeg), lon = Deg(lonDeg);
                double X, Y, Z;
                ASSERT_EQ(base.BLH2XYZ(lat, lon, h, &X, &Y, &Z), 0);
                double lat2, lon2, h2;
                base.XYZ2BLH(X, Y, Z, &lat2, &lon2, &h2);
                // 1e-9 rad is about 6 mm on the ground, a little above the method's own deviation
                // of 7e-10.
                EXPECT_NEAR(lat2, lat, 1e-9) << latDeg << " " << lonDeg << " " << h;
                EXPECT_NEAR(LonDiff(lon2, lon), 0.0, 1e-9);
                EXPECT_NEAR(h2, h, 6e-3);
            }
        }
    }
}

TEST(DatumBase, EarthCentredMatchesProjCartesian) {
    CDatumBase base;
    // The ellipsoid is set explicitly so that the constants are derived from the flattening and
    // not taken from the rounded defaults.
    base.SetEllipse(6378137.0, 1 / 298.257223563);
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* cart = proj_create(ctx, "+proj=cart +ellps=WGS84");
    ASSERT_NE(cart, nullptr);
    for (double latDeg : {-80.0, -33.0, 0.0, 22.5, 61.0, 89.5}) {
        for (double lonDeg : {-170.0, -45.0, 0.0, 117.0}) {
            const double h = 350.0;
            // PROJ takes longitude before latitude, both in radians, the reverse of BLH2XYZ.
            PJ_COORD ref = proj_trans(cart, PJ_FWD, proj_coord(Deg(lonDeg), Deg(latDeg), h, 0));
            double X, Y, Z;
            ASSERT_EQ(base.BLH2XYZ(Deg(latDeg), Deg(lonDeg), h, &X, &Y, &Z), 0);
            EXPECT_NEAR(X, ref.xyz.x, 1e-6);
            EXPECT_NEAR(Y, ref.xyz.y, 1e-6);
            EXPECT_NEAR(Z, ref.xyz.z, 1e-6);
        }
    }
    // The transformation belongs to the context, so it is destroyed first.
    proj_destroy(cart);
    proj_context_destroy(ctx);
}

TEST(DatumBase, Xyz2BlhOnTheAxis) {
    CDatumBase base;
    const double b = base.m_dA * (1 - base.m_dF);
    double lat = 0, lon = 1, h = 0;
    // On the axis the longitude is undefined and is returned as 0. The earth's centre is read as a
    // point below the north pole, at a height of minus the semi-minor axis.
    base.XYZ2BLH(0, 0, 0, &lat, &lon, &h);
    EXPECT_EQ(lat, kPi / 2);
    EXPECT_EQ(lon, 0);
    EXPECT_DOUBLE_EQ(h, -b);
    base.XYZ2BLH(0, 0, b + 10, &lat, &lon, &h);
    EXPECT_EQ(lat, kPi / 2);
    EXPECT_NEAR(h, 10, 1e-6);
    base.XYZ2BLH(0, 0, -b - 10, &lat, &lon, &h);
    EXPECT_EQ(lat, -kPi / 2);
    EXPECT_NEAR(h, 10, 1e-6);
    // With X equal to 0 a plain quotient Y / X would divide by zero. The sign of Y has to choose
    // between east and west.
    base.XYZ2BLH(0, 6378137, 0, &lat, &lon, &h);
    EXPECT_EQ(lon, kPi / 2);
    base.XYZ2BLH(0, -6378137, 0, &lat, &lon, &h);
    EXPECT_EQ(lon, -kPi / 2);
}

TEST(DatumBase, ProjectionsAreDeletedThroughTheBase) {
    // Deleting a derived object through a base pointer is undefined without a virtual destructor.
    // The check is made at compile time, and the unique_ptr below then takes that path when it
    // goes out of scope.
    static_assert(std::has_virtual_destructor_v<CDatumBase>);
    std::unique_ptr<CDatumBase> owned = std::make_unique<CTranMercDatum>();
    EXPECT_EQ(owned->m_byKind, KIND_TRANMERC);
}

TEST(DatumBase, BaseAssignmentKeepsTargetParametersAndRederivesThem) {
    CTranMercDatum target;
    ASSERT_EQ(target.Set_Transverse_Mercator_Parameters(Deg(10), Deg(117), 500000, 100, 0.9996), 0);
    CDatumBase airy;
    airy.SetEllipse(6377563.396, 1 / 299.3249646);
    airy.m_strName = "Airy";
    airy.m_dReserved = 2.5;
    // The cast selects the base class's assignment. It replaces the ellipsoid and the other base
    // fields, while the origin, central meridian and scale factor of the target remain.
    static_cast<CDatumBase&>(target) = airy;
    EXPECT_EQ(target.m_byKind, KIND_BASE);  // the kind code is copied too
    EXPECT_STREQ(target.m_strName, "Airy");
    EXPECT_EQ(target.m_dReserved, 2.5);
    EXPECT_EQ(target.m_dOriginLat, Deg(10));
    EXPECT_EQ(target.m_dCentralMeridian, Deg(117));
    EXPECT_EQ(target.m_dScaleFactor, 0.9996);
    // Derived constants now describe Airy.
    CTranMercDatum fresh;
    fresh.SetEllipse(6377563.396, 1 / 299.3249646);
    // This object keeps its default projection parameters, yet its two constants must equal the
    // target's exactly. Without a new derivation after the assignment, the target would combine
    // Airy's axis with WGS84 constants.
    fresh.vComputePar();
    EXPECT_EQ(target.m_dAp, fresh.m_dAp);
    EXPECT_EQ(target.m_dTmEs, fresh.m_dTmEs);
}

TEST(DatumBase, GridSlotsSwapEastingAndNorthing) {
    CTranMercDatum tm;
    ASSERT_EQ(tm.Set_Transverse_Mercator_Parameters(0, Deg(117), 500000, 0, 0.9996), 0);
    double e, n;
    ASSERT_EQ(tm.LocBL2XY(Deg(30), Deg(118), &e, &n), 0);
    XYH xyh;
    ASSERT_EQ(tm.LocBLH2XYH(BLH(Deg(30), Deg(118), 12.5), xyh), 0);
    // The slots use the geodetic axis order: x is the northing and y the easting, the reverse of
    // the output order of LocBL2XY. The height passes through unchanged.
    EXPECT_EQ(xyh.x, n);
    EXPECT_EQ(xyh.y, e);
    EXPECT_EQ(xyh.h, 12.5);
    BLH blh;
    ASSERT_EQ(tm.LocXYH2BLH(xyh, blh), 0);
    EXPECT_NEAR(blh.B, Deg(30), 1e-11);
    EXPECT_NEAR(blh.L, Deg(118), 1e-11);
    EXPECT_EQ(blh.H, 12.5);
    // A refused position reports its bits and leaves the plane values alone.
    XYH untouched(1, 2, 3);
    EXPECT_EQ(tm.LocBLH2XYH(BLH(1.6, Deg(118), 0), untouched), 0x4);
    EXPECT_EQ(untouched.x, 1);
    EXPECT_EQ(untouched.y, 2);
}

TEST(DatumBase, OrthographicSlotsApplyTheHeightOffset) {
    COrthogrDatum ortho;
    ASSERT_EQ(ortho.Set_Orthographic_Parameters(Deg(30), 0, 500000, 0, 12.5), 0);
    XYH xyh;
    ASSERT_EQ(ortho.LocBLH2XYH(BLH(Deg(31), Deg(1), 3.0), xyh), 0);
    // The forward adds the offset, 3.0 + 12.5 = 15.5, and the inverse subtracts it again. These
    // values are exact in binary, so no tolerance is needed.
    EXPECT_EQ(xyh.h, 15.5);
    double e, n;
    ortho.LocBL2XY(Deg(31), Deg(1), &e, &n);
    EXPECT_EQ(xyh.x, n);
    EXPECT_EQ(xyh.y, e);
    BLH blh;
    ASSERT_EQ(ortho.LocXYH2BLH(xyh, blh), 0);
    EXPECT_EQ(blh.H, 3.0);
    EXPECT_NEAR(blh.B, Deg(31), 1e-12);
}
