// The parameter file's tables and shifts, and the batch depth corrections of sample files.
#include "DepthCorrection.h"
#include "PostProcessParamFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

CString ProfileValue(const std::string& file, const char* section, const char* key) {
    char buffer[260];
    GetPrivateProfileString(section, key, "<none>", buffer, sizeof buffer, file.c_str());
    return buffer;
}

TEST(CorrectionRows, SavedSortedShorterTablesLeaveOldKeysUnread) {
    TempDir dir;
    std::string par = dir.file("Quorvane.par");
    // The file has to exist before rows are written, since writing to a missing file fails.
    WriteBytes(par, "");
    // Five default rows go in first, so that the shorter table written next leaves old keys
    // behind.
    ASSERT_TRUE(WriteCorrectionRows(par.c_str(), kSounderTableSection, DefaultCorrectionRows(FALSE)));
    std::vector<CorrectionRow> rows = {{"10", "0.2"}, {"5", "0.1"}, {"20", "0.3"}};
    // The order is by number. Sorted as text, "10" and "20" would come before "5".
    SortCorrectionRows(rows);
    ASSERT_TRUE(WriteCorrectionRows(par.c_str(), kSounderTableSection, rows));
    // Par000 holds the number of rows in three digits. The rows follow from Par001 on, each as
    // key, colon and correction.
    EXPECT_EQ(ProfileValue(par, kSounderTableSection, "Par000"), "003");
    EXPECT_EQ(ProfileValue(par, kSounderTableSection, "Par001"), "5:0.1");
    EXPECT_EQ(ProfileValue(par, kSounderTableSection, "Par002"), "10:0.2");
    EXPECT_EQ(ProfileValue(par, kSounderTableSection, "Par003"), "20:0.3");
    EXPECT_EQ(ProfileValue(par, kSounderTableSection, "Par005"), "20:5.00");  // left from the defaults

    std::vector<CorrectionRow> read;
    ASSERT_TRUE(ReadCorrectionRows(par.c_str(), kSounderTableSection, read));
    // The count of 3 ends the reading, so Par005, which is still in the file, does not come back
    // as a row.
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].key, "20");
    // A file without the section reads as an empty table; a missing file reads nothing.
    ASSERT_TRUE(ReadCorrectionRows(par.c_str(), kWaterlineTableSection, read));
    // The vector still held three rows from the call before, so this also shows that reading
    // empties it.
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(ReadCorrectionRows(dir.file("missing.par").c_str(), kSounderTableSection, read));
    EXPECT_FALSE(WriteCorrectionRows(dir.file("missing.par").c_str(), kSounderTableSection, rows));
    // The failed write must not leave a new file behind.
    EXPECT_FALSE(PathFileExists(dir.file("missing.par").c_str()));
}

TEST(CorrectionRows, DefaultsValuesAndNumericSort) {
    // FALSE gives the sounder defaults and TRUE the waterline defaults.
    std::vector<CorrectionRow> depth = DefaultCorrectionRows(FALSE), water = DefaultCorrectionRows(TRUE);
    const char* keys[] = {"0", "5", "10", "15", "20"};
    const char* depthCorr[] = {"0.00", "2.00", "3.00", "4.00", "5.00"};
    const char* waterCorr[] = {"0.00", "0.50", "1.00", "1.50", "2.00"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(depth[i].key, keys[i]);
        EXPECT_EQ(depth[i].correction, depthCorr[i]);
        EXPECT_EQ(water[i].correction, waterCorr[i]);
    }
    EXPECT_EQ(SplitCorrectionValue("12.5:0.35").key, "12.5");
    EXPECT_EQ(SplitCorrectionValue("12.5:0.35").correction, "0.35");
    // Without a colon the whole text is the correction and the key stays empty.
    EXPECT_EQ(SplitCorrectionValue("7").key, "");
    EXPECT_EQ(SplitCorrectionValue("7").correction, "7");

    // The corrections serve as labels to follow the rows. "-2" comes first, the two texts count as
    // 0, then comes 9, and "1e1" is last because it is read as 10.
    std::vector<CorrectionRow> rows = {{"abc", "1"}, {"-2", "2"}, {"x", "3"}, {"1e1", "4"}, {"9", "5"}};
    SortCorrectionRows(rows);
    const char* order[] = {"2", "1", "3", "5", "4"};  // text keys count as 0 and keep their order
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[i].correction, order[i]);
}

