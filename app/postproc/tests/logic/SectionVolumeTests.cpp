// Volumes between sections from section profile files.
#include "SectionVolume.h"

#include "SectionProfileFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using testing_support::TempDir;
using testing_support::WriteBytes;

// The samples must end with their own line break, otherwise the closing marker would join the last
// sample line.
std::string Block(const std::string& line, const std::string& samples) {
    return "<section>\r\n" + line + "\r\n" + samples + "</section>\r\n\r\n";
}

// The text goes through a real file, so reading and computing are tested together. EXPECT_TRUE is
// used because the ASSERT macros of GoogleTest return without a value and cannot stand in a
// function that returns double.
double TotalOf(const std::string& text) {
    TempDir dir;
    WriteBytes(dir.file("v.sec"), text);
    std::list<secInfo> records;
    EXPECT_TRUE(ReadSectionRecords(dir.file("v.sec").c_str(), records));
    return ComputeTotalVolume(records);
}

TEST(SectionVolume, AverageEndAreaOfTheWorkedPair) {
    // Areas 100 and 300; start points 20 m apart, end points 30 m apart: 200 × 25.
    const std::string text = Block("A,0,0,0,10,0,0,99,B", "0,0,10\r\n10,0,10\r\n") +
                             Block("B,0,20,0,10,30,0,0,NULL", "0,0,30\r\n10,0,30\r\n");
    // The 99 in the eighth field of section A has no effect; the mean distance of 25 comes from
    // the start and end coordinates of the two section lines.
    EXPECT_DOUBLE_EQ(TotalOf(text), 5000.0);

    TempDir dir;
    WriteBytes(dir.file("v.sec"), text);
    std::list<secInfo> records;
    std::vector<int> progress;
    ASSERT_TRUE(ReadSectionRecords(dir.file("v.sec").c_str(), records, [&](int p) { progress.push_back(p); }));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_STREQ(records.front().name, "B");  // reverse file order
    EXPECT_DOUBLE_EQ(records.front().area, 300.0);
    EXPECT_DOUBLE_EQ(records.front().toY, 30.0);
    EXPECT_STREQ(records.back().next, "B");
    EXPECT_EQ(progress.back(), 100);
    // The reader's reports are removed so that the next comparison sees just those of the
    // computation.
    progress.clear();
    EXPECT_DOUBLE_EQ(ComputeTotalVolume(records, [&](int p) { progress.push_back(p); }), 5000.0);
    // The whole sequence is pinned, including 100 arriving twice, so a caller must accept a
    // repeated value.
    EXPECT_EQ(progress, (std::vector<int>{0, 50, 100, 100}));
}

