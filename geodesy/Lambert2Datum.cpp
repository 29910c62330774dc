/*
 * Turns two standard parallels into one equivalent parallel with a scale factor and a changed
 * false northing, and lets the base class do the conversions. vComputePar derives these three
 * values, and vApplyEquivalent writes them over the base fields m_dOriginLat, m_dScaleFactor and
 * m_dFalseNorthing. Both conversions call vApplyEquivalent before the base method, so a conversion
 * may modify the object.
 */
#include "Lambert2Datum.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double MAX_LAT = 1.5707914786580854;  // 89 59 59 degrees
}

// The equivalents start as the results for 40 and 50 degrees. m_bEquivApplied is still false, so
// the first conversion copies them into the base fields.
CLambert2Datum::CLambert2Datum()
    : m_dFirstStdParallel(40.0 * PI / 180.0),
      m_dSecondStdParallel(50.0 * PI / 180.0),
      m_dEquivOriginLat(0.78669154042193),
      m_dEquivScaleFactor(0.99620424745181),
      m_dEquivFalseNorthing(8204.2214438468) {
    m_byKind = KIND_LAMBERT2;
    m_dOriginLat = 45.0 * PI / 180.0;
    m_dCentralMeridian = 0.0;
    m_dFalseEasting = 0.0;
    m_dFalseNorthing = 0.0;
    m_dEs = 0.081819190842621;
    m_dEsOver2 = 0.040909595421311;
}

LONG CLambert2Datum::Set_Lambert_2_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                                              double secondStdParallel, double falseEasting,
                                              double falseNorthing) {
    const LONG bits =
        lngCheckOrigin(originLat, centralMeridian, LAMBERT_ORIGIN_LAT_ERROR, LAMBERT_CENT_MER_ERROR, MAX_LAT) |
        lngCheckStdParallels(firstStdParallel, secondStdParallel, MAX_LAT, LAMBERT_FIRST_STDP_ERROR,
                             LAMBERT_SECOND_STDP_ERROR, LAMBERT_FIRST_SECOND_ERROR, LAMBERT_HEMISPHERE_ERROR);
    return lngSetOriginWith(bits, originLat, centralMeridian, falseEasting, falseNorthing, [&] {
        m_dFirstStdParallel = firstStdParallel;
        m_dSecondStdParallel = secondStdParallel;
    });
}

void CLambert2Datum::vApplyEquivalent() {
    // The parallels are not compared here, so code that writes them directly has to call
    // vComputePar.
    if (m_bEquivApplied && m_dEquivA == m_dA && m_dEquivF == m_dF && m_dEquivE2 == m_dE2 &&
        m_dOriginLat == m_dEquivOriginLat &&
        m_dFalseNorthing == m_dEquivFalseNorthing && m_dScaleFactor == m_dEquivScaleFactor &&
        m_dCentralMeridian >= -PI && m_dCentralMeridian <= PI)
        return;
    m_bEquivApplied = true;
    m_dEquivA = m_dA;
    m_dEquivF = m_dF;
    m_dEquivE2 = m_dE2;
    // The equivalents are derived values: parallels far apart give a scale factor below the
    // one-parallel setter's limit, and a refused set would leave stale constants behind.
    if (Set_Lambert_1_Parameters(m_dEquivOriginLat, m_dCentralMeridian, m_dFalseEasting, m_dEquivFalseNorthing,
                                 m_dEquivScaleFactor) != DATUM_NO_ERROR) {
        // A refused setter has stored nothing; central meridian and false easting are already in
        // the object, so three fields are enough.
        m_dOriginLat = m_dEquivOriginLat;
        m_dFalseNorthing = m_dEquivFalseNorthing;
        m_dScaleFactor = m_dEquivScaleFactor;
        CLambert1Datum::vComputePar();
    }
}

// With the ellipsoid unchanged it may run again on converted fields: the origin latitude then
// equals the equivalent one, the two C terms cancel and the false northing stays, apart from
// rounding.
void CLambert2Datum::vComputePar() {
    m_bEquivApplied = false;  // fields may have been written directly (copies, stored systems)
    const double phi1 = m_dFirstStdParallel, phi2 = m_dSecondStdParallel;
    // Equal parallels would make n the quotient 0/0.
    if (std::fabs(phi1 - phi2) > 1.0e-10) {
        m_dEs = std::sqrt(m_dE2);
        m_dEsOver2 = m_dEs / 2.0;
        const auto m = [this](double lat) {
            const double essin = m_dEs * std::sin(lat);
            return std::cos(lat) / std::sqrt(1.0 - essin * essin);
        };
        const double m1 = m(phi1), t1 = dT(phi1);
        const double m2 = m(phi2), t2 = dT(phi2);
        const double n = std::log(m1 / m2) / std::log(t1 / t2);
        // The base class takes the sine of this latitude and so gets n back as its cone constant.
        // For 40 and 50 degrees n is about 0.7080 and the latitude 45.074 degrees.
        const double equivLat = std::asin(n);
        const double tEquiv = dT(equivLat);
        m_dEquivOriginLat = equivLat;
        m_dEquivScaleFactor = (m1 / m(equivLat)) * std::pow(tEquiv / t1, n);
        // C * t^n is the radius of a latitude, so the next statement moves the false northing by
        // the distance between the two origins, 8204.22 m for the starting values.
        const double C = m_dA * m2 / (n * std::pow(t2, n));
        m_dEquivFalseNorthing =
            C * std::pow(dT(m_dOriginLat), n) - C * std::pow(tEquiv, n) + m_dFalseNorthing;
    } else {
        m_dEquivOriginLat = phi1;
        m_dEquivScaleFactor = 1.0;
        m_dEquivFalseNorthing = m_dFalseNorthing;
    }
    vApplyEquivalent();
}

LONG CLambert2Datum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    // Checked before vApplyEquivalent, so a refused point does not trigger the rewrite of the base
    // fields.
    if (const LONG bits = lngCheckGeodetic(lat, lon)) return bits;
    vApplyEquivalent();
    return CLambert1Datum::LocBL2XY(lat, lon, easting, northing);
}

LONG CLambert2Datum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    // The northings of the equivalent projection.
    LONG bits = lngCheckEasting(easting, -m_dDeltaEasting, m_dDeltaEasting);
    if (northing < m_dEquivFalseNorthing - m_dDeltaNorthing || northing > m_dEquivFalseNorthing + m_dDeltaNorthing)
        bits |= LAMBERT_NORTHING_ERROR;
    if (bits) return bits;
    vApplyEquivalent();
    return CLambert1Datum::LocXY2BL(easting, northing, lat, lon);
}