TEST(CorrectionLookup, DeviationExamples) {
    std::vector<CParam> table = {{0, 0.0, 0.0}, {1, 5.0, 0.1}, {2, 10.0, 0.2}};
    struct Case {
        double depth, correction;
    };
    // The row taken is the first whose depth is not less than the one asked for, with no
    // interpolation: 7.5 takes the row at 10 and gives 0.2, not 0.15. Beyond the last row the last
    // one holds, so 12 gives 0.2, and -1 takes the first row.
    const Case cases[] = {{4.0, 0.1}, {5.0, 0.1}, {7.5, 0.2}, {12.0, 0.2}, {0.0, 0.0}, {-1.0, 0.0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(LookupCorrection(table, c.depth), c.correction) << c.depth;
    std::vector<CParam> one = {{0, 5.0, 0.1}};
    // With a single row, depths on both sides of it get its correction.
    EXPECT_DOUBLE_EQ(LookupCorrection(one, 2.0), 0.1);
    EXPECT_DOUBLE_EQ(LookupCorrection(one, 50.0), 0.1);
    // An empty table corrects by zero.
    EXPECT_DOUBLE_EQ(LookupCorrection({}, 3.0), 0.0);
}

// Each test gets its own folder with an empty parameter file, which stands for tables without rows
// until Table writes some.
class BatchCorrection : public ::testing::Test {
protected:
    void SetUp() override { WriteBytes(par, ""); }
    // A failed ASSERT leaves only this helper, so the calling test would go on without its table.
    void Table(const char* section, std::vector<CorrectionRow> rows) {
        ASSERT_TRUE(WriteCorrectionRows(par.c_str(), section, rows));
    }
    TempDir dir;
    // The initializer uses dir, so dir has to be declared before it: members are initialized in
    // the order of their declaration.
    std::string par = dir.file("Quorvane.par");
};

TEST_F(BatchCorrection, DeviationCorrectsEveryDepthOfTheSampleFile) {
    Table(kSounderTableSection, {{"0", "0.00"}, {"5", "0.10"}, {"10", "0.20"}});
    std::string in = dir.file("a.zsm");
    // The lines mix both kinds of line ending and include a field too many, an empty line and a
    // line that stops after the time.
    WriteBytes(in,
               "1,03-15-2021,08:30:00,3456789.12,512345.67,4.00,1.20\n"
               "2,03-15-2021,08:30:01,3456790.12,512346.67,5.00,1.20,extra\n"
               "3,03-15-2021,08:30:02,3456791.12,512347.67,7.50,1.20\r\n"
               "\n"
               "4,03-15-2021,08:30:03,3456792.12,512348.67,12.00,1.20\n"
               "5,03-15-2021,08:30:04\n");
    CreateDirectory(dir.file("out").c_str());
    const postfile::FileOutcome done = ApplySounderDeviation(in.c_str(), dir.file("out/a.zsm").c_str(), par.c_str());
    ASSERT_TRUE(done);
    // The empty line counts as a line. The short line counts as changed although it has no depth.
    EXPECT_EQ(done.lines, 6);
    EXPECT_EQ(done.changed, 5);  // the empty line is no fix
    // 4.00 takes the row at 5 and becomes 4.10; 7.50 takes the row at 10 and becomes 7.70. Every
    // line now ends in CR LF, the extra field is gone, and the short line is filled up with empty
    // fields and a depth of 0.00.
    EXPECT_EQ(ReadBytes(dir.file("out/a.zsm")),
              "1,03-15-2021,08:30:00,3456789.12,512345.67,4.10,1.20\r\n"
              "2,03-15-2021,08:30:01,3456790.12,512346.67,5.10,1.20\r\n"
              "3,03-15-2021,08:30:02,3456791.12,512347.67,7.70,1.20\r\n"
              "\r\n"
              "4,03-15-2021,08:30:03,3456792.12,512348.67,12.20,1.20\r\n"
              "5,03-15-2021,08:30:04,,,0.00,\r\n");
}

TEST_F(BatchCorrection, EmptyTableOnlyReformatsAndTheInputIsNeverOverwritten) {
    std::string in = dir.file("b.zsm");
    const std::string text = "1,03-15-2021,08:30:00,1,2,3.456,0\r\n";
    WriteBytes(in, text);
    // The parameter file has no table here, so the correction is zero, but the depth is still
    // written with two decimals: 3.456 becomes 3.46.
    ApplySounderDeviation(in.c_str(), dir.file("c.zsm").c_str(), par.c_str());
    EXPECT_EQ(ReadBytes(dir.file("c.zsm")), "1,03-15-2021,08:30:00,1,2,3.46,0\r\n");
    // Input and output are the same path. Both corrections have to refuse this, or the recorded
    // depths would be replaced.
    EXPECT_EQ(ApplySounderDeviation(in.c_str(), in.c_str(), par.c_str()).fault, postfile::FileFault::SameFile);
    EXPECT_EQ(ApplyDynamicWaterline(in.c_str(), in.c_str(), par.c_str()).fault, postfile::FileFault::SameFile);
    EXPECT_EQ(ReadBytes(in), text);
    EXPECT_EQ(ApplySounderDeviation(dir.file("missing.zsm").c_str(), dir.file("d.zsm").c_str(), par.c_str()).fault,
              postfile::FileFault::CannotRead);
    // An input that cannot be read must not leave an empty output file.
    EXPECT_FALSE(PathFileExists(dir.file("d.zsm").c_str()));
}

// The table's keys are knots: the speed is compared in whole knots.
TEST_F(BatchCorrection, WaterlineUsesTheSpeedFromThePreviousFix) {
    // Cutting to whole knots decides the row: 4.86 kn becomes 4 and takes 0.10, while uncut it
    // would pass the row at 4 and take 0.15 from the row at 6.
    Table(kWaterlineTableSection, {{"0", "0.00"}, {"2", "0.05"}, {"4", "0.10"}, {"6", "0.15"}});
    std::string in = dir.file("w.zsm");
    WriteBytes(in,
               "1,03-15-2021,08:30:00,100.0,200.0,5.000,1.0\n"   // first line: copied as it is
               "2,03-15-2021,08:30:04,106.0,208.0,5.00,1.0\n"    // 10 m in 4 s: 4.86 kn, 4
               "3,03-15-2021,08:30:04,106.0,209.0,5.00,1.0\n"    // same time: the previous speed
               "\n"
               "4,03-15-2021,08:30:10,0.0,0.0,6.5,1.0\n"         // after an empty line: copied
               "5,03-15-2021,08:30:11,0.0,3.5,6.5,1.0\n");       // 3.5 m in 1 s: 6.80 kn, 6
    ApplyDynamicWaterline(in.c_str(), dir.file("w2.zsm").c_str(), par.c_str());
    // The second fix moves 6 m and 8 m, which is 10 m in 4 s, so 5.00 becomes 5.10. The third has
    // no time difference to divide by and reuses that speed. The last gets 6.5 + 0.15 = 6.65. A
    // copied line keeps its depth text, such as "5.000", and only its line ending changes.
    EXPECT_EQ(ReadBytes(dir.file("w2.zsm")),
              "1,03-15-2021,08:30:00,100.0,200.0,5.000,1.0\r\n"
              "2,03-15-2021,08:30:04,106.0,208.0,5.10,1.0\r\n"
              "3,03-15-2021,08:30:04,106.0,209.0,5.10,1.0\r\n"
              "\r\n"
              "4,03-15-2021,08:30:10,0.0,0.0,6.5,1.0\r\n"
              "5,03-15-2021,08:30:11,0.0,3.5,6.65,1.0\r\n");
    // The time is counted in seconds from midnight, here 30604.
    EXPECT_DOUBLE_EQ(SampleTimeSeconds("08:30:04"), 8 * 3600 + 30 * 60 + 4);
}

TEST(ShiftTexts, SavedAndLoadedPerFileKind) {
    TempDir dir;
    std::string par = dir.file("Quorvane.par");
    ShiftTexts s;
    EXPECT_FALSE(SaveShifts(par.c_str(), ShiftSample, s));  // the file is never created here
    EXPECT_FALSE(PathFileExists(par.c_str()));
    WriteBytes(par, "");
    ShiftTexts loaded;
    // A file without the section still loads, and each shift checked here then reads as "0.00".
    ASSERT_TRUE(LoadShifts(par.c_str(), ShiftDepth, loaded));
    EXPECT_EQ(loaded.deltaX, "0.00");
    EXPECT_EQ(loaded.deltaS, "0.00");
    s.deltaX = "1.5";
    s.deltaY = "-2";
    s.deltaH = "0.3";
    s.deltaS = "0.1";
    // The same four texts are saved for three kinds. Each kind has a section of its own and writes
    // only the shifts it uses: samples get no DeltaH and positions no DeltaS.
    ASSERT_TRUE(SaveShifts(par.c_str(), ShiftSample, s));
    EXPECT_EQ(ProfileValue(par, "ZsmFile Param", "DeltaX"), "1.5");
    EXPECT_EQ(ProfileValue(par, "ZsmFile Param", "DeltaH"), "<none>");
    ASSERT_TRUE(SaveShifts(par.c_str(), ShiftDepth, s));
    EXPECT_EQ(ProfileValue(par, "DepFile Param", "DeltaS"), "0.1");
    ASSERT_TRUE(SaveShifts(par.c_str(), ShiftPosition, s));
    EXPECT_EQ(ProfileValue(par, "PosFile Param", "DeltaH"), "0.3");
    EXPECT_EQ(ProfileValue(par, "PosFile Param", "DeltaS"), "<none>");
    ASSERT_TRUE(LoadShifts(par.c_str(), ShiftPosition, loaded));
    // The text comes back as it was typed, not formatted to two decimals, and replaces the "0.00"
    // loaded before.
    EXPECT_EQ(loaded.deltaY, "-2");
}

}  // namespace
