// The common and the special file conversion on real files.
#include "FileConversion.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Checks two converters built on the same arithmetic: ConvertPlusLine applies rows of operations
// to comma-separated columns, and ConvertSpecialLine changes one marked segment of a line.
// ApplyOperator comes first because the expected results of both rest on its choice between real
// and integer arithmetic. The file tests then cover line endings, counts, progress and the faults
// that must leave files alone.
TEST(ApplyOperator, RealIntegerAndUntouchedValues) {
    struct Case {
        const char* value;
        int op;
        const char* operand;
        const char* result;
    };
    // A decimal point in the value selects real arithmetic with four decimals. Without one the
    // operand is cut to an integer too: 7 times 2.5 becomes 7 * 2 = 14, and -7 / 2 gives -3,
    // rounded towards zero. Text that is no number counts as 0, but a clock time is left alone, as
    // is a value divided by zero.
    const Case cases[] = {
        {"1.5", OpAdd, "10", "11.5000"},   {"3", OpAdd, "10", "13"},       {"7", OpMultiply, "2.5", "14"},
        {"7.0", OpMultiply, "2.5", "17.5000"}, {"-7", OpDivide, "2", "-3"}, {"7", OpSubtract, "x", "7"},
        {"abc", OpAdd, "1", "1"},           {"10:30:00", OpAdd, "5", "10:30:00"}, {"7", OpDivide, "0", "7"},
        {"7.5", OpDivide, "0", "7.5"},      {"7", OpNone, "1", "7"},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplyOperator(c.value, c.op, c.operand), c.result) << c.value << " " << c.op;
}

TEST(PlusConversion, RowsOnOneColumnApplyEachOthersOperations) {
    PlusOperationRow rows[kPlusRowCount];
    // Columns count from 1, so this row works on the second field.
    rows[0].column = 2;
    rows[0].op[0] = OpAdd;
    rows[0].operand[0] = "10";
    EXPECT_EQ(ConvertPlusLine("5,1.5,7", rows), "5,11.5000,7");
    EXPECT_EQ(ConvertPlusLine("5,3,7", rows), "5,13,7");
    EXPECT_EQ(ConvertPlusLine("5", rows), "5,10");  // padded up to the new value
    EXPECT_EQ(ConvertPlusLine(",5,6", rows), ",15,6");  // a leading empty field loses nothing

    // Rows 1 and 2 on the same column: each row's pass applies both rows' operations.
    rows[1].column = 2;
    // The first pass takes 1 to (1 + 10) * 2 = 22 and the second takes 22 to (22 + 10) * 2 = 64.
    // Applying the operations once would stop at 22.
    rows[1].op[1] = OpMultiply;
    rows[1].operand[1] = "2";
    EXPECT_EQ(ConvertPlusLine("5,1,7", rows), "5,64,7");  // ((1 + 10) * 2 + 10) * 2

    PlusOperationRow none[kPlusRowCount];
    EXPECT_EQ(ConvertPlusLine("a,b", none), "a,b");
}

TEST(PlusConversion, FileConvertsEveryLineWithProgressAndWritesNothingOnFailure) {
    TempDir dir;
    std::string in = dir.file("in.txt"), out = dir.file("out.txt");
    std::string text;
    for (int i = 1; i <= 450; ++i) text += std::to_string(i) + ",1.0\n";
    WriteBytes(in, text);
    PlusOperationRow rows[kPlusRowCount];
    // The rows before this one stay unset, which shows that a gap in the table does not end the
    // processing.
    rows[2].column = 1;
    rows[2].op[0] = OpSubtract;
    rows[2].operand[0] = "1";
    std::vector<int> progress;
    ASSERT_TRUE(ConvertPlusFile(in.c_str(), out.c_str(), rows, [&](int p) { progress.push_back(p); }));
    std::string expected;
    for (int i = 1; i <= 450; ++i) expected += std::to_string(i - 1) + ",1.0\r\n";
    EXPECT_EQ(ReadBytes(out), expected);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    // Repeated values are allowed here, but progress must never step back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    EXPECT_FALSE(ConvertPlusFile(dir.file("missing").c_str(), dir.file("o2").c_str(), rows));
    // A missing input must be noticed before the output is created, so no empty file is left
    // behind.
    EXPECT_FALSE(PathFileExists(dir.file("o2").c_str()));
    EXPECT_FALSE(ConvertPlusFile(in.c_str(), dir.file("no/such/folder/o").c_str(), rows));
    // Input and output being the same file is a fault of its own, and the text must survive it.
    EXPECT_EQ(ConvertPlusFile(in.c_str(), in.c_str(), rows).fault, postfile::FileFault::SameFile);
    EXPECT_EQ(ReadBytes(in), text);
}

