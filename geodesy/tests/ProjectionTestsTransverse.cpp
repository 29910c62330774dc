// Transverse Mercator, Gauss-Krueger, UTM and the British National Grid.
#include "BngDatum.h"
#include "GaussDatum.h"
#include "ProjTestSupport.h"
#include "TranMercDatum.h"
#include "UtmDatum.h"

#include <cstring>
#include <string>

using namespace projtest;

namespace {
// Shared fixture for the transverse Mercator tests. Later tests repeat its numbers as literals,
// such as 500000.00009 for a point just beside the false easting, so a changed value here means
// changing those expectations too. The origin latitude and both false origins are non-zero, which
// makes a dropped or swapped parameter visible in the results.
CTranMercDatum MakeExampleTm() {
    CTranMercDatum tm;
    tm.Set_Transverse_Mercator_Parameters(Deg(10), Deg(117), 500000, 100, 0.9996);
    return tm;
}
}  // namespace

// ---- transverse Mercator -------------------------------------------------------------------

TEST(TranMerc, ConstructorPresetsAndDerivedWgs84Values) {
    // The members are read once before vComputePar and once after it, because the constructor only
    // presets them. The preset 6367449.1458008 and the derived 6367449.145823415 differ by about
    // 2.3e-5 m, so the 1e-6 tolerance really tells the two apart.
    CTranMercDatum tm;
    EXPECT_EQ(tm.m_byKind, KIND_TRANMERC);
    EXPECT_EQ(tm.m_dDeltaEasting, 40000000.0);
    EXPECT_EQ(tm.m_dAp, 6367449.1458008);
    tm.vComputePar();
    EXPECT_NEAR(tm.m_dTmEbs, 0.006739496742276474, 1e-17);
    EXPECT_NEAR(tm.m_dAp, 6367449.145823415, 1e-6);
    EXPECT_NEAR(tm.m_dDeltaEasting, 18577793.6576008, 1e-6);
    EXPECT_NEAR(tm.m_dDeltaNorthing, 10001965.701686263, 1e-6);
}

TEST(TranMerc, WorkedExamples) {
    CTranMercDatum tm = MakeExampleTm();
    struct Case {
        double latDeg, lonDeg, easting, northing, tolerance;
    };
    // The first row is the projection's own origin. It has to land on the false easting and
    // northing themselves, hence the tolerance of 0, which makes EXPECT_NEAR demand equality.
    const Case cases[] = {
        {10, 117, 500000.0, 100.0, 0.0},
        {30, 118, 596450.15257, 2213893.73146, 1e-5},
    };
    for (const Case& c : cases) {
        double e, n;
        ASSERT_EQ(tm.LocBL2XY(Deg(c.latDeg), Deg(c.lonDeg), &e, &n), 0);
        EXPECT_NEAR(e, c.easting, c.tolerance) << c.latDeg;
        EXPECT_NEAR(n, c.northing, c.tolerance) << c.latDeg;
        double lat, lon;
        // The inverse is fed the computed e and n, not the rounded table values, so this is a pure
        // round trip. Its 1e-11 radians are about 0.06 mm on the ground.
        ASSERT_EQ(tm.LocXY2BL(e, n, &lat, &lon), 0);
        EXPECT_NEAR(lat, Deg(c.latDeg), 1e-11);
        EXPECT_NEAR(lon, Deg(c.lonDeg), 1e-11);
    }
}

TEST(TranMerc, ForwardRangeChecksAndWarning) {
    CTranMercDatum tm = MakeExampleTm();
    struct Case {
        double lat, lonDeg;
        LONG bits;
    };
    // Each limit is probed from both sides. Latitude may reach 1.570621793869697 (89.99 degrees);
    // 1.5706218 is just past it and gives 0x4. Longitude is judged by its distance from 117: 126
    // is exactly 9 degrees away and clean, 126.0001 gives the 0x200 warning, 207 is exactly 90
    // away and still converts, 207.0001 gives 0x8. The last row breaks both limits, so 0x4 and 0x8
    // combine to 0xC.
    const Case cases[] = {
        {1.570621793869697, 117, 0},   {-1.570621793869697, 117, 0}, {1.5706218, 117, 0x4},
        {Deg(30), 207, 0x200},         {Deg(30), 207.0001, 0x8},     {Deg(30), 26.999, 0x8},
        {Deg(30), 330, 0x8},           {Deg(30), 126.0001, 0x200},   {Deg(30), 126, 0},
        {2.0, 330, 0xC},
    };
    for (const Case& c : cases) {
        double e = -1, n = -1;
        const LONG bits = tm.LocBL2XY(c.lat, Deg(c.lonDeg), &e, &n);
        EXPECT_EQ(bits, c.bits) << c.lat << " " << c.lonDeg;
        // The low four bits mean refusal and leave the outputs at their -1 marker. 0x200 lies
        // outside this mask because it is only a warning: the coordinates are still written.
        if (bits & 0xF) {
            EXPECT_EQ(e, -1) << "refused conversions write nothing";
        } else {
            EXPECT_NE(e, -1);
        }
    }
}

