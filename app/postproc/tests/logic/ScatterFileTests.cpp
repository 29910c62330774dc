// Scatter files: built from depth records and sample lines, read back as points.
#include "DepthSampling.h"
#include "ScatterFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// The suffix is looked for in the last path component, so the dots in "/x.dep/plain" and
// "C:\\x.zsm\\plain" belong to folders and give no kind; both slash styles have to end a folder.
// "E.zsm.bak" shows that just the last suffix counts, and "A.DEP" and "D.Ss" that case does not.
TEST(ScatterFileKind, ChosenByTheLowerCasedSuffixOfTheFileName) {
    struct Case {
        const char* path;
        int kind;
    };
    const Case cases[] = {
        {"/data/A.DEP", kScatterKindDepth},     {"B.zsm", kScatterKindSample},
        {"C.txt", kScatterKindNone},            {"D.Ss", kScatterKindDepth},
        {"C:\\x.zsm\\plain", kScatterKindNone}, {"/x.dep/plain", kScatterKindNone},
        {"noext", kScatterKindNone},            {"E.zsm.bak", kScatterKindNone},
    };
    for (const Case& c : cases) EXPECT_EQ(GetScatterFileKind(c.path), c.kind) << c.path;
}

TEST(ScatterLines, SampleLinesOfSevenFieldsGiveTheirPositionTextsAndTheBedLevel) {
    CString out;
    // Fields 4 and 5 are the position; the level is field 7 minus field 6, 3.50 - 12.30 = -8.80,
    // written with two decimals.
    ASSERT_TRUE(SampleRecordToScatterLine("1,05-17-2023,10:20:30,3456789.1234,512345.6789,12.30,3.50", out));
    EXPECT_STREQ(out, "3456789.1234,512345.6789,-8.80");
    // Positions are copied as written, not reformatted.
    ASSERT_TRUE(SampleRecordToScatterLine("7,d,t,12.5,-3,1,0", out));
    EXPECT_STREQ(out, "12.5,-3,-1.00");
    // The count must be exactly seven: six fields, eight, an empty line and a line without commas
    // are refused alike.
    for (const char* bad : {"1,d,t,1,2,3", "1,d,t,1,2,3,4,5", "", "no commas"}) {
        EXPECT_FALSE(SampleRecordToScatterLine(bad, out)) << bad;
    }
}

TEST(ScatterLines, DepthRecordLatitudeInCentiSecondsPlacesThePointOnTheGrid) {
    // 10800000 hundredths of an arc-second are 30 degrees; on the central meridian of the default
    // grid that is the WGS-84 meridian arc to 30 degrees.
    CString out;
    // B carries the latitude, L the longitude, and the level is H minus S. Longitude 0 lies on the
    // central meridian, so y is the bare 500000 offset of the grid.
    ASSERT_TRUE(DepthRecordToScatterLine("N12D05-17-2023T10:20:30B10800000L0S12.345E0H3.500", out));
    double x = 0, y = 0, level = 0;
    ASSERT_EQ(std::sscanf(out, "%lf,%lf,%lf", &x, &y, &level), 3) << out.GetString();
    EXPECT_NEAR(x, 3320113.398, 0.01);
    EXPECT_NEAR(y, 500000.0, 0.001);
    EXPECT_DOUBLE_EQ(level, -8.85);  // "%.2lf" of 3.5 - 12.345
    // The cut starts five characters before the first comma, at the decimal point of x, so the
    // number of decimals is pinned without repeating the whole metres.
    EXPECT_STREQ(out.Mid(out.Find(',') - 5), ".3979,500000.0000,-8.85");  // "%.4lf,%.4lf,%.2lf"
}

TEST(ScatterLines, SouthernAndWesternFixesAreReadWithTheirSign) {
    // The recorder writes a southern latitude and a western longitude as negative numbers; the
    // readers place them south and west, not on their northern and eastern mirror.
    CString north, south;
    // 3600 hundredths of an arc-second are 0.01 degree, enough to move y clearly off 500000 while
    // x stays close to the value on the meridian.
    ASSERT_TRUE(DepthRecordToScatterLine("N1D05-17-2023T10:20:30B10800000L-3600S1E0H0", north));
    ASSERT_TRUE(DepthRecordToScatterLine("N1D05-17-2023T10:20:30B-10800000L3600S1E0H0", south));
    double xn = 0, yn = 0, xs = 0, ys = 0, level = 0;
    ASSERT_EQ(std::sscanf(north, "%lf,%lf,%lf", &xn, &yn, &level), 3);
    ASSERT_EQ(std::sscanf(south, "%lf,%lf,%lf", &xs, &ys, &level), 3);
    EXPECT_GT(xn, 3320113.0);
    EXPECT_NEAR(xs, -xn, 1e-3);  // the mirror image south of the equator
    EXPECT_LT(yn, 500000.0);     // west of the central meridian
    // The two longitudes differ just in sign, so the offsets from 500000 must be equal and
    // opposite.
    EXPECT_NEAR(ys - 500000.0, 500000.0 - yn, 1e-3);
    XYH grid;
    // Both signs are negative here, so the position combines the x of the southern record with the
    // y of the western one.
    GetRecordPosition("-10800000", "-3600", "0", &grid);
    EXPECT_NEAR(grid.x, -xn, 1e-3);
    EXPECT_NEAR(grid.y, yn, 1e-3);
}

