/*
 * Computes distances, azimuths and line sides on the plane grid, and carries target points from
 * the ship's own frame onto the live grid. The target functions read the antenna layout from
 * g_DoubleGpsGeometry at each call, take the target's angle and distance from antenna 1 there, and
 * lay them off from the live antenna 1. The second target point also remembers its last result.
 */
#include "PlaneGeometry.h"

#include <cmath>
#include <cstring>

DoubleGpsGeometry g_DoubleGpsGeometry;

namespace {
constexpr double kPi = 3.141592653589793;
}

double Distance(double x1, double y1, double x2, double y2) {
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2));
}

double PointLineDistance(double px, double py, double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return Distance(px, py, x1, y1);
    // Equal x would make the slope below divide by zero; the distance is then the difference in x
    // alone.
    if (x1 == x2) return std::fabs(px - x1);
    const double s = (y2 - y1) / (x2 - x1);
    return std::fabs(y1 - s * x1 + s * px - py) / std::sqrt(s * s + 1.0);
}

int SideOfLine(double x1, double y1, double x2, double y2, double px, double py) {
    // The two products compare directions without dividing. For a line from (0, 0) north to (1, 0)
    // and a point at (0, 1), g is 0 and h is 1, so the east side gives -1.
    const double g = (y1 - y2) * (x1 - px);
    const double h = (x1 - x2) * (y1 - py);
    if (g < h) return -1;
    if (g > h) return 1;
    return 0;
}

double Azimuth(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    double result;
    if (dx == 0.0) {
        result = dy > 0.0 ? 90.0 : dy < 0.0 ? 270.0 : 0.0;
    } else {
        // The arctangent of the absolute ratio gives 0 to 90 degrees, and the signs then choose
        // the quadrant: dx = -1, dy = 1 gives 45, then 180 - 45 = 135.
        const double a = std::atan(std::fabs(dy / dx)) * 180.0 / kPi;
        if (dx > 0.0) result = dy > 0.0 ? a : 360.0 - a;
        else result = dy > 0.0 ? 180.0 - a : 180.0 + a;
    }
    if (result < 0.0) result += 360.0;
    if (result > 360.0) result -= 360.0;
    return result;
}

double GetAzimuth(double x1, double y1, double x2, double y2) { return Azimuth(x1, y1, x2, y2); }

double AzimuthDifference(double x0, double y0, double x1, double y1, double x2, double y2) {
    return Azimuth(x0, y0, x1, y1) - Azimuth(x0, y0, x2, y2);
}

namespace {

void TargetPoint(double targetX, double targetY, double x1, double y1, double x2, double y2, double* tx,
                 double* ty) {
    const DoubleGpsGeometry& g = g_DoubleGpsGeometry;
    // The angle at antenna 1 between antenna 2 and the target, and the target's distance, in the
    // ship frame; turned onto the live direction from antenna 1 to antenna 2.
    const double m = AzimuthDifference(g.GPSX1, g.GPSY1, g.GPSX2, g.GPSY2, targetX, targetY);
    const double d = Distance(g.GPSX1, g.GPSY1, targetX, targetY);
    // With antenna 2 at 90 and the target at 180 in the ship frame, m is -90; a live direction of
    // 100 then puts the target at 190. The sum lies between -360 and 720, so one correction is
    // enough.
    double v = Azimuth(x1, y1, x2, y2) - m;
    if (v > 360.0) v -= 360.0;
    if (v < 0.0) v += 360.0;
    const double rad = v * kPi / 180.0;
    if (tx) *tx = x1 + d * std::cos(rad);
    if (ty) *ty = y1 + d * std::sin(rad);
}

// The last target point and everything it was made of: the live survey asks again at every
// record, mostly with nothing changed.
struct TargetMemo {
    double in[10] = {};
    double tx = 0.0, ty = 0.0;
    bool valid = false;
};

void RememberedTargetPoint(TargetMemo& memo, double targetX, double targetY, double x1, double y1, double x2,
                           double y2, double* tx, double* ty) {
    const DoubleGpsGeometry& g = g_DoubleGpsGeometry;
    const double in[10] = {targetX, targetY, x1, y1, x2, y2, g.GPSX1, g.GPSY1, g.GPSX2, g.GPSY2};
    // The antenna layout is among the compared values, so changed settings also force a new
    // calculation.
    if (!memo.valid || std::memcmp(in, memo.in, sizeof in) != 0) {
        TargetPoint(targetX, targetY, x1, y1, x2, y2, &memo.tx, &memo.ty);
        std::memcpy(memo.in, in, sizeof in);
        memo.valid = true;
    }
    if (tx) *tx = memo.tx;
    if (ty) *ty = memo.ty;
}

}  // namespace

void ComputeTargetPoint1(double x1, double y1, double x2, double y2, double* tx, double* ty) {
    TargetPoint(g_DoubleGpsGeometry.TARGETX1, g_DoubleGpsGeometry.TARGETY1, x1, y1, x2, y2, tx, ty);
}

void ComputeTargetPoint2(double x1, double y1, double x2, double y2, double* tx, double* ty) {
    // Each thread has its own memo, so its fields need no lock.
    thread_local TargetMemo memo;
    RememberedTargetPoint(memo, g_DoubleGpsGeometry.TARGETX2, g_DoubleGpsGeometry.TARGETY2, x1, y1, x2, y2, tx, ty);
}
