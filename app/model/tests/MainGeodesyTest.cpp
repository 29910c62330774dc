/*
 * Checks the coordinate conversions between ellipsoidal, earth-centred and grid positions, and the
 * reading and writing of angle texts. The conversions run inside assignment operators, and the
 * grid step takes its ellipsoid, meridian and false origin from one installed parameter system.
 * Tests that install another system therefore use a fixture that puts the earlier one back. PROJ
 * serves as the independent reference for the grid, while the angle texts are checked against
 * fixed values and by round trips.
 */
#include "AngleText.h"
#include "MainGeodesy.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <cstdio>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double Rad(double degrees) { return degrees * kPi / 180.0; }

class MainCopy : public ::testing::Test {
protected:
    // SetSystem returns the system it replaces, so one call installs the defaults and keeps the
    // earlier system for TearDown.
    void SetUp() override { saved = SetSystem(SYSTEM_PARAMETERS()); }
    void TearDown() override { SetSystem(saved); }
    SYSTEM_PARAMETERS saved;
};

TEST_F(MainCopy, CurrentSystemAlwaysExists) {
    const SYSTEM_PARAMETERS s = vGetCurSystem();
    EXPECT_EQ(s.dA, 6378137.0);
    EXPECT_EQ(s.dF, 0.0033528106647429845);
    EXPECT_EQ(s.dFalseEast, 500000.0);
    SYSTEM_PARAMETERS other;
    other.dA = 6378245.0;
    EXPECT_EQ(SetSystem(other).dA, 6378137.0);
    EXPECT_EQ(SetSystem(s).dA, 6378245.0);
}

TEST_F(MainCopy, EarthCentredAndPole) {
    const BLH p(Rad(31.5), Rad(121.25), 45.3);
    XYZ xyz;
    xyz = p;
    BLH back;
    back = xyz;
    EXPECT_NEAR(back.B, p.B, 1e-11);
    EXPECT_NEAR(back.L, p.L, 1e-11);
    EXPECT_NEAR(back.H, p.H, 1e-5);
    // A point on the polar axis, 10 m beyond the semi-minor axis. Longitude has no meaning there,
    // so only latitude and height are checked.
    back = XYZ(0, 0, 6356752.314245 + 10);
    EXPECT_NEAR(back.B, kPi / 2, 1e-12);
    EXPECT_NEAR(back.H, 10.0, 1e-3);
    XYZ high;
    high = BLH(0, 0, 2e8);  // no height guard in this copy
    EXPECT_NEAR(high.X, 6378137.0 + 2e8, 1e-3);
}

TEST_F(MainCopy, GaussKruegerStepAloneAgreesWithProj) {
    SYSTEM_PARAMETERS s;
    s.dA = s.dAProj = 6378245.0;
    s.dF = 1 / 298.3;
    s.dL0 = Rad(117);
    s.dFalseNorth = 100;
    s.dFalseEast = 500000;
    s.dDx = 50;  // the seven values play no part in the grid step
    SetSystem(s);
    PJ_CONTEXT* ctx = proj_context_create();
    // PROJ takes the inverse flattening and degrees here, where the record takes 1/298.3 and
    // radians.
    PJ* pj = proj_create(ctx, "+proj=tmerc +lon_0=117 +k_0=1 +x_0=500000 +y_0=100 +a=6378245 +rf=298.3");
    ASSERT_TRUE(pj);
    for (double lat : {0.0, 22.5, 39.9, 53.0})
        for (double lon : {114.0, 116.2, 117.0, 119.9}) {
            const BLH blh(Rad(lat), Rad(lon), 12.5);
            XYH grid;
            grid = blh;
            // PROJ wants longitude before latitude, in radians, and returns the easting in xy.x.
            // The grid's x is north, so the two comparisons below are crossed.
            const PJ_COORD ref = proj_trans(pj, PJ_FWD, proj_coord(blh.L, blh.B, 0, 0));
            EXPECT_NEAR(grid.x, ref.xy.y, 0.001) << lat << "," << lon;
            EXPECT_NEAR(grid.y, ref.xy.x, 0.001) << lat << "," << lon;
            EXPECT_EQ(grid.h, 12.5);
            BLH back;
            back = grid;
            // 2e-11 radian is about 0.13 mm on the ground.
            EXPECT_NEAR(back.B, blh.B, 2e-11);
            EXPECT_NEAR(back.L, blh.L, 2e-11);
            EXPECT_EQ(back.H, 12.5);
        }
    // The transformation was created in the context, so it has to go first.
    proj_destroy(pj);
    proj_context_destroy(ctx);
}

