/*
 * Gives every projection its ellipsoid and does the conversions between geodetic and geocentric
 * coordinates that need nothing else. The two BLH/XYH methods only swap axes and pass the height
 * on; the projecting itself is left to the virtual LocBL2XY and LocXY2BL, which do nothing in this
 * base. The eccentricities are derived from a and f, so vComputeEllipse has to run after either
 * changes, and vComputePar after that.
 */
#include "DatumBase.h"

#include "CoordTypes.h"

#include <cmath>

using namespace projconst;

namespace {
// Bowring's first estimate scales Z by this factor; cos 67.5 degrees switches the height formula.
constexpr double AD_C = 1.0026;
constexpr double COS_67P5 = 0.3826834323650898;
}  // namespace

CDatumBase::CDatumBase()
    : m_byKind(KIND_BASE),
      m_strName("Unknown"),
      m_dA(6378137.0),
      m_dF(0.0033528106647429845),
      m_dReserved(0.0),
      m_dE2(0.00669437999014138),
      m_dEp2(0.006739496756586903) {}

CDatumBase::~CDatumBase() = default;

void CDatumBase::vCopyBase(const CDatumBase& src) {
    m_byKind = src.m_byKind;
    m_strName = src.m_strName;
    m_dA = src.m_dA;
    m_dF = src.m_dF;
    m_dReserved = src.m_dReserved;
}

// The eccentricities are rebuilt before vComputePar because a projection's constants may depend on
// them; that call is virtual and so runs for the target's class.
CDatumBase& CDatumBase::operator=(const CDatumBase& src) {
    vCopyBase(src);
    vComputeEllipse();
    vComputePar();
    return *this;
}

// The grid pair is crossed: the easting goes to y and the northing to x, so 500000 east and
// 3000000 north give x = 3000000, y = 500000. The height is passed on even when an error is
// returned.
LONG CDatumBase::LocBLH2XYH(BLH blh, XYH& xyh) {
    LONG r = LocBL2XY(blh.B, blh.L, &xyh.y, &xyh.x);
    xyh.h = blh.H;
    return r;
}

LONG CDatumBase::LocXYH2BLH(XYH xyh, BLH& blh) {
    LONG r = LocXY2BL(xyh.y, xyh.x, &blh.B, &blh.L);
    blh.H = xyh.h;
    return r;
}

void CDatumBase::vComputePar() {}

LONG CDatumBase::LocXY2BL(double, double, double*, double*) { return DATUM_NO_ERROR; }

LONG CDatumBase::LocBL2XY(double, double, double*, double*) { return DATUM_NO_ERROR; }

LONG CDatumBase::lngCheckEllipse(double a, double f) {
    LONG bits = DATUM_NO_ERROR;
    if (a <= 0.0) bits |= DATUM_A_ERROR;
    const double invF = 1.0 / f;
    // Written so that a NaN or an infinite inverse also fails.
    if (!(invF >= 250.0 && invF <= 350.0)) bits |= DATUM_INV_F_ERROR;
    return bits;
}

LONG CDatumBase::lngValidEllipse() const { return lngCheckEllipse(m_dA, m_dF); }

// Nothing is stored if either value fails. Only the eccentricities are refreshed, so a
// projection's own constants need a vComputePar call by the caller afterwards.
LONG CDatumBase::SetEllipse(double a, double f) {
    LONG bits = lngCheckEllipse(a, f);
    if (bits) return bits;
    m_dA = a;
    m_dF = f;
    vComputeEllipse();
    return DATUM_NO_ERROR;
}

void CDatumBase::GetEllipse(double* a, double* f) const {
    *a = m_dA;
    *f = m_dF;
}

void CDatumBase::vComputeEllipse() {
    m_dE2 = 2.0 * m_dF - m_dF * m_dF;
    m_dEp2 = 1.0 / (1.0 - m_dE2) - 1.0;
}

void CDatumBase::XYZ2BLH(double X, double Y, double Z, double* lat, double* lon, double* h) const {
    const double b = m_dA * (1.0 - m_dF);
    bool atPole = false;
    if (X != 0.0) {
        *lon = std::atan2(Y, X);
    } else if (Y > 0.0) {
        *lon = PI_OVER_2;
    } else if (Y < 0.0) {
        *lon = -PI_OVER_2;
    } else {
        // On the axis the latitude is set exactly here, since cos1 comes out as 0 below; the
        // height is still computed there by the sine formula.
        atPole = true;
        *lon = 0.0;
        if (Z > 0.0) {
            *lat = PI_OVER_2;
        } else if (Z < 0.0) {
            *lat = -PI_OVER_2;
        } else {
            *lat = PI_OVER_2;
            *h = -b;
            return;
        }
    }
    const double W2 = X * X + Y * Y;
    const double W = std::sqrt(W2);
    const double T0 = Z * AD_C;
    const double S0 = std::sqrt(T0 * T0 + W2);
    const double sinB0 = T0 / S0;
    const double cosB0 = W / S0;
    const double T1 = Z + b * m_dEp2 * sinB0 * sinB0 * sinB0;
    const double sum = W - m_dA * m_dE2 * cosB0 * cosB0 * cosB0;
    const double S1 = std::sqrt(T1 * T1 + sum * sum);
    const double sin1 = T1 / S1;
    const double cos1 = sum / S1;
    const double Rn = m_dA / std::sqrt(1.0 - m_dE2 * sin1 * sin1);
    // W / cos1 loses precision near the poles and Z / sin1 near the equator, so the angle picks
    // the formula.
    if (cos1 >= COS_67P5)
        *h = W / cos1 - Rn;
    else if (cos1 <= -COS_67P5)
        *h = -W / cos1 - Rn;
    else
        *h = Z / sin1 + Rn * (m_dE2 - 1.0);
    if (!atPole) *lat = std::atan(sin1 / cos1);
}

LONG CDatumBase::BLH2XYZ(double lat, double lon, double h, double* X, double* Y, double* Z) const {
    if (const LONG bits = lngCheckGeodetic(lat, lon)) return bits;
    if (lon > PI) lon -= TWO_PI;
    const double s = std::sin(lat);
    const double Rn = m_dA / std::sqrt(1.0 - m_dE2 * s * s);
    *X = (Rn + h) * std::cos(lat) * std::cos(lon);
    *Y = (Rn + h) * std::cos(lat) * std::sin(lon);
    *Z = (Rn * (1.0 - m_dE2) + h) * s;
    return DATUM_NO_ERROR;
}
