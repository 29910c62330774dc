// The main program's own build of the geodesy value types and current system: an older form of
// the library's (CoordTypes.h, CurrentSystem.h) that the main program links instead of it. The two
// never meet in one binary. Differences from the library's form:
// - the current system is fifteen values in static storage, so one always exists, and carries no
//   seven-parameter mode, plane adjustment or height fit;
// - grid conversions are the Gauss-Krueger step alone (no adjustments, no shift, no height guard);
// - angle texts are read with the main program's normalisation (DMS::iGet);
// - the grid step takes the longitude difference from the central meridian into (-180, 180].
// XYZ::bConvert(CDatum) belongs with the main program's parameter-set record and is defined there.
#pragma once

#include "PlatformCore.h"

class CDatum;

struct SYSTEM_PARAMETERS {
    double dA = 6378137.0;
    double dAProj = 6378137.0;
    double dF = 0.0033528106647429845;
    double dB0 = 0.0;
    double dL0 = 0.0;
    double dFalseNorth = 0.0;
    double dFalseEast = 500000.0;
    double dK = 1.0;
    double dDx = 0.0, dDy = 0.0, dDz = 0.0;
    double dRx = 0.0, dRy = 0.0, dRz = 0.0;  // radians
    double dScale = 0.0;
};

// Installs the set and returns the previous one.
SYSTEM_PARAMETERS SetSystem(struct SYSTEM_PARAMETERS sys);
SYSTEM_PARAMETERS vGetCurSystem();

struct XYZ;
struct XYH;

struct BLH {
    double B = 0.0, L = 0.0, H = 0.0;
    BLH() = default;
    BLH(double b, double l, double h) : B(b), L(l), H(h) {}
    BLH& operator=(const XYZ& xyz);  // on the current a and f
    BLH& operator=(const XYH& xyh);  // inverse Gauss-Krueger; H = h
    BLH& operator=(double v);
    BLH& operator+=(const BLH& o);
    BLH& operator-=(const BLH& o);
    BLH& operator/=(int n);
    BOOL operator==(double v) const;
};

struct XYH {
    double x = 0.0, y = 0.0, h = 0.0;  // north, east, height
    XYH() = default;
    XYH(double x_, double y_, double h_) : x(x_), y(y_), h(h_) {}
    XYH& operator=(const BLH& blh);  // Gauss-Krueger; h = H
    XYH& operator=(double v);
    XYH operator+(const XYH& o) const { return XYH(x + o.x, y + o.y, h + o.h); }
    XYH operator-(const XYH& o) const { return XYH(x - o.x, y - o.y, h - o.h); }
    BOOL operator!=(const XYH& o) const;
};

struct XYZ {
    double X = 0.0, Y = 0.0, Z = 0.0;
    XYZ() = default;
    XYZ(double x, double y, double z) : X(x), Y(y), Z(z) {}
    XYZ(const XYZ&) = default;
    XYZ& operator=(const XYZ&) = default;
    XYZ& operator=(const BLH& blh);  // on the current a and f
    XYZ& operator=(double v);
    // Seven-parameter transformation with a main-program parameter set (defined with CDatum).
    void bConvert(CDatum datum);
    XYZ& operator+=(const XYZ& o);
    XYZ& operator-=(const XYZ& o);
    XYZ operator+(const XYZ& o) const { return XYZ(X + o.X, Y + o.Y, Z + o.Z); }
    XYZ operator-(const XYZ& o) const { return XYZ(X - o.X, Y - o.Y, Z - o.Z); }
    double operator*(const XYZ& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    double dis() const;
    BOOL operator==(const XYZ& o) const;
    BOOL operator!=(const XYZ& o) const;
};

struct DMS {
    int nDeg = 0;
    int nMin = 0;
    double dSec = 0.0;
    int bNeg = 0;

    DMS& operator=(double radians);  // seconds cut to 1e-5
    double dRadian() const;
    // Reads an angle text after normalising its separators; 1 when the degrees were read.
    int iGet(const char* text);
    // mode 0: degrees as magnitude, 1: plus 360, 2: plus 180 when negative.
    CString strOut(int mode, int decimals);
};

class B_L {
public:
    B_L() = default;
    explicit B_L(double radians) : m_dValue(radians) {}
    virtual ~B_L() = default;
    B_L(const B_L&) = default;
    B_L& operator=(double radians) { m_dValue = radians; return *this; }
    B_L& operator=(const B_L& o) { m_dValue = o.m_dValue; return *this; }
    B_L& operator=(const DMS& dms);  // the sign of a negative degree value, not the flag
    operator double() const { return m_dValue; }
    virtual CString strOut(int n) const;
    // NMEA (d)ddmm.mmmm to "D:M:S.sssss"; the object's value is not used. Defined with the
    // angle texts (AngleText.cpp).
    static CString NmeaToDms(CString nmea);

    double m_dValue = 0.0;
};

class LATITUDE : public B_L {
public:
    LATITUDE() = default;
    explicit LATITUDE(double radians) : B_L(radians) {}
    using B_L::operator=;
    LATITUDE& operator=(const LATITUDE& o) = default;
    CString strOut(int n) const override;
    // The text's angle in radians, negative for a minus sign or a text holding S, s, W or w (the
    // sign of DMS::iGet); 0 when unreadable.
    double dGet(const char* text);
};

class LONGITUDE : public B_L {
public:
    LONGITUDE() = default;
    explicit LONGITUDE(double radians) : B_L(radians) {}
    using B_L::operator=;
    LONGITUDE& operator=(const LONGITUDE& o) = default;
    CString strOut(int n) const override;
    // As LATITUDE::dGet.
    double dGet(const char* text);
    // Forwards to B_L::NmeaToDms.
    static CString NmeaToDms(CString nmea);
};