TEST(MainCopyAngles, ReadingAngleTexts) {
    struct Case {
        const char* text;
        int ok, deg, min;
        double sec;
        int neg;
    };
    // Minutes out of range do not make the reading fail: "30:75:10" returns 1 with minutes and
    // seconds at 0. The sign is kept in bNeg, because in "-0:30:00" the degree number is 0 and
    // could not carry it.
    for (const Case& c : {Case{"30:29:15.5", 1, 30, 29, 15.5, 0},
                          Case{"30\xC2\xB0" "29\xE2\x80\xB2" "15\xE2\x80\xB3", 1, 30, 29, 0, 0},
                          Case{"30\xA1\xE3" "29\xA1\xE4" "15", 1, 30, 29, 0, 0},
                          Case{"120 30 15.25E", 1, 120, 30, 15.25, 0},
                          Case{"120'30'15\"W", 1, 120, 30, 15, 1},
                          Case{"-0:30:00", 1, 0, 30, 0, 1}, Case{"+45:00:00n", 1, 45, 0, 0, 0},
                          Case{"30:00:00s", 1, 30, 0, 0, 1}, Case{"30:75:10", 1, 30, 0, 0, 0},
                          Case{"12:30:00\r\n", 1, 12, 30, 0, 0}}) {
        DMS d;
        EXPECT_EQ(d.iGet(c.text), c.ok) << c.text;
        EXPECT_EQ(d.nDeg, c.deg) << c.text;
        EXPECT_EQ(d.nMin, c.min) << c.text;
        EXPECT_DOUBLE_EQ(d.dSec, c.sec) << c.text;
        EXPECT_EQ(d.bNeg, c.neg) << c.text;
    }
    DMS kept;
    kept.nDeg = 7;
    EXPECT_EQ(kept.iGet("12x30"), 0);  // a foreign character changes nothing
    EXPECT_EQ(kept.nDeg, 7);
    EXPECT_EQ(kept.iGet(""), 0);  // an empty text clears the record
    EXPECT_EQ(kept.nDeg, 0);

    // A minus sign or a southern or western letter makes the angle negative, once.
    LATITUDE lat;
    EXPECT_DOUBLE_EQ(lat.dGet("30:00:00S"), -Rad(30));
    EXPECT_DOUBLE_EQ(lat.dGet("-30:00:00"), -Rad(30));
    EXPECT_DOUBLE_EQ(lat.m_dValue, -Rad(30));
    EXPECT_DOUBLE_EQ(lat.dGet("-0:30:00"), -Rad(0.5));
    EXPECT_DOUBLE_EQ(lat.dGet("-30:00:00S"), -Rad(30));
    // A text without an angle gives 0, the same value as a real zero angle; only iGet's result
    // tells the two apart.
    EXPECT_EQ(lat.dGet("none"), 0.0);
    LONGITUDE lon;
    EXPECT_DOUBLE_EQ(lon.dGet("120:30:00w"), -Rad(120.5));
    EXPECT_DOUBLE_EQ(lon.dGet("-87:00:00.00000"), -Rad(87));
    EXPECT_DOUBLE_EQ(lon.dGet("87"), Rad(87));
}

