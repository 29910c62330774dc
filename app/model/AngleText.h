// Conversions of NMEA angle texts ((d)ddmm.mmmm). B_L::NmeaToDms and LONGITUDE::NmeaToDms are
// declared with the angle types (MainGeodesy.h) and defined here. A negative text (a southern or
// western angle carried as a sign) converts to the negative of its magnitude's result.
#pragma once

#include "MainGeodesy.h"
#include "PlatformCore.h"

// Whole hundredths of an arc-second, "%.lf".
CString NmeaToCentiSeconds(CString nmea);
// Hundredths of an arc-second to "%3d:%2d:%.4f" degrees, minutes, seconds.
CString CentiSecondsToDms(CString centiSeconds);
// The latitude and the longitude of a fix line (hundredths of an arc-second, negative south of the
// equator and west of Greenwich) in radians, with their sign.
double FixLineLatitude(CString centiSeconds);
double FixLineLongitude(CString centiSeconds);
