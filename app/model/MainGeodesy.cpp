/*
 * Converts positions between geodetic, geocentric and plane grid form, each by assigning one value
 * type to another, and turns angles into text and back. The conversions read the ellipsoid,
 * projection and false origin from the shared g_System at the moment of the assignment, so
 * SetSystem has to come first and the same position converts differently after it. Angle text
 * passes through NormaliseAngleText into colon-separated fields, which DMS::iGet splits and signs.
 * LATITUDE and LONGITUDE keep the resulting signed radians.
 */
#include "MainGeodesy.h"

#include "geodesy/DmsText.h"
#include "geodesy/GeoMath.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace geodesy_math;

namespace {

SYSTEM_PARAMETERS g_System;  // always present, with the default values at start

constexpr double kAxisGuard = 1e-20;

}  // namespace

SYSTEM_PARAMETERS SetSystem(SYSTEM_PARAMETERS sys) {
    // The copy is taken before the write so that a caller can put the old set back when its
    // temporary system is done.
    const SYSTEM_PARAMETERS previous = g_System;
    g_System = sys;
    return previous;
}

SYSTEM_PARAMETERS vGetCurSystem() { return g_System; }

// ------------------------------------------------------------------------ value types

BLH& BLH::operator=(const XYZ& xyz) {
    // Geocentric work uses the radius dA, while the grid conversions use dAProj, so the two may
    // differ in one set.
    GeocentricToGeodetic(g_System.dA, Eccentricity2(g_System.dF), xyz.X, xyz.Y, xyz.Z, kAxisGuard, &B, &L, &H);
    return *this;
}

BLH& BLH::operator=(const XYH& xyh) {
    const SYSTEM_PARAMETERS& s = g_System;
    const double e2 = Eccentricity2(s.dF);
    // Takes off the false origin, then the scale, before the projection is inverted. With the
    // default set y = 500100 becomes v = 100, a point 100 m east of the central meridian.
    const double u = (xyh.x - s.dFalseNorth) / s.dK, v = (xyh.y - s.dFalseEast) / s.dK;
    double lat, dl;
    // Northings count from latitude dB0, but the inverse wants them from the equator, so the
    // meridian arc up to dB0 is added back.
    GaussInverse(s.dAProj, e2, MeridianArc(s.dAProj, e2, s.dB0) + u, v, &lat, &dl);
    const double height = xyh.h;
    B = lat;
    // Brings the sum into half a turn either way: a central meridian of 179 degrees plus 2 gives
    // -179, not 181.
    L = std::remainder(s.dL0 + dl, 2.0 * kPi);
    H = height;
    return *this;
}

BLH& BLH::operator=(double v) {
    B = L = H = v;
    return *this;
}

BLH& BLH::operator+=(const BLH& o) {
    B += o.B;
    L += o.L;
    H += o.H;
    return *this;
}

BLH& BLH::operator-=(const BLH& o) {
    B -= o.B;
    L -= o.L;
    H -= o.H;
    return *this;
}

BLH& BLH::operator/=(int n) {
    B /= n;
    L /= n;
    H /= n;
    return *this;
}

// Exact comparison without a tolerance, so it holds after the same number was assigned to the
// whole point, not after arithmetic that merely comes close.
BOOL BLH::operator==(double v) const { return B == v && L == v && H == v; }

XYH& XYH::operator=(const BLH& blh) {
    const SYSTEM_PARAMETERS& s = g_System;
    const double e2 = Eccentricity2(s.dF);
    double gx, gy;
    // The difference from the central meridian the short way round: a meridian given as 273
    // degrees is the one at -87.
    GaussForward(s.dAProj, e2, blh.B, std::remainder(blh.L - s.dL0, 2.0 * kPi), &gx, &gy);
    const double height = blh.H;
    // Scale comes before the false origin, the reverse of the order in which BLH::operator=(const
    // XYH&) removes them; changing one side alone breaks the round trip.
    x = s.dK * (gx - MeridianArc(s.dAProj, e2, s.dB0)) + s.dFalseNorth;
    y = s.dK * gy + s.dFalseEast;
    h = height;
    return *this;
}

XYH& XYH::operator=(double v) {
    x = y = h = v;
    return *this;
}

BOOL XYH::operator!=(const XYH& o) const {
    // A millimetre in a single coordinate is enough to differ; a change of 0.0004 m in each still
    // counts as the same point.
    return std::fabs(x - o.x) >= 0.001 || std::fabs(y - o.y) >= 0.001 || std::fabs(h - o.h) >= 0.001;
}

XYZ& XYZ::operator=(const BLH& blh) {
    GeodeticToGeocentric(g_System.dA, Eccentricity2(g_System.dF), blh.B, blh.L, blh.H, &X, &Y, &Z);
    return *this;
}

XYZ& XYZ::operator=(double v) {
    X = Y = Z = v;
    return *this;
}

XYZ& XYZ::operator+=(const XYZ& o) {
    X += o.X;
    Y += o.Y;
    Z += o.Z;
    return *this;
}

XYZ& XYZ::operator-=(const XYZ& o) {
    X -= o.X;
    Y -= o.Y;
    Z -= o.Z;
    return *this;
}

