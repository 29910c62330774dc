/*
 * Exercises CRefPt and CRoverConfig through shift computation, comparison, binary archives and
 * labelled text reports. The fixture installs a WGS-84 based system, and its helpers convert
 * positions by assignment, which makes expected grid values depend on the shift in force at that
 * moment. Shift and report language are global, so tests set them before relying on them. Archive
 * tests spell out the expected bytes field by field and then load them back, including older
 * schemas and shortened data.
 */
#include "Convert.h"
#include "CurrentSystem.h"
#include "GeodesyStateGuard.h"
#include "RecordTestSupport.h"
#include "RefPt.h"
#include "RoverConfig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace record_test;
using geodesy_test::Rad;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class BaseRecord : public geodesy_test::GeodesyStateTest {
protected:
    void SetUp() override {
        GeodesyStateTest::SetUp();
        SYSTEM_PARAMETERS s;  // WGS-84 itself, so a WGS-84 position re-reads unchanged
        s.dF = 1 / 298.257223563;
        s.dL0 = Rad(117);
        SetSystem(s);
    }
    static XYZ Ecef(double latDeg, double lonDeg, double h) {
        CConvert wgs;
        XYZ xyz;
        wgs.BLHtoXYZ(Rad(latDeg), Rad(lonDeg), h, &xyz.X, &xyz.Y, &xyz.Z, false);
        return xyz;
    }
    // Each assignment performs a conversion: Earth-centred to geodetic, then geodetic to grid. The
    // second step adds the current global shift, so the result is the unshifted position only
    // while that shift is zero.
    static XYH Grid(const XYZ& ecef) {
        BLH blh;
        blh = ecef;
        XYH xyh;
        xyh = blh;
        return xyh;
    }
    TempDir dir;
};

CRefPt SampleBase() {
    CRefPt p;
    p.m_uBroadcastType = 3;
    p.m_strIndex = "0042";
    p.m_Ecef = XYZ(-2279828.125, 5004706.5, 3219777.25);
    p.m_GridPos = XYH(3380000.5, 468000.25, 12.75);
    p.m_uSetupType = CRefPt::SETUP_KNOWN;
    p.m_Shift = XYH(0.5, -1.25, 0.125);
    p.m_Antenna.m_strName = "ZHD-A";
    p.m_Antenna.m_fOffset[0] = 0.05f;
    // Mode 0 adds the first offset, 1.8 + 0.05, for the phase height of 1.85 that the archive test
    // expects; the offset therefore has to be set first.
    p.m_Antenna.vSetAntHeight(1.8, 0);
    return p;
}

TEST_F(BaseRecord, ShiftOfEachSetUpType) {
    SetShiftPar(9, 9, 9);
    CRefPt fresh;
    XYH previous;
    EXPECT_TRUE(fresh.bComShiftPar(&previous));
    EXPECT_EQ(previous.x, 9.0);
    EXPECT_EQ(GetShiftPar().x, 0.0);
    EXPECT_EQ(GetShiftPar().h, 0.0);

    CRefPt known;
    known.m_Ecef = Ecef(30.5, 117.25, 40.0);
    known.m_Antenna.m_fOffset[2] = 0.1f;
    known.m_Antenna.vSetAntHeight(1.9, 2);  // antenna height 1.9 above the mark
    // The call on fresh has zeroed the global shift, so this is the bare converted position.
    const XYH converted = Grid(known.m_Ecef);
    known.m_uSetupType = CRefPt::SETUP_KNOWN;
    // The mark lies one antenna height below the converted point, so the expected height shift is
    // the grid height minus (converted.h - 1.9), which is 3.0. Mode 2 takes 1.9 as it is; adding
    // the 0.1 offset would give 3.1.
    known.m_GridPos = XYH(converted.x + 1.0, converted.y - 2.0, converted.h - 1.9 + 3.0);
    ASSERT_TRUE(known.bComShiftPar());
    EXPECT_NEAR(known.m_Shift.x, 1.0, 1e-6);
    EXPECT_NEAR(known.m_Shift.y, -2.0, 1e-6);
    EXPECT_NEAR(known.m_Shift.h, 3.0, 1e-6);
    EXPECT_EQ(GetShiftPar().y, known.m_Shift.y);

    // Differences of 0.0004 in plan and 0.0009 in height are dropped to exactly zero.
    known.m_GridPos = XYH(converted.x + 0.0004, converted.y - 0.0004, converted.h - 1.9 + 0.0009);
    ASSERT_TRUE(known.bComShiftPar());
    EXPECT_EQ(known.m_Shift.x, 0.0);
    EXPECT_EQ(known.m_Shift.y, 0.0);
    EXPECT_EQ(known.m_Shift.h, 0.0);

    CRefPt none;
    // This type fails and ignores the record's own 4, yet still clears the global 5.
    none.m_uSetupType = CRefPt::SETUP_NONE;
    none.m_Shift = XYH(4, 4, 4);
    SetShiftPar(5, 5, 5);
    EXPECT_FALSE(none.bComShiftPar());
    EXPECT_EQ(GetShiftPar().x, 0.0);

    CRefPt given;
    given.m_Shift = XYH(4, 5, 6);
    EXPECT_TRUE(given.bComShiftPar());
    EXPECT_EQ(GetShiftPar().y, 5.0);
    given.vSetGPSOnUnKnown();
    EXPECT_EQ(given.m_Shift.y, 0.0);
    EXPECT_EQ(GetShiftPar().y, 5.0);  // untouched until applied
}

