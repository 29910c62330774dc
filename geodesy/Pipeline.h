// One-call conversions of a receiver position between WGS-84 and the local plane, and distance
// and direction helpers. withShift 0 runs a conversion as if the shift parameters were zero.
// These replace library-wide state for the length of a call: one thread at a time.
#pragma once

#include "CoordTypes.h"

XYH BLH842XYH(BLH blh84, int second, int withShift);
XYH XYZ842XYH(XYZ xyz84, int second, int withShift);
BLH XYH2BLH84(XYH xyh, int second, int withShift);
// The WGS-84 position moved along the local ellipsoid normal by the library antenna's height:
// up for a nonzero addAntenna, down for 0.
BLH blh84AndAnt2blh84(BLH blh84, int addAntenna);

// Direction of (dx north, dy east) in [0, 2 pi), with a dead band of 0.001.
double dGetAngle(double dx, double dy);
void vGetAzimuth(XYH from, XYH to, double* azimuth, double* elevation, double* slopeDistance,
                 double* horizontalDistance);
double dDis2Pt(XYH p, BLH q);
double dDis2Pt(BLH p, BLH q);
double dGetDistance(BLH p, BLH q);
double dGetDistance(XYH p, XYH q);
double dGetDistance(CPoint p, CPoint q);
