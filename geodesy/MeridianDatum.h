// Bases of the projections set up by a central meridian and a false origin (CMeridianDatum): most
// add an origin latitude (COriginDatum); the world maps, the azimuthal and the transverse
// projections share more of their set-up (CWorldDatum, CAzimuthalDatum, CTransverseDatum). The
// bases hold the parameters, their checks, store and assignment, and the steps every conversion
// starts and ends with; a projection class adds its derived constants (vComputePar) and its
// forward and inverse maths.
#pragma once

#include "DatumBase.h"

#include <cmath>

// Set-up bits and the warning of the transverse projections.
constexpr LONG TRANSVERSE_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG TRANSVERSE_CENT_MER_ERROR = 0x80;
constexpr LONG TRANSVERSE_SCALE_FACTOR_ERROR = 0x100;
constexpr LONG TRANSVERSE_LON_WARNING = 0x200;  // more than 9 degrees from the central meridian

class CMeridianDatum : public CDatumBase {
public:
    CMeridianDatum(const CMeridianDatum& src) = default;
    // Copies the kind code, the name, a, f, the reserved value and the parameters, then
    // recomputes the ellipsoid and, through the virtual slot, the derived constants.
    CMeridianDatum& operator=(const CMeridianDatum& src);

    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseEasting;
    double m_dFalseNorthing;

protected:
    // WGS-84 with e2 and ep2 computed, the kind code, the central meridian and false northing 0.
    explicit CMeridianDatum(BYTE kind, double falseEasting = 0.0);

    // Set-up: the ellipsoid bits, plus cmBit for a central meridian outside -pi..2pi.
    LONG lngCheckMeridian(double centralMeridian, LONG cmBit) const;
    // Stores the three parameters, the central meridian less 2 pi when above pi.
    void vStoreMeridian(double centralMeridian, double falseEasting, double falseNorthing);
    // Every set-up ends here: with bits from the checks, those bits and nothing changed; else the
    // class's own parameters stored (store()), the three above stored and the derived constants
    // made (the virtual vComputePar), and 0.
    template <class Store>
    LONG lngSetWith(LONG bits, double centralMeridian, double falseEasting, double falseNorthing, Store store) {
        if (bits) return bits;
        store();
        vStoreMeridian(centralMeridian, falseEasting, falseNorthing);
        vComputePar();
        return DATUM_NO_ERROR;
    }
    LONG lngSetMeridian(double centralMeridian, double falseEasting, double falseNorthing, LONG cmBit) {
        return lngSetWith(lngCheckMeridian(centralMeridian, cmBit), centralMeridian, falseEasting, falseNorthing,
                          [] {});
    }
    // A projection with one latitude of its own (an origin latitude, a standard parallel, a
    // latitude of true scale), kept in *field: latBit for it outside -latLimit..latLimit.
    LONG lngSetWithLatitude(double* field, double lat, double centralMeridian, double falseEasting,
                            double falseNorthing, LONG latBit, LONG cmBit, double latLimit = projconst::PI_OVER_2) {
        const LONG bits = lngCheckMeridian(centralMeridian, cmBit) | lngCheckLatitude(lat, latBit, latLimit);
        return lngSetWith(bits, centralMeridian, falseEasting, falseNorthing, [&] { *field = lat; });
    }
    void vGetMeridian(double* centralMeridian, double* falseEasting, double* falseNorthing) const;
    // bit for a latitude outside -limit..limit.
    static LONG lngCheckLatitude(double lat, LONG bit, double limit = projconst::PI_OVER_2) {
        return lat < -limit || lat > limit ? bit : DATUM_NO_ERROR;
    }
    // bit for a scale factor outside 0.3..3.
    static LONG lngCheckScaleFactor(double scaleFactor, LONG bit) {
        return scaleFactor < 0.3 || scaleFactor > 3.0 ? bit : DATUM_NO_ERROR;
    }

    // The radius of the sphere of equal area of the ellipsoid.
    double dEqualAreaRadius() const;
    // The meridian arc a (c0 lat - c1 sin 2lat + c2 sin 4lat - c3 sin 6lat) and its foot-point
    // series lat = mu + a0 sin 2mu + a1 sin 4mu + a2 sin 6mu + a3 sin 8mu, for e2.
    static void vMeridianArcSeries(double e2, double* c0, double* c1, double* c2, double* c3);
    static double dMeridianArc(double a, double c0, double c1, double c2, double c3, double lat) {
        return a * (c0 * lat - c1 * std::sin(2.0 * lat) + c2 * std::sin(4.0 * lat) - c3 * std::sin(6.0 * lat));
    }
    static void vFootPointSeries(double e2, double* a0, double* a1, double* a2, double* a3);
    // The authalic-to-geodetic latitude series lat = beta + b0 sin 2beta + b1 sin 4beta + b2 sin 6beta.
    static void vAuthalicSeries(double e2, double* b0, double* b1, double* b2);

