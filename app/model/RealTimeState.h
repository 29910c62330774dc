// The live navigation values shared by the real-time parts: written by the record processors
// (and the demo step), read by the bars, panels and the fix recorder. Plain globals, user-interface
// thread only. Angles are degrees, lengths metres, grid X north and Y east.
//
// Latitudes and longitudes keep their hemisphere: the NMEA texts and numbers of the last GGA carry
// a leading minus for south and west (g_strLatitude "-3747.0873" for 3747.0873,S).
#pragma once

#include "PlatformCore.h"

// One antenna's fix in double-GPS work.
struct GpsFixRecord {
    double dLatitude = 0.0;   // GGA number (d)ddmm.mmmm, negative for south
    double dLongitude = 0.0;  // negative for west
    double dHeight = 0.0;     // ellipsoidal height
    int nSatellites = 0;
    int nQuality = 0;
    double dHdop = 0.0;
    double dX = 0.0;  // grid X after the fixed shift
    double dY = 0.0;  // grid Y after the fixed shift
    double dH = 0.0;  // grid h before the antenna height is taken off
};

struct TracePoint {
    double dX = 0.0;
    double dY = 0.0;
};

constexpr int kSatInfoCount = 48;  // 12 satellites x (PRN, elevation, azimuth, SNR)

extern CString g_strLastGpsLine;
extern CString g_strLatitude, g_strLongitude;
extern double g_dLatNmea, g_dLonNmea;  // 0 means no position
extern int g_nFixQuality;
extern int g_nSatCount;
extern double g_dHdop;
extern double g_dHeight;  // ellipsoidal: GGA altitude plus geoid separation
extern double g_dPosX, g_dPosY;
extern double g_dSurfaceH;
extern double g_dSpeed;
extern double g_dHeading;
extern double g_dSensorHeading;
extern int g_bSensorHeading;
extern CString g_strSatInfo[kSatInfoCount];
extern GpsFixRecord g_GpsFix1;
extern GpsFixRecord g_GpsFix2;
extern TracePoint g_TracePoint;
extern CString g_strLastPoseLine;
extern CString g_strLastSounderLine;
extern double g_dDepth, g_dDepthLow;
extern int g_bDualFreq;
extern double g_dOffLine;
extern int g_nLineSide;
extern double g_dFromLineStart, g_dToLineEnd;
extern int g_nWorkMode;       // 0 none, 1 measurement, 2 drawing, 3 demo
extern int g_nHeadingMode;    // 0 automatic, 1 track, 2 instrument, 3 manual
extern double g_dManualHeading;
extern int g_bHeadingCorr;
extern double g_dHeadingCorr;
extern int g_nRecLimit;
extern int g_nFixNumber;
extern CString g_strTime, g_strDate, g_strTimeStamp, g_strLineName;
extern int g_nGpsWork;  // 0 single, 3 double GPS
