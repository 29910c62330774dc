/*
 * Checks that a coordinate system's parameter set survives being stored and read back, and that it
 * yields the right working parameters. The storage forms are a text record behind a marker line, a
 * single-set file that also carries the global shift, a list file, a binary archive and a labelled
 * report. Most tests take the filled set from FullDatum, write it, read it into a fresh object and
 * compare the two with ExpectSameDatum. Damaged copies of the same text then have to be refused
 * with the receiving set left as it was. Shift, current system and report language are global, so
 * tests set them explicitly before the step that depends on them.
 */
#include "CurrentSystem.h"
#include "Datum.h"
#include "GeodesyStateGuard.h"
#include "MyObArray.h"
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace record_test;
using geodesy_test::Rad;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

class DatumRecord : public geodesy_test::GeodesyStateTest {
protected:
    // Google Test builds a new fixture for each test, so each has its own directory object and
    // file names can be reused between tests.
    TempDir dir;
};

// A parameter set with every field away from its default.
CDatum FullDatum() {
    // The flattening field holds the inverse value, 298.257, and the origin angles are texts in
    // degrees, minutes and seconds. The plane angle is passed as 0.001 radians but stored in
    // degrees, so a comparison after reading works on the degree value.
    CDatum d;
    d.m_strName = "Xi'an 80 / 114E";
    d.m_dA = 6378140.0;
    d.m_dF = 298.257;
    d.m_dN0 = -100.25;
    d.m_dE0 = 38500000.0;
    d.m_dM = 0.99999875;
    d.m_dMapHigh = 45.5;
    d.m_strBm = "22:30:00N";
    d.m_strB0 = "0";
    d.m_strL0 = "114:00:00";
    d.vSetSevenPar(2, -112.5, 130.25, 70.125, 1.5, -2.25, 0.75, 4.5);
    d.vSetFourParamter1(1, 2500000.0, 450000.0, 12.5, -7.25, 0.001, 1.0000035);
    NIHE_DATA nihe;
    nihe.dA0 = 1.25;
    nihe.dA1 = 0.00002;
    nihe.dA2 = -0.00003;
    nihe.dX0 = 2500100.0;
    nihe.dY0 = 450200.0;
    d.vSetNihePar(nihe);
    return d;
}

void ExpectSameDatum(const CDatum& a, const CDatum& b) {
    EXPECT_EQ(a.m_strName, b.m_strName);
    EXPECT_EQ(a.m_strBm, b.m_strBm);
    EXPECT_EQ(a.m_strB0, b.m_strB0);
    EXPECT_EQ(a.m_strL0, b.m_strL0);
    EXPECT_EQ(a.m_uSevenPar, b.m_uSevenPar);
    EXPECT_EQ(a.m_bHorAdj, b.m_bHorAdj);
    EXPECT_EQ(a.m_bVerAdj, b.m_bVerAdj);
    // The two arrays must list the fields in the same order, since a failure is reported by index
    // alone: "value 12", for example, is the seven-parameter scale m_dK. A few units in the last
    // place are tolerated because most formats go through decimal text.
    const double av[] = {a.m_dA, a.m_dF, a.m_dN0, a.m_dE0, a.m_dM, a.m_dMapHigh, a.m_dDx, a.m_dDy,
                         a.m_dDz, a.m_dEx, a.m_dEy, a.m_dEz, a.m_dK, a.m_dOrgx, a.m_dOrgy, a.m_dTransx,
                         a.m_dTransy, a.m_dCa, a.m_dCk, a.m_dA0, a.m_dA1, a.m_dA2, a.m_dX0, a.m_dY0};
    const double bv[] = {b.m_dA, b.m_dF, b.m_dN0, b.m_dE0, b.m_dM, b.m_dMapHigh, b.m_dDx, b.m_dDy,
                         b.m_dDz, b.m_dEx, b.m_dEy, b.m_dEz, b.m_dK, b.m_dOrgx, b.m_dOrgy, b.m_dTransx,
                         b.m_dTransy, b.m_dCa, b.m_dCk, b.m_dA0, b.m_dA1, b.m_dA2, b.m_dX0, b.m_dY0};
    for (size_t i = 0; i < sizeof av / sizeof av[0]; ++i) EXPECT_DOUBLE_EQ(av[i], bv[i]) << "value " << i;
}