TEST(TranMerc, InverseSpansAndWarning) {
    CTranMercDatum tm = MakeExampleTm();
    // The accepted band is centred on the false origin, so the upper limit is false origin plus
    // span and the lower one is false origin minus span.
    const double maxE = tm.m_dFalseEasting + tm.m_dDeltaEasting;
    const double maxN = tm.m_dFalseNorthing + tm.m_dDeltaNorthing;
    double lat = -9, lon = -9;
    EXPECT_EQ(tm.LocXY2BL(maxE + 0.01, 1000, &lat, &lon), 0x10);
    EXPECT_EQ(tm.LocXY2BL(500000, maxN + 0.01, &lat, &lon), 0x20);
    // Negating maxE and maxN goes past the lower limits as well, since the false origin is then
    // subtracted where it should be added: easting ends 1000000 m too low and northing, with the
    // extra metre, 201 m too low. Both bits appear together.
    EXPECT_EQ(tm.LocXY2BL(-maxE, -maxN - 1, &lat, &lon), 0x30);
    EXPECT_EQ(lat, -9);
    // Only bit 0x10 is tested, because a point this far from the central meridian may carry other
    // bits, such as the 0x200 warning.
    EXPECT_NE(tm.LocXY2BL(maxE, 1000, &lat, &lon) & 0x10, 0x10);  // the span itself is accepted
    // Within 0.0001 m of the false easting the longitude is exactly the central meridian.
    ASSERT_EQ(tm.LocXY2BL(500000.00009, 3000000, &lat, &lon), 0);
    EXPECT_EQ(lon, Deg(117));
    // The 9 degree warning does not shrink with latitude.
    double e, n;
    ASSERT_EQ(tm.LocBL2XY(Deg(60), Deg(117 + 8.9), &e, &n), 0);
    EXPECT_EQ(tm.LocXY2BL(e, n, &lat, &lon), 0);
    // At 9.5 degrees the forward call returns 0x200 but still delivers coordinates, and the
    // inverse reports the same warning. The longitude tolerance is looser here, 1e-7, since the
    // truncated series lose accuracy that far out.
    ASSERT_EQ(tm.LocBL2XY(Deg(60), Deg(117 + 9.5), &e, &n), 0x200);
    EXPECT_EQ(tm.LocXY2BL(e, n, &lat, &lon), 0x200);
    EXPECT_NEAR(lon, Deg(126.5), 1e-7);
}

TEST(TranMerc, SetterRefusesBadParametersAndKeepsOldOnes) {
    struct Case {
        double a, invF, lat, mer, k;
        LONG bits;
    };
    // Bits add up when several parameters are bad. In the third row latitude -89.999 gives 0x40,
    // meridian -3.2 (below -pi) gives 0x80 and scale 3.01 gives 0x100, together 0x1C0. Meridian
    // 7.0 in the second row fails at the other end, above 2 pi.
    const Case cases[] = {
        {6378137, 298.257223563, Deg(10), Deg(117), 0.29, 0x100},
        {6378137, 298.257223563, Deg(90), 7.0, 0.9996, 0xC0},
        {6378137, 298.257223563, Deg(-89.999), -3.2, 3.01, 0x1C0},
        {-5, 298.257223563, 0, 0, 1, 0x1},
        {6378137, 200, 0, 0, 1, 0x2},
    };
    for (const Case& c : cases) {
        CTranMercDatum tm = MakeExampleTm();
        // The ellipsoid fields are written directly, so the bad value reaches the parameter
        // setter, which checks them again on its own. m_dF holds the flattening, so the table's
        // inverse flattening is turned over first.
        tm.m_dA = c.a;
        tm.m_dF = 1 / c.invF;
        EXPECT_EQ(tm.Set_Transverse_Mercator_Parameters(c.lat, c.mer, 1, 2, c.k), c.bits);
        double p[5];
        tm.Get_Transverse_Mercator_Parameters(&p[0], &p[1], &p[2], &p[3], &p[4]);
        // Exact comparison is right here: a refused call must leave every stored parameter as the
        // fixture set it, not merely close to it.
        EXPECT_EQ(p[0], Deg(10));
        EXPECT_EQ(p[1], Deg(117));
        EXPECT_EQ(p[2], 500000);
        EXPECT_EQ(p[3], 100);
        EXPECT_EQ(p[4], 0.9996);
    }
    CTranMercDatum tm;
    // Meridians up to 2 pi are accepted but stored in the range around zero, so 270 degrees comes
    // back as -90.
    ASSERT_EQ(tm.Set_Transverse_Mercator_Parameters(0, Deg(270), 0, 0, 1), 0);
    EXPECT_NEAR(tm.m_dCentralMeridian, Deg(-90), 1e-15);
}

