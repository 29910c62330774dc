/*
 * Converts between GPS week and seconds, Modified Julian Date with a day fraction, year with day
 * of year, and calendar date. The day number is the hub: the longer conversions chain the short
 * ones through it and keep no state between calls. Every fourth year counts as a leap year, which
 * matches the Gregorian calendar from 1901 to 2099. No leap seconds are applied, so times stay on
 * the scale they came in.
 */
#include "GpsTime.h"

#include "CurrentSystem.h"

#include <cmath>

namespace {
// 6 January 1980, day 0 of GPS week 0.
const int kGpsEpochMjd = 44244;
const int kCalendarStartMjd = 15385;  // 1 January 1901
const int kDaysPer4Years = 1461;
const double kSecondsPerDay = 86400.0;

// Days elapsed before each month, common year first, then leap year. The 13th column holds the
// year's length, so the entry after December can be read.
const int kDaysBeforeMonth[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

int Whole(double v) {
    // Truncation toward zero, kept inside the int range for absurd inputs.
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(v);
}

const int* Row(int year) { return kDaysBeforeMonth[year % 4 == 0 ? 1 : 0]; }

// Peels off hours, then minutes, and leaves the remainder as seconds: 0.52 gives 12 h, 28 min and
// about 48 s. Expects a fraction from 0 up to but not including 1.
void FractionToClock(double fmjd, int* hour, int* minute, double* sec) {
    int h = Whole(fmjd * 24.0);
    int m = Whole(fmjd * 1440.0 - 60.0 * h);
    *hour = h;
    *minute = m;
    *sec = fmjd * 86400.0 - 3600.0 * h - 60.0 * m;
}
}  // namespace

void gps_to_mjd(int week, double sow, int* mjd, double* fmjd) {
    *mjd = Whole(7.0 * week + sow / kSecondsPerDay + kGpsEpochMjd);
    *fmjd = std::fmod(sow, kSecondsPerDay) / kSecondsPerDay;
}

void mjd_to_gps(int mjd, double fmjd, int* week, double* sow) {
    // Whole weeks since the epoch; the leftover days go into the seconds. Day 44252 with fraction
    // 0.5 gives week 1 and 129600 s.
    int w = (mjd - kGpsEpochMjd) / 7;
    *week = w;
    *sow = (mjd - kGpsEpochMjd - 7.0 * w + fmjd) * kSecondsPerDay;
}

void mjd_to_ydhms(int mjd, double fmjd, int* year, int* doy, int* hour, int* minute, double* sec) {
    int days = mjd - kCalendarStartMjd;
    int cycles = days / kDaysPer4Years;
    int rest = days - kDaysPer4Years * cycles;
    // The second term matters only on the last day of a four-year cycle. There rest is 1460 and
    // rest / 365 is 4, so subtracting 1 keeps the date in the leap year as day 366.
    int extra = rest / 365 - rest / 1460;
    *year = 1901 + 4 * cycles + extra;
    *doy = rest - 365 * extra + 1;
    FractionToClock(fmjd, hour, minute, sec);
}

void ydhms_to_mjd(int year, int doy, int hour, int minute, double sec, int* mjd, double* fmjd) {
    // Counting from 1901 puts the leap year last in each cycle, so y % 4 common years precede the
    // current one. The constant 15384 is one below the calendar start because doy begins at 1:
    // 1980, day 6 gives 27759 + 1095 + 6 + 15384 = 44244.
    int y = year - 1901;
    *mjd = kDaysPer4Years * (y / 4) + 365 * (y % 4) + doy + 15384;
    *fmjd = ((sec * 0.016666666666666666 + minute) * 0.016666666666666666 + hour) * 0.041666666666666664;
}

void yday_to_mday(int year, int doy, int* month, int* day) {
    const int* row = Row(year);
    // Zero-based month estimate, either right or one too low for days 1 to 366; the table
    // comparison below corrects it. Day 60 gives 1: in a common year 60 > 59 moves it on to 1
    // March, in a leap year it stays at 29 February.
    int guess = Whole(doy * 0.032);
    // Day numbers outside a year would index past the table.
    if (guess < 0) guess = 0;
    if (guess > 11) guess = 11;
    int more = doy > row[guess + 1] ? 1 : 0;
    // Keeps a day past the year's end in December instead of producing month 13.
    if (guess + more > 11) more = 0;
    *month = guess + more + 1;
    *day = doy - row[guess + more];
}

void mday_to_yday(int year, int month, int day, int* doy) {
    int column = month - 1;
    if (column < 0) column = 0;
    // Month 13 is accepted and lands in January of the next year once the result goes through
    // ydhms_to_mjd; later months are treated the same.
    if (column > 12) column = 12;
    *doy = Row(year)[column] + day;
}

void mjd_to_ymdhms(int mjd, double fmjd, int* year, int* month, int* day, int* hour, int* minute, double* sec) {
    int doy = 0;
    mjd_to_ydhms(mjd, fmjd, year, &doy, hour, minute, sec);
    // Must follow mjd_to_ydhms, which fills in the year that selects the leap or common table row.
    yday_to_mday(*year, doy, month, day);
}

void ymdhms_to_mjd(int year, int month, int day, int hour, int minute, double sec, int* mjd, double* fmjd) {
    int doy = 0;
    mday_to_yday(year, month, day, &doy);
    ydhms_to_mjd(year, doy, hour, minute, sec, mjd, fmjd);
}

void gps_to_ydhms(int week, double sow, int* year, int* doy, int* hour, int* minute, double* sec) {
    // The day number comes from the whole seconds; the fraction keeps the full seconds.
    int whole = Whole(sow);
    int mjd = 7 * week + whole / 86400 + kGpsEpochMjd;
    double fmjd = std::fmod(sow, kSecondsPerDay) / kSecondsPerDay;
    mjd_to_ydhms(mjd, fmjd, year, doy, hour, minute, sec);
}

void ydhms_to_gps(int year, int doy, int hour, int minute, double sec, int* week, double* sow) {
    int mjd = 0;
    double fmjd = 0;
    ydhms_to_mjd(year, doy, hour, minute, sec, &mjd, &fmjd);
    mjd_to_gps(mjd, fmjd, week, sow);
}

void gps_to_ymdhms(int week, double sow, int* year, int* month, int* day, int* hour, int* minute, double* sec) {
    int mjd = 0;
    double fmjd = 0;
    gps_to_mjd(week, sow, &mjd, &fmjd);
    mjd_to_ymdhms(mjd, fmjd, year, month, day, hour, minute, sec);
}

void ymdhms_to_gps(int year, int month, int day, int hour, int minute, double sec, int* week, double* sow) {
    int mjd = 0;
    double fmjd = 0;
    ymdhms_to_mjd(year, month, day, hour, minute, sec, &mjd, &fmjd);
    mjd_to_gps(mjd, fmjd, week, sow);
}

CString strGPSTime(USHORT week, ULONG milliseconds) {
    // The integer division drops the milliseconds. A sum beyond the week's end needs no handling,
    // since gps_to_mjd carries the extra days into the date.
    double seconds = static_cast<double>(milliseconds / 1000) + static_cast<double>(lngGetTimeZoneSec());
    int gpsWeek = week;
    // West of Greenwich early in a week the sum falls before the week began: borrow a week.
    while (seconds < 0 && gpsWeek > 0) {
        // With 3600 s in week 2000 and an offset of -18000 s, the sum of -14400 becomes 590400 s
        // in week 1999.
        seconds += 604800.0;
        --gpsWeek;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double sec = 0;
    gps_to_ymdhms(gpsWeek, seconds, &year, &month, &day, &hour, &minute, &sec);
    CString text;
    // The seconds are rounded to a whole number for display, which hides small errors left by the
    // day fraction.
    text.Format("%4d-%02d-%02d:%02d:%02d:%02.f", year, month, day, hour, minute, sec);
    return text;
}