TEST_F(DatumRecord, SystemParametersOfASet) {
    const CDatum plain;
    const SYSTEM_PARAMETERS s = plain.GetSystemParameters(1);
    EXPECT_EQ(s.dA, 6378137.0);
    EXPECT_EQ(s.dAProj, 6378137.0);
    // The set stores the inverse flattening and the system wants the flattening itself, so the
    // value is turned over here. Longitude likewise goes from the text "123" to radians.
    EXPECT_DOUBLE_EQ(s.dF, 1 / 298.2572235634);
    EXPECT_DOUBLE_EQ(s.dL0, Rad(123));
    EXPECT_EQ(s.dB0, 0.0);
    EXPECT_EQ(s.dFalseEast, 500000.0);
    EXPECT_EQ(s.dK, 1.0);

    CDatum high;
    high.m_dMapHigh = 100.0;
    high.m_strBm = "30:00:00";
    const double e2 = 2 / 298.2572235634 - 1 / (298.2572235634 * 298.2572235634);
    // The map height enlarges the ellipsoid used for projecting by H * (1 - e2 * sin²B) / sqrt(1 -
    // e2). At 30 degrees sin²B is 1/4, which gives the e2 / 4, and 100 m of height adds about
    // 100.17 m to the axis.
    EXPECT_NEAR(high.GetSystemParameters(0).dAProj - 6378137.0, 100.0 * (1 - e2 / 4) / std::sqrt(1 - e2), 1e-9);

    CDatum full = FullDatum();
    // A rotation of exactly one arc-second makes the expected radian value the bare conversion
    // factor.
    full.vSetSevenPar(2, 1, 2, 3, 1.0, 0, 0, 4.5);
    const SYSTEM_PARAMETERS off = full.GetSystemParameters(0);
    EXPECT_EQ(off.uSevenPar, 0);
    EXPECT_EQ(off.bHorAdj, 0);
    EXPECT_EQ(off.bVerAdj, 0);
    EXPECT_EQ(off.dCk, 1.0);
    EXPECT_EQ(off.dDx, 0.0);
    const SYSTEM_PARAMETERS on = full.GetSystemParameters(1);
    EXPECT_EQ(on.dRx, 4.848136811095274e-6);
    EXPECT_EQ(on.dM, 4.5);
    EXPECT_EQ(on.bHorAdj, 1);
    EXPECT_DOUBLE_EQ(on.dCa, 0.001 * 57.29577951308232);  // stays in degrees
    EXPECT_DOUBLE_EQ(on.dL0, Rad(114));
    EXPECT_DOUBLE_EQ(on.dB0, 0.0);
}

TEST_F(DatumRecord, SettersAndTheInverseShift) {
    CDatum d;
    d.vSetFourParamter1(1, 0, 0, 0, 0, std::acos(-1.0) / 2, 1);
    EXPECT_DOUBLE_EQ(d.m_dCa, 90.0);
    d.vClearNihePar();
    EXPECT_EQ(d.m_bVerAdj, 0);

    d.vSetSevenPar(2, 10, -20, 30, 1, 2, 3, 10.0);
    d.Inverse();
    EXPECT_EQ(d.m_dDx, -10.0);
    EXPECT_EQ(d.m_dEz, -3.0);
    EXPECT_NEAR(d.m_dK, -9.9999000010, 1e-9);  // parts per million, as the conversions read it
    d.Inverse();
    EXPECT_NEAR(d.m_dK, 10.0, 1e-9);
    EXPECT_EQ(d.m_dDy, -20.0);

    // The set's own transformation is the current system's with that set installed.
    SetSystem(d.GetSystemParameters(1));
    // Both points start equal; one is shifted by the installed current system and the other by the
    // set passed in. The two routes take their rotations in different units, so agreement shows
    // that the conversion is made once on either route.
    XYZ viaSystem(-2148744.0, 4426641.0, 4044656.0), viaSet = viaSystem;
    ASSERT_TRUE(viaSystem.bConvert());
    ASSERT_TRUE(viaSet.bConvert(d));
    EXPECT_NEAR(viaSet.X, viaSystem.X, 1e-9);
    EXPECT_NEAR(viaSet.Z, viaSystem.Z, 1e-9);
    // Changing the signs of the parameters is not enough to get back within 1e-6: the square of
    // the 10 ppm scale alone is worth 1e-10 * 4.4e6, about 0.4 mm.
    viaSet.InConvert(d);
    EXPECT_NEAR(viaSet.Y, 4426641.0, 1e-6);

    // In mode 0 the set has no transformation, so Inverse keeps the values and bConvert answers
    // false.
    CDatum off;
    off.vSetSevenPar(0, 5, 5, 5, 1, 1, 1, 1);
    off.Inverse();
    EXPECT_EQ(off.m_dDx, 5.0);
    XYZ p(1, 2, 3);
    EXPECT_FALSE(p.bConvert(off));
}

