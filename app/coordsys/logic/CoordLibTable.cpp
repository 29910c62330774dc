/*
 * Keeps a library's points as rows of four texts and calculates by parsing cells to numbers and
 * formatting the results back, so precision ends at the decimals written. Row numbers count from 1
 * and are range-checked or clamped before they index m_rows. Points arrive through Load or
 * ImportText and leave through Store or ExportText, while the library tools at the end work
 * through the public methods. LoadLibUnits reads the same archive layout as Load, but straight
 * into numeric points.
 */
#include "CoordLibTable.h"

#include "AngleFields.h"
#include "ProjectCoordinates.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {
constexpr double kPi = 3.141592653589793;

CString Fixed(const char* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}
}  // namespace

CString CoordLibTable::GetText(int row, int column) const {
    if (!IsDataRow(row) || column < 1 || column > kTextColumns) return CString();
    return m_rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

void CoordLibTable::SetText(int row, int column, const CString& text) {
    if (!IsDataRow(row) || column < 1 || column > kTextColumns) return;
    m_rows[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)] = text;
}

CoordLibTable::Row CoordLibTable::GetRow(int row) const {
    return IsDataRow(row) ? m_rows[static_cast<size_t>(row - 1)] : Row();
}

void CoordLibTable::SetRow(int row, const Row& texts) {
    if (IsDataRow(row)) m_rows[static_cast<size_t>(row - 1)] = texts;
}

void CoordLibTable::AppendRow(const Row& texts) { m_rows.push_back(texts); }

// Numbers below 1 are clamped to 1. With three rows, row 3 pushes the third point down to 4, while
// row 4 or more appends, so the iterator below never passes the end.
void CoordLibTable::InsertRow(int row, const Row& texts) {
    if (row < 1) row = 1;
    if (row > GetRowCount()) {
        m_rows.push_back(texts);
        return;
    }
    m_rows.insert(m_rows.begin() + (row - 1), texts);
}

bool CoordLibTable::DeleteRow(int row) {
    if (!IsDataRow(row)) return false;
    m_rows.erase(m_rows.begin() + (row - 1));
    return true;
}

bool CoordLibTable::MoveUp(int row) {
    if (!IsDataRow(row) || row == 1) return false;
    std::swap(m_rows[static_cast<size_t>(row - 1)], m_rows[static_cast<size_t>(row - 2)]);
    return true;
}

bool CoordLibTable::MoveDown(int row) {
    if (!IsDataRow(row) || row == GetRowCount()) return false;
    std::swap(m_rows[static_cast<size_t>(row - 1)], m_rows[static_cast<size_t>(row)]);
    return true;
}

// Overwrites the cells in place, and nothing in the table records which coordinates it holds. The
// caller must keep track: a second call in a row would parse latitude texts as metres.
void CoordLibTable::ToLatLon() {
    for (Row& row : m_rows) {
        XYH grid(TextToDouble(row[0]), TextToDouble(row[1]), TextToDouble(row[2]));
        BLH wgs84;
        GridToWgs84Blh(grid, &wgs84);
        row[0] = LatitudeFieldText(wgs84.B);
        row[1] = LongitudeFieldText(wgs84.L);
        row[2] = Fixed("%.2f", wgs84.H);
    }
}

void CoordLibTable::ToGrid() {
    for (Row& row : m_rows) {
        BLH wgs84(FieldTextToLatitude(row[0]), FieldTextToLongitude(row[1]), TextToDouble(row[2]));
        XYH grid;
        Wgs84ToGrid(wgs84, &grid);
        row[0] = Fixed("%.4f", grid.x);
        row[1] = Fixed("%.4f", grid.y);
        row[2] = Fixed("%.2f", grid.h);
    }
}

// Three points are stored as the counts 5, 4, 1, 1 and twelve texts. The header row and number
// column are counted but their texts are not written, which is why readers start at the fixed
// counts.
void CoordLibTable::Store(CArchive& ar) const {
    if (m_rows.empty()) return;
    ar << static_cast<WORD>(kLibColumns) << static_cast<WORD>(m_rows.size() + kLibFixedRows)
       << static_cast<WORD>(kLibFixedColumns) << static_cast<WORD>(kLibFixedRows);
    for (const Row& row : m_rows)
        for (const CString& text : row) ar << text;
}

void CoordLibTable::Load(CArchive& ar) {
    short cols = 0, rows = 0, fixedCols = 0, fixedRows = 0;
    ar >> cols >> rows >> fixedCols >> fixedRows;
    for (int r = fixedRows; r < rows; ++r) {
        // Added before its cells are read, so an archive exception midway leaves this row behind
        // with the texts read so far.
        m_rows.emplace_back();
        for (int c = fixedCols; c < cols; ++c) {
            CString text;
            ar >> text;
            // The table keeps its own columns; texts of others are dropped.
            if (c >= 1 && c <= kTextColumns) m_rows.back()[static_cast<size_t>(c - 1)] = text;
        }
    }
}

