/*
 * Holds the process-wide settings that the coordinate conversions read, and the two plane helpers
 * that apply them. SetSystem installs a record and returns the one before it, so a caller can
 * switch systems and put the old one back. With no record installed, conversions work on a
 * constant default record. The mode word decides whether the registered new-style system is
 * consulted, while shift, language, direction and time zone are independent values.
 */
#include "CurrentSystem.h"

#include "GeoMath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace geodesy_detail {
ConversionState g_conversion;
}  // namespace geodesy_detail

namespace {

using geodesy_detail::g_conversion;

int g_nDir = 0;
int g_nLang = 0;
double g_dHerror = 0.0;
float g_fTimeZone = 8.0f;

// Any active seven-parameter, plane or height adjustment clears the direction flag. This runs on
// SetSystem alone, so a vSetDir call made afterwards stands.
void ApplyDirRule(const SYSTEM_PARAMETERS& s) {
    if (g_nDir && (s.uSevenPar != 0 || s.bHorAdj != 0 || s.bVerAdj != 0)) g_nDir = 0;
}

}  // namespace

SYSTEM_PARAMETERS SetSystem(double a, double f, double aProj, double B0, double L0,
                            double falseNorth, double falseEast, double k, BYTE sevenParMode,
                            double dX, double dY, double dZ, double rX, double rY, double rZ,
                            double m, int horAdj, double orgX, double orgY, double transX,
                            double transY, double rotationDeg, double scale, int verAdj,
                            double A0, double A1, double A2, double X0, double Y0) {
    SYSTEM_PARAMETERS s;
    s.dA = a;
    s.dAProj = aProj;
    s.dF = f;
    s.dB0 = B0;
    s.dL0 = L0;
    s.dFalseNorth = falseNorth;
    s.dFalseEast = falseEast;
    s.dK = k;
    s.uSevenPar = sevenParMode;
    s.dDx = dX;
    s.dDy = dY;
    s.dDz = dZ;
    s.dRx = rX;
    s.dRy = rY;
    s.dRz = rZ;
    s.dM = m;
    s.bHorAdj = horAdj;
    s.dOrgx = orgX;
    s.dOrgy = orgY;
    s.dTransx = transX;
    s.dTransy = transY;
    s.dCa = rotationDeg;
    s.dCk = scale;
    s.bVerAdj = verAdj;
    s.dA0 = A0;
    s.dA1 = A1;
    s.dA2 = A2;
    s.dX0 = X0;
    s.dY0 = Y0;
    return SetSystem(s);
}

SYSTEM_PARAMETERS SetSystem(SYSTEM_PARAMETERS sys) {
    if (!g_conversion.pSystem) g_conversion.pSystem = std::make_unique<SYSTEM_PARAMETERS>();
    // Copied before the overwrite. If nothing was installed this is the default record, and
    // handing it back installs it, after which fGetDA returns 6378137 and no longer -1.
    const SYSTEM_PARAMETERS previous = *g_conversion.pSystem;
    *g_conversion.pSystem = sys;
    ApplyDirRule(sys);
    return previous;
}

SYSTEM_PARAMETERS vGetCurSystem() { return g_conversion.pSystem ? *g_conversion.pSystem : SYSTEM_PARAMETERS(); }

// References obtained from CurrentSystem dangle after this if they pointed at the installed
// record; later calls get the default one.
void DeleteSysPar() { g_conversion.pSystem.reset(); }

// Returns -1 when no record is installed, although conversions would then use the default axis.
double fGetDA() { return g_conversion.pSystem ? g_conversion.pSystem->dA : -1.0; }

double getL0() { return g_conversion.pSystem ? g_conversion.pSystem->dL0 : -1.0; }

// Creates the default record if needed, then changes the central meridian alone. The cached series
// do not depend on it and stay valid.
void vSetSyetemL0(double L0) {
    if (!g_conversion.pSystem) g_conversion.pSystem = std::make_unique<SYSTEM_PARAMETERS>();
    g_conversion.pSystem->dL0 = L0;
}

XYH GetShiftPar() { return g_conversion.shift; }

XYH SetShiftPar(double x, double y, double h) { return SetShiftPar(XYH(x, y, h)); }

XYH SetShiftPar(XYH shift) {
    const XYH previous = g_conversion.shift;
    g_conversion.shift = shift;
    return previous;
}

// Stores the pointer without taking ownership, so the caller must keep the object alive while it
// is registered. It has no effect until bit 1 of the mode word is set.
CDatumNew* pSetNewDatum(CDatumNew* datum) {
    CDatumNew* previous = g_conversion.pNewDatum;
    g_conversion.pNewDatum = datum;
    return previous;
}

