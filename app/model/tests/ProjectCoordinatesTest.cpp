// The project coordinate chain WGS-84 -> local datum -> grid and back, the plane geometry and the
// NMEA angle texts.
#include "AngleText.h"
#include "PlaneGeometry.h"
#include "ProjectCoordinates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDeg = kPi / 180.0;
constexpr double kArcSec = kDeg / 3600.0;

// Installs a project and restores the defaults afterwards, as the document would.
class ProjectFixture : public ::testing::Test {
protected:
    // Only the parameter system is saved; the other project globals go back to their defaults in
    // TearDown, not to earlier values.
    void SetUp() override { m_saved = vGetCurSystem(); }
    void TearDown() override {
        SetSystem(m_saved);
        g_ProjectDatum = CDatum();
        g_nDatumTransType = 0;
        g_bFourParam = 0;
        g_FourParam = FourParam();
        g_bElevFit = 0;
        g_ElevFit = ElevFit();
    }
    // The datum and the system derived from it are set together, because the shift reads its
    // values from g_ProjectDatum while the projection works with the installed system.
    static void Install(const CDatum& datum) {
        g_ProjectDatum = datum;
        SetSystem(g_ProjectDatum.GetSystemParameters());
    }
    // A Krassovsky project with a full seven-parameter shift and both plane adjustments.
    static void InstallFullProject() {
        CDatum d;
        d.m_strName = "Krassovsky";
        d.m_dA = 6378245.0;
        // The datum holds the inverse flattening, unlike the dF of SYSTEM_PARAMETERS, which is the
        // flattening itself.
        d.m_dF = 298.3;
        d.m_strL0 = "117:00:00";
        d.m_dE0 = 500000.0;
        d.m_dM = 1.0;
        d.m_dMapHigh = 35.0;
        d.m_strBm = "31:00:00";
        d.m_dDx = -12.3;
        d.m_dDy = 130.9;
        d.m_dDz = 81.2;
        // The rotations are stored in radians, so values given in arc seconds are scaled here.
        d.m_dEx = 4.5 * kArcSec;
        d.m_dEy = -3.2 * kArcSec;
        d.m_dEz = 6.1 * kArcSec;
        d.m_dK = 7.5e-6;
        Install(d);
        g_nDatumTransType = 2;
        g_bFourParam = 1;
        // Origin x and y, shift in x and y, rotation in radians, scale.
        g_FourParam = {3450000.0, 480000.0, 12.5, -8.25, 0.0003, 1.0000125};
        g_bElevFit = 1;
        // Origin x and y, slope along x and along y, constant. A slope of 2e-6 changes the height
        // by 2 mm per kilometre.
        g_ElevFit = {3450000.0, 480000.0, 2e-6, -1.5e-6, -2.75};
    }

private:
    SYSTEM_PARAMETERS m_saved;
};

// Treats the small gap as flat, with the east part shrunk by the cosine of the latitude. It suits
// only points close together and leaves the height out.
double MetresBetween(const BLH& a, const BLH& b) {
    const double north = (a.B - b.B) * 6378137.0;
    const double east = (a.L - b.L) * 6378137.0 * std::cos(a.B);
    return std::hypot(north, east);
}

}  // namespace

TEST_F(ProjectFixture, WithoutShiftOrAdjustmentsTheGridIsThePlainProjection) {
    CDatum wgs;
    wgs.m_strL0 = "120";
    wgs.m_dE0 = 500000.0;
    Install(wgs);
    const BLH p(31.5 * kDeg, 121.25 * kDeg, 12.0);
    XYH grid, plain;
    Wgs84ToGrid(p, &grid);
    // The assignment applies the projection alone, which makes it the reference for the full
    // chain.
    plain = p;
    EXPECT_NEAR(grid.x, plain.x, 1e-4);
    EXPECT_NEAR(grid.y, plain.y, 1e-4);
    EXPECT_NEAR(grid.h, 12.0, 1e-4);
    // 1.25 degrees at this latitude is about 118.6 km, so y should lie near 618600; the 300 m
    // allow for the spherical estimate.
    EXPECT_NEAR(grid.y, 500000.0 + 1.25 * 111320.0 * std::cos(31.5 * kDeg), 300.0);  // sanity: east of L0
}

