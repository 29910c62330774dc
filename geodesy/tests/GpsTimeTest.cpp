/*
 * Checks conversions between GPS week and second, modified Julian date, day of year and calendar
 * date, against known dates and by feeding one direction's result into its inverse. Results come
 * back through output pointers, so the locals declared at the top of a test are overwritten by
 * later calls. The text form also depends on the library's time zone setting, which outlives a
 * call, so its test changes it and puts it back.
 */
#include "CurrentSystem.h"
#include "GpsTime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(GpsTime, EpochAndCalendarSteps) {
    int y, mo, d, h, mi, doy;
    double s;
    gps_to_ymdhms(0, 0.0, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ(y, 1980);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 6);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(s, 0.0);
    gps_to_ydhms(0, 0.0, &y, &doy, &h, &mi, &s);
    EXPECT_EQ(doy, 6);

    // Day 60 tells the two kinds of year apart: 31 + 29 = 60 is 29 February in 2004, but January
    // and February 2003 take only 59 days, so day 60 is 1 March.
    struct Case { int year, doy, month, day; };
    for (const Case& c : {Case{2004, 366, 12, 31}, Case{2004, 60, 2, 29}, Case{2003, 60, 3, 1},
                          Case{2003, 1, 1, 1}, Case{2003, 365, 12, 31}, Case{2000, 32, 2, 1}}) {
        yday_to_mday(c.year, c.doy, &mo, &d);
        EXPECT_EQ(mo, c.month) << c.year << " day " << c.doy;
        EXPECT_EQ(d, c.day) << c.year << " day " << c.doy;
        int back = 0;
        mday_to_yday(c.year, c.month, c.day, &back);
        EXPECT_EQ(back, c.doy);
    }
}

TEST(GpsTime, LastDayOfALeapYearStaysInIt) {
    int mjd = 0;
    double f = 0;
    ydhms_to_mjd(2004, 366, 12, 0, 0.0, &mjd, &f);
    int y, doy, h, mi;
    double s;
    mjd_to_ydhms(mjd, f, &y, &doy, &h, &mi, &s);
    EXPECT_EQ(y, 2004);
    EXPECT_EQ(doy, 366);
    EXPECT_EQ(h, 12);
    mjd_to_ydhms(mjd + 1, 0.0, &y, &doy, &h, &mi, &s);
    EXPECT_EQ(y, 2005);
    EXPECT_EQ(doy, 1);
}

TEST(GpsTime, SecondsBeyondTheWeekCarryIntoTheNextDates) {
    int y, mo, d, h, mi;
    double s;
    // Week 1460 starts on Sunday 30 December 2007; 604800 + 3600 s is Sunday 6 January 01:00.
    gps_to_ymdhms(1460, 604800.0 + 3600.0, &y, &mo, &d, &h, &mi, &s);
    EXPECT_EQ(y, 2008);
    EXPECT_EQ(mo, 1);
    EXPECT_EQ(d, 6);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(mi, 0);
    int week = 0;
    double sow = 0;
    // The way back must give the normalised pair, not the 1460 and 608400 s that went in.
    ymdhms_to_gps(2008, 1, 6, 1, 0, 0.0, &week, &sow);
    EXPECT_EQ(week, 1461);
    EXPECT_NEAR(sow, 3600.0, 1e-6);
}

TEST(GpsTime, YearDayRoundTripOverTheSupportedRange) {
    // Steps of seven years from 1980 end exactly on 2099 and meet both leap and common years.
    for (int year = 1980; year <= 2099; year += 7) {
        for (int doy : {7, 59, 60, 200, 365}) {
            int week = 0;
            double sow = 0;
            ydhms_to_gps(year, doy, 13, 45, 30.25, &week, &sow);
            if (year == 1980 && doy < 7) continue;
            int y, dd, h, mi;
            double s;
            gps_to_ydhms(week, sow, &y, &dd, &h, &mi, &s);
            EXPECT_EQ(y, year);
            EXPECT_EQ(dd, doy);
            EXPECT_EQ(h, 13);
            EXPECT_EQ(mi, 45);
            EXPECT_NEAR(s, 30.25, 1e-5);
        }
    }
}

TEST(GpsTime, TextAppliesTheTimeZone) {
    // A failed EXPECT does not leave the test, so the restore at the end is still reached.
    float zone = fGetTimeZone();
    vSetTimeZone(0.0f);
    // 2008-03-05 is day 3 (Wednesday) of week 1469.
    ULONG ms = (3u * 86400u + 14u * 3600u + 7u * 60u + 9u) * 1000u + 600u;
    // The 600 ms are cut off, not rounded: 9.6 s prints as 09.
    EXPECT_EQ(strGPSTime(1469, ms), "2008-03-05:14:07:09");
    vSetTimeZone(8.0f);
    EXPECT_EQ(strGPSTime(1469, ms), "2008-03-05:22:07:09");
    // West of Greenwich at the start of a week: the previous Saturday evening.
    vSetTimeZone(-5.0f);
    EXPECT_EQ(strGPSTime(1469, 3600u * 1000u), "2008-03-01:20:00:00");
    vSetTimeZone(zone);
}

}  // namespace
