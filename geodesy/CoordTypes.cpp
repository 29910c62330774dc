/*
 * Converts points between geodetic, plane and earth-centred forms by assignment, and splits angles
 * and times into readable fields. A conversion first tries the registered new-style system, when
 * that mode is on, and falls back to the current system if the call returns false. Plane
 * conversions share one cached set of series constants, rebuilt when the ellipsoid or origin
 * latitude differs. The forward path projects, adjusts and then shifts; the inverse undoes these
 * steps in the opposite order. DMS does the parsing for the latitude and longitude classes.
 */
#include "CoordTypes.h"

#include "CurrentSystem.h"
#include "DmsText.h"
#include "GeoMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

using namespace geodesy_math;
using geodesy_detail::ActiveNewDatum;
using geodesy_detail::CurrentSystem;

namespace {

// Heights beyond this many metres, up or down, count as 0 in the current-system conversions out of
// BLH; the new-style calls get the height as given.
constexpr double kHeightGuard = 1e8;
constexpr double kAxisGuard = 1e-10;

// The series constants and the origin's meridian arc of the current system, kept until its
// ellipsoid or origin latitude changes (conversions run on one thread at a time).
struct SystemSeries {
    // NaN equals nothing, so the first comparison in Series fails and the constants are built
    // before use.
    double aProj = std::numeric_limits<double>::quiet_NaN();
    double f = std::numeric_limits<double>::quiet_NaN();
    double B0 = std::numeric_limits<double>::quiet_NaN();
    GaussConstants g{};
    GaussForwardConstants forward{};
    double originArc = 0.0;
};

SystemSeries g_series;

// The plane series use dAProj, while the geocentric conversions use dA; both take the flattening
// dF. The keys are stored with the results, so a further input to these constants needs a key here
// and a test in Series.
[[gnu::noinline]] void RemakeSeries(const SYSTEM_PARAMETERS& s) {
    SystemSeries& c = g_series;
    const double e2 = Eccentricity2(s.dF);
    c.aProj = s.dAProj;
    c.f = s.dF;
    c.B0 = s.dB0;
    c.g = MakeGaussConstants(s.dAProj, e2);
    c.forward = MakeGaussForwardConstants(c.g);
    c.originArc = MeridianArc(s.dAProj, e2, s.dB0);
}

// The reference points at the shared g_series, so a call for another system changes what an
// earlier caller holds. Central meridian, scale and false origin are not keys because the
// conversions apply them per point.
GEODESY_INLINE const SystemSeries& Series(const SYSTEM_PARAMETERS& s) {
    const SystemSeries& c = g_series;
    if (!(c.aProj == s.dAProj && c.f == s.dF && c.B0 == s.dB0)) [[unlikely]]
        RemakeSeries(s);
    return c;
}

// A plane point with the current system's plane adjustment and height fit, where it has them.
[[gnu::noinline]] XYH Adjusted(const SYSTEM_PARAMETERS& s, XYH p) {
    // The height fit is evaluated at the adjusted x and y, so the plane step must come first; the
    // inverse in BLH relies on this order.
    if (s.bHorAdj) vXY2XY1(p.x, p.y, &p.x, &p.y, 1);
    if (s.bVerAdj) p.h += XY2H(p.x, p.y);
    return p;
}

SevenPar SevenOf(const SYSTEM_PARAMETERS& s) {
    return {s.uSevenPar, s.dDx, s.dDy, s.dDz, s.dRx, s.dRy, s.dRz, s.dM};
}

// The seven-parameter set in use: the new-style system's in new-style mode, else the current one.
SevenPar ActiveSeven() {
    // A registered system that yields no parameter set falls through to the current record.
    if (CDatumNew* d = ActiveNewDatum()) {
        SYSTEM_PARAMETERS s;
        if (geodesy_detail::NewDatumSevenPar(*d, s)) return SevenOf(s);
    }
    return SevenOf(CurrentSystem());
}

// One component copy for every three-value type.
template <class T, double T::*P, double T::*Q, double T::*R>
void Set3(T& t, double a, double b, double c) {
    t.*P = a;
    t.*Q = b;
    t.*R = c;
}
// The values are computed before the first field is written, so an operator may pass sums built
// from its own fields even when both operands are one object, as in a -= a.
void Copy3(BLH& t, double a, double b, double c) { Set3<BLH, &BLH::B, &BLH::L, &BLH::H>(t, a, b, c); }
void Copy3(XYH& t, double a, double b, double c) { Set3<XYH, &XYH::x, &XYH::y, &XYH::h>(t, a, b, c); }
void Copy3(XYZ& t, double a, double b, double c) { Set3<XYZ, &XYZ::X, &XYZ::Y, &XYZ::Z>(t, a, b, c); }
void Copy3(XYHPT& t, double a, double b, double c) { Set3<XYHPT, &XYHPT::x, &XYHPT::y, &XYHPT::h>(t, a, b, c); }
void Copy3(XYHNC& t, double a, double b, double c) { Set3<XYHNC, &XYHNC::x, &XYHNC::y, &XYHNC::h>(t, a, b, c); }

}  // namespace

