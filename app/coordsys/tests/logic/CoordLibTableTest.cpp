// The coordinate library's data: the .klb archive, text import and export, the mode switch and
// the row operations of the library tools, on real files.
#include "CoordLibTable.h"
#include "ProjectCoordinates.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// The four texts fill columns 1 to 4 in this order, so a point's text is read back with
// GetText(row, 4).
CoordLibTable::Row R(const char* x, const char* y, const char* h, const char* text) {
    return CoordLibTable::Row{x, y, h, text};
}

// No text occurs twice among the twelve cells, so a single cell is enough to tell which row moved
// where. Rows count from 1: "A" stands in row 1, "C" in row 3.
CoordLibTable ThreePoints() {
    CoordLibTable table;
    table.AppendRow(R("10", "20", "5", "A"));
    table.AppendRow(R("11", "21", "6", "B"));
    table.AppendRow(R("12", "22", "7", "C"));
    return table;
}

void Save(const CoordLibTable& table, const std::string& path) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    table.Store(ar);
    // The archive buffers its output and closing it flushes that buffer, so this has to come while
    // the file is still open.
    ar.Close();
    file.Close();
}

// Loads into the table; the archive's error cause, or -1 when none was raised.
int Load(CoordLibTable& table, const std::string& path) {
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // What was read before the exception stays in the caller's table, and the tests look at it
    // afterwards. -1 can't be mistaken for a cause, since the causes count up from 0.
    try {
        table.Load(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

// Each count becomes two bytes, low byte first: Counts(5, 3, 1, 1) gives 05 00 03 00 01 00 01 00.
// Columns and rows both include the fixed ones.
std::string Counts(int cols, int rows, int fixedCols, int fixedRows) {
    std::string s;
    for (int v : {cols, rows, fixedCols, fixedRows}) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>((v >> 8) & 0xFF);
    }
    return s;
}

// One length byte, counting bytes and not characters, then the text without a terminator; an empty
// text is a single zero byte. This holds for short texts, as the archive uses FF in the length
// byte to announce longer forms.
std::string Str(const std::string& text) { return static_cast<char>(text.size()) + text; }

// Flattens the data cells row by row. Both loops start at 1 to leave out the fixed row and column.
std::vector<std::string> Texts(const CoordLibTable& table) {
    std::vector<std::string> out;
    for (int r = 1; r <= table.GetRowCount(); ++r)
        for (int c = 1; c <= 4; ++c) out.push_back(table.GetText(r, c).GetString());
    return out;
}

}  // namespace

TEST(CoordLibFile, StoresCountsThenCellTextsRowByRowAndReadsThemBack) {
    testing_support::TempDir dir;
    const std::string path = dir.file("lib.klb");
    CoordLibTable table;
    table.AppendRow(R("1000", "2000", "3", "A"));
    table.AppendRow(R("1000.5", "", "-1", "桥墩"));
    Save(table, path);
    // Two data rows and the fixed one make 3, four data columns and the fixed one make 5. Texts of
    // fixed cells are not in the file. The empty y still takes its zero byte, without which the
    // later cells would slide one place.
    EXPECT_EQ(testing_support::ReadBytes(path), Counts(5, 3, 1, 1) + Str("1000") + Str("2000") + Str("3") + Str("A") +
                                                    Str("1000.5") + Str("") + Str("-1") + Str("桥墩"));

    CoordLibTable back;
    EXPECT_EQ(Load(back, path), -1);
    EXPECT_EQ(Texts(back), Texts(table));
}

TEST(CoordLibFile, AnEmptyTableWritesNothingAndReadingItRaisesEndOfFile) {
    testing_support::TempDir dir;
    const std::string path = dir.file("empty.klb");
    Save(CoordLibTable(), path);
    // Not even the counts are written, which is why the load below already fails at the first of
    // them.
    EXPECT_EQ(testing_support::ReadBytes(path), "");
    CoordLibTable back;
    EXPECT_EQ(Load(back, path), CArchiveException::endOfFile);
    EXPECT_EQ(back.GetRowCount(), 0);
}

TEST(CoordLibFile, AShortFileKeepsTheRowsReadBeforeItsEnd) {
    testing_support::TempDir dir;
    const std::string path = dir.file("short.klb");
    // The counts promise three data rows, but the five texts fill row 1 and one cell of row 2. The
    // loader adds a row when its turn comes, so the broken row 2 exists and the promised row 3
    // does not.
    testing_support::WriteBytes(path, Counts(5, 4, 1, 1) + Str("1") + Str("2") + Str("3") + Str("A") + Str("4"));
    CoordLibTable back;
    EXPECT_EQ(Load(back, path), CArchiveException::endOfFile);
    ASSERT_EQ(back.GetRowCount(), 2);
    EXPECT_EQ(back.GetText(1, 4), "A");
    EXPECT_EQ(back.GetText(2, 1), "4");
}

TEST(CoordLibFile, ForeignShapesKeepTheTablesColumnsAndReadWideStrings) {
    testing_support::TempDir dir;
    const std::string path = dir.file("wide.klb");
    // Seven columns: the sixth and seventh texts are dropped. The first cell is a wide string.
    std::string bytes = Counts(7, 2, 1, 1);
    // FF FE FF marks a wide string, 02 is its length in characters, and two little-endian UTF-16
    // units follow. The explicit lengths keep the embedded zero bytes, and the split literal stops
    // "\0" and "2" from merging into one octal escape.
    bytes += std::string("\xFF\xFE\xFF\x02", 4) + std::string("1\0" "2\0", 4);
    for (const char* t : {"y", "h", "text", "extra", "more"}) bytes += Str(t);
    testing_support::WriteBytes(path, bytes);
    CoordLibTable back;
    EXPECT_EQ(Load(back, path), -1);
    EXPECT_EQ(Texts(back), (std::vector<std::string>{"12", "y", "h", "text"}));
}

TEST(CoordLibText, ExportEndsTextLinesInCrCrLfAndCsvLinesInCrLf) {
    testing_support::TempDir dir;
    CoordLibTable table;
    table.AppendRow(R("1000", "2000", "3", "A"));
    ASSERT_TRUE(table.ExportText(dir.file("a.txt").c_str(), false));
    ASSERT_TRUE(table.ExportText(dir.file("a.csv").c_str(), true));
    EXPECT_EQ(testing_support::ReadBytes(dir.file("a.txt")), "1000,2000,3,A\r\r\n");
    EXPECT_EQ(testing_support::ReadBytes(dir.file("a.csv")), "1000,2000,3,A\r\n");
    // A table without rows still exports successfully and creates the file.
    ASSERT_TRUE(CoordLibTable().ExportText(dir.file("none.csv").c_str(), true));
    EXPECT_EQ(testing_support::ReadBytes(dir.file("none.csv")), "");
}

TEST(CoordLibText, ImportCutsEachLineAtItsFirstThreeCommas) {
    struct Case {
        const char* line;
        std::vector<std::string> cells;
    } cases[] = {
        {"1,2,3,A", {"1", "2", "3", "A"}},
        {"1,2,3,A,B", {"1", "2", "3", "A,B"}},
        {"1,2", {"1", "", "", "2"}},
        {"just text", {"", "", "", "just text"}},
        {" 1 ,2,,", {" 1 ", "2", "", ""}},
    };
    for (const Case& c : cases) {
        // The text after the last cut goes to the fourth cell, however few commas there are: "1,2"
        // is cut once, giving "1" to the first cell and "2" to the fourth, with the two between
        // left empty. Blanks around a value are kept.
        CoordLibTable::Row row = CoordLibTable::SplitImportLine(c.line);
        std::vector<std::string> got(row.begin(), row.end());
        EXPECT_EQ(got, c.cells) << c.line;
    }
}

TEST(CoordLibText, TextImportReplacesTheTableAndCsvImportAppends) {
    testing_support::TempDir dir;
    CoordLibTable exported = ThreePoints();
    ASSERT_TRUE(exported.ExportText(dir.file("p.txt").c_str(), false));
    testing_support::WriteBytes(dir.file("q.csv"), "7,8,9,Z\r\n");

    CoordLibTable table;
    // This row must be gone after the text import, which shows that the old rows were replaced and
    // not added to.
    table.AppendRow(R("old", "", "", ""));
    ASSERT_TRUE(table.ImportText(dir.file("p.txt").c_str(), false));
    EXPECT_EQ(Texts(table), Texts(exported));  // the CR before each line end is no part of the text
    ASSERT_TRUE(table.ImportText(dir.file("q.csv").c_str(), true));
    ASSERT_EQ(table.GetRowCount(), 4);
    EXPECT_EQ(table.GetText(4, 4), "Z");
    // A text import that can't open its file must fail before it clears the table, so the four
    // rows survive.
    EXPECT_FALSE(table.ImportText(dir.file("missing.txt").c_str(), false));
    EXPECT_EQ(table.GetRowCount(), 4);
}

TEST(CoordLibRows, UpDownAndDeleteKeepRowsInPlaceAtTheEdges) {
    CoordLibTable table = ThreePoints();
    EXPECT_FALSE(table.MoveUp(1));
    EXPECT_FALSE(table.MoveDown(3));
    EXPECT_FALSE(table.DeleteRow(0));
    // The order goes from A B C to A C B here, to C A B with the move down of row 1, and to A B
    // once row 1 is deleted.
    EXPECT_TRUE(table.MoveUp(3));
    EXPECT_EQ(table.GetText(2, 4), "C");
    EXPECT_TRUE(table.MoveDown(1));
    EXPECT_EQ(table.GetText(2, 4), "A");
    EXPECT_EQ(table.GetText(1, 4), "C");
    EXPECT_TRUE(table.DeleteRow(1));
    EXPECT_EQ(Texts(table), (std::vector<std::string>{"10", "20", "5", "A", "11", "21", "6", "B"}));
}

TEST(CoordLibTools, AzimuthDistancePointTakesTheStartsHeightAndText) {
    CoordLibTable table;
    table.AppendRow(R("1000", "2000", "3.5", "base"));
    // The azimuth is in degrees from the x axis towards y: x = 1000 + 100 cos 90° = 1000 and y =
    // 2000 + 100 sin 90° = 2100. The return value is the row the point really got, 2 and not the
    // requested 5.
    EXPECT_EQ(CalculateLibraryPoint(table, 1, 90.0, 100.0, 5), 2);  // beyond the last: appended
    EXPECT_EQ(table.GetRow(2), R("1000.0000", "2100.0000", "3.5", "base"));

    CoordLibTable three = ThreePoints();
    // A result row inside the data is inserted, not overwritten: the new point takes row 1 and A
    // slides to row 2. The start is read as B, its row before the insertion.
    EXPECT_EQ(CalculateLibraryPoint(three, 2, 0.0, 1.0, 1), 1);
    EXPECT_EQ(three.GetRowCount(), 4);
    EXPECT_EQ(three.GetRow(1), R("12.0000", "21.0000", "6", "B"));
    EXPECT_EQ(three.GetText(2, 4), "A");
    // Refused: start outside the data, result 0, result on the start.
    EXPECT_EQ(CalculateLibraryPoint(three, 9, 0, 1, 1), 0);
    EXPECT_EQ(CalculateLibraryPoint(three, 1, 0, 1, 0), 0);
    EXPECT_EQ(CalculateLibraryPoint(three, 1, 0, 1, 1), 0);
    EXPECT_EQ(three.GetRowCount(), 4);
}

TEST(CoordLibTools, CopyAndCorrectSinglePoints) {
    CoordLibTable table = ThreePoints();
    EXPECT_FALSE(CopyLibraryPoint(table, 2, 2));
    EXPECT_FALSE(CopyLibraryPoint(table, 2, 0));  // the header row is no target
    // Copying inserts before the target row, so the order becomes C A B C.
    EXPECT_TRUE(CopyLibraryPoint(table, 3, 1));
    EXPECT_EQ(table.GetRow(1), R("12", "22", "7", "C"));
    EXPECT_EQ(table.GetRowCount(), 4);
    EXPECT_TRUE(CopyLibraryPoint(table, 1, 99));
    EXPECT_EQ(table.GetRow(5), R("12", "22", "7", "C"));

    // Row 2 holds A by now. All three values are rewritten with four decimals, even the height
    // with its zero correction, whereas the calculated point above kept its height text "6" as it
    // was.
    EXPECT_TRUE(CorrectLibraryPoint(table, 2, 0.1, -0.2, 0.0));
    EXPECT_EQ(table.GetRow(2), R("10.1000", "19.8000", "5.0000", "A"));
}

TEST(CoordLibMode, LatitudeLongitudeAndBackRoundsToTheShownDecimals) {
    // The mode switch works on these globals, which other tests share. The checks below are
    // EXPECTs so that the restoring lines at the end are reached; a failing ASSERT would return
    // before them.
    const CDatum savedDatum = g_ProjectDatum;
    const int savedType = g_nDatumTransType;
    g_ProjectDatum = CDatum();
    g_ProjectDatum.m_dA = 6378245.0;
    g_ProjectDatum.m_dF = 298.3;
    g_ProjectDatum.m_strL0 = "117";
    g_ProjectDatum.m_dE0 = 500000.0;
    g_ProjectDatum.m_dDx = 15.0;
    g_ProjectDatum.m_dDy = -150.0;
    g_ProjectDatum.m_dDz = -90.0;
    g_nDatumTransType = 1;
    // The system parameters are taken from the datum as it stands, so its fields must be set
    // before this call.
    const SYSTEM_PARAMETERS saved = SetSystem(g_ProjectDatum.GetSystemParameters());

    CoordLibTable table;
    table.AppendRow(R("3380123.4567", "512345.6789", "12.346", "P1"));
    // Neither plane cell holds a number; both conversions have to get past such a row.
    table.AppendRow(R("", "x", "", "empty"));
    table.ToLatLon();
    EXPECT_NE(table.GetText(1, 1).Find("N"), -1);
    EXPECT_NE(table.GetText(1, 2).Find("E"), -1);
    EXPECT_EQ(table.GetText(1, 4), "P1");
    table.ToGrid();
    EXPECT_NEAR(std::atof(table.GetText(1, 1)), 3380123.4567, 1e-3);
    EXPECT_NEAR(std::atof(table.GetText(1, 2)), 512345.6789, 1e-3);
    // The height went twice through "%.2f", the plane values through "%.4f".
    EXPECT_NEAR(std::atof(table.GetText(1, 3)), 12.346, 0.011);
    // A point three places before the end means two decimals, and five places before the end means
    // four.
    EXPECT_EQ(table.GetText(1, 3).Find('.'), table.GetText(1, 3).GetLength() - 3);
    EXPECT_EQ(table.GetText(1, 1).Find('.'), table.GetText(1, 1).GetLength() - 5);

    SetSystem(saved);
    g_ProjectDatum = savedDatum;
    g_nDatumTransType = savedType;
}

TEST(CoordLibPoints, LoadsTheMappingsPointsFromALibraryFile) {
    testing_support::TempDir dir;
    const std::string path = dir.file("map.klb");
    CoordLibTable table = ThreePoints();
    // A cell that is no number reads as 0.0, and its row still counts as a point.
    table.SetText(2, 1, "not a number");
    Save(table, path);
    CLibUnitArray points;
    int number = 0;
    CFile file(path.c_str(), CFile::modeRead);
    // Declared after the file, the archive is destroyed first, while the file it refers to still
    // exists.
    CArchive ar(&file, CArchive::load);
    LoadLibUnits(ar, points, number);
    EXPECT_EQ(number, 3);
    ASSERT_EQ(points.GetSize(), 3);
    EXPECT_DOUBLE_EQ(points[0].x, 10.0);
    EXPECT_DOUBLE_EQ(points[0].h, 5.0);
    EXPECT_EQ(points[0].strText, "A");
    EXPECT_DOUBLE_EQ(points[1].x, 0.0);
    EXPECT_EQ(points[2].nIndex, 3);
}
