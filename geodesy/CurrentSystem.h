// The library-wide state: the current coordinate system, the shift parameters, the mode word,
// the registered new-style system, the language switch, the height correction and the time zone.
// It is process-wide and unlocked: conversions run on one thread at a time.
#pragma once

#include "CoordTypes.h"

#include <memory>

// Installs the system (created with the default record on first use) and returns the previous
// record (the default record when there was none). Note f before a' in the value form.
SYSTEM_PARAMETERS SetSystem(double a, double f, double aProj, double B0, double L0,
                            double falseNorth, double falseEast, double k, BYTE sevenParMode,
                            double dX, double dY, double dZ, double rX, double rY, double rZ,
                            double m, int horAdj, double orgX, double orgY, double transX,
                            double transY, double rotationDeg, double scale, int verAdj,
                            double A0, double A1, double A2, double X0, double Y0);
SYSTEM_PARAMETERS SetSystem(SYSTEM_PARAMETERS sys);
SYSTEM_PARAMETERS vGetCurSystem();
void DeleteSysPar();
double fGetDA();
double getL0();
void vSetSyetemL0(double L0);

XYH GetShiftPar();
XYH SetShiftPar(double x, double y, double h);
XYH SetShiftPar(XYH shift);

CDatumNew* pSetNewDatum(CDatumNew* datum);
int bGetUseNewDatum();
void vSetUseNewDatum(int on);
int nGetScreenMode();
void vSetScreenMode(int on);
int nGetWorkMode();
void vSetWorkMode(int mode);

int nGetLang();
void vSetLang(int lang);
double dGetHerror();
void vSetHerror(double h);

int bGetDir();
void vSetDir(int dir);
void vSetDir(CString text);

float fGetTimeZone();
void vSetTimeZone(float hours);
char chGetTimeZone();
void vSetTimeZone(char hours);
LONG lngGetTimeZoneSec();
CString strGetTimeZoneIndex();
void vSetTimeZoneIndex(CString text);

void vXY2XY1(double x, double y, double* x1, double* y1, int forward);
double XY2H(double x, double y);

namespace geodesy_detail {
// The state the per-point conversions read, in one record so that they read it inline.
struct ConversionState {
    std::unique_ptr<SYSTEM_PARAMETERS> pSystem;
    CDatumNew* pNewDatum = nullptr;
    unsigned int uWorkMode = 0;  // bit 0 screen mode, bit 1 new-style mode
    XYH shift;
};
extern ConversionState g_conversion;

inline constexpr SYSTEM_PARAMETERS kDefaultSystem{};

// The current system, or the default record when none is installed.
inline const SYSTEM_PARAMETERS& CurrentSystem() {
    return g_conversion.pSystem ? *g_conversion.pSystem : kDefaultSystem;
}
// The registered new-style system while new-style mode is on and one is registered; else null.
inline CDatumNew* ActiveNewDatum() { return (g_conversion.uWorkMode & 2u) ? g_conversion.pNewDatum : nullptr; }

// New-style conversions; false when this build has no new-style system class.
bool NewDatumXYZ2BLH(CDatumNew& d, const XYZ& in, BLH& out);
bool NewDatumBLH2XYZ(CDatumNew& d, const BLH& in, XYZ& out);
bool NewDatumBLH2XYH(CDatumNew& d, const BLH& in, XYH& out);
bool NewDatumXYH2BLH(CDatumNew& d, const XYH& in, BLH& out);
bool NewDatumSevenPar(CDatumNew& d, SYSTEM_PARAMETERS& out);
}  // namespace geodesy_detail
