/*
 * Checks a process-wide geodetic system through free functions and value types. Tests store a
 * record with SetSystem, optionally add a shift with SetShiftPar, then let assignments between
 * BLH, XYZ and XYH run the conversions, which read that record implicitly. Because the record,
 * shift, direction flag, mode word and time zone outlive a single call, a test has to set what it
 * depends on before converting. The angle text and calendar tests use plain TEST because they work
 * on self-contained values.
 */
#include "CurrentSystem.h"
#include "GeodesyStateGuard.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geodesy_test;

namespace {

// Adds nothing of its own and gives the suite its name. The first test expects no record to exist
// when it starts, so a body that stored one here would break it.
class CurrentSystem : public GeodesyStateTest {};

// Compares with exact equality, since defaults are stored literals rather than computed results.
// The checks are non-fatal, so one run reports every field that differs.
void ExpectDefaultRecord(const SYSTEM_PARAMETERS& s) {
    EXPECT_EQ(s.dA, 6378137.0);
    EXPECT_EQ(s.dAProj, 6378137.0);
    // This literal is not the double nearest 1 / 298.257223563, which begins 0.00335281066474748.
    // Replacing it with that quotient would fail the exact comparison.
    EXPECT_EQ(s.dF, 0.0033528106647429845);
    EXPECT_EQ(s.dFalseEast, 500000.0);
    EXPECT_EQ(s.dK, 1.0);
    EXPECT_EQ(s.dCk, 1.0);
    EXPECT_EQ(s.dB0, 0.0);
    EXPECT_EQ(s.dL0, 0.0);
    EXPECT_EQ(s.uSevenPar, 0);
    EXPECT_EQ(s.bHorAdj, 0);
    EXPECT_EQ(s.bVerAdj, 0);
    EXPECT_EQ(s.dM, 0.0);
}

TEST_F(CurrentSystem, ComesIntoBeingOnFirstSetAndReturnsThePreviousRecord) {
    // With no record stored, the whole-record getter hands out defaults while the single-value
    // getters answer -1. The pair of answers shows that the defaults are not a stored record.
    ExpectDefaultRecord(vGetCurSystem());
    EXPECT_EQ(fGetDA(), -1.0);  // reading created nothing
    EXPECT_EQ(getL0(), -1.0);

    SYSTEM_PARAMETERS first;
    first.dA = 6378245.0;
    first.dL0 = Rad(117);
    // The first call has no predecessor to return, so it returns the defaults, not the record just
    // passed in.
    ExpectDefaultRecord(SetSystem(first));
    EXPECT_EQ(fGetDA(), 6378245.0);

    SYSTEM_PARAMETERS second;
    second.dA = 6378140.0;
    const SYSTEM_PARAMETERS previous = SetSystem(second);
    EXPECT_EQ(previous.dA, 6378245.0);
    EXPECT_DOUBLE_EQ(previous.dL0, Rad(117));

    DeleteSysPar();
    EXPECT_EQ(fGetDA(), -1.0);
    // Setting a single field after deletion creates a full record: the meridian is 1.5 and the
    // axis is the default 6378137, no longer -1.
    vSetSyetemL0(1.5);
    EXPECT_EQ(getL0(), 1.5);
    EXPECT_EQ(fGetDA(), 6378137.0);
}

TEST_F(CurrentSystem, ValueFormTakesTheFlatteningBeforeTheProjectionAxis) {
    // All 29 arguments are positional and numeric, so a swapped pair would compile silently. The
    // second is the flattening and the third the projection axis; later checks sample the list up
    // to the last argument, 2000, which must arrive in dY0.
    SetSystem(6378245.0, 1 / 298.3, 6378300.0, 0.1, 0.2, -100.0, 400000.0, 0.9996, 2, 1, 2, 3, 4e-6,
              5e-6, 6e-6, 7.5, 1, 10, 20, 30, 40, 0.5, 1.00001, 1, 0.1, 0.2, 0.3, 1000, 2000);
    const SYSTEM_PARAMETERS s = vGetCurSystem();
    EXPECT_EQ(s.dA, 6378245.0);
    EXPECT_EQ(s.dF, 1 / 298.3);
    EXPECT_EQ(s.dAProj, 6378300.0);
    EXPECT_EQ(s.dFalseNorth, -100.0);
    EXPECT_EQ(s.dK, 0.9996);
    EXPECT_EQ(s.uSevenPar, 2);
    EXPECT_EQ(s.dRz, 6e-6);
    EXPECT_EQ(s.dM, 7.5);
    EXPECT_EQ(s.dTransy, 40.0);
    EXPECT_EQ(s.dCk, 1.00001);
    EXPECT_EQ(s.dA0, 0.1);
    EXPECT_EQ(s.dY0, 2000.0);
}

TEST_F(CurrentSystem, DirectToLocalFlagIsClearedOnlyByASystemWithCorrections) {
    struct Case {
        BYTE seven;
        int hor, ver;
        int kept;
    };
    // One case has no corrections and keeps the flag; the other three each switch on exactly one
    // kind of correction, which proves that any single one is enough to clear it.
    for (const Case& c : {Case{0, 0, 0, 1}, Case{1, 0, 0, 0}, Case{0, 1, 0, 0}, Case{0, 0, 1, 0}}) {
        // The flag has to be raised again for each case, because the previous SetSystem may have
        // cleared it.
        vSetDir(CString("dir2loc"));
        ASSERT_EQ(bGetDir(), 1);
        SYSTEM_PARAMETERS s;
        s.uSevenPar = c.seven;
        s.bHorAdj = c.hor;
        s.bVerAdj = c.ver;
        SetSystem(s);
        // The BYTE is widened to int because a stream would otherwise print it as a character.
        EXPECT_EQ(bGetDir(), c.kept) << int(c.seven) << c.hor << c.ver;
    }
    // The last case left the flag at 0, so this shows that the longer word does not raise it.
    vSetDir(CString("dir2local"));
    EXPECT_EQ(bGetDir(), 0);
}

TEST_F(CurrentSystem, ModeWordBits) {
    // Screen mode is bit 0 and the new-datum switch is bit 1 of one word. Any nonzero argument
    // counts as 1, so 5 gives work mode 2; adding screen mode gives 3, and clearing the datum
    // leaves 1.
    vSetUseNewDatum(5);
    EXPECT_EQ(bGetUseNewDatum(), 1);
    EXPECT_EQ(nGetWorkMode(), 2);
    vSetScreenMode(1);
    EXPECT_EQ(nGetWorkMode(), 3);
    vSetUseNewDatum(0);
    EXPECT_EQ(nGetWorkMode(), 1);
    EXPECT_EQ(nGetScreenMode(), 1);
    // Writing the whole word replaces both bits: 2 clears the screen mode and sets the datum
    // switch.
    vSetWorkMode(2);
    EXPECT_EQ(nGetScreenMode(), 0);
    EXPECT_EQ(bGetUseNewDatum(), 1);
}

TEST_F(CurrentSystem, EarthCentredRoundTripsAndAxes) {
    SetSystem(SYSTEM_PARAMETERS());
    struct Case {
        double latDeg, lonDeg, h;
    };
    // The points cover both hemispheres, negative height, near-polar latitudes and longitudes
    // close to 180 degrees. Exact poles are kept out because longitude has no unique value there.
    // An angle error of 1e-11 rad is about 0.06 mm on the ground.
    for (const Case& c : {Case{0, 0, 0}, Case{31.5, 121.25, 45.3}, Case{-33.9, 151.2, -20},
                          Case{89.9, -179.5, 3000}, Case{-89.99, 10, 0}, Case{60, 179.999, 8848}}) {
        BLH in(Rad(c.latDeg), Rad(c.lonDeg), c.h);
        XYZ xyz;
        xyz = in;
        BLH out;
        out = xyz;
        EXPECT_NEAR(out.B, in.B, 1e-11) << c.latDeg << " " << c.lonDeg;
        EXPECT_NEAR(out.L, in.L, 1e-11) << c.latDeg << " " << c.lonDeg;
        EXPECT_NEAR(out.H, in.H, 1e-5) << c.latDeg << " " << c.lonDeg;
    }

    // On the polar axis: longitude 0, latitude at the pole, height above the polar radius.
    const double b = 6378137.0 * (1 - 0.0033528106647429845);
    BLH pole;
    // With X and Y both zero the usual division by the distance from the axis is impossible, so
    // the polar axis needs its own result. Height is measured from b, the semi-minor axis a(1 -
    // f).
    pole = XYZ(0, 0, b + 100.0);
    EXPECT_EQ(pole.L, 0.0);
    EXPECT_NEAR(pole.B, kPi / 2, 1e-12);
    EXPECT_NEAR(pole.H, 100.0, 1e-6);
    pole = XYZ(0, 0, -b);
    EXPECT_NEAR(pole.B, -kPi / 2, 1e-12);
    EXPECT_NEAR(pole.H, 0.0, 1e-6);

    BLH west;
    west = XYZ(-6378137.0, 0, 0);
    EXPECT_DOUBLE_EQ(west.L, kPi);
    EXPECT_NEAR(west.B, 0.0, 1e-15);
    EXPECT_NEAR(west.H, 0.0, 1e-6);

    // Heights beyond 1e8 m count as 0.
    XYZ far, ground;
    // Exact equality is justified because both heights enter the same computation as 0.
    far = BLH(0.5, 0.5, 2e8);
    ground = BLH(0.5, 0.5, 0.0);
    EXPECT_EQ(far.X, ground.X);
    EXPECT_EQ(far.Z, ground.Z);
}

TEST_F(CurrentSystem, ProjectionOriginMapsToTheFalseOriginPlusTheShift) {
    SYSTEM_PARAMETERS s;
    s.dB0 = Rad(30);
    s.dL0 = Rad(117);
    s.dFalseNorth = 1000;
    s.dFalseEast = 500000;
    SetSystem(s);
    XYH xyh;
    xyh = BLH(Rad(30), Rad(117), 12.5);
    EXPECT_NEAR(xyh.x, 1000.0, 1e-9);
    EXPECT_NEAR(xyh.y, 500000.0, 1e-9);
    EXPECT_EQ(xyh.h, 12.5);

    SetShiftPar(1.5, -2.5, 0.25);
    // The shift is added after the projection, to all three components: 1000 + 1.5, 500000 - 2.5
    // and 12.5 + 0.25.
    xyh = BLH(Rad(30), Rad(117), 12.5);
    EXPECT_NEAR(xyh.x, 1001.5, 1e-9);
    EXPECT_NEAR(xyh.y, 499997.5, 1e-9);
    EXPECT_EQ(xyh.h, 12.75);

    // The oversized height is replaced by 0 before the shift is added, so the shift of 0.25 is all
    // that remains.
    xyh = BLH(Rad(30), Rad(117), 2e8);  // height guard
    EXPECT_EQ(xyh.h, 0.25);
}

TEST_F(CurrentSystem, PlaneToGeodeticUndoesEveryStepOfTheChain) {
    SYSTEM_PARAMETERS s;
    s.dAProj = 6378137.0 + 50.0;
    s.dL0 = Rad(114);
    s.dB0 = Rad(20);
    s.dFalseNorth = 2000;
    s.dK = 0.9999;
    s.bHorAdj = 1;
    s.dOrgx = 2540000;
    s.dOrgy = 480000;
    s.dTransx = 123.4;
    s.dTransy = -56.7;
    s.dCa = 0.75;
    s.dCk = 1.00002;
    s.bVerAdj = 1;
    s.dA0 = 3.2;
    s.dA1 = 1e-5;
    s.dA2 = -2e-5;
    s.dX0 = 2540000;
    s.dY0 = 480000;
    SetSystem(s);
    SetShiftPar(0.3, -0.4, 0.05);
    // Longitudes lie west of, on and east of the central meridian at 114 degrees, so sign errors
    // in the easting cannot hide.
    for (double lonDeg : {112.5, 114.0, 115.7}) {
        const BLH in(Rad(22.9), Rad(lonDeg), 31.0);
        XYH xyh;
        xyh = in;
        BLH out;
        out = xyh;
        EXPECT_NEAR(out.B, in.B, 2e-11) << lonDeg;
        EXPECT_NEAR(out.L, in.L, 2e-11) << lonDeg;
        EXPECT_NEAR(out.H, in.H, 1e-9) << lonDeg;
    }
}

TEST_F(CurrentSystem, PlaneAdjustmentForwardAndInverse) {
    SYSTEM_PARAMETERS s;
    s.bHorAdj = 1;
    s.dTransx = 10;
    s.dTransy = -5;
    SetSystem(s);
    double x = 100, y = 200;
    vXY2XY1(x, y, &x, &y, 1);  // outputs may be the inputs
    EXPECT_DOUBLE_EQ(x, 110);
    EXPECT_DOUBLE_EQ(y, 195);
    // A last argument of 0 selects the inverse, so the translation is subtracted: 100 - 10 and 200
    // + 5.
    vXY2XY1(100, 200, &x, &y, 0);
    EXPECT_DOUBLE_EQ(x, 90);
    EXPECT_DOUBLE_EQ(y, 205);

    s.dOrgx = 1000;
    s.dOrgy = 2000;
    s.dCa = 90;
    s.dCk = 2;
    SetSystem(s);
    // The angle is in degrees and turns about the origin before the translation is added. The
    // offset (1, 0) becomes (0, 2), giving 1000 + 0 + 10 and 2000 + 2 - 5.
    vXY2XY1(1001, 2000, &x, &y, 1);  // one metre north turns a quarter east and doubles
    EXPECT_NEAR(x, 1010, 1e-9);
    EXPECT_NEAR(y, 1997, 1e-9);
    vXY2XY1(x, y, &x, &y, 0);
    EXPECT_NEAR(x, 1001, 1e-9);
    EXPECT_NEAR(y, 2000, 1e-9);

    s.dA0 = 1;
    s.dA1 = 0.001;
    s.dA2 = -0.002;
    s.dX0 = 1000;
    s.dY0 = 2000;
    SetSystem(s);
    // The correction is a tilted plane about (dX0, dY0): 1 + 0.001 * 100 - 0.002 * 50. Nothing in
    // this test raises bVerAdj, so XY2H evaluates the plane without that flag.
    EXPECT_DOUBLE_EQ(XY2H(1100, 2050), 1 + 0.1 - 0.1);
}

TEST_F(CurrentSystem, SevenParameterTransformation) {
    SYSTEM_PARAMETERS s;
    SetSystem(s);
    XYZ p(-2148744.0, 4426641.0, 4044656.0);
    const XYZ start = p;
    // In mode 0 the conversion reports false and leaves the point untouched, and the inverse does
    // nothing either.
    EXPECT_FALSE(p.bConvert());
    EXPECT_EQ(p.X, start.X);
    p.InConvert();
    EXPECT_EQ(p.Y, start.Y);

    s.uSevenPar = 1;
    s.dDx = 100;
    s.dDy = -50;
    s.dDz = 25;
    s.dRx = 1e-5;  // ignored in mode 1
    s.dM = 20;
    SetSystem(s);
    EXPECT_TRUE(p.bConvert());
    // Mode 1 is translation only. Had the scale of 20 been applied, X would be a further 43 m
    // away.
    EXPECT_DOUBLE_EQ(p.X, start.X + 100);
    EXPECT_DOUBLE_EQ(p.Y, start.Y - 50);
    EXPECT_DOUBLE_EQ(p.Z, start.Z + 25);

    s.uSevenPar = 2;
    // The factor is one arc second in radians, so the record holds rotations in radians, here 1.2,
    // -0.8 and 2.5 seconds.
    s.dRx = 4.848136811095274e-6 * 1.2;
    s.dRy = -4.848136811095274e-6 * 0.8;
    s.dRz = 4.848136811095274e-6 * 2.5;
    SetSystem(s);
    p = start;
    ASSERT_TRUE(p.bConvert());
    // The scale is given in parts per million, so 20 becomes 1.00002.
    const double k = 1 + 20e-6;
    EXPECT_NEAR(p.X, 100 + k * start.X + s.dRz * start.Y - s.dRy * start.Z, 1e-6);
    // The inverse has to solve the transformation. Negating the scale would by itself leave 20e-6
    // squared times 2148744, about 0.9 mm, against a tolerance of 0.001 mm.
    p.InConvert();
    EXPECT_NEAR(p.X, start.X, 1e-6);
    EXPECT_NEAR(p.Y, start.Y, 1e-6);
    EXPECT_NEAR(p.Z, start.Z, 1e-6);
}

TEST_F(CurrentSystem, StationFrameAndRangeAzimuthElevation) {
    SetSystem(SYSTEM_PARAMETERS());
    XYZ here;
    here = BLH(Rad(30), Rad(120), 0);
    XYZ north, east, up;
    north = BLH(Rad(30.001), Rad(120), 0);
    east = BLH(Rad(30), Rad(120.001), 0);
    up = BLH(Rad(30), Rad(120), 100);
    // The station frame has X to the north, Y to the east and Z up. A thousandth of a degree of
    // latitude is about 111 m.
    const XYZ n = here.ConvertToStationSystem(north);
    EXPECT_GT(n.X, 110.0);
    EXPECT_NEAR(n.Y, 0.0, 1e-6);
    const XYZ e = here.ConvertToStationSystem(east);
    EXPECT_GT(e.Y, 90.0);
    // A parallel curves away from the straight east axis, by roughly 0.4 mm over this distance, so
    // the north component is not exactly zero and needs the wider tolerance.
    EXPECT_NEAR(e.X, 0.0, 0.01);
    const XYZ u = here.ConvertToStationSystem(up);
    EXPECT_NEAR(u.Z, 100.0, 1e-6);

    RAET rae;
    // The horizontal distance is 5 and the height 5, so elevation is 45 degrees. Azimuth is in
    // radians, counted from X towards Y.
    rae = XYZ(3, 4, 5);
    EXPECT_DOUBLE_EQ(rae.dRange, std::sqrt(50.0));
    EXPECT_DOUBLE_EQ(rae.dAzimuth, std::atan2(4.0, 3.0));
    EXPECT_DOUBLE_EQ(rae.dElevation, std::atan(1.0));
    rae = XYZ(-1, 0, 0);
    EXPECT_DOUBLE_EQ(rae.dAzimuth, kPi);
}

TEST_F(CurrentSystem, ComparisonTolerancesAndArithmetic) {
    EXPECT_TRUE(XYZ(1, 2, 3) == XYZ(1.0009, 2, 3));
    // A difference of exactly 0.001 already counts as unequal. Starting from 0 keeps that
    // difference free of rounding; 1.001 - 1 would come out slightly below 0.001.
    EXPECT_FALSE(XYZ(0, 2, 3) == XYZ(0.001, 2, 3));
    EXPECT_TRUE(XYZ(1, 2, 0) != XYZ(1, 2, -0.001));
    EXPECT_FALSE(XYZ(1, 2, 0) != XYZ(1, 2, -0.0009));
    EXPECT_TRUE(XYZ(5, 5.0005, 4.9995) == 5.0);
    EXPECT_FALSE(XYH(1, 2, 3) != XYH(1, 2.0009, 3));
    EXPECT_TRUE(XYH(1, 0, 3) != XYH(1, 0.001, 3));
    EXPECT_TRUE(BLH(2, 2, 2) == 2.0);
    // Angles need a much tighter tolerance than metres, since 1e-7 rad is already about 0.6 m on
    // the ground.
    EXPECT_FALSE(BLH(2, 2, 2.0000001) == 2.0);

    EXPECT_DOUBLE_EQ(XYZ(1, 2, 3) * XYZ(4, 5, 6), 32.0);
    EXPECT_DOUBLE_EQ(XYZ(2, 3, 6).dis(), 7.0);
    BLH b(3, 6, 9);
    b / 3;  // divides in place
    EXPECT_EQ(b.L, 2.0);

    XYHPT pt;
    pt = XYH(1, 2, 3);
    pt.strName = "P1";
    XYHNC nc;
    nc.strCode = "kept";
    nc.crColor = 0x123456;
    // Assigning the named point takes over its name and coordinates and resets the colour, but the
    // code text of the target survives.
    nc = pt;
    EXPECT_EQ(nc.strName, "P1");
    EXPECT_EQ(nc.strCode, "kept");
    EXPECT_EQ(nc.crColor, 0x00FF0000u);
    XYH plain;
    plain = pt;
    EXPECT_EQ(plain.y, 2.0);
}

// ----------------------------------------------------------------- angles and their texts

TEST(AngleText, SexagesimalSplitCutsTheSeconds) {
    DMS d;
    // Sign is held apart from the magnitude, because a degree field of 0 could not carry it.
    d = -Rad(0.5);
    EXPECT_EQ(d.nDeg, 0);
    EXPECT_EQ(d.nMin, 30);
    EXPECT_EQ(d.dSec, 0.0);
    EXPECT_EQ(d.bNeg, 1);

    // Seconds are cut after five decimals: 10.123456 becomes 10.12345, where rounding would give
    // 10.12346. The conversion back to radians uses the cut value.
    d = Rad(10 + 20 / 60.0 + 10.123456 / 3600.0);
    EXPECT_EQ(d.nDeg, 10);
    EXPECT_EQ(d.nMin, 20);
    EXPECT_NEAR(d.dSec, 10.12345, 1e-9);
    EXPECT_EQ(d.bNeg, 0);
    EXPECT_EQ(d.strOut(0), "10:20:10.12345");
    EXPECT_NEAR(d.dRadian(), Rad(10 + 20 / 60.0 + 10.12345 / 3600.0), 1e-15);

    DMS w;
    w = -Rad(30.5);
    EXPECT_EQ(w.strOut(1), "390:30:00.00000");  // mode 1 adds 360 to a negative angle
    // Printing in mode 1 changes the object itself, which is why mode 2 below starts from a fresh
    // one.
    EXPECT_EQ(w.nDeg, 390);
    DMS v;
    v = -Rad(30.5);
    // Mode 2 adds 180 to the magnitude, 180 + 30.5, yet the value still converts to a negative
    // angle.
    EXPECT_EQ(v.strOut(2), "210:30:00.00000");
    EXPECT_LT(v.dRadian(), 0.0);
}

TEST(AngleText, AngleValueFormats) {
    const double angle = Rad(30 + 59 / 60.0 + 59.6 / 3600.0);
    struct Case {
        int n;
        const char* text;
    };
    const B_L value(angle);
    // The count selects decimals of the seconds and stops at five. Rounding does not carry, so
    // 59.6 prints as 60 with the minute left at 59. Negative counts cut to degrees, or degrees and
    // minutes. The literal is split before 59 because those digits would otherwise be read as part
    // of the hex escape.
    for (const Case& c : {Case{0, " 30:59:60"}, Case{1, " 30:59:59.6"}, Case{2, " 30:59:59.60"},
                          Case{3, " 30:59:59.600"}, Case{4, " 30:59:59.6000"},
                          Case{5, " 30:59:59.60000"}, Case{9, " 30:59:59.60000"},
                          Case{-1, "30\xC2\xB0"}, Case{-2, "30\xC2\xB0" "59\xE2\x80\xB2"}})
        EXPECT_EQ(value.strOut(c.n), c.text) << c.n;

    // Zero falls on the south side, as only a value above zero gets N. The letter replaces the
    // minus sign.
    EXPECT_EQ(LATITUDE(0.0).strOut(0), "  0:00:00S");
    EXPECT_EQ(LATITUDE(Rad(45)).strOut(0), " 45:00:00N");
    EXPECT_EQ(LATITUDE(-Rad(45)).strOut(0), " 45:00:00S");
    EXPECT_EQ(LONGITUDE(Rad(120.5)).strOut(1), "120:30:00.0E");
    EXPECT_EQ(LONGITUDE(-Rad(120.5)).strOut(1), "120:30:00.0W");
    // Calling through the base reference still has to append the longitude letter, so strOut must
    // stay virtual.
    const B_L& polymorphic = LONGITUDE(Rad(1));
    EXPECT_EQ(polymorphic.strOut(0), "  1:00:00E");
}

TEST(AngleText, ParsingAngleTexts) {
    struct Case {
        const char* text;
        int ok, deg, min;
        double sec;
        int neg;
    };
    // A minute or second of 60 or more is dropped to 0 without failing the parse. A trailing W
    // negates the angle just as a leading minus does.
    for (const Case& c : {Case{"30:61:00", 1, 30, 0, 0, 0}, Case{"-0:30:00", 1, 0, 30, 0, 1},
                          Case{"120:30:15.5", 1, 120, 30, 15.5, 0},
                          Case{"30:20:60", 1, 30, 20, 0, 0}, Case{"45:10:20W", 1, 45, 10, 20, 1},
                          Case{"-12", 1, 12, 0, 0, 1}, Case{"", 0, 0, 0, 0, 0},
                          Case{"abc", 0, 0, 0, 0, 0}}) {
        DMS d;
        // The odd starting value shows that even a failed parse resets the fields to 0.
        d.nDeg = 99;
        EXPECT_EQ(d.iGet(c.text), c.ok) << c.text;
        EXPECT_EQ(d.nDeg, c.deg) << c.text;
        EXPECT_EQ(d.nMin, c.min) << c.text;
        EXPECT_DOUBLE_EQ(d.dSec, c.sec) << c.text;
        if (c.ok) {
            EXPECT_EQ(d.bNeg, c.neg) << c.text;
        }
    }

    LATITUDE lat;
    EXPECT_DOUBLE_EQ(lat.dGet("30:00:00S"), -Rad(30));
    EXPECT_DOUBLE_EQ(lat.dGet("-30:00:00"), -Rad(30));
    // On bad text dGet returns 0, whereas iGet reports 0 and keeps the stored value.
    EXPECT_EQ(lat.dGet("north"), 0.0);
    lat = Rad(10);
    EXPECT_EQ(lat.iGet("x"), 0);
    EXPECT_DOUBLE_EQ(lat.m_dValue, Rad(10));  // unchanged
    EXPECT_EQ(lat.iGet("31:30:00"), 1);
    EXPECT_DOUBLE_EQ(lat.m_dValue, Rad(31.5));
    LONGITUDE lon;
    EXPECT_DOUBLE_EQ(lon.dGet("122:30:00W"), -Rad(122.5));
}

TEST_F(CurrentSystem, TimeZoneForms) {
    struct Case {
        const char* text;
        float zone;
        const char* index;
        LONG seconds;
    };
    // The sign applies to the minutes as well: -3:30 is -3.5 hours, or -12600 seconds, not -2.5.
    // These fractions are exact in a float, so plain equality works.
    for (const Case& c : {Case{"5:30", 5.5f, "5:30", 19800}, Case{"-3:30", -3.5f, "-3:30", -12600},
                          Case{"8", 8.0f, "8:00", 28800}, Case{"-10", -10.0f, "-10:00", -36000},
                          Case{"9:45", 9.75f, "9:45", 35100}}) {
        vSetTimeZoneIndex(c.text);
        EXPECT_EQ(fGetTimeZone(), c.zone) << c.text;
        EXPECT_EQ(strGetTimeZoneIndex(), c.index) << c.text;
        EXPECT_EQ(lngGetTimeZoneSec(), c.seconds) << c.text;
    }
    vSetTimeZone(2.0f);
    vSetTimeZoneIndex("x:30");  // the hour field does not parse: unchanged
    EXPECT_EQ(fGetTimeZone(), 2.0f);
    // The cast selects the char overload. Reading back as char cuts towards zero, so -7.9 gives -7
    // and not -8.
    vSetTimeZone(static_cast<char>(-7));
    EXPECT_EQ(fGetTimeZone(), -7.0f);
    vSetTimeZone(-7.9f);
    EXPECT_EQ(chGetTimeZone(), -7);
}

TEST(CalendarTime, GpsWeekAndSecondsAndTimeOfDay) {
    const HMS epoch(0, 0.0);
    EXPECT_EQ(epoch.nYear, 1980);
    EXPECT_EQ(epoch.nMonth, 1);
    EXPECT_EQ(epoch.nDay, 6);
    EXPECT_EQ(epoch.nHour, 0);

    // Week 1042 starts on Sunday 1999-12-26; 8 days 03:04:05.25 later crosses the year.
    const HMS t(1042, 8 * 86400 + 3 * 3600 + 4 * 60 + 5.25);
    EXPECT_EQ(t.nYear, 2000);
    EXPECT_EQ(t.nMonth, 1);
    EXPECT_EQ(t.nDay, 3);
    EXPECT_EQ(t.nHour, 3);
    EXPECT_EQ(t.nMinute, 4);
    EXPECT_DOUBLE_EQ(t.dSecond, 5.25);

    const HMS april(1525, 3 * 86400.0);  // week 1525 starts on 2009-03-29
    EXPECT_EQ(april.nMonth, 4);
    EXPECT_EQ(april.nDay, 1);

    // A single argument is the time of day, and the date stays at the epoch day, the 6th. Printing
    // cuts 7.9 seconds to 07 and pads the hour with a blank.
    HMS clock(13 * 3600 + 5 * 60 + 7.9);
    EXPECT_EQ(clock.strPrint(), "13:05:07");
    EXPECT_EQ(clock.nDay, 6);
    clock = 9 * 3600 + 1.0;
    EXPECT_EQ(clock.strPrint(), " 9:00:01");
}

}  // namespace