// The series stop at the eighth power of the longitude difference. Against the exact transverse
// Mercator the truncation stays below a millimetre within 6 degrees of the central meridian and
// grows to about 1.5 cm at the 9 degree limit.
TEST(TranMerc, AgreesWithProj) {
    CTranMercDatum tm = MakeExampleTm();
    ProjOp ref("+proj=tmerc +lat_0=10 +lon_0=117 +k_0=0.9996 +x_0=500000 +y_0=100 +ellps=WGS84");
    // The grid limits are south, north, west, east in degrees. 111 to 123 is 6 degrees either side
    // of the meridian 117; the next call widens this to the full 9 degrees, with a tolerance of 2
    // cm and the warning constant passed along.
    ExpectAgreesWithProj(tm, ref, {-80, 80, 111, 123, 17}, 0.001);
    ExpectAgreesWithProj(tm, ref, {-80, 80, 108, 126, 17}, 0.02, TRANMERC_LON_WARNING);
}

TEST(TranMerc, AssignmentCopiesParametersAndRederives) {
    // The source gets another ellipsoid as well as other parameters, so that none of the copied or
    // derived values can match what a default object already holds.
    CTranMercDatum src = MakeExampleTm();
    src.SetEllipse(6377563.396, 1 / 299.3249646);
    src.Set_Transverse_Mercator_Parameters(Deg(49), Deg(-2), 400000, -100000, 0.9996012717);
    src.m_strName = "grid";
    CTranMercDatum dst;
    dst = src;
    EXPECT_STREQ(dst.m_strName, "grid");
    EXPECT_EQ(dst.m_dAp, src.m_dAp);
    EXPECT_EQ(dst.m_dDeltaEasting, src.m_dDeltaEasting);
    double e1, n1, e2, n2;
    src.LocBL2XY(Deg(52), Deg(-1), &e1, &n1);
    // Both objects run the same arithmetic on the same state, so the results must be equal to the
    // last bit; a tolerance would hide a derived value that was not carried over.
    dst.LocBL2XY(Deg(52), Deg(-1), &e2, &n2);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(n1, n2);
    // Copy construction is a separate path from assignment and has to leave the derived spans
    // equally valid.
    CTranMercDatum copy(src);
    EXPECT_EQ(copy.m_dDeltaNorthing, src.m_dDeltaNorthing);
}

// ---- Gauss-Krueger -------------------------------------------------------------------------

TEST(Gauss, RoundTripsAndWarnsBeyondNineDegrees) {
    CGaussDatum gk;
    ASSERT_EQ(gk.Set_Gauss_Parameters(0, Deg(117), 500000, 0, 1.0), 0);
    double e, n, lat, lon;
    ASSERT_EQ(gk.LocBL2XY(Deg(45), Deg(120), &e, &n), 0);
    ASSERT_EQ(gk.LocXY2BL(e, n, &lat, &lon), 0);
    // Turns the angular error into metres: latitude and longitude differences are in radians, the
    // longitude part shrinks with cos(lat), and 6.4e6 approximates the earth's radius. The round
    // trip must close within 1 mm.
    EXPECT_LT(6.4e6 * std::hypot(lat - Deg(45), (lon - Deg(120)) * std::cos(lat)), 0.001);
    // 127 is 10 degrees from the meridian, so both directions warn with 0x200 yet still convert.
    ASSERT_EQ(gk.LocBL2XY(Deg(45), Deg(127), &e, &n), 0x200);
    EXPECT_EQ(gk.LocXY2BL(e, n, &lat, &lon), 0x200);
    EXPECT_NEAR(lon, Deg(127), 1e-6);
}

// The origin latitude is stored and handed back by the getter, but it does not enter the
// conversion. This differs from CTranMercDatum, where the northing at the origin latitude equals
// the false northing.
TEST(Gauss, OriginLatitudeDoesNotMoveTheGrid) {
    CGaussDatum a, b;
    ASSERT_EQ(a.Set_Gauss_Parameters(0, Deg(117), 500000, 0, 1.0), 0);
    ASSERT_EQ(b.Set_Gauss_Parameters(Deg(30), Deg(117), 500000, 0, 1.0), 0);
    double e1, n1, e2, n2;
    a.LocBL2XY(Deg(31), Deg(118), &e1, &n1);
    b.LocBL2XY(Deg(31), Deg(118), &e2, &n2);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(n1, n2);
    double p[5];
    b.Get_Gauss_Parameters(&p[0], &p[1], &p[2], &p[3], &p[4]);
    EXPECT_EQ(p[0], Deg(30));
}

