/*
 * Converts between latitude and longitude and plane coordinates on a polar stereographic
 * projection about either pole. Set_Polar_Stereographic_Parameters stores the projection and
 * vComputePar derives the constants that both conversions read, so a change of ellipsoid or origin
 * must be followed by vComputePar. The southern case is worked as a mirror image of the northern
 * one: signs are turned on the way in and turned back on the way out, with m_dSouthern as the
 * switch. Both conversions return error bits and write their outputs only on success.
 */
#include "PolarstDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

// The literals already describe WGS-84 with the origin at the north pole, so vComputePar is not
// run here. m_dMc, m_dTc and m_dAMc go unread while the origin is a pole.
CPolarstDatum::CPolarstDatum()
    : m_dOriginLat(PI_OVER_2),
      m_dOriginLon(0.0),
      m_dFalseNorthing(0.0),
      m_dFalseEasting(0.0),
      m_dEs(0.08181919084262188),
      m_dEsOver2(0.040909595421311),
      m_dSouthern(0.0),
      m_dMc(1.0),
      m_dTc(1.0),
      m_dE4(1.0033565552493),
      m_dAMc(6378137.0),
      m_dTwoA(12756274.0),
      m_dDeltaEasting(12713601.0),
      m_dDeltaNorthing(12713601.0) {
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_POLARST;
    vComputeEllipse();
}

void CPolarstDatum::vCopyPolarParameters(const CPolarstDatum& src) {
    vCopyBase(src);
    m_dOriginLat = src.m_dOriginLat;
    m_dOriginLon = src.m_dOriginLon;
    m_dFalseNorthing = src.m_dFalseNorthing;
    m_dFalseEasting = src.m_dFalseEasting;
    m_dSouthern = src.m_dSouthern;
}