TEST(ScatterLines, DepthRecordsWithoutTheirMarkersGiveNoPoint) {
    CString out;
    // The cases are an empty line, a record that ends after its time, one without H, and one with
    // L ahead of B. The last two also carry no D or T.
    for (const char* bad : {"", "N1D05-17-2023T10:20:30", "N1B1L2S3E0", "N1L2B1S3E0H4"}) {
        EXPECT_FALSE(DepthRecordToScatterLine(bad, out)) << bad;
    }
}

TEST(ScatterFiles, ReadersAppendToTheOpenOutputWithProgressAndSkipWhatTheyCannotRead) {
    TempDir dir;
    // The third line ends in two carriage returns and must still count as seven fields, giving
    // 1.00 - 7.00 = -6.00.
    WriteBytes(dir.file("a.zsm"),
               "1,d,t,100.0,200.0,5.00,1.00\r\n"
               "2,d,t,110.0,200.0,6.00\r\n"  // 6 fields
               "3,d,t,120.0,200.0,7.00,1.00\r\r\n");
    WriteBytes(dir.file("b.dep"), "N1D05-17-2023T10:20:30B0L0S2.000E0H1.000\n\nN2D05-17-2023T10:20:31B0L0S3.000E0H1.000\n");
    const std::string out = dir.file("out.xyz");
    CStdioFile file;
    // One output stays open across the three calls, so each reader has to write on from where the
    // previous one stopped.
    ASSERT_TRUE(file.Open(out.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    std::vector<int> progress;
    auto record = [&](int p) { progress.push_back(p); };
    // The number after the path is the progress base. A file spans 100, so the three calls start
    // at 0, 100 and 200 and the last ends at 300.
    AppendSampleRecords(file, dir.file("a.zsm").c_str(), 0, record);
    AppendSampleRecords(file, dir.file("missing.zsm").c_str(), 100, record);
    AppendDepthRecords(file, dir.file("b.dep").c_str(), 200, record);
    // The file is closed before the comparison so that buffered lines have reached the disk.
    file.Close();
    EXPECT_EQ(ReadBytes(out),
              "100.0,200.0,-4.00\r\n"
              "120.0,200.0,-6.00\r\n"
              "0.0000,500000.0000,-1.00\r\n"
              "0.0000,500000.0000,-2.00\r\n");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 300);
    // Progress must rise strictly across files too: the end of one file and the base of the next
    // are the same number and may be reported once.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_LT(progress[i - 1], progress[i]);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), 100), 1);  // end of the first file
}

TEST(ScatterFiles, PointsAreLinesOfExactlyThreeFieldsWithTheirLevelRange) {
    TempDir dir;
    // Lines of two, one and four fields are passed over, which leaves the levels 3.5, -1.25 and 2.
    WriteBytes(dir.file("s.xyz"), "1,2,3.5\r\n4,5\r\n6,7,-1.25\r\nx\r\n8,9,10,11\r\n0,0,2\r\n");
    std::vector<ScatterPoint> points;
    std::vector<int> progress;
    ScatterReadResult r = ReadScatterPoints(dir.file("s.xyz").c_str(), points, [&](int p) { progress.push_back(p); });
    EXPECT_TRUE(r.opened);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_DOUBLE_EQ(points[1].x, 6);
    EXPECT_DOUBLE_EQ(points[1].y, 7);
    EXPECT_DOUBLE_EQ(points[1].level, -1.25);
    EXPECT_DOUBLE_EQ(r.minLevel, -1.25);
    EXPECT_DOUBLE_EQ(r.maxLevel, 3.5);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);

    WriteBytes(dir.file("empty.xyz"), "a\r\nb,c\r\n");
    // The vector still holds three points from the first read, so finding it empty proves that a
    // read replaces its content. The empty callback shows that progress is optional.
    r = ReadScatterPoints(dir.file("empty.xyz").c_str(), points, {});
    EXPECT_TRUE(points.empty());
    // Without points the minimum stays above the maximum. RoundLevelRange is tested with this same
    // pair and turns it into 0 to 10.
    EXPECT_EQ(r.minLevel, 1e21);
    EXPECT_EQ(r.maxLevel, 1e-19);
    r = ReadScatterPoints(dir.file("none.xyz").c_str(), points, {});
    EXPECT_FALSE(r.opened);
}

}  // namespace
