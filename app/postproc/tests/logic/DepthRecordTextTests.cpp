// Fix lines of the record files: the editor's split and join, the printout's cut, the shift.
#include "DepthRecordText.h"
#include "SystemShift.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

const char kFix[] = "N12D03-15-2021T08:30:00B11111111L43200000S12.340E0H1.200";

TEST(DepthFileLine, SurveyLineSplitsIntoEightFieldsAndJoinsBackByteForByte) {
    CString f[kDepthFieldCount];
    ASSERT_TRUE(SplitDepthFileLine(kFix, f));
    const char* expected[] = {"12", "03-15-2021", "08:30:00", "11111111", "43200000", "12.340", "0", "1.200"};
    for (int i = 0; i < kDepthFieldCount; ++i) EXPECT_EQ(f[i], expected[i]) << i;
    EXPECT_EQ(JoinDepthFileFields(f), kFix);
}

TEST(DepthFileLine, SplitRules) {
    struct Case {
        const char* line;
        bool read;
        const char* joined;  // what a save writes back
    };
    const Case cases[] = {
        {"Title of the file", false, ""},
        {"", false, ""},
        {"N D T B L S E H", true, "N D T B L S E H"},
        // a missing letter leaves its field empty; the search goes on from the same place
        {"N1D2B4L5S6E0H7", true, "N1DT2B4L5S6E0H7"},
        {"N1", true, "NDTBLSEH1"},
    };
    for (const Case& c : cases) {
        CString f[kDepthFieldCount];
        EXPECT_EQ(SplitDepthFileLine(c.line, f) != FALSE, c.read) << c.line;
        if (c.read) {
            EXPECT_EQ(JoinDepthFileFields(f), c.joined) << c.line;
        }
    }
    CString empty[kDepthFieldCount];
    empty[0] = " ";
    EXPECT_EQ(JoinDepthFileFields(empty), "N DTBLSEH");  // a new row written without editing
}

TEST(DepthFileLine, PrintCutTrimsPartsAndPutsALineWithoutHIntoTheLastColumn) {
    CString p[kDepthFieldCount];
    CutDepthLineForPrint("  N 12 D03-15-2021T08:30:00B1L2S 3.5 E0H1.2  ", p);
    const char* expected[] = {"12", "03-15-2021", "08:30:00", "1", "2", "3.5", "0", "1.2"};
    for (int i = 0; i < kDepthFieldCount; ++i) EXPECT_EQ(p[i], expected[i]) << i;
    CutDepthLineForPrint("N1D2T3", p);
    EXPECT_EQ(p[0], "1");
    EXPECT_EQ(p[2], "");
    EXPECT_EQ(p[7], "N1D2T3");
}

TEST(DepthFileShift, LineExamples) {
    struct Case {
        const char* line;
        double dN, dE, dH, dS;
        const char* shifted;
    };
    // A shifted field keeps the record's form: whole hundredths of an arc-second rounded to the
    // nearest (halves up, so a fix moves alike north and south), three decimals of depth and height
    // (more when the field has more); a field not shifted keeps its text byte for byte.
    const Case cases[] = {
        {"N1D03-15-2021T08:30:00B11111111L43200000S12.34E0H1.200", 10, -20, 0, 0.1,
         "N1D03-15-2021T08:30:00B11111121L43199980S12.440E0H1.200"},
        {"N2D03-15-2021T08:30:01B100.9L200.5S1E0H0", 0.2, -0.7, -1, 0, "N2D03-15-2021T08:30:01B101L200S1E0H-1.000"},
        {"N3B100L-100S16.4000E0H16.400", 12.5, -12.5, 0.005, -0.0001, "N3B113L-112S16.3999E0H16.405"},
        {"N4B-100L100S5E0H0", 12.5, 0.5, 0, 0, "N4B-87L101S5E0H0"},
        {"N5D03-15-2021T08:30:01B-1L+2S 3.5 E7H1.2", 0, 0, 0, 0, "N5D03-15-2021T08:30:01B-1L+2S 3.5 E7H1.2"},
        // not a fix line: kept as it is, never turned into an invented fix
        {"", 1, 1, 1, 1, ""},
        {"Title", 1, 1, 1, 1, "Title"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShiftDepthLine(c.line, c.dN, c.dE, c.dH, c.dS), c.shifted) << c.line;
}

TEST(DepthFileShift, FileRewrittenInPlaceAndBackupDeletedWhenNotKept) {
    TempDir dir;
    std::string path = dir.file("line.dep");
    WriteBytes(path, std::string(kFix) + "\n" + kFix + "\n");
    ASSERT_TRUE(ShiftDepthFileInPlace(path.c_str(), 0, 0, 0.5, -0.34, FALSE));
    const std::string line = "N12D03-15-2021T08:30:00B11111111L43200000S12.000E0H1.700\r\n";
    EXPECT_EQ(ReadBytes(path), line + line);
    EXPECT_FALSE(PathFileExists((path + ".bak").c_str()));

    // A file without a fix line (a sample file chosen by mistake) is left as it is.
    std::string other = dir.file("samples.dep");
    WriteBytes(other, "1,03-15-2021,08:30:00,3456789.1234,512345.6789,12.30,3.50\r\n");
    EXPECT_EQ(ShiftDepthFileInPlace(other.c_str(), 10, 10, 0, 0, TRUE).fault, postfile::FileFault::NoRecords);
    EXPECT_EQ(ReadBytes(other), "1,03-15-2021,08:30:00,3456789.1234,512345.6789,12.30,3.50\r\n");
    EXPECT_FALSE(PathFileExists((other + ".bak").c_str()));
}

}  // namespace