    // The meridian opposite the central one (pi for a central meridian of 0).
    double dAntiMeridian() const {
        return m_dCentralMeridian > 0.0 ? m_dCentralMeridian - projconst::PI : m_dCentralMeridian + projconst::PI;
    }
    // Easting limits of a world map: full on both sides of a central meridian 0; otherwise the side
    // the antimeridian cuts short ends at shortSide.
    void vWorldEastingLimits(double full, double shortSide, double* maxEasting, double* minEasting) const;
    // Easting limits (and with maxNorthing the northing limit) from forward conversions at the
    // pole, the false origin included; a refused conversion leaves its limit as it was.
    void vPoleEastingLimits(double* maxEasting, double* minEasting, double* maxNorthing);
    // Northing limits from forward conversions at +-lat on the antimeridian.
    void vAntiMeridianNorthings(double lat, double* maxNorthing, double* minNorthing);

    // Forward start: 0x4 for a latitude outside -pi/2..pi/2, 0x8 for a longitude outside -pi..2pi;
    // with neither, the longitude from the central meridian in -pi..pi.
    LONG lngStartForward(double lat, double lon, double* dlam) const {
        const LONG bits = lngCheckGeodetic(lat, lon);
        if (bits == DATUM_NO_ERROR) *dlam = dFromCentralMeridian(lon);
        return bits;
    }
    // The longitude from the central meridian, brought once into -pi..pi.
    double dFromCentralMeridian(double lon) const {
        double dlam = lon - m_dCentralMeridian;
        if (dlam > projconst::PI) dlam -= projconst::TWO_PI;
        if (dlam < -projconst::PI) dlam += projconst::TWO_PI;
        return dlam;
    }

    // Inverse start: 0x10 for an easting outside false easting + minEasting..maxEasting, 0x20 for
    // a northing outside false northing + minNorthing..maxNorthing.
    LONG lngCheckEasting(double easting, double minEasting, double maxEasting) const {
        return easting < m_dFalseEasting + minEasting || easting > m_dFalseEasting + maxEasting ? DATUM_EASTING_ERROR
                                                                                               : DATUM_NO_ERROR;
    }
    LONG lngCheckNorthing(double northing, double minNorthing, double maxNorthing) const {
        return northing < m_dFalseNorthing + minNorthing || northing > m_dFalseNorthing + maxNorthing
                   ? DATUM_NORTHING_ERROR
                   : DATUM_NO_ERROR;
    }
    LONG lngCheckGrid(double easting, double northing, double minEasting, double maxEasting, double minNorthing,
                      double maxNorthing) const {
        return lngCheckEasting(easting, minEasting, maxEasting) | lngCheckNorthing(northing, minNorthing, maxNorthing);
    }
    // The same within a span either side of the false origin.
    LONG lngCheckGrid(double easting, double northing, double deltaEasting, double deltaNorthing) const {
        return lngCheckGrid(easting, northing, -deltaEasting, deltaEasting, -deltaNorthing, deltaNorthing);
    }
    // Inverse end: the latitude clamped to -pi/2..pi/2, the longitude brought once into -pi..pi and
    // clamped.
    static void vClampGeodetic(double* lat, double* lon) {
        using namespace projconst;
        if (*lat > PI_OVER_2) *lat = PI_OVER_2;
        if (*lat < -PI_OVER_2) *lat = -PI_OVER_2;
        if (*lon > PI) *lon -= TWO_PI;
        if (*lon < -PI) *lon += TWO_PI;
        if (*lon > PI) *lon = PI;
        if (*lon < -PI) *lon = -PI;
    }
    // The same, the results written out; returns 0.
    static LONG lngEndInverse(double outLat, double outLon, double* lat, double* lon) {
        vClampGeodetic(&outLat, &outLon);
        *lat = outLat;
        *lon = outLon;
        return DATUM_NO_ERROR;
    }
    // The same, first setting a latitude within latZero of the equator to 0 and taking a longitude
    // within 3.5e-6 beyond the antimeridian as on it, and one within 2e-7 of 0 as 0.
    static LONG lngEndInverseSnapped(double outLat, double outLon, double latZero, double* lat, double* lon);
};