TEST_F(ProjectFixture, RotationsTakeRadiansAndKindOneKeepsOnlyTranslations) {
    CDatum wgs;
    wgs.m_dEz = 1.0 * kArcSec;  // a rotation about Z turns longitudes by its angle
    Install(wgs);
    const BLH p(-37.78 * kDeg, 175.31 * kDeg, 60.0);
    BLH local;
    g_nDatumTransType = 2;
    Wgs84ToLocalBlh(p, &local);
    // The axes turn, not the point, so a positive rotation about Z lowers the longitude.
    EXPECT_NEAR(local.L, p.L - 1.0 * kArcSec, 1e-12);
    EXPECT_NEAR(local.B, p.B, 1e-10);

    g_nDatumTransType = 1;  // rotations and scale ignored although set
    // Changed without another Install: the shift values are read from g_ProjectDatum when a
    // conversion runs.
    g_ProjectDatum.m_dK = 50e-6;
    g_ProjectDatum.m_dDz = 100.0;
    Wgs84ToLocalBlh(p, &local);
    // The expected point is made by hand: to earth-centred, 100 m along Z, and back on the same
    // ellipsoid.
    XYZ moved;
    moved = p;
    moved.Z += 100.0;
    BLH expected;
    expected = moved;
    EXPECT_NEAR(local.B, expected.B, 1e-12);
    EXPECT_NEAR(local.L, expected.L, 1e-12);
    EXPECT_NEAR(local.H, expected.H, 1e-6);

    // With kind 0 the shift is off, although rotation, scale and translation are all still set.
    g_nDatumTransType = 0;
    Wgs84ToLocalBlh(p, &local);
    EXPECT_NEAR(MetresBetween(local, p), 0.0, 1e-6);
    // The conversions leave the project's parameter set installed.
    EXPECT_DOUBLE_EQ(vGetCurSystem().dA, 6378137.0);
}

TEST_F(ProjectFixture, PositionsGoToTheGridAndBackWithinAMillimetre) {
    InstallFullProject();
    // The chain works on two ellipsoids, WGS-84 and the project's; this axis is kept to show that
    // the project's one is in force again afterwards.
    const double saved = vGetCurSystem().dA;
    // The points lie on the central meridian of 117 degrees and on both sides of it, with heights
    // below, at and above zero.
    const BLH points[] = {{31.2 * kDeg, 117.0 * kDeg, 5.0},
                          {29.95 * kDeg, 118.4 * kDeg, -20.0},
                          {33.5 * kDeg, 115.6 * kDeg, 150.0},
                          {31.0123456789 * kDeg, 117.9876543210 * kDeg, 0.0}};
    for (const BLH& p : points) {
        XYH grid;
        Wgs84ToGrid(p, &grid);
        BLH back;
        GridToWgs84Blh(grid, &back);
        EXPECT_LT(MetresBetween(back, p), 1e-3) << p.B / kDeg << " " << p.L / kDeg;
        EXPECT_NEAR(back.H, p.H, 1e-3);

        XYH again;
        Wgs84ToGrid(back, &again);
        EXPECT_LT(std::hypot(again.x - grid.x, again.y - grid.y), 1e-3);
        EXPECT_NEAR(again.h, grid.h, 1e-3);
    }
    EXPECT_DOUBLE_EQ(vGetCurSystem().dA, saved);
}

TEST_F(ProjectFixture, PlaneTransformAndElevationFitFollowTheirFormulas) {
    // The offset (1, 0) from the origin is doubled and turned to (0, 2); then x = 100 + 10 + 0 =
    // 110 and y = 200 - 5 + 2 = 197.
    g_FourParam = {100.0, 200.0, 10.0, -5.0, kPi / 2, 2.0};
    double x = 0.0, y = 0.0;
    ApplyFourParams(101.0, 200.0, &x, &y, TRUE);  // one metre north of the origin, turned 90 degrees, doubled
    EXPECT_NEAR(x, 110.0, 1e-9);
    EXPECT_NEAR(y, 197.0, 1e-9);
    // The inverse is also called with its inputs as its outputs, so the function must not write x
    // before it has finished using it.
    ApplyFourParams(x, y, &x, &y, FALSE);
    EXPECT_NEAR(x, 101.0, 1e-9);
    EXPECT_NEAR(y, 200.0, 1e-9);

    CDatum wgs;
    wgs.m_dE0 = 500000.0;
    Install(wgs);
    const BLH p(30.0 * kDeg, 120.5 * kDeg, 10.0);
    XYH plain;
    plain = p;
    // With the origin at the point itself, no rotation and scale 1, only the shift of 3 and 4
    // acts.
    g_FourParam = {plain.x, plain.y, 3.0, 4.0, 0.0, 1.0};
    g_bFourParam = 1;
    // This origin makes the order visible: with x and y from before the plane transform, the fit
    // would be 0.5 * -1 + 1 + 0.25 * -2 = 0 and the height would stay 10.
    g_ElevFit = {plain.x + 1.0, plain.y + 2.0, 0.5, 0.25, 1.0};
    g_bElevFit = 1;
    XYH grid;
    LocalBlhToGrid(p, &grid);
    EXPECT_NEAR(grid.x, plain.x + 3.0, 1e-6);
    EXPECT_NEAR(grid.y, plain.y + 4.0, 1e-6);
    // The fit uses x and y after the plane transform: 0.5·2 + 1 + 0.25·2.
    EXPECT_NEAR(grid.h, 10.0 + 2.5, 1e-6);
    BLH back;
    // The way back has to take the height correction off at the shifted x and y, where it was put
    // on, not at the restored ones.
    GridToLocalBlh(grid, &back);
    EXPECT_NEAR(back.B, p.B, 1e-11);
    EXPECT_NEAR(back.L, p.L, 1e-11);
    EXPECT_NEAR(back.H, p.H, 1e-9);
}