TEST_F(DatumRecord, MarkerRecordRoundTripAndLongTexts) {
    const std::string path = dir.file("record.txt");
    CDatum a = FullDatum();
    CDatum b;
    b.m_strName = std::string(48, 'n').c_str();  // exactly what the format holds
    b.m_strBm = "-30d30m";
    b.m_strL0 = "117";
    CDatum c = FullDatum();
    // The record has one value to a line, so a line break inside the name would push all later
    // fields down by one. The name is expected back as its first 48 characters, without the break.
    c.m_strName = (std::string(60, 'L') + "\nX").c_str();
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        a.WriteToFile(f);
        b.WriteToFile(f);
        c.WriteToFile(f);
        std::fclose(f);
    }
    std::FILE* f = std::fopen(path.c_str(), "r");
    char marker[64];
    CDatum ra, rb, rc;
    // The marker line is the caller's to consume: bGetFromFile starts at the line after it.
    // Reading the marker by hand before each record also shows that the previous read stopped
    // exactly at the end of its own lines.
    ASSERT_TRUE(std::fgets(marker, sizeof marker, f));
    ASSERT_TRUE(ra.bGetFromFile(f));
    ASSERT_TRUE(std::fgets(marker, sizeof marker, f));
    ASSERT_TRUE(rb.bGetFromFile(f));
    ASSERT_TRUE(std::fgets(marker, sizeof marker, f));
    EXPECT_STREQ(marker, "[DATUM]\n");  // the long name did not spill into the next lines
    ASSERT_TRUE(rc.bGetFromFile(f));
    std::fclose(f);

    ExpectSameDatum(ra, a);
    EXPECT_EQ(rb.m_strName, b.m_strName);
    EXPECT_EQ(rb.m_strBm, "-300300");  // only the characters of an angle text are kept, the sign too
    EXPECT_EQ(rc.m_strName, std::string(48, 'L'));
    EXPECT_DOUBLE_EQ(rc.m_dY0, c.m_dY0);
    EXPECT_EQ(rc.m_dK, 4.5);  // the scale change is written and read in parts per million
    // 4.5 is exact in binary, so its twenty printed decimals can be predicted to the last digit.
    EXPECT_NE(ReadBytes(path).find("\n4.50000000000000000000\n"), std::string::npos);
}