TEST(Gauss, ErrorBits) {
    CGaussDatum gk;
    ASSERT_EQ(gk.Set_Gauss_Parameters(0, Deg(-170), 0, 0, 1.0), 0);
    double e = -1, n = -1;
    // The longitude difference is taken after folding, so 190 coincides with the central meridian
    // -170 and the easting is just the false easting, 0.
    EXPECT_EQ(gk.LocBL2XY(Deg(10), Deg(190), &e, &n), 0);  // folded to -170
    EXPECT_NEAR(e, 0, 1e-6);
    struct SetCase {
        double lat, mer, k;
        LONG bits;
    };
    // One fault per row, then all three at once: 0x40 + 0x80 + 0x100 = 0x1C0. 6.3 lies just above
    // 2 pi and -3.15 just below -pi.
    for (const SetCase& c : {SetCase{Deg(89.995), 0, 1, 0x40}, SetCase{0, 6.3, 1, 0x80}, SetCase{0, -3.15, 1, 0x80},
                             SetCase{0, 0, 0.2, 0x100}, SetCase{Deg(-90), 7, 4, 0x1C0}}) {
        CGaussDatum g;
        EXPECT_EQ(g.Set_Gauss_Parameters(c.lat, c.mer, 1, 1, c.k), c.bits);
        // The refused call passed 1 as false easting, so a 0 shows that nothing was stored.
        EXPECT_EQ(g.m_dFalseEasting, 0);
    }
    CGaussDatum bad;
    bad.m_dA = 0;
    bad.m_dF = 1.0 / 400;
    EXPECT_EQ(bad.Set_Gauss_Parameters(0, 0, 0, 0, 1), 0x3);
    struct FwdCase {
        double lat, lonDeg;
        LONG bits;
    };
    // 1.5707 radians is about 89.994 degrees, too near the pole. -170 + 91 is one degree past the
    // 90 degree limit, and the last row breaks both rules. e is reset for each row so that an
    // earlier result cannot pass for an untouched output.
    for (const FwdCase& c : {FwdCase{1.5707, -170, 0x4}, FwdCase{0, -170 + 91, 0x8}, FwdCase{1.6, 30, 0xC}}) {
        e = -1;
        EXPECT_EQ(gk.LocBL2XY(c.lat, Deg(c.lonDeg), &e, &n), c.bits);
        EXPECT_EQ(e, -1);
    }
}

// The closed series stop at the sixth power: within 3 degrees of the central meridian they stay
// within a millimetre of the exact transverse Mercator, within 6 degrees within 6 centimetres.
TEST(Gauss, AgreesWithProj) {
    CGaussDatum gk;
    ASSERT_EQ(gk.Set_Gauss_Parameters(0, Deg(117), 500000, 0, 1.0), 0);
    // lat_0 is 0 because the class measures northing from the equator whatever origin latitude it
    // is given.
    ProjOp ref("+proj=tmerc +lat_0=0 +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +ellps=WGS84");
    ExpectAgreesWithProj(gk, ref, {-80, 80, 114, 120, 17}, 0.001);
    ExpectAgreesWithProj(gk, ref, {-80, 80, 111, 123, 17}, 0.06);
}

// ---- UTM -----------------------------------------------------------------------------------

TEST(Utm, ZoneSelection) {
    struct Case {
        double latDeg, lonDeg;
        LONG zone;
        char hemisphere;
        double meridianDeg;
    };
    // The plain rule is zone = floor((lon + 180) / 6) + 1 with meridian 6 * zone - 183, so -122.5
    // gives 10 and -123. Three rows depart from it: (60, 5) would be 31 but is 32 off Norway,
    // while (75, 10) and (73, 30) would be 32 and 36 but become 33 and 35 around Svalbard.
    // Latitude 0 counts as north.
    const Case cases[] = {
        {60, 5, 32, 'N', 9},     {75, 10, 33, 'N', 15},      {0, 179.9, 60, 'N', 177},
        {10, -0.0001, 30, 'N', -3}, {-33.9, 18.4, 34, 'S', 21}, {56, 1, 31, 'N', 3},
        {73, 30, 35, 'N', 27},   {80, 40, 37, 'N', 39},       {45, -122.5, 10, 'N', -123},
    };
    for (const Case& c : cases) {
        CUtmDatum utm;
        double e, n;
        EXPECT_EQ(utm.LocBL2XY(Deg(c.latDeg), Deg(c.lonDeg), &e, &n), 0) << c.latDeg << " " << c.lonDeg;
        LONG ovr, zone;
        char hemi;
        utm.Get_UTM_Parameters(&ovr, &zone, &hemi);
        EXPECT_EQ(zone, c.zone) << c.latDeg << " " << c.lonDeg;
        EXPECT_EQ(hemi, c.hemisphere);
        EXPECT_NEAR(utm.m_dCentralMeridian, Deg(c.meridianDeg), 1e-12);
        double lat, lon;
        // The inverse takes no zone argument: it relies on the zone and hemisphere that the
        // forward call just stored in the same object. A new object per row keeps one row's zone
        // out of the next.
        EXPECT_EQ(utm.LocXY2BL(e, n, &lat, &lon), 0);
        EXPECT_NEAR(lat, Deg(c.latDeg), 1e-10);
        EXPECT_NEAR(LonDiff(lon, Deg(c.lonDeg)), 0, 1e-10);
    }
}

