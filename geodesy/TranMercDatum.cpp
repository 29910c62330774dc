/*
 * Converts between geodetic latitude and longitude in radians and transverse Mercator grid
 * coordinates by truncated power series. vComputePar derives the ellipsoid terms and the
 * meridian-distance coefficients; vCheckSeries turns these into the polynomials that both
 * conversions evaluate, and the origin's distance is cached beside them. The caches are mutable
 * and written even by const helpers, so one object must not be used by two threads at once without
 * a lock.
 */
#include "TranMercDatum.h"

#include "GeoMath.h"

#include <cmath>

using namespace projconst;

CTranMercDatum::CTranMercDatum()
    : CTransverseDatum(KIND_TRANMERC),
      m_dTmEs(0.00669437999014138),
      m_dTmEbs(0.0067394967565869),
      m_dAp(6367449.1458008),
      m_dBp(16038.508696861),
      m_dCp(16.832613334334),
      m_dDp(0.021984404273757),
      m_dEp(3.1148371319283e-05),
      m_dDeltaEasting(40000000.0),
      m_dDeltaNorthing(40000000.0) {
    // The preset constants above are the WGS-84 ones; vComputePar is not run here.
}

double CTranMercDatum::dMeridianDist(double lat) const { return dMeridianDist(lat, std::sin(lat), std::cos(lat)); }

// Rebuilds both polynomials when a coefficient differs from those they were made for. The
// coefficients are public, so comparing values catches direct assignments as well as vComputePar.
// The key starts as zeros, which makes the first use of the preset constants build the series.
void CTranMercDatum::vCheckSeries() const {
    const double key[5] = {m_dAp, m_dBp, m_dCp, m_dDp, m_dEp};
    bool same = true;
    for (int i = 0; i < 5; ++i) same = same && key[i] == m_dSeriesKey[i];
    if (same) return;
    // Bp and Dp are held as positive numbers; the alternating signs of the meridian series enter
    // here.
    const geodesy_math::SineSeries q = geodesy_math::MakeSineSeries(m_dAp, -m_dBp, m_dCp, -m_dDp, m_dEp);
    const double series[5] = {q.k0, q.p0, q.p1, q.p2, q.p3};
    // The same n as (a - b) / (a + b) in vComputePar. The key does not hold m_dF, so a new
    // flattening reaches the foot-point series through the coefficients that vComputePar changes.
    const double n = m_dF / (2.0 - m_dF), n2 = n * n, n3 = n2 * n, n4 = n3 * n;
    const geodesy_math::SineSeries foot = geodesy_math::MakeSineSeries(
        1.0, 3.0 / 2.0 * n - 27.0 / 32.0 * n3, 21.0 / 16.0 * n2 - 55.0 / 32.0 * n4, 151.0 / 96.0 * n3,
        1097.0 / 512.0 * n4);
    const double footSeries[5] = {foot.k0, foot.p0, foot.p1, foot.p2, foot.p3};
    for (int i = 0; i < 5; ++i) {
        m_dSeriesKey[i] = key[i];
        m_dSeries[i] = series[i];
        m_dFootSeries[i] = footSeries[i];
    }
    // The cached origin distance was summed with the previous coefficients.
    m_bOriginValid = false;
}

double CTranMercDatum::dMeridianDist(double lat, double sinLat, double cosLat) const {
    vCheckSeries();
    return geodesy_math::SumSineSeries({m_dSeries[0], m_dSeries[1], m_dSeries[2], m_dSeries[3], m_dSeries[4]}, lat,
                                       sinLat, cosLat);
}

double CTranMercDatum::dOriginMeridianDist() const {
    // Has to come before the test below, because it may clear m_bOriginValid; otherwise a distance
    // from old coefficients could be returned.
    vCheckSeries();
    if (!m_bOriginValid || m_dOriginKey != m_dOriginLat) {
        m_dOriginDist = dMeridianDist(m_dOriginLat);
        m_dOriginKey = m_dOriginLat;
        m_bOriginValid = true;
    }
    return m_dOriginDist;
}

