// Survey point records: positions in four kinds and their conversions, optional blocks, the
// temporary systems of XYHGetDefPar, archives (present and older forms) and labelled reports.
#include "AntType.h"
#include "Convert.h"
#include "CurrentSystem.h"
#include "Datum.h"
#include "DatumNew.h"
#include "GPSPoint.h"
#include "GaussDatum.h"
#include "GeodesyStateGuard.h"
#include "PointArray.h"
#include "PointPair.h"
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace record_test;
using geodesy_test::Rad;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A Krassovsky Gauss-Krueger system with a datum shift, plane adjustment and height fit.
SYSTEM_PARAMETERS LocalSystem() {
    // Angles are in radians and dF is the flattening itself, not its inverse. A test that uses
    // this system must install it with SetSystem before it converts anything.
    SYSTEM_PARAMETERS s;
    s.dA = s.dAProj = 6378245.0;
    s.dF = 1 / 298.3;
    s.dL0 = Rad(117);
    s.uSevenPar = 2;
    s.dDx = -12.5;
    s.dDy = 130.25;
    s.dDz = 50.75;
    // The factor is pi / (180 * 3600), one arc-second in radians, so the rotations are 1.5, -2 and
    // 3 arc-seconds.
    s.dRx = 1.5 * 4.848136811095274e-6;
    s.dRy = -2 * 4.848136811095274e-6;
    s.dRz = 3 * 4.848136811095274e-6;
    s.dM = 4.5;
    s.bHorAdj = 1;
    // The plane adjustment and the height fit use the same origin, within some 35 km of the grid
    // position of the test point at 30.5, 117.25 degrees.
    s.dOrgx = 3.4e6;
    s.dOrgy = 5e5;
    s.dTransx = 12;
    s.dTransy = -7;
    s.dCa = 0.01;
    s.dCk = 1.00002;
    s.bVerAdj = 1;
    s.dA0 = -3;
    s.dA1 = 1e-5;
    s.dX0 = 3.4e6;
    s.dY0 = 5e5;
    return s;
}

// GoogleTest builds a new fixture for each test, so tests can reuse names such as "p.bin" without
// meeting one another's files.
class SurveyPointTest : public geodesy_test::GeodesyStateTest {
protected:
    TempDir dir;
};

// Takes degrees and returns the geocentric position from a default CConvert. The last argument,
// false, says that the angles passed are radians; DirectToLocalReadsDegreesMinutesSeconds passes
// true for packed angles.
XYZ Wgs84Ecef(double latDeg, double lonDeg, double h) {
    CConvert wgs;
    XYZ x;
    wgs.BLHtoXYZ(Rad(latDeg), Rad(lonDeg), h, &x.X, &x.Y, &x.Z, false);
    return x;
}