TEST_F(DatumRecord, SingleSetFileCarriesTheShift) {
    const std::string path = dir.file("DatumOcx.ini");
    const CDatum a = FullDatum();
    SetShiftPar(1.5, -2.25, 0.125);
    a.vWrite2FileOcx(path.c_str());
    const std::string text = ReadBytes(path);
    // The file closes with the three shift values at four decimals and an end marker, 29
    // characters in total. The shift comes from the global state, not from the set being written.
    EXPECT_EQ(text.substr(text.size() - 29), "\n1.5000\n-2.2500\n0.1250\n[END]\n");

    // The shift is zeroed first so that the -2.25 found after reading can have come only from the
    // file.
    SetShiftPar(0, 0, 0);
    CDatum b;
    ASSERT_TRUE(b.bGetFromFileOcx(path.c_str()));
    ExpectSameDatum(b, a);
    EXPECT_EQ(GetShiftPar().y, -2.25);
    EXPECT_EQ(vGetCurSystem().uSevenPar, 0);  // reading installs no system

    // Missing, cut short, without a record, or with a bad number: refused, nothing changed.
    const std::string cut = FirstLines(text, 20);
    std::string bad = text;
    bad.replace(bad.find("6378140"), 7, "63x8140");
    // Four kinds of damage: a cut after 20 lines, an end marker with no record, a letter inside
    // the semi-major axis, and a cut after 32 lines. The set must keep its default name and the
    // shift its 7s, so nothing read before the error may be stored early.
    for (const std::string& damaged : {cut, std::string("[END]\n"), bad, FirstLines(text, 32)}) {
        WriteBytes(path, damaged);
        SetShiftPar(7, 7, 7);
        CDatum kept;
        EXPECT_FALSE(kept.bGetFromFileOcx(path.c_str()));
        EXPECT_EQ(kept.m_strName, "Unknown");
        EXPECT_EQ(GetShiftPar().x, 7.0);
    }
    CDatum none;
    EXPECT_FALSE(none.bGetFromFileOcx(dir.file("absent.ini").c_str()));
}