CPolarstDatum& CPolarstDatum::operator=(const CPolarstDatum& src) {
    vCopyPolarParameters(src);
    // Only the set parameters were copied. The ellipse comes first because vComputePar reads
    // m_dE2.
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CPolarstDatum::Set_Polar_Stereographic_Parameters(double latTrueScale, double lonDownFromPole,
                                                       double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (latTrueScale < -PI_OVER_2 || latTrueScale > PI_OVER_2) bits |= POLAR_ORIGIN_LAT_ERROR;
    if (lonDownFromPole < -PI || lonDownFromPole > TWO_PI) bits |= POLAR_ORIGIN_LON_ERROR;
    if (bits) return bits;
    // Example: true scale at -71 degrees with longitude 270 gives 270 - 360 = -90 here, and is
    // then stored as latitude 71, longitude 90 and m_dSouthern 1. Nothing is stored until the
    // range checks pass, so a refused call keeps the old projection.
    if (lonDownFromPole > PI) lonDownFromPole -= TWO_PI;
    if (latTrueScale >= 0.0) {
        m_dOriginLat = latTrueScale;
        m_dSouthern = 0.0;
    } else {
        m_dOriginLat = -latTrueScale;
        m_dSouthern = 1.0;
        lonDownFromPole = -lonDownFromPole;
    }
    m_dOriginLon = lonDownFromPole;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    CPolarstDatum::vComputePar();
    return DATUM_NO_ERROR;
}

void CPolarstDatum::Get_Polar_Stereographic_Parameters(double* latTrueScale, double* lonDownFromPole,
                                                       double* falseEasting, double* falseNorthing) const {
    *latTrueScale = m_dOriginLat;
    *lonDownFromPole = m_dOriginLon;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

void CPolarstDatum::vComputePar() {
    m_dTwoA = 2.0 * m_dA;
    m_dEs = std::sqrt(m_dE2);
    m_dEsOver2 = m_dEs / 2.0;
    // With the origin at a pole both m_dAMc and m_dTc would shrink to zero and their ratio would
    // lose its meaning, so that case scales by m_dE4 instead.
    if (std::fabs(std::fabs(m_dOriginLat) - PI_OVER_2) > 1.0e-10) {
        const double slat = std::sin(m_dOriginLat);
        const double essin = m_dEs * slat;
        const double powEs = std::pow((1.0 - essin) / (1.0 + essin), m_dEsOver2);
        const double clat = std::cos(m_dOriginLat);
        m_dMc = clat / std::sqrt(1.0 - essin * essin);
        m_dAMc = m_dA * m_dMc;
        m_dTc = std::tan(PI_OVER_4 - m_dOriginLat / 2.0) / powEs;
    } else {
        const double onePlusEs = 1.0 + m_dEs;
        const double oneMinusEs = 1.0 - m_dEs;
        m_dE4 = std::sqrt(std::pow(onePlusEs, onePlusEs) * std::pow(oneMinusEs, oneMinusEs));
    }
    // The spans are the radius of the equator: convert the equator straight below the origin
    // longitude (the forward flips the longitude's sign in the southern case, so hand it the
    // flipped value) and measure from the false northing.
    double easting = 0.0, northing = 0.0;
    const double lon = m_dSouthern != 0.0 ? -m_dOriginLon : m_dOriginLon;
    if (CPolarstDatum::LocBL2XY(0.0, lon, &easting, &northing) == DATUM_NO_ERROR) {
        // On the equator t is 1, so WGS-84 with a polar origin gives 12756274 / 1.00335655, about
        // 12713600 m. The added centimetre leaves room for rounding at the edge.
        m_dDeltaNorthing = std::fabs(northing - m_dFalseNorthing) + 0.01;
        m_dDeltaEasting = m_dDeltaNorthing;
    }
}

LONG CPolarstDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = lngCheckGeodetic(lat, lon);
    // Latitude zero passes for both hemispheres, which vComputePar relies on when it converts the
    // equator.
    if ((lat < 0.0 && m_dSouthern == 0.0) || (lat > 0.0 && m_dSouthern == 1.0)) bits |= DATUM_LAT_ERROR;
    if (bits) return bits;

    if (std::fabs(std::fabs(lat) - PI_OVER_2) < 1.0e-10) {
        *easting = m_dFalseEasting;
        *northing = m_dFalseNorthing;
        return DATUM_NO_ERROR;
    }
    if (m_dSouthern != 0.0) {
        lat = -lat;
        lon = -lon;
    }
    // Example: longitude 170 with origin -170 gives 340, brought back to -20.
    double dlam = lon - m_dOriginLon;
    if (dlam > PI) dlam -= TWO_PI;
    if (dlam < -PI) dlam += TWO_PI;
    const double slat = std::sin(lat);
    const double essin = m_dEs * slat;
    const double powEs = std::pow((1.0 - essin) / (1.0 + essin), m_dEsOver2);
    const double t = std::tan(PI_OVER_4 - lat / 2.0) / powEs;
    // At the latitude of true scale t equals m_dTc, so rho becomes a times m_dMc, the radius of
    // that parallel on the ellipsoid.
    double rho;
    if (std::fabs(std::fabs(m_dOriginLat) - PI_OVER_2) > 1.0e-10)
        rho = m_dAMc * t / m_dTc;
    else
        rho = m_dTwoA * t / m_dE4;
    if (m_dSouthern != 0.0) {
        *easting = m_dFalseEasting - rho * std::sin(dlam);
        *northing = rho * std::cos(dlam) + m_dFalseNorthing;
    } else {
        *easting = rho * std::sin(dlam) + m_dFalseEasting;
        *northing = m_dFalseNorthing - rho * std::cos(dlam);
    }
    return DATUM_NO_ERROR;
}

LONG CPolarstDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    const double minE = m_dFalseEasting - m_dDeltaEasting, maxE = m_dFalseEasting + m_dDeltaEasting;
    const double minN = m_dFalseNorthing - m_dDeltaNorthing, maxN = m_dFalseNorthing + m_dDeltaNorthing;
    if (easting < minE || easting > maxE) bits |= POLAR_EASTING_ERROR;
    if (northing < minN || northing > maxN) bits |= POLAR_NORTHING_ERROR;
    if (bits) return bits;
    const double r = std::sqrt(easting * easting + northing * northing);
    if (r > maxE || r > maxN || r < minE || r < minN) return POLAR_RADIUS_ERROR;

    double dy = northing - m_dFalseNorthing;
    double dx = easting - m_dFalseEasting;
    double outLat, outLon;
    // At the pole itself there is no direction to measure, so the origin longitude is returned.
    if (dy == 0.0 && dx == 0.0) {
        outLat = PI_OVER_2;
        outLon = m_dOriginLon;
    } else {
        if (m_dSouthern != 0.0) {
            dy = -dy;
            dx = -dx;
        }
        const double rho = std::sqrt(dx * dx + dy * dy);
        double t;
        if (std::fabs(std::fabs(m_dOriginLat) - PI_OVER_2) > 1.0e-10)
            t = rho * m_dTc / m_dAMc;
        else
            t = rho * m_dE4 / m_dTwoA;
        double phi;
        geodesy_math::ConformalToGeodetic(t, m_dEs, m_dEsOver2, 1.0e-10, -1, &phi);
        outLat = phi;
        // Straight down from the pole dx is 0 and dy is negative, so atan2 gives 0 and the origin
        // longitude results. Both terms lie in -pi..pi, so one turn is enough to correct the sum.
        outLon = m_dOriginLon + std::atan2(dx, -dy);
        if (outLon > PI)
            outLon -= TWO_PI;
        else if (outLon < -PI)
            outLon += TWO_PI;
        if (outLat > PI_OVER_2)
            outLat = PI_OVER_2;
        else if (outLat < -PI_OVER_2)
            outLat = -PI_OVER_2;
        if (outLon > PI)
            outLon = PI;
        else if (outLon < -PI)
            outLon = -PI;
    }
    // This also serves the pole branch: 90 degrees becomes -90, and the longitude gets back the
    // sign it had before it was stored.
    if (m_dSouthern != 0.0) {
        outLat = -outLat;
        outLon = -outLon;
    }
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}