TEST_F(BaseRecord, ShiftFromAKnownPointAndAGnssPosition) {
    SetShiftPar(0.5, 0.25, 0.125);
    CRefPt base;
    base.m_Ecef = Ecef(30.0, 116.9, 25.0);
    base.m_Antenna.vSetAntHeight(1.5, 2);
    const BLH gnss(Rad(30.01), Rad(117.02), 33.0);
    XYH converted;
    converted = gnss;  // with the current shift: remove it again below
    // Taking out the current 0.5, 0.25 and 0.125 leaves the unshifted position, so the differences
    // added here are the whole shift expected, not an increment to the old one.
    const XYH known(converted.x - 0.5 + 5.0, converted.y - 0.25 - 3.0, converted.h - 0.125 + 1.0);
    base.vComShiftPar(known, gnss);
    EXPECT_NEAR(base.m_Shift.x, 5.0, 1e-6);
    EXPECT_NEAR(base.m_Shift.y, -3.0, 1e-6);
    EXPECT_NEAR(base.m_Shift.h, 1.0, 1e-6);
    EXPECT_EQ(base.m_uSetupType, CRefPt::SETUP_GIVEN);
    EXPECT_EQ(GetShiftPar().x, 0.5);  // computed, not applied
    const XYH grid = Grid(base.m_Ecef);
    EXPECT_NEAR(base.m_GridPos.x, grid.x, 1e-6);
    EXPECT_NEAR(base.m_GridPos.h, grid.h - 1.5, 1e-6);
}

TEST_F(BaseRecord, Comparisons) {
    CRefPt a, b;
    a.m_Ecef = XYZ(0.5, 0, 0);
    // The step is 2^-10, just under 0.001 and exact in binary, so it counts as equal; the 0.001
    // step below already counts as different.
    b.m_Ecef = XYZ(0.5 + 0.0009765625, 0, 0);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == b.m_Ecef);
    EXPECT_FALSE(a != &b);
    b.m_Ecef.X = 0.501;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != &b);

    const CRefPt base = SampleBase();
    CRefPt other = base;
    // The operators differ in scope: == on a reference looks at positions, == on a pointer also at
    // the antenna, and != on a reference at the whole record. On references, != is therefore not
    // the negation of ==.
    EXPECT_FALSE(base != other);
    EXPECT_TRUE(base == &other);
    other.m_Antenna.m_fOffset[1] = 0.5f;
    EXPECT_FALSE(base == &other);  // positions equal, antennas not
    EXPECT_TRUE(base == other);
    for (int field = 0; field < 6; ++field) {
        CRefPt c = base;
        switch (field) {
            case 0: c.m_strIndex = "0043"; break;
            case 1: c.m_Antenna.m_strName = "other"; break;
            case 2: c.m_uSetupType = 2; break;
            case 3: c.m_uBroadcastType = 9; break;
            case 4: c.m_GridPos.h += 0.002; break;
            case 5: c.m_Shift.y -= 0.002; break;
        }
        EXPECT_TRUE(base != c) << "field " << field;
    }

    CRefPt fromXyz = base;
    fromXyz = XYZ(1, 2, 3);
    EXPECT_EQ(fromXyz.m_strIndex, "");
    EXPECT_EQ(fromXyz.m_uBroadcastType, 8);
    EXPECT_EQ(fromXyz.m_Ecef.Z, 3.0);
    CRefPt fromPointer;
    fromPointer = &base;
    EXPECT_FALSE(fromPointer != base);
}

