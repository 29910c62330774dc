/*
 * Converts between a pair of plane points and the azimuth and distance joining them; Azimuth
 * yields degrees, so InversePlane scales its result to the radians that ForwardPlane takes.
 */
#include "CoordCalc.h"

#include "PlaneGeometry.h"

#include <cmath>

namespace {
constexpr double kPi = 3.141592653589793;
}

void ForwardPlane(double x1, double y1, double azimuth, double distance, double* x2, double* y2) {
    *x2 = x1 + distance * std::cos(azimuth);
    *y2 = y1 + distance * std::sin(azimuth);
}

void InversePlane(double x1, double y1, double x2, double y2, double* azimuth, double* distance) {
    *distance = std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
    *azimuth = Azimuth(x1, y1, x2, y2) * kPi / 180.0;
}
