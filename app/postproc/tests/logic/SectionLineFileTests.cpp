// Section line files: the editor's column split, saving and reading back, free serials.
#include "SectionLineFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Texts fill the row from the left and the remaining columns stay empty, so Row({"kept"}) sets
// column 1 alone. Pass no more texts than the row has columns.
SectionLineRow Row(std::initializer_list<const char*> texts) {
    SectionLineRow row;
    int i = 0;
    for (const char* t : texts) row[static_cast<size_t>(i++)] = t;
    return row;
}

// Each of the first eight commas closes the next column, and what follows the last comma used goes
// to column 9. A line with fewer commas therefore leaves a gap before column 9 instead of at the
// end.
TEST(SectionLineSplit, ColumnsFollowTheCommasAndTheLastTakesTheRest) {
    struct Case {
        const char* line;
        SectionLineRow columns;
    };
    const Case cases[] = {
        {"S1,1,2,3,4,5,6,7,S2", Row({"S1", "1", "2", "3", "4", "5", "6", "7", "S2"})},
        // Eight fields: column 8 stays empty and the last field lands in column 9.
        {"A,1,2,3,4,5,6,7", Row({"A", "1", "2", "3", "4", "5", "6", "", "7"})},
        // No comma: the whole line is column 9.
        {"lonely", Row({"", "", "", "", "", "", "", "", "lonely"})},
        // Extra commas stay in column 9.
        {"A,1,2,3,4,5,6,7,B,extra", Row({"A", "1", "2", "3", "4", "5", "6", "7", "B,extra"})},
        {",,,,,,,,", Row({"", "", "", "", "", "", "", "", ""})},
    };
    for (const Case& c : cases) {
        SectionLineRow got = SplitSectionLine(c.line);
        // Columns are numbered from 1 in the message, as in the case notes, while the index starts
        // at 0.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_STREQ(got[i], c.columns[i]) << c.line << " column " << i + 1;
    }
}

TEST(SectionLineFiles, ThreeRowsSaveAsThreeLinesAndReadBackAfterRowsPresent) {
    TempDir dir;
    const std::string path = dir.file("a.sdb");
    // Empty cells and texts such as "x" are included because cells are stored as plain text and
    // must survive the round trip without being read as numbers.
    std::vector<SectionLineRow> rows = {Row({"S1", "0", "0", "1.5", "0", "100", "1.5", "50", "S2"}),
                                        Row({"S2", "50", "0", "", "50", "100", "", "50", "S3"}),
                                        Row({"S3", "100", "0", "x", "100", "100", "y", "", "NULL"})};
    ASSERT_TRUE(WriteSectionLineRows(path.c_str(), rows));
    EXPECT_EQ(ReadBytes(path),
              "S1,0,0,1.5,0,100,1.5,50,S2\r\nS2,50,0,,50,100,,50,S3\r\nS3,100,0,x,100,100,y,,NULL\r\n");

    // The reader appends: one row present plus three read makes four, so row r of the file is
    // found at r + 1.
    std::vector<SectionLineRow> read = {Row({"kept"})};
    ASSERT_TRUE(ReadSectionLineRows(path.c_str(), read));
    ASSERT_EQ(read.size(), 4u);
    EXPECT_STREQ(read[0][0], "kept");
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < kSectionLineFields; ++c) EXPECT_STREQ(read[r + 1][c], rows[r][c]);

    // Two carriage returns before the line feed read the same; a bare line feed too.
    WriteBytes(path, "A,1,2,3,4,5,6,7,B\r\r\nC,1,2,3,4,5,6,7,D\n");
    // Without clearing, the two new rows would be added to the four already held.
    read.clear();
    ASSERT_TRUE(ReadSectionLineRows(path.c_str(), read));
    ASSERT_EQ(read.size(), 2u);
    // Column 9 takes the rest of the line, so a carriage return left over from the line ending
    // would show up here.
    EXPECT_STREQ(read[0][8], "B");
    EXPECT_STREQ(read[1][8], "D");
}

TEST(SectionLineFiles, EmptyTableMakesAnEmptyFileAndFailuresChangeNothing) {
    TempDir dir;
    ASSERT_TRUE(WriteSectionLineRows(dir.file("e.sdb").c_str(), {}));
    EXPECT_EQ(ReadBytes(dir.file("e.sdb")), "");
    // A missing folder is not created; the write reports failure.
    EXPECT_FALSE(WriteSectionLineRows(dir.file("no/such/folder/x.sdb").c_str(), {Row({"A"})}));
    std::vector<SectionLineRow> rows = {Row({"A"})};
    EXPECT_FALSE(ReadSectionLineRows(dir.file("missing.sdb").c_str(), rows));
    // The row held before the failed read must still be there.
    EXPECT_EQ(rows.size(), 1u);
}

TEST(SectionLineSerials, TheSmallestUnusedSerialIsFound) {
    struct Case {
        std::vector<CString> serials;
        int expected;
    };
    // Order and duplicates do not matter: "2", "1", "1" leaves 3 as the smallest gap, where
    // counting entries would give 4.
    const Case cases[] = {
        {{"1", "2", "3"}, 4},
        {{"1", "3"}, 2},  // after deleting row 2 of 1, 2, 3
        {{}, 1},
        {{"0", "-5", "1000000", "abc", "2"}, 1},  // outside 1..999,999 or not numbers
        {{"2", "1", "1"}, 3},
    };
    for (const Case& c : cases) EXPECT_EQ(FindFreeSerial(c.serials), c.expected);

    std::vector<CString> all;
    // Reserving room avoids moving the strings again and again while the list grows to 999,999
    // entries.
    all.reserve(999999);
    CString s;
    for (int i = 1; i <= 999999; ++i) {
        s.Format("%d", i);
        all.push_back(s);
    }
    // With 1 to 999,999 all taken, -1 reports that no serial is left, so callers must check for it
    // before using the result.
    EXPECT_EQ(FindFreeSerial(all), -1);
}

}  // namespace
