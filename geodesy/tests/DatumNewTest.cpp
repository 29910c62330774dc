// The new-style coordinate system: projection selection, setters, copying, plane adjustment,
// height fit, grid and earth-centred conversions, and its use by the value types once registered.
#include "DatumNew.h"

#include "CurrentSystem.h"
#include "GaussDatum.h"
#include "GeodesyStateGuard.h"
#include "TranMercDatum.h"
#include "UpsDatum.h"
#include "UtmDatum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using geodesy_test::GeodesyStateTest;
using geodesy_test::kPi;
using geodesy_test::Rad;

namespace {

// Equatorial radius in metres of the ellipsoid a new system starts with, so a point at this
// distance on the X or Y axis lies on the surface and has height 0.
constexpr double kA = 6378137.0;

// The last two tests register a local system, switch new-style mode on and, in one case, set the
// grid shift. Their bodies do not undo any of this, so restoring that process-wide state is left
// to the base fixture.
class DatumNewTest : public GeodesyStateTest {};

TEST_F(DatumNewTest, NewSystemConvertsWithDefaultTransverseMercator) {
    CDatumNew d;
    ASSERT_NE(d.m_pDatum, nullptr);
    EXPECT_EQ(d.m_pDatum->m_byKind, KIND_TRANMERC);
    EXPECT_EQ(d.m_uSevenPar, 0);
    EXPECT_EQ(d.m_bHorAdj, 0);
    EXPECT_EQ(d.m_bVerAdj, 0);
    EXPECT_EQ(d.m_dCk, 1.0);

    // Starting from -1 shows that the zeros checked below were really written and are not
    // leftovers.
    double x = -1, y = -1, h = -1;
    EXPECT_TRUE(d.BLH2XYH(0.0, 0.0, 5.0, x, y, h));
    EXPECT_DOUBLE_EQ(x, 0.0);
    EXPECT_DOUBLE_EQ(y, 0.0);
    EXPECT_DOUBLE_EQ(h, 5.0);

    // Away from the origin the grid position agrees with the projection object itself.
    double e = 0, n = 0;
    ASSERT_EQ(d.m_pDatum->LocBL2XY(Rad(30), Rad(2), &e, &n), 0);
    EXPECT_TRUE(d.BLH2XYH(Rad(30), Rad(2), 12.0, x, y, h));
    // Grid x is the northing and y the easting, while LocBL2XY returns the easting first, hence
    // the crossed comparison. Equality is exact because both adjustments are off in a new system
    // and nothing may be added to the projection's result.
    EXPECT_EQ(x, n);
    EXPECT_EQ(y, e);
}

TEST_F(DatumNewTest, SelectionCodesCreateTheirClassesAndKeepTheAdjustments) {
    const struct {
        int code;
        BYTE kind;
    } table[] = {{0, KIND_ORTHOGR}, {1, KIND_MERCATOR}, {2, KIND_TRANMERC}, {3, KIND_UTM},   {4, KIND_LAMBERT1},
                 {5, KIND_LAMBERT2}, {6, KIND_OMERC},   {7, KIND_ALBERS},   {8, KIND_CASSINI}, {9, KIND_NZMG},
                 {10, KIND_BNG},     {11, KIND_UPS},    {12, KIND_UPS},     {13, KIND_GAUSS}};
    CDatumNew d;
    // The three adjustments are set once, before the loop, so they must survive all fourteen
    // projection changes. Nearly all values differ, so a field filled from the wrong argument
    // shows up in the checks at the end.
    d.vSetSevenPar(2, 1, 2, 3, 4, 5, 6, 7);
    d.vSetFourParamter1(1, 10, 20, 30, 40, 0.5, 1.1);
    d.vSetNihePar({1.5, 0.001, 0.002, 100, 200});
    for (const auto& row : table) {
        d.vSetNewDatum(row.code);
        ASSERT_NE(d.m_pDatum, nullptr) << row.code;
        EXPECT_EQ(d.m_pDatum->m_byKind, row.kind) << row.code;
    }
    // Codes 11 and 12 give the same kind, so the table cannot tell them apart; the hemisphere is
    // what separates them.
    d.vSetNewDatum(11);
    char hemisphere = 0;
    static_cast<CUpsDatum*>(d.m_pDatum)->vGetHemisphere(&hemisphere);
    EXPECT_EQ(hemisphere, 'N');
    d.vSetNewDatum(12);
    static_cast<CUpsDatum*>(d.m_pDatum)->vGetHemisphere(&hemisphere);
    EXPECT_EQ(hemisphere, 'S');

    EXPECT_EQ(d.m_uSevenPar, 2);
    EXPECT_EQ(d.m_dEz, 6);
    EXPECT_EQ(d.m_bHorAdj, 1);
    EXPECT_EQ(d.m_dTransy, 40);
    EXPECT_EQ(d.m_bVerAdj, 1);
    EXPECT_EQ(d.m_dY0, 200);

    // Codes on either side of the valid range 0 to 13 drop the projection and leave a null
    // pointer. The second pass also covers a change that starts from a system already without one.
    for (int code : {14, -1}) {
        d.vSetNewDatum(code);
        EXPECT_EQ(d.m_pDatum, nullptr) << code;
    }
}

TEST_F(DatumNewTest, PlaneAdjustmentForwardAndBackward) {
    CDatumNew d;
    // The angle goes in as radians and is stored in degrees, so pi/2 becomes 90. The arguments
    // before it are the on flag, the origin x and y and the shift x and y; the scale comes last.
    d.vSetFourParamter1(1, 0, 0, 0, 0, kPi / 2, 2.0);
    EXPECT_DOUBLE_EQ(d.m_dCa, 90.0);
    double x = 0, y = 0;
    // The last argument picks the direction. Forward, (1, 0) is turned by 90 degrees and doubled
    // to (0, 2); backward, (0, 2) is halved and turned back to (1, 0).
    d.vXY2XY1(1.0, 0.0, &x, &y, 1);
    EXPECT_NEAR(x, 0.0, 1e-15);
    EXPECT_NEAR(y, 2.0, 1e-15);
    d.vXY2XY1(0.0, 2.0, &x, &y, 0);
    EXPECT_NEAR(x, 1.0, 1e-15);
    EXPECT_NEAR(y, 0.0, 1e-15);

    // With an origin and a shift the backward adjustment undoes the forward one.
    d.vSetFourParamter1(1, 3.4e6, 5.1e5, -12.5, 7.25, 0.0123, 1.00002);
    double bx = 0, by = 0;
    d.vXY2XY1(3401234.5, 512345.6, &x, &y, 1);
    d.vXY2XY1(x, y, &bx, &by, 0);
    EXPECT_NEAR(bx, 3401234.5, 1e-8);
    EXPECT_NEAR(by, 512345.6, 1e-8);

    // With the flag at 0 the point passes through untouched, although the stored scale of 6 and
    // the shifts would move it far away.
    d.vSetFourParamter1(0, 1, 2, 3, 4, 5, 6);
    d.vXY2XY1(7.0, 8.0, &x, &y, 1);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
}

TEST_F(DatumNewTest, HeightFitAddsAndRemovesTheSameAmount) {
    CDatumNew d;
    // The correction is A0 + A1 * (x - X0) + A2 * (y - Y0), here 1 + 0.001 * (x - 1000). At 20
    // degrees north x is about 2.2 million metres, so the height rises by roughly 2.2 km and a
    // lost or doubled correction cannot hide in the tolerance.
    d.vSetNihePar({1.0, 0.001, 0.0, 1000.0, 0.0});
    EXPECT_EQ(d.m_bVerAdj, 1);
    double x = 0, y = 0, h = 0;
    ASSERT_TRUE(d.BLH2XYH(Rad(20), Rad(1), 50.0, x, y, h));
    EXPECT_NEAR(h, 50.0 + 1.0 + 0.001 * (x - 1000.0), 1e-9);
    double B = 0, L = 0, H = 0;
    // The way back evaluates the fit at the same grid x and y, so it takes off exactly what the
    // forward conversion added.
    ASSERT_TRUE(d.XYH2BLH(x, y, h, B, L, H));
    EXPECT_NEAR(H, 50.0, 1e-9);
    EXPECT_NEAR(B, Rad(20), 1e-10);
    EXPECT_NEAR(L, Rad(1), 1e-10);

    // Clearing resets the coefficients and the origin as well as the flag, so switching the fit on
    // again later would not bring old values back.
    d.vClearNihePar();
    EXPECT_EQ(d.m_bVerAdj, 0);
    EXPECT_EQ(d.m_dA0, 0.0);
    EXPECT_EQ(d.m_dX0, 0.0);
    EXPECT_EQ(d.XY2H(5, 5), 0.0);
}

TEST_F(DatumNewTest, GridRoundTripWithPlaneAdjustmentAndHeightFit) {
    CDatumNew d;
    d.vSetNewDatum(13);
    static_cast<CGaussDatum*>(d.m_pDatum)->Set_Gauss_Parameters(0, Rad(114), 500000, 0, 1);
    // With both adjustments on, their order matters. The plane adjustment moves the point by some
    // 15 m in x and 8 m in y; with slopes of 1e-5 and -2e-5, fitting the height on the wrong side
    // of that move would change it by a few tenths of a millimetre, far above the 1e-8 allowed
    // below.
    d.vSetFourParamter1(1, 2500000, 500000, 15.3, -8.1, 1e-4, 1.00003);
    d.vSetNihePar({-3.2, 1e-5, -2e-5, 2500000, 500000});
    double x = 0, y = 0, h = 0, B = 0, L = 0, H = 0;
    ASSERT_TRUE(d.BLH2XYH(Rad(22.5), Rad(114.2), 30.0, x, y, h));
    ASSERT_TRUE(d.XYH2BLH(x, y, h, B, L, H));
    EXPECT_NEAR(B, Rad(22.5), 1e-10);
    EXPECT_NEAR(L, Rad(114.2), 1e-10);
    EXPECT_NEAR(H, 30.0, 1e-8);
}

TEST_F(DatumNewTest, InverseOfTheDatumShift) {
    CDatumNew d;
    d.vSetSevenPar(2, 10, -20, 30, 1.5, -2, 3, 10);
    d.Inverse();
    EXPECT_EQ(d.m_uSevenPar, 2);
    EXPECT_EQ(d.m_dDx, -10);
    EXPECT_EQ(d.m_dEy, 2);
    // The scale is inverted as a factor, not by changing its sign: 1 / (1 + 10e-6) - 1 is
    // -9.9999000009999 ppm. A plain -10 would be off by 1e-4 and fail here, though two sign
    // changes would still pass the second half of the test.
    EXPECT_NEAR(d.m_dK, -9.9999000009999, 1e-9);
    d.Inverse();
    EXPECT_EQ(d.m_dDx, 10);
    EXPECT_EQ(d.m_dEz, 3);
    EXPECT_NEAR(d.m_dK, 10.0, 1e-9);

    // In mode 0 there is no shift to invert, so the stored numbers stay as they are, signs
    // included.
    CDatumNew off;
    off.vSetSevenPar(0, 10, 20, 30, 1, 2, 3, 10);
    off.Inverse();
    EXPECT_EQ(off.m_dDx, 10);
    EXPECT_EQ(off.m_dEx, 1);
    EXPECT_EQ(off.m_dK, 10);
}

TEST_F(DatumNewTest, SystemParametersWithAndWithoutAdjustments) {
    CDatumNew d;
    d.vSetSevenPar(2, 1, 2, 3, 1, 2, 3, 4);
    d.vSetFourParamter1(1, 5, 6, 7, 8, kPi / 4, 1.5);
    d.vSetNihePar({9, 10, 11, 12, 13});

    // Argument 0 asks for the system without its adjustments. They come back as neutral values,
    // which means 0 for the sums and angles but 1 for the plane scale, because that one
    // multiplies.
    const SYSTEM_PARAMETERS off = d.GetSystemParameters(0);
    EXPECT_EQ(off.dA, 6378137.0);
    EXPECT_EQ(off.dAProj, 6378137.0);
    EXPECT_EQ(off.dF, 0.0033528106647429845);
    EXPECT_EQ(off.dFalseEast, 500000.0);
    EXPECT_EQ(off.dK, 1.0);
    EXPECT_EQ(off.uSevenPar, 0);
    EXPECT_EQ(off.dDx, 0.0);
    EXPECT_EQ(off.dRz, 0.0);
    EXPECT_EQ(off.dM, 0.0);
    EXPECT_EQ(off.bHorAdj, 0);
    EXPECT_EQ(off.dCa, 0.0);
    EXPECT_EQ(off.dCk, 1.0);
    EXPECT_EQ(off.bVerAdj, 0);
    EXPECT_EQ(off.dY0, 0.0);

    const SYSTEM_PARAMETERS on = d.GetSystemParameters(1);
    EXPECT_EQ(on.uSevenPar, 2);
    EXPECT_EQ(on.dDz, 3.0);
    // Units are mixed on purpose in what comes out: rotations turn from arc-seconds into radians
    // (pi / 648000 for one second), while the seven-parameter scale stays in ppm and the plane
    // angle in degrees.
    EXPECT_EQ(on.dRx, 4.848136811095274e-6);
    EXPECT_EQ(on.dRz, 3 * 4.848136811095274e-6);
    EXPECT_EQ(on.dM, 4.0);
    EXPECT_EQ(on.bHorAdj, 1);
    EXPECT_DOUBLE_EQ(on.dCa, 45.0);
    EXPECT_EQ(on.dCk, 1.5);
    EXPECT_EQ(on.bVerAdj, 1);
    EXPECT_EQ(on.dA0, 9.0);
    EXPECT_EQ(on.dY0, 13.0);
}

TEST_F(DatumNewTest, EarthCentredConversions) {
    CDatumNew d;
    double B = 1, L = 1, H = 1;
    // Each row is an earth-centred point followed by its expected latitude, longitude and height.
    // The negative X axis must give +pi, not -pi, and on the polar axis, where longitude has no
    // meaning, 0 is expected.
    const struct {
        double X, Y, Z, B, L, H;
    } axes[] = {
        {-kA, 0, 0, 0, kPi, 0},
        {0, kA, 0, 0, kPi / 2, 0},
        {0, -kA, 0, 0, -kPi / 2, 0},
        {0, 0, 6356752.314245179 + 10, kPi / 2, 0, 10},  // on the axis: the pole, exactly
        {0, 0, -6356752.314245179, -kPi / 2, 0, 0},
    };
    for (const auto& p : axes) {
        ASSERT_TRUE(d.XYZ2BLH(p.X, p.Y, p.Z, B, L, H));
        EXPECT_NEAR(B, p.B, 1e-12) << p.X << " " << p.Y << " " << p.Z;
        EXPECT_NEAR(L, p.L, 1e-12) << p.X << " " << p.Y << " " << p.Z;
        EXPECT_NEAR(H, p.H, 1e-6) << p.X << " " << p.Y << " " << p.Z;
    }

    // Round trips on WGS-84 and on another ellipsoid of the projection.
    for (double a : {6378137.0, 6378245.0}) {
        // The ellipsoid is changed on the projection object, so the round trip holds on the second
        // pass only if both directions read it from there and not from a WGS-84 constant.
        d.m_pDatum->SetEllipse(a, a == 6378137.0 ? 1 / 298.257223563 : 1 / 298.3);
        for (double lat : {-80.0, -30.0, 0.5, 45.0, 89.0}) {
            double X, Y, Z;
            ASSERT_TRUE(d.BLH2XYZ(Rad(lat), Rad(120), 1234.5, X, Y, Z));
            ASSERT_TRUE(d.XYZ2BLH(X, Y, Z, B, L, H));
            EXPECT_NEAR(B, Rad(lat), 1e-11) << lat;
            EXPECT_NEAR(L, Rad(120), 1e-12) << lat;
            EXPECT_NEAR(H, 1234.5, 1e-4) << lat;
        }
    }

    // Heights beyond 1e8 m or not a number count as 0.
    d.m_pDatum->SetEllipse(6378137.0, 1 / 298.257223563);
    double X0, Y0, Z0, X, Y, Z;
    d.BLH2XYZ(Rad(10), Rad(20), 0.0, X0, Y0, Z0);
    for (double bad : {2e8, -2e8, std::numeric_limits<double>::quiet_NaN()}) {
        d.BLH2XYZ(Rad(10), Rad(20), bad, X, Y, Z);
        // Exact equality shows that a bad height is replaced by 0 and not cut to the limit: 2e8
        // cut to 1e8 would give another X. NaN needs care because an ordinary greater-than
        // comparison with it is false.
        EXPECT_EQ(X, X0);
        EXPECT_EQ(Z, Z0);
    }

    // A position that is not a number ends the iteration instead of spinning.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    d.XYZ2BLH(nan, 1e6, 1e6, B, L, H);
    EXPECT_TRUE(std::isnan(B));
}

TEST_F(DatumNewTest, AssignmentClonesTheProjection) {
    CDatumNew src;
    src.vSetNewDatum(3);
    auto* utm = static_cast<CUtmDatum*>(src.m_pDatum);
    ASSERT_EQ(utm->Set_UTM_Parameters(50, 50, 'S'), 0);
    utm->m_strName = "UTM 50S";
    src.vSetSevenPar(1, -12, 130, 50, 0, 0, 0, 0);
    src.vSetNihePar({1, 2, 3, 4, 5});

    CDatumNew dst;
    dst = src;
    ASSERT_NE(dst.m_pDatum, nullptr);
    ASSERT_NE(dst.m_pDatum, src.m_pDatum);
    // The cast relies on the clone having the source's derived class. A copy made through the base
    // class alone would lose the zone, the override and the hemisphere checked below.
    auto* copy = static_cast<CUtmDatum*>(dst.m_pDatum);
    EXPECT_EQ(copy->m_byKind, KIND_UTM);
    EXPECT_EQ(copy->m_lZoneOverride, 50);
    EXPECT_EQ(copy->m_lZone, 50);
    EXPECT_EQ(copy->m_chHemisphere, 'S');
    EXPECT_EQ(CString(copy->m_strName), "UTM 50S");
    EXPECT_EQ(dst.m_uSevenPar, 1);
    EXPECT_EQ(dst.m_dDy, 130);
    EXPECT_EQ(dst.m_dA2, 3);

    // Same conversions, independent objects.
    double x1, y1, h1, x2, y2, h2;
    src.BLH2XYH(Rad(-30), Rad(117), 0, x1, y1, h1);
    dst.BLH2XYH(Rad(-30), Rad(117), 0, x2, y2, h2);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
    // Changing the source after the copy must not reach the clone, which it would if the two
    // systems shared one projection.
    utm->Set_UTM_Parameters(0, 0, 'N');
    EXPECT_EQ(copy->m_lZoneOverride, 50);

    CDatumNew copied(dst);
    EXPECT_NE(copied.m_pDatum, dst.m_pDatum);
    EXPECT_EQ(copied.m_pDatum->m_byKind, KIND_UTM);

    // An assignment that released the old projection before cloning the source would destroy the
    // very object it is about to copy.
    dst = dst;  // self-assignment keeps the projection
    ASSERT_NE(dst.m_pDatum, nullptr);
    EXPECT_EQ(static_cast<CUtmDatum*>(dst.m_pDatum)->m_lZone, 50);

    // The absence of a projection is copied too: the UTM clone held by the target goes and its
    // pointer becomes null.
    CDatumNew none;
    none.vSetNewDatum(-1);
    dst = none;
    EXPECT_EQ(dst.m_pDatum, nullptr);
}

TEST_F(DatumNewTest, SystemWithoutProjectionRefusesInsteadOfCrashing) {
    CDatumNew d;
    d.vSetNewDatum(99);
    d.vSetSevenPar(1, 1, 2, 3, 0, 0, 0, 0);
    // The outputs start at 9, so the zeros expected below must have been written by the refusing
    // calls. The height is the exception and is passed on unchanged.
    double x = 9, y = 9, h = 9, B = 9, L = 9, H = 9, X = 9, Y = 9, Z = 9;
    EXPECT_FALSE(d.BLH2XYH(0.5, 1.0, 10.0, x, y, h));
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    EXPECT_EQ(h, 10.0);
    EXPECT_FALSE(d.XYH2BLH(1000.0, 2000.0, 10.0, B, L, H));
    EXPECT_EQ(B, 0.0);
    EXPECT_EQ(H, 10.0);
    EXPECT_FALSE(d.BLH2XYZ(0.5, 1.0, 10.0, X, Y, Z));
    EXPECT_EQ(X, 0.0);
    EXPECT_FALSE(d.XYZ2BLH(kA, 0, 0, B, L, H));
    B = 7;
    // Unlike the conversions above, the two geodetic shifts report an error code and leave their
    // outputs alone, so B keeps the 7 set just before.
    EXPECT_EQ(d.BLH284BLH(0.5, 1.0, 10.0, &B, &L, &H), DATUMNEW_NO_PROJECTION_ERROR);
    EXPECT_EQ(d.BLH842BLH(0.5, 1.0, 10.0, &B, &L, &H), DATUMNEW_NO_PROJECTION_ERROR);
    EXPECT_EQ(B, 7);
    // The registered system in new-style mode gives the same refusal to the value types.
    pSetNewDatum(&d);
    vSetUseNewDatum(1);
    XYH grid;
    // An assignment has no status to return, so a refusal reaches the caller only as a zero
    // position with the original height.
    grid = BLH(0.5, 1.0, 10.0);
    EXPECT_EQ(grid.x, 0.0);
    EXPECT_EQ(grid.h, 10.0);
}

TEST_F(DatumNewTest, RegisteredSystemDrivesTheValueTypes) {
    CDatumNew d;
    static_cast<CTranMercDatum*>(d.m_pDatum)->Set_Transverse_Mercator_Parameters(0, Rad(117), 500000, 0, 0.9996);
    d.vSetSevenPar(2, 10, 20, 30, 1.5, -2, 3, 4);
    d.vSetFourParamter1(1, 3e6, 5e5, 5, -5, 0.001, 1.00001);
    pSetNewDatum(&d);
    vSetUseNewDatum(1);
    SetShiftPar(1.0, 2.0, 3.0);

    const BLH geo(Rad(31), Rad(117.5), 40.0);
    XYH grid;
    grid = geo;
    double x, y, h;
    d.BLH2XYH(geo.B, geo.L, geo.H, x, y, h);
    // The global shift is added after the system has done its own projection and plane adjustment.
    // The assignment back to geodetic has to take it off first, or the 1 m and 2 m offsets would
    // go through the inverse projection.
    EXPECT_EQ(grid.x, x + 1.0);
    EXPECT_EQ(grid.y, y + 2.0);
    EXPECT_EQ(grid.h, h + 3.0);
    BLH back;
    back = grid;
    EXPECT_NEAR(back.B, geo.B, 1e-11);
    EXPECT_NEAR(back.L, geo.L, 1e-11);
    EXPECT_NEAR(back.H, geo.H, 1e-8);

    // The earth-centred seven parameters of the value types read the arc-seconds of the system.
    XYZ p(-2.2e6, 4.4e6, 3.3e6), q = p;
    EXPECT_TRUE(p.bConvert());
    double X1, Y1, Z1;
    // This must run while q still holds the unshifted position, because the conversion with the
    // explicit system further down overwrites it.
    d.XYZ284XYZ(q.X, q.Y, q.Z, &X1, &Y1, &Z1);
    EXPECT_NEAR(p.X, X1, 1e-6);
    EXPECT_NEAR(p.Y, Y1, 1e-6);
    EXPECT_NEAR(p.Z, Z1, 1e-6);
    EXPECT_TRUE(q.bConvert(d));
    EXPECT_EQ(q.X, p.X);

    XYZ e;
    e = geo;
    double X, Y, Z;
    d.BLH2XYZ(geo.B, geo.L, geo.H, X, Y, Z);
    // The grid shift belongs to the grid assignment; earth-centred coordinates must match the
    // system's own conversion to the last bit.
    EXPECT_EQ(e.X, X);
    EXPECT_EQ(e.Z, Z);
}

}  // namespace
