/*
 * Fits datum shifts, a plane transformation and a height surface to the point pairs in the three
 * arrays, and applies the fitted datum shift. The solvers return 0 for an empty array, use simpler
 * models where there are too few points for the full one, and leave their results in public
 * members. The two datum solvers share one set of result members and the two plane solvers
 * another, so a later call replaces the earlier result. Where a fit needs a spread of points, that
 * spread is tested before anything is divided or inverted, because nearly coincident points would
 * give meaningless numbers.
 */
#include "Convert.h"

#include "GeoMath.h"
#include "Matrix.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

using namespace geodesy_math;

namespace {

// Relative size below which a spread of points counts as no spread at all: coordinates carry
// about 1e-16 of their magnitude in rounding, so anything near 1e-12 of it is noise.
constexpr double kSpreadTolerance = 1e-12;

// Direction of a plane vector (x north, y east), as the two-pair solutions take it.
double Direction(double dx, double dy) {
    // atan only covers the right half-plane, so half a turn is added for negative dx: (-1, -1)
    // gives 0.785 + 3.142 = 3.927, or 225 degrees. A zero dx with nonzero dy divides to infinity
    // and yields a quarter turn. Both being zero would give NaN, so callers check the length
    // first.
    double a = std::atan(dy / dx);
    if (dx < 0.0) a += kPi;
    return a;
}

// Direction returns values from -pi/2 to 3pi/2, so a difference of two stays within one full turn
// and a single correction is enough: 4.712 becomes -1.571.
double NormalisedDifference(double a) {
    if (a > kPi) a -= 2 * kPi;
    if (a < -kPi) a += 2 * kPi;
    return a;
}

// Lets a solver reject NaN or infinity before it stores a result.
bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// A float widened to the double of its shortest decimal form, so that 114.3f reads as 114.3 and
// not as 114.30000305 (a D.MMSS digit error of 0.03 arc-second).
double WidenDecimal(float v) {
    char buffer[32];
    // to_chars writes no terminator, so one byte of the buffer is held back for it.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer - 1, v);
    *result.ptr = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace

CConvert::CConvert() = default;

CConvert::~CConvert() {
    m_arrPlane.RemoveAll();
    m_arrSpace.RemoveAll();
    m_arrHeight.RemoveAll();
}

void CConvert::SetTuoQiu(double a, double inverseFlattening) {
    m_dA = a;
    m_dInvF = inverseFlattening;
}

void CConvert::SetTouYing(double x0, double y0, float L0, float k0) {
    m_dFalseNorth = x0;
    m_dFalseEast = y0;
    // L0 is in D.MMSS form, where stray binary digits would be read as seconds, hence the decimal
    // widening.
    m_dL0 = WidenDecimal(L0);
    m_dK0 = WidenDecimal(k0);
}

// ------------------------------------------------------------------------ datum shifts

int CConvert::CalThreeParameter() {
    const INT_PTR n = m_arrSpace.GetSize();
    // Returns before any member is written, so an empty array keeps the previous shift.
    if (n == 0) return 0;
    // Rotations and scale left over from a seven-parameter solution must be cleared, since
    // XYZtoXYZ applies them whatever the kind.
    m_dEx = m_dEy = m_dEz = m_dK = 0.0;
    m_uTransKind = 1;
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
        const SPACE_PAIR& p = m_arrSpace[i];
        sx += p.Xt - p.Xs;
        sy += p.Yt - p.Ys;
        sz += p.Zt - p.Zs;
    }
    // The least-squares translation is the mean of the target minus source differences.
    m_dDX = sx / static_cast<double>(n);
    m_dDY = sy / static_cast<double>(n);
    m_dDZ = sz / static_cast<double>(n);
    return 1;
}

int CConvert::CalSevenParameter() {
    const INT_PTR n = m_arrSpace.GetSize();
    if (n == 0) return 0;
    // One or two points cannot fix seven unknowns (two give six equations), so the result drops to
    // the mean translation and is marked as kind 1.
    if (n <= 2) {
        double sx = 0.0, sy = 0.0, sz = 0.0;
        for (INT_PTR i = 0; i < n; ++i) {
            const SPACE_PAIR& p = m_arrSpace[i];
            sx += p.Xt - p.Xs;
            sy += p.Yt - p.Ys;
            sz += p.Zt - p.Zs;
        }
        m_uTransKind = 1;
        m_dDX = sx / static_cast<double>(n);
        m_dDY = sy / static_cast<double>(n);
        m_dDZ = sz / static_cast<double>(n);
        m_dEx = m_dEy = m_dEz = m_dK = 0.0;
        return 1;
    }

    // The rotations need points that span a plane: collinear or coincident points leave one
    // rotation free and the normal matrix singular.
    double cx = 0.0, cy = 0.0, cz = 0.0, big = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
        const SPACE_PAIR& p = m_arrSpace[i];
        cx += p.Xs;
        cy += p.Ys;
        cz += p.Zs;
        // The largest coordinate sets the rounding level used in the spread test.
        big = std::max({big, std::fabs(p.Xs), std::fabs(p.Ys), std::fabs(p.Zs)});
    }
    cx /= static_cast<double>(n);
    cy /= static_cast<double>(n);
    cz /= static_cast<double>(n);
    double sxx = 0, syy = 0, szz = 0, sxy = 0, sxz = 0, syz = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        const SPACE_PAIR& p = m_arrSpace[i];
        const double dx = p.Xs - cx, dy = p.Ys - cy, dz = p.Zs - cz;
        sxx += dx * dx;
        syy += dy * dy;
        szz += dz * dz;
        sxy += dx * dy;
        sxz += dx * dz;
        syz += dy * dz;
    }
    const double trace = sxx + syy + szz;
    // Sum of the 2x2 principal minors of the scatter matrix, which equals the sum of the pairwise
    // products of its eigenvalues. It vanishes for points on a line: offsets of -1, 0 and 1 along
    // x give trace 2 and minors 0.
    const double minors = sxx * syy - sxy * sxy + sxx * szz - sxz * sxz + syy * szz - syz * syz;
    // For earth-centred coordinates near 6.4e6 m this comes to about 6.4e-6 m.
    const double noise = kSpreadTolerance * std::max(1.0, big);
    // The first test rejects coincident points, the second collinear ones. Writing them as negated
    // comparisons makes a NaN coordinate fail as well.
    if (!(trace > static_cast<double>(n) * noise * noise) || !(minors > 1e-12 * trace * trace))
        return 0;

    const unsigned rows = static_cast<unsigned>(3 * n);
    CMatrix B, L;
    B.Alloc(rows, 7);
    L.Alloc(rows, 1);
    for (INT_PTR i = 0; i < n; ++i) {
        const SPACE_PAIR& p = m_arrSpace[i];
        const unsigned r = static_cast<unsigned>(3 * i);
        // Unknowns are ordered DX, DY, DZ, k, Ex, Ey, Ez. The signs in these rows must match
        // XYZtoXYZ term by term, or the fitted rotations would be applied in the wrong sense.
        const double row0[7] = {1, 0, 0, p.Xs, 0, -p.Zs, p.Ys};
        const double row1[7] = {0, 1, 0, p.Ys, p.Zs, 0, -p.Xs};
        const double row2[7] = {0, 0, 1, p.Zs, -p.Ys, p.Xs, 0};
        for (unsigned j = 0; j < 7; ++j) {
            B.SetData(r, j, row0[j]);
            B.SetData(r + 1, j, row1[j]);
            B.SetData(r + 2, j, row2[j]);
        }
        // The observations are source minus target; the factor -1.0 in the solution below turns
        // them into the shift from source to target.
        L.SetData(r, p.Xs - p.Xt);
        L.SetData(r + 1, p.Ys - p.Yt);
        L.SetData(r + 2, p.Zs - p.Zt);
    }
    const CMatrix Bt = B.T();
    const CMatrix Ninv = ~(Bt * B);
    // An empty inverse means the normal matrix could not be inverted; the previous shift is still
    // intact at this point.
    if (Ninv.IsEmpty()) return 0;
    const CMatrix x = ((Ninv * Bt) * L) * -1.0;
    double v[7];
    for (unsigned j = 0; j < 7; ++j) v[j] = x.GetData(j);
    if (!AllFinite({v[0], v[1], v[2], v[3], v[4], v[5], v[6]})) return 0;
    m_dDX = v[0];
    m_dDY = v[1];
    m_dDZ = v[2];
    m_dK = v[3];
    m_dEx = v[4];
    m_dEy = v[5];
    m_dEz = v[6];
    m_uTransKind = 2;
    return 1;
}