TEST(Utm, ZoneOverride) {
    struct Case {
        LONG override_;
        double latDeg, lonDeg;
        LONG bits, zone;
    };
    // An override may move a point only to a neighbouring zone, counted around the date line:
    // -179.5 belongs to zone 1 and may go to 60, and 179.5 the other way. The point (60, 5)
    // belongs to 32, so 31 is allowed but 34 is two zones away and gives 0x400.
    const Case cases[] = {
        {60, 40, -179.5, 0, 60}, {1, 40, 179.5, 0, 1}, {31, 60, 5, 0, 31},
        {33, 60, 11, 0, 33},     {34, 60, 5, 0x400, 0},
    };
    for (const Case& c : cases) {
        CUtmDatum utm;
        ASSERT_EQ(utm.Set_UTM_Parameters(c.override_, 0, 'N'), 0);
        double e = -1, n = -1;
        EXPECT_EQ(utm.LocBL2XY(Deg(c.latDeg), Deg(c.lonDeg), &e, &n), c.bits) << c.override_;
        LONG ovr, zone;
        char hemi;
        utm.Get_UTM_Parameters(&ovr, &zone, &hemi);
        // A successful conversion stores the zone it used; a refused one leaves the 0 given to the
        // setter.
        EXPECT_EQ(zone, c.zone);
        if (c.bits) {
            EXPECT_EQ(e, -1);
        }
    }
    CUtmDatum utm;
    ASSERT_EQ(utm.Set_UTM_Parameters(5, 17, 'S'), 0);
    // The override runs from 0 to 60, where 0 leaves the choice to the position. A refused call
    // keeps override, zone and hemisphere together as they were.
    EXPECT_EQ(utm.Set_UTM_Parameters(61, 3, 'N'), 0x400);
    EXPECT_EQ(utm.Set_UTM_Parameters(-1, 3, 'N'), 0x400);
    LONG ovr, zone;
    char hemi;
    utm.Get_UTM_Parameters(&ovr, &zone, &hemi);
    EXPECT_EQ(ovr, 5);
    EXPECT_EQ(zone, 17);
    EXPECT_EQ(hemi, 'S');
    utm.m_dA = -1;
    // Ellipsoid and override are checked independently, so 0x1 and 0x400 combine; the next call
    // shows that a valid override does not hide the bad ellipsoid.
    EXPECT_EQ(utm.Set_UTM_Parameters(61, 3, 'N'), 0x401);
    EXPECT_EQ(utm.Set_UTM_Parameters(1, 3, 'N'), 0x1);
}

TEST(Utm, SouthernHemisphereUsesTheFalseNorthing) {
    CUtmDatum utm;
    double e, n;
    ASSERT_EQ(utm.LocBL2XY(Deg(-45), Deg(170), &e, &n), 0);
    // South of the equator the raw northing is negative; adding 10000000 makes it positive.
    EXPECT_GT(n, 0);
    EXPECT_EQ(utm.m_dFalseNorthing, 10000000.0);
    EXPECT_EQ(utm.m_chHemisphere, 'S');
    double lat, lon;
    ASSERT_EQ(utm.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(-45), 1e-10);
    // Switch the stored hemisphere: the same grid point is now read in the north.
    utm.Set_UTM_Parameters(0, 59, 'N');
    ASSERT_EQ(utm.LocXY2BL(e, n, &lat, &lon), 0);
    // The northing is about 5000000. Without the southern false northing it is read as a distance
    // north of the equator, so -45 turns into roughly +45. Zone 59 is passed again because the
    // setter replaces all three values.
    EXPECT_GT(lat, Deg(40));
}