class COriginDatum : public CMeridianDatum {
public:
    COriginDatum(const COriginDatum& src) = default;
    // As the base's, the origin latitude and the scale factor copied too.
    COriginDatum& operator=(const COriginDatum& src);

    double m_dOriginLat;
    double m_dScaleFactor;  // on the central meridian or the standard parallel; 1 where a class takes none

protected:
    explicit COriginDatum(BYTE kind, double originLat = 0.0, double falseEasting = 0.0);

    // Set-up: the ellipsoid bits, latBit for an origin latitude outside -latLimit..latLimit and
    // cmBit for a central meridian outside -pi..2pi.
    LONG lngCheckOrigin(double originLat, double centralMeridian, LONG latBit, LONG cmBit,
                        double latLimit = projconst::PI_OVER_2) const {
        return lngCheckMeridian(centralMeridian, cmBit) | lngCheckLatitude(originLat, latBit, latLimit);
    }
    void vStoreOrigin(double originLat, double centralMeridian, double falseEasting, double falseNorthing);
    LONG lngSetOrigin(double originLat, double centralMeridian, double falseEasting, double falseNorthing,
                      LONG latBit, LONG cmBit) {
        return lngSetWithLatitude(&m_dOriginLat, originLat, centralMeridian, falseEasting, falseNorthing, latBit,
                                  cmBit);
    }
    // With a scale factor besides the origin: the origin's checks and scaleBit for a scale factor
    // outside 0.3..3; the store of both.
    LONG lngCheckScaled(double originLat, double centralMeridian, double scaleFactor, LONG latBit, LONG cmBit,
                        LONG scaleBit, double latLimit = projconst::PI_OVER_2) const {
        return lngCheckOrigin(originLat, centralMeridian, latBit, cmBit, latLimit) |
               lngCheckScaleFactor(scaleFactor, scaleBit);
    }
    void vStoreScaled(double originLat, double centralMeridian, double falseEasting, double falseNorthing,
                      double scaleFactor) {
        m_dScaleFactor = scaleFactor;
        vStoreOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    }
    // lngSetWith with the origin latitude stored too.
    template <class Store>
    LONG lngSetOriginWith(LONG bits, double originLat, double centralMeridian, double falseEasting,
                          double falseNorthing, Store store) {
        return lngSetWith(bits, centralMeridian, falseEasting, falseNorthing, [&] {
            store();
            m_dOriginLat = originLat;
        });
    }
    LONG lngSetScaled(double originLat, double centralMeridian, double falseEasting, double falseNorthing,
                      double scaleFactor, LONG latBit, LONG cmBit, LONG scaleBit) {
        const LONG bits = lngCheckScaled(originLat, centralMeridian, scaleFactor, latBit, cmBit, scaleBit);
        return lngSetOriginWith(bits, originLat, centralMeridian, falseEasting, falseNorthing,
                                [&] { m_dScaleFactor = scaleFactor; });
    }
    void vGetOrigin(double* originLat, double* centralMeridian, double* falseEasting, double* falseNorthing) const;
    void vGetScaled(double* originLat, double* centralMeridian, double* falseEasting, double* falseNorthing,
                    double* scaleFactor) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
        *scaleFactor = m_dScaleFactor;
    }
    // The grid of a conic projection, polar about the cone's apex rho0 north of the false origin.
    // Forward: the point at radius rho and angle theta (the cone constant times the longitude from
    // the central meridian).
    void vConicGrid(double rho, double theta, double rho0, double* easting, double* northing) const {
        *easting = rho * std::sin(theta) + m_dFalseEasting;
        *northing = rho0 - rho * std::cos(theta) + m_dFalseNorthing;
    }
    // Inverse: the radius and the angle at the apex (0 at the apex), signed as the cone constant n.
    void vConicPolar(double easting, double northing, double rho0, double n, double* rho, double* angle) const {
        double dx = easting - m_dFalseEasting;
        double dy = rho0 - (northing - m_dFalseNorthing);
        double r = std::sqrt(dx * dx + dy * dy);
        if (n < 0.0) {
            r = -r;
            dx = -dx;
            dy = -dy;
        }
        *rho = r;
        *angle = r != 0.0 ? std::atan2(dx, dy) : 0.0;
    }
    // The two standard parallels of a conic projection: bits for either outside -limit..limit, for
    // both 0, and for parallels opposite about the equator.
    static LONG lngCheckStdParallels(double first, double second, double limit, LONG firstBit, LONG secondBit,
                                     LONG bothZeroBit, LONG oppositeBit) {
        LONG bits = lngCheckLatitude(first, firstBit, limit) | lngCheckLatitude(second, secondBit, limit);
        if (first == 0.0 && second == 0.0) bits |= bothZeroBit;
        if (first == -second) bits |= oppositeBit;
        return bits;
    }
};