double XYZ::dis() const { return std::sqrt(X * X + Y * Y + Z * Z); }

BOOL XYZ::operator==(const XYZ& o) const {
    return std::fabs(X - o.X) < 0.001 && std::fabs(Y - o.Y) < 0.001 && std::fabs(Z - o.Z) < 0.001;
}

BOOL XYZ::operator!=(const XYZ& o) const { return !(*this == o); }

// ------------------------------------------------------------------------------ angles

DMS& DMS::operator=(double radians) {
    dms_text::Split(radians, &nDeg, &nMin, &dSec);
    // The sign has its own flag because an angle such as -0 degrees 30 minutes has zero whole
    // degrees, which cannot carry a minus.
    bNeg = radians < 0.0 ? 1 : 0;
    return *this;
}

double DMS::dRadian() const { return dms_text::Radians(nDeg, nMin, dSec, bNeg != 0); }

namespace {

// The angle text with its separators made colons; false for a character no angle text holds.
bool NormaliseAngleText(const char* text, std::string& out) {
    out.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // Reading stops once 127 characters are collected; what follows is ignored, not refused.
    for (; *p && out.size() < 127; ++p) {
        const unsigned char c = *p;
        if (std::isdigit(c) || c == '.' || c == '-' || c == ':') {
            out += static_cast<char>(c);
        } else if (c == '\'') {
            out += ':';
        } else if (c == ' ') {
            // A blank separates only after a digit, so "12 30 15" becomes "12:30:15" while the
            // blank in "12: 30" adds no second colon.
            if (out.size() >= 2 && std::isdigit(static_cast<unsigned char>(out.back()))) out += ':';
        } else if (c == 0xA1) {  // GBK signs: the degree sign separates, the others end the text
            if (p[1] != 0xE3) break;
            out += ':';
            ++p;
        } else if (c == 0xC2 && p[1] == 0xB0) {  // the degree sign in UTF-8
            out += ':';
            ++p;
        } else if (c == 0xE2 && p[1] == 0x80 && (p[2] == 0xB2 || p[2] == 0xB3)) {
            break;  // prime and double prime in UTF-8 end the text, as their GBK forms do
        } else if (c == 'S' || c == 's') {
            // The letter stays in the text because iGet searches it for the sign; folding to
            // capitals lets that search look for S and W alone. N and E mean positive and can be
            // dropped.
            out += 'S';
        } else if (c == 'W' || c == 'w') {
            out += 'W';
        } else if (c == '\n' || c == '\r' || c == '"' || c == '+' || c == 'E' || c == 'e' || c == 'N' ||
                   c == 'n' || c == 0xE3) {
            // dropped
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int DMS::iGet(const char* text) {
    if (!text) return 0;
    std::string s;
    // A refused text leaves the fields as they were; they are cleared only after this test.
    if (!NormaliseAngleText(text, s)) return 0;
    nDeg = nMin = 0;
    dSec = 0.0;
    bNeg = 0;
    int degrees = 0;
    if (!dms_text::ReadColonFields(s.c_str(), &degrees, &nMin, &dSec)) return 0;
    nDeg = std::abs(degrees);
    // The degrees alone cannot show every sign: "-0:30" reads as 0 degrees, and only the search
    // for the minus character makes it negative. Signs do not cancel, so "-30 S" is negative too.
    bNeg = degrees < 0 || s.find_first_of("WS-") != std::string::npos ? 1 : 0;
    return 1;
}

// The mode changes nDeg in the object and not just in the text: 10 degrees written with mode 1
// leave nDeg at 370.
CString DMS::strOut(int mode, int decimals) {
    if (mode == 0) nDeg = std::abs(nDeg);
    if (mode == 1) nDeg += 360;
    if (mode == 2 && nDeg < 0) nDeg += 180;
    return dms_text::ColonText(nDeg, nMin, dSec, decimals, bNeg != 0);
}

B_L& B_L::operator=(const DMS& dms) {
    m_dValue = dms_text::Radians(std::abs(dms.nDeg), dms.nMin, dms.dSec, dms.nDeg < 0);
    return *this;
}

CString B_L::strOut(int n) const { return dms_text::MagnitudeText(m_dValue, n); }

namespace {

// The angle of the text with the sign DMS::iGet gives it (a minus sign, or S or W); 0 when the
// text cannot be read.
double AngleOfText(const char* text) {
    DMS d;
    return text && d.iGet(text) ? d.dRadian() : 0.0;
}

}  // namespace

// The base class writes the magnitude, so the letter alone carries the sign: -0.5 radians ends in
// S.
CString LATITUDE::strOut(int n) const { return B_L::strOut(n) + (m_dValue > 0.0 ? 'N' : 'S'); }

double LATITUDE::dGet(const char* text) {
    // An unreadable text replaces the stored value with 0 instead of keeping the old one.
    m_dValue = AngleOfText(text);
    return m_dValue;
}

CString LONGITUDE::strOut(int n) const { return B_L::strOut(n) + (m_dValue > 0.0 ? 'E' : 'W'); }

double LONGITUDE::dGet(const char* text) {
    m_dValue = AngleOfText(text);
    return m_dValue;
}
