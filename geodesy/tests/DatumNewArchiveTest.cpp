// Archive form of the new-style system: the exact bytes of the default system, every projection kind
// stored and loaded back (converting exactly as before) with a following value still in step, and the
// systems without a projection.
#include "DatumNew.h"

#include "AlbersDatum.h"
#include "AzeqDatum.h"
#include "BngDatum.h"
#include "BonneDatum.h"
#include "CassiniDatum.h"
#include "CyleqaDatum.h"
#include "Eckert4Datum.h"
#include "Eckert6Datum.h"
#include "EqdcylDatum.h"
#include "GaussDatum.h"
#include "GeodesyStateGuard.h"
#include "GnomonicDatum.h"
#include "GrintenDatum.h"
#include "Lambert1Datum.h"
#include "Lambert2Datum.h"
#include "MercatorDatum.h"
#include "MillerDatum.h"
#include "MollweidDatum.h"
#include "NeysDatum.h"
#include "NzmgDatum.h"
#include "OmercDatum.h"
#include "OrthogrDatum.h"
#include "PolarstDatum.h"
#include "PolyconDatum.h"
#include "RecordTestSupport.h"
#include "SinusoidDatum.h"
#include "StereogrDatum.h"
#include "TranMercDatum.h"
#include "TrcyleqaDatum.h"
#include "UpsDatum.h"
#include "UtmDatum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using geodesy_test::GeodesyStateTest;
using geodesy_test::Rad;
using record_test::Bytes;

namespace {

// Each store and load goes through one file in a temporary directory, so a later Store replaces
// the bytes of an earlier one. Tests that need the old bytes keep the returned string.
class DatumNewArchiveTest : public GeodesyStateTest {
protected:
    testing_support::TempDir m_dir;
    std::string Path() const { return m_dir.file("system.bin"); }

