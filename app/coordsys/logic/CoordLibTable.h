// The data of a coordinate library: the table of named points that the library dialog shows in
// its grid, with the library file (*.klb), the comma-separated text import and export, the mode
// switch between grid and WGS-84 coordinates, and the row operations of the library tools.
#pragma once

#include "PlatformCore.h"

#include <array>
#include <vector>

// One point of a library as other parts read it.
struct LibUnit {
    int nIndex = 0;   // running number of the point, from 1
    double x = 0.0;   // north, m
    double y = 0.0;   // east, m
    double h = 0.0;   // m
    CString strText;
};
using CLibUnitArray = CArray<LibUnit, const LibUnit&>;

// The library file's counts: five columns with the fixed number column, one header row.
constexpr int kLibColumns = 5;
constexpr int kLibFixedColumns = 1;
constexpr int kLibFixedRows = 1;

// Data rows numbered from 1 as the grid numbers them (row 0 is the header); each holds the
// texts of columns 1 to 4: x or latitude, y or longitude, height, text.
class CoordLibTable {
public:
    static constexpr int kTextColumns = 4;
    using Row = std::array<CString, kTextColumns>;

    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    bool IsDataRow(int row) const { return row >= 1 && row <= GetRowCount(); }
    // Column 1 to 4 of a data row; empty outside the table.
    CString GetText(int row, int column) const;
    void SetText(int row, int column, const CString& text);
    Row GetRow(int row) const;
    void SetRow(int row, const Row& texts);

    void AppendRow(const Row& texts = Row());
    // Inserted above the given row, or appended when it lies beyond the last data row.
    void InsertRow(int row, const Row& texts);
    // Each false (nothing changed) when the row has no place to go.
    bool DeleteRow(int row);
    bool MoveUp(int row);
    bool MoveDown(int row);
    void Clear() { m_rows.clear(); }

    // The mode switch: every row's grid x, y, h to WGS-84 latitude, longitude (angle texts with
    // signs) and height "%.2f", or back ("%.4f", height "%.2f"), with the project's conversions.
    void ToLatLon();
    void ToGrid();

    // The library file: four 16-bit counts and the cell texts row by row; nothing at all for a
    // table without rows. Load appends the stored rows one by one, so a file that ends early
    // leaves the rows read before the archive's end-of-file error.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    // Comma-separated text: a text file ends its lines in CR CR LF, a csv file in CR LF.
    // FALSE when the file cannot be created or opened (the table is then untouched). Importing
    // a text file first empties the table; a csv file appends.
    BOOL ExportText(const CString& path, bool csv) const;
    BOOL ImportText(const CString& path, bool csv);
    // A line cut at its first three commas; the rest (commas kept) is the text column.
    static Row SplitImportLine(const CString& line);

private:
    std::vector<Row> m_rows;
};

// The azimuth-distance point: from data row start, the azimuth in decimal degrees and the
// distance, inserted above result row (appended beyond the last) with the start's height and
// text. 0 when the rows do not allow it; else the new row.
int CalculateLibraryPoint(CoordLibTable& table, int start, double azimuthDegrees, double distance, int result);
// Copies a data row's texts to a new row inserted at target (appended beyond the last); false
// for a target below 1 or the row itself.
bool CopyLibraryPoint(CoordLibTable& table, int row, int target);
// Adds the differences to columns 1 to 3 ("%.4f").
bool CorrectLibraryPoint(CoordLibTable& table, int row, double dx, double dy, double dh);

// The points of a library file for the coordinate mapping: x, y, h of the first three cells,
// the fourth the text; number = rows - fixed rows as stored. Throws as the archive does.
void LoadLibUnits(CArchive& ar, CLibUnitArray& points, int& number);
