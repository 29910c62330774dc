// Coordinate value types of the geodesy library and the current-system record.
// Angles are radians and lengths metres; in an XYH, x is the northing and y the easting.
// The conversions between BLH, XYH and XYZ run through the library-wide current system
// (CurrentSystem.h), or through the registered new-style system in new-style mode.
#pragma once

#include "PlatformCore.h"

class CDatum;
class CDatumNew;

// The current coordinate system. The member initialisers are the default record.
struct SYSTEM_PARAMETERS {
    double dA = 6378137.0;                // semi-major axis of the local ellipsoid
    double dAProj = 6378137.0;            // a enlarged for the projection-plane height
    double dF = 0.0033528106647429845;    // flattening (1/298.2572235634)
    double dB0 = 0.0;                     // origin latitude
    double dL0 = 0.0;                     // central meridian
    double dFalseNorth = 0.0;
    double dFalseEast = 500000.0;
    double dK = 1.0;                      // scale on the central meridian
    BYTE uSevenPar = 0;                   // 0 off, 1 translations only, other: all seven
    double dDx = 0.0, dDy = 0.0, dDz = 0.0;
    double dRx = 0.0, dRy = 0.0, dRz = 0.0;  // radians
    double dM = 0.0;                      // scale change, parts per million
    int bHorAdj = 0;                      // plane four-parameter adjustment applied
    double dOrgx = 0.0, dOrgy = 0.0;
    double dTransx = 0.0, dTransy = 0.0;
    double dCa = 0.0;                     // rotation, degrees
    double dCk = 1.0;
    int bVerAdj = 0;                      // height fit applied
    double dA0 = 0.0, dA1 = 0.0, dA2 = 0.0, dX0 = 0.0, dY0 = 0.0;
};

// Height-fit parameters passed by value.
struct NIHE_DATA {
    double dA0 = 0.0, dA1 = 0.0, dA2 = 0.0, dX0 = 0.0, dY0 = 0.0;
};

struct XYZ;
struct XYH;
struct XYHPT;

struct BLH {
    double B = 0.0;  // latitude
    double L = 0.0;  // longitude
    double H = 0.0;  // ellipsoidal height

    BLH() = default;
    BLH(double b, double l, double h) : B(b), L(l), H(h) {}

    BLH& operator=(const XYZ& xyz);  // earth-centred to geodetic on the current ellipsoid
    BLH& operator=(const XYH& xyh);  // plane to geodetic through the whole current system
    BLH& operator=(double v);
    BLH& operator+=(const BLH& o);
    BLH& operator-=(const BLH& o);
    BLH& operator/=(int n);
    BLH& operator/(int n);  // divides in place, as the operator above
    BOOL operator==(double v) const;

private:
    friend struct XYH;
    static double dLatitudeF(double aProj, double e2, double arc);
};

struct XYH {
    double x = 0.0;  // north
    double y = 0.0;  // east
    double h = 0.0;

    XYH() = default;
    XYH(double x_, double y_, double h_) : x(x_), y(y_), h(h_) {}

    XYH& operator=(const BLH& blh);  // geodetic to plane through the whole current system
    XYH& operator=(const XYHPT& pt);
    XYH& operator=(double v);
    XYH operator+(const XYH& o) const { return XYH(x + o.x, y + o.y, h + o.h); }
    XYH operator-(const XYH& o) const { return XYH(x - o.x, y - o.y, h - o.h); }
    BOOL operator!=(const XYH& o) const;

private:
    friend struct BLH;
    static double dMerDis(double aProj, double e2, double B);
};

struct XYZ {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;

    XYZ() = default;
    XYZ(double x, double y, double z) : X(x), Y(y), Z(z) {}
    XYZ(const XYZ&) = default;
    XYZ& operator=(const XYZ&) = default;

    XYZ& operator=(const BLH& blh);  // geodetic to earth-centred on the current ellipsoid
    XYZ& operator=(double v);
    void vAppend(double x, double y, double z) { X = x; Y = y; Z = z; }

    // Seven-parameter transformation (WGS-84 to local) and its exact inverse, in place.
    BOOL bConvert();
    void InConvert();
    BOOL bConvert(CDatum& datum);
    void InConvert(CDatum& datum);
    BOOL bConvert(CDatumNew& datum);
    void InConvert(CDatumNew& datum);

