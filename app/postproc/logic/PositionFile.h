// The positioning file: a header line naming task, date and survey line, then point lines of nine
// comma fields. Reading, the editor's line operations and the system-error shift of a point line.
#pragma once

#include "PlatformCore.h"
#include "PostFileLines.h"

#include <vector>

// Line 1 of a positioning file.
struct PositionFileHeader {
    CString task;     // field 0
    CString date;     // field 1, not interpreted
    CString line;     // field 2, survey line name
    CString swNorth;  // field 3
    CString swEast;   // field 4
    static PositionFileHeader FromLine(const CString& text);
};

// A point line: exactly nine comma fields.
struct PositionFileRecord {
    enum Field { Number = 0, Time = 1, North = 2, East = 3, Label = 6, Height = 8 };
    static constexpr int kFieldCount = 9;
    CString fields[kFieldCount];
    // FALSE (and nothing read) when the line has another number of fields.
    static BOOL FromLine(const CString& text, PositionFileRecord& record);
    CString ToLine() const;
};

// The point number of a line replaced: the text up to the first comma becomes the number; a line
// without a comma becomes the number alone.
CString ReplacePointNumber(const CString& line, const CString& number);
// Field 1 (the time) replaced, every other field as it was. A line without a field 1 stays as it
// is, so typing a time never invents fields.
CString ReplaceTimeField(const CString& line, const CString& time);

// The system-error shift of one line behind the header: FALSE when the line is dropped (not nine
// fields); a line whose northing and easting are both angle texts is kept as it is.
BOOL ShiftPositionLine(const CString& line, double dN, double dE, double dH, CString& shifted);

// Every line of an open positioning file, the header included, in file order, with the editor's
// operations on them. Identical lines are told apart by position: the operations act on the last
// one in file order.
class PositionFileLines {
public:
    // FALSE when the file cannot be opened or is empty; the lines are then left empty.
    BOOL Load(const char* path);
    // Every line followed by CR LF.
    postfile::TextWriter Text() const;
    void RemoveAll() { m_lines.clear(); }

    const std::vector<CString>& Lines() const { return m_lines; }
    int GetCount() const { return static_cast<int>(m_lines.size()); }
    BOOL HasHeader() const { return !m_lines.empty(); }
    CString Header() const { return m_lines.empty() ? CString() : m_lines.front(); }
    // The lines the editor lists: every line not byte-for-byte equal to the header.
    std::vector<CString> ListedLines() const;

    BOOL ReplaceLast(const CString& oldText, const CString& newText);
    BOOL RemoveLast(const CString& text);
    BOOL InsertCopyAfterLast(const CString& text);

private:
    int LastIndexOf(const CString& text) const;
    std::vector<CString> m_lines;
};
