/*
 * Converts section lines between comma text and rows of nine columns, and finds unused serial
 * numbers. Reading splits each line by peeling off one column at a time; writing joins the columns
 * again and commits the whole file at once.
 */
#include "SectionLineFile.h"

#include "PostFileLines.h"

#include <cstdlib>

namespace {

// The text before the first comma, or the empty text when there is none.
CString BeforeComma(const CString& text) {
    int comma = text.Find(',');
    return comma < 0 ? CString() : text.Left(comma);
}

// Drops the text up to and including the first comma; nothing when there is none.
CString AfterComma(const CString& text) {
    int comma = text.Find(',');
    return comma < 0 ? text : text.Mid(comma + 1);
}

}  // namespace

SectionLineRow SplitSectionLine(const CString& line) {
    SectionLineRow row;
    CString rest = line;
    row[0] = BeforeComma(rest);
    // Once the commas run out, the remaining text stays in rest and ends up in the last column:
    // "a,b" gives "a" in the first, "b" in the ninth and empty columns between, and is joined
    // again as "a,,,,,,,,b".
    for (int column = 1; column < kSectionLineFields - 1; ++column) {
        rest = AfterComma(rest);
        row[column] = BeforeComma(rest);
    }
    row[kSectionLineFields - 1] = AfterComma(rest);
    return row;
}

CString JoinSectionLine(const SectionLineRow& row) {
    CString line = row[0];
    for (int column = 1; column < kSectionLineFields; ++column) line += "," + row[column];
    return line;
}

BOOL ReadSectionLineRows(const char* path, std::vector<SectionLineRow>& rows) {
    CStdioFile in;
    if (!in.Open(path, CFile::modeRead | CFile::typeText)) return FALSE;
    CString line;
    while (in.ReadString(line)) {
        line.TrimRight('\r');
        // Rows already in the vector stay, so a caller who wants only this file must clear it
        // first.
        rows.push_back(SplitSectionLine(line));
    }
    return TRUE;
}

BOOL WriteSectionLineRows(const char* path, const std::vector<SectionLineRow>& rows) {
    postfile::TextWriter out;
    for (const SectionLineRow& row : rows) out.WriteLine(JoinSectionLine(row));
    return out.Commit(path);
}

int FindFreeSerial(const std::vector<CString>& serials) {
    constexpr int kLimit = 1000000;
    std::vector<bool> taken(kLimit, false);
    for (const CString& text : serials) {
        int serial = std::atoi(text);
        // Texts without a leading number read as 0 and are ignored with everything else out of
        // range; "1", "2" and "4" give 3.
        if (serial >= 1 && serial < kLimit) taken[static_cast<size_t>(serial)] = true;
    }
    for (int serial = 1; serial < kLimit; ++serial)
        if (!taken[static_cast<size_t>(serial)]) return serial;
    return -1;
}