TEST_F(BaseRecord, ArchiveLayoutAndRoundTrip) {
    const CRefPt base = SampleBase();
    const std::string bytes = ArchiveOf(&base, dir.file("r.bin"));
    const std::string expected = Bytes()
                                     .newClass("CRefPt", 1)
                                     .u8(3)
                                     .str("0042")
                                     .f64(-2279828.125).f64(5004706.5).f64(3219777.25)
                                     .f64(3380000.5).f64(468000.25).f64(12.75)
                                     .f64(0.5).f64(-1.25).f64(0.125)
                                     .u8(1)
                                     .newClass("CAntType", 1)
                                     .str("ZHD-A").u8(0).f32(1.85f).f32(0.05f).f32(0).f32(0)
                                     .s;
    EXPECT_EQ(bytes, expected);
    std::unique_ptr<CRefPt> back(LoadArchive<CRefPt>(bytes, dir.file("s.bin")));
    ASSERT_TRUE(back);
    EXPECT_FALSE(*back != base);
    EXPECT_FLOAT_EQ(back->m_Antenna.m_fPhaseHeight, 1.85f);

    // A null antenna reference leaves the antenna as constructed.
    const std::string antennaTag = Bytes().newClass("CAntType", 1).s;
    // Two zero bytes are the archive's null object tag, put where the antenna object would begin.
    const std::string nullAntenna = bytes.substr(0, bytes.find(antennaTag)) + std::string(2, '\0');
    std::unique_ptr<CRefPt> noAntenna(LoadArchive<CRefPt>(nullAntenna, dir.file("t.bin")));
    ASSERT_TRUE(noAntenna);
    EXPECT_EQ(noAntenna->m_Antenna.m_strName, "UNKNOWN");
    EXPECT_EQ(noAntenna->m_strIndex, "0042");
    // The nine doubles alone need 72 bytes, so a 40-byte prefix has to end in an exception.
    EXPECT_THROW(LoadArchive<CRefPt>(bytes.substr(0, 40), dir.file("u.bin")), CArchiveException);
}

TEST_F(BaseRecord, LabelledReportsOneAfterAnother) {
    const std::string path = dir.file("report.txt");
    const CRefPt base = SampleBase();
    CRoverConfig rover;
    rover.m_strIndex = "0042";
    rover.vSetCheckIndex("true");
    rover.m_fElevMask = 15.5f;
    rover.vSetRadioType(2, 1);
    vSetLang(0);
    WriteReport(path, [&](CStdioFileEx& f) {
        base.vWriteFile(f);
        rover.vWriteFile(f);
        base.m_Antenna.vWriteFile(f);
    });
    const std::string chinese = ReadBytes(path);
    const std::string head = "基准点的版本:\r\n1\r\n";
    EXPECT_EQ(chinese.substr(0, head.size()), head);
    EXPECT_NE(chinese.find("流动站选项\r\n流动站选项版本:\r\n1\r\n"), std::string::npos);

    // The report was written under language 0, so reading it under language 1 shows that labels
    // need not match the current language. All three records share one file, and each reader has
    // to stop exactly where the next record begins.
    vSetLang(1);
    {
        auto file = OpenReport(path);
        CRefPt b;
        CRoverConfig r;
        r.m_nReserved = 77;  // not in the report: kept
        CAntType a;
        ASSERT_TRUE(b.bReadFile(*file));
        ASSERT_TRUE(r.bReadFile(*file));
        ASSERT_TRUE(a.bReadFile(*file));
        EXPECT_FALSE(b != base);
        EXPECT_EQ(b.m_uBroadcastType, 3);
        EXPECT_EQ(b.m_uSetupType, 1);
        EXPECT_EQ(r.m_bCheckIndex, 1);
        EXPECT_EQ(r.m_fElevMask, 15.5f);
        EXPECT_EQ(r.m_uFlags, rover.m_uFlags);
        EXPECT_EQ(r.m_strIndex, "0042");
        EXPECT_EQ(r.m_nReserved, 77);
        EXPECT_FALSE(a != base.m_Antenna);
    }

    WriteReport(path, [&](CStdioFileEx& f) { base.vWriteFile(f); });
    const std::string english = ReadBytes(path);
    std::string antennaVersion = english;
    antennaVersion.replace(antennaVersion.find("Antenna parameter version:\r\n1"), 29,
                           "Antenna parameter version:\r\n3");
    for (const std::string& damaged : {antennaVersion, FirstLines(english, 30)}) {
        WriteBytes(path, damaged);
        CRefPt kept;
        // A failed read is all or nothing: even a wrong version in the antenna part must leave the
        // index empty.
        EXPECT_FALSE(kept.bReadFile(*OpenReport(path)));
        EXPECT_EQ(kept.m_strIndex, "");
        EXPECT_EQ(kept.m_Antenna.m_strName, "UNKNOWN");
    }
}

