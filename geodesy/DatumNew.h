// CDatumNew: the new-style coordinate system. One owned projection object of any projection class,
// a datum shift to WGS-84 (three or seven parameters), a four-parameter plane adjustment and a
// planar height fit. Registered with pSetNewDatum, it stands in for the built-in Gauss-Krueger
// chain of the current system. Angles are radians unless a member says otherwise; grid x is north.
#pragma once

#include "CoordTypes.h"
#include "DatumBase.h"

// Result bit of the geodetic shifts when the system has no projection object (no ellipsoid).
constexpr LONG DATUMNEW_NO_PROJECTION_ERROR = 0x10000;

// Kind byte written in place of a projection when a system has none; loading any kind code above
// the last projection kind leaves the system without one and reads nothing more for it.
constexpr BYTE DATUMNEW_NO_PROJECTION_KIND = 0xFF;

class CDatumNew : public CObject {
    DECLARE_SERIAL(CDatumNew)

public:
    CDatumNew();
    CDatumNew(const CDatumNew& other);
    ~CDatumNew() override;

    // Copies every value and clones the other's projection; the two never share one.
    CDatumNew& operator=(const CDatumNew& other);

    // Replaces the projection by a fresh one of the selection code (0..13); any other code leaves
    // the system without a projection. Shift, plane and height members are kept.
    void vSetNewDatum(int code);
    void vSetSevenPar(BYTE mode, double dX, double dY, double dZ, double rX, double rY, double rZ, double k);
    // The angle arrives in radians and is stored in degrees.
    void vSetFourParamter1(int flag, double x0, double y0, double tx, double ty, double angle, double scale);
    void vSetNihePar(NIHE_DATA nihe);
    void vClearNihePar();
    void Inverse();
    SYSTEM_PARAMETERS GetSystemParameters(int withAdjustments) const;

    // Conversions through the projection. Without a projection object they refuse: FALSE, with
    // zero positions (the heights of the grid conversions pass through).
    BOOL BLH2XYH(double B, double L, double H, double& x, double& y, double& h);
    BOOL XYH2BLH(double x, double y, double h, double& B, double& L, double& H);
    BOOL BLH2XYZ(double B, double L, double H, double& X, double& Y, double& Z) const;
    BOOL XYZ2BLH(double X, double Y, double Z, double& B, double& L, double& H) const;

    void vXY2XY1(double x, double y, double* x1, double* y1, int forward) const;
    double XY2H(double x, double y) const;

    // Datum shifts between the local datum (the projection's ellipsoid) and WGS-84.
    void XYZ284XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) const;
    void XYZ842XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) const;
    LONG BLH284BLH(double B, double L, double H, double* B1, double* L1, double* H1) const;
    LONG BLH842BLH(double B, double L, double H, double* B1, double* L1, double* H1) const;

    // The fixed WGS-72 shifts.
    static void BLH72284BLH(double B, double L, double H, double* B1, double* L1, double* H1);
    static void BLH84272BLH(double B, double L, double H, double* B1, double* L1, double* H1);
    static void XYZ72284XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1);
    static void XYZ84272XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1);

    void Serialize(CArchive& ar) override;

    // A new projection object of a kind code (0..29; 0 is a plain base); null for other codes.
    static CDatumBase* pNewProjectionOfKind(BYTE kind);

    CDatumBase* m_pDatum;  // owned; public so that callers set the projection's own parameters
    BYTE m_uSevenPar;      // 0 none, 1 translations only, other: all seven
    double m_dDx, m_dDy, m_dDz;  // metres
    double m_dEx, m_dEy, m_dEz;  // arc-seconds
    double m_dK;                 // parts per million
    int m_bHorAdj;
    double m_dOrgx, m_dOrgy;
    double m_dTransx, m_dTransy;
    double m_dCa;  // degrees
    double m_dCk;
    int m_bVerAdj;
    double m_dA0, m_dA1, m_dA2, m_dX0, m_dY0;

private:
    static void Molodensky_Shift(double a, double da, double f, double df, double dx, double dy, double dz,
                                 double B, double L, double H, double* B1, double* L1, double* H1);
    void vCopyValues(const CDatumNew& other);
};
