// Sinusoidal, Eckert IV and VI, Mollweide, Miller and Van der Grinten.
#include "CoordTypes.h"
#include "Eckert4Datum.h"
#include "Eckert6Datum.h"
#include "GrintenDatum.h"
#include "MillerDatum.h"
#include "MollweidDatum.h"
#include "ProjTestSupport.h"
#include "SinusoidDatum.h"

#include <functional>
#include <memory>

using namespace projtest;

namespace {
// The six classes behind their common setter shape.
struct WorldCase {
    const char* name;
    // Returns a new object with default parameters, so no test inherits state from another.
    std::function<std::unique_ptr<CDatumBase>()> make;
    // Arguments are central meridian, false easting and false northing; the result is the setter's
    // error bits. Each row downcasts with static_cast, so it may only be given an object from the
    // make of the same row; nothing checks this at run time.
    std::function<LONG(CDatumBase&, double, double, double)> set;
    std::function<void(CDatumBase&, double*, double*, double*)> get;
    const char* proj;  // the reference, with the central meridian and false origin appended
    double tolerance;  // metres against the reference
};

// The object is owned, and later destroyed, through the base class pointer. Its address is stored
// directly in the table as the make function.
template <class T>
std::unique_ptr<CDatumBase> Make() {
    return std::make_unique<T>();
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<WorldCase>& WorldCases() {
    // Only the sinusoidal row is compared on the ellipsoid. The other five use a sphere of radius
    // 6371007.1810824 m as their reference.
    static const std::vector<WorldCase> cases = {
        {"sinusoidal", Make<CSinusoidDatum>,
         [](CDatumBase& d, double m, double e, double n) {
             return static_cast<CSinusoidDatum&>(d).Set_Sinusoidal_Parameters(m, e, n);
         },
         [](CDatumBase& d, double* m, double* e, double* n) {
             static_cast<CSinusoidDatum&>(d).Get_Sinusoidal_Parameters(m, e, n);
         },
         "+proj=sinu +ellps=WGS84", 0.001},
        {"Eckert IV", Make<CEckert4Datum>,
         [](CDatumBase& d, double m, double e, double n) {
             return static_cast<CEckert4Datum&>(d).Set_Eckert4_Parameters(m, e, n);
         },
         [](CDatumBase& d, double* m, double* e, double* n) {
             static_cast<CEckert4Datum&>(d).Get_Eckert4_Parameters(m, e, n);
         },
         // The class's constants 0.4222382 and 1.3265004 are rounded to seven decimals: 18 cm
         // of northing at the poles, and near them up to a metre once the inverse steepens.
         "+proj=eck4 +R=6371007.1810824", 1.1},
        {"Eckert VI", Make<CEckert6Datum>,
         [](CDatumBase& d, double m, double e, double n) {
             return static_cast<CEckert6Datum&>(d).Set_Eckert6_Parameters(m, e, n);
         },
         [](CDatumBase& d, double* m, double* e, double* n) {
             static_cast<CEckert6Datum&>(d).Get_Eckert6_Parameters(m, e, n);
         },
         "+proj=eck6 +R=6371007.1810824", 0.001},
        {"Mollweide", Make<CMollweidDatum>,
         [](CDatumBase& d, double m, double e, double n) {
             return static_cast<CMollweidDatum&>(d).Set_Mollweide_Parameters(m, e, n);
         },
         [](CDatumBase& d, double* m, double* e, double* n) {
             static_cast<CMollweidDatum&>(d).Get_Mollweide_Parameters(m, e, n);
         },
         "+proj=moll +R=6371007.1810824", 0.001},
        {"Miller", Make<CMillerDatum>,
         [](CDatumBase& d, double m, double e, double n) {
             return static_cast<CMillerDatum&>(d).Set_Miller_Parameters(m, e, n);
         },
         [](CDatumBase& d, double* m, double* e, double* n) {
             static_cast<CMillerDatum&>(d).Get_Miller_Parameters(m, e, n);
         },
         "+proj=mill +R=6371007.1810824", 0.001},
        {"Van der Grinten", Make<CGrintenDatum>,
         [](CDatumBase& d, double m, double e, double n) {
             return static_cast<CGrintenDatum&>(d).Set_Van_der_Grinten_Parameters(m, e, n);
         },
         [](CDatumBase& d, double* m, double* e, double* n) {
             static_cast<CGrintenDatum&>(d).Get_Van_der_Grinten_Parameters(m, e, n);
         },
         "+proj=vandg +R=6371007.1810824", 0.001},
    };
    return cases;
}
}  // namespace

TEST(World, SettersStoreAndRefuseAlike) {
    for (const WorldCase& c : WorldCases()) {
        std::unique_ptr<CDatumBase> d = c.make();
        // The upper end, 2 pi, is still accepted and comes back folded to exactly 0. A step of
        // 0.001 past either end gives 0x80, and the earlier false easting of 10 survives both
        // refusals.
        EXPECT_EQ(c.set(*d, 2 * kPi, 10, 20), 0) << c.name;
        double m = -1, e = -1, n = -1;
        c.get(*d, &m, &e, &n);
        EXPECT_EQ(m, 0) << c.name;
        EXPECT_EQ(e, 10);
        EXPECT_EQ(n, 20);
        EXPECT_EQ(c.set(*d, 2 * kPi + 0.001, 1, 2), 0x80) << c.name;
        EXPECT_EQ(c.set(*d, -kPi - 0.001, 1, 2), 0x80) << c.name;
        c.get(*d, &m, &e, &n);
        EXPECT_EQ(e, 10) << c.name;
        d->m_dA = 0;
        // Meridian 7 is above 2 pi and the axis is 0, so both faults show: 0x80 + 0x1 = 0x81. The
        // axis is then restored, so the last check sees the bad flattening alone.
        EXPECT_EQ(c.set(*d, 7, 1, 2), 0x81) << c.name;
        d->m_dA = 6378137;
        d->m_dF = 1 / 200.0;
        EXPECT_EQ(c.set(*d, 0, 1, 2), 0x2) << c.name;
    }
}

TEST(World, ConversionBits) {
    for (const WorldCase& c : WorldCases()) {
        std::unique_ptr<CDatumBase> d = c.make();
        double e = -1, n = -1, lat = -1, lon = -1;
        // 1.6 is above pi / 2 and 6.3 above 2 pi; the third call breaks the lower ends of both
        // ranges.
        EXPECT_EQ(d->LocBL2XY(1.6, 0, &e, &n), 0x4) << c.name;
        EXPECT_EQ(d->LocBL2XY(0, 6.3, &e, &n), 0x8) << c.name;
        EXPECT_EQ(d->LocBL2XY(-1.6, -3.2, &e, &n), 0xC) << c.name;
        EXPECT_EQ(e, -1) << c.name;
        // 2.1e7 m lies beyond the limits of all six maps, the widest of which reaches 20037509 m,
        // so one value serves each row.
        EXPECT_EQ(d->LocXY2BL(-2.1e7, 0, &lat, &lon), 0x10) << c.name;
        EXPECT_EQ(d->LocXY2BL(0, 2.1e7, &lat, &lon), 0x20) << c.name;
        EXPECT_EQ(lat, -1) << c.name;
    }
    // Only Van der Grinten checks the circle of the map.
    CGrintenDatum vdg;
    double lat, lon;
    // Each coordinate alone is within the limit, but the corner lies sqrt(2) times the map's
    // radius from the centre and so outside the circle.
    EXPECT_EQ(vdg.LocXY2BL(vdg.m_dPiRa, vdg.m_dPiRa, &lat, &lon), 0x100);
}

// Every class converts through its grid slots; a coordinate system that holds the Mollweide
// projection once got success and unwritten coordinates from it.
TEST(World, GridSlotsConvert) {
    for (const WorldCase& c : WorldCases()) {
        std::unique_ptr<CDatumBase> d = c.make();
        ASSERT_EQ(c.set(*d, Deg(20), 100000, 200000), 0);
        XYH xyh(-1, -1, -1);
        ASSERT_EQ(d->LocBLH2XYH(BLH(Deg(35), Deg(60), 7), xyh), 0) << c.name;
        double e, n;
        d->LocBL2XY(Deg(35), Deg(60), &e, &n);
        // In XYH, y carries the easting and x the northing. Swapping them would still look
        // plausible, so both are compared exactly with the plain conversion.
        EXPECT_EQ(xyh.y, e) << c.name;
        EXPECT_EQ(xyh.x, n) << c.name;
        EXPECT_NE(xyh.x, -1) << c.name;
        BLH blh(-1, -1, -1);
        ASSERT_EQ(d->LocXYH2BLH(xyh, blh), 0) << c.name;
        EXPECT_NEAR(blh.B, Deg(35), 1e-9) << c.name;
        EXPECT_NEAR(blh.L, Deg(60), 1e-9) << c.name;
        // The height passes through both directions unchanged.
        EXPECT_EQ(blh.H, 7);
    }
    CMollweidDatum moll;
    double e1, n1, e2, n2;
    moll.Convert_Geodetic_To_Mollweide(Deg(-50), Deg(100), &e1, &n1);
    moll.LocBL2XY(Deg(-50), Deg(100), &e2, &n2);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(n1, n2);
}

TEST(World, EastingLimitsBySignOfTheCentralMeridian) {
    struct Limits {
        double positiveMax, positiveMin, negativeMax, negativeMin, zero;
    };
    // Rows follow the order of the check calls below. A non-zero meridian shortens one side by one
    // degree at the equator: 20037509 - 19926189 = 111320 m, east for a positive meridian and west
    // for a negative one. The third row is not quite symmetric, 17653839 against 17653838, and the
    // comparison is exact.
    const Limits limits[] = {
        {19926189.0, -20037509.0, 20037509.0, -19926189.0, 20037509.0},
        {16808386.0, -16902288.0, 16902288.0, -16808386.0, 16902288.0},
        {17555761.0, -17653839.0, 17653838.0, -17555761.0, 17653838.0},
        {17919819.0, -18019930.0, 18019930.0, -17919819.0, 18019930.0},
        {19903915.0, -20015110.0, 20015110.0, -19903915.0, 20015110.0},
    };
    CSinusoidDatum sinu;
    CEckert4Datum eck4;
    CEckert6Datum eck6;
    CMollweidDatum moll;
    CMillerDatum mill;
    // The setters have different names, so each call passes its own as a lambda. One object is set
    // to 10, -10 and 0 in turn, which requires each call to recompute both limits and not keep the
    // previous ones.
    const auto check = [](const char* name, auto& d, const Limits& l, auto set) {
        set(d, Deg(10));
        EXPECT_EQ(d.m_dMaxEasting, l.positiveMax) << name;
        EXPECT_EQ(d.m_dMinEasting, l.positiveMin) << name;
        set(d, Deg(-10));
        EXPECT_EQ(d.m_dMaxEasting, l.negativeMax) << name;
        EXPECT_EQ(d.m_dMinEasting, l.negativeMin) << name;
        set(d, 0);
        EXPECT_EQ(d.m_dMaxEasting, l.zero) << name;
        EXPECT_EQ(d.m_dMinEasting, -l.zero) << name;
    };
    check("sinusoidal", sinu, limits[0], [](auto& d, double m) { d.Set_Sinusoidal_Parameters(m, 0, 0); });
    check("Eckert IV", eck4, limits[1], [](auto& d, double m) { d.Set_Eckert4_Parameters(m, 0, 0); });
    check("Eckert VI", eck6, limits[2], [](auto& d, double m) { d.Set_Eckert6_Parameters(m, 0, 0); });
    check("Mollweide", moll, limits[3], [](auto& d, double m) { d.Set_Mollweide_Parameters(m, 0, 0); });
    check("Miller", mill, limits[4], [](auto& d, double m) { d.Set_Miller_Parameters(m, 0, 0); });
}

TEST(World, SpecialRowsAndEdges) {
    CMollweidDatum moll;
    double lat, lon;
    EXPECT_EQ(moll.LocXY2BL(0, 9009965.0, &lat, &lon), 0x20);
    // The northing limits are not mirror images: 9009965 is refused in the north, while -9009965
    // is accepted and yields the pole exactly, with the central meridian 0 as longitude.
    EXPECT_EQ(moll.LocXY2BL(0, -9009965.0, &lat, &lon), 0);
    EXPECT_EQ(lat, -kPi / 2);
    EXPECT_EQ(lon, 0);
    CSinusoidDatum sinu;
    ASSERT_EQ(sinu.Set_Sinusoidal_Parameters(Deg(25), 0, 0), 0);
    double e, n;
    ASSERT_EQ(sinu.LocBL2XY(kPi / 2, Deg(100), &e, &n), 0);
    // At the pole all longitudes meet, so the easting of 5000 carries no information and the
    // central meridian, 25 degrees, is returned.
    ASSERT_EQ(sinu.LocXY2BL(5000, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, kPi / 2, 1e-9);
    EXPECT_EQ(lon, Deg(25));
    CGrintenDatum vdg;
    ASSERT_EQ(vdg.LocBL2XY(0, Deg(40), &e, &n), 0);
    EXPECT_EQ(n, 0);
    // The equator is a straight line at true scale: its easting is radius times longitude in
    // radians.
    EXPECT_NEAR(e, vdg.m_dRa * Deg(40), 1e-6);
    ASSERT_EQ(vdg.LocBL2XY(Deg(-60), 0, &e, &n), 0);
    EXPECT_EQ(e, 0);
    EXPECT_LT(n, 0);
    ASSERT_EQ(vdg.LocXY2BL(e, n, &lat, &lon), 0);
    EXPECT_NEAR(lat, Deg(-60), 1e-9);
    EXPECT_EQ(lon, 0);
}

// Van der Grinten's false origin shifts the whole map: the circle, the equator and the
// central meridian move with it.
TEST(World, VanDerGrintenFalseOrigin) {
    CGrintenDatum plain, shifted;
    ASSERT_EQ(shifted.Set_Van_der_Grinten_Parameters(0, 1000000, -2000000), 0);
    for (double latDeg : {-70.0, -20.0, 0.0, 35.0, 89.99999}) {
        for (double lonDeg : {-150.0, -30.0, 0.0, 60.0}) {
            double e1, n1, e2, n2;
            ASSERT_EQ(plain.LocBL2XY(Deg(latDeg), Deg(lonDeg), &e1, &n1), 0);
            ASSERT_EQ(shifted.LocBL2XY(Deg(latDeg), Deg(lonDeg), &e2, &n2), 0);
            EXPECT_NEAR(e2, e1 + 1000000, 1e-6);
            EXPECT_NEAR(n2, n1 - 2000000, 1e-6);
            double lat, lon;
            ASSERT_EQ(shifted.LocXY2BL(e2, n2, &lat, &lon), 0);
            EXPECT_NEAR(lat, Deg(latDeg), 1e-9);
            // Close to the pole a tiny error in position becomes a large one in longitude, so at
            // 89.99999 degrees only the latitude is checked.
            if (std::fabs(latDeg) < 89) {
                EXPECT_NEAR(lon, Deg(lonDeg), 1e-9);
            }
        }
    }
    double lat, lon;
    // The offset is 0.8 of the limit on each axis, but 0.8 * sqrt(2) is about 1.13 from the
    // shifted centre, so only the circle check can refuse it. The next call goes 1 m past the
    // western limit and gets the easting bit.
    EXPECT_EQ(shifted.LocXY2BL(1000000 + shifted.m_dPiRa * 0.8, -2000000 + shifted.m_dPiRa * 0.8, &lat, &lon),
              0x100);
    EXPECT_EQ(shifted.LocXY2BL(1000000 - shifted.m_dPiRa - 1, -2000000, &lat, &lon), 0x10);
}

TEST(World, AgreesWithProj) {
    for (const WorldCase& c : WorldCases()) {
        std::unique_ptr<CDatumBase> d = c.make();
        ASSERT_EQ(c.set(*d, Deg(-30), 500000, -300000), 0);
        ProjOp ref(std::string(c.proj) + " +lon_0=-30 +x_0=500000 +y_0=-300000");
        SCOPED_TRACE(c.name);
        // With the meridian at -30 the map splits at longitude 150. The range -179 to 149 covers
        // -149 to +179 degrees from the meridian and stops just short of that seam, where either
        // edge of the map could be the answer.
        ExpectAgreesWithProj(*d, ref, {-85, 85, -179, 149, 15}, c.tolerance);
    }
}
