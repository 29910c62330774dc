// Depth sampling: reading fix lines, the thinning rule, the sample and companion files, the
// graph's mapping.
#include "DepthSampling.h"

#include "ReviseParams.h"
#include "SystemShift.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Exercises the path from recorded fix lines to a thinned sample file: records are parsed, turned
// into track points with positions and steps, marked by SelectSamples, and written out with edited
// depths. Records and points are parallel lists, so an index means the same fix in both. Steps
// builds bare points from distances, which lets the thinning rule be tested without coordinates,
// and Selected turns the marks back into indexes. The graph mapping and the in-place shift of
// sample files are tested on their own.
std::vector<DepthTrackPoint> Steps(std::initializer_list<double> steps) {
    // The list starts with the origin point, so the first distance given belongs to index 1 and
    // the expected selections count from that origin.
    std::vector<DepthTrackPoint> points(1);
    for (double s : steps) {
        DepthTrackPoint p;
        p.step = s;
        points.push_back(p);
    }
    return points;
}

std::vector<int> Selected(const std::vector<DepthTrackPoint>& points) {
    std::vector<int> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (points[i].sampled) out.push_back(static_cast<int>(i));
    return out;
}

TEST(DepthRecords, FieldsAreCutAtTheFirstMarkerOfEachKind) {
    DepthRecord r = ParseDepthRecord("N17D05-17-2023T10:20:30B10800000L41400000S12.345E0H3.126");
    EXPECT_EQ(r.number, 17);
    EXPECT_STREQ(r.date, "05-17-2023");
    EXPECT_STREQ(r.time, "10:20:30");
    EXPECT_STREQ(r.latitude, "10800000");
    EXPECT_STREQ(r.longitude, "41400000");
    EXPECT_STREQ(r.depth, "12.345");
    EXPECT_STREQ(r.error, "0");
    EXPECT_STREQ(r.height, "3.126");
    // Without "N" the number follows "I"; a missing marker empties the fields it bounds.
    r = ParseDepthRecord("I9D05-17-2023T10:20:30B1L2S3.5H4");
    EXPECT_EQ(r.number, 9);
    // With no "E" in the line, the depth has no end and the error no beginning, so both are empty;
    // the height depends on "H" alone and survives.
    EXPECT_STREQ(r.depth, "");
    EXPECT_STREQ(r.error, "");
    EXPECT_STREQ(r.height, "4");
}

TEST(DepthRecords, ReadingStopsAtAnEmptyLineOrALeadingSpace) {
    TempDir dir;
    const char* first = "N1D05-17-2023T10:20:30B0L0S1.000E0H0.000\r\nN2D05-17-2023T10:20:31B0L0S2.000E0H0.000\r\n";
    struct Case {
        std::string text;
        size_t count;
    };
    // In the first two cases the third line is well formed but lies at or behind the stopping
    // place, so two records remain. The last case shows that a final line without a line break is
    // still read.
    const Case cases[] = {
        {std::string(first) + "\r\nN3D05-17-2023T10:20:32B0L0S3.000E0H0.000\r\n", 2},
        {std::string(first) + " N3D05-17-2023T10:20:32B0L0S3.000E0H0.000\r\n", 2},
        {std::string(first) + "N3D05-17-2023T10:20:32B0L0S3.000E0H0.000", 3},
    };
    for (const Case& c : cases) {
        WriteBytes(dir.file("a.dep"), c.text);
        std::vector<DepthRecord> records;
        std::vector<int> progress;
        ASSERT_TRUE(ReadDepthRecords(dir.file("a.dep").c_str(), records, [&](int p) { progress.push_back(p); }));
        EXPECT_EQ(records.size(), c.count);
        // Progress must finish at 100 even when reading stops before the end of the file.
        EXPECT_EQ(progress.back(), 100);
    }
    std::vector<DepthRecord> records;
    EXPECT_FALSE(ReadDepthRecords(dir.file("none.dep").c_str(), records));
}

