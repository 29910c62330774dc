// Assignment between projection objects of one class copies the parameters and derives the
// rest; a copy converts like its source. Coordinate systems copy projections this way.
#include "AlbersDatum.h"
#include "AzeqDatum.h"
#include "BonneDatum.h"
#include "CassiniDatum.h"
#include "CyleqaDatum.h"
#include "Eckert4Datum.h"
#include "Eckert6Datum.h"
#include "EqdcylDatum.h"
#include "GnomonicDatum.h"
#include "GrintenDatum.h"
#include "MillerDatum.h"
#include "MollweidDatum.h"
#include "NeysDatum.h"
#include "NzmgDatum.h"
#include "OmercDatum.h"
#include "PolyconDatum.h"
#include "ProjTestSupport.h"
#include "StereogrDatum.h"
#include "TrcyleqaDatum.h"

#include <typeinfo>

using namespace projtest;

namespace {
// Assigns a configured source to a fresh object and to a copy-constructed one, then compares
// kind, name and conversions at a few points of the source's area.
template <class T, class Setup>
void ExpectCopiesConvertAlike(BYTE kind, Setup setup, double latDeg, double lonDeg) {
    T source;
    setup(source);
    // Set on the source alone, so finding it in the copy shows that assignment carries the name
    // along with the projection parameters.
    source.m_strName = "copied";
    // Declared first and assigned on its own line on purpose: writing both as one statement would
    // call the copy constructor and leave the assignment operator untested.
    T assigned;
    assigned = source;
    T constructed(source);
    EXPECT_EQ(assigned.m_byKind, kind);
    EXPECT_EQ(constructed.m_byKind, kind);
    EXPECT_STREQ(assigned.m_strName, "copied");
    // Uneven steps to both sides of the centre give nine points. For a centre of 10, 90 the
    // latitudes are 8, 10 and 13 and the longitudes 88, 90 and 91.5.
    for (double dLat : {-2.0, 0.0, 3.0}) {
        for (double dLon : {-2.0, 0.0, 1.5}) {
            const double lat = Deg(latDeg + dLat), lon = Deg(lonDeg + dLon);
            double e0, n0, e1, n1, e2, n2;
            const LONG r0 = source.LocBL2XY(lat, lon, &e0, &n0);
            // The source must convert with its low four result bits clear. Higher bits may be set,
            // but then both copies have to return exactly the same value. The class name is
            // printed because every instantiation fails at the same line.
            ASSERT_EQ(r0 & 0xF, 0) << typeid(T).name();
            ASSERT_EQ(assigned.LocBL2XY(lat, lon, &e1, &n1), r0);
            ASSERT_EQ(constructed.LocBL2XY(lat, lon, &e2, &n2), r0);
            // The assigned object derives its working values anew, so a micrometre of difference
            // is allowed; the copy-constructed one must match to the last bit.
            EXPECT_NEAR(e1, e0, 1e-6) << typeid(T).name();
            EXPECT_NEAR(n1, n0, 1e-6) << typeid(T).name();
            EXPECT_EQ(e2, e0);
            EXPECT_EQ(n2, n0);
            double la, lo;
            // The inverse is fed the source's grid point, so the assigned copy has to undo a
            // conversion it did not make itself. The tolerance of 1e-8 radians is about 6 cm on
            // the ground.
            assigned.LocXY2BL(e0, n0, &la, &lo);
            EXPECT_NEAR(la, lat, 1e-8) << typeid(T).name();
        }
    }
}
}  // namespace