// Every angle text the main program writes reads back as the angle it was written from.
TEST(MainCopyAngles, WrittenTextsReadBackWithTheirSign) {
    // At -0.5 the degrees are 0, and at -1e-4 (0.36 seconds) the minutes are too, so the sign must
    // survive without a number to carry it.
    for (double degrees : {-177.5, -87.0, -37.5125, -0.5, -1e-4, 0.0, 1e-4, 0.5, 37.5125, 87.0, 177.5}) {
        const double angle = Rad(degrees);
        DMS dms;
        dms = angle;
        LATITUDE lat;
        LONGITUDE lon;
        // Five decimals of a second resolve about 5e-11 radian, which fits inside the tolerance of
        // 1e-10.
        EXPECT_NEAR(lat.dGet(dms.strOut(0, 5)), angle, 1e-10) << degrees;
        DMS back;
        ASSERT_EQ(back.iGet(dms.strOut(0, 5)), 1);
        EXPECT_NEAR(back.dRadian(), angle, 1e-10) << degrees;
        EXPECT_NEAR(lat.dGet(LATITUDE(angle).strOut(5)), angle, 1e-10) << degrees;
        EXPECT_NEAR(lon.dGet(LONGITUDE(angle).strOut(5)), angle, 1e-10) << degrees;
        // Two decimals round by up to 0.005 second, hence the wider tolerance.
        EXPECT_NEAR(lon.dGet(LONGITUDE(angle).strOut(2)), angle, Rad(0.006 / 3600)) << degrees;
        // NMEA texts with the hemisphere as a sign, and the fix line's hundredths of a second.
        const double a = std::fabs(degrees);
        char nmea[32];
        // NMEA packs degrees times 100 plus minutes: 37.5125 degrees becomes 3700 + 30.75 =
        // 3730.75. The minus is written separately so that it does not mix into the split.
        std::snprintf(nmea, sizeof nmea, "%s%.7f", degrees < 0 ? "-" : "", std::trunc(a) * 100 + (a - std::trunc(a)) * 60);
        EXPECT_NEAR(lat.dGet(B_L::NmeaToDms(nmea)), angle, 1e-10) << nmea;
        EXPECT_NEAR(lon.dGet(CentiSecondsToDms(NmeaToCentiSeconds(nmea))), angle, Rad(0.006 / 3600)) << nmea;
    }
}

// A central meridian given the long way round is the same meridian.
TEST_F(MainCopy, TheGridTakesTheLongitudeFromTheMeridianTheShortWayRound) {
    SYSTEM_PARAMETERS s;
    LONGITUDE meridian;
    // 273 is 360 - 87. The plain difference for a point at -88 is -361 degrees, which must be
    // taken as -1, the same as from -87.
    s.dL0 = meridian.dGet("273");
    SetSystem(s);
    XYH wrapped;
    wrapped = BLH(Rad(42), Rad(-88), 0);
    s.dL0 = meridian.dGet("-87");
    SetSystem(s);
    XYH grid;
    grid = BLH(Rad(42), Rad(-88), 0);
    EXPECT_NEAR(wrapped.x, grid.x, 1e-6);
    EXPECT_NEAR(wrapped.y, grid.y, 1e-6);
    EXPECT_LT(grid.y, 500000.0);  // west of the meridian
    BLH back;
    back = grid;
    EXPECT_NEAR(back.L, Rad(-88), 1e-11);
}

TEST(MainCopyAngles, WritingAngleTexts) {
    DMS zero;
    zero = 0.0;
    EXPECT_EQ(zero.strOut(0, 5), "0:00:00.00000");
    DMS d;
    d = -Rad(10 + 20 / 60.0 + 30.25 / 3600.0);
    // The second argument of strOut is the number of decimals of the seconds; 30.25 with none
    // prints as 30.
    EXPECT_EQ(d.strOut(0, 5), "-10:20:30.25000");
    EXPECT_EQ(d.strOut(0, 0), "-10:20:30");
    EXPECT_EQ(d.strOut(0, 2), "-10:20:30.25");
    DMS e;
    e = Rad(5.5);
    EXPECT_EQ(e.strOut(1, 1), "365:30:00.0");  // mode 1 adds 360 whatever the sign

    B_L angle;
    DMS negativeDegrees;
    // A negative degree number turns the whole angle: -(10 + 30/60) = -10.5, not -10 + 0.5 = -9.5.
    negativeDegrees.nDeg = -10;
    negativeDegrees.nMin = 30;
    angle = negativeDegrees;
    EXPECT_DOUBLE_EQ(angle.m_dValue, -Rad(10.5));
    DMS flagged;
    flagged.nDeg = 10;
    flagged.bNeg = 1;  // the flag alone does not make it negative here
    angle = flagged;
    EXPECT_DOUBLE_EQ(angle.m_dValue, Rad(10));

    // Here the hemisphere letter replaces the minus sign and the degrees fill three places, so 30
    // gets a leading space.
    EXPECT_EQ(LATITUDE(Rad(30.5)).strOut(5), " 30:30:00.00000N");
    EXPECT_EQ(LONGITUDE(-Rad(120.25)).strOut(5), "120:15:00.00000W");
}

}  // namespace