TEST(Utm, ErrorBits) {
    double e = -1, n = -1, lat = -1, lon = -1;
    {
        CUtmDatum fresh;  // never had a zone
        EXPECT_EQ(fresh.LocXY2BL(500000, 1000, &lat, &lon), 0x100);
        fresh.Set_UTM_Parameters(0, 61, 'X');
        // All four checks fail at once: zone 61 gives 0x100, hemisphere 'X' 0x200, easting 99999
        // 0x10 and northing -1 0x20. Here 0x200 is not the 9 degree warning it stands for in the
        // plain transverse Mercator.
        EXPECT_EQ(fresh.LocXY2BL(99999, -1, &lat, &lon), 0x330);
        fresh.Set_UTM_Parameters(0, 31, 'N');
        EXPECT_EQ(fresh.LocXY2BL(900001, 10000001, &lat, &lon), 0x30);
        EXPECT_EQ(lat, -1);
    }
    {
        // Forward: far from the central meridian through an override gives an easting out of band.
        CUtmDatum utm;
        utm.Set_UTM_Parameters(32, 0, 'N');
        // Longitude 0.1 belongs to zone 31, so 32 is an allowed neighbour, but its meridian 9 lies
        // 8.9 degrees away. That is nearly 1000 km west, well below the lower easting limit of
        // 100000.
        EXPECT_EQ(utm.LocBL2XY(Deg(1), Deg(0.1), &e, &n), 0x10);
        EXPECT_LT(e, 100000);
    }
    {
        // A larger ellipsoid pushes the polar northing beyond 10000 km.
        CUtmDatum utm;
        ASSERT_EQ(utm.SetEllipse(6500000, 1 / 298.257223563), 0);
        // On this ellipsoid the northing at 89.9 degrees is roughly 10178 km, while on WGS84 it
        // would stay near 9987 km and pass.
        EXPECT_EQ(utm.LocBL2XY(Deg(89.9), Deg(3), &e, &n), 0x20);
        EXPECT_GT(n, 10000000);
    }
    {
        // Latitudes the transverse Mercator refuses are refused, with nothing written.
        CUtmDatum utm;
        e = -1;
        EXPECT_EQ(utm.LocBL2XY(Deg(89.995), Deg(3), &e, &n), 0x4);
        EXPECT_EQ(e, -1);
    }
    {
        // After the conversion: beyond 9 degrees, or beyond 84.5 degrees north.
        CUtmDatum utm;
        utm.Set_UTM_Parameters(0, 31, 'N');
        // Both numbers are inside the plain grid band; only the resulting position is not. Near 80
        // degrees north a degree of longitude is about 19 km, so 399 km east of the meridian 3 is
        // some 20 degrees, far past 12. The failure is still reported through the northing bit.
        EXPECT_EQ(utm.LocXY2BL(899000, 8900000, &lat, &lon), 0x20);
        EXPECT_GT(lon, Deg(12));
        EXPECT_EQ(utm.LocXY2BL(500000, 9400000, &lat, &lon), 0x20);
        EXPECT_GT(lat, Deg(84.5));
        utm.Set_UTM_Parameters(0, 31, 'S');
        EXPECT_EQ(utm.LocXY2BL(500000, 1000000, &lat, &lon), 0x20);
        EXPECT_LT(lat, Deg(-80.5));
    }
}

TEST(Utm, AgreesWithProjInItsZones) {
    struct Zone {
        double lonFrom, lonTo, latFrom, latTo;
        const char* def;
    };
    const Zone zones[] = {
        {114, 120, 0, 84, "+proj=utm +zone=50 +ellps=WGS84"},
        {-78, -72, -80, -0.5, "+proj=utm +zone=18 +south +ellps=WGS84"},
        {-180, -174, 1, 55, "+proj=utm +zone=1 +ellps=WGS84"},
    };
    for (const Zone& z : zones) {
        CUtmDatum utm;
        ProjOp ref(z.def);
        // The table lists longitudes first but the helper wants latitudes first. The 0.01 degree
        // inset keeps each point in its zone, as longitude 120 would already belong to zone 51,
        // and the southern row stops at -0.5 because latitude 0 counts as north.
        ExpectAgreesWithProj(utm, ref, {z.latFrom, z.latTo, z.lonFrom + 0.01, z.lonTo - 0.01, 13}, 0.001);
    }
}

TEST(Utm, AssignmentKeepsZoneAndHemisphere) {
    CUtmDatum src;
    double e, n;
    src.Set_UTM_Parameters(33, 0, 'N');
    // The conversion at -20 overwrites the 'N' given to the setter with 'S', so the copy must
    // carry the state left by the last conversion. Without it dst could not invert e and n.
    src.LocBL2XY(Deg(-20), Deg(16), &e, &n);
    CUtmDatum dst;
    dst = src;
    EXPECT_EQ(dst.m_lZoneOverride, 33);
    EXPECT_EQ(dst.m_lZone, 33);
    EXPECT_EQ(dst.m_chHemisphere, 'S');
    EXPECT_EQ(dst.m_byKind, KIND_UTM);
    double lat, lon;
    ASSERT_EQ(dst.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(-20), 1e-10);
}