// The reference values come from walking the chain by hand, from geocentric to shifted geocentric
// to geographic to grid. One point per kind is then asked for the four forms, so a getter that
// takes a wrong route from one kind shows up under that kind's trace number.
TEST_F(SurveyPointTest, OneMarkInEveryKindConvertsAlike) {
    SetSystem(LocalSystem());
    const BLH wgsBlh(Rad(30.5), Rad(117.25), 45.0);
    const XYZ wgsXyz = Wgs84Ecef(30.5, 117.25, 45.0);
    // bConvert changes the object it is called on, so it works on a copy and wgsXyz stays as the
    // reference for the comparisons below.
    XYZ localXyz = wgsXyz;
    ASSERT_TRUE(localXyz.bConvert());
    BLH localBlh;
    // The conversion sits in the assignment operator and uses the installed system, which is why
    // SetSystem comes first.
    localBlh = localXyz;
    XYH grid;
    grid = localBlh;

    // The array order matches the kind numbers, 0 to 3, so the index k doubles as the expected
    // uGetCoordType.
    CGPSPoint kinds[4];
    kinds[0].BLH84Set(wgsBlh);
    kinds[1].BLHSet(localBlh);
    kinds[2].XYHSet(grid);
    kinds[3].XYZ84Set(wgsXyz);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const CGPSPoint& p = kinds[k];
        EXPECT_EQ(p.uGetCoordType(), k);
        const XYH g = p.XYHGet();
        EXPECT_NEAR(g.x, grid.x, 1e-4);
        EXPECT_NEAR(g.y, grid.y, 1e-4);
        EXPECT_NEAR(g.h, grid.h, 1e-4);
        const BLH l = p.BLHGet();
        // 1e-10 rad is about 0.6 mm on the ground, in step with the 1e-4 m and 1e-3 m limits on
        // the metric values.
        EXPECT_NEAR(l.B, localBlh.B, 1e-10);
        EXPECT_NEAR(l.L, localBlh.L, 1e-10);
        EXPECT_NEAR(l.H, localBlh.H, 1e-4);
        const BLH w = p.BLH84Get();
        EXPECT_NEAR(w.B, wgsBlh.B, 1e-10);
        EXPECT_NEAR(w.L, wgsBlh.L, 1e-10);
        EXPECT_NEAR(w.H, wgsBlh.H, 1e-4);
        const XYZ e = p.XYZ84Get();
        EXPECT_NEAR(e.X, wgsXyz.X, 1e-3);
        EXPECT_NEAR(e.Y, wgsXyz.Y, 1e-3);
        EXPECT_NEAR(e.Z, wgsXyz.Z, 1e-3);
    }

    // A grid point is returned as stored, whatever the system and the grid shift.
    SetShiftPar(100, 200, 300);
    // Exact comparison is possible because no conversion runs: a shift of 100 or 300 applied to
    // the stored values would show at once.
    const XYH g = kinds[2].XYHGet();
    EXPECT_EQ(g.x, grid.x);
    EXPECT_EQ(g.h, grid.h);
}

// The same stored numbers go through three routes: projected unchanged, unpacked and shifted, and
// taken as radians by XYHGetDefPar. The packed latitude 30.3015 means 30 degrees 30 minutes 15
// seconds, or 30.504167 degrees, and 117.1530 means 117 degrees 15 minutes 30 seconds.
TEST_F(SurveyPointTest, DirectToLocalReadsDegreesMinutesSeconds) {
    SYSTEM_PARAMETERS s;
    s.dL0 = Rad(117);
    SetSystem(s);
    // The flag is set after SetSystem, because installing a system can clear it.
    vSetDir(1);
    CGPSPoint p;
    p.BLH84Set(BLH(30.3015, 117.1530, 10.0));  // D.MMSS, as the direct-to-local mode stores them

    // Without a datum shift the stored values are projected as they stand.
    XYH expected;
    // Both sides project identical numbers with the same system, so the results must be equal to
    // the last bit.
    expected = BLH(30.3015, 117.1530, 10.0);
    XYH g = p.XYHGet();
    EXPECT_EQ(g.x, expected.x);
    EXPECT_EQ(g.y, expected.y);

    // With one, the angles are read as D.MMSS, shifted and projected.
    s.uSevenPar = 1;
    s.dDx = 10;
    SetSystem(s);
    vSetDir(1);  // installing a shifted system clears the flag
    CConvert wgs;
    XYZ x;
    // The final true makes BLHtoXYZ unpack D.MMSS itself. The rest of the chain is the one in
    // OneMarkInEveryKindConvertsAlike: shift in place, then geographic, then grid.
    wgs.BLHtoXYZ(30.3015, 117.1530, 10.0, &x.X, &x.Y, &x.Z, true);
    ASSERT_TRUE(x.bConvert());
    BLH local;
    local = x;
    expected = local;
    g = p.XYHGet();
    EXPECT_NEAR(g.x, expected.x, 1e-6);
    EXPECT_NEAR(g.y, expected.y, 1e-6);
    // Guards the reference itself: the latitude must be the unpacked 30.504167 degrees. The limit
    // leaves room for the shift, since 10 m moves a latitude by no more than about 1.6e-6 rad.
    EXPECT_NEAR(local.B, Rad(30 + 30 / 60.0 + 15 / 3600.0), 1e-5);

    // XYHGetDefPar never takes that branch: the angles are radians there.
    CDatum d;
    // CDatum takes the central meridian as text in degrees, while SYSTEM_PARAMETERS takes it in
    // radians.
    d.m_strL0 = "117";
    d.vSetSevenPar(1, 10, 0, 0, 0, 0, 0, 0);
    const XYH r = p.XYHGetDefPar(d);
    // The limit only has to tell the two readings of 30.3015 apart, so a coarse kilometre is
    // enough.
    EXPECT_GT(std::fabs(r.x - g.x), 1000.0);
}

