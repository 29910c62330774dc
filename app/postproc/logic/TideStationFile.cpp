/*
 * Turns tide station files into lists of text readings and back, and does the clock arithmetic
 * that fills such lists. Times travel as "hh:mm" texts and become minutes of the day just for the
 * sums, so an error text can stand in the same place as a time. The batch function chains the
 * advance function, carrying the caller's current time from one call to the next. Loading and
 * saving pass the texts through unchecked; the two strict readers are there for a caller to apply.
 */
#include "TideStationFile.h"

#include "CommaField.h"
#include "PostFileLines.h"

#include <cctype>
#include <cstdlib>

// This is five characters long too, so TimeTextToMinutes would read it as 0, not -1: compare with
// it before converting.
const char kTideTimeError[] = "ERROR";

int TimeTextToMinutes(const CString& text) {
    if (text.GetLength() != 5) return -1;
    return std::atoi(text.Left(2)) * 60 + std::atoi(text.Right(2));
}

bool ReadTimeOfDay(const CString& text, int& minutes) {
    if (text.GetLength() != 5 || text[2] != ':') return false;
    for (int i : {0, 1, 3, 4})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    int h = (text[0] - '0') * 10 + (text[1] - '0');
    int m = (text[3] - '0') * 10 + (text[4] - '0');
    // The sum caps the hours as well: 24:00 gives 1440 and passes, 24:01 gives 1441 and fails.
    if (m > 59 || h * 60 + m > 1440) return false;
    minutes = h * 60 + m;
    return true;
}

bool ReadTideDate(const CString& text, int& yyyymmdd) {
    if (text.GetLength() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8}, widths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = starts[p]; i < starts[p] + widths[p]; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    const int year = parts[0], month = parts[1], day = parts[2];
    static const int days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested before it indexes the table. February's 29 there is cut to 28 outside
    // leap years: 2000 has the 29th, 1900 does not.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > (month == 2 && !leap ? 28 : days[month - 1]))
        return false;
    yyyymmdd = year * 10000 + month * 100 + day;
    return true;
}

CString FormatMinutes(int minutes) {
    CString s;
    s.Format("%.2d:%.2d", minutes / 60, minutes % 60);
    return s;
}

CString AdvanceTideTime(const CString& current, int interval) {
    if (current == kTideTimeError) return current;
    int m = TimeTextToMinutes(current) + interval;
    return m > 1440 ? CString(kTideTimeError) : FormatMinutes(m);
}

CString RetreatTideTime(const CString& current, int interval) {
    if (current == kTideTimeError) return current;
    int m = TimeTextToMinutes(current);
    // An exact hit on midnight counts as an error: 00:10 less 10 is kTideTimeError, not "00:00".
    return m > interval ? FormatMinutes(m - interval) : CString(kTideTimeError);
}

std::vector<CString> BatchTideTimes(CString& current, const CString& endTime, int interval) {
    std::vector<CString> times;
    if (interval < 1) return times;
    int end = TimeTextToMinutes(endTime);
    int e = 0;
    // e lags one step behind current, so the first time at or past the end is still added: 08:00
    // to 08:25 by 10 gives 08:00, 08:10, 08:20 and 08:30, and leaves 08:40.
    while (current != kTideTimeError && e < end) {
        int f = TimeTextToMinutes(current);
        times.push_back(current);
        current = AdvanceTideTime(current, interval);
        e = f;
    }
    return times;
}

BOOL TideStationFile::Load(const char* path) {
    std::vector<CString> lines;
    if (!postfile::ReadTextLines(path, lines)) return FALSE;
    // Cleared after the read succeeded, so a failed load keeps the old readings.
    readings.clear();
    for (const CString& line : lines) {
        if (CountCommaFields(line) == 2) {
            x = GetCommaField(line, 0);
            y = GetCommaField(line, 1);
            continue;
        }
        if (line.IsEmpty()) continue;
        TideReadingText r;
        int first = line.Find(',');
        if (first < 0) {
            r.level = line;
        } else {
            int second = line.Find(',', first + 1);
            r.date = line.Left(first);
            if (second < 0) {
                r.time = line.Mid(first + 1);
            } else {
                r.time = line.Mid(first + 1, second - first - 1);
                // Further commas stay in the level.
                r.level = line.Mid(second + 1);
            }
        }
        readings.push_back(r);
    }
    return TRUE;
}

BOOL TideStationFile::Save(const char* path) const {
    postfile::TextWriter out;
    out.WriteLine(x + "," + y);
    for (const TideReadingText& r : readings) out.WriteLine(r.date + "," + r.time + "," + r.level);
    return out.Commit(path);
}
