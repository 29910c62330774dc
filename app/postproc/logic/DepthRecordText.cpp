/*
 * Reads, checks and rewrites the text of fix lines, whose fields are led by letters instead of
 * being parted by commas. SplitDepthFileLine and JoinDepthFileFields work as a pair for editing,
 * while the printout cut and the shift find the letters in their own ways, so a damaged line can
 * read differently in each. ShiftDepthLine copies what it does not move and relies on
 * IsShiftableDepthLine before it uses any letter position.
 */
#include "DepthRecordText.h"

#include "DepthRowMark.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The order matters: the splitting loops take letter i + 1 as the end of field i.
const char kDepthFieldLetters[kDepthFieldCount + 1] = "NDTBLSEH";

namespace {

// Two-digit (or four-digit) numbers joined by the separator, nothing else.
bool ReadParts(const CString& text, char separator, const int widths[3], int parts[3]) {
    // Position in the text, moved over digits and separators alike; it must end exactly at the
    // text's length, so "12:05:09x" fails.
    int at = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && (at >= text.GetLength() || text[at++] != separator)) return false;
        int value = 0;
        for (int k = 0; k < widths[i]; ++k, ++at) {
            if (at >= text.GetLength() || text[at] < '0' || text[at] > '9') return false;
            value = value * 10 + (text[at] - '0');
        }
        parts[i] = value;
    }
    return at == text.GetLength();
}

}  // namespace

bool IsTimeOfDayText(const CString& text) {
    static const int widths[3] = {2, 2, 2};
    int p[3];
    return ReadParts(text, ':', widths, p) && p[0] < 24 && p[1] < 60 && p[2] < 60;
}

bool IsMonthDayYearText(const CString& text) {
    static const int widths[3] = {2, 2, 4};
    int p[3];
    // The ranges are tested only after ReadParts has filled p, and the month is known to be 1 to
    // 12 before it indexes the table of days.
    if (!ReadParts(text, '-', widths, p) || p[0] < 1 || p[0] > 12 || p[1] < 1 || p[2] < 1) return false;
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (p[2] % 4 == 0 && p[2] % 100 != 0) || p[2] % 400 == 0;
    // February has 29 in the table and drops to 28 outside leap years: 02-29-2000 passes,
    // 02-29-2023 does not.
    return p[1] <= (p[0] == 2 && !leap ? 28 : days[p[0] - 1]);
}

BOOL SplitDepthFileLine(const CString& line, CString fields[kDepthFieldCount]) {
    if (line.IsEmpty() || line[0] != 'N') return FALSE;
    int pos = 1;
    for (int i = 0; i < kDepthFieldCount - 1; ++i) {
        int at = line.Find(kDepthFieldLetters[i + 1], pos);
        if (at < 0) {
            // pos stays put, so the text passes to the next field: "N12T..." without a "D" gives
            // an empty field 0 and "12" in field 1.
            fields[i].Empty();
            continue;
        }
        fields[i] = line.Mid(pos, at - pos);
        pos = at + 1;
    }
    fields[kDepthFieldCount - 1] = line.Mid(pos);
    return TRUE;
}

// Writes all eight letters even when fields are empty, so a joined line can be split again.
CString JoinDepthFileFields(const CString fields[kDepthFieldCount]) {
    CString line;
    for (int i = 0; i < kDepthFieldCount; ++i) {
        line += kDepthFieldLetters[i];
        line += fields[i];
    }
    return line;
}

void CutDepthLineForPrint(const CString& line, CString parts[kDepthFieldCount]) {
    CString text = line;
    text.Trim();
    for (int i = 0; i < kDepthFieldCount - 1; ++i) {
        // Each search starts at the beginning of the line, unlike the split; a pair of letters out
        // of order gives an empty part.
        int a = text.Find(kDepthFieldLetters[i]);
        int b = text.Find(kDepthFieldLetters[i + 1]);
        parts[i] = (a >= 0 && b > a) ? text.Mid(a + 1, b - a - 1) : CString();
        parts[i].Trim();
    }
    int h = text.Find('H');
    parts[kDepthFieldCount - 1] = text.Mid(h + 1);
    parts[kDepthFieldCount - 1].Trim();
}

DepthMark DepthLineMark(const CString& line) {
    const int e = line.Find('E');
    if (e < 0) return DepthMark::Sounded;
    const int h = line.Find('H', e + 1);
    // Without an "H" the mark is read from all the text after "E".
    return DepthMarkOf(h < 0 ? line.Mid(e + 1) : line.Mid(e + 1, h - e - 1));
}

BOOL IsShiftableDepthLine(const CString& line) {
    for (char letter : {'B', 'L', 'S', 'E', 'H'})
        if (line.Find(letter) < 0) return FALSE;
    return TRUE;
}

namespace {

// Digits after the decimal point of a number's text.
int DecimalsOf(const CString& text) {
    const int dot = text.Find('.');
    int n = 0;
    if (dot >= 0)
        while (dot + 1 + n < text.GetLength() && text[dot + 1 + n] >= '0' && text[dot + 1 + n] <= '9') ++n;
    return n;
}

// A field moved by a shift; a shift of 0 leaves its text as it is. Latitude and longitude stay
// whole hundredths of an arc-second, rounded to the nearest (halves upwards, so that every fix of
// a file moves by the same amount whichever its hemisphere).
CString ShiftedWhole(const CString& text, double shift) {
    if (shift == 0.0) return text;
    CString out;
    // Adding 0.5 and taking the floor sends halves upwards: a shift of 0.5 turns 100 into 101 and
    // -100 into -99, both one up.
    out.Format("%lld", static_cast<long long>(std::floor(std::atof(text) + shift + 0.5)));
    return out;
}

// Depth and height keep the record's three decimals (more when the field had more).
CString ShiftedMetres(const CString& text, double shift) {
    if (shift == 0.0) return text;
    CString out;
    // With a shift of 0.1, "5.2" becomes "5.300" and "5.1234" becomes "5.2234".
    out.Format("%.*f", std::max(3, DecimalsOf(text)), std::atof(text) + shift);
    return out;
}

}  // namespace

// The cuts need the letters in the order B, L, S, E, H; the test before them covers only their
// presence.
CString ShiftDepthLine(const CString& line, double dN, double dE, double dH, double dS) {
    if (!IsShiftableDepthLine(line)) return line;
    int h = line.Find('H');
    int e = line.Find('E');
    int b = line.Find('B');
    int l = line.Find('L');
    int s = line.Find('S');
    CString out = line.Left(b + 1);
    out += ShiftedWhole(line.Mid(b + 1, l - b - 1), dN);
    out += "L" + ShiftedWhole(line.Mid(l + 1, s - l - 1), dE);
    out += "S" + ShiftedMetres(line.Mid(s + 1, e - s - 1), dS);
    // The "E" text is copied as it is, so the line keeps its mark after the shift.
    out += "E" + line.Mid(e + 1, h - e - 1);
    out += "H" + ShiftedMetres(line.Mid(h + 1), dH);
    return out;
}