// ------------------------------------------------------------------------------------ BLH

BLH& BLH::operator=(const XYZ& xyz) {
    if (CDatumNew* d = ActiveNewDatum()) {
        if (geodesy_detail::NewDatumXYZ2BLH(*d, xyz, *this)) return *this;
    }
    const SYSTEM_PARAMETERS& s = CurrentSystem();
    GeocentricToGeodetic(s.dA, Eccentricity2(s.dF), xyz.X, xyz.Y, xyz.Z, kAxisGuard, &B, &L, &H);
    return *this;
}

BLH& BLH::operator=(const XYH& in) {
    // The shift goes on last on the way to the plane, so it comes off first, before either system
    // sees the point.
    const XYH shift = geodesy_detail::g_conversion.shift;
    XYH p(in.x - shift.x, in.y - shift.y, in.h - shift.h);
    if (CDatumNew* d = ActiveNewDatum()) {
        if (geodesy_detail::NewDatumXYH2BLH(*d, p, *this)) return *this;
    }
    const SYSTEM_PARAMETERS& s = CurrentSystem();
    double height = p.h;
    // The point still has its adjusted coordinates here, the same ones Adjusted used for the fit.
    // Swapping this with the next line would evaluate the fit at another place and break the round
    // trip.
    if (s.bVerAdj) height = p.h - XY2H(p.x, p.y);
    if (s.bHorAdj) vXY2XY1(p.x, p.y, &p.x, &p.y, 0);
    const SystemSeries& series = Series(s);
    // Undoes false origin and scale; with the default record y = 500000 gives v = 0. Adding
    // originArc below restores what the forward path subtracted.
    const double u = (p.x - s.dFalseNorth) / s.dK;
    const double v = (p.y - s.dFalseEast) / s.dK;
    double lat, dl;
    GaussInverse(series.g, series.originArc + u, v, &lat, &dl);
    Copy3(*this, lat, s.dL0 + dl, height);
    return *this;
}

BLH& BLH::operator=(double v) {
    Copy3(*this, v, v, v);
    return *this;
}

BLH& BLH::operator+=(const BLH& o) {
    Copy3(*this, B + o.B, L + o.L, H + o.H);
    return *this;
}

BLH& BLH::operator-=(const BLH& o) {
    Copy3(*this, B - o.B, L - o.L, H - o.H);
    return *this;
}

BLH& BLH::operator/=(int n) {
    Copy3(*this, B / n, L / n, H / n);
    return *this;
}

BLH& BLH::operator/(int n) { return *this /= n; }

BOOL BLH::operator==(double v) const { return B == v && L == v && H == v; }

double BLH::dLatitudeF(double aProj, double e2, double arc) { return FootLatitude(aProj, e2, arc); }

// ------------------------------------------------------------------------------------ XYH

