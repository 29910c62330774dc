// A point of three doubles: x northing, y easting, z height (or 0). Stored in files as raw
// 24-byte records of three little-endian doubles, so it stays a plain aggregate-sized type.
#pragma once

class CFloatPoint {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    CFloatPoint() = default;
    CFloatPoint(double px, double py, double pz = 0.0) : x(px), y(py), z(pz) {}
};

static_assert(sizeof(CFloatPoint) == 24, "CFloatPoint is stored as three raw doubles");
