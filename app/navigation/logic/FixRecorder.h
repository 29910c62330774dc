// The fix recorder's logic without windows: when a fix is due (by time, by distance or by the
// Space key), the fix line of a record file, the record files' names, and writing one line so
// that it reaches the operating system at once.
//
// The fix line ("N" number, "D" date, "T" time, "B" latitude and "L" longitude in hundredths of
// an arc-second, "S" depth below the datum plane, "E" whether that depth is a sounding of the fix's
// moment (DepthRowMark.h), "H" water-surface height) is read back by the post-processing tools;
// southern and western angles keep their minus sign.
#pragma once

#include "DepthRowMark.h"
#include "PlatformCore.h"

#include <functional>

// Record rules (g_nRecType).
constexpr int kRecByTime = 0;
constexpr int kRecByDistance = 1;
constexpr int kRecByKey = 2;

class FixRule {
public:
    // Whole seconds of a clock that only moves forward; tests replace it.
    std::function<long long()> m_fnSeconds;

    FixRule();

    // Whether the rule lets a fix be recorded now with the ship at (x, y). The time and distance
    // rules remember the last fix they let through (the first call of each starts the memory);
    // the key rule needs recording on (recordState 1) and a pending key press, which it clears.
    BOOL Fires(int recType, int recTime, double recDis, double x, double y, int recordState, int& manualFix);

private:
    bool m_bHaveTime = false;
    long long m_nLastTime = 0;
    bool m_bHavePosition = false;
    double m_dLastX = 0.0, m_dLastY = 0.0;
};

// One fix line for a depth channel from the live state (g_nFixNumber, g_strDate, g_strTime,
// g_strLatitude, g_strLongitude, g_dSurfaceH, the depth datum of g_ReviseParams), ending in "\n";
// the mark's text goes into "E".
void MakeRecordLine(double depth, CString& line, DepthMark mark = DepthMark::Sounded);

// An automatic line name: the prefix, the number and the postfix.
CString AutoLineName(const CString& head, int number, const CString& tail);

// A line name made fit for a file name: folder separators, characters that file systems reserve
// and control characters become "_".
CString MakeSafeLineName(const CString& name);

// The record files of a line started at timeStamp in folder: "<line>-<stamp>.dep", or the
// "H.dep" and "L.dep" pair for a dual-frequency sounder (low stays empty otherwise).
void MakeRecordFileNames(CString folder, const CString& lineName, const CString& timeStamp, BOOL dualFreq,
                         CString& high, CString& low);

// The same names made unused: when a file of the set exists already (a second start within the
// same second under the same line name), "_2", "_3", ... is put before the ending, counting on
// until no file of the set exists, so that no recorded line is emptied by a new start.
void MakeUnusedRecordFileNames(CString folder, const CString& lineName, const CString& timeStamp, BOOL dualFreq,
                               CString& high, CString& low);

// Writes one line to an open record file, line feeds as carriage return and line feed, and hands
// it to the operating system before returning. FALSE when the file is not open or the write fails.
BOOL WriteRecordLine(CFile& file, const CString& line);