// ---- British National Grid -----------------------------------------------------------------

TEST(Bng, GridTextFromEastingAndNorthing) {
    struct Case {
        double easting, northing;
        LONG precision;
        const char* text;
    };
    // Digits are the metres within the 100 km square, scaled to the precision and rounded: 13177
    // at three digits is 131.77, hence 132. 51409.5 becomes 51410 and 13176.5 becomes 13176, so
    // ties go to the even number. 99995 at four digits is 9999.5 but stays 9999, because 10000
    // would need a fifth digit.
    const Case cases[] = {
        {651409, 313177, 5, "TG 5140913177"}, {651409, 313177, 3, "TG 514132"},
        {651409, 313177, 0, "TG "},           {699995, 313177, 4, "TG 99991318"},
        {651409.5, 313176.5, 5, "TG 5141013176"}, {100, 100, 1, "SV 00"},
    };
    for (const Case& c : cases) {
        CBngDatum bng;
        char text[16] = {};
        EXPECT_EQ(bng.Convert_Transverse_Mercator_To_BNG(c.easting, c.northing, c.precision, text), 0);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(Bng, GridTextParsing) {
    struct Case {
        const char* text;
        LONG bits;
        double easting, northing;
    };
    // Case, outer blanks and the blank after the letters do not matter. The digits split into two
    // equal halves, each scaled up to metres, so 514132 is 51400 and 13200; an odd count or a
    // blank inside them is refused. 0x200 is a malformed text and 0x100 a square outside the grid,
    // and both can be set together.
    const Case cases[] = {
        {"tg 5140913177 ", 0, 651409, 313177},
        {"  TG5140913177", 0, 651409, 313177},
        {"TG 514132", 0, 651400, 313200},
        {"JL 0000000000", 0, 500000, 1200000},
        {"TG 51409 13177", 0x200, 0, 0},
        {"TG 123", 0x200, 0, 0},
        {"T 1234", 0x200, 0, 0},
        {"TGA 1234", 0x200, 0, 0},
        {"TG 12345678901", 0x200, 0, 0},
        {"TG 12x4", 0x200, 0, 0},
        {"", 0x200, 0, 0},
        {"HA 1234", 0x100, 0, 0},
        {"JA 1234", 0x100, 0, 0},
        {"XX 1234", 0x100, 0, 0},
        {"HA 12x4", 0x300, 0, 0},
    };
    for (const Case& c : cases) {
        CBngDatum bng;
        double e = -1, n = -1;
        // The converter gets a writable buffer, so the literal is copied first.
        std::string text = c.text;
        EXPECT_EQ(bng.Convert_BNG_To_Transverse_Mercator(text.data(), &e, &n), c.bits) << c.text;
        if (!c.bits) {
            EXPECT_EQ(e, c.easting) << c.text;
            EXPECT_EQ(n, c.northing) << c.text;
        } else {
            EXPECT_EQ(e, -1);
        }
    }
}

TEST(Bng, ErrorBits) {
    CBngDatum bng;
    char text[16] = {};
    EXPECT_EQ(bng.Convert_Geodetic_To_BNG(Deg(49.4), Deg(0), 5, text), 0x4);
    EXPECT_EQ(bng.Convert_Geodetic_To_BNG(Deg(52), Deg(-10.1), 5, text), 0x8);
    EXPECT_EQ(bng.Convert_Geodetic_To_BNG(Deg(62), Deg(4), 5, text), 0xC);
    EXPECT_EQ(bng.Convert_Geodetic_To_BNG(Deg(61), Deg(-10), 5, text), 0x100);  // sea square west of the grid
    EXPECT_EQ(bng.Convert_Transverse_Mercator_To_BNG(-133135, 500000, 5, text), 0x10);
    EXPECT_EQ(bng.Convert_Transverse_Mercator_To_BNG(500000, 1257876, 5, text), 0x20);
    EXPECT_EQ(bng.Convert_Transverse_Mercator_To_BNG(759962, -14830, 5, text), 0x30);
    // This point passes the easting and northing limits, but the square it falls in has no grid
    // letters, so the result is 0x100 instead of a range bit.
    EXPECT_EQ(bng.Convert_Transverse_Mercator_To_BNG(-100000, 1200000, 5, text), 0x100);
    // None of the refused calls above may leave a partial reference in the buffer.
    EXPECT_STREQ(text, "");
    double lat = -1, lon = -1;
    std::string farAway = "HP 9999999999";  // valid letters, north of the grid's limits
    // HP starts at 400000, 1200000, so the text means 499999, 1299999, which lies beyond the
    // northing limit. Through the text route this is reported as 0x100, not 0x20.
    EXPECT_EQ(bng.Convert_BNG_To_Geodetic(farAway.data(), &lat, &lon), 0x100);
    std::string broken = "TG 5";
    EXPECT_EQ(bng.Convert_BNG_To_Geodetic(broken.data(), &lat, &lon), 0x200);
    char good[] = "AA";
    char bad[] = "AB";
    char codes[3] = {};
    bng.m_dOriginLat = Deg(49);
    // An unknown ellipsoid code is refused and the stored "AA" stays in place.
    EXPECT_EQ(bng.Set_BNG_Parameters(bad), 0x400);
    bng.Get_BNG_Parameters(codes);
    EXPECT_STREQ(codes, "AA");
    EXPECT_EQ(bng.Set_BNG_Parameters(good), 0);
}

TEST(Bng, NewObjectConvertsOnAiry) {
    ProjOp ref("+proj=tmerc +lat_0=49 +lon_0=-2 +k_0=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy");
    ASSERT_TRUE(ref.ok());
    struct Place {
        double latDeg, lonDeg;
    };
    // Towns across the grid: London, Edinburgh, Cardiff, Belfast, Lerwick, Penzance, Norwich.
    const Place places[] = {{51.5074, -0.1278}, {55.9533, -3.1883}, {51.4816, -3.1791}, {54.597, -5.93},
                            {60.155, -1.145},   {50.118, -5.537},   {52.63, 1.297}};
    for (const Place& p : places) {
        CBngDatum bng;  // fresh each time: no set-up call before the conversion
        double refE, refN;
        ASSERT_TRUE(ref.Forward(Deg(p.latDeg), Deg(p.lonDeg), &refE, &refN));
        double tmE, tmN;
        // The qualified call runs the base class projection directly and keeps the fractions of a
        // metre. The unqualified call below goes through the grid text and loses them, so the two
        // are checked against different expectations.
        ASSERT_EQ(bng.CTranMercDatum::LocBL2XY(Deg(p.latDeg), Deg(p.lonDeg), &tmE, &tmN), 0);
        EXPECT_NEAR(tmE, refE, 0.001);
        EXPECT_NEAR(tmN, refN, 0.001);
        double e, n;
        ASSERT_EQ(bng.LocBL2XY(Deg(p.latDeg), Deg(p.lonDeg), &e, &n), 0) << p.latDeg;
        EXPECT_EQ(e, std::nearbyint(refE));  // whole metres through the grid text
        EXPECT_EQ(n, std::nearbyint(refN));
        double lat, lon, refLat, refLon;
        ASSERT_EQ(bng.LocXY2BL(e, n, &lat, &lon), 0);
        // Both inverses start from the same rounded e and n, so the rounding cancels out and a
        // tight tolerance is possible.
        ASSERT_TRUE(ref.Inverse(e, n, &refLat, &refLon));
        EXPECT_NEAR(lat, refLat, 1e-10);
        EXPECT_NEAR(lon, refLon, 1e-10);
    }
}

TEST(Bng, EachConversionParsesItsOwnText) {
    CBngDatum bng;
    double e1, n1, e2, n2;
    ASSERT_EQ(bng.LocBL2XY(Deg(51.5), Deg(-0.1), &e1, &n1), 0);
    ASSERT_EQ(bng.LocBL2XY(Deg(55.9), Deg(-3.2), &e2, &n2), 0);
    // The same object converts two places in a row. Equal results would mean the second call had
    // reused the text of the first.
    EXPECT_NE(e1, e2);
    EXPECT_NE(n1, n2);
    // A text refused by the geodetic conversion is not picked up by the next one.
    std::string bad = "XX 1234";
    double lat, lon;
    ASSERT_NE(bng.Convert_BNG_To_Geodetic(bad.data(), &lat, &lon), 0);
    double e3, n3;
    EXPECT_EQ(bng.LocBL2XY(Deg(51.5), Deg(-0.1), &e3, &n3), 0);
    EXPECT_EQ(e3, e1);
    EXPECT_EQ(n3, n1);
}

TEST(Bng, GeodeticTextRoundTrip) {
    CBngDatum bng;
    char text[16];
    ASSERT_EQ(bng.Convert_Geodetic_To_BNG(Deg(52.6576), Deg(1.7179), 5, text), 0);
    EXPECT_EQ(std::string(text).substr(0, 3), "TG ");
    double lat, lon;
    ASSERT_EQ(bng.Convert_BNG_To_Geodetic(text, &lat, &lon), 0);
    // Five digits give whole metres, so each axis may be off by 0.5 m, about 1.3e-7 radians of
    // longitude at this latitude. The tolerance leaves room for that.
    EXPECT_NEAR(lat, Deg(52.6576), 1e-6);
    EXPECT_NEAR(lon, Deg(1.7179), 1e-6);
}
