// The positioning file: its editor's line operations on real files, and the point-line shift.
#include "PositionFile.h"
#include "SystemShift.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

// Tests the positioning file at two levels: PositionFileLines, which loads, edits and commits a
// file as whole lines, and the shift functions, which rewrite coordinates and depths in place.
// This header is the first line of the files built here and has to come through edits and shifts
// unchanged. Editing identifies a line by its text and not by an index, so duplicates decide much
// of the expected behaviour. The shift tests follow the contents of the file and its backups from
// run to run.
const char kHeader[] = "Harbour,2021-03-15,L07,3456000.0,512000.0";

TEST(PositionLines, OpenEditSaveReopenKeepsHeaderOrderAndHiddenDuplicates) {
    TempDir dir;
    std::string path = dir.file("line.pos");
    // LF and CR LF mixed; one point line is byte-for-byte the header and stays hidden but kept.
    WriteBytes(path, std::string(kHeader) + "\r\n7,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\n" +
                         kHeader + "\r\n8,08:30:10,3456790.0000,512346.0000,a,b,mud,d,12.40\r\n");
    PositionFileLines lines;
    ASSERT_TRUE(lines.Load(path.c_str()));
    EXPECT_EQ(lines.Header(), kHeader);
    // Three lines follow the header, but the one equal to it is not listed.
    ASSERT_EQ(lines.ListedLines().size(), 2u);

    CString old = lines.ListedLines()[0];
    // The old text is the key for finding the line, so it is kept in a copy while the new text is
    // derived from it.
    ASSERT_TRUE(lines.ReplaceLast(old, ReplacePointNumber(old, "12")));
    ASSERT_TRUE(lines.Text().Commit(path.c_str()));
    // Saving writes CR LF throughout, even for the line that came in with LF alone, and the hidden
    // duplicate returns to its old place.
    EXPECT_EQ(ReadBytes(path), std::string(kHeader) + "\r\n12,08:30:00,3456789.1234,512345.6789,a,b,sand,d,12.30\r\n" +
                                   kHeader + "\r\n8,08:30:10,3456790.0000,512346.0000,a,b,mud,d,12.40\r\n");

    PositionFileLines again;
    ASSERT_TRUE(again.Load(path.c_str()));
    EXPECT_EQ(again.Lines(), lines.Lines());
}

TEST(PositionLines, HeaderOnlyGivesNoListedLineAndEmptyOrMissingFileLoadsNothing) {
    TempDir dir;
    WriteBytes(dir.file("h.pos"), std::string(kHeader) + "\r\n");
    WriteBytes(dir.file("empty.pos"), "");
    PositionFileLines lines;
    ASSERT_TRUE(lines.Load(dir.file("h.pos").c_str()));
    EXPECT_TRUE(lines.ListedLines().empty());
    EXPECT_FALSE(lines.Load(dir.file("empty.pos").c_str()));
    // The object still held the header of the previous file, so a failed load has to clear it
    // rather than leave old lines behind.
    EXPECT_EQ(lines.GetCount(), 0);
    EXPECT_FALSE(lines.Load(dir.file("missing.pos").c_str()));
    EXPECT_FALSE(lines.Text().Commit(""));
}

TEST(PositionLines, FieldReplacementsTouchOnlyTheirField) {
    struct Case {
        const char* line;
        const char* number;
        const char* time;
        const char* afterNumber;
        const char* afterTime;
    };
    // Replacing works between commas: emptying the time of "7,08:30:00" leaves "7,", so the field
    // count stays the same. A line without a comma has no time field, so replacing the time does
    // nothing.
    const Case cases[] = {
        {"7,08:30:00,1.0,2.0,a,b,c,d,3.00", "12", "09:00:00", "12,08:30:00,1.0,2.0,a,b,c,d,3.00",
         "7,09:00:00,1.0,2.0,a,b,c,d,3.00"},
        {"7", "12", "09:00:00", "12", "7"},             // no comma: the number is the whole line
        {"7,08:30:00", "", "", ",08:30:00", "7,"},      // emptied texts
        {"7,,x", "7", "", "7,,x", "7,,x"},              // unchanged texts leave the line as it was
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReplacePointNumber(c.line, c.number), c.afterNumber) << c.line;
        EXPECT_EQ(ReplaceTimeField(c.line, c.time), c.afterTime) << c.line;
    }
}

TEST(PositionLines, DeleteAndInsertActOnTheLastIdenticalLine) {
    PositionFileLines lines;
    TempDir dir;
    WriteBytes(dir.file("d.pos"), std::string(kHeader) + "\r\nA\r\nB\r\nA\r\nC\r\n");
    ASSERT_TRUE(lines.Load(dir.file("d.pos").c_str()));
    // The copy goes behind the second "A", not the first, giving A, B, A, A, C after the header.
    ASSERT_TRUE(lines.InsertCopyAfterLast("A"));
    EXPECT_EQ(lines.Lines(), (std::vector<CString>{kHeader, "A", "B", "A", "A", "C"}));
    ASSERT_TRUE(lines.RemoveLast("B"));
    // With "B" gone three equal lines stand together, and one call removes one of them.
    ASSERT_TRUE(lines.RemoveLast("A"));
    EXPECT_EQ(lines.Lines(), (std::vector<CString>{kHeader, "A", "A", "C"}));
    // A text that is not in the file is reported as a failure.
    EXPECT_FALSE(lines.RemoveLast("Z"));
}

