/*
 * Chains the library's conversion steps into single calls between WGS-84 and the local plane, and
 * derives distances and directions from the results. Assigning an XYZ, BLH or XYH to another of
 * these types is itself a conversion, done under the system and shift parameters in force. The
 * functions therefore swap that shared state around particular assignments and put it back
 * afterwards, which makes the order of the steps matter.
 */
#include "Pipeline.h"

#include "AntType.h"
#include "Convert.h"
#include "CurrentSystem.h"
#include "Datum.h"
#include "GeoMath.h"

#include <cmath>

using geodesy_math::kPi;

namespace {

// Zeroes the shift parameters for the life of the object when asked, and puts them back.
class ShiftScope {
public:
    // m_previous holds real values only while m_active is true, so the destructor tests the flag
    // before restoring.
    explicit ShiftScope(int withShift) : m_active(withShift == 0) {
        if (m_active) m_previous = SetShiftPar(0.0, 0.0, 0.0);
    }
    ~ShiftScope() {
        if (m_active) SetShiftPar(m_previous);
    }
    ShiftScope(const ShiftScope&) = delete;
    ShiftScope& operator=(const ShiftScope&) = delete;

private:
    bool m_active;
    XYH m_previous;
};

// The ellipsoid step, run with the corrections switched off when second is 0 (the result is the
// same; reinstalling the system applies the direct-to-local rule once more).
BLH EllipsoidStep(const XYZ& xyz, int second) {
    BLH blh;
    if (second != 0) {
        blh = xyz;
        return blh;
    }
    SYSTEM_PARAMETERS plain = vGetCurSystem();
    plain.uSevenPar = 0;
    plain.bHorAdj = 0;
    plain.bVerAdj = 0;
    const SYSTEM_PARAMETERS previous = SetSystem(plain);
    blh = xyz;
    SetSystem(previous);
    return blh;
}

// The ellipsoid is given to a private converter, so this result does not depend on the system in
// force.
XYZ Wgs84Geocentric(const BLH& blh84) {
    CConvert wgs;
    wgs.SetTuoQiu(6378137.0, 298.257223563);
    XYZ xyz;
    wgs.BLHtoXYZ(blh84.B, blh84.L, blh84.H, &xyz.X, &xyz.Y, &xyz.Z, false);
    return xyz;
}

BLH Wgs84Geodetic(const XYZ& xyz) {
    CConvert wgs;
    BLH blh;
    wgs.XYZtoBLH(xyz.X, xyz.Y, xyz.Z, &blh.B, &blh.L, &blh.H);
    return blh;
}

}  // namespace

XYH XYZ842XYH(XYZ xyz84, int second, int withShift) {
    xyz84.bConvert();  // without a seven-parameter set the point stays WGS-84
    const BLH local = EllipsoidStep(xyz84, second);
    // Installed after the ellipsoid step, so zeroed shifts affect just the step to the plane.
    ShiftScope shift(withShift);
    XYH xyh;
    xyh = local;
    return xyh;
}

XYH BLH842XYH(BLH blh84, int second, int withShift) {
    XYZ xyz = Wgs84Geocentric(blh84);
    // When bGetDir is zero, the shared route below uses second. Otherwise second plays no part,
    // and a point that bConvert leaves unconverted goes straight back to geodetic form.
    if (!bGetDir()) return XYZ842XYH(xyz, second, withShift);
    BLH local;
    if (xyz.bConvert())
        local = xyz;
    else
        local = Wgs84Geodetic(xyz);
    ShiftScope shift(withShift);
    XYH xyh;
    xyh = local;
    return xyh;
}

BLH XYH2BLH84(XYH xyh, int second, int withShift) {
    BLH local;
    {
        // The inner block restores the shift parameters before the remaining steps run.
        ShiftScope shift(withShift);
        local = xyh;
    }
    if (bGetDir()) return local;
    XYZ xyz;
    xyz = local;
    // Has to come before the system is swapped, while the caller's system is still in force.
    xyz.InConvert();
    (void)second;  // the ellipsoid step below runs on the default ellipsoid either way
    const SYSTEM_PARAMETERS previous = SetSystem(CDatum().GetSystemParameters(1));
    BLH blh84;
    blh84 = xyz;
    SetSystem(previous);
    return blh84;
}

BLH blh84AndAnt2blh84(BLH blh84, int addAntenna) {
    XYZ xyz = Wgs84Geocentric(blh84);
    xyz.bConvert();
    BLH local;
    local = xyz;
    const double h = g_Antenna.dGetAntHeight();
    local.H += addAntenna ? h : -h;  // along the local ellipsoid normal
    xyz = local;
    xyz.InConvert();
    return Wgs84Geodetic(xyz);
}

double dGetAngle(double dx, double dy) {
    if (std::fabs(dx) <= 0.001) {
        if (std::fabs(dy) <= 0.001) return 0.0;
        return dy > 0.001 ? kPi / 2 : 4.71238898038469;
    }
    // atan covers just the right half plane, so the signs pick the quadrant: (-1, 1) gives -pi/4 +
    // pi = 3pi/4, and (1, -1) gives -pi/4 + 2pi = 7pi/4.
    const double a = std::atan(dy / dx);
    if (dx < -0.001) return a + kPi;
    if (dy < -0.001) return a + 2 * kPi;
    return a;
}

void vGetAzimuth(XYH from, XYH to, double* azimuth, double* elevation, double* slopeDistance,
                 double* horizontalDistance) {
    const double dx = to.x - from.x, dy = to.y - from.y, dh = to.h - from.h;
    *slopeDistance = std::sqrt(dx * dx + dy * dy + dh * dh);
    *horizontalDistance = std::hypot(dx, dy);
    double a = dGetAngle(dx, dy);
    // For dx = 1 and dy = -0.0005 dGetAngle returns about -0.0005, which becomes about 6.2827
    // here.
    if (a < 0.0) a += 2 * kPi;
    *azimuth = a;
    *elevation = dh == 0.0 ? 0.0 : std::atan2(dh, *horizontalDistance);
}

double dGetDistance(XYH p, XYH q) {
    const double dx = p.x - q.x, dy = p.y - q.y, dh = p.h - q.h;
    return std::sqrt(dx * dx + dy * dy + dh * dh);
}

// Both positions are projected first, so this is a straight distance in local grid coordinates,
// height included, and not a length along the ellipsoid.
double dGetDistance(BLH p, BLH q) { return dGetDistance(BLH842XYH(p, 1, 1), BLH842XYH(q, 1, 1)); }

double dDis2Pt(BLH p, BLH q) { return dGetDistance(p, q); }

double dDis2Pt(XYH p, BLH q) { return dGetDistance(p, BLH842XYH(q, 1, 1)); }

double dGetDistance(CPoint p, CPoint q) {
    return std::hypot(static_cast<double>(p.x - q.x), static_cast<double>(p.y - q.y));
}
