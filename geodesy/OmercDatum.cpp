/*
 * Projects onto a Mercator cylinder laid along an oblique line through two given points, and back.
 * Set_Oblique_Mercator_Parameters validates and stores the definition, and vComputePar reduces it
 * to the constants that both conversions read. Going forward, a point becomes u along the line and
 * v across it, which are then rotated by the azimuth into easting and northing; the inverse runs
 * these steps backwards. Any change to the ellipsoid or the definition needs vComputePar again
 * before converting.
 */
#include "OmercDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

// The derived constants are given as literals for the default line from 40 N 5 W to 50 N 5 E;
// vComputePar is not run here and replaces them once parameters are set or assigned.
COmercDatum::COmercDatum()
    : m_dOriginLat(45.0 * PI / 180.0),
      m_dLat1(40.0 * PI / 180.0),
      m_dLon1(-5.0 * PI / 180.0),
      m_dLat2(50.0 * PI / 180.0),
      m_dLon2(5.0 * PI / 180.0),
      m_dScaleFactor(1.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs(0.08181919084262188),
      m_dEsOver2(0.040909595421311),
      m_dA_(6383471.9177251),
      m_dB(1.0008420825413),
      m_dE(1.0028158089754),
      m_dGamma0(0.4170589498358),
      m_dAzimuth(0.60940407333533),
      m_dOriginLon(-0.467320234069),
      m_dCosGamma0(0.91428423352628),
      m_dSinGamma0(0.40507325303611),
      m_dSinAzimuth(0.57237890829911),
      m_dCosAzimuth(0.81998925927985),
      m_dAOverB(6378101.030201),
      m_dBOverA(1.5678647849335e-07),
      m_dUOffset(5632885.2272051),
      m_dDeltaNorthing(40000000.0),
      m_dDeltaEasting(40000000.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_OMERC;
    vComputeEllipse();
}

COmercDatum& COmercDatum::operator=(const COmercDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dLat1 = src.m_dLat1;
    m_dLon1 = src.m_dLon1;
    m_dLat2 = src.m_dLat2;
    m_dLon2 = src.m_dLon2;
    m_dScaleFactor = src.m_dScaleFactor;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    // The derived constants are not copied but rebuilt, so this has to follow the copying of the
    // definition.
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG COmercDatum::Set_Oblique_Mercator_Parameters(double originLat, double lat1, double lon1, double lat2,
                                                  double lon2, double falseEasting, double falseNorthing,
                                                  double scaleFactor) {
    LONG bits = lngValidEllipse();
    if (originLat <= -PI_OVER_2 || originLat >= PI_OVER_2) bits |= OMERC_ORIGIN_LAT_ERROR;
    // Zero is refused for the first latitude only; the second may lie on the equator, as the
    // product test below lets 0 through.
    if (lat1 <= -PI_OVER_2 || lat1 >= PI_OVER_2 || lat1 == 0.0) bits |= OMERC_LAT1_ERROR;
    if (lat2 <= -PI_OVER_2 || lat2 >= PI_OVER_2) bits |= OMERC_LAT2_ERROR;
    // Equal latitudes would make L and H equal in vComputePar, and P, which is a divisor there,
    // zero.
    if (lat1 == lat2) bits |= OMERC_LAT1_LAT2_ERROR;
    if (lat1 * lat2 < 0.0) bits |= OMERC_DIFF_HEMISPHERE_ERROR;
    // Both the -180 to 180 and the 0 to 360 degree conventions are accepted; vComputePar brings
    // the two longitudes together.
    if (lon1 < -PI || lon1 > TWO_PI) bits |= OMERC_LON1_ERROR;
    if (lon2 < -PI || lon2 > TWO_PI) bits |= OMERC_LON2_ERROR;
    if (scaleFactor < 0.3 || scaleFactor > 3.0) bits |= OMERC_SCALE_FACTOR_ERROR;
    if (bits) return bits;
    m_dOriginLat = originLat;
    m_dLat1 = lat1;
    m_dLon1 = lon1;
    m_dLat2 = lat2;
    m_dLon2 = lon2;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    m_dScaleFactor = scaleFactor;
    vComputePar();
    return DATUM_NO_ERROR;
}

void COmercDatum::Get_Oblique_Mercator_Parameters(double* originLat, double* lat1, double* lon1, double* lat2,
                                                  double* lon2, double* falseEasting, double* falseNorthing,
                                                  double* scaleFactor) const {
    *originLat = m_dOriginLat;
    *lat1 = m_dLat1;
    *lon1 = m_dLon1;
    *lat2 = m_dLat2;
    *lon2 = m_dLon2;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
    *scaleFactor = m_dScaleFactor;
}

// Conformal measure of the distance from the north pole: 1 at the equator, falling to 0 at the
// north pole and growing without bound towards the south pole.
double COmercDatum::dT(double lat) const {
    const double essin = m_dEs * std::sin(lat);
    return std::tan(PI_OVER_4 - lat / 2.0) / std::pow((1.0 - essin) / (1.0 + essin), m_dEsOver2);
}

// The order matters: m_dB feeds m_dA_ and the powers of dT, m_dE feeds the origin longitude, and
// that in turn gives the skew angle, the azimuth and finally the u offset.
void COmercDatum::vComputePar() {
    const double es2 = m_dE2;
    m_dEs = std::sqrt(es2);
    m_dEsOver2 = m_dEs / 2.0;
    const double sinOlat = std::sin(m_dOriginLat), cosOlat = std::cos(m_dOriginLat);
    const double oneMinusEs2 = 1.0 - es2;
    const double cos4 = cosOlat * cosOlat * cosOlat * cosOlat;
    m_dB = std::sqrt(1.0 + es2 * cos4 / oneMinusEs2);
    const double w2 = 1.0 - es2 * sinOlat * sinOlat;
    m_dA_ = m_dA * m_dB * m_dScaleFactor * std::sqrt(oneMinusEs2) / w2;
    m_dAOverB = m_dA_ / m_dB;
    m_dBOverA = m_dB / m_dA_;

    const double D = m_dB * std::sqrt(oneMinusEs2) / (cosOlat * std::sqrt(w2));
    double D2 = D * D;
    // D is 1 for an origin on the equator, where m_dB is 1 / sqrt(1 - es2). Rounding may leave its
    // square a little lower, and the square root below would then be NaN.
    if (D2 < 1.0) D2 = 1.0;
    const double rootD2m1 = std::sqrt(D2 - 1.0);
    const double t0B = std::pow(dT(m_dOriginLat), m_dB);
    if (D2 - 1.0 <= 1.0e-10)
        m_dE = D * t0B;
    else if (m_dOriginLat < 0.0)
        m_dE = (D - rootD2m1) * t0B;
    else
        m_dE = (D + rootD2m1) * t0B;

    const double H = std::pow(dT(m_dLat1), m_dB);
    const double L = std::pow(dT(m_dLat2), m_dB);
    const double F = m_dE / H;
    const double G = (F - 1.0 / F) / 2.0;
    const double E2 = m_dE * m_dE;
    const double J = (E2 - L * H) / (E2 + L * H);
    const double P = (L - H) / (L + H);

    // Puts both points on the same side of the date line so that their mean is meaningful: 170 and
    // -170 degrees differ by 340, so the second becomes 190 and the midpoint is 180. The member
    // itself changes, and the getter then returns the shifted value.
    if (m_dLon1 - m_dLon2 < -PI) m_dLon2 -= TWO_PI;
    if (m_dLon1 - m_dLon2 > PI) m_dLon2 += TWO_PI;
    const double dlon = m_dLon1 - m_dLon2;
    // Starts from the midpoint of the two longitudes and corrects it to the meridian where the
    // line meets the equator of the auxiliary sphere.
    m_dOriginLon = (m_dLon1 + m_dLon2) / 2.0 - std::atan(J * std::tan(m_dB * dlon / 2.0) / P) / m_dB;
    if (m_dLon1 - m_dOriginLon < -PI) m_dOriginLon -= TWO_PI;
    if (m_dLon1 - m_dOriginLon > PI) m_dOriginLon += TWO_PI;

    // Angle of the line at that crossing; the next statement converts it to the azimuth at the
    // origin latitude.
    m_dGamma0 = std::atan(std::sin(m_dB * (m_dLon1 - m_dOriginLon)) / G);
    m_dAzimuth = std::asin(D * std::sin(m_dGamma0));
    m_dCosGamma0 = std::cos(m_dGamma0);
    m_dSinGamma0 = std::sin(m_dGamma0);
    m_dSinAzimuth = std::sin(m_dAzimuth);
    m_dCosAzimuth = std::cos(m_dAzimuth);
    // Distance along the line from the equator crossing to the origin latitude. Subtracting it
    // makes the false offsets apply at the chosen origin, and its sign follows the hemisphere.
    m_dUOffset = m_dAOverB * std::atan(rootD2m1 / m_dCosAzimuth);
    if (m_dOriginLat < 0.0) m_dUOffset = -m_dUOffset;
}

LONG COmercDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = lngCheckGeodetic(lat, lon);
    if (bits) return bits;

    double dlam = lon - m_dOriginLon;
    if (std::fabs(dlam) >= PI_OVER_2) bits |= OMERC_LON_WARNING;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;

    double u, v;
    // At a pole dT goes to zero or grows without bound, so Q or its reciprocal would overflow;
    // those points take the closed form below.
    if (std::fabs(std::fabs(lat) - PI_OVER_2) > 1.0e-10) {
        const double Q = m_dE / std::pow(dT(lat), m_dB);
        // S and T are the hyperbolic sine and cosine of ln Q.
        const double S = (Q - 1.0 / Q) / 2.0;
        const double T = (Q + 1.0 / Q) / 2.0;
        const double V = std::sin(m_dB * dlam);
        const double U = (S * m_dSinGamma0 - V * m_dCosGamma0) / T;
        // At U = 1 or -1 the logarithm for v has no finite value. The zeros keep the arithmetic
        // below defined, and the error bit tells the caller that the coordinates do not represent
        // the point.
        if (std::fabs(std::fabs(U) - 1.0) < 1.0e-10) {
            bits |= DATUM_LON_ERROR;  // projects to infinity
            v = 0.0;
            u = 0.0;
        } else {
            v = m_dAOverB * std::log((1.0 - U) / (1.0 + U)) / 2.0;
            const double cosBdlam = std::cos(m_dB * dlam);
            if (std::fabs(cosBdlam) < 1.0e-10)
                u = m_dA_ * m_dB * dlam;
            else
                u = m_dAOverB * std::atan((S * m_dCosGamma0 + V * m_dSinGamma0) / cosBdlam);
        }
    } else {
        // Longitude has no effect at a pole: v depends on the skew angle alone, and u is a quarter
        // turn of the auxiliary sphere, signed by hemisphere.
        if (lat > 0.0)
            v = m_dAOverB * std::log(std::tan(PI_OVER_4 - m_dGamma0 / 2.0));
        else
            v = m_dAOverB * std::log(std::tan(PI_OVER_4 + m_dGamma0 / 2.0));
        u = m_dAOverB * lat;
    }
    u -= m_dUOffset;
    *easting = v * m_dCosAzimuth + u * m_dSinAzimuth + m_dFalseEasting;
    *northing = u * m_dCosAzimuth - v * m_dSinAzimuth + m_dFalseNorthing;
    // Bits set after the initial check come back together with written outputs, so a nonzero
    // result does not mean that they were left untouched.
    return bits;
}

LONG COmercDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting - m_dDeltaEasting || easting > m_dFalseEasting + m_dDeltaEasting)
        bits |= OMERC_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= OMERC_NORTHING_ERROR;
    if (bits) return bits;

    const double dx = easting - m_dFalseEasting;
    const double dy = northing - m_dFalseNorthing;
    // Inverse rotation: putting the forward formulas in for dx and dy leaves v * (cos^2 + sin^2),
    // so the cross terms cancel. The u line also restores the offset.
    const double v = dx * m_dCosAzimuth - dy * m_dSinAzimuth;
    const double u = dy * m_dCosAzimuth + dx * m_dSinAzimuth + m_dUOffset;
    const double Qp = std::exp(-v * m_dBOverA);
    const double Sp = (Qp - 1.0 / Qp) / 2.0;
    const double Tp = (Qp + 1.0 / Qp) / 2.0;
    const double Vp = std::sin(u * m_dBOverA);
    const double Up = (Vp * m_dCosGamma0 + Sp * m_dSinGamma0) / Tp;

    double outLat, outLon;
    // Up = 1 or -1 is a pole, where the general formula would divide by zero or raise zero to a
    // power. Longitude is undefined there, so the origin longitude is returned.
    if (std::fabs(std::fabs(Up) - 1.0) < 1.0e-10) {
        outLat = Up > 0.0 ? PI_OVER_2 : -PI_OVER_2;
        outLon = m_dOriginLon;
    } else {
        // Solves the forward definition of Q for dT of the latitude, which is then turned back
        // into the latitude itself.
        const double t = std::pow(m_dE / std::sqrt((1.0 + Up) / (1.0 - Up)), 1.0 / m_dB);
        double phi;
        geodesy_math::ConformalToGeodetic(t, m_dEs, m_dEsOver2, 1.0e-10, -1, &phi);
        outLat = phi;
        outLon = m_dOriginLon - std::atan2(Sp * m_dCosGamma0 - Vp * m_dSinGamma0, std::cos(u * m_dBOverA)) / m_dB;
    }
    // Removes rounding noise around zero; 2.0e-7 radians is about 1.3 m on the ground, so closer
    // latitudes become exactly 0.
    if (std::fabs(outLat) < 2.0e-7) outLat = 0.0;
    if (outLat > PI_OVER_2) outLat = PI_OVER_2;
    if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    if (outLon > PI) outLon -= TWO_PI;
    if (outLon < -PI) outLon += TWO_PI;
    if (std::fabs(outLon) < 2.0e-7) outLon = 0.0;
    // Guards against a last-digit overshoot left by the wrap above.
    if (outLon > PI) outLon = PI;
    if (outLon < -PI) outLon = -PI;
    *lat = outLat;
    *lon = outLon;
    return std::fabs(outLon - m_dOriginLon) >= PI_OVER_2 ? OMERC_LON_WARNING : DATUM_NO_ERROR;
}