TEST(SectionVolume, SectionsWithoutAValidNextAndSignedAreas) {
    struct Case {
        const char* what;
        std::string text;
        double total;
    };
    // For the duplicate names the pair gives (100 + 300) / 2 × 10 = 2000; taking the first B, with
    // area 900, would give 5000. Records are held in reverse file order, so a walk from the front
    // meets the later B first. In the negative case (-50 - 150) / 2 × 10 = -1000 shows that the
    // sign is kept.
    const Case cases[] = {
        {"next names no section", Block("A,0,0,0,10,0,0,0,Z", "0,0,10\r\n10,0,10\r\n") +
                                      Block("B,0,20,0,10,20,0,0,", "0,0,30\r\n10,0,30\r\n"), 0.0},
        {"levels all zero", Block("A,0,0,0,10,0,0,0,B", "0,0,0\r\n5,0,0\r\n10,0,0\r\n") +
                                Block("B,0,10,0,10,10,0,0,NULL", "0,0,0\r\n10,0,0\r\n"), 0.0},
        // Areas -50 and -150 (levels below zero), 10 m apart at both ends.
        {"negative levels", Block("A,0,0,0,10,0,0,0,B", "0,0,-5\r\n10,0,-5\r\n") +
                                Block("B,0,10,0,10,10,0,0,NULL", "0,0,-15\r\n10,0,-15\r\n"), -1000.0},
        // Two sections named B: the later one in the file (area 300) is the one found.
        {"duplicate names", Block("A,0,0,0,10,0,0,0,B", "0,0,10\r\n10,0,10\r\n") +
                                Block("B,0,10,0,10,10,0,0,NULL", "0,0,90\r\n10,0,90\r\n") +
                                Block("B,0,10,0,10,10,0,0,NULL", "0,0,30\r\n10,0,30\r\n"), 2000.0},
        {"no sections", "nothing here\r\n", 0.0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(TotalOf(c.text), c.total) << c.what;
}

TEST(SectionVolume, APlaneBottomGivesTheExactPrismoidVolume) {
    // level = 2 + 0.1·s + 0.05·t over sections 40 m wide (s across) at t = 0, 25, 50, 75, 100,
    // each sampled at 41 points: the trapezoids and the average-end-area rule are exact for a plane.
    std::string text;
    // Sections T0 to T4 are chained by name, each naming its successor, and T4 closes the chain
    // with NULL.
    for (int k = 0; k <= 4; ++k) {
        const double t = 25.0 * k;
        char line[128];
        // The temporary string behind c_str() lives until the end of the full expression, so the
        // pointer is valid for this call but must not be stored.
        std::snprintf(line, sizeof line, "T%d,%g,0,0,%g,40,0,25,%s", k, t, t, k < 4 ? ("T" + std::to_string(k + 1)).c_str() : "NULL");
        std::string samples;
        for (int i = 0; i <= 40; ++i) {
            char s[64];
            // Two decimals lose nothing here: 0.05·t is 0, 1.25, 2.5, 3.75 or 5 and 0.1·i has one
            // decimal. Another spacing could bring in rounding and break the tight tolerance
            // below.
            std::snprintf(s, sizeof s, "%.4f,%.4f,%.2f\r\n", t, static_cast<double>(i), 2 + 0.1 * i + 0.05 * t);
            samples += s;
        }
        text += Block(line, samples);
    }
    // ∫∫ (2 + 0.1 s + 0.05 t) ds dt over 40 × 100.
    const double exact = 2 * 40 * 100 + 0.1 * 40 * 40 / 2 * 100 + 0.05 * 40 * 100 * 100 / 2;
    // The section areas are 160 + 2·t, from 160 to 360, so the volume is 260 × 100 = 26000.
    EXPECT_NEAR(TotalOf(text), exact, 1e-6);
}

TEST(SectionVolume, UnreadableFileKeepsTheRecordsAndUnclosedBlocksAreDropped) {
    std::list<secInfo> records(1);
    records.front().name = "kept";
    // A file that cannot be opened must leave the caller's list as it was.
    EXPECT_FALSE(ReadSectionRecords("/no/such/file.sec", records));
    ASSERT_EQ(records.size(), 1u);

    TempDir dir;
    // The second block has no closing marker, so its section B must not become a record.
    WriteBytes(dir.file("t.sec"), Block("A,0,0,0,10,0,0,0,B", "0,0,1\r\n1,0,1\r\n") + "<section>\r\nB,0,0,0,1,0,0,0,\r\n0,0,5\r\n");
    ASSERT_TRUE(ReadSectionRecords(dir.file("t.sec").c_str(), records));
    // The earlier "kept" record is gone: a successful read replaces the list, unlike
    // ReadSectionLineRows, which appends.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records.front().name, "A");
}

TEST(SectionVolume, ReportTexts) {
    EXPECT_STREQ(VolumeReportGreeting(), "Please select the file\r\n\r\n------------------------------------------\r\n");
    secInfo a;
    a.name = "A";
    a.next = "NULL";
    // 12.346 is printed with two decimals as 12.35, coordinates with four. fromY and toX are not
    // set here, so the expected text also relies on a new secInfo starting them at zero.
    a.area = 12.346;
    a.fromX = 1;
    a.toY = -2.5;
    EXPECT_STREQ(VolumeReportSections({a}),
                 "name:A\r\narea:12.35\r\nfrom: 1.0000, 0.0000\r\nto    : 0.0000, -2.5000\r\nnext:NULL\r\n"
                 "------------------------------------------\r\n");
    EXPECT_STREQ(VolumeReportTotal(5000), "Total Volume =\t5000.0000\r\n------------------------------------------\r\n");
}

}  // namespace