int bGetUseNewDatum() { return (g_conversion.uWorkMode & 2u) ? 1 : 0; }
// Touches one bit and keeps the rest: from mode 1, on gives 3 and off gives 1 again.
void vSetUseNewDatum(int on) { g_conversion.uWorkMode = on ? (g_conversion.uWorkMode | 2u) : (g_conversion.uWorkMode & ~2u); }
int nGetScreenMode() { return (g_conversion.uWorkMode & 1u) ? 1 : 0; }
void vSetScreenMode(int on) { g_conversion.uWorkMode = on ? (g_conversion.uWorkMode | 1u) : (g_conversion.uWorkMode & ~1u); }
int nGetWorkMode() { return static_cast<int>(g_conversion.uWorkMode); }
// Replaces the whole word, so it sets or clears both switches at once.
void vSetWorkMode(int mode) { g_conversion.uWorkMode = static_cast<unsigned int>(mode); }

int nGetLang() { return g_nLang; }
void vSetLang(int lang) { g_nLang = lang; }
double dGetHerror() { return g_dHerror; }
void vSetHerror(double h) { g_dHerror = h; }

int bGetDir() { return g_nDir; }
void vSetDir(int dir) { g_nDir = dir; }
void vSetDir(CString text) {
    text.MakeUpper();
    g_nDir = text == "DIR2LOC" ? 1 : 0;
}

float fGetTimeZone() { return g_fTimeZone; }
void vSetTimeZone(float hours) { g_fTimeZone = hours; }
char chGetTimeZone() { return static_cast<char>(static_cast<int>(g_fTimeZone)); }
// With both a float and a char overload, an int or double argument is ambiguous and needs a cast.
void vSetTimeZone(char hours) { g_fTimeZone = static_cast<float>(hours); }
LONG lngGetTimeZoneSec() { return static_cast<LONG>(static_cast<double>(g_fTimeZone) * 3600.0); }

CString strGetTimeZoneIndex() {
    const double zone = g_fTimeZone;
    const int hours = static_cast<int>(zone);
    // The absolute value keeps a second minus out of the text: -3.5 gives "-3:30".
    const int minutes = static_cast<int>(std::fabs(zone - hours) * 60.0);
    CString text;
    text.Format("%d:%02d", hours, minutes);
    return text;
}

void vSetTimeZoneIndex(CString text) {
    const char* s = text;
    const int colon = text.Find(':');
    if (colon >= 0) {
        double hours = 0.0;
        if (std::sscanf(s, "%lf", &hours) != 1) return;
        double minutes = 0.0;
        if (std::sscanf(s + colon + 1, "%lf", &minutes) != 1) minutes = 0.0;
        // The sign is taken from the text because "-0:30" reads as zero hours; the minutes are
        // then subtracted, giving -0.5. Unreadable hours leave the zone unchanged, and unreadable
        // minutes count as 0.
        const bool negative = text.GetLength() > 0 && text[0] == '-';
        g_fTimeZone = static_cast<float>(negative ? hours - minutes / 60.0 : hours + minutes / 60.0);
    } else {
        g_fTimeZone = static_cast<float>(std::atof(s));
    }
}

// Turns about the origin point, scales and translates; the other direction undoes this in reverse
// order and needs a nonzero dCk. With origin 0, 90 degrees, scale 2 and translation (10, 0), the
// point (1, 0) goes to (10, 2) and back. bHorAdj is left for the caller to check.
void vXY2XY1(double x, double y, double* x1, double* y1, int forward) {
    const SYSTEM_PARAMETERS& s = geodesy_detail::CurrentSystem();
    const double alpha = s.dCa * geodesy_math::kDegToRad;
    const double c = std::cos(alpha), sn = std::sin(alpha);
    double rx, ry;
    if (forward) {
        const double dx = x - s.dOrgx, dy = y - s.dOrgy;
        rx = (c * dx - sn * dy) * s.dCk + s.dTransx + s.dOrgx;
        ry = (sn * dx + c * dy) * s.dCk + s.dTransy + s.dOrgy;
    } else {
        const double dx = x - s.dOrgx - s.dTransx, dy = y - s.dOrgy - s.dTransy;
        rx = (c * dx + sn * dy) / s.dCk + s.dOrgx;
        ry = (c * dy - sn * dx) / s.dCk + s.dOrgy;
    }
    *x1 = rx;
    *y1 = ry;
}

// A tilted plane that equals dA0 at (dX0, dY0). With dA0 = 0.5 and dA1 = 0.001, a point 100 m
// further north gives 0.6.
double XY2H(double x, double y) {
    const SYSTEM_PARAMETERS& s = geodesy_detail::CurrentSystem();
    return s.dA0 + s.dA1 * (x - s.dX0) + s.dA2 * (y - s.dY0);
}
