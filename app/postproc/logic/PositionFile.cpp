/*
 * Takes apart and rebuilds the comma-separated lines of a position file and keeps a loaded file as
 * a list of lines. Edits find their line by its full text, not by an index, and all go through
 * LastIndexOf. They change only the list in memory; Text gives the result ready for writing.
 */
#include "PositionFile.h"

#include "CommaField.h"
#include "PostFileLines.h"

#include <cstdlib>

PositionFileHeader PositionFileHeader::FromLine(const CString& text) {
    PositionFileHeader h;
    h.task = GetCommaField(text, 0);
    h.date = GetCommaField(text, 1);
    h.line = GetCommaField(text, 2);
    h.swNorth = GetCommaField(text, 3);
    h.swEast = GetCommaField(text, 4);
    return h;
}

// The field count must match exactly; otherwise the record is left untouched.
BOOL PositionFileRecord::FromLine(const CString& text, PositionFileRecord& record) {
    if (CountCommaFields(text) != kFieldCount) return FALSE;
    for (int i = 0; i < kFieldCount; ++i) record.fields[i] = GetCommaField(text, i);
    return TRUE;
}

CString PositionFileRecord::ToLine() const {
    CString line = fields[0];
    for (int i = 1; i < kFieldCount; ++i) line += "," + fields[i];
    return line;
}

CString ReplacePointNumber(const CString& line, const CString& number) {
    int comma = line.Find(',');
    return comma < 0 ? number : number + line.Mid(comma);
}

CString ReplaceTimeField(const CString& line, const CString& time) {
    int first = line.Find(',');
    if (first < 0) return line;
    int second = line.Find(',', first + 1);
    // With only one comma the time is the last field, so nothing follows it.
    CString rest = second < 0 ? CString() : line.Mid(second);
    return line.Left(first + 1) + time + rest;
}

BOOL ShiftPositionLine(const CString& line, double dN, double dE, double dH, CString& shifted) {
    PositionFileRecord rec;
    if (!PositionFileRecord::FromLine(line, rec)) return FALSE;
    // Only when both fields hold a colon is the shift left out, height included; the result is
    // still TRUE. Otherwise the values are also reformatted: "100.5" shifted by 1.25 becomes
    // "101.7500".
    if (rec.fields[2].Find(':') < 0 || rec.fields[3].Find(':') < 0) {
        rec.fields[2].Format("%.4lf", std::atof(rec.fields[2]) + dN);
        rec.fields[3].Format("%.4lf", std::atof(rec.fields[3]) + dE);
        rec.fields[8].Format("%.2lf", std::atof(rec.fields[8]) + dH);
    }
    shifted = rec.ToLine();
    return TRUE;
}

BOOL PositionFileLines::Load(const char* path) {
    // Cleared first, so a failed load leaves the list empty; an empty file counts as a failure.
    m_lines.clear();
    std::vector<postfile::TextLine> read;
    ULONGLONG length = 0;
    if (!postfile::ReadTextLines(path, read, &length) || length == 0) return FALSE;
    for (auto& l : read) m_lines.push_back(l.text);
    return TRUE;
}

postfile::TextWriter PositionFileLines::Text() const {
    postfile::TextWriter out;
    for (const CString& l : m_lines) out.WriteLine(l);
    return out;
}

std::vector<CString> PositionFileLines::ListedLines() const {
    std::vector<CString> listed;
    if (m_lines.empty()) return listed;
    const CString& header = m_lines.front();
    // Every repetition of the header text is left out, not just the first line, so positions in
    // this list do not match those in m_lines.
    for (const CString& l : m_lines)
        if (l != header) listed.push_back(l);
    return listed;
}

// Among equal lines the one nearest the end is found; -1 when there is none.
int PositionFileLines::LastIndexOf(const CString& text) const {
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_lines[static_cast<size_t>(i)] == text) return i;
    return -1;
}

BOOL PositionFileLines::ReplaceLast(const CString& oldText, const CString& newText) {
    int i = LastIndexOf(oldText);
    if (i < 0) return FALSE;
    m_lines[static_cast<size_t>(i)] = newText;
    return TRUE;
}

BOOL PositionFileLines::RemoveLast(const CString& text) {
    int i = LastIndexOf(text);
    if (i < 0) return FALSE;
    m_lines.erase(m_lines.begin() + i);
    return TRUE;
}

BOOL PositionFileLines::InsertCopyAfterLast(const CString& text) {
    int i = LastIndexOf(text);
    if (i < 0) return FALSE;
    // The copy becomes the last match, so a following ReplaceLast with the same text changes the
    // copy and keeps the original.
    m_lines.insert(m_lines.begin() + i + 1, text);
    return TRUE;
}
