// Plane geometry of the project grid (x north, y east, metres; angles in degrees clockwise from
// north) for the real-time pipeline, the panels and the chart tools.
#pragma once

#include "PlatformCore.h"

// Antennas and target points in the ship's own plane frame, relative to the main antenna
// (read from the main settings by the main frame).
struct DoubleGpsGeometry {
    double GPSX1 = 0.0, GPSY1 = 0.0;
    double GPSX2 = 0.0, GPSY2 = 0.0;
    double TARGETX1 = 0.0, TARGETY1 = 0.0;
    double TARGETX2 = 0.0, TARGETY2 = 0.0;
};
extern DoubleGpsGeometry g_DoubleGpsGeometry;

double Distance(double x1, double y1, double x2, double y2);
// Distance of P from the infinite line through points 1 and 2.
double PointLineDistance(double px, double py, double x1, double y1, double x2, double y2);
// -1, 0 or 1.
int SideOfLine(double x1, double y1, double x2, double y2, double px, double py);
// Azimuth from point 1 to point 2, 0 to 360 inclusive; due north gives 360, equal points 0.
double Azimuth(double x1, double y1, double x2, double y2);
double GetAzimuth(double x1, double y1, double x2, double y2);
// Azimuth(P0->P1) - Azimuth(P0->P2), not normalised.
double AzimuthDifference(double x0, double y0, double x1, double y1, double x2, double y2);
// Live grid positions of antenna 1 (x1, y1) and antenna 2 (x2, y2) -> live target point.
void ComputeTargetPoint1(double x1, double y1, double x2, double y2, double* tx, double* ty);
void ComputeTargetPoint2(double x1, double y1, double x2, double y2, double* tx, double* ty);