TEST(ProjectionAssignment, EveryClassCopiesItsParameters) {
    // The sample centre of -30, 140 lies midway between the latitudes -20 and -40 and the
    // longitudes 130 and 150 of the setup.
    ExpectCopiesConvertAlike<COmercDatum>(
        KIND_OMERC,
        [](COmercDatum& p) {
            p.Set_Oblique_Mercator_Parameters(Deg(-30), Deg(-20), Deg(130), Deg(-40), Deg(150), 5e5, 1e6, 0.9996);
        },
        -30, 140);
    // The empty setup leaves the source as constructed, so this projection is tested with its
    // built-in values.
    ExpectCopiesConvertAlike<CNzmgDatum>(KIND_NZMG, [](CNzmgDatum&) {}, -40, 174);
    ExpectCopiesConvertAlike<CCassiniDatum>(
        KIND_CASSINI, [](CCassiniDatum& p) { p.Set_Cassini_Parameters(Deg(31), Deg(35), 1e5, 2e5); }, 31, 35);
    ExpectCopiesConvertAlike<CAlbersDatum>(
        KIND_ALBERS, [](CAlbersDatum& p) { p.Set_Albers_Parameters(Deg(-40), Deg(135), Deg(-20), Deg(-50), 1e6, 2e6); },
        -35, 140);
    ExpectCopiesConvertAlike<CSinusoidDatum>(
        KIND_SINUSOID, [](CSinusoidDatum& p) { p.Set_Sinusoidal_Parameters(Deg(-60), 1e5, 1e5); }, 10, -50);
    // Sampling around 90 while the setup gives 100 keeps the points off that meridian, so a copy
    // that lost the value would land elsewhere. The neighbouring entries do the same.
    ExpectCopiesConvertAlike<CEckert4Datum>(
        KIND_ECKERT4, [](CEckert4Datum& p) { p.Set_Eckert4_Parameters(Deg(100), 1e5, 1e5); }, 10, 90);
    ExpectCopiesConvertAlike<CEckert6Datum>(
        KIND_ECKERT6, [](CEckert6Datum& p) { p.Set_Eckert6_Parameters(Deg(100), 1e5, 1e5); }, 10, 90);
    ExpectCopiesConvertAlike<CMollweidDatum>(
        KIND_MOLLWEID, [](CMollweidDatum& p) { p.Set_Mollweide_Parameters(Deg(100), 1e5, 1e5); }, 10, 90);
    ExpectCopiesConvertAlike<CMillerDatum>(
        KIND_MILLER, [](CMillerDatum& p) { p.Set_Miller_Parameters(Deg(100), 1e5, 1e5); }, 10, 90);
    ExpectCopiesConvertAlike<CGrintenDatum>(
        KIND_GRINTEN, [](CGrintenDatum& p) { p.Set_Van_der_Grinten_Parameters(Deg(100), 0, 0); }, 10, 90);
    ExpectCopiesConvertAlike<CAzeqDatum>(
        KIND_AZEQ, [](CAzeqDatum& p) { p.Set_Azimuthal_Equidistant_Parameters(Deg(40), Deg(20), 1e5, 1e5); }, 45,
        25);
    ExpectCopiesConvertAlike<CGnomonicDatum>(
        KIND_GNOMONIC, [](CGnomonicDatum& p) { p.Set_Gnomonic_Parameters(Deg(40), Deg(20), 1e5, 1e5); }, 45, 25);
    ExpectCopiesConvertAlike<CStereogrDatum>(
        KIND_STEREOGR, [](CStereogrDatum& p) { p.Set_Stereographic_Parameters(Deg(40), Deg(20), 1e5, 1e5); }, 45,
        25);
    ExpectCopiesConvertAlike<CBonneDatum>(
        KIND_BONNE, [](CBonneDatum& p) { p.Set_Bonne_Parameters(Deg(30), Deg(10), 1e5, 1e5); }, 35, 15);
    ExpectCopiesConvertAlike<CPolyconDatum>(
        KIND_POLYCON, [](CPolyconDatum& p) { p.Set_Polyconic_Parameters(Deg(30), Deg(10), 1e5, 1e5); }, 35, 15);
    // The third argument is written directly in radians and equals 74 degrees, unlike the others,
    // which go through Deg.
    ExpectCopiesConvertAlike<CNeysDatum>(
        KIND_NEYS, [](CNeysDatum& p) { p.Set_Neys_Parameters(Deg(-78), Deg(20), 1.2915436464758039, 5e5, 1e5); },
        -75, 25);
    ExpectCopiesConvertAlike<CCyleqaDatum>(
        KIND_CYLEQA, [](CCyleqaDatum& p) { p.Set_Cyl_Eq_Area_Parameters(Deg(30), Deg(-75), 1e5, 1e5); }, 20, -70);
    ExpectCopiesConvertAlike<CEqdcylDatum>(
        KIND_EQDCYL, [](CEqdcylDatum& p) { p.Set_Equidistant_Cyl_Parameters(Deg(30), Deg(-75), 1e5, 1e5); }, 20,
        -70);
    // A scale other than 1 is passed so that a copy falling back to 1 would miss the tolerance by
    // far.
    ExpectCopiesConvertAlike<CTrcyleqaDatum>(
        KIND_TRCYLEQA,
        [](CTrcyleqaDatum& p) { p.Set_Trans_Cyl_Eq_Area_Parameters(Deg(20), Deg(15), 4e5, 1e5, 0.9996); }, 25, 18);
}
