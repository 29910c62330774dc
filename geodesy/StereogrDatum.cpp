/*
 * Projects between latitude and longitude and a stereographic plane, with separate formulas for
 * polar, oblique and equatorial centres. vComputePar prepares the doubled sphere radius, the polar
 * flag and the easting limit. LocBL2XY picks its formula from the flag and the origin latitude,
 * while LocXY2BL leaves the aspects to lngAzimuthalInverse and supplies only the distance rule.
 */
#include "StereogrDatum.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double WIDE_SPAN = 1460090226.0;
}

CStereogrDatum::CStereogrDatum()
    : CAzimuthalDatum(KIND_STEREOGR),
      m_dTwoRa(12742014.3621648),
      m_lPolar(0),
      m_dDeltaEasting(WIDE_SPAN),
      m_dDeltaNorthing(WIDE_SPAN) {}

void CStereogrDatum::vComputePar() {
    vComputeSphere();
    m_dTwoRa = 2.0 * m_dRa;
    m_lPolar = std::fabs(std::fabs(m_dOriginLat) - PI_OVER_2) < 1.0e-10 ? 1 : 0;
    if (!m_lPolar && std::fabs(m_dOriginLat) >= 1.0e-10) {
        double temp;
        // Needs m_dTwoRa and m_lPolar set first. The one-degree step avoids the antipode, which
        // LocBL2XY refuses: for a centre at 45 degrees and dlam of 179, g is about 7.6e-5.
        LocBL2XY(-m_dOriginLat, dAntiMeridian() - PI / 180.0, &m_dDeltaEasting, &temp);
    } else {
        m_dDeltaEasting = WIDE_SPAN;
    }
}

LONG CStereogrDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    double dlam;
    if (const LONG bits = lngStartForward(lat, lon, &dlam)) return bits;
    const double slat = std::sin(lat), clat = std::cos(lat);
    const double sinDlam = std::sin(dlam), cosDlam = std::cos(dlam);
    const double g = 1.0 + m_dSinOriginLat * slat + m_dCosOriginLat * clat * cosDlam;
    if (std::fabs(g) <= 1.0e-10) return DATUM_LON_ERROR;  // the antipode of the centre

    if (m_lPolar) {
        if (std::fabs(std::fabs(lat) - PI_OVER_2) < 1.0e-10) {
            *easting = m_dFalseEasting;
            *northing = m_dFalseNorthing;
        } else if (m_dOriginLat > 0.0) {
            // The pole gives rho 0 and the equator gives 2R. Northing falls with cosDlam here but
            // rises in the southern case.
            const double rho = m_dTwoRa * std::tan(PI_OVER_4 - lat / 2.0);
            *easting = rho * sinDlam + m_dFalseEasting;
            *northing = m_dFalseNorthing - rho * cosDlam;
        } else {
            const double rho = m_dTwoRa * std::tan(PI_OVER_4 + lat / 2.0);
            *easting = rho * sinDlam + m_dFalseEasting;
            *northing = rho * cosDlam + m_dFalseNorthing;
        }
    } else if (std::fabs(m_dOriginLat) > 1.0e-10) {
        const double k = m_dTwoRa / g;
        *northing = k * (m_dCosOriginLat * slat - m_dSinOriginLat * clat * cosDlam) + m_dFalseNorthing;
        *easting = k * clat * sinDlam + m_dFalseEasting;
    } else {
        // The oblique formula with the origin's sine 0 and cosine 1; at latitude 0 and dlam 90
        // degrees, easting is 2R from the centre.
        const double k = m_dTwoRa / (1.0 + clat * cosDlam);
        *northing = k * slat + m_dFalseNorthing;
        *easting = k * clat * sinDlam + m_dFalseEasting;
    }
    return DATUM_NO_ERROR;
}

LONG CStereogrDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    // Undoes rho = 2R tan(c/2): a rho of 2R gives an angle of 90 degrees.
    const auto distance = [this](double rho) { return 2.0 * std::atan(rho / m_dTwoRa); };
    double outLat, outLon;
    const LONG bits = lngAzimuthalInverse(easting, northing, m_dDeltaEasting, m_dDeltaNorthing, m_lPolar != 0,
                                          distance, &outLat, &outLon);
    return bits ? bits : lngEndInverseSnapped(outLat, outLon, 2.2e-8, lat, lon);
}
