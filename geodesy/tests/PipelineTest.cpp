/*
 * Exercises the conversions between WGS-84 positions and the local plane grid, together with the
 * antenna height step and the plain angle and distance helpers. The conversion functions take no
 * system argument: they work from library-wide state, so a test installs a system with SetSystem,
 * and where needed a plane shift with SetShiftPar, before it converts. Most checks go out and
 * back, or reach one grid point by two routes and compare. The helpers at the end are checked
 * against hand-made triangles.
 */
#include "AntType.h"
#include "Convert.h"
#include "CurrentSystem.h"
#include "GeodesyStateGuard.h"
#include "Pipeline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace geodesy_test;

namespace {

class Pipeline : public GeodesyStateTest {
protected:
    // A Beijing-54-like local system: Krassovsky ellipsoid, 117E, with or without a datum shift.
    static SYSTEM_PARAMETERS LocalSystem(BYTE sevenMode) {
        SYSTEM_PARAMETERS s;
        s.dA = s.dAProj = 6378245.0;
        s.dF = 1 / 298.3;
        s.dL0 = Rad(117);
        // The shift figures below are filled in for mode 0 too, so this byte alone decides whether
        // they count.
        s.uSevenPar = sevenMode;
        s.dDx = -12.3;
        s.dDy = 130.4;
        s.dDz = 60.8;
        // The factor is one arc-second in radians, so 1.2 seconds becomes about 5.8e-6.
        s.dRx = 1.2 * 4.848136811095274e-6;
        s.dRy = -0.7 * 4.848136811095274e-6;
        s.dRz = 2.1 * 4.848136811095274e-6;
        s.dM = 3.5;
        return s;
    }
};

TEST_F(Pipeline, WgsToPlaneAndBackWithAndWithoutADatumShift) {
    const BLH p(Rad(31.234567), Rad(117.654321), 34.5);
    for (BYTE mode : {BYTE(0), BYTE(1), BYTE(2)}) {
        SetSystem(LocalSystem(mode));
        SetShiftPar(1.0, 2.0, 3.0);
        const XYH grid = BLH842XYH(p, 0, 1);
        const BLH back = XYH2BLH84(grid, 0, 1);
        EXPECT_NEAR(back.B, p.B, 1e-10) << int(mode);
        EXPECT_NEAR(back.L, p.L, 1e-10) << int(mode);
        EXPECT_NEAR(back.H, p.H, 1e-4) << int(mode);
        // The same point enters as geocentric X, Y, Z and must reach the same grid position, so
        // the two entry routes agree in all three modes.
        const XYH viaXyz = XYZ842XYH([&] {
            CConvert wgs;
            XYZ xyz;
            wgs.BLHtoXYZ(p.B, p.L, p.H, &xyz.X, &xyz.Y, &xyz.Z, false);
            return xyz;
        }(), 1, 1);
        EXPECT_NEAR(viaXyz.x, grid.x, 1e-6);
        EXPECT_NEAR(viaXyz.y, grid.y, 1e-6);
    }
}

TEST_F(Pipeline, ShiftCanBeLeftOutAndIsPutBack) {
    SetSystem(LocalSystem(2));
    SetShiftPar(10.0, -20.0, 0.5);
    const BLH p(Rad(30.5), Rad(116.5), 12.0);
    const XYH with = BLH842XYH(p, 0, 1);
    const XYH without = BLH842XYH(p, 1, 0);
    EXPECT_NEAR(with.x - without.x, 10.0, 1e-9);
    EXPECT_NEAR(with.y - without.y, -20.0, 1e-9);
    EXPECT_NEAR(with.h - without.h, 0.5, 1e-9);
    // Compared exactly: the call that left the shift out must leave the stored value untouched for
    // later calls.
    EXPECT_EQ(GetShiftPar().x, 10.0);

    const XYH grid(3380000.0, 452000.0, 15.0);
    const BLH a = XYH2BLH84(grid, 0, 0);
    EXPECT_EQ(GetShiftPar().y, -20.0);
    // Adding the shift by hand (3380010, 451980, 15.5) and letting the call remove it must equal
    // reading the bare grid point with the shift left out.
    const BLH b = XYH2BLH84(XYH(grid.x + 10.0, grid.y - 20.0, grid.h + 0.5), 0, 1);
    EXPECT_NEAR(a.B, b.B, 1e-12);
    EXPECT_NEAR(a.L, b.L, 1e-12);
    EXPECT_NEAR(a.H, b.H, 1e-6);
    EXPECT_EQ(GetShiftPar().h, 0.5);
}

TEST_F(Pipeline, DirectToLocalTakesWgsCoordinatesAsLocal) {
    SetSystem(LocalSystem(0));
    const BLH p(Rad(30.5), Rad(116.5), 12.0);
    const XYH reread = BLH842XYH(p, 1, 1);
    vSetDir(CString("DIR2LOC"));
    const XYH direct = BLH842XYH(p, 1, 1);
    XYH expected;
    expected = p;
    EXPECT_NEAR(direct.x, expected.x, 1e-9);
    EXPECT_NEAR(direct.y, expected.y, 1e-9);
    // Without the flag the WGS-84 point is re-read on the Krassovsky ellipsoid: a different place.
    EXPECT_GT(std::hypot(direct.x - reread.x, direct.y - reread.y), 1.0);
    const BLH back = XYH2BLH84(direct, 1, 1);
    EXPECT_NEAR(back.B, p.B, 1e-11);
    EXPECT_NEAR(back.L, p.L, 1e-11);

    // The ellipsoid step with corrections off reinstalls the system, which applies the rule again.
    SetSystem(LocalSystem(2));
    // The flag is set by hand against a system that has a datum shift; the converted point is
    // ignored, only the cleared flag matters.
    vSetDir(1);
    XYZ842XYH(XYZ(-2148744.0, 4426641.0, 4044656.0), 0, 1);
    EXPECT_EQ(bGetDir(), 0);
}

TEST_F(Pipeline, AntennaHeightMovesAlongTheLocalNormal) {
    SetSystem(LocalSystem(2));
    const BLH p(Rad(31.2), Rad(117.3), 20.0);
    // g_Antenna is shared by the whole program, so it is put back at the end; a failed EXPECT does
    // not stop the test before that.
    const CAntType saved = g_Antenna;
    g_Antenna.vInit();
    const BLH same = blh84AndAnt2blh84(p, 1);
    EXPECT_NEAR(same.B, p.B, 1e-11);
    EXPECT_NEAR(same.H, p.H, 1e-5);

    g_Antenna.vSetAntHeight(1.8, 2);
    const BLH up = blh84AndAnt2blh84(p, 1);
    EXPECT_NEAR(up.H - p.H, 1.8, 1e-4);  // the two ellipsoid normals differ by arc-seconds
    EXPECT_NEAR(up.B, p.B, 1e-8);
    const BLH back = blh84AndAnt2blh84(up, 0);
    EXPECT_NEAR(back.B, p.B, 1e-11);
    EXPECT_NEAR(back.L, p.L, 1e-11);
    EXPECT_NEAR(back.H, p.H, 1e-5);
    g_Antenna = saved;
}

TEST_F(Pipeline, AnglesAzimuthsAndDistances) {
    struct Case {
        double dx, dy, angle;
    };
    // Angles run from +x towards +y, so (0, 5) gives a quarter turn. The first case has both
    // offsets tiny and gives 0, not the 7/4 pi of its direction.
    for (const Case& c : {Case{0.0005, -0.0005, 0.0}, Case{0, 5, kPi / 2}, Case{0, -5, 3 * kPi / 2},
                          Case{-5, 0, kPi}, Case{1, 1, kPi / 4}, Case{-1, -1, 5 * kPi / 4},
                          Case{1, -1, 7 * kPi / 4}})
        EXPECT_NEAR(dGetAngle(c.dx, c.dy), c.angle, 1e-14) << c.dx << "," << c.dy;
    // A tiny negative dy beside a large dx stays unwrapped, at about -1e-4; vGetAzimuth below
    // brings the same offsets to just under a full turn.
    EXPECT_LT(dGetAngle(5, -0.0005), 0.0);

    double az, el, slope, horizontal;
    vGetAzimuth(XYH(0, 0, 0), XYH(5, -0.0005, 0), &az, &el, &slope, &horizontal);
    EXPECT_GT(az, 2 * kPi - 1e-3);
    EXPECT_LT(az, 2 * kPi);
    EXPECT_EQ(el, 0.0);
    // Offsets 3, 4 and 12 give a horizontal distance of 5 and a slope distance of 13.
    vGetAzimuth(XYH(10, 10, 1), XYH(13, 14, 13), &az, &el, &slope, &horizontal);
    EXPECT_DOUBLE_EQ(slope, 13.0);
    EXPECT_DOUBLE_EQ(horizontal, 5.0);
    EXPECT_NEAR(el, std::atan2(12.0, 5.0), 1e-15);
    EXPECT_NEAR(az, std::atan(4.0 / 3.0), 1e-15);

    EXPECT_DOUBLE_EQ(dGetDistance(XYH(1, 2, 3), XYH(4, 6, 15)), 13.0);
    EXPECT_DOUBLE_EQ(dGetDistance(CPoint(1, 1), CPoint(4, 5)), 5.0);

    SetSystem(LocalSystem(1));
    const BLH p(Rad(30.5), Rad(116.5), 12.0), q(Rad(30.51), Rad(116.52), 20.0);
    const XYH pg = BLH842XYH(p, 1, 1), qg = BLH842XYH(q, 1, 1);
    // Geographic arguments are measured in the plane grid, not along the ellipsoid, and dDis2Pt
    // also accepts one point of each sort.
    EXPECT_DOUBLE_EQ(dGetDistance(p, q), dGetDistance(pg, qg));
    EXPECT_DOUBLE_EQ(dDis2Pt(p, q), dGetDistance(pg, qg));
    EXPECT_DOUBLE_EQ(dDis2Pt(pg, q), dGetDistance(pg, qg));
    EXPECT_NEAR(dGetDistance(p, q), 2216.0, 5.0);
}

}  // namespace