// The type byte holds the position kind in its low half and one presence flag per optional block
// in its high half. The flags, not the block pointers, decide what is reported.
TEST_F(SurveyPointTest, OptionalBlocksAndPositionSetters) {
    CGPSPoint p;
    EXPECT_EQ(p.m_uType, 2);
    float pdop = 0;
    EXPECT_FALSE(p.bGetPDOP(pdop));
    // The position is set before the blocks, since a position setter clears the flags that the
    // block setters raise.
    p.BLH84Set(BLH(0.5, 2.0, 3.0));
    p.vSetError(0.01, 0.02, 0.03);
    p.vSetTime(2200, 345600000u);
    p.vSetPDOP(1.5f);
    p.vSetSatElev(12, 15.0f);
    // Kind 0 with the four flags raised: error, time, PDOP and satellites.
    EXPECT_EQ(p.m_uType, 0xF0);
    XYH e;
    PointTime t;
    SatElev s;
    ASSERT_TRUE(p.bGetError(e) && p.bGetTime(t) && p.bGetPDOP(pdop) && p.bGetSatElev(s));
    EXPECT_EQ(e.y, 0.02);
    EXPECT_EQ(t.uWeek, 2200);
    EXPECT_EQ(t.ulMs, 345600000u);
    EXPECT_EQ(pdop, 1.5f);
    EXPECT_EQ(s.uSatNum, 12);

    // A new position clears the flags; the old blocks stay allocated but are no longer reported,
    // archived or written.
    p.XYHSet(XYH(1, 2, 3));
    EXPECT_EQ(p.m_uType, 2);
    EXPECT_NE(p.m_pPDOP, nullptr);
    EXPECT_FALSE(p.bGetPDOP(pdop));
    EXPECT_FALSE(p.bGetError(e));
    EXPECT_FALSE(p.bGetTime(t));
    EXPECT_FALSE(p.bGetSatElev(s));
    const std::string bytes = ArchiveOf(&p, dir.file("p.bin"));
    // After the class header come the type byte 2 and three doubles, 25 bytes, with nothing for
    // the four blocks still in memory.
    EXPECT_EQ(bytes, Bytes().newClass("CGPSPoint", 2).u8(2).f64(1).f64(2).f64(3).s);
    p.vSetPDOP(2.5f);
    ASSERT_TRUE(p.bGetPDOP(pdop));
    EXPECT_EQ(pdop, 2.5f);

    // Assignment copies flagged blocks; the target's other blocks stay unreported.
    CGPSPoint q;
    // The target starts with a time block the source does not report, so a flag left over from
    // before the assignment would show.
    q.vSetTime(1, 2);
    q = p;
    // Kind 2 plus 0x20, the PDOP flag. The type byte is replaced as a whole rather than merged
    // with the target's.
    EXPECT_EQ(q.m_uType, 0x22);
    EXPECT_FALSE(q.bGetTime(t));
    ASSERT_TRUE(q.bGetPDOP(pdop));
    EXPECT_EQ(pdop, 2.5f);
}