// The world maps: e4, e6 and the easting and northing limits of the inverse.
class CWorldDatum : public CMeridianDatum {
public:
    CWorldDatum(const CWorldDatum& src) = default;
    CWorldDatum& operator=(const CWorldDatum& src) {
        CMeridianDatum::operator=(src);
        return *this;
    }

    double m_dEs4;
    double m_dEs6;
    double m_dMaxEasting;     // the inverse's check adds the false easting
    double m_dMinEasting;
    double m_dDeltaNorthing;  // either side of the false northing

protected:
    // WGS-84's e4 and e6, the easting limits +-maxEasting and the northing span.
    CWorldDatum(BYTE kind, double maxEasting, double deltaNorthing);

    // e4 and e6 of the ellipsoid and the world easting limits (vWorldEastingLimits).
    void vComputeWorld(double fullEasting, double shortEasting);
    // The inverse's range check against the limits.
    LONG lngCheckWorldGrid(double easting, double northing) const {
        return lngCheckGrid(easting, northing, m_dMinEasting, m_dMaxEasting, -m_dDeltaNorthing, m_dDeltaNorthing);
    }
};

// The projections measured along the meridian arc from the origin: the arc's series, the origin's
// distance and the easting and northing limits of the inverse.
class CArcDatum : public COriginDatum {
public:
    CArcDatum(const CArcDatum& src) = default;
    CArcDatum& operator=(const CArcDatum& src) {
        COriginDatum::operator=(src);
        return *this;
    }

    double m_dEs4, m_dEs6;
    double m_dM0;  // meridian distance of the origin latitude
    double m_dC0, m_dC1, m_dC2, m_dC3;  // meridian arc
    double m_dMinEasting;   // relative to the false easting
    double m_dMaxEasting;
    double m_dMinNorthing;  // relative to the false northing
    double m_dMaxNorthing;

protected:
    // WGS-84's arc, the origin on the equator, and the limits.
    CArcDatum(BYTE kind, double maxEasting, double minNorthing, double maxNorthing);

    // The meridian distance of a latitude.
    double dArc(double lat) const { return dMeridianArc(m_dA, m_dC0, m_dC1, m_dC2, m_dC3, lat); }
    // e4, e6, the arc's series and the origin's distance.
    void vComputeArc();
    // The inverse's range check against the limits.
    LONG lngCheckArcGrid(double easting, double northing) const {
        return lngCheckGrid(easting, northing, m_dMinEasting, m_dMaxEasting, m_dMinNorthing, m_dMaxNorthing);
    }
};

// The azimuthal projections on the sphere of equal area: its radius, the sine and cosine of the
// origin latitude, and the way back from a point's angular distance to the origin.
class CAzimuthalDatum : public COriginDatum {
public:
    CAzimuthalDatum(const CAzimuthalDatum& src) = default;
    CAzimuthalDatum& operator=(const CAzimuthalDatum& src) {
        COriginDatum::operator=(src);
        return *this;
    }

    double m_dRa;  // radius of the sphere of equal area
    double m_dSinOriginLat;
    double m_dCosOriginLat;

protected:
    // WGS-84's sphere, the origin on the equator.
    explicit CAzimuthalDatum(BYTE kind, double falseEasting = 0.0);