void CTranMercDatum::vComputePar() {
    m_dTmEs = 2.0 * m_dF - m_dF * m_dF;
    // Equals e^2 / (1 - e^2): 0.00669438 gives 0.00673950. A sphere gives 0 here and for Bp to Ep,
    // and Ap becomes the radius.
    m_dTmEbs = 1.0 / (1.0 - m_dTmEs) - 1.0;

    const double a = m_dA;
    const double b = a * (1.0 - m_dF);
    const double n = (a - b) / (a + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n;
    m_dAp = a * (1.0 - n + 5.0 / 4.0 * (n2 - n3) + 81.0 / 64.0 * (n4 - n5));
    m_dBp = 3.0 / 2.0 * a * (n - n2 + 7.0 / 8.0 * (n3 - n4) + 55.0 / 64.0 * n5);
    m_dCp = 15.0 / 16.0 * a * (n2 - n3 + 3.0 / 4.0 * (n4 - n5));
    m_dDp = 35.0 / 48.0 * a * (n3 - n4 + 11.0 / 16.0 * n5);
    m_dEp = 315.0 / 512.0 * a * (n4 - n5);

    // The spans come from converting the extreme points with a neutral origin.
    const double keepLat = m_dOriginLat, keepMer = m_dCentralMeridian, keepFE = m_dFalseEasting,
                 keepFN = m_dFalseNorthing, keepK = m_dScaleFactor;
    // With false origins of 0 and a scale of 1 the converted coordinates are themselves the spans.
    // The five saved values have to be put back before leaving, so an early return must not be
    // added in between.
    m_dOriginLat = 0.0;
    m_dCentralMeridian = 0.0;
    m_dFalseEasting = 0.0;
    m_dFalseNorthing = 0.0;
    m_dScaleFactor = 1.0;
    double dummyNorthing = 0.0;
    // The qualified name keeps the call on this class's series even if a derived class overrides
    // LocBL2XY. This call supplies the northing span; its easting is replaced by the equator's in
    // the next one, whose northing is 0 and therefore goes to a dummy.
    CTranMercDatum::LocBL2XY(MAX_TRANSVERSE_LAT, PI_OVER_2, &m_dDeltaEasting, &m_dDeltaNorthing);
    CTranMercDatum::LocBL2XY(0.0, PI_OVER_2, &m_dDeltaEasting, &dummyNorthing);
    // The origin distance is now cached for latitude 0; its key makes the next conversion
    // recompute it for any other origin.
    m_dOriginLat = keepLat;
    m_dCentralMeridian = keepMer;
    m_dFalseEasting = keepFE;
    m_dFalseNorthing = keepFN;
    m_dScaleFactor = keepK;
}

LONG CTranMercDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    bool far;
    // On an error the outputs stay unwritten. A far longitude is converted all the same and
    // reported through the warning.
    if (const LONG bits = lngStartTransverse(lat, lon, &dlam, &far)) return bits;
    const LONG result = far ? TRANMERC_LON_WARNING : DATUM_NO_ERROR;

    // Toward a pole t grows without bound, but its powers are multiplied by higher powers of c (c7
    // * tt6 is s^6 * c), so the terms still vanish there.
    const double s = std::sin(lat), c = std::cos(lat), t = s / c;
    const double c2 = c * c, c3 = c2 * c, c5 = c3 * c2, c7 = c5 * c2;
    const double tt2 = t * t, tt4 = tt2 * tt2, tt6 = tt4 * tt2;
    const double eta = m_dTmEbs * c2;
    const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
    const double sn = m_dA / std::sqrt(1.0 - m_dTmEs * s * s);
    const double k0 = m_dScaleFactor;

    const double tmd = dMeridianDist(lat, s, c);
    const double tmdo = dOriginMeridianDist();

    // The scaled arc along the central meridian from the origin latitude. The other northing terms
    // take even powers of dlam, so points east and west of the meridian get the same northing.
    const double t1 = (tmd - tmdo) * k0;
    const double T2 = sn * s * c * k0 / 2.0;
    const double t3 = sn * s * c3 * k0 * (5.0 - tt2 + 9.0 * eta + 4.0 * eta2) / 24.0;
    const double T4 = sn * s * c5 * k0 *
                       (61.0 - 58.0 * tt2 + tt4 + 270.0 * eta - 330.0 * tt2 * eta + 445.0 * eta2 + 324.0 * eta3 -
                        680.0 * tt2 * eta2 + 88.0 * eta4 - 600.0 * tt2 * eta3 - 192.0 * tt2 * eta4) /
                       720.0;
    const double t5 = sn * s * c7 * k0 * (1385.0 - 3111.0 * tt2 + 543.0 * tt4 - tt6) / 40320.0;
    const double d2 = dlam * dlam, d4 = d2 * d2, d6 = d4 * d2, d8 = d4 * d4;
    *northing = m_dFalseNorthing + t1 + d2 * T2 + d4 * t3 + d6 * T4 + d8 * t5;

    // Odd powers of dlam give the easting offset its sign. On the WGS-84 equator with scale 0.9996
    // and dlam = 3 degrees, the first term is about 333825 m and the cubic one adds about 154 m.
    const double t6 = sn * c * k0;
    const double t7 = sn * c3 * k0 * (1.0 - tt2 + eta) / 6.0;
    const double t8 = sn * c5 * k0 *
                      (5.0 - 18.0 * tt2 + tt4 + 14.0 * eta - 58.0 * tt2 * eta + 13.0 * eta2 + 4.0 * eta3 -
                       64.0 * tt2 * eta2 - 24.0 * tt2 * eta3) /
                      120.0;
    const double t9 = sn * c7 * k0 * (61.0 - 479.0 * tt2 + 179.0 * tt4 - tt6) / 5040.0;
    const double d3 = d2 * dlam, d5 = d3 * d2, d7 = d5 * d2;
    *easting = m_dFalseEasting + dlam * t6 + d3 * t7 + d5 * t8 + d7 * t9;
    return result;
}

