// Tide station files (".tid"): a line "X,Y" with the station's grid position, then one reading a
// line: date "YYYY-MM-DD", time "hh:mm" and the water level in metres. The station's name is the
// file's title. Also the times of the tide editor ("hh:mm" texts, minutes of the day).
#pragma once

#include "PlatformCore.h"

#include <vector>

// Minutes of a five-character "hh:mm" text; -1 for a text of another length.
int TimeTextToMinutes(const CString& text);
// A time of day as the editor takes it: exactly "hh:mm", minutes 0..59, from 00:00 to 24:00;
// false for anything else.
bool ReadTimeOfDay(const CString& text, int& minutes);
// A reading's date as the editor writes it: exactly "YYYY-MM-DD", a day that exists; the number
// YYYYMMDD. False for anything else.
bool ReadTideDate(const CString& text, int& yyyymmdd);
// "%.2d:%.2d" of the minutes' hours and minutes.
CString FormatMinutes(int minutes);
// The time text that marks a time past 24:00.
extern const char kTideTimeError[];
// The time plus the interval; kTideTimeError past 24:00 (24:00 itself is a time).
CString AdvanceTideTime(const CString& current, int interval);
// The time minus the interval when more than the interval; kTideTimeError otherwise.
CString RetreatTideTime(const CString& current, int interval);
// The batch add of readings from the current time: every time from it in steps of the interval
// until the first time not before the end time, stopping at kTideTimeError. The next current
// time is left in current. An interval below 1 adds nothing (it would never reach the end).
std::vector<CString> BatchTideTimes(CString& current, const CString& endTime, int interval);

// One reading's texts as the editor holds them.
struct TideReadingText {
    CString date;
    CString time;
    CString level;
};

struct TideStationFile {
    CString x;
    CString y;
    std::vector<TideReadingText> readings;

    // Any line of exactly two comma fields sets X and Y (the last one counts); every other
    // non-empty line is a reading split at its first two commas. FALSE when the file cannot be read.
    BOOL Load(const char* path);
    // "X,Y" then one line per reading. FALSE when the file cannot be written.
    BOOL Save(const char* path) const;
};
