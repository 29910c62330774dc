// The batch depth corrections of depth-sample files (sequence, date, time, grid X, grid Y, depth,
// height): the echo-sounder deviation by depth and the dynamic waterline by the boat's speed, with
// the tables of the parameter file.
#pragma once

#include "PostFileLines.h"
#include "PostProcessParamFile.h"

// Every line of the input written to the output with its depth plus the deviation table's
// correction for that depth ("%.2f"). The input is never overwritten: an output that names the
// input file is not written (SameFile). The outcome counts the fix lines corrected.
postfile::FileOutcome ApplySounderDeviation(CString input, CString output, CString parFile);
// The same with the waterline table's correction for the speed (knots, as the table's key column
// says, truncated to a whole number) from the previous line to this one; the first line, and a line after an empty
// line, is copied unchanged. Two fixes of the same time take the previous pair's speed, or no
// correction when there is none.
postfile::FileOutcome ApplyDynamicWaterline(CString input, CString output, CString parFile);

// One sample line rebuilt from its fields 0 to 6 with the given depth.
CString RebuildSampleLine(const CString& line, double depth);
// Seconds of the day of an "hh:mm:ss" text, read as an angle text (degrees as hours).
double SampleTimeSeconds(const CString& text);
