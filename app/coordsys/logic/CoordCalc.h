// Plane computations of the coordinate calculators and the library tools (x north, y east,
// metres; angles in radians).
#pragma once

// The end point at the given azimuth and distance from the start.
void ForwardPlane(double x1, double y1, double azimuth, double distance, double* x2, double* y2);
// Azimuth (0 to 2π, due north 2π, equal points 0) and distance from point 1 to point 2.
void InversePlane(double x1, double y1, double x2, double y2, double* azimuth, double* distance);
