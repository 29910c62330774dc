/*
 * Defines the one shared copy of the live navigation values and of the correction, sounder and
 * pose settings, with start values that hold until other code writes to them.
 */
#include "PoseParam.h"
#include "RealTimeState.h"
#include "ReviseParams.h"
#include "SoundParam.h"

CString g_strLastGpsLine;
CString g_strLatitude, g_strLongitude;
double g_dLatNmea = 0.0, g_dLonNmea = 0.0;
int g_nFixQuality = 0;
int g_nSatCount = 0;
double g_dHdop = 0.0;
double g_dHeight = 0.0;
double g_dPosX = 0.0, g_dPosY = 0.0;
double g_dSurfaceH = 0.0;
double g_dSpeed = 0.0;
double g_dHeading = 0.0;
double g_dSensorHeading = 0.0;
int g_bSensorHeading = 0;
CString g_strSatInfo[kSatInfoCount];
GpsFixRecord g_GpsFix1;
GpsFixRecord g_GpsFix2;
TracePoint g_TracePoint;
CString g_strLastPoseLine;
CString g_strLastSounderLine;
double g_dDepth = 0.0, g_dDepthLow = 0.0;
int g_bDualFreq = 0;
double g_dOffLine = 0.0;
int g_nLineSide = 0;
double g_dFromLineStart = 0.0, g_dToLineEnd = 0.0;
int g_nWorkMode = 0;
int g_nHeadingMode = 0;
double g_dManualHeading = 0.0;
int g_bHeadingCorr = 0;
double g_dHeadingCorr = 0.0;
int g_nRecLimit = 1;  // as "GPSLimit" reads when missing
int g_nFixNumber = 0;
CString g_strTime, g_strDate, g_strTimeStamp, g_strLineName;
int g_nGpsWork = 0;

ReviseParams g_ReviseParams;
// Starts as a user format of five characters from position 2 behind the header, with a carriage
// return (code 13) as end character and numbers left unscaled.
SoundParam g_SoundParam;

PoseParam g_PoseParam;