// ------------------------------------------------------------------ plane transformation

void CConvert::ResetFour() {
    // This is the identity transformation. Both plane solvers set it first, so a failed fit leaves
    // identity values and not an older result.
    m_dOrgX = m_dOrgY = 0.0;
    m_dShiftX = m_dShiftY = 0.0;
    m_dRotate = 0.0;
    m_dScale = 1.0;
}

int CConvert::CalFourParameter() {
    ResetFour();
    const INT_PTR n = m_arrPlane.GetSize();
    if (n == 0) return 0;
    // One pair fixes only a translation; rotation 0 and scale 1 stay from ResetFour.
    if (n == 1) {
        const PLANE_PAIR& p = m_arrPlane[0];
        m_dOrgX = p.xs;
        m_dOrgY = p.ys;
        m_dShiftX = p.xt - p.xs;
        m_dShiftY = p.yt - p.ys;
        return 1;
    }
    double big = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
        const PLANE_PAIR& p = m_arrPlane[i];
        big = std::max({big, std::fabs(p.xs), std::fabs(p.ys), std::fabs(p.xt), std::fabs(p.yt)});
    }
    const double noise = kSpreadTolerance * std::max(1.0, big);

    if (n == 2) {
        const PLANE_PAIR& p0 = m_arrPlane[0];
        const PLANE_PAIR& p1 = m_arrPlane[1];
        const double dxs = p1.xs - p0.xs, dys = p1.ys - p0.ys;
        const double dxt = p1.xt - p0.xt, dyt = p1.yt - p0.yt;
        const double ls = std::hypot(dxs, dys), lt = std::hypot(dxt, dyt);
        if (!(ls > noise) || !(lt > noise)) return 0;  // coincident points fix no scale
        // The first pair becomes the pivot and is met exactly by the shift; the length ratio and
        // the turn between the two vectors then carry the second pair exactly.
        m_dOrgX = p0.xs;
        m_dOrgY = p0.ys;
        m_dShiftX = p0.xt - p0.xs;
        m_dShiftY = p0.yt - p0.ys;
        m_dScale = lt / ls;
        m_dRotate = NormalisedDifference(Direction(dxt, dyt) - Direction(dxs, dys));
        return 1;
    }

    double xs = 0, ys = 0, xt = 0, yt = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        const PLANE_PAIR& p = m_arrPlane[i];
        xs += p.xs;
        ys += p.ys;
        xt += p.xt;
        yt += p.yt;
    }
    const double dn = static_cast<double>(n);
    xs /= dn;
    ys /= dn;
    xt /= dn;
    yt /= dn;
    double S1 = 0, S2 = 0, S3 = 0, St = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        PLANE_PAIR& p = m_arrPlane[i];
        p.dxs = p.xs - xs;
        p.dys = p.ys - ys;
        p.dxt = p.xt - xt;
        p.dyt = p.yt - yt;
        // S1 sums cross products and S2 dot products of the reduced vectors, which are
        // proportional to the sine and cosine of the best rotation. S3 and St measure source and
        // target spread.
        S1 += p.dxs * p.dyt - p.dys * p.dxt;
        S2 += p.dxs * p.dxt + p.dys * p.dyt;
        S3 += p.dxs * p.dxs + p.dys * p.dys;
        St += p.dxt * p.dxt + p.dyt * p.dyt;
    }
    // Coincident sources or targets leave no scale; S2 alone may vanish for a quarter turn.
    const double floor2 = dn * noise * noise;
    if (!(S3 > floor2) || !(St > floor2)) return 0;
    // atan2 keeps the quadrant and accepts S2 = 0. Sources (1, 0), (0, 0), (-1, 0) with targets
    // (0, 2), (0, 0), (0, -2) give S1 = 4, S2 = 0 and S3 = 2, so the rotation is pi/2 and the
    // scale 4 / 2 = 2.
    const double rotation = std::atan2(S1, S2);
    const double scale = std::sqrt(S1 * S1 + S2 * S2) / S3;
    if (!AllFinite({rotation, scale})) return 0;
    m_dRotate = rotation;
    m_dScale = scale;
    // The pivot is the source centroid, and the shift takes it onto the target centroid.
    m_dOrgX = xs;
    m_dOrgY = ys;
    m_dShiftX = xt - xs;
    m_dShiftY = yt - ys;
    return 1;
}

