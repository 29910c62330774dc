/*
 * Exercises the antenna record through each of its stored forms: the list file, the single-antenna
 * file, the binary archive and the labelled report. Tests build a record, write it, then compare
 * exact bytes or read it back, and feed in damaged input to pin what a failed read leaves behind.
 * The height rules come first because the later tests depend on the split between measured height,
 * phase height and offsets.
 */
#include "AntType.h"
#include "GeodesyStateGuard.h"
#include "MyObArray.h"
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace record_test;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A new fixture object is made for each test, so files in dir are not shared between tests.
class AntennaRecord : public geodesy_test::GeodesyStateTest {
protected:
    TempDir dir;
};

// Fills the offsets in index order: 0 bottom, 1 top, 2 phase centre. The measured-to index and the
// height keep their defaults, 2 and 0.
CAntType Antenna(const char* name, float bottom, float top, float centre) {
    CAntType a;
    a.m_strName = name;
    a.m_fOffset[0] = bottom;
    a.m_fOffset[1] = top;
    a.m_fOffset[2] = centre;
    return a;
}

// The cast is unchecked, so the list must hold CAntType objects only and the index must be in
// range; tests assert the size first.
CAntType& At(CMyObArray& list, INT_PTR i) { return *static_cast<CAntType*>(list.GetAt(i)); }

TEST_F(AntennaRecord, MeasuredAndPhaseCentreHeights) {
    CAntType a;
    EXPECT_EQ(a.m_strName, "UNKNOWN");
    EXPECT_EQ(a.m_uMeasureTo, 2);
    EXPECT_EQ(a.dGetAntHeight(), 0.0);
    a.m_fOffset[0] = 0.1f;
    a.vSetAntHeight(1.5, 0);
    // The record stores the phase height, 1.5 measured plus the 0.1 bottom offset, and
    // dGetAntHeight takes the offset off again.
    EXPECT_FLOAT_EQ(a.m_fPhaseHeight, 1.6f);
    EXPECT_NEAR(a.dGetAntHeight(), 1.5, 1e-6);
    a.vSetAntHeight(9.0, 3);  // no such reference point: nothing changes
    EXPECT_EQ(a.m_uMeasureTo, 0);
    EXPECT_NEAR(a.dGetAntHeight(), 1.5, 1e-6);

    CAntType b = a;
    EXPECT_FALSE(b != a);
    // Pins the tolerance of the comparison: an offset change of 0.0009 still counts as equal,
    // 0.001 does not. The name comparison below is case-sensitive, and the measured-to index
    // counts too.
    b.m_fOffset[2] = 0.0009f;
    EXPECT_FALSE(b != a);
    b.m_fOffset[2] = 0.001f;
    EXPECT_TRUE(b != a);
    b = a;
    b.m_strName = "unknown";
    EXPECT_TRUE(b != a);
    b = a;
    b.m_uMeasureTo = 1;
    EXPECT_TRUE(b != a);
}

TEST_F(AntennaRecord, ListFileRoundTripAndLongNames) {
    CMyObArray list;
    CAntType first = Antenna("AX1202GG", 0.062f, 0.1f, 0.035f);
    EXPECT_TRUE(CAntType::bAddOneAntType(first, &list));
    // 20 Chinese characters are 60 bytes: cut to 48 bytes on a character boundary.
    const std::string longName = "天线天线天线天线天线天线天线天线天线天线";
    CAntType wide = Antenna(longName.c_str(), 0.1f, 0.2f, 0.3f);
    EXPECT_TRUE(CAntType::bAddOneAntType(wide, &list));
    // The list file holds one value per line, so a line break inside a name would shift the fields
    // after it. It comes back as a blank.
    CAntType broken = Antenna("two\nlines", 0.5f, 0.6f, 0.7f);
    EXPECT_TRUE(CAntType::bAddOneAntType(broken, &list));
    CAntType update = Antenna("AX1202GG", 0.07f, 0.11f, 0.04f);
    update.vSetAntHeight(1.25, 1);
    // FALSE here means that no entry was added, not that the call failed: the size stays 3 and the
    // first entry keeps its place with the new values.
    EXPECT_FALSE(CAntType::bAddOneAntType(update, &list));  // same name: updated in place
    ASSERT_EQ(list.GetSize(), 3);
    EXPECT_EQ(At(list, 0).m_uMeasureTo, 1);
    EXPECT_FLOAT_EQ(At(list, 0).m_fOffset[2], 0.04f);

    const std::string path = dir.file("antennas.txt");
    CAntType::vWriteAntArray2File(path.c_str(), &list);
    CMyObArray back;
    ASSERT_TRUE(CAntType::bGetAntArray(path.c_str(), &back));
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(At(back, 0).m_strName, "AX1202GG");
    EXPECT_FLOAT_EQ(At(back, 0).m_fOffset[1], 0.11f);
    EXPECT_EQ(At(back, 0).m_uMeasureTo, 2);  // index and height are not in the list file
    EXPECT_EQ(At(back, 0).m_fPhaseHeight, 0.0f);
    EXPECT_EQ(At(back, 1).m_strName, longName.substr(0, 48));
    EXPECT_FLOAT_EQ(At(back, 1).m_fOffset[2], 0.3f);
    EXPECT_EQ(At(back, 2).m_strName, "two lines");
    EXPECT_FLOAT_EQ(At(back, 2).m_fOffset[0], 0.5f);
    // The closing marker must be the last line, newline included.
    EXPECT_EQ(ReadBytes(path).substr(ReadBytes(path).size() - 6), "[END]\n");
}