    // Bytes of the system's own Serialize, followed by a marker double.
    std::string Store(CDatumNew& d, double marker = 1234.5) {
        CFile file(Path().c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        CArchive ar(&file, CArchive::store);
        // Serialize is called directly instead of through the pointer operator, so no class record
        // precedes the fields and offsets count from the first byte of the system.
        d.Serialize(ar);
        ar << marker;
        // The archive buffers its output, so it has to be closed while the file is still open.
        // Both must be closed before the bytes are read back.
        ar.Close();
        file.Close();
        return testing_support::ReadBytes(Path());
    }

    // Loads a system from the bytes and returns the double that follows it.
    double Load(const std::string& bytes, CDatumNew& d) {
        testing_support::WriteBytes(Path(), bytes);
        CFile file(Path().c_str(), CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        d.Serialize(ar);
        double marker = 0;
        // If the system reads one byte too many or too few, this double comes out wrong or the
        // read throws, so comparing it checks the length consumed as well.
        ar >> marker;
        return marker;
    }
};

TEST_F(DatumNewArchiveTest, DefaultSystemHasTheDocumentedBytes) {
    CDatumNew d;
    const std::string bytes = Store(d);
    ASSERT_EQ(bytes.size(), 226u + 8u);

    Bytes expected;
    expected.u8(0);
    for (int i = 0; i < 7; ++i) expected.f64(0.0);
    expected.i32(0);
    for (double v : {0.0, 0.0, 0.0, 0.0, 0.0, 1.0}) expected.f64(v);
    expected.i32(0);
    for (int i = 0; i < 5; ++i) expected.f64(0.0);
    // The part before the projection is 1 + 7 * 8 + 4 + 6 * 8 + 4 + 5 * 8 = 153 bytes. Later tests
    // use 153 as the offset of the kind byte, so a new field here shifts them all.
    ASSERT_EQ(expected.s.size(), 153u);
    // The default projection takes 73 bytes: kind code, length byte and seven letters of the name,
    // three doubles shared by every projection, and five doubles of its own. 153 + 73 gives the
    // 226 checked above.
    expected.u8(25).str("Unknown").f64(6378137.0).f64(1 / 298.257223563).f64(0.0);
    for (double v : {0.0, 0.0, 0.0, 0.0, 1.0}) expected.f64(v);
    expected.f64(1234.5);
    EXPECT_EQ(bytes, expected.s);
}

TEST_F(DatumNewArchiveTest, ShiftPlaneAndHeightValuesComeBack) {
    CDatumNew d;
    // The values differ from each other and from the defaults, so a field that is skipped or
    // swapped with a neighbour is noticed.
    d.vSetSevenPar(2, -12.5, 130.25, 50.125, 1.5, -2.25, 3.75, -4.5);
    d.vSetFourParamter1(1, 2500000, 500000, 12.5, -7.5, 0.00123, 1.0000321);
    d.vSetNihePar({1.25, 2e-5, -3e-5, 2500100, 500200});
    CDatumNew back;
    // Starting without a projection proves that loading creates the object instead of filling one
    // that was already there.
    back.vSetNewDatum(-1);
    EXPECT_EQ(Load(Store(d), back), 1234.5);
    EXPECT_EQ(back.m_uSevenPar, 2);
    // The loop walks pointers to members, covering all 18 doubles with one comparison. Equality is
    // exact because the doubles are stored in binary.
    for (auto m : {&CDatumNew::m_dDx, &CDatumNew::m_dDy, &CDatumNew::m_dDz, &CDatumNew::m_dEx, &CDatumNew::m_dEy,
                   &CDatumNew::m_dEz, &CDatumNew::m_dK, &CDatumNew::m_dOrgx, &CDatumNew::m_dOrgy,
                   &CDatumNew::m_dTransx, &CDatumNew::m_dTransy, &CDatumNew::m_dCa, &CDatumNew::m_dCk,
                   &CDatumNew::m_dA0, &CDatumNew::m_dA1, &CDatumNew::m_dA2, &CDatumNew::m_dX0, &CDatumNew::m_dY0})
        EXPECT_EQ(back.*m, d.*m);
    EXPECT_EQ(back.m_bHorAdj, 1);
    EXPECT_EQ(back.m_bVerAdj, 1);
    ASSERT_NE(back.m_pDatum, nullptr);
    EXPECT_EQ(back.m_pDatum->m_byKind, KIND_TRANMERC);
}

// One projection of each kind with parameters away from its defaults, and a position inside it.
struct KindCase {
    BYTE kind;
    // Returns a new object through a raw pointer. The caller takes it over by placing it in a
    // system's m_pDatum.
    std::function<CDatumBase*()> make;
    double latDeg, lonDeg;
};

template <class T>
T* Krassovsky(T* p) {
    p->SetEllipse(6378245.0, 1 / 298.3);
    return p;
}

// Every row has to give a position where its projection works, because the test requires forward
// conversion to succeed for all kinds but the base. Polar rows therefore use high latitudes, and
// southern rows negative ones.
std::vector<KindCase> KindCases() {
    return {
        {KIND_BASE, [] { return Krassovsky(new CDatumBase); }, 10, 10},
        {KIND_ALBERS,
         [] {
             auto* p = Krassovsky(new CAlbersDatum);
             p->Set_Albers_Parameters(Rad(23), Rad(105), Rad(25), Rad(47), 100000, 200000);
             return p;
         },
         35, 110},
        {KIND_AZEQ,
         [] {
             auto* p = new CAzeqDatum;
             p->Set_Azimuthal_Equidistant_Parameters(Rad(40), Rad(-100), 1000, 2000);
             return p;
         },
         45, -95},
        {KIND_BNG, [] { return new CBngDatum; }, 52, -1},
        {KIND_BONNE,
         [] {
             auto* p = new CBonneDatum;
             p->Set_Bonne_Parameters(Rad(45), Rad(10), 500, 600);
             return p;
         },
         50, 15},
        {KIND_CASSINI,
         [] {
             auto* p = Krassovsky(new CCassiniDatum);
             p->Set_Cassini_Parameters(Rad(10.5), Rad(-61.3), 430000, 325000);
             return p;
         },
         10.7, -61.1},
        {KIND_CYLEQA,
         [] {
             auto* p = new CCyleqaDatum;
             p->Set_Cyl_Eq_Area_Parameters(Rad(30), Rad(20), 300, 400);
             return p;
         },
         40, 25},
        {KIND_ECKERT4,
         [] {
             auto* p = new CEckert4Datum;
             p->Set_Eckert4_Parameters(Rad(15), 100, 200);
             return p;
         },
         40, 25},
        {KIND_ECKERT6,
         [] {
             auto* p = new CEckert6Datum;
             p->Set_Eckert6_Parameters(Rad(15), 100, 200);
             return p;
         },
         40, 25},
        {KIND_EQDCYL,
         [] {
             auto* p = new CEqdcylDatum;
             p->Set_Equidistant_Cyl_Parameters(Rad(20), Rad(30), 100, 200);
             return p;
         },
         40, 35},
        {KIND_GNOMONIC,
         [] {
             auto* p = new CGnomonicDatum;
             p->Set_Gnomonic_Parameters(Rad(30), Rad(40), 100, 200);
             return p;
         },
         35, 45},
        {KIND_GRINTEN,
         [] {
             auto* p = new CGrintenDatum;
             p->Set_Van_der_Grinten_Parameters(Rad(15), 100, 200);
             return p;
         },
         40, 25},
        {KIND_LAMBERT1,
         [] {
             auto* p = Krassovsky(new CLambert1Datum);
             p->Set_Lambert_1_Parameters(Rad(35), Rad(110), 500000, 100000, 0.9999);
             return p;
         },
         37, 112},
        {KIND_LAMBERT2,
         [] {
             auto* p = new CLambert2Datum;
             p->Set_Lambert_2_Parameters(Rad(33), Rad(-97), Rad(35), Rad(45), 600000, 300000);
             return p;
         },
         40, -95},
        {KIND_MERCATOR,
         [] {
             auto* p = new CMercatorDatum;
             // The setter writes the scale factor it derives through this pointer. The value is
             // not needed here, but the argument is.
             double k = 0;
             p->Set_Mercator_Parameters(Rad(25), Rad(100), 1000, 2000, &k);
             return p;
         },
         20, 105},
        {KIND_MILLER,
         [] {
             auto* p = new CMillerDatum;
             p->Set_Miller_Parameters(Rad(15), 100, 200);
             return p;
         },
         40, 25},
        {KIND_MOLLWEID,
         [] {
             auto* p = new CMollweidDatum;
             p->Set_Mollweide_Parameters(Rad(15), 100, 200);
             return p;
         },
         40, 25},
        {KIND_NEYS,
         [] {
             auto* p = new CNeysDatum;
             p->Set_Neys_Parameters(Rad(80), Rad(10), 1.2915436464758039, 100, 200);
             return p;
         },
         78, 15},
        {KIND_NZMG,
         [] {
             auto* p = new CNzmgDatum;
             // No projection parameters are set for this kind, so a different name is what sets it
             // apart from its default.
             p->m_strName = "NZMG";
             return p;
         },
         -41, 174},
        {KIND_OMERC,
         [] {
             auto* p = new COmercDatum;
             // The central line is given by two points, (1, 115) and (7, 118) degrees, after the
             // latitude of origin. The test position (5, 116) lies close to that line.
             p->Set_Oblique_Mercator_Parameters(Rad(4), Rad(1), Rad(115), Rad(7), Rad(118), 590000, 440000,
                                                0.99984);
             return p;
         },
         5, 116},
        {KIND_ORTHOGR,
         [] {
             auto* p = new COrthogrDatum;
             p->Set_Orthographic_Parameters(Rad(30), Rad(40), 100, 200, 12.5);
             return p;
         },
         35, 45},
        {KIND_POLARST,
         [] {
             auto* p = new CPolarstDatum;
             p->Set_Polar_Stereographic_Parameters(Rad(71), Rad(-45), 1000000, 2000000);
             return p;
         },
         75, -40},
        {KIND_POLYCON,
         [] {
             auto* p = new CPolyconDatum;
             p->Set_Polyconic_Parameters(Rad(30), Rad(-96), 100, 200);
             return p;
         },
         35, -93},
        {KIND_SINUSOID,
         [] {
             auto* p = new CSinusoidDatum;
             p->Set_Sinusoidal_Parameters(Rad(15), 100, 200);
             return p;
         },
         40, 25},
        {KIND_STEREOGR,
         [] {
             auto* p = new CStereogrDatum;
             p->Set_Stereographic_Parameters(Rad(30), Rad(40), 100, 200);
             return p;
         },
         35, 45},
        {KIND_TRANMERC,
         [] {
             auto* p = Krassovsky(new CTranMercDatum);
             p->Set_Transverse_Mercator_Parameters(Rad(1), Rad(117), 500000, 10, 0.9996);
             return p;
         },
         31, 118},
        {KIND_TRCYLEQA,
         [] {
             auto* p = new CTrcyleqaDatum;
             p->Set_Trans_Cyl_Eq_Area_Parameters(Rad(10), Rad(20), 100, 200, 0.9999);
             return p;
         },
         15, 22},
        {KIND_UPS,
         [] {
             auto* p = new CUpsDatum;
             p->vSetHemisphere('S');
             return p;
         },
         -85, 30},
        {KIND_UTM,
         [] {
             auto* p = new CUtmDatum;
             // Zone 51 has its central meridian at 51 * 6 - 183 = 123 degrees, the longitude used
             // in this row.
             p->Set_UTM_Parameters(51, 51, 'S');
             return p;
         },
         -30, 123},
        {KIND_GAUSS,
         [] {
             auto* p = Krassovsky(new CGaussDatum);
             p->Set_Gauss_Parameters(0, Rad(114), 38500000, 0, 1);
             return p;
         },
         22.5, 114.3},
    };
}

TEST_F(DatumNewArchiveTest, EveryKindStoresAndLoadsBackAndConvertsAsBefore) {
    const auto cases = KindCases();
    // Stops the test if a row is lost from the table; otherwise the loop would pass while covering
    // fewer kinds.
    ASSERT_EQ(cases.size(), 30u);
    for (const auto& c : cases) {
        // Names the kind in every failure inside the loop, printed as a number and not as a
        // character.
        SCOPED_TRACE(::testing::Message() << "kind " << int(c.kind));
        CDatumNew d;
        // The system already holds a default projection, which has to be deleted before the
        // pointer is overwritten or it would leak.
        delete d.m_pDatum;
        d.m_pDatum = c.make();
        // A value other than the default 0 shows that the reserved double is carried along too.
        // 42.25 is exact in binary.
        d.m_pDatum->m_dReserved = 42.25;
        ASSERT_EQ(d.m_pDatum->m_byKind, c.kind);
        d.vSetSevenPar(1, -12, 130, 50, 0, 0, 0, 0);

        // A forward conversion first, so that a UTM object has its zone.
        const BLH geo(Rad(c.latDeg), Rad(c.lonDeg), 25.0);
        XYH grid;
        const LONG fwd = d.m_pDatum->LocBLH2XYH(geo, grid);
        // The base kind has no success code or grid values required of it. Whatever it returns,
        // the loaded copy must return the same.
        if (c.kind != KIND_BASE) {
            EXPECT_EQ(fwd, 0);
            EXPECT_NE(grid.x, 0.0);
        }

        const std::string bytes = Store(d, -77.0);
        CDatumNew back;
        EXPECT_EQ(Load(bytes, back), -77.0);
        ASSERT_NE(back.m_pDatum, nullptr);
        EXPECT_EQ(back.m_pDatum->m_byKind, c.kind);
        EXPECT_STREQ(back.m_pDatum->m_strName, d.m_pDatum->m_strName);
        EXPECT_EQ(back.m_pDatum->m_dA, d.m_pDatum->m_dA);
        EXPECT_EQ(back.m_pDatum->m_dF, d.m_pDatum->m_dF);
        EXPECT_EQ(back.m_pDatum->m_dReserved, 42.25);
        EXPECT_EQ(back.m_dDy, 130);

        // Forward and inverse agree to the last bit.
        XYH grid2;
        // Exact equality is intended: the same code on identical parameters gives identical bits,
        // so any difference means a parameter was lost or changed on the way through the file.
        EXPECT_EQ(back.m_pDatum->LocBLH2XYH(geo, grid2), fwd);
        EXPECT_EQ(grid2.x, grid.x);
        EXPECT_EQ(grid2.y, grid.y);
        EXPECT_EQ(grid2.h, grid.h);
        BLH inv1, inv2;
        const LONG i1 = d.m_pDatum->LocXYH2BLH(grid, inv1);
        // Both inverses start from the same grid position, so a difference can come only from the
        // loaded parameters.
        EXPECT_EQ(back.m_pDatum->LocXYH2BLH(grid, inv2), i1);
        EXPECT_EQ(inv2.B, inv1.B);
        EXPECT_EQ(inv2.L, inv1.L);
        if (c.kind != KIND_BASE) {
            // One millionth of a radian is about 6 m, which is loose. This line checks only that
            // the inverse finds the right place; fidelity of the archive is covered by the exact
            // comparisons.
            EXPECT_NEAR(inv1.B, geo.B, 1e-6);
        }

        // The system copy clones the same kind with the same behaviour.
        CDatumNew copy;
        // The target already holds a default projection of another kind in most rows, so
        // assignment has to replace the object and not just copy its fields.
        copy = d;
        ASSERT_NE(copy.m_pDatum, nullptr);
        EXPECT_EQ(copy.m_pDatum->m_byKind, c.kind);
        XYH grid3;
        copy.m_pDatum->LocBLH2XYH(geo, grid3);
        EXPECT_EQ(grid3.x, grid.x);
        EXPECT_EQ(grid3.y, grid.y);
    }
}

TEST_F(DatumNewArchiveTest, KindSpecificTails) {
    // UTM: the five transverse Mercator doubles, the hemisphere byte and two 4-byte integers.
    CDatumNew utm;
    // The argument follows its own numbering, not the kind codes: 3 selects UTM, while both 11 and
    // 12 select UPS and -1 selects none.
    utm.vSetNewDatum(3);
    static_cast<CUtmDatum*>(utm.m_pDatum)->Set_UTM_Parameters(1, 33, 'S');
    std::string bytes = Store(utm);
    // The common part is 186 bytes: 153, the kind byte, the length byte, the seven letters of
    // "Unknown" and three doubles. A name of another length moves everything after it.
    const size_t common = 153 + 1 + 1 + 7 + 24;
    ASSERT_EQ(bytes.size(), common + 5 * 8 + 1 + 4 + 4 + 8);
    EXPECT_EQ(bytes[common + 40], 'S');
    LONG override = 0, zone = 0;
    // The integer starts at offset 186 + 41 = 227, which is not a multiple of four, so it is
    // copied out instead of being read through a cast pointer.
    std::memcpy(&override, bytes.data() + common + 41, 4);
    std::memcpy(&zone, bytes.data() + common + 45, 4);
    EXPECT_EQ(override, 1);
    EXPECT_EQ(zone, 33);
    CDatumNew back;
    EXPECT_EQ(Load(bytes, back), 1234.5);
    // The cast is unchecked and holds only because a UTM system was just loaded. The pointer must
    // not be used after the next Load into back, which puts another projection there.
    auto* u = static_cast<CUtmDatum*>(back.m_pDatum);
    EXPECT_EQ(u->m_lZoneOverride, 1);
    EXPECT_EQ(u->m_lZone, 33);
    EXPECT_EQ(u->m_chHemisphere, 'S');

    // UPS: four doubles and the hemisphere byte.
    CDatumNew ups;
    ups.vSetNewDatum(12);
    bytes = Store(ups);
    // With 32 bytes of doubles and one hemisphere byte, the total including the marker is 186 + 32
    // + 1 + 8 = 227.
    ASSERT_EQ(bytes.size(), common + 4 * 8 + 1 + 8);
    EXPECT_EQ(bytes[common + 32], 'S');
    EXPECT_EQ(Load(bytes, back), 1234.5);
    EXPECT_EQ(static_cast<CUpsDatum*>(back.m_pDatum)->m_chHemisphere, 'S');

    // British grid: the common part only; its fixed parameters come from its constructor.
    CDatumNew bng;
    bng.vSetNewDatum(10);
    bng.m_pDatum->m_strName = "OSGB";
    bytes = Store(bng);
    // The four-letter name shortens the common part by three bytes, to 183. With the marker that
    // makes 191, leaving no room for projection parameters.
    ASSERT_EQ(bytes.size(), 153 + 1 + 1 + 4 + 24 + 8u);
    EXPECT_EQ(Load(bytes, back), 1234.5);
    EXPECT_EQ(back.m_pDatum->m_byKind, KIND_BNG);
    EXPECT_STREQ(back.m_pDatum->m_strName, "OSGB");
    // The false easting is not among the stored bytes, so finding it here proves that the loader
    // ran the constructor of the right class.
    EXPECT_EQ(static_cast<CBngDatum*>(back.m_pDatum)->m_dFalseEasting, 400000.0);
}

TEST_F(DatumNewArchiveTest, MercatorScaleFactorIsDerivedFromTheLatitudeOfTrueScale) {
    CDatumNew d;
    d.vSetNewDatum(1);
    auto* m = static_cast<CMercatorDatum*>(d.m_pDatum);
    double k = 0;
    ASSERT_EQ(m->Set_Mercator_Parameters(Rad(30), Rad(100), 0, 0, &k), 0);
    std::string bytes = Store(d);
    // The stored scale factor is the fifth double after the common part: spoil it.
    const size_t at = 153 + 1 + 1 + 7 + 24 + 4 * 8;
    double spoiled = 5.0;
    std::memcpy(&bytes[at], &spoiled, 8);
    CDatumNew back;
    Load(bytes, back);
    // The loaded factor equals the one the setter returned, not 5, so loading recomputes it and
    // ignores the stored value. Equality is exact because both come from the same latitude and
    // ellipsoid.
    EXPECT_EQ(static_cast<CMercatorDatum*>(back.m_pDatum)->m_dScaleFactor, k);
}

TEST_F(DatumNewArchiveTest, SystemWithoutProjectionStaysInStep) {
    CDatumNew none;
    none.vSetNewDatum(-1);
    none.vSetSevenPar(1, 1, 2, 3, 0, 0, 0, 0);
    const std::string bytes = Store(none);
    // Only the kind byte follows the 153 bytes; no name or ellipsoid is written. Reading them
    // anyway would consume the marker.
    ASSERT_EQ(bytes.size(), 153 + 1 + 8u);
    EXPECT_EQ(static_cast<BYTE>(bytes[153]), DATUMNEW_NO_PROJECTION_KIND);
    CDatumNew back;
    EXPECT_EQ(Load(bytes, back), 1234.5);
    // The target began with a default projection, so null here means that loading removed it.
    EXPECT_EQ(back.m_pDatum, nullptr);
    EXPECT_EQ(back.m_dDz, 3);

    // Any kind code past the last projection reads as "no projection" and nothing more.
    std::string other = bytes;
    // A loader that took 40 for a projection would go on to read a name and lose the marker that
    // follows directly.
    other[153] = 40;
    CDatumNew back2;
    EXPECT_EQ(Load(other, back2), 1234.5);
    EXPECT_EQ(back2.m_pDatum, nullptr);
}

TEST_F(DatumNewArchiveTest, ShortArchiveThrowsAndLeavesTheSystemWhole) {
    CDatumNew d;
    d.vSetNewDatum(3);
    const std::string bytes = Store(d);
    CDatumNew target;
    target.vSetSevenPar(2, 7, 8, 9, 0, 0, 0, 0);
    // The cuts fall inside the numeric part, just before the kind byte, after the first ellipsoid
    // double, and inside the last UTM field. The last one drops the 8-byte marker and three of the
    // four zone bytes, so even a nearly complete system has to be refused.
    for (size_t cut : {size_t(100), size_t(153), size_t(170), bytes.size() - 8 - 3}) {
        testing_support::WriteBytes(Path(), bytes.substr(0, cut));
        CFile file(Path().c_str(), CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        EXPECT_THROW(target.Serialize(ar), CArchiveException) << cut;
        // The file holds 0 for this field, so 7 shows that nothing was taken over before the read
        // failed. The same target serves every cut, so damage from one round would also surface in
        // the next.
        EXPECT_EQ(target.m_dDx, 7) << cut;
        ASSERT_NE(target.m_pDatum, nullptr);
        EXPECT_EQ(target.m_pDatum->m_byKind, KIND_TRANMERC);
    }
}

TEST_F(DatumNewArchiveTest, SystemsAsObjectsInOneArchive) {
    CDatumNew a, b;
    a.vSetNewDatum(11);
    b.vSetNewDatum(13);
    b.vSetSevenPar(1, 5, 6, 7, 0, 0, 0, 0);
    // Two systems share one archive here, written through pointers, so each is preceded by class
    // information that the direct Serialize calls above do not produce.
    const std::string path = Path();
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        CArchive ar(&file, CArchive::store);
        ar << &a << &b;
        ar.Close();
    }
    const std::string bytes = testing_support::ReadBytes(path);
    // The first object opens with a new-class record: three 16-bit words for tag, schema and name
    // length, then the nine letters of the class name. Changing the class name or schema would
    // make existing archives unreadable.
    EXPECT_EQ(bytes.substr(0, 6 + 9), Bytes().newClass("CDatumNew", 1).s);
    CFile file(path.c_str(), CFile::modeRead | CFile::typeBinary);
    CArchive ar(&file, CArchive::load);
    CDatumNew* pa = nullptr;
    CDatumNew* pb = nullptr;
    ar >> pa >> pb;
    // Extraction creates the objects on the heap and leaves them to the caller, so they are handed
    // to owners before the first check that can end the test.
    std::unique_ptr<CDatumNew> ua(pa), ub(pb);
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->m_pDatum->m_byKind, KIND_UPS);
    EXPECT_EQ(pb->m_pDatum->m_byKind, KIND_GAUSS);
    EXPECT_EQ(pb->m_dDz, 7);
}

}  // namespace