LONG CTranMercDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckGrid(easting, northing, m_dDeltaEasting, m_dDeltaNorthing)) return bits;

    const double k0 = m_dScaleFactor;
    const double a = m_dA;
    const double es = m_dTmEs;
    // Undoes false northing and scale to get the distance from the equator. The call also
    // refreshes m_dFootSeries, which is read below without a check of its own.
    const double tmd = dOriginMeridianDist() + (northing - m_dFalseNorthing) / k0;

    // Foot-point latitude: the rectifying-latitude series as the start, then Newton's method, at
    // most five rounds. It converges quadratically: once a step is below 1e-10 rad the next would
    // be below 1e-18, and the sine and cosine move on by the step's first-order terms.
    const double sr0 = a * (1.0 - es);
    const double invSr0 = 1.0 / sr0;
    double ftphi = tmd / m_dAp;
    {
        const double sm = std::sin(ftphi), cm = std::cos(ftphi);
        ftphi = geodesy_math::SumSineSeries({m_dFootSeries[0], m_dFootSeries[1], m_dFootSeries[2],
                                             m_dFootSeries[3], m_dFootSeries[4]},
                                            ftphi, sm, cm);
    }
    double sf = std::sin(ftphi), c = std::cos(ftphi);
    for (int i = 0; i < 5; ++i) {
        const double w = std::sqrt(1.0 - es * sf * sf);
        // The distance error divided by the meridian radius of curvature, a(1 - e^2) / w^3, which
        // is the derivative of the meridian distance.
        const double step = (tmd - dMeridianDist(ftphi, sf, c)) * (w * w * w) * invSr0;
        ftphi += step;
        if (std::fabs(step) < 1e-10) {
            // s1 holds the new sine back so that the cosine is updated from the old one.
            const double s1 = sf + c * step;
            c -= sf * step;
            sf = s1;
            break;
        }
        sf = std::sin(ftphi);
        c = std::cos(ftphi);
    }

    // Computed afresh, since sf has moved since the w of the last round.
    const double w = std::sqrt(1.0 - es * sf * sf);
    const double sr = a * (1.0 - es) / (w * w * w);
    const double sn = a / w;
    const double t = sf / c;
    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double eta = m_dTmEbs * c * c;
    const double eta2 = eta * eta, eta3 = eta2 * eta, eta4 = eta3 * eta;
    double de = easting - m_dFalseEasting;
    // Within 0.1 mm of the false easting the point counts as lying on the central meridian, and
    // dlam is exactly 0.
    if (std::fabs(de) < 0.0001) de = 0.0;

    // The series in q = de / (sn k0): de^n / (sn^n k0^n) = q^n.
    const double q = de / (sn * k0), q2 = q * q, q3 = q2 * q, q4 = q2 * q2, q5 = q4 * q, q6 = q4 * q2,
                 q7 = q6 * q, q8 = q4 * q4;
    const double tsr = t * sn / sr;
    const double p11 = 5.0 + 3.0 * t2 + eta - 4.0 * eta2 - 9.0 * t2 * eta;
    const double p12 = 61.0 + 90.0 * t2 + 46.0 * eta + 45.0 * t4 - 252.0 * t2 * eta - 3.0 * eta2 + 100.0 * eta3 -
                       66.0 * t2 * eta2 - 90.0 * t4 * eta + 88.0 * eta4 + 225.0 * t4 * eta2 + 84.0 * t2 * eta3 -
                       192.0 * t2 * eta4;
    const double p13 = 1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6;
    // Even powers of q: for either sign of the easting offset the leading term moves the latitude
    // from the foot point toward the equator.
    double outLat = ftphi - tsr * (q2 * 0.5 - p11 * q4 * (1.0 / 24.0) + p12 * q6 * (1.0 / 720.0) -
                                   p13 * q8 * (1.0 / 40320.0));

    const double p15 = 1.0 + 2.0 * t2 + eta;
    const double p16 = 5.0 + 28.0 * t2 + 24.0 * t4 + 6.0 * eta + 8.0 * t2 * eta - 3.0 * eta2 + 4.0 * t2 * eta2 -
                       4.0 * eta3 + 24.0 * t2 * eta3;
    const double p17 = 61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6;
    // Reverses the example in LocBL2XY: an offset of 333978.56 m gives q = 0.052384, the cubic
    // term takes off 0.000024, and 0.052360 rad is 3 degrees.
    const double dlam =
        (q - p15 * q3 * (1.0 / 6.0) + p16 * q5 * (1.0 / 120.0) - p17 * q7 * (1.0 / 5040.0)) / c;
    double outLon = m_dCentralMeridian + dlam;

    vFoldOverPole(outLat, outLon, lat, lon);
    // The warning accompanies a computed result; it tests the offset from the central meridian,
    // not the folded longitude.
    return std::fabs(dlam) > WARN_TRANSVERSE_LON ? TRANMERC_LON_WARNING : DATUM_NO_ERROR;
}