TEST(DepthSampling, ThinningRule) {
    struct Case {
        const char* what;
        std::vector<DepthTrackPoint> points;
        double interval;
        std::vector<int> selected;
    };
    // The starting point is selected in all these cases. For the long step the run distances are
    // 35, 39, 40 and 50: 35 is selected, 39 is still below the next threshold of 40, then 40 and
    // 50 reach theirs. For two steps of 3 the total of 6 never reaches 10, so the end of the track
    // is not added on its own.
    const Case cases[] = {
        // Run distances 12 and 20 reach the thresholds 10 and 20.
        {"steps of 4", Steps({4, 4, 4, 4, 4}), 10, {0, 3, 5}},
        // One step of 35 crosses three thresholds: selected once, the next threshold is 40.
        {"long step", Steps({35, 4, 1, 10}), 10, {0, 1, 3, 4}},
        {"last point short", Steps({3, 3}), 10, {0}},
        {"interval at the limit", Steps({999, 1}), 1000, {0, 2}},
        {"jump of many intervals", Steps({1e9, 0.5, 0.5}), 1, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        std::vector<DepthTrackPoint> points = c.points;
        EXPECT_TRUE(SelectSamples(points, c.interval)) << c.what;
        EXPECT_EQ(Selected(points), c.selected) << c.what;
    }
    // Sampling again replaces the marks.
    std::vector<DepthTrackPoint> points = Steps({4, 4, 4, 4, 4});
    SelectSamples(points, 10);
    SelectSamples(points, 4);
    // At interval 4 the run distances 4, 8, 12, 16 and 20 land exactly on the thresholds, and
    // reaching a threshold is enough.
    EXPECT_EQ(Selected(points), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (double bad : {0.0, -1.0, 1000.5}) EXPECT_FALSE(SelectSamples(points, bad)) << bad;
    // A refused interval must leave the earlier marks alone, so the six points selected at
    // interval 4 are still marked.
    EXPECT_EQ(Selected(points).size(), 6u);
    std::vector<DepthTrackPoint> none;
    EXPECT_FALSE(SelectSamples(none, 5));
}

TEST(DepthSampling, TrackPointsCarryPositionsStepsTimesAndTheFixedShift) {
    // The shift is read from a global that other tests share. It is put back right after the
    // points are built, before any assertion that could leave the test early.
    const ReviseParams saved = g_ReviseParams;
    g_ReviseParams.dFixedDx = 100.0;
    g_ReviseParams.dFixedDy = -50.0;
    std::vector<DepthRecord> records = {ParseDepthRecord("N1D05-17-2023T10:20:30B0L0S1.50E0H0"),
                                        ParseDepthRecord("N2D05-17-2023T10:20:45B100L0S2.25E0H0")};
    std::vector<DepthTrackPoint> points = BuildTrackPoints(records);
    g_ReviseParams = saved;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_NEAR(points[0].x, 100.0, 1e-6);
    // A fix at zero latitude on the central meridian has 500000 here before the shift, so 500000 -
    // 50 is expected.
    EXPECT_NEAR(points[0].y, 500000.0 - 50.0, 1e-6);
    EXPECT_EQ(points[0].step, 0.0);
    // One arc-second of latitude at the equator is about 30.7 m.
    EXPECT_NEAR(points[1].step, 30.7, 0.1);
    // Both points carry the same fixed shift, so it cancels in the distance between them.
    EXPECT_NEAR(points[1].step, points[1].x - points[0].x, 1e-9);
    EXPECT_EQ(points[1].time - points[0].time, 15.0);
    EXPECT_EQ(points[1].depth, 2.25);
    // A fresh point holds the same value in both depth members; a later edit changes one and
    // leaves the other as recorded.
    EXPECT_EQ(points[1].recordedDepth, 2.25);
    EXPECT_EQ(points[1].number, 2);

    std::tm tm{};
    tm.tm_year = 2023 - 1900;
    tm.tm_mon = 4;
    tm.tm_mday = 17;
    tm.tm_hour = 10;
    tm.tm_min = 20;
    tm.tm_sec = 30;
    // A negative value lets mktime decide whether daylight saving applies. The expected time is
    // therefore in the machine's local zone, which the point's time has to follow.
    tm.tm_isdst = -1;
    EXPECT_EQ(points[0].time, static_cast<double>(std::mktime(&tm)));
    // A single record gives no step, so the result is empty rather than a track of one point.
    EXPECT_TRUE(BuildTrackPoints({records[0]}).empty());
}

TEST(DepthSampling, SampleAndCompanionFilesCarryTheEditedDepths) {
    TempDir dir;
    std::vector<DepthRecord> records = {ParseDepthRecord("N1D05-17-2023T10:20:30B0L0S1.500E0H3.126"),
                                        ParseDepthRecord("N2D05-17-2023T10:20:31B10L0S2.500E0H3.000"),
                                        ParseDepthRecord("N3D05-17-2023T10:20:32B20L0S3.500E0H-1")};
    std::vector<DepthTrackPoint> points = BuildTrackPoints(records);
    ASSERT_EQ(points.size(), 3u);
    // The middle point stays unmarked, so the sample file must skip it while the companion file
    // still carries it.
    points[0].sampled = points[2].sampled = 1;
    points[2].depth = 4.256;
    points[2].editFlag = 1;
    // The edit has to reach the records before the files are written, because the companion file
    // is written from the records alone. The edited 4.256 becomes the text "4.26"; the unedited
    // depths keep their three decimals.
    ApplyEditedDepths(records, points);
    ASSERT_TRUE(WriteSampleRecords(dir.file("s.zsm").c_str(), records, points));
    ASSERT_TRUE(WriteDepthRecords(dir.file("s_E.dep").c_str(), records));
    char expected[256];
    // Samples are numbered afresh, so the third fix becomes sample 2. Heights are rounded to two
    // decimals, 3.126 giving 3.13, while depths keep the record's text.
    std::snprintf(expected, sizeof expected, "1,05-17-2023,10:20:30,%.4lf,%.4lf,1.500,3.13\r\n2,05-17-2023,10:20:32,%.4lf,%.4lf,4.26,-1.00\r\n",
                  points[0].x, points[0].y, points[2].x, points[2].y);
    EXPECT_EQ(ReadBytes(dir.file("s.zsm")), expected);
    EXPECT_EQ(ReadBytes(dir.file("s_E.dep")),
              "N1D05-17-2023T10:20:30B0L0S1.500E0H3.126\r\n"
              "N2D05-17-2023T10:20:31B10L0S2.500E0H3.000\r\n"
              "N3D05-17-2023T10:20:32B20L0S4.26E0H-1\r\n");
    EXPECT_FALSE(WriteSampleRecords(dir.file("no/dir/s.zsm").c_str(), records, points));
}

TEST(DepthSampling, OutputNamesFollowTheFirstSuffix) {
    struct Case {
        const char* path;
        const char* companion;
    };
    // The name is cut at the first ".zsm", so a doubled suffix disappears completely. The match
    // respects case, and a path with nothing before the suffix gives no companion name.
    const Case companions[] = {{"/d/line.zsm", "/d/line_E.dep"},
                               {"/d/a.zsm.zsm", "/d/a_E.dep"},
                               {"/d/line.ZSM", ""},
                               {".zsm", ""},
                               {"/d/line.txt", ""}};
    for (const Case& c : companions) EXPECT_STREQ(CompanionDepthPath(c.path), c.companion) << c.path;
    EXPECT_STREQ(DefaultSampleName("/d/line-1.dep"), "/d/line-1");
    EXPECT_STREQ(DefaultSampleName(".dep"), "");
    EXPECT_STREQ(DefaultSampleName("/d/line.ss"), "");
}

TEST(SampleGraph, TimeRunsAcrossAndDepthDownwards) {
    // The rectangle is 400 wide for 40 time units and 200 high for 100 depth units. Time 1010
    // lands at 10 + 10 * 10 = 110, and depth 55 at 20 + (55 - 5) * 2 = 120.
    const RECT rect{10, 20, 410, 220};
    SampleGraphScale scale;
    scale.viewStart = 1000;
    scale.hScale = 40;
    scale.vOffset = 5;
    scale.vScale = 100;
    POINT p = SampleGraphToScreen(rect, scale, 1010, 55);
    EXPECT_EQ(p.x, 110);
    EXPECT_EQ(p.y, 120);
    double t = 0, d = 0;
    // The inverse mapping must bring the same pixel back to the starting values.
    SampleGraphFromScreen(rect, scale, 110, 120, &t, &d);
    EXPECT_DOUBLE_EQ(t, 1010);
    EXPECT_DOUBLE_EQ(d, 55);

    std::vector<DepthTrackPoint> points(6);
    // Times run from 100 to 150 in tens. A view starting at 115 therefore begins with index 2, at
    // time 120.
    for (int i = 0; i < 6; ++i) points[i].time = 100 + 10 * i;
    int first = 0, last = 0;
    SampleVisibleRange(points, 100, 40, &first, &last);
    EXPECT_EQ(first, 1);  // at least 1
    EXPECT_EQ(last, 5);   // one past the point at 140
    SampleVisibleRange(points, 115, 40, &first, &last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 6);  // nothing at 155 or later: the point count
}

TEST(SampleFileShift, GridPositionsShiftedOtherFieldsAndLinesKept) {
    struct Case {
        const char* line;
        bool shifted;
        const char* expected;
    } cases[] = {
        {"1,03-15-2021,08:30:00,3456789.1234,512345.6789,12.30,3.50", true,
         "1,03-15-2021,08:30:00,3456790.6234,512343.6789,12.30,3.50"},
        {"2,03-15-2021,08:30:05,-12.5,7,5.20", true, "2,03-15-2021,08:30:05,-11.0000,5.0000,5.20"},
        {"", false, ""},
        {"3,03-15-2021,08:30:10,north,east,1.00,0.00", false, "3,03-15-2021,08:30:10,north,east,1.00,0.00"},
        {"4,03-15-2021", false, "4,03-15-2021"},
    };
    for (const Case& c : cases) {
        CString out = c.line;
        // A line that cannot be shifted returns false and must leave the output equal to the
        // input, as the last three cases check.
        EXPECT_EQ(ShiftSampleLine(c.line, 1.5, -2.0, out) != FALSE, c.shifted) << c.line;
        EXPECT_EQ(out, c.expected) << c.line;
    }

    TempDir dir;
    const std::string path = dir.file("a.zsm");
    WriteBytes(path, std::string(cases[0].line) + "\r\n\r\n" + cases[1].line + "\r\n");
    ShiftOutcome done = ShiftSampleFileInPlace(path.c_str(), 1.5, -2.0, TRUE);
    ASSERT_TRUE(done);
    // The blank line between the two samples is kept in the file but not counted as changed.
    EXPECT_EQ(done.changed, 2);
    EXPECT_EQ(ReadBytes(path), std::string(cases[0].expected) + "\r\n\r\n" + cases[1].expected + "\r\n");
    EXPECT_EQ(ReadBytes(path + ".bak"), std::string(cases[0].line) + "\r\n\r\n" + cases[1].line + "\r\n");
    // The run above has already created ".bak", so the next free name carries the number 2.
    EXPECT_EQ(NextBackupPath(path.c_str()), CString((path + ".bak2").c_str()));
}

}  // namespace