// XYHGetDefPar works under a system of its own and must put back what it found. The test fills the
// library state with recognisable values, runs both overloads and reads the values again, first
// with no system installed and then with LocalSystem.
TEST_F(SurveyPointTest, GridUnderATemporarySystemLeavesTheLibraryAsItWas) {
    const BLH wgs(Rad(30.5), Rad(117.25), 45.0);
    CGPSPoint p;
    p.BLH84Set(wgs);

    // Expected values: the same chain with the system installed by hand.
    CDatum datum;
    datum.m_dA = 6378245.0;
    // CDatum holds the inverse flattening, 298.3, whereas SetEllipse below takes the flattening, 1
    // / 298.3.
    datum.m_dF = 298.3;
    datum.m_strL0 = "117";
    datum.vSetSevenPar(1, -12, 130, 50, 0, 0, 0, 0);
    SetSystem(datum.GetSystemParameters(1));
    // Must be taken while the hand-installed system is current, because ResetLibraryState below
    // removes it.
    const XYH byHand = p.XYHGet();

    CDatumNew datumNew;
    // The kind has to be chosen before the next lines use m_pDatum, and the static_cast is valid
    // only because kind 13 makes it a CGaussDatum.
    datumNew.vSetNewDatum(13);
    datumNew.m_pDatum->SetEllipse(6378245.0, 1 / 298.3);
    static_cast<CGaussDatum*>(datumNew.m_pDatum)->Set_Gauss_Parameters(0, Rad(117), 500000, 0, 1);
    datumNew.vSetSevenPar(1, -12, 130, 50, 0, 0, 0, 0);

    // Every piece of library state differs from what the calls install.
    geodesy_test::ResetLibraryState();
    SetShiftPar(1, 2, 3);
    CDatumNew other;
    pSetNewDatum(&other);
    vSetWorkMode(1);
    vSetDir(1);
    // The first pass covers restoring "no system", the second covers restoring a real one.
    for (bool withSystem : {false, true}) {
        if (withSystem) {
            SetSystem(LocalSystem());
            // LocalSystem has a datum shift, so installing it clears the flag, and the check for 1
            // at the end of the pass needs it set again.
            vSetDir(1);
        }
        const XYH a = p.XYHGetDefPar(datum);
        const XYH b = p.XYHGetDefPar(datumNew);
        // The CDatum overload repeats the chain done by hand, so it must agree to a micrometre;
        // the CDatumNew one is held to a millimetre.
        EXPECT_NEAR(a.x, byHand.x, 1e-6);
        EXPECT_NEAR(a.y, byHand.y, 1e-6);
        EXPECT_NEAR(a.h, byHand.h, 1e-6);
        // The new-style system is used even while the library's new-style mode is off.
        EXPECT_NEAR(b.x, byHand.x, 1e-3);
        EXPECT_NEAR(b.y, byHand.y, 1e-3);
        EXPECT_NEAR(b.h, byHand.h, 1e-3);

        // With no system installed the axis reads -1.
        EXPECT_EQ(fGetDA(), withSystem ? 6378245.0 : -1.0);
        if (withSystem) {
            // LocalSystem and the temporary system share the axis 6378245, so fGetDA cannot tell
            // them apart. The height slope 1e-5 belongs to LocalSystem alone.
            EXPECT_EQ(vGetCurSystem().dA1, 1e-5);
        }
        const XYH shift = GetShiftPar();
        EXPECT_EQ(shift.x, 1);
        EXPECT_EQ(shift.h, 3);
        EXPECT_EQ(pSetNewDatum(&other), &other);
        EXPECT_EQ(nGetWorkMode(), 1);
        EXPECT_EQ(bGetDir(), 1);
    }
}

