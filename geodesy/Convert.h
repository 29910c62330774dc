// CConvert: a self-contained conversion object with its own ellipsoid and Gauss-Krueger settings,
// three point arrays that the caller fills, and the least-squares solvers that read them:
// three- and seven-parameter datum shifts, the four-parameter plane transformation and the
// height surface H = A0 + A1 (X - X0) + A2 (Y - Y0). Plane x is north, y east.
#pragma once

#include "PlatformCore.h"

// A plane point pair; the last four fields are written by CalFourParameter (centroid-reduced).
struct PLANE_PAIR {
    double xs, ys, xt, yt;
    double dxs, dys, dxt, dyt;
};

// An earth-centred point pair, metres.
struct SPACE_PAIR {
    double Xs, Ys, Zs, Xt, Yt, Zt;
};

// A height point; the observation is H1 - H0.
struct HEIGHT_POINT {
    double X, Y, H0, H1;
};

class CConvert : public CObject {
public:
    CConvert();
    ~CConvert() override;
    CConvert(const CConvert&) = delete;
    CConvert& operator=(const CConvert&) = delete;

    void SetTuoQiu(double a, double inverseFlattening);
    void SetTouYing(double x0, double y0, float L0, float k0);

    // Solvers: 1 on success, 0 on failure (results in the members).
    int CalThreeParameter();
    int CalSevenParameter();
    int CalFourParameter();
    int bCalFourParMin();
    int bCalnihe();

    void XYtoXY(double x, double y, double* X, double* Y) const;
    void XYZtoXYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) const;

    // Geodetic conversions on the object's own ellipsoid and projection.
    void BLHtoXYZ(double B, double L, double H, double* X, double* Y, double* Z, bool dms) const;
    void XYZtoBLH(double X, double Y, double Z, double* B, double* L, double* H) const;
    static double dMerDis(double a, double f, double B);
    static double dLatitudeF(double a, double f, double X);
    void bltoxy(double B, double L, double* x, double* y) const;
    void xytobl(double x, double y, double* B, double* L) const;

    // Four-parameter result: x' = orgX + shiftX + m (cos a (x - orgX) - sin a (y - orgY)), etc.
    double m_dScale = 1.0;
    double m_dRotate = 0.0;  // radians
    double m_dOrgX = 0.0, m_dOrgY = 0.0;
    double m_dShiftX = 0.0, m_dShiftY = 0.0;

    // Datum shift: kind 1 translations only, 2 the full seven-parameter solution.
    BYTE m_uTransKind = 0;
    double m_dDX = 0.0, m_dDY = 0.0, m_dDZ = 0.0;
    double m_dEx = 0.0, m_dEy = 0.0, m_dEz = 0.0;  // radians
    double m_dK = 0.0;                             // the transformation multiplies by 1 + k

    // Height surface.
    double m_dA0 = 0.0, m_dA1 = 0.0, m_dA2 = 0.0, m_dX0 = 0.0, m_dY0 = 0.0;

    // Ellipsoid and projection.
    double m_dA = 6378137.0;
    double m_dInvF = 298.257223563;
    double m_dFalseNorth = 0.0;
    double m_dFalseEast = 0.0;
    double m_dL0 = 0.0;  // D.MMSS form
    double m_dK0 = 1.0;

    CArray<PLANE_PAIR> m_arrPlane;
    CArray<SPACE_PAIR> m_arrSpace;
    CArray<HEIGHT_POINT> m_arrHeight;

private:
    friend struct ConvertAngleTest;
    double RAD(double v, int direction) const;
    void ResetFour();
};