GEODESY_FMA_CLONES XYH& XYH::operator=(const BLH& blh) {
    const XYH shift = geodesy_detail::g_conversion.shift;
    if (CDatumNew* d = ActiveNewDatum()) [[unlikely]] {
        if (geodesy_detail::NewDatumBLH2XYH(*d, blh, *this)) {
            // This return skips the common one below, so the shift has to be added here too.
            Copy3(*this, x + shift.x, y + shift.y, h + shift.h);
            return *this;
        }
    }
    const SYSTEM_PARAMETERS& s = CurrentSystem();
    const double H = std::fabs(blh.H) > kHeightGuard ? 0.0 : blh.H;
    const SystemSeries& series = Series(s);
    double gx, gy;
    GaussForward(series.forward, blh.B, blh.L - s.dL0, &gx, &gy);
    XYH p(s.dK * (gx - series.originArc) + s.dFalseNorth, s.dK * gy + s.dFalseEast, H);
    if ((s.bHorAdj | s.bVerAdj) != 0) [[unlikely]]
        p = Adjusted(s, p);
    Copy3(*this, p.x + shift.x, p.y + shift.y, p.h + shift.h);
    return *this;
}

XYH& XYH::operator=(const XYHPT& pt) {
    Copy3(*this, pt.x, pt.y, pt.h);
    return *this;
}

XYH& XYH::operator=(double v) {
    Copy3(*this, v, v, v);
    return *this;
}

BOOL XYH::operator!=(const XYH& o) const {
    return std::fabs(x - o.x) >= 0.001 || std::fabs(y - o.y) >= 0.001 || std::fabs(h - o.h) >= 0.001;
}

double XYH::dMerDis(double aProj, double e2, double B) { return MeridianArc(aProj, e2, B); }

// ------------------------------------------------------------------------------------ XYZ

XYZ& XYZ::operator=(const BLH& blh) {
    if (CDatumNew* d = ActiveNewDatum()) {
        if (geodesy_detail::NewDatumBLH2XYZ(*d, blh, *this)) return *this;
    }
    const SYSTEM_PARAMETERS& s = CurrentSystem();
    const double H = std::fabs(blh.H) > kHeightGuard ? 0.0 : blh.H;
    GeodeticToGeocentric(s.dA, Eccentricity2(s.dF), blh.B, blh.L, H, &X, &Y, &Z);
    return *this;
}

XYZ& XYZ::operator=(double v) {
    Copy3(*this, v, v, v);
    return *this;
}

// Uses the set that ActiveSeven picks at the moment of the call. InConvert undoes it only while
// the same system and mode are in force.
BOOL XYZ::bConvert() { return SevenForward(ActiveSeven(), X, Y, Z) ? TRUE : FALSE; }

void XYZ::InConvert() { SevenInverse(ActiveSeven(), X, Y, Z); }

BOOL XYZ::bConvert(CDatumNew& datum) {
    SYSTEM_PARAMETERS s;
    // Without a parameter set the point stays as it was and the caller gets FALSE; the matching
    // InConvert leaves the point alone without reporting it.
    if (!geodesy_detail::NewDatumSevenPar(datum, s)) return FALSE;
    return SevenForward(SevenOf(s), X, Y, Z) ? TRUE : FALSE;
}

void XYZ::InConvert(CDatumNew& datum) {
    SYSTEM_PARAMETERS s;
    if (geodesy_detail::NewDatumSevenPar(datum, s)) SevenInverse(SevenOf(s), X, Y, Z);
}

XYZ XYZ::ConvertToStationSystem(XYZ& target) {
    BLH here;
    // Runs the whole geocentric conversion, so north and up follow the ellipsoid of the system in
    // use.
    here = *this;
    const double dX = target.X - X, dY = target.Y - Y, dZ = target.Z - Z;
    const double sB = std::sin(here.B), cB = std::cos(here.B);
    const double sL = std::sin(here.L), cL = std::cos(here.L);
    // The part of the vector pointing away from the earth's axis in this point's meridian plane;
    // sB and cB split it, with dZ, into north and up. At B = L = 0 a difference of (1, 0, 0) gives
    // north 0, east 0, up 1.
    const double horizontal = dX * cL + dY * sL;
    return XYZ(dZ * cB - horizontal * sB, dY * cL - dX * sL, horizontal * cB + dZ * sB);
}