TEST_F(DatumRecord, ListOfSets) {
    std::string one, two;
    {
        const std::string path = dir.file("one.txt");
        std::FILE* f = std::fopen(path.c_str(), "w");
        FullDatum().WriteToFile(f);
        std::fclose(f);
        one = ReadBytes(path);
        CDatum other;
        other.m_strName = "second";
        f = std::fopen(path.c_str(), "w");
        other.WriteToFile(f);
        std::fclose(f);
        two = ReadBytes(path);
    }
    const std::string file = dir.file("Datum.ini");
    // The same list serves all cases, so a load has to replace the earlier contents; adding to
    // them would give 3 instead of 1 in the second case.
    CMyObArray list;
    struct Case {
        const char* name;
        std::string text;
        BOOL ok;
        INT_PTR count;
    };
    // Lines ahead of the first record are skipped, and a blank line after a record ends the list
    // without an error. A record cut short makes the call fail, yet the complete one before it
    // stays in the list.
    for (const Case& c : {Case{"two records", "; lists\n" + one + two, TRUE, 2},
                          Case{"blank line ends the list", one + "\n" + two, TRUE, 1},
                          Case{"second cut short", one + FirstLines(two, 12), FALSE, 1},
                          Case{"no records", "empty\n", TRUE, 0}}) {
        WriteBytes(file, c.text);
        // The call takes the directory and finds Datum.ini in it by itself.
        EXPECT_EQ(CDatum::bGetDatumArray(dir.path().c_str(), &list), c.ok) << c.name;
        ASSERT_EQ(list.GetSize(), c.count) << c.name;
        if (c.count > 0) ExpectSameDatum(*static_cast<CDatum*>(list.GetAt(0)), FullDatum());
    }
    EXPECT_FALSE(CDatum::bGetDatumArray(dir.file("nowhere").c_str(), &list));
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(DatumRecord, ArchiveLayoutAndRoundTrip) {
    const CDatum d;
    const std::string bytes = ArchiveOf(&d, dir.file("d.bin"));
    Bytes expected;
    // The expected bytes are spelled out by hand because a round trip alone would not notice
    // fields reordered in both saving and loading, which would make existing archives unreadable.
    // Note the widths: the seven-parameter mode is one byte, the two adjustment flags are four
    // bytes each.
    expected.newClass("CDatum", 1).str("Unknown").f64(6378137.0).f64(298.2572235634).f64(0).f64(500000.0)
        .f64(1.0).f64(0).str("0").str("0").str("123").u8(0);
    for (int i = 0; i < 7; ++i) expected.f64(0);
    expected.i32(0).f64(0).f64(0).f64(0).f64(0).f64(0).f64(1.0).i32(0);
    for (int i = 0; i < 5; ++i) expected.f64(0);
    EXPECT_EQ(bytes, expected.s);

    const CDatum full = FullDatum();
    std::unique_ptr<CDatum> back(LoadArchive<CDatum>(ArchiveOf(&full, dir.file("f.bin")), dir.file("g.bin")));
    ASSERT_TRUE(back);
    ExpectSameDatum(*back, full);
    // The 24 doubles alone take 192 bytes, so 100 bytes end inside the record and loading must
    // throw instead of returning a half-filled set.
    EXPECT_THROW(LoadArchive<CDatum>(bytes.substr(0, 100), dir.file("h.bin")), CArchiveException);
}

TEST_F(DatumRecord, LabelledReportRoundTripAndRefusals) {
    const std::string path = dir.file("report.txt");
    CDatum full = FullDatum();
    // Twelve decimals would not survive the ten used for values such as the flattening, so this
    // catches a rotation written with the shorter format.
    full.m_dEx = 0.123456789012;  // the report keeps rotations and scale to twenty decimals
    CDatum plain;
    plain.m_strName = "plain";
    vSetLang(0);
    WriteReport(path, [&](CStdioFileEx& f) {
        full.vWriteFile(f);
        plain.vWriteFile(f);
    });
    const std::string chinese = ReadBytes(path);
    EXPECT_NE(chinese.find("扁率:\r\n298.2570000000\r\n"), std::string::npos);
    EXPECT_NE(chinese.find("坐标系名:\r\nXi'an 80 / 114E\r\n"), std::string::npos);

    // The report was written with Chinese labels and is read with the other language selected, so
    // reading must not depend on the current setting.
    vSetLang(1);
    {
        auto file = OpenReport(path);
        CDatum a, b;
        // The second set was written with its shift off. Reading it brings the mode from 2 to 0
        // but leaves the 9s in place, as the report holds no block to replace them.
        b.vSetSevenPar(2, 9, 9, 9, 9, 9, 9, 9);  // absent blocks leave these alone
        a.m_dM = full.m_dM;  // the report has no line for the scale on the central meridian
        ASSERT_TRUE(a.bReadFile(*file));
        ASSERT_TRUE(b.bReadFile(*file));
        ExpectSameDatum(a, full);
        EXPECT_EQ(b.m_strName, "plain");
        EXPECT_EQ(b.m_uSevenPar, 0);
        EXPECT_EQ(b.m_dDx, 9.0);
    }

    // The default ellipsoid survives a report.
    CDatum standard;
    WriteReport(path, [&](CStdioFileEx& f) { standard.vWriteFile(f); });
    CDatum readStandard;
    // Starting from 1 proves that the flattening is read. The default 298.2572235634 has exactly
    // ten decimals, so the report's format loses nothing and equality can be exact.
    readStandard.m_dF = 1;
    ASSERT_TRUE(readStandard.bReadFile(*OpenReport(path)));
    EXPECT_EQ(readStandard.m_dF, 298.2572235634);

    WriteReport(path, [&](CStdioFileEx& f) { full.vWriteFile(f); });
    const std::string english = ReadBytes(path);
    std::string version2 = english;
    // The 18 characters replaced are the label (14), its line end (2), the version digit and a
    // carriage return, so the rest of the report keeps its place and the version alone differs.
    version2.replace(0, 18, "Datum version:\r\n2\r");
    std::string notNumber = english;
    // The offset 18 skips the label and its line end, so the first four digits of the axis turn
    // into letters while later digits remain on the line.
    notNumber.replace(notNumber.find("Semi-major axis:\r\n") + 18, 4, "six ");
    for (const std::string& damaged : {version2, FirstLines(english, 40), notNumber}) {
        WriteBytes(path, damaged);
        CDatum kept;
        EXPECT_FALSE(kept.bReadFile(*OpenReport(path)));
        EXPECT_EQ(kept.m_strName, "Unknown");
        EXPECT_EQ(kept.m_dA, 6378137.0);
    }
}

}  // namespace