TEST(SpecialConversion, LineExamples) {
    struct Case {
        const char* line;
        int markMode;
        const char* start;
        const char* end;
        int op;
        const char* param;
        const char* result;
    };
    // In mark mode 1 the marks are positions counted from 1 with both ends included: 3 to 5 of
    // "1234567" covers "345". Positions 6 and 9 on a line of four both become 4, so the text is
    // appended at the end. A filter replaces a matching line with a row of "#"; "!" is no known
    // comparison, so that line stays.
    const Case cases[] = {
        {"A,2.0,B", 0, ",", ",", OpAdd, "1.5", "A,3.5000,B"},
        {"1234567", 1, "3", "5", SpeReplace, "XYZ", "12XYZ67"},
        {"1234", 1, "6", "9", SpeAppend, "!", "1234!"},       // positions lowered to the line's length
        {"1234", 1, "3", "2", SpeReplace, "X", "1234"},        // end before start: unchanged
        {"", 1, "1", "1", SpeReplace, "X", ""},
        {"a;10:30:00;b", 0, ";", ";", OpAdd, "5", "a;10:30:00;b"},
        {"x=5", 0, "=", "", SpePrefix, "-", "x=-5"},           // no end mark: the segment runs to the end
        {"abc", 0, "", "", SpeAppend, "!", "abc!"},            // no marks: the whole line
        {"abc", 0, "#", "", SpeAppend, "!", "abc!"},           // start mark absent: the whole line
        {"a,1", 0, ",", "|", SpeReplace, "Z", "a,Z1"},         // end mark absent: empty segment
        {"v 12.5 m", 0, " ", " ", SpeFilter, ">10", "#####################"},
        {"v 7 m", 0, " ", " ", SpeFilter, ">10", "v 7 m"},
        {"v 7 m", 0, " ", " ", SpeFilter, "<10", "#####################"},
        {"v 7 m", 0, " ", " ", SpeFilter, "=7", "#####################"},
        {"v 7 m", 0, " ", " ", SpeFilter, "!7", "v 7 m"},
        {"v 7 m", 0, " ", " ", OpNone, "1", "v 7 m"},
    };
    for (const Case& c : cases) {
        SpecialConversion how;
        how.markMode = c.markMode;
        how.startMark = c.start;
        how.endMark = c.end;
        how.op = c.op;
        how.parameter = c.param;
        EXPECT_EQ(ConvertSpecialLine(c.line, how), c.result) << c.line << " op " << c.op;
    }
}

TEST(SpecialConversion, FileSkipsLinesBeforeTheStartLineAndFilteredLines) {
    TempDir dir;
    std::string in = dir.file("in.txt"), out = dir.file("out.txt");
    WriteBytes(in, "title\r\nunits\r\nP1,12.5\r\nP2,7\r\nP3,3\r\n");
    SpecialConversion how;
    how.startMark = ",";
    how.op = SpeFilter;
    how.parameter = ">10";
    // Lines count from 1, so the title and units lines are passed over and P1 is the first one
    // converted.
    how.startLine = 3;
    const postfile::FileOutcome done = ConvertSpecialFile(in.c_str(), out.c_str(), how);
    ASSERT_TRUE(done);
    // The filter removes the lines that match: 12.5 is above 10 and goes, while 7 and 3 stay.
    EXPECT_EQ(ReadBytes(out), "P2,7\r\nP3,3\r\n");
    EXPECT_EQ(done.lines, 2);
    EXPECT_EQ(done.dropped, 3);  // two lines before the start line, one filtered

    for (const char* good : {">10", "<-2.5", "=0"}) EXPECT_TRUE(IsFilterParameter(good)) << good;
    // A filter needs one of the signs ">", "<" or "=" followed by a number; a sign or a number
    // alone is refused.
    for (const char* bad : {"", ">", "10", "!5", ">ten"}) EXPECT_FALSE(IsFilterParameter(bad)) << bad;
}

}  // namespace
