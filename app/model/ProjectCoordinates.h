// The project's coordinate system as program-wide values, and the conversions between the
// receiver's WGS-84 positions and the project grid: datum shift, Gauss-Krueger projection,
// four-parameter plane transform and elevation fit, in that order. Positions are radians and
// metres; grid x is north and y east. The projection uses the current parameter set, which the
// document installs from g_ProjectDatum (SetSystem with CDatum::GetSystemParameters).
#pragma once

#include "Datum.h"
#include "MainGeodesy.h"

// Four-parameter plane transform: X = x0 + dX + k·R(a)·(x - x0), likewise for Y.
struct FourParam {
    double dX0 = 0.0;     // origin north, m
    double dY0 = 0.0;     // origin east, m
    double dDx = 0.0;     // shift north, m
    double dDy = 0.0;     // shift east, m
    double dAngle = 0.0;  // rotation, radians
    double dK = 1.0;      // scale factor (1 = no change)
};

// Elevation fit: h + a1·(x - x0) + a0 + a2·(y - y0).
struct ElevFit {
    double dX0 = 0.0;  // origin north, m
    double dY0 = 0.0;  // origin east, m
    double dA1 = 0.0;  // slope per metre of x
    double dA2 = 0.0;  // slope per metre of y
    double dA0 = 0.0;  // constant, m
};

extern CDatum g_ProjectDatum;
extern int g_nDatumTransType;  // 0 none, 1 translations only, other values all seven
extern int g_bFourParam;
extern FourParam g_FourParam;
extern int g_bElevFit;
extern ElevFit g_ElevFit;

void Wgs84ToLocalBlh(BLH wgs84, BLH* local);
void LocalToWgs84Blh(BLH local, BLH* wgs84);
void LocalBlhToGrid(BLH local, XYH* grid);
void GridToLocalBlh(XYH grid, BLH* local);
void Wgs84ToGrid(BLH wgs84, XYH* grid);
void GridToWgs84Blh(XYH grid, BLH* wgs84);
// The plane transform of g_FourParam alone, whatever g_bFourParam says; the outputs may be the
// inputs.
void ApplyFourParams(double x, double y, double* outX, double* outY, BOOL forward);