TEST(RoverConfig, FlagBitsAndOptions) {
    CRoverConfig r;
    struct Case {
        BYTE flags;
        int type, vrs;
        BYTE expected;
    };
    // Type 1 sets bit 7 (0x03 to 0x83), type 2 with vrs 1 sets bits 5 and 6 (0x01 to 0x61), and
    // type 5 just clears the top three bits (0x7F to 0x1F). Type 0 reaches lower as well: clearing
    // the top three bits of 0xE5 would leave 0x05, but 0x01 is expected.
    for (const Case& c : {Case{0xE5, 0, 0, 0x01}, Case{0x01, 2, 1, 0x61}, Case{0x03, 1, 0, 0x83},
                          Case{0x7F, 5, 0, 0x1F}}) {
        r.m_uFlags = c.flags;
        r.vSetRadioType(c.type, c.vrs);
        EXPECT_EQ(r.m_uFlags, c.expected) << int(c.flags) << " " << c.type;
    }
    int type = 42, vrs = 0;
    r.m_uFlags = 0xA0;  // bits 5 and 7: the type is left as it was
    r.vGetRadioType(type, vrs);
    EXPECT_EQ(type, 42);
    EXPECT_EQ(vrs, 0);
    r.m_uFlags = 0x61;
    r.vGetRadioType(type, vrs);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(vrs, 1);
    EXPECT_EQ(r.uGetCom(), 1);
    r.vSetNCom(7);
    EXPECT_EQ(r.m_uFlags, 0x67);

    r.vSetCheckIndex("True");
    EXPECT_TRUE(r.bCheckIndex());
    r.vSetCheckIndex("yes");
    EXPECT_FALSE(r.bCheckIndex());

    EXPECT_FALSE(r.bThalesVRS());
    EXPECT_TRUE(r.bThalesFastCPD());  // option bits default to 4
    r.vSetThalesVRS(5);
    r.vSetThalesFastCPD(0);
    EXPECT_EQ(r.m_uOptionBits, 1);
}

TEST(RoverConfig, ArchiveSchemas) {
    TempDir dir;
    CRoverConfig r;
    r.m_strIndex = "BASE";
    r.m_uOption[7] = 9;
    const std::string bytes = ArchiveOf(&r, dir.file("r.bin"));
    const Bytes common = Bytes().str("BASE").i32(0).u8(3).u8(2).f32(13.0f).f32(6.0f).i32(1).i32(5).u8(0).u8(1).u8(2);
    // Eight option bytes follow the option bits; the zeros are added singly because a string
    // literal used as text ends at its first zero.
    EXPECT_EQ(bytes, Bytes().newClass("CRoverConfig", 4).raw(common.s).u8(4).raw("D\x06\x01\x02\x02").u8(0).u8(0).u8(9).s);
    std::unique_ptr<CRoverConfig> back(LoadArchive<CRoverConfig>(bytes, dir.file("b.bin")));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_uOption[7], 9);
    EXPECT_EQ(back->m_strIndex, "BASE");

    // Schema 2 carries six option bytes, so the last two load as zero.
    const std::string schema2 = Bytes().newClass("CRoverConfig", 2).raw(common.s).u8(3).raw("E\x07\x01\x02\x02\x05").s;
    std::unique_ptr<CRoverConfig> two(LoadArchive<CRoverConfig>(schema2, dir.file("c.bin")));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->m_uOptionBits, 3);
    EXPECT_EQ(two->m_uOption[0], 'E');
    EXPECT_EQ(two->m_uOption[5], 5);
    EXPECT_EQ(two->m_uOption[6], 0);
    EXPECT_EQ(two->m_uOption[7], 0);

    // Schema 1 ends before the options: the bytes take their defaults, but m_uOptionBits becomes
    // 0, not the 4 of a new object.
    const std::string schema1 = Bytes().newClass("CRoverConfig", 1).raw(common.s).s;
    std::unique_ptr<CRoverConfig> one(LoadArchive<CRoverConfig>(schema1, dir.file("d.bin")));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->m_uOptionBits, 0);
    EXPECT_EQ(one->m_uOption[0], 'D');
    EXPECT_EQ(one->m_uOption[4], 2);
}

}  // namespace