int CConvert::bCalFourParMin() {
    ResetFour();
    const INT_PTR n = m_arrPlane.GetSize();
    if (n == 0) return 0;
    if (n == 1) return CalFourParameter();

    double big = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
        const PLANE_PAIR& p = m_arrPlane[i];
        big = std::max({big, std::fabs(p.xs), std::fabs(p.ys), std::fabs(p.xt), std::fabs(p.yt)});
    }
    const double noise = kSpreadTolerance * std::max(1.0, big);
    const double dn = static_cast<double>(n);

    double ox, oy, rx, ry, m = 1.0, a = 0.0;
    INT_PTR firstUsed, endUsed;
    if (n == 2) {
        const PLANE_PAIR& p0 = m_arrPlane[0];
        const PLANE_PAIR& p1 = m_arrPlane[1];
        ox = p0.xs;
        oy = p0.ys;
        rx = p0.xt;
        ry = p0.yt;
        const double dxs = p1.xs - p0.xs, dys = p1.ys - p0.ys;
        const double dxt = p1.xt - p0.xt, dyt = p1.yt - p0.yt;
        const double ls = std::hypot(dxs, dys), lt = std::hypot(dxt, dyt);
        if (!(ls > noise) || !(lt > noise)) return 0;
        m = lt / ls;
        a = NormalisedDifference(Direction(dxt, dyt) - Direction(dxs, dys));
        // The first pair is the pivot: its offsets are zero and would add only zero rows, so just
        // the second pair enters the equations.
        firstUsed = 1;
        endUsed = 2;
    } else {
        double xs = 0, ys = 0, xt = 0, yt = 0;
        for (INT_PTR i = 0; i < n; ++i) {
            const PLANE_PAIR& p = m_arrPlane[i];
            xs += p.xs;
            ys += p.ys;
            xt += p.xt;
            yt += p.yt;
        }
        ox = xs / dn;
        oy = ys / dn;
        rx = xt / dn;
        ry = yt / dn;
        double S3 = 0, St = 0;
        for (INT_PTR i = 0; i < n; ++i) {
            const PLANE_PAIR& p = m_arrPlane[i];
            S3 += (p.xs - ox) * (p.xs - ox) + (p.ys - oy) * (p.ys - oy);
            St += (p.xt - rx) * (p.xt - rx) + (p.yt - ry) * (p.yt - ry);
        }
        if (!(S3 > dn * noise * noise) || !(St > dn * noise * noise)) return 0;
        // Start from the pair whose target lies farthest from the target centroid.
        INT_PTR k = 0;
        double far = 0.0;
        for (INT_PTR i = 0; i + 1 < n; ++i) {
            const PLANE_PAIR& p = m_arrPlane[i];
            const double d = std::hypot(p.xt - rx, p.yt - ry);
            if (d > far) {
                far = d;
                k = i;
            }
        }
        const PLANE_PAIR& pk = m_arrPlane[k];
        const double dxs = pk.xs - ox, dys = pk.ys - oy;
        const double ls = std::hypot(dxs, dys);
        // If the chosen pair sits on a centroid, its direction and length ratio are undefined, and
        // the iteration starts from scale 1 and rotation 0.
        if (ls > noise && far > noise) {
            m = far / ls;
            a = NormalisedDifference(Direction(pk.xt - rx, pk.yt - ry) - Direction(dxs, dys));
        }
        firstUsed = 0;
        endUsed = n - 1;
    }

    const unsigned rows = static_cast<unsigned>(2 * (endUsed - firstUsed));
    // Each pass turns and scales the source offsets with the current m and a, then solves the 2x2
    // normal equations for corrections from what is left over. It stops once the two corrections
    // together fall below 1e-10, or after ten passes.
    for (int iteration = 0; iteration < 10; ++iteration) {
        const double c = std::cos(a), s = std::sin(a);
        CMatrix B, L;
        B.Alloc(rows, 2);
        L.Alloc(rows, 1);
        unsigned r = 0;
        for (INT_PTR i = firstUsed; i < endUsed; ++i, r += 2) {
            const PLANE_PAIR& p = m_arrPlane[i];
            const double dx = p.xs - ox, dy = p.ys - oy;
            const double u = m * (dx * c - dy * s), v = m * (dx * s + dy * c);
            B.SetData(r, 0, u);
            // The second column is the derivative with respect to the angle: turning (u, v)
            // slightly moves it along (-v, u).
            B.SetData(r, 1, -v);
            B.SetData(r + 1, 0, v);
            B.SetData(r + 1, 1, u);
            L.SetData(r, (p.xt - rx) - u);
            L.SetData(r + 1, (p.yt - ry) - v);
        }
        const CMatrix Bt = B.T();
        int ok = 0;
        const CMatrix Ninv = (Bt * B).matInv(&ok);
        if (!ok) {
            ResetFour();
            return 0;
        }
        const CMatrix x = Ninv * (Bt * L);
        m += x.GetData(0);
        a += x.GetData(1);
        if (!AllFinite({m, a})) {
            ResetFour();
            return 0;
        }
        if (std::fabs(x.GetData(0)) + std::fabs(x.GetData(1)) < 1e-10) break;
    }
    // Members are written only after the loop, so no half-finished iterate is ever left in them.
    m_dScale = m;
    m_dRotate = a;
    m_dOrgX = ox;
    m_dOrgY = oy;
    m_dShiftX = rx - ox;
    m_dShiftY = ry - oy;
    return 1;
}