// Pins the byte layout in both directions: a full point is compared with bytes built by hand and
// read back, then a hand-built stream in the first schema is loaded.
TEST_F(SurveyPointTest, PointArchiveLayoutAndOlderForm) {
    CGPSPoint p;
    p.XYZ84Set(XYZ(1, 2, 3));
    p.vSetError(0.5, 0.25, 0.125);
    p.vSetTime(2100, 7000u);
    p.vSetPDOP(1.25f);
    p.vSetSatElev(9, 10.5f);
    const std::string bytes = ArchiveOf(&p, dir.file("p.bin"));
    const std::string expected = Bytes()
                                     .newClass("CGPSPoint", 2)
                                     .u8(0xF3)
                                     .f64(1).f64(2).f64(3)
                                     .f64(0.5).f64(0.25).f64(0.125)
                                     .u16(2100).i32(7000)
                                     .f32(1.25f)
                                     .u8(9).f32(10.5f)
                                     .s;
    EXPECT_EQ(bytes, expected);
    // The archive creates the object with new, so the caller owns it and has to delete it.
    std::unique_ptr<CGPSPoint> back(LoadArchive<CGPSPoint>(bytes, dir.file("q.bin")));
    ASSERT_TRUE(back);
    SatElev s;
    ASSERT_TRUE(back->bGetSatElev(s));
    EXPECT_EQ(s.fElev, 10.5f);
    EXPECT_EQ(back->m_dCoord[2], 3);

    // The first form has no PDOP or satellite blocks even when those bits are set: nothing is
    // read for them, the next object follows at once, and they are not reported afterwards.
    Bytes old;
    // 0xB2 is kind 2 with flags 0x80, 0x20 and 0x10. The time flag, 0x40, is clear, so just the
    // three error values follow the coordinates.
    old.newClass("CGPSPoint", 1).u8(0xB2).f64(10).f64(20).f64(30).f64(0.1).f64(0.2).f64(0.3);
    // In the archive format a class met before is written as 0x8000 plus its index, and CGPSPoint
    // was the first entry, hence 0x8001.
    old.u16(0x8001).u8(0x02).f64(40).f64(50).f64(60);  // the same class again, kind 2 only
    WriteBytes(dir.file("old.bin"), old.s);
    CFile file(dir.file("old.bin").c_str(), CFile::modeRead | CFile::typeBinary);
    CArchive ar(&file, CArchive::load);
    CGPSPoint* a = nullptr;
    CGPSPoint* b = nullptr;
    // Both objects must come from one CArchive, because the class index of the second refers to
    // the table built while reading the first.
    ar >> a >> b;
    std::unique_ptr<CGPSPoint> ua(a), ub(b);
    ASSERT_TRUE(a && b);
    XYH e;
    float pdop;
    ASSERT_TRUE(a->bGetError(e));
    EXPECT_EQ(e.h, 0.3);
    EXPECT_FALSE(a->bGetPDOP(pdop));
    EXPECT_EQ(a->m_pPDOP, nullptr);
    // Had the loader taken bytes for PDOP or satellites, the second object's tag would have been
    // read from the wrong place.
    EXPECT_EQ(b->m_dCoord[0], 40);
}

// The point type byte carries flags in its two top bits, so 0x44 still reads as type 4, which is
// also the type of a new point.
TEST_F(SurveyPointTest, PointTypeTexts) {
    CPointArray p;
    EXPECT_EQ(p.uGetPointype(), 4);
    p.vSetPointType(0x44);
    EXPECT_EQ(p.uGetPointype(), 4);
    // The own column is what strGetPointTypeEng returns; it is compared while language 0 is set,
    // so it must not follow vSetLang. Unknown types print the whole byte with its flags: 0x40 | 30
    // gives 94, not 30.
    const struct {
        BYTE type;
        const char* chinese;
        const char* english;
        const char* own;
    } table[] = {
        {0x44, "正常键入点", "Normal keyed point", "Keyed point normal"},
        {12, "快速静态点", "Fast static point", "Faststatic point"},
        {27, "文件点", "Comma point", "Comma point"},
        {0x80 | 6, "盘左/盘右配对", "Face12 pair", "Face12 pair"},
        {25, "未知:25", "Unknown:25", "Unkonwn:25"},
        {0x40 | 30, "未知:94", "Unknown:94", "Unkonwn:94"},
    };
    for (const auto& row : table) {
        p.vSetPointType(row.type);
        vSetLang(0);
        EXPECT_STREQ(p.strGetPointType(), row.chinese);
        EXPECT_STREQ(p.strGetPointTypeEng(), row.own);
        vSetLang(1);
        EXPECT_STREQ(p.strGetPointType(), row.english);
    }
}

