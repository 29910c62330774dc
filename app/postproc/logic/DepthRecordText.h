// Texts of the survey's fix lines ("N" number, "D" date, "T" time, "B" latitude, "L" longitude,
// "S" depth, "E" error, "H" height, each field led by its letter): the depth editor's split and
// join, the printout's cut and the system-error shift.
#pragma once

#include "DepthRowMark.h"
#include "PlatformCore.h"

constexpr int kDepthFieldCount = 8;
// The letters in the order of the line.
extern const char kDepthFieldLetters[kDepthFieldCount + 1];

// The editor's reading of a line: FALSE for a line that does not begin with "N". Each field runs
// from its letter to the next field's letter, searched after the previous one; a missing letter
// leaves its field empty and the next search starts at the same place; the last field is the rest.
BOOL SplitDepthFileLine(const CString& line, CString fields[kDepthFieldCount]);
// "N" + field 0 + "D" + field 1 + ... + "H" + field 7.
CString JoinDepthFileFields(const CString fields[kDepthFieldCount]);

// A time of day as the fix lines and positioning files hold it: "hh:mm:ss", two digits each,
// from 00:00:00 to 23:59:59.
bool IsTimeOfDayText(const CString& text);
// A date as the fix lines hold it: "mm-dd-yyyy", a day that exists.
bool IsMonthDayYearText(const CString& text);

// The printout's reading: the trimmed line cut at the first occurrence of each letter, each part
// trimmed; a part whose letters are missing is empty, except that a line without "H" gives itself
// whole as the last part.
void CutDepthLineForPrint(const CString& line, CString parts[kDepthFieldCount]);

// The mark of a fix line's "E" field (DepthRowMark.h): the text from the first "E" to the "H" after
// it; 0 for a line without them.
DepthMark DepthLineMark(const CString& line);

// TRUE for a line that carries every letter the shift reads (B, L, S, E and H).
BOOL IsShiftableDepthLine(const CString& line);
// The system-error shift of a fix line: latitude and longitude (whole hundredths of an arc-second,
// rounded to the nearest) by dN and dE, depth by dS and height by dH (in the record's three
// decimals, or more when the field has more); a field whose shift is 0 and the fields before "B"
// keep their text. A line that lacks one of the letters B, L, S, E, H is not a fix line and comes
// back unchanged.
CString ShiftDepthLine(const CString& line, double dN, double dE, double dH, double dS);