int CConvert::bCalnihe() {
    // Cleared up front, so a failed fit leaves a surface of zero height everywhere.
    m_dA0 = m_dA1 = m_dA2 = m_dX0 = m_dY0 = 0.0;
    const INT_PTR n = m_arrHeight.GetSize();
    if (n == 0) return 0;
    const HEIGHT_POINT& first = m_arrHeight[0];
    // Copies are needed because the fitting loop below subtracts these values from every stored
    // point, including the one that first refers to.
    const double X0 = first.X, Y0 = first.Y;
    if (n == 1) {
        m_dX0 = X0;
        m_dY0 = Y0;
        // With a single point the surface is a constant offset.
        m_dA0 = first.H1 - first.H0;
        return 1;
    }
    double big = 0.0;
    for (INT_PTR i = 0; i < n; ++i)
        big = std::max({big, std::fabs(m_arrHeight[i].X), std::fabs(m_arrHeight[i].Y)});
    const double noise = kSpreadTolerance * std::max(1.0, big);
    if (n == 2) {
        const HEIGHT_POINT& p1 = m_arrHeight[1];
        const double d0 = first.H1 - first.H0, d1 = p1.H1 - p1.H0;
        const double dx = p1.X - X0, dy = p1.Y - Y0;
        const double D2 = dx * dx + dy * dy;
        if (!(std::sqrt(D2) > noise)) return 0;  // coincident points give no slope
        m_dX0 = X0;
        m_dY0 = Y0;
        m_dA0 = d0;
        // Two points fix the slope only along the line joining them, so the surface is level
        // across it. With offsets dx = 3, dy = 4 and a rise of 0.05, the slopes are 0.05 * 3 / 25
        // = 0.006 and 0.05 * 4 / 25 = 0.008, and 3 * 0.006 + 4 * 0.008 gives back 0.05.
        m_dA1 = (d1 - d0) * dx / D2;
        m_dA2 = (d1 - d0) * dy / D2;
        return 1;
    }

    // A plane needs points that are not all on one line.
    double cx = 0.0, cy = 0.0;
    for (INT_PTR i = 0; i < n; ++i) {
        cx += m_arrHeight[i].X;
        cy += m_arrHeight[i].Y;
    }
    cx /= static_cast<double>(n);
    cy /= static_cast<double>(n);
    double sxx = 0, syy = 0, sxy = 0;
    for (INT_PTR i = 0; i < n; ++i) {
        const double dx = m_arrHeight[i].X - cx, dy = m_arrHeight[i].Y - cy;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    const double trace = sxx + syy;
    // The determinant of the 2x2 scatter matrix is zero for points on one line. Comparing it with
    // trace squared makes the test independent of the units and size of the area.
    if (!(trace > static_cast<double>(n) * noise * noise) ||
        !(sxx * syy - sxy * sxy > 1e-12 * trace * trace))
        return 0;

    const unsigned rows = static_cast<unsigned>(n);
    CMatrix B, L;
    B.Alloc(rows, 3);
    L.Alloc(rows, 1);
    for (INT_PTR i = 0; i < n; ++i) {
        HEIGHT_POINT& p = m_arrHeight[i];
        // Offsets from the first point keep the columns of similar size; a northing in the
        // millions beside the constant 1.0 would cost digits in the normal matrix.
        p.X -= X0;
        p.Y -= Y0;
        const unsigned r = static_cast<unsigned>(i);
        B.SetData(r, 0, 1.0);
        B.SetData(r, 1, p.X);
        B.SetData(r, 2, p.Y);
        L.SetData(r, p.H1 - p.H0);
    }
    const CMatrix Bt = B.T();
    int ok = 0;
    const CMatrix Ninv = (Bt * B).matInv(&ok);
    if (!ok) return 0;
    const CMatrix x = (Ninv * Bt) * L;
    if (!AllFinite({x.GetData(0), x.GetData(1), x.GetData(2)})) return 0;
    m_dX0 = X0;
    m_dY0 = Y0;
    m_dA0 = x.GetData(0);
    m_dA1 = x.GetData(1);
    m_dA2 = x.GetData(2);
    return 1;
}

void CConvert::XYtoXY(double x, double y, double* X, double* Y) const {
    const double c = std::cos(m_dRotate), s = std::sin(m_dRotate);
    *X = m_dScale * (x * c - y * s) + m_dOrgX;
    *Y = m_dScale * (x * s + y * c) + m_dOrgY;
}

// Linear small-angle form without sines or cosines: an Ez of 1e-6 rad at Y = 6,000,000 m adds 6 m
// to X1. A kind 1 shift has zero rotations and k, which reduces this to a translation. The inputs
// are taken by value, so the outputs may overwrite the caller's source variables.
void CConvert::XYZtoXYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) const {
    const double k = 1.0 + m_dK;
    *X1 = k * X + m_dEz * Y - m_dEy * Z + m_dDX;
    *Y1 = k * Y - m_dEz * X + m_dEx * Z + m_dDY;
    *Z1 = k * Z + m_dEy * X - m_dEx * Y + m_dDZ;
}