TEST(PositionShift, PointLinesShiftAngleLinesStayOtherLinesGo) {
    struct Case {
        const char* line;
        bool kept;
        const char* shifted;
    };
    // The first line has nine fields and plain numbers, so all three shifts apply: 12.3 + 0.5 is
    // written as 12.80. Angles are recognised and the whole line is kept, its depth unshifted as
    // well. The third line has eight fields and is dropped.
    const Case cases[] = {
        {"12,08:30:00,3456789.1234,512345.6789,a,b,c,d,12.3", true,
         "12,08:30:00,3456790.1234,512347.6789,a,b,c,d,12.80"},
        {"12,08:30:00,30:15:20.5,120:10:05.2,a,b,c,d,12.3", true,
         "12,08:30:00,30:15:20.5,120:10:05.2,a,b,c,d,12.3"},
        {"12,08:30:00,3456789.1234,512345.6789,a,b,c,12.3", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        CString out;
        EXPECT_EQ(ShiftPositionLine(c.line, 1.0, 2.0, 0.5, out) != FALSE, c.kept) << c.line;
        // For a dropped line the output text is left unchecked; the return value alone decides.
        if (c.kept) {
            EXPECT_EQ(out, c.shifted);
        }
    }
}

TEST(PositionShift, EveryRunKeepsTheOriginalOfItsOwnAndNeverReplacesAnEarlierBackup) {
    TempDir dir;
    std::string path = dir.file("s.pos");
    // The second data line is no point line. It disappears from the shifted file and counts as
    // dropped, so the backup is where it can still be found.
    const std::string original = std::string(kHeader) + "\n1,08:00:00,10.0,20.0,a,b,c,d,1.00\n2,bad,line\n";
    WriteBytes(path, original);
    ShiftOutcome first = ShiftPositionFileInPlace(path.c_str(), 1.0, -1.0, 0.25, TRUE);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.changed, 1);
    EXPECT_EQ(first.dropped, 1);
    EXPECT_EQ(first.backup, CString((path + ".bak").c_str()));
    const std::string shifted = std::string(kHeader) + "\r\n1,08:00:00,11.0000,19.0000,a,b,c,d,1.25\r\n";
    EXPECT_EQ(ReadBytes(path), shifted);
    EXPECT_EQ(ReadBytes(path + ".bak"), original);
    // A second run keeps the first backup, the only copy of the original, and numbers its own.
    ShiftOutcome second = ShiftPositionFileInPlace(path.c_str(), 1.0, -1.0, 0.25, TRUE);
    ASSERT_TRUE(second);
    EXPECT_EQ(second.backup, CString((path + ".bak2").c_str()));
    EXPECT_EQ(ReadBytes(path + ".bak"), original);
    // The second backup holds the file as it stood before the second run, which is the result of
    // the first.
    EXPECT_EQ(ReadBytes(path + ".bak2"), shifted);
    // Shifts add up over the runs: 10 to 11 to 12, 20 to 19 to 18, and 1.00 to 1.25 to 1.50.
    EXPECT_EQ(ReadBytes(path), std::string(kHeader) + "\r\n1,08:00:00,12.0000,18.0000,a,b,c,d,1.50\r\n");
    // Without a backup nothing is kept and no earlier backup is touched.
    ASSERT_TRUE(ShiftPositionFileInPlace(path.c_str(), -2.0, 2.0, -0.5, FALSE));
    // The third shift is the opposite of the first two together, so the starting values return,
    // now with four decimals for the coordinates.
    EXPECT_EQ(ReadBytes(path), std::string(kHeader) + "\r\n1,08:00:00,10.0000,20.0000,a,b,c,d,1.00\r\n");
    EXPECT_FALSE(PathFileExists((path + ".bak3").c_str()));
    EXPECT_EQ(ReadBytes(path + ".bak"), original);
}

TEST(PositionShift, NothingIsChangedWithoutAPointLineOrAReadableFile) {
    TempDir dir;
    std::string header = dir.file("t.pos");
    WriteBytes(header, std::string(kHeader) + "\n");
    ShiftOutcome r = ShiftPositionFileInPlace(header.c_str(), 1.0, 1.0, 1.0, TRUE);
    EXPECT_EQ(r.fault, postfile::FileFault::NoRecords);
    EXPECT_EQ(ReadBytes(header), std::string(kHeader) + "\n");
    // A backup was asked for, but a run that changes nothing must not create one.
    EXPECT_FALSE(PathFileExists((header + ".bak").c_str()));
    EXPECT_EQ(ShiftPositionFileInPlace(dir.file("missing.pos").c_str(), 1.0, 1.0, 1.0, FALSE).fault,
              postfile::FileFault::CannotRead);
    // An empty path has its own fault, distinct from a named file that cannot be read.
    EXPECT_EQ(ShiftPositionFileInPlace("", 1.0, 1.0, 1.0, FALSE).fault, postfile::FileFault::NoPath);
}

}  // namespace