TEST(PlaneGeometry, AzimuthsDistancesAndSides) {
    struct Case {
        // Due north gives 360, not 0; 0 is the result for two points that coincide.
        double x2, y2, azimuth;
    } cases[] = {{10, 0, 360}, {0, 10, 90}, {-10, 0, 180}, {0, -10, 270}, {0, 0, 0},
                 {10, 10, 45}, {-10, 10, 135}, {-10, -10, 225}, {10, -10, 315}};
    for (const Case& c : cases) EXPECT_NEAR(Azimuth(0, 0, c.x2, c.y2), c.azimuth, 1e-9) << c.x2 << "," << c.y2;
    EXPECT_DOUBLE_EQ(GetAzimuth(1, 1, 2, 2), 45.0);
    // The azimuth to the first point less that to the second, both seen from (0, 0). It is not
    // brought into 0 to 360, so the result here is -270.
    EXPECT_DOUBLE_EQ(AzimuthDifference(0, 0, 0, 10, 10, 0), 90.0 - 360.0);

    EXPECT_DOUBLE_EQ(PointLineDistance(5, 3, 0, 0, 0, 10), 5.0);  // line along y (x1 = x2)
    EXPECT_DOUBLE_EQ(PointLineDistance(3, 4, 0, 0, 0, 0), 5.0);   // coinciding points
    EXPECT_NEAR(PointLineDistance(0, 10, 0, 0, 10, 10), std::sqrt(50.0), 1e-12);
    EXPECT_DOUBLE_EQ(Distance(0, 0, 3, 4), 5.0);

    // The line runs north, so a point at greater y lies to its right and gives -1; the left side
    // gives 1.
    EXPECT_EQ(SideOfLine(0, 0, 10, 0, 5, 1), -1);
    EXPECT_EQ(SideOfLine(0, 0, 10, 0, 5, -1), 1);
    EXPECT_EQ(SideOfLine(0, 0, 10, 0, 5, 0), 0);
}

TEST(PlaneGeometry, TargetPointsTurnWithTheAntennaBaseline) {
    // Antenna 2 two metres ahead of antenna 1 (ship frame x forward), target 1 three metres to
    // starboard of antenna 1, target 2 one metre behind it.
    g_DoubleGpsGeometry = {0, 0, 2, 0, 0, 3, -1, 0};
    double tx = 0, ty = 0;
    // Ship heading north: the live frame equals the ship frame.
    ComputeTargetPoint1(100, 200, 102, 200, &tx, &ty);
    EXPECT_NEAR(tx, 100.0, 1e-9);
    EXPECT_NEAR(ty, 203.0, 1e-9);
    // Heading east: starboard is south.
    ComputeTargetPoint1(100, 200, 100, 202, &tx, &ty);
    EXPECT_NEAR(tx, 97.0, 1e-9);
    EXPECT_NEAR(ty, 200.0, 1e-9);
    // Astern is now west, so the metre comes off y: 200 - 1 = 199.
    ComputeTargetPoint2(100, 200, 100, 202, &tx, &ty);
    EXPECT_NEAR(tx, 100.0, 1e-9);
    EXPECT_NEAR(ty, 199.0, 1e-9);
    // The geometry is a global that other tests read, so it is put back to its defaults.
    g_DoubleGpsGeometry = DoubleGpsGeometry();
}