TEST_F(AntennaRecord, DamagedListsKeepTheRecordsReadBeforeTheDamage) {
    const std::string path = dir.file("antennas.txt");
    CMyObArray list;
    // Starts with an entry in the list to show that a read empties it even when the file cannot be
    // opened.
    list.Add(new CAntType(Antenna("one", 1, 2, 3)));
    EXPECT_FALSE(CAntType::bGetAntArray(dir.file("missing.txt").c_str(), &list));
    EXPECT_EQ(list.GetSize(), 0);

    // The second record has text where its top offset belongs. The read fails, the complete first
    // record stays and the half-read one is not added.
    WriteBytes(path, "[ANTENNA]\none\n0.100\n0.200\n0.300\n[ANTENNA]\ntwo\n0.400\nbad\n0.600\n[END]\n");
    EXPECT_FALSE(CAntType::bGetAntArray(path.c_str(), &list));
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(At(list, 0).m_strName, "one");

    // Here the file stops inside the second record, without an end marker; the outcome has to be
    // the same.
    WriteBytes(path, "[ANTENNA]\none\n0.100\n0.200\n0.300\n[ANTENNA]\ntwo\n0.400\n");
    EXPECT_FALSE(CAntType::bGetAntArray(path.c_str(), &list));
    EXPECT_EQ(list.GetSize(), 1);

    // A file without any record is a valid empty list, unlike in the single-antenna read below.
    WriteBytes(path, "no records here\n");
    EXPECT_TRUE(CAntType::bGetAntArray(path.c_str(), &list));
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(AntennaRecord, SingleAntennaFile) {
    const std::string path = dir.file("AntennaOcx.ini");
    CAntType a = Antenna("HX-CSX601A", 0.052f, 0.108f, 0.081f);
    a.vWrite2FileOcx(path.c_str());
    // Fixes the format byte for byte: three decimals, bare newlines and no height or measured-to
    // index.
    EXPECT_EQ(ReadBytes(path), "[ANTENNA]\nHX-CSX601A\n0.052\n0.108\n0.081\n[END]\n");

    CAntType b;
    // Set before the read to show that loading replaces the name and the offsets but not how the
    // height was measured.
    b.vSetAntHeight(2.0, 1);
    ASSERT_TRUE(b.bGetFromFileOcx(path.c_str()));
    EXPECT_EQ(b.m_strName, "HX-CSX601A");
    EXPECT_FLOAT_EQ(b.m_fOffset[1], 0.108f);
    EXPECT_EQ(b.m_uMeasureTo, 1);        // kept
    EXPECT_FLOAT_EQ(b.m_fPhaseHeight, 2.0f);

    CAntType c;
    EXPECT_FALSE(c.bGetFromFileOcx(dir.file("none.ini").c_str()));
    // The name line is complete but two offsets are missing. The last check of this test shows
    // that a failed read does not leave "cut" in the record.
    WriteBytes(path, "[ANTENNA]\ncut\n0.1\n");
    EXPECT_FALSE(c.bGetFromFileOcx(path.c_str()));
    WriteBytes(path, "nothing\n");
    EXPECT_FALSE(c.bGetFromFileOcx(path.c_str()));
    EXPECT_EQ(c.m_strName, "UNKNOWN");
}

TEST_F(AntennaRecord, ArchiveLayoutAndRoundTrip) {
    // These values are exact in binary, so the bytes and the restored height can be compared
    // without a tolerance.
    CAntType a = Antenna("TRM", 0.25f, 0.5f, 0.125f);
    a.vSetAntHeight(1.5, 0);
    const std::string bytes = ArchiveOf(&a, dir.file("a.bin"));
    // After the class header come the name, the measured-to index, the phase height (1.5 + 0.25 =
    // 1.75) and then the three offsets.
    const std::string expected =
        Bytes().newClass("CAntType", 1).str("TRM").u8(0).f32(1.75f).f32(0.25f).f32(0.5f).f32(0.125f).s;
    EXPECT_EQ(bytes, expected);
    std::unique_ptr<CAntType> back(LoadArchive<CAntType>(bytes, dir.file("b.bin")));
    ASSERT_TRUE(back);
    EXPECT_FALSE(*back != a);
    EXPECT_EQ(back->m_fPhaseHeight, 1.75f);

    // A measured-to index outside the three points, or a short archive, is refused.
    std::string bad = bytes;
    // Skips the class tag, the schema and the name length at 2 bytes each, the 8 letters of
    // CAntType, and "TRM" with its length byte. That lands on byte 18, the measured-to index.
    bad[2 + 2 + 2 + 8 + 4] = 7;
    EXPECT_THROW(LoadArchive<CAntType>(bad, dir.file("c.bin")), CArchiveException);
    EXPECT_THROW(LoadArchive<CAntType>(bytes.substr(0, bytes.size() - 2), dir.file("d.bin")), CArchiveException);
}

TEST_F(AntennaRecord, LabelledReportInEitherLanguage) {
    const std::string path = dir.file("report.txt");
    CAntType a = Antenna("  NOV702  ", 0.062f, 0.1f, 0.035f);
    a.vSetAntHeight(1.432, 0);
    // Written with language 0 and read back with language 1 below, so reading must accept labels
    // of a language other than the current one.
    vSetLang(0);
    WriteReport(path, [&](CStdioFileEx& f) { a.vWriteFile(f); });
    const std::string chinese = ReadBytes(path);
    EXPECT_NE(chinese.find("天线类型\r\n  NOV702  \r\n"), std::string::npos);
    // The report carries the measured height, 1.432, and not the phase height with the bottom
    // offset added.
    EXPECT_NE(chinese.find("测量到的天线高:\r\n1.432\r\n"), std::string::npos);

    vSetLang(1);
    CAntType b;
    ASSERT_TRUE(b.bReadFile(*OpenReport(path)));
    EXPECT_EQ(b.m_strName, "NOV702");  // blanks around a text value are not kept
    EXPECT_EQ(b.m_uMeasureTo, 0);
    EXPECT_NEAR(b.dGetAntHeight(), 1.432, 1e-6);
    EXPECT_FLOAT_EQ(b.m_fOffset[2], 0.035f);

    WriteReport(path, [&](CStdioFileEx& f) { b.vWriteFile(f); });
    // The 31 bytes are the 26 of the label, the version digit and two CR LF pairs.
    EXPECT_EQ(ReadBytes(path).substr(0, 31), "Antenna parameter version:\r\n1\r\n");

    struct Case {
        const char* name;
        std::string text;
    };
    const std::string english = ReadBytes(path);
    std::string badIndex = english;
    badIndex.replace(badIndex.find("Measure to:\r\n0"), 15, "Measure to:\r\n5");
    std::string version2 = english;
    // The version is the first value in the report, so the first line holding just "1" is the one
    // replaced.
    version2.replace(version2.find("\r\n1\r\n"), 5, "\r\n2\r\n");
    for (const Case& c : {Case{"version 2", version2}, Case{"cut short", FirstLines(english, 9)},
                          Case{"index 5", badIndex}}) {
        WriteBytes(path, c.text);
        // Filled with recognisable values so that a partial read would show: a refused report must
        // leave the earlier name and offset in place.
        CAntType kept = Antenna("kept", 1, 2, 3);
        EXPECT_FALSE(kept.bReadFile(*OpenReport(path))) << c.name;
        EXPECT_EQ(kept.m_strName, "kept") << c.name;
        EXPECT_EQ(kept.m_fOffset[0], 1.0f) << c.name;
    }
}

}  // namespace
