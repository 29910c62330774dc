// Tide correction of depth-sample files: the readings of the chosen tide stations, the readings
// whose interval holds a fix's time, one level from them, and the copy of a sample file with that
// level as its last field.
#pragma once

#include "PostFileLines.h"

#include <vector>

// One station reading in memory.
struct TideData {
    int nDate = 0;        // YYYYMMDD
    int nTime = 0;        // minutes of the day
    int nInterval = 0;    // minutes the reading covers backwards from its time
    double dLevel = 0.0;  // metres
    double dX = 0.0;      // the station's grid position
    double dY = 0.0;
};

// The level that stands for "no reading covers the fix".
constexpr double kNoTide = 1e21;
// The level of a reading that cannot be read (NaN), and SelectReadings' answer when such a reading
// covers the fix: the fix is left as it is rather than given a level that no reading holds.
bool IsUnreadableTide(double level);

// "YYYY-MM-DD" (station files) and "MM-DD-YYYY" (sample files) as the number YYYYMMDD.
int DateYmdToNumber(const CString& text);
int DateMdyToNumber(const CString& text);
// Minutes of the day of a sample time "hh:mm:ss" (seconds ignored).
int TimeToMinutes(const CString& text);

// Appends the readings of one station file. Each reading covers the time since the previous
// reading of its date in the file (the first of a date covers the day from 00:00). Readings that
// stand before the file's "X,Y" line take that position too; a file without one (or with one that
// is no pair of numbers) gives readings without a position (NaN). A reading is read as the editor
// writes it: a date "YYYY-MM-DD", a time "hh:mm" up to 24:00 and a level from -1000 to 1000 m;
// one that is not keeps its place with an unreadable level, and so does the next reading after
// one whose date or time cannot be read (its interval may hold that reading's time). FALSE when
// the file cannot be read.
BOOL LoadStationFile(const char* path, std::vector<TideData>& readings);

// The readings of the date whose interval holds the time, in list order; kNoTide without any, an
// unreadable level (IsUnreadableTide) when one of them cannot be read. One station: the level of
// the last one; several: CombineTideLevels.
double SelectReadings(const std::vector<TideData>& readings, int date, int time, double x, double y,
                      BOOL singleStation);
// Mean of the levels weighted by the inverse square of each station's distance to the fix.
// Stations at the fix, or without a position, are left out of the weighting; when every reading
// is left out, the plain mean of their levels.
double CombineTideLevels(const std::vector<TideData>& selected, double x, double y);

// What a tide correction did: FileOutcome's lines written and fixes given a level (changed), and
// the fixes left as they were because a reading that covers them cannot be read.
struct TideOutcome : postfile::FileOutcome {
    int unreadable = 0;
};

// The sample file copied to the output with the tide level in field 6 ("%.2f") where a level
// between -1000 and 1000 was found; progress from base to base + 100 by input position. The input
// is never overwritten (SameFile). The outcome counts the fixes that were given a level and those
// left alone for an unreadable reading.
TideOutcome ProcessTideFile(const char* input, const char* output, const std::vector<TideData>& readings,
                                      BOOL singleStation, int progressBase = 0,
                                      const postfile::Progress& progress = nullptr);
