/*
 * Moves correction tables and shift texts between a parameter file's sections and memory through
 * the Windows profile-string calls. A table is stored as a row count under "Par000" and one
 * "key:correction" text per numbered key. The editing functions keep both halves as text, while
 * LoadCorrectionTable turns them into the numbers that LookupCorrection searches.
 */
#include "PostProcessParamFile.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Size in characters including the terminating null, so a longer value is cut to 259.
constexpr DWORD kValueBuffer = 260;

CString ReadValue(const char* parFile, const char* section, const char* key, const char* def) {
    char buffer[kValueBuffer];
    GetPrivateProfileString(section, key, def, buffer, kValueBuffer, parFile);
    return CString(buffer);
}

// Three digits at least, zero-filled: 7 gives "Par007". Reader and writer must both build their
// keys here to find the same rows.
CString RowKey(int k) {
    CString key;
    key.Format("Par%.3d", k);
    return key;
}

}  // namespace

std::vector<CorrectionRow> DefaultCorrectionRows(BOOL waterline) {
    std::vector<CorrectionRow> rows;
    for (int i = 1; i <= 5; ++i) {
        CorrectionRow r;
        r.key.Format("%d", 5 * i - 5);
        // The third row has key 10 and correction 1.00 for the waterline table, 3.00 for the
        // other.
        if (i == 1)
            r.correction = "0.00";
        else
            r.correction.Format("%.2f", waterline ? (i - 1) * 0.5 : static_cast<double>(i));
        rows.push_back(r);
    }
    return rows;
}

CorrectionRow SplitCorrectionValue(const CString& value) {
    CorrectionRow r;
    // Without a colon the position is -1: Left gets 0 and Mid starts at 0, so the whole text
    // becomes the correction.
    int colon = value.Find(':');
    r.key = value.Left(std::max(colon, 0));
    r.correction = value.Mid(colon + 1);
    return r;
}

BOOL ReadCorrectionRows(const char* parFile, const char* section, std::vector<CorrectionRow>& rows) {
    if (!PathFileExists(parFile)) return FALSE;
    rows.clear();
    // A missing or non-numeric count reads as 0 and leaves the rows empty. A counted row whose key
    // is missing reads "0", giving an empty key and correction "0".
    int n = std::atoi(ReadValue(parFile, section, "Par000", "0"));
    for (int k = 1; k <= n; ++k) rows.push_back(SplitCorrectionValue(ReadValue(parFile, section, RowKey(k), "0")));
    return TRUE;
}

BOOL WriteCorrectionRows(const char* parFile, const char* section, const std::vector<CorrectionRow>& rows) {
    if (!PathFileExists(parFile)) return FALSE;
    CString count;
    count.Format("%.3d", static_cast<int>(rows.size()));
    BOOL ok = WritePrivateProfileString(section, "Par000", count, parFile);
    for (size_t i = 0; i < rows.size(); ++i)
        ok = WritePrivateProfileString(section, RowKey(static_cast<int>(i) + 1), rows[i].key + ":" + rows[i].correction,
                                       parFile) && ok;
    return ok;
}

void SortCorrectionRows(std::vector<CorrectionRow>& rows) {
    std::stable_sort(rows.begin(), rows.end(), [](const CorrectionRow& a, const CorrectionRow& b) {
        return std::atof(a.key) < std::atof(b.key);
    });
}

std::vector<CParam> LoadCorrectionTable(const char* section, const char* parFile) {
    std::vector<CParam> table;
    int n = std::atoi(ReadValue(parFile, section, "Par000", "0"));
    for (int k = 1; k <= n; ++k) {
        CorrectionRow row = SplitCorrectionValue(ReadValue(parFile, section, RowKey(k), "0"));
        CParam p;
        p.nIndex = static_cast<short>(k - 1);
        p.dKey = std::atof(row.key);
        p.dCorrection = std::atof(row.correction);
        table.push_back(p);
    }
    return table;
}

// Steps from row to row without interpolating: with keys 0, 5 and 10, a value of 3 takes the row
// of 5, and 12 takes the row of 10. The first match in table order wins, so the keys must ascend
// for it to be the nearest one above.
double LookupCorrection(const std::vector<CParam>& table, double value) {
    if (table.empty()) return 0.0;
    for (const CParam& p : table)
        if (p.dKey >= value) return p.dCorrection;
    return table.back().dCorrection;
}

const char* ShiftSection(int kind) {
    switch (kind) {
        case ShiftPosition: return "PosFile Param";
        case ShiftDepth: return "DepFile Param";
        default: return "ZsmFile Param";
    }
}

BOOL LoadShifts(const char* parFile, int kind, ShiftTexts& shifts) {
    if (!PathFileExists(parFile)) return FALSE;
    const char* section = ShiftSection(kind);
    shifts.deltaX = ReadValue(parFile, section, "DeltaX", "0.00");
    shifts.deltaY = ReadValue(parFile, section, "DeltaY", "0.00");
    // A kind without this key leaves the caller's text untouched.
    if (kind != ShiftSample) shifts.deltaH = ReadValue(parFile, section, "DeltaH", "0.00");
    if (kind == ShiftDepth) shifts.deltaS = ReadValue(parFile, section, "DeltaS", "0.00");
    return TRUE;
}

BOOL SaveShifts(const char* parFile, int kind, const ShiftTexts& shifts) {
    if (!PathFileExists(parFile)) return FALSE;
    const char* section = ShiftSection(kind);
    BOOL ok = WritePrivateProfileString(section, "DeltaX", shifts.deltaX, parFile);
    // Each write runs even after an earlier one failed; the result is TRUE only when all
    // succeeded.
    ok = WritePrivateProfileString(section, "DeltaY", shifts.deltaY, parFile) && ok;
    if (kind != ShiftSample) ok = WritePrivateProfileString(section, "DeltaH", shifts.deltaH, parFile) && ok;
    if (kind == ShiftDepth) ok = WritePrivateProfileString(section, "DeltaS", shifts.deltaS, parFile) && ok;
    return ok;
}
