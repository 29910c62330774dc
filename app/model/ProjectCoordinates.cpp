/*
 * Carries positions between WGS-84 and the project grid in both directions. Toward the grid a
 * position goes through geocentric coordinates for the datum shift, then through the projection,
 * the plane transform and the elevation fit; the way back undoes these in reverse order. The steps
 * read the program-wide parameters and the current system at each call, so the project's system
 * has to be installed first. The WGS-84 steps swap their ellipsoid into that shared system briefly
 * and then restore it.
 */
#include "ProjectCoordinates.h"

#include <cmath>

CDatum g_ProjectDatum;
int g_nDatumTransType = 0;
int g_bFourParam = 0;
FourParam g_FourParam;
int g_bElevFit = 0;
ElevFit g_ElevFit;

namespace {

constexpr double kRadianToArcSecond = 206264.8062471;
constexpr double kArcSecond = 4.848136811095274e-6;

SYSTEM_PARAMETERS Wgs84System(SYSTEM_PARAMETERS base) {
    base.dA = 6378137.0;
    base.dAProj = 6378137.0;
    base.dF = 0.0033528106647429845;
    return base;
}

// The WGS-84 ellipsoid in force over the current system's other parameters for the length of a
// scope; the current system comes back at its end.
class Wgs84Scope {
public:
    // SetSystem returns the set it replaced, which is what the destructor puts back.
    Wgs84Scope() : m_saved(SetSystem(Wgs84System(vGetCurSystem()))) {}
    ~Wgs84Scope() { SetSystem(m_saved); }
    // A copy would restore the saved system a second time, perhaps over a newer one.
    Wgs84Scope(const Wgs84Scope&) = delete;
    Wgs84Scope& operator=(const Wgs84Scope&) = delete;

private:
    SYSTEM_PARAMETERS m_saved;
};

// The project's datum shift by its kind, rotations in arc-seconds as XYZ::bConvert takes them.
CDatum ShiftValues() {
    // Works on a copy, so the project's datum keeps its radians and the values that the chosen
    // kind leaves out.
    CDatum d = g_ProjectDatum;
    if (g_nDatumTransType == 0) {
        d.m_dDx = d.m_dDy = d.m_dDz = 0.0;
        d.m_dEx = d.m_dEy = d.m_dEz = 0.0;
        d.m_dK = 0.0;
    } else if (g_nDatumTransType == 1) {
        d.m_dEx = d.m_dEy = d.m_dEz = 0.0;
        d.m_dK = 0.0;
    }
    d.m_dEx *= kRadianToArcSecond;
    d.m_dEy *= kRadianToArcSecond;
    d.m_dEz *= kRadianToArcSecond;
    return d;
}

// The exact inverse of XYZ::bConvert with the same values: solves T + M·p = q for p, so a
// conversion there and back returns the start to rounding.
void InverseConvert(XYZ& q, const CDatum& d) {
    // m_dK is a plain fraction added to one, not parts per million.
    const double k = 1.0 + d.m_dK;
    const double rx = d.m_dEx * kArcSecond, ry = d.m_dEy * kArcSecond, rz = d.m_dEz * kArcSecond;
    const double m[3][3] = {{k, rz, -ry}, {-rz, k, rx}, {ry, -rx, k}};
    const double b[3] = {q.X - d.m_dDx, q.Y - d.m_dDy, q.Z - d.m_dDz};
    auto det3 = [](const double a[3][3]) {
        return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
               a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    // Cramer's rule: each unknown is the determinant with its column replaced by b, over this one.
    // With no rotation and no scale the matrix is the identity, and p is q less the translations.
    const double det = det3(m);
    double out[3];
    for (int col = 0; col < 3; ++col) {
        double c[3][3];
        for (int r = 0; r < 3; ++r)
            for (int j = 0; j < 3; ++j) c[r][j] = j == col ? b[r] : m[r][j];
        out[col] = det3(c) / det;
    }
    q = XYZ(out[0], out[1], out[2]);
}

}  // namespace

void Wgs84ToLocalBlh(BLH wgs84, BLH* local) {
    XYZ p;
    {
        // The scope must cover the step to geocentric and end before the result is turned back
        // into latitude and longitude, which needs the project's ellipsoid.
        const Wgs84Scope scope;
        p = wgs84;
        p.bConvert(ShiftValues());
    }
    BLH result;
    result = p;
    if (local) *local = result;
}

void LocalToWgs84Blh(BLH local, BLH* wgs84) {
    XYZ p;
    // Done outside the scope below, because the input lies on the project's ellipsoid.
    p = local;
    InverseConvert(p, ShiftValues());
    BLH result;
    {
        const Wgs84Scope scope;
        result = p;
    }
    if (wgs84) *wgs84 = result;
}

void ApplyFourParams(double x, double y, double* outX, double* outY, BOOL forward) {
    const FourParam& f = g_FourParam;
    const double c = std::cos(f.dAngle), s = std::sin(f.dAngle);
    double rx, ry;
    if (forward) {
        const double dx = x - f.dX0, dy = y - f.dY0;
        rx = f.dX0 + f.dDx + f.dK * (c * dx - s * dy);
        ry = f.dY0 + f.dDy + f.dK * (s * dx + c * dy);
    } else {
        // Removes the shift, turns by the opposite angle and divides by the scale, so dK must not
        // be zero. With a quarter turn and no shift, (1, 0) goes forward to (0, 1) and comes back
        // to (1, 0).
        const double dx = x - f.dX0 - f.dDx, dy = y - f.dY0 - f.dDy;
        rx = f.dX0 + (c * dx + s * dy) / f.dK;
        ry = f.dY0 + (c * dy - s * dx) / f.dK;
    }
    if (outX) *outX = rx;
    if (outY) *outY = ry;
}

namespace {

double ElevationFit(double x, double y) {
    const ElevFit& e = g_ElevFit;
    return e.dA1 * (x - e.dX0) + e.dA0 + e.dA2 * (y - e.dY0);
}

}  // namespace

void LocalBlhToGrid(BLH local, XYH* grid) {
    XYH g;
    g = local;
    if (g_bFourParam) ApplyFourParams(g.x, g.y, &g.x, &g.y, TRUE);
    // The fit is taken at the coordinates after the plane transform. A slope dA1 of 0.001 at 1000
    // m north of its origin adds 1 m.
    if (g_bElevFit) g.h += ElevationFit(g.x, g.y);
    if (grid) *grid = g;
}

void GridToLocalBlh(XYH grid, BLH* local) {
    // Must precede the inverse plane transform: the fit was added at these coordinates, and at
    // others it would subtract a different height.
    if (g_bElevFit) grid.h -= ElevationFit(grid.x, grid.y);
    if (g_bFourParam) ApplyFourParams(grid.x, grid.y, &grid.x, &grid.y, FALSE);
    BLH b;
    b = grid;
    if (local) *local = b;
}

void Wgs84ToGrid(BLH wgs84, XYH* grid) {
    BLH local;
    Wgs84ToLocalBlh(wgs84, &local);
    LocalBlhToGrid(local, grid);
}

void GridToWgs84Blh(XYH grid, BLH* wgs84) {
    BLH local;
    GridToLocalBlh(grid, &local);
    LocalToWgs84Blh(local, wgs84);
}
