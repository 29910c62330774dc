/*
 * Converts to and from the polar grid by loading the polar stereographic base with an origin
 * latitude of the right sign and letting it do the projection. The forward conversion takes the
 * hemisphere from the latitude and stores it; the inverse cannot tell the poles apart from the
 * coordinates and relies on that stored value. Call vSetHemisphere or run a forward conversion in
 * the same hemisphere before inverting.
 */
#include "UpsDatum.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double UPS_ORIGIN_LAT = 1.4157155848011311;  // 81.114528 degrees
constexpr double MAX_SOUTH_LAT = -1.387536755335492;  // -79.5 degrees
constexpr double MIN_NORTH_LAT = 1.4573499254152653;  // 83.5 degrees
constexpr double MIN_EAST_NORTH = 0.0;
constexpr double MAX_EAST_NORTH = 4000000.0;
}  // namespace

CUpsDatum::CUpsDatum() : m_chHemisphere('N') {
    m_dOriginLat = UPS_ORIGIN_LAT;
    m_dOriginLon = 0.0;
    m_dFalseEasting = 2000000.0;
    m_dFalseNorthing = 2000000.0;
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = KIND_UPS;
    vComputeEllipse();
    // Derived members keep the polar stereographic defaults until the first conversion.
}

CUpsDatum& CUpsDatum::operator=(const CUpsDatum& src) {
    vCopyPolarParameters(src);
    m_chHemisphere = src.m_chHemisphere;
    vComputeEllipse();
    vComputePar();
    return *this;
}

void CUpsDatum::vSetHemisphere(char hemisphere) { m_chHemisphere = hemisphere; }

void CUpsDatum::vGetHemisphere(char* hemisphere) const { *hemisphere = m_chHemisphere; }

LONG CUpsDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = lngCheckGeodetic(lat, lon);
    // Only the polar caps pass: -80 and 84 degrees are accepted, -79 and 83 are refused. Latitude
    // 0 counts as northern.
    if (lat < 0.0 && lat > MAX_SOUTH_LAT) bits |= DATUM_LAT_ERROR;
    if (lat >= 0.0 && lat < MIN_NORTH_LAT) bits |= DATUM_LAT_ERROR;
    if (bits) return bits;

    double originLat;
    if (lat >= 0.0) {
        originLat = UPS_ORIGIN_LAT;
        m_chHemisphere = 'N';
    } else {
        originLat = -UPS_ORIGIN_LAT;
        m_chHemisphere = 'S';
    }
    // Reloaded on each call because the base holds one origin at a time and the previous
    // conversion may have used the other pole.
    Set_Polar_Stereographic_Parameters(originLat, m_dOriginLon, m_dFalseEasting, m_dFalseNorthing);
    CPolarstDatum::LocBL2XY(lat, lon, easting, northing);
    return DATUM_NO_ERROR;
}

LONG CUpsDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (m_chHemisphere != 'N' && m_chHemisphere != 'S') bits |= UPS_HEMISPHERE_ERROR;
    if (easting < MIN_EAST_NORTH || easting > MAX_EAST_NORTH) bits |= UPS_EASTING_ERROR;
    if (northing < MIN_EAST_NORTH || northing > MAX_EAST_NORTH) bits |= UPS_NORTHING_ERROR;
    const double originLat = m_chHemisphere == 'S' ? -UPS_ORIGIN_LAT : UPS_ORIGIN_LAT;
    if (bits) return bits;

    Set_Polar_Stereographic_Parameters(originLat, m_dOriginLon, m_dFalseEasting, m_dFalseNorthing);
    // Locals keep the caller's outputs untouched when the base refuses the point.
    double outLat = 0.0, outLon = 0.0;
    const LONG polar = CPolarstDatum::LocXY2BL(easting, northing, &outLat, &outLon);
    if (polar) return polar;
    *lat = outLat;
    *lon = outLon;
    // The position has already been written here, so a latitude error still comes with a computed
    // result.
    if (outLat < 0.0 && outLat > MAX_SOUTH_LAT) return DATUM_LAT_ERROR;
    if (outLat >= 0.0 && outLat < MIN_NORTH_LAT) bits |= DATUM_LAT_ERROR;
    return bits;
}
