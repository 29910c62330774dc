// The post-processing parameter file ("Quorvane.par"): the echo-sounder deviation and
// dynamic-waterline tables as numbered "key:correction" rows, and the constant system-error
// shifts per file kind. Every reader and writer does nothing when the file does not exist.
#pragma once

#include "PlatformCore.h"

#include <vector>

constexpr const char kSounderTableSection[] = "SndFile Param";
constexpr const char kWaterlineTableSection[] = "WatFile Param";

// One table row as the user typed it.
struct CorrectionRow {
    CString key;         // a depth in metres, or a ship speed
    CString correction;  // metres
};

// The five rows a table page shows before anything is loaded: keys 0, 5, 10, 15, 20.
std::vector<CorrectionRow> DefaultCorrectionRows(BOOL waterline);
// "key:correction" split at the first ":"; without ":" the key is empty.
CorrectionRow SplitCorrectionValue(const CString& value);
// The rows of a section ("Par000" rows, "Par001"...); FALSE when the file does not exist.
BOOL ReadCorrectionRows(const char* parFile, const char* section, std::vector<CorrectionRow>& rows);
// "Par000" and "Par001" up to the count; longer earlier tables keep their extra keys unread.
BOOL WriteCorrectionRows(const char* parFile, const char* section, const std::vector<CorrectionRow>& rows);
// Ascending by the key read as a decimal number (a non-numeric key counts as 0); equal keys keep
// their order.
void SortCorrectionRows(std::vector<CorrectionRow>& rows);

// One row of a loaded correction table.
struct CParam {
    short nIndex = 0;
    double dKey = 0.0;
    double dCorrection = 0.0;
};
// The table of a section in parameter-file order (a missing file or section gives no row).
std::vector<CParam> LoadCorrectionTable(const char* section, const char* parFile);
// The correction of the first row whose key is not below the value, else of the last row;
// 0 for an empty table.
double LookupCorrection(const std::vector<CParam>& table, double value);

// ---------------------------------------------------------------- system-error shifts
// The file kinds of the shifts: 0 positioning, 1 depth record, 2 depth-sample files.
enum ShiftFileKind { ShiftPosition = 0, ShiftDepth = 1, ShiftSample = 2 };
struct ShiftTexts {
    CString deltaX = "0.0";
    CString deltaY = "0.0";
    CString deltaH = "0.0";
    CString deltaS = "0.0";
};
const char* ShiftSection(int kind);
// The kind's keys ("DeltaX", "DeltaY", and "DeltaH" / "DeltaS" as the kind has them); a missing
// key reads "0.00". FALSE (nothing read or written) when the file does not exist.
BOOL LoadShifts(const char* parFile, int kind, ShiftTexts& shifts);
BOOL SaveShifts(const char* parFile, int kind, const ShiftTexts& shifts);