// A point with every optional part the archive tests look for. The stake error and the antenna
// each raise a top bit of the type byte, so type 0 becomes 0xC0; the property is tracked apart in
// m_nPropFlag.
CPointArray FullPoint() {
    CGPSPoint g;
    g.BLH84Set(BLH(0.5, 2.0, 30.0));
    g.vSetError(0.01, 0.02, 0.03);
    g.vSetPDOP(1.75f);
    CPointArray p(g, 0, "P17", "EDGE");
    p.vSetStakeError(0.005, -0.012, 0.02);
    CAntType ant;
    ant.m_strName = "HX-CSX601A";
    ant.m_fOffset[0] = 0.05f;
    ant.vSetAntHeight(1.8, 0);
    p.vSetPtAntenna(ant);
    stDHProp prop;
    prop.m_uClass = 7;
    prop.m_fValue = 2.5f;
    prop.m_strText = "ridge";
    p.vSetDHProp(&prop);
    return p;
}

TEST_F(SurveyPointTest, PointArrayArchiveRoundTripAndOlderForms) {
    CPointArray p = FullPoint();
    EXPECT_EQ(p.m_uPointType, 0xC0);
    const std::string bytes = ArchiveOf(&p, dir.file("a.bin"));
    std::unique_ptr<CPointArray> back(LoadArchive<CPointArray>(bytes, dir.file("b.bin")));
    ASSERT_TRUE(back);
    EXPECT_STREQ(back->m_strName, "P17");
    EXPECT_STREQ(back->m_strCode, "EDGE");
    ASSERT_NE(back->m_pStakeError, nullptr);
    EXPECT_EQ(back->m_pStakeError->y, -0.012);
    ASSERT_NE(back->m_pAntenna, nullptr);
    EXPECT_STREQ(back->m_pAntenna->m_strName, "HX-CSX601A");
    EXPECT_EQ(back->m_nPropFlag, 1);
    ASSERT_NE(back->m_pDHProp, nullptr);
    EXPECT_EQ(back->m_pDHProp->m_uClass, 7);
    EXPECT_STREQ(back->m_pDHProp->m_strText, "ridge");
    float pdop;
    ASSERT_TRUE(back->m_Point.bGetPDOP(pdop));
    EXPECT_EQ(pdop, 1.75f);
    EXPECT_EQ(back->m_Point.m_dCoord[2], 30.0);

    // The older forms stop earlier: schema 1 without antenna and property, schema 2 without property.
    const std::string point = Bytes().newClass("CGPSPoint", 2).u8(2).f64(1).f64(2).f64(3).s;
    const std::string antenna = Bytes().newClass("CAntType", 1).str("A").u8(0).f32(1).f32(0).f32(0).f32(0).s;
    for (unsigned schema : {1u, 2u}) {
        Bytes b;
        // 0x45 is type 5 with the antenna bit 0x40, in both schemas. An empty code is a single
        // zero length byte.
        b.newClass("CPointArray", schema).str("K1").str("").u8(0x45);
        b.raw(point);
        if (schema == 2) b.raw(antenna);
        b.u8(0x5A);  // something after the record
        WriteBytes(dir.file("old.bin"), b.s);
        CFile file(dir.file("old.bin").c_str(), CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        CPointArray* loaded = nullptr;
        ar >> loaded;
        // Ownership is taken before the assertions, because a failing ASSERT leaves the test at
        // once.
        std::unique_ptr<CPointArray> u(loaded);
        ASSERT_TRUE(loaded) << schema;
        BYTE next = 0;
        // Reading 0x5A next proves that the loader used exactly the bytes its schema defines,
        // neither more nor fewer.
        ar >> next;
        EXPECT_EQ(next, 0x5A) << schema;
        EXPECT_EQ(loaded->uGetPointype(), 5);
        // The bit is set in both records, so the schema number has to decide whether an antenna is
        // read.
        EXPECT_EQ(loaded->m_pAntenna != nullptr, schema == 2);
        EXPECT_EQ(loaded->m_nPropFlag, 0);
        EXPECT_EQ(loaded->m_pDHProp, nullptr);
    }
}

// Covers two ways in which flags and blocks can disagree: flags raised by hand with no block
// behind them, and blocks left in a target by assignment.
TEST_F(SurveyPointTest, StaleBlocksNeverReachTheArchive) {
    // A presence bit without its block is not promised to a reader.
    CPointArray bits;
    // Type 4 with both top bits, though neither a stake error nor an antenna was ever given.
    bits.vSetPointType(0xC4);
    bits.m_nPropFlag = 1;
    const std::string bytes = ArchiveOf(&bits, dir.file("a.bin")) + std::string("\x5A");
    WriteBytes(dir.file("b.bin"), bytes);
    {
        CFile file(dir.file("b.bin").c_str(), CFile::modeRead | CFile::typeBinary);
        CArchive ar(&file, CArchive::load);
        CPointArray* loaded = nullptr;
        ar >> loaded;
        std::unique_ptr<CPointArray> u(loaded);
        BYTE next = 0;
        ar >> next;
        EXPECT_EQ(next, 0x5A);
        // The two top bits are gone from the record, so the reader looks for no block and the
        // marker byte follows directly.
        EXPECT_EQ(loaded->m_uPointType, 4);
    }

    // Assigning a point without stake error, antenna or property removes the target's.
    CPointArray target = FullPoint();
    CPointArray plain;
    plain.m_strName = "P2";
    // Unlike CGPSPoint, whose unflagged blocks stay allocated after an assignment, CPointArray
    // must end with null pointers here.
    target = plain;
    EXPECT_EQ(target.m_pStakeError, nullptr);
    EXPECT_EQ(target.m_pAntenna, nullptr);
    EXPECT_EQ(target.m_nPropFlag, 0);
    std::unique_ptr<CPointArray> back(LoadArchive<CPointArray>(ArchiveOf(&target, dir.file("c.bin")), dir.file("d.bin")));
    EXPECT_EQ(back->m_pStakeError, nullptr);
    EXPECT_EQ(back->m_pAntenna, nullptr);
    EXPECT_STREQ(back->m_strName, "P2");
}

// Labels are written in language 0 and read in language 1, so the reader has to accept labels of a
// language other than the current one.
TEST_F(SurveyPointTest, ReportsReadBackInTheOtherLanguage) {
    const std::string path = dir.file("report.txt");
    CPointPair pair(FullPoint(), CPointArray(), CPointPair::USE_BOTH);
    pair.m_KnownPoint.m_strName = "K9";
    pair.m_KnownPoint.m_Point.XYHSet(XYH(3380000.125, 468000.25, 12.5));
    pair.m_KnownPoint.m_Point.vSetTime(2200, 123456789u);
    pair.m_KnownPoint.m_Point.vSetSatElev(14, 12.5f);
    vSetLang(0);
    WriteReport(path, [&](CStdioFileEx& f) { pair.vWriteFile(f); });
    const std::string text = ReadBytes(path);
    // ReadBytes shows the raw file, so line ends appear as \r\n. USE_BOTH is stored as 3.
    EXPECT_EQ(text.find("校正点对的版本:\r\n1\r\n校正点对的类型:\r\n3\r\n点的版本:"), 0u);
    EXPECT_NE(text.find("放样点的偏差:\r\nx:\r\n0.005\r\ny:\r\n-0.012\r\n"), std::string::npos);
    // Coordinates are written with 20 decimals, so values such as 2.0 and 3380000.125 come back
    // exactly.
    EXPECT_NE(text.find("0.50000000000000000000\r\n"), std::string::npos);

    vSetLang(1);
    CPointPair back;
    // The temporary report lives until the end of the statement, so the file is closed again
    // before the loop below overwrites the same path.
    ASSERT_TRUE(back.bReadFile(*OpenReport(path)));
    EXPECT_EQ(back.m_uUseType, 3);
    const CPointArray& m = back.m_MeasuredPoint;
    EXPECT_STREQ(m.m_strName, "P17");
    ASSERT_NE(m.m_pStakeError, nullptr);
    EXPECT_EQ(m.m_pStakeError->x, 0.005);
    EXPECT_EQ(m.m_pStakeError->h, 0.02);
    ASSERT_NE(m.m_pAntenna, nullptr);
    EXPECT_STREQ(m.m_pAntenna->m_strName, "HX-CSX601A");
    EXPECT_EQ(m.m_nPropFlag, 0);  // the property record is not part of the report
    EXPECT_EQ(m.m_Point.m_dCoord[1], 2.0);
    float pdop;
    ASSERT_TRUE(m.m_Point.bGetPDOP(pdop));
    EXPECT_FLOAT_EQ(pdop, 1.75f);
    const CGPSPoint& k = back.m_KnownPoint.m_Point;
    EXPECT_STREQ(back.m_KnownPoint.m_strName, "K9");
    EXPECT_EQ(k.m_dCoord[0], 3380000.125);
    PointTime t;
    SatElev s;
    ASSERT_TRUE(k.bGetTime(t) && k.bGetSatElev(s));
    EXPECT_EQ(t.ulMs, 123456789u);
    EXPECT_EQ(s.uSatNum, 14);

    // A report cut inside the known point, or of another version, changes nothing.
    for (const std::string& bad : {FirstLines(text, 40), std::string("Point pair version:\r\n2\r\n")}) {
        WriteBytes(path, bad);
        // The use type 2 and the name "kept" differ from what the reports carry, so a partly
        // applied read would be visible.
        CPointPair kept(CPointArray(), CPointArray(), 2);
        kept.m_MeasuredPoint.m_strName = "kept";
        EXPECT_FALSE(kept.bReadFile(*OpenReport(path)));
        EXPECT_STREQ(kept.m_MeasuredPoint.m_strName, "kept");
        EXPECT_EQ(kept.m_uUseType, 2);
    }
}

// Different names in the two members would reveal an exchange of the points on the way through the
// archive.
TEST_F(SurveyPointTest, PointPairArchive) {
    CPointPair pair(FullPoint(), CPointArray(), CPointPair::USE_HORIZONTAL);
    pair.m_KnownPoint.m_strName = "K1";
    const std::string bytes = ArchiveOf(&pair, dir.file("a.bin"));
    // The 17 bytes are three 16-bit fields (new-class tag, schema, name length), the ten letters
    // of the class name and the use type.
    EXPECT_EQ(bytes.substr(0, 17), Bytes().newClass("CPointPair", 1).u8(2).s);
    std::unique_ptr<CPointPair> back(LoadArchive<CPointPair>(bytes, dir.file("b.bin")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_uUseType, 2);
    EXPECT_STREQ(back->m_MeasuredPoint.m_strName, "P17");
    EXPECT_STREQ(back->m_KnownPoint.m_strName, "K1");
    ASSERT_NE(back->m_MeasuredPoint.m_pAntenna, nullptr);

    // A null point leaves its member; a point referred to twice is owned once.
    const std::string twice = Bytes().newClass("CPointPair", 1).u8(1).u16(0).u16(0).s;
    std::unique_ptr<CPointPair> nulls(LoadArchive<CPointPair>(twice, dir.file("c.bin")));
    ASSERT_TRUE(nulls);
    EXPECT_EQ(nulls->m_uUseType, 1);
    EXPECT_EQ(nulls->m_KnownPoint.uGetPointype(), 4);
}

}  // namespace
