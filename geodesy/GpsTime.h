// GPS time (week, seconds of week), modified Julian day (day number, day fraction) and calendar
// forms. All in the GPS time scale: no leap seconds anywhere. Supported years: 1901 to 2099.
#pragma once

#include "PlatformCore.h"

void gps_to_mjd(int week, double sow, int* mjd, double* fmjd);
void mjd_to_gps(int mjd, double fmjd, int* week, double* sow);
void mjd_to_ydhms(int mjd, double fmjd, int* year, int* doy, int* hour, int* minute, double* sec);
void ydhms_to_mjd(int year, int doy, int hour, int minute, double sec, int* mjd, double* fmjd);
void mjd_to_ymdhms(int mjd, double fmjd, int* year, int* month, int* day, int* hour, int* minute, double* sec);
void ymdhms_to_mjd(int year, int month, int day, int hour, int minute, double sec, int* mjd, double* fmjd);
void gps_to_ydhms(int week, double sow, int* year, int* doy, int* hour, int* minute, double* sec);
void ydhms_to_gps(int year, int doy, int hour, int minute, double sec, int* week, double* sow);
void gps_to_ymdhms(int week, double sow, int* year, int* month, int* day, int* hour, int* minute, double* sec);
void ymdhms_to_gps(int year, int month, int day, int hour, int minute, double sec, int* week, double* sow);
void yday_to_mday(int year, int doy, int* month, int* day);
void mday_to_yday(int year, int month, int day, int* doy);

// "yyyy-mm-dd:hh:mm:ss" of a GPS week and milliseconds of week, shifted by the library's time zone.
CString strGPSTime(USHORT week, ULONG milliseconds);