TEST(PlaneGeometry, TheSecondTargetFollowsEveryChangeOfWhatItIsMadeOf) {
    // Target 1 placed where target 2 is gives the same point: compared after each change.
    struct Step { double x1, y1, x2, y2; DoubleGpsGeometry g; } steps[] = {
        {100, 200, 102, 200, {0, 0, 2, 0, 0, 0, -1, 0}}, {100, 200, 102, 200, {0, 0, 2, 0, 0, 0, -1, 0}},
        {100, 200, 100, 202, {0, 0, 2, 0, 0, 0, -1, 0}}, {101, 200, 100, 202, {0, 0, 2, 0, 0, 0, -1, 0}},
        {101, 200, 100, 202, {0.5, 0, 2, 0, 0, 0, -1, 0}}, {101, 200, 100, 202, {0.5, 0, 2, 1, 0, 0, -1, 0}},
        {101, 200, 100, 202, {0.5, 0, 2, 1, 0, 0, -1, 2}}, {101, 200, 100, 202, {0.5, 0, 2, 1, 0, 0, 3, 2}},
        {101, 200, 100, 202, {0.5, 0, 2, 1, 0, 0, -1, 0}}};
    // The second step repeats the first and later ones alter the positions or the geometry, so a
    // result held over from an earlier call would show. Each step sets the whole geometry, which
    // also undoes the overwritten target 1.
    for (const Step& s : steps) {
        g_DoubleGpsGeometry = s.g;
        double tx = 0, ty = 0, ex = 0, ey = 0;
        ComputeTargetPoint2(s.x1, s.y1, s.x2, s.y2, &tx, &ty);
        g_DoubleGpsGeometry.TARGETX1 = s.g.TARGETX2;
        g_DoubleGpsGeometry.TARGETY1 = s.g.TARGETY2;
        ComputeTargetPoint1(s.x1, s.y1, s.x2, s.y2, &ex, &ey);
        // Exact equality, with no tolerance: both functions must do the same arithmetic on the
        // same numbers.
        EXPECT_EQ(tx, ex) << s.x1 << " " << s.g.GPSX1 << " " << s.g.TARGETX2;
        EXPECT_EQ(ty, ey) << s.x1 << " " << s.g.GPSX1 << " " << s.g.TARGETY2;
    }
    g_DoubleGpsGeometry = DoubleGpsGeometry();
}

TEST(AngleText, NmeaAnglesToSecondsAndBack) {
    // 31 degrees 12.5 minutes is 111600 + 750 = 112350 seconds, written in hundredths.
    EXPECT_EQ(NmeaToCentiSeconds("3112.5000"), CString("11235000"));
    EXPECT_EQ(NmeaToCentiSeconds("3015.5"), CString("10893000"));
    EXPECT_EQ(NmeaToCentiSeconds("-3015.5"), CString("-10893000"));
    // Fix-line angles keep their sign when read back.
    EXPECT_NEAR(FixLineLatitude("-10893000"), -(30 + 15.5 / 60) * M_PI / 180, 1e-12);
    EXPECT_NEAR(FixLineLongitude("-10893000"), -(30 + 15.5 / 60) * M_PI / 180, 1e-12);
    EXPECT_NEAR(FixLineLatitude("10893000"), (30 + 15.5 / 60) * M_PI / 180, 1e-12);
    EXPECT_EQ(B_L::NmeaToDms("3112.5000"), CString("31:12:30.00000"));
    EXPECT_EQ(LONGITUDE::NmeaToDms("17518.8938"), CString("175:18:53.62800"));
    // Minutes and seconds are not padded with zeros: 0.0873 minute is 5.238 seconds and prints as
    // 5.23800.
    EXPECT_EQ(B_L::NmeaToDms("-3747.0873"), CString("-37:47:5.23800"));
    // Seconds that would print as 60 carry into the minutes and degrees.
    EXPECT_EQ(B_L::NmeaToDms("3759.9999999999"), CString("38:0:0.00000"));
    EXPECT_EQ(B_L::NmeaToDms("garbage"), CString("0:0:0.00000"));
    EXPECT_EQ(CentiSecondsToDms("11235000"), CString(" 31:12:30.0000"));
    // 180000 hundredths are 1800 seconds, half a degree, so the minus must stand before a zero. A
    // positive text has a space in its place.
    EXPECT_EQ(CentiSecondsToDms("-180000"), CString("-0:30:0.0000"));

    // The texts read back through the angle parser give the NMEA angle.
    LATITUDE lat;
    // The NMEA text has no sign, so the appended letter alone makes the angle negative.
    EXPECT_NEAR(lat.dGet(B_L::NmeaToDms("3747.0873") + "S"), -(37 + 47.0873 / 60) * kDeg, 1e-12);
}