    // The radius and the origin latitude's sine and cosine.
    void vComputeSphere();
    // The point at angular distance c (its sine and cosine given) from the origin, in the direction
    // of (dx, dy) at distance rho > 0 from the false origin; polar for an origin at a pole.
    void vAzimuthalInverse(double dx, double dy, double rho, double sinC, double cosC, bool polar, double* lat,
                           double* lon) const {
        *lat = std::asin(cosC * m_dSinOriginLat + dy * sinC * m_dCosOriginLat / rho);
        if (polar)
            *lon = m_dCentralMeridian + std::atan2(dx, m_dOriginLat >= 0.0 ? -dy : dy);
        else
            *lon = m_dCentralMeridian +
                   std::atan2(dx * sinC, rho * m_dCosOriginLat * cosC - dy * m_dSinOriginLat * sinC);
    }
    // The inverse up to its end: the range check within the spans either side of the false origin,
    // then the origin itself within 1e-10 m of the false origin, else the point at the angular
    // distance distance(rho) from the origin.
    template <class Distance>
    LONG lngAzimuthalInverse(double easting, double northing, double deltaEasting, double deltaNorthing, bool polar,
                             Distance distance, double* lat, double* lon) const {
        if (const LONG bits = lngCheckGrid(easting, northing, deltaEasting, deltaNorthing)) return bits;
        const double dx = easting - m_dFalseEasting;
        const double dy = northing - m_dFalseNorthing;
        const double rho = std::sqrt(dx * dx + dy * dy);
        if (rho <= 1.0e-10) {
            *lat = m_dOriginLat;
            *lon = m_dCentralMeridian;
        } else {
            const double c = distance(rho);
            vAzimuthalInverse(dx, dy, rho, std::sin(c), std::cos(c), polar, lat, lon);
        }
        return DATUM_NO_ERROR;
    }
};

// The transverse projections: a scale factor on the central meridian, one set-up, the start of
// the forward conversion, and the end of the inverse, where a latitude past a pole folds back.
class CTransverseDatum : public COriginDatum {
public:
    CTransverseDatum(const CTransverseDatum& src) = default;
    CTransverseDatum& operator=(const CTransverseDatum& src) {
        COriginDatum::operator=(src);
        return *this;
    }

protected:
    explicit CTransverseDatum(BYTE kind);

    // The ellipsoid bits, and the transverse bits for an origin latitude beyond 89.99 degrees, the
    // central meridian and a scale factor outside 0.3..3.
    LONG lngCheckTransverse(double originLat, double centralMeridian, double scaleFactor) const;
    // The checks; with no bit the derived constants (the virtual vComputePar), then the store.
    LONG lngSetTransverse(double originLat, double centralMeridian, double falseEasting, double falseNorthing,
                          double scaleFactor);

    // Forward start: 0x4 for a latitude beyond 89.99 degrees, 0x8 for a longitude more than 90
    // degrees from the central meridian either way round the globe; with neither, the longitude
    // from the central meridian in -pi..pi (0 within 2e-10), and far when it was more than
    // 9 degrees before it was brought into that range.
    LONG lngStartTransverse(double lat, double lon, double* dlam, bool* far) const {
        using namespace projconst;
        constexpr double MAX_DELTA_LONG = PI * 90.0 / 180.0;
        LONG bits = lngCheckLatitude(lat, DATUM_LAT_ERROR, MAX_TRANSVERSE_LAT);
        if (lon > PI) lon -= TWO_PI;
        if (lon < m_dCentralMeridian - MAX_DELTA_LONG || lon > m_dCentralMeridian + MAX_DELTA_LONG) {
            const double tempLon = lon < 0.0 ? lon + TWO_PI : lon;
            const double tempOrigin = m_dCentralMeridian < 0.0 ? m_dCentralMeridian + TWO_PI : m_dCentralMeridian;
            if (tempLon < tempOrigin - MAX_DELTA_LONG || tempLon > tempOrigin + MAX_DELTA_LONG)
                bits |= DATUM_LON_ERROR;
        }
        if (bits) return bits;
        double d = lon - m_dCentralMeridian;
        *far = std::fabs(d) > WARN_TRANSVERSE_LON;
        if (d > PI) d -= TWO_PI;
        if (d < -PI) d += TWO_PI;
        if (std::fabs(d) < 2.0e-10) d = 0.0;
        *dlam = d;
        return DATUM_NO_ERROR;
    }
    // Inverse end: a latitude past a pole folds back over it, half a turn round the globe, and the
    // longitude comes into -pi..2pi; both written out.
    static void vFoldOverPole(double outLat, double outLon, double* lat, double* lon) {
        using namespace projconst;
        while (outLat > PI_OVER_2) {
            outLat = PI - outLat;
            outLon += PI;
            if (outLon > PI) outLon -= TWO_PI;
        }
        while (outLat < -PI_OVER_2) {
            outLat = -(outLat + PI);
            outLon += PI;
            if (outLon > PI) outLon -= TWO_PI;
        }
        if (outLon > TWO_PI) outLon -= TWO_PI;
        if (outLon < -PI) outLon += TWO_PI;
        *lat = outLat;
        *lon = outLon;
    }

    static constexpr double MAX_TRANSVERSE_LAT = 1.570621793869697;   // 89.99 degrees
    static constexpr double WARN_TRANSVERSE_LON = 0.15707963267948966;  // 9 degrees
};