XYZ& XYZ::operator+=(const XYZ& o) {
    Copy3(*this, X + o.X, Y + o.Y, Z + o.Z);
    return *this;
}

XYZ& XYZ::operator-=(const XYZ& o) {
    Copy3(*this, X - o.X, Y - o.Y, Z - o.Z);
    return *this;
}

XYZ& XYZ::operator/=(double v) {
    Copy3(*this, X / v, Y / v, Z / v);
    return *this;
}

double XYZ::dis() const { return std::sqrt(X * X + Y * Y + Z * Z); }

BOOL XYZ::operator==(const XYZ& o) const {
    return std::fabs(X - o.X) < 0.001 && std::fabs(Y - o.Y) < 0.001 && std::fabs(Z - o.Z) < 0.001;
}

BOOL XYZ::operator==(double v) const {
    return std::fabs(X - v) < 0.001 && std::fabs(Y - v) < 0.001 && std::fabs(Z - v) < 0.001;
}

BOOL XYZ::operator!=(const XYZ& o) const {
    return std::fabs(X - o.X) >= 0.001 || std::fabs(Y - o.Y) >= 0.001 || std::fabs(Z - o.Z) >= 0.001;
}

// ------------------------------------------------------------------------- named points

XYHPT& XYHPT::operator=(const XYH& xyh) {
    Copy3(*this, xyh.x, xyh.y, xyh.h);
    return *this;
}

XYHNC& XYHNC::operator=(const XYH& xyh) {
    Copy3(*this, xyh.x, xyh.y, xyh.h);
    return *this;
}

XYHNC& XYHNC::operator=(const XYHPT& pt) {
    Copy3(*this, pt.x, pt.y, pt.h);
    strName = pt.strName;
    crColor = 0x00FF0000;
    return *this;
}

// ------------------------------------------------------------------------------------ DMS

DMS& DMS::operator=(double radians) {
    dms_text::Split(radians, &nDeg, &nMin, &dSec);
    // The sign needs its own field because -0.5 degrees has a degree count of 0, which cannot
    // carry it.
    bNeg = radians < 0.0 ? 1 : 0;
    return *this;
}

double DMS::dRadian() const { return dms_text::Radians(nDeg, nMin, dSec, bNeg != 0); }

int DMS::iGet(CString text) {
    nDeg = 0;
    nMin = 0;
    dSec = 0.0;
    if (text.IsEmpty()) return 0;
    const char* s = text;
    int deg = 0;
    if (!dms_text::ReadColonFields(s, &deg, &nMin, &dSec)) return 0;
    const char* p = s;
    while (*p == ' ' || *p == '\t') ++p;
    // In "-0:30:00" the degrees read as 0, so the leading minus has to be found in the text. A W
    // or S also makes the angle negative; together with a minus it stays negative and does not
    // flip back.
    bool negative = *p == '-' || deg < 0;
    if (text.FindOneOf("WwSs") >= 0) negative = true;
    nDeg = deg < 0 ? -deg : deg;
    bNeg = negative ? 1 : 0;
    return 1;
}

CString DMS::strOut(int mode) {
    if (mode == 1 && bNeg) nDeg += 360;
    if (mode == 2 && bNeg) nDeg += 180;
    return dms_text::ColonText(nDeg < 0 ? -nDeg : nDeg, nMin, dSec, 5);
}

// ------------------------------------------------------------------------- angle values

CString B_L::strOut(int n) const { return dms_text::MagnitudeText(m_dValue, n); }

namespace {

// Leaves the angle untouched on failure: the iGet methods then return 0 and keep the old value,
// while the dGet methods set the value itself to 0.
int ParseAngle(B_L& angle, const CString& text) {
    DMS d;
    if (!d.iGet(text)) return 0;
    angle.m_dValue = d.dRadian();
    return 1;
}

}  // namespace