BOOL CoordLibTable::ExportText(const CString& path, bool csv) const {
    std::string bytes;
    for (const Row& row : m_rows) {
        bytes += row[0] + "," + row[1] + "," + row[2] + "," + row[3];
        // What "\r\n" and "\n" become in a file written in text mode.
        bytes += csv ? "\r\n" : "\r\r\n";
    }
    return platform::WriteFileAtomically(path, bytes) ? TRUE : FALSE;
}

// The text column takes whatever follows the last cut, even after fewer than three commas:
// "1,2,3,a,b" gives 1, 2, 3 and "a,b", while "1,2" gives 1, two empty cells and 2 as the text.
CoordLibTable::Row CoordLibTable::SplitImportLine(const CString& line) {
    Row row;
    int start = 0;
    for (int column = 0; column < 3; ++column) {
        const int comma = line.Find(',', start);
        if (comma < 0) break;
        row[static_cast<size_t>(column)] = line.Mid(start, comma - start);
        start = comma + 1;
    }
    row[3] = line.Mid(start);
    return row;
}

BOOL CoordLibTable::ImportText(const CString& path, bool csv) {
    CStdioFile file;
    if (!file.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    if (!csv) m_rows.clear();
    CString line;
    while (file.ReadString(line)) {
        // Text files of the older systems are GBK; a CR left before the line end (our own text
        // export ends its lines in CR CR LF) is no part of the text.
        CString text(platform::TextFromEitherCodePage(std::string(line.GetString())));
        while (!text.IsEmpty() && text[text.GetLength() - 1] == '\r') text = text.Left(text.GetLength() - 1);
        m_rows.push_back(SplitImportLine(text));
    }
    file.Close();
    return TRUE;
}

// The start's cells are read before InsertRow, since inserting above start moves that point down
// one row. The cosine goes to x, which is north: azimuth 90 and distance 10 leave x as it was and
// add 10 to y.
int CalculateLibraryPoint(CoordLibTable& table, int start, double azimuthDegrees, double distance, int result) {
    if (!table.IsDataRow(start) || result < 1 || result == start) return 0;
    const double x = TextToDouble(table.GetText(start, 1));
    const double y = TextToDouble(table.GetText(start, 2));
    const double alpha = azimuthDegrees * kPi / 180.0;
    CoordLibTable::Row row;
    row[0] = Fixed("%.4f", x + distance * std::cos(alpha));
    row[1] = Fixed("%.4f", y + distance * std::sin(alpha));
    row[2] = table.GetText(start, 3);
    row[3] = table.GetText(start, 4);
    // Worked out before the insertion changes the row count: with three rows and result 9 the
    // point is appended and 4 is returned.
    const int at = result > table.GetRowCount() ? table.GetRowCount() + 1 : result;
    table.InsertRow(result, row);
    return at;
}

bool CopyLibraryPoint(CoordLibTable& table, int row, int target) {
    if (!table.IsDataRow(row) || target < 1 || target == row) return false;
    // GetRow returns a copy, so the texts stay valid while the insertion moves the rows.
    table.InsertRow(target, table.GetRow(row));
    return true;
}

bool CorrectLibraryPoint(CoordLibTable& table, int row, double dx, double dy, double dh) {
    if (!table.IsDataRow(row)) return false;
    table.SetText(row, 1, Fixed("%.4f", TextToDouble(table.GetText(row, 1)) + dx));
    table.SetText(row, 2, Fixed("%.4f", TextToDouble(table.GetText(row, 2)) + dy));
    table.SetText(row, 3, Fixed("%.4f", TextToDouble(table.GetText(row, 3)) + dh));
    return true;
}

// Cells are matched by their place after the fixed columns; a fifth or later one is read only to
// keep the archive in step. number is set from the counts first, so it can exceed the points added
// if the archive throws. Unlike in Load, a point joins the list only once its row is complete.
void LoadLibUnits(CArchive& ar, CLibUnitArray& points, int& number) {
    points.RemoveAll();
    short cols = 0, rows = 0, fixedCols = 0, fixedRows = 0;
    ar >> cols >> rows >> fixedCols >> fixedRows;
    number = rows - fixedRows;
    for (int r = fixedRows; r < rows; ++r) {
        LibUnit unit;
        unit.nIndex = r - fixedRows + 1;
        for (int c = fixedCols, i = 0; c < cols; ++c, ++i) {
            CString text;
            ar >> text;
            switch (i) {
                case 0: unit.x = TextToDouble(text); break;
                case 1: unit.y = TextToDouble(text); break;
                case 2: unit.h = TextToDouble(text); break;
                case 3: unit.strText = text; break;
                default: break;
            }
        }
        points.Add(unit);
    }
}
