// Helpers of the projection tests: degrees, a PROJ reference operation, and a
// grid comparison of a projection object against it.
#pragma once

#include "DatumBase.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <cmath>
#include <sstream>
#include <string>

namespace projtest {

constexpr double kPi = 3.14159265358979323846;
constexpr double Deg(double degrees) { return degrees * kPi / 180.0; }
// Radius of the sphere of equal area of WGS-84, the sphere of the spherical projections.
constexpr double kRaWgs84 = 6371007.1810824;

// One PROJ operation from a proj string; angles in radians, lengths in metres.
class ProjOp {
public:
    explicit ProjOp(const std::string& definition) : m_def(definition) {
        m_ctx = proj_context_create();
        m_pj = proj_create(m_ctx, definition.c_str());
    }
    ~ProjOp() {
        if (m_pj) proj_destroy(m_pj);
        proj_context_destroy(m_ctx);
    }
    ProjOp(const ProjOp&) = delete;
    ProjOp& operator=(const ProjOp&) = delete;

    bool ok() const { return m_pj != nullptr; }
    const std::string& definition() const { return m_def; }

    bool Forward(double lat, double lon, double* easting, double* northing) const {
        PJ_COORD in = proj_coord(lon, lat, 0, 0);
        PJ_COORD out = proj_trans(m_pj, PJ_FWD, in);
        if (!std::isfinite(out.xy.x) || out.xy.x == HUGE_VAL) return false;
        *easting = out.xy.x;
        *northing = out.xy.y;
        return true;
    }
    bool Inverse(double easting, double northing, double* lat, double* lon) const {
        PJ_COORD in = proj_coord(easting, northing, 0, 0);
        PJ_COORD out = proj_trans(m_pj, PJ_INV, in);
        if (!std::isfinite(out.lp.lam) || out.lp.lam == HUGE_VAL) return false;
        *lat = out.lp.phi;
        *lon = out.lp.lam;
        return true;
    }

private:
    std::string m_def;
    PJ_CONTEXT* m_ctx = nullptr;
    PJ* m_pj = nullptr;
};

// An area of latitudes and longitudes (degrees) sampled on an n x n grid, ends included.
struct Area {
    double latFrom, latTo, lonFrom, lonTo;
    int n = 13;
};

inline double LonDiff(double a, double b) {
    double d = a - b;
    while (d > kPi) d -= 2 * kPi;
    while (d < -kPi) d += 2 * kPi;
    return d;
}

// Forward: ours against PROJ in metres. Inverse: ours applied to PROJ's grid point must give back
// the position; the angle error is turned into metres on the ground (radius 6.4e6 m).
// Result bits in `allowed` (warnings) are accepted; any other bit fails the point.
inline void ExpectAgreesWithProj(CDatumBase& ours, const ProjOp& ref, const Area& area, double toleranceMetres,
                                 LONG allowed = 0) {
    ASSERT_TRUE(ref.ok()) << ref.definition();
    double worstForward = 0, worstInverse = 0;
    std::string worstForwardAt, worstInverseAt;
    for (int i = 0; i < area.n; ++i) {
        for (int j = 0; j < area.n; ++j) {
            const double latDeg = area.latFrom + (area.latTo - area.latFrom) * i / (area.n - 1);
            const double lonDeg = area.lonFrom + (area.lonTo - area.lonFrom) * j / (area.n - 1);
            const double lat = Deg(latDeg), lon = Deg(lonDeg);
            std::ostringstream at;
            at << "(" << latDeg << ", " << lonDeg << ")";
            double refE = 0, refN = 0;
            ASSERT_TRUE(ref.Forward(lat, lon, &refE, &refN)) << "PROJ refused " << at.str();
            double e = 0, n = 0;
            const LONG fwd = ours.LocBL2XY(lat, lon, &e, &n);
            ASSERT_EQ(fwd & ~allowed, 0) << "forward bits " << std::hex << fwd << " at " << at.str();
            const double df = std::hypot(e - refE, n - refN);
            if (df > worstForward) worstForward = df, worstForwardAt = at.str();

            double bLat = 0, bLon = 0;
            const LONG inv = ours.LocXY2BL(refE, refN, &bLat, &bLon);
            ASSERT_EQ(inv & ~allowed, 0) << "inverse bits " << std::hex << inv << " at " << at.str();
            const double di = 6.4e6 * std::hypot(bLat - lat, LonDiff(bLon, lon) * std::cos(lat));
            if (di > worstInverse) worstInverse = di, worstInverseAt = at.str();
        }
    }
    EXPECT_LE(worstForward, toleranceMetres) << "forward, worst at " << worstForwardAt << " for " << ref.definition();
    EXPECT_LE(worstInverse, toleranceMetres) << "inverse, worst at " << worstInverseAt << " for " << ref.definition();
}

}  // namespace projtest