    // Vector to target in the north-east-up frame of this point.
    XYZ ConvertToStationSystem(XYZ& target);

    XYZ& operator+=(const XYZ& o);
    XYZ& operator-=(const XYZ& o);
    XYZ operator+(const XYZ& o) const { return XYZ(X + o.X, Y + o.Y, Z + o.Z); }
    XYZ operator-(const XYZ& o) const { return XYZ(X - o.X, Y - o.Y, Z - o.Z); }
    XYZ& operator/=(double v);
    double operator*(const XYZ& o) const { return X * o.X + Y * o.Y + Z * o.Z; }
    double dis() const;
    BOOL operator==(const XYZ& o) const;
    BOOL operator==(double v) const;
    BOOL operator!=(const XYZ& o) const;
};

struct XYHPT {
    double x = 0.0, y = 0.0, h = 0.0;
    CString strName;

    XYHPT() = default;
    XYHPT& operator=(const XYH& xyh);
    XYHPT& operator=(const XYHPT& o) = default;
};

struct XYHNC {
    double x = 0.0, y = 0.0, h = 0.0;
    CString strName;
    CString strCode;             // second text
    COLORREF crColor = 0x00FF0000;

    XYHNC() = default;
    XYHNC& operator=(const XYH& xyh);
    XYHNC& operator=(const XYHPT& pt);  // colour back to its default, second text kept
    XYHNC& operator=(const XYHNC& o) = default;
};

// Sexagesimal angle: magnitudes of degrees and minutes, seconds, and the sign apart.
struct DMS {
    int nDeg = 0;
    int nMin = 0;
    double dSec = 0.0;
    int bNeg = 0;

    DMS& operator=(double radians);
    double dRadian() const;
    int iGet(CString text);
    CString strOut(int mode);
};

class B_L {
public:
    B_L() = default;
    explicit B_L(double radians) : m_dValue(radians) {}
    virtual ~B_L() = default;
    B_L(const B_L&) = default;

    B_L& operator=(double radians) { m_dValue = radians; return *this; }
    B_L& operator=(const B_L& o) { m_dValue = o.m_dValue; return *this; }
    B_L& operator=(const DMS& dms) { m_dValue = dms.dRadian(); return *this; }
    operator double() const { return m_dValue; }

    virtual CString strOut(int n) const;

    double m_dValue = 0.0;
};

class LATITUDE : public B_L {
public:
    LATITUDE() = default;
    explicit LATITUDE(double radians) : B_L(radians) {}
    using B_L::operator=;
    LATITUDE& operator=(const LATITUDE& o) = default;

    CString strOut(int n) const override;
    int iGet(CString text);
    double dGet(CString text);
};

class LONGITUDE : public B_L {
public:
    LONGITUDE() = default;
    explicit LONGITUDE(double radians) : B_L(radians) {}
    using B_L::operator=;
    LONGITUDE& operator=(const LONGITUDE& o) = default;

    CString strOut(int n) const override;
    int iGet(CString text);
    double dGet(CString text);
};

// Calendar time with fractional seconds; the GPS forms count from 6 January 1980.
struct HMS {
    int nYear = 1980, nMonth = 1, nDay = 6, nHour = 0, nMinute = 0;
    double dSecond = 0.0;

    HMS() = default;
    HMS(int week, double secondsOfWeek);
    explicit HMS(double seconds);
    HMS& operator=(double seconds);  // time of day only; the date is kept
    CString strPrint() const;
};

// Range, azimuth from north and elevation of a north-east-up vector.
class RAE {
public:
    RAE() = default;
    RAE(double r, double a, double e) : dRange(r), dAzimuth(a), dElevation(e) {}
    virtual ~RAE() = default;
    RAE(const RAE&) = default;
    RAE& operator=(const RAE&) = default;

    virtual RAE& operator=(const XYZ& neu);

    double dRange = 0.0;
    double dAzimuth = 0.0;
    double dElevation = 0.0;
};

class RAET : public RAE {
public:
    RAET() = default;
    RAET(const RAET&) = default;
    RAET& operator=(const RAET&) = default;
    using RAE::operator=;

    LONG lValue = 0;  // stored and reported only
};