// The base call is qualified because strOut is virtual and a plain call would come back here.
CString LATITUDE::strOut(int n) const { return B_L::strOut(n) + (m_dValue > 0.0 ? 'N' : 'S'); }

int LATITUDE::iGet(CString text) { return ParseAngle(*this, text); }

double LATITUDE::dGet(CString text) {
    if (!ParseAngle(*this, text)) m_dValue = 0.0;
    return m_dValue;
}

CString LONGITUDE::strOut(int n) const { return B_L::strOut(n) + (m_dValue > 0.0 ? 'E' : 'W'); }

int LONGITUDE::iGet(CString text) { return ParseAngle(*this, text); }

double LONGITUDE::dGet(CString text) {
    if (!ParseAngle(*this, text)) m_dValue = 0.0;
    return m_dValue;
}

// ------------------------------------------------------------------------------------ HMS

namespace {

// Civil date of a day count from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(long long z, int& year, int& month, int& day) {
    // Moves day zero to 1 March of year 0, which puts the leap day at the end of the counted year.
    // For 3657 this gives 723125: era 4, day 138737 and year 379 of that era, day 311 of the year,
    // month index 10, and so 6 January 1980.
    z += 719468;
    // Division truncates toward zero, so negative counts are lowered first to land in the era
    // below.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, and (153 * mp + 2) / 5 is the number of days before month mp:
    // 31 for April.
    const long long mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

constexpr long long kGpsEpochDays = 3657;  // 1980-01-06 from 1970-01-01

// Cuts toward zero and leaves the fraction in the seconds: 90061.5 gives day 1, 01:01 and 1.5 s.
void SplitTime(double seconds, long long& day, int& hour, int& minute, double& second) {
    const long long s = static_cast<long long>(seconds);
    day = s / 86400;
    const long long r = s % 86400;
    hour = static_cast<int>(r / 3600);
    minute = static_cast<int>((r - 3600LL * hour) / 60);
    second = seconds - 86400.0 * static_cast<double>(day) - 3600.0 * hour - 60.0 * minute;
}

// Rounds down where plain division rounds toward zero: -1 over 86400 gives -1, so a moment before
// the epoch falls on the previous day.
long long FloorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

// The date comes from the combined total, so seconds running past the week carry into it. Week 1
// with 0 s gives 13 January 1980. No leap seconds are applied.
HMS::HMS(int week, double secondsOfWeek) {
    long long day;
    SplitTime(secondsOfWeek, day, nHour, nMinute, dSecond);
    const long long total = static_cast<long long>(week) * 604800LL + 86400LL * day +
                            3600LL * nHour + 60LL * nMinute + static_cast<long long>(dSecond);
    CivilFromDays(kGpsEpochDays + FloorDiv(total, 86400), nYear, nMonth, nDay);
}

HMS::HMS(double seconds) { *this = seconds; }

HMS& HMS::operator=(double seconds) {
    long long day;
    // The day count is dropped: 90000 s sets 01:00:00.
    SplitTime(seconds, day, nHour, nMinute, dSecond);
    return *this;
}

CString HMS::strPrint() const {
    CString text;
    // Seconds are cut, not rounded, since rounding 59.9 would print 60.
    text.Format("%2d:%02d:%02d", nHour, nMinute, static_cast<int>(dSecond));
    return text;
}

// ------------------------------------------------------------------------------------ RAE

RAE& RAE::operator=(const XYZ& neu) {
    const double n = neu.X, e = neu.Y, u = neu.Z;
    dRange = std::sqrt(n * n + e * e + u * u);
    // Azimuth runs from -pi to pi, so due west is -pi/2; a zero vector gives an azimuth of 0.
    dAzimuth = std::atan2(e, n);
    dElevation = std::atan2(u, std::sqrt(n * n + e * e));
    return *this;
}
