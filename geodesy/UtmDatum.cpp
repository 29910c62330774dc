/*
 * Converts between geodetic and zone coordinates on top of the transverse Mercator base. The
 * forward direction works out zone and hemisphere and stores them; the inverse reads that stored
 * pair, so a forward conversion or Set_UTM_Parameters has to come first. Both directions load the
 * base through lngSetZone, which skips the work when nothing relevant changed.
 */
#include "UtmDatum.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double MIN_LAT = -1.4049900478554351;  // -80.5 degrees
constexpr double MAX_LAT = 1.4748032179352084;   // 84.5 degrees
constexpr double DEG_PER_RAD = 57.29577951308232;
constexpr double MIN_EASTING = 100000.0;
constexpr double MAX_EASTING = 900000.0;
constexpr double MIN_NORTHING = 0.0;
constexpr double MAX_NORTHING = 10000000.0;
// Hard refusals of the transverse Mercator forward (no output written).
constexpr LONG TM_REFUSALS = DATUM_LAT_ERROR | DATUM_LON_ERROR;

double ZoneCentralMeridian(LONG zone) {
    // Zone 31 gives 3 degrees and zone 60 gives 177, while zones 1 to 30 give 183 to 357. Western
    // meridians thus stay in the 0 to 360 range that the forward conversion uses for longitudes.
    const double degrees = zone >= 31 ? 6.0 * zone - 183.0 : 6.0 * zone + 177.0;
    return degrees * PI / 180.0;
}
}  // namespace

// Zone 0 makes the inverse fail with UTM_ZONE_ERROR until a zone has been stored.
CUtmDatum::CUtmDatum() : m_lZoneOverride(0), m_lZone(0), m_chHemisphere('N') { m_byKind = KIND_UTM; }

CUtmDatum& CUtmDatum::operator=(const CUtmDatum& src) {
    m_lZoneOverride = src.m_lZoneOverride;
    m_lZone = src.m_lZone;
    m_chHemisphere = src.m_chHemisphere;
    CTranMercDatum::operator=(src);
    return *this;
}

// Nothing is stored unless the ellipsoid and the override are both valid. Zone and hemisphere are
// taken unchecked here; LocXY2BL checks them.
LONG CUtmDatum::Set_UTM_Parameters(LONG zoneOverride, LONG zone, char hemisphere) {
    LONG bits = lngValidEllipse();
    if (zoneOverride < 0 || zoneOverride > 60) return bits | UTM_ZONE_OVERRIDE_ERROR;
    if (bits) return bits;
    m_lZoneOverride = zoneOverride;
    m_lZone = zone;
    m_chHemisphere = hemisphere;
    return DATUM_NO_ERROR;
}

void CUtmDatum::Get_UTM_Parameters(LONG* zoneOverride, LONG* zone, char* hemisphere) const {
    *zoneOverride = m_lZoneOverride;
    *zone = m_lZone;
    *hemisphere = m_chHemisphere;
}

LONG CUtmDatum::lngSetZone(LONG zone, double falseNorthing) {
    const double centralMeridian = ZoneCentralMeridian(zone);
    // Exact comparison works because the same expressions produced the stored values. Changing the
    // ellipsoid or a base parameter in between forces a new set-up, and a failed set-up clears
    // m_bZoneSet so the next call tries again.
    if (m_bZoneSet && m_dZoneA == m_dA && m_dZoneF == m_dF && m_dOriginLat == 0.0 &&
        m_dCentralMeridian == centralMeridian && m_dFalseEasting == 500000.0 && m_dFalseNorthing == falseNorthing &&
        m_dScaleFactor == 0.9996)
        return DATUM_NO_ERROR;
    const LONG bits = Set_Transverse_Mercator_Parameters(0.0, centralMeridian, 500000.0, falseNorthing, 0.9996);
    m_bZoneSet = bits == DATUM_NO_ERROR;
    m_dZoneA = m_dA;
    m_dZoneF = m_dF;
    return bits;
}

LONG CUtmDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    if (lon < 0.0) lon += 6.283185307279586;  // 2 pi + 1e-10
    const double latDeg = lat * DEG_PER_RAD;
    const double lonDeg = lon * DEG_PER_RAD;
    const long latWhole = static_cast<long>(latDeg);
    const long lonWhole = static_cast<long>(lonDeg);

    // 10 degrees gives 32.67, zone 32; 350 degrees gives 29.33, zone 29; exactly 180 falls to the
    // second formula and gives zone 1.
    LONG zone = lon < PI ? static_cast<LONG>(31.0 + lonDeg / 6.0) : static_cast<LONG>(lonDeg / 6.0 - 29.0);
    if (zone > 60) zone = 1;
    // Norway and Svalbard.
    if (latWhole > 55 && latWhole < 64 && lonWhole > -1 && lonWhole < 3) zone = 31;
    // At 60 north, 5 east the formula gives zone 31 and this line widens zone 32 to cover it. From
    // 72 degrees north the lines below leave out zones 32, 34 and 36.
    if (latWhole > 55 && latWhole < 64 && lonWhole > 2 && lonWhole < 12) zone = 32;
    if (latWhole > 71 && lonWhole > -1 && lonWhole < 9) zone = 31;
    if (latWhole > 71 && lonWhole > 8 && lonWhole < 21) zone = 33;
    if (latWhole > 71 && lonWhole > 20 && lonWhole < 33) zone = 35;
    if (latWhole > 71 && lonWhole > 32 && lonWhole < 42) zone = 37;

    // An override may only move the point to a neighbouring zone, with 60 and 1 counted as
    // neighbours. A refusal returns before the stored zone and hemisphere change.
    if (m_lZoneOverride) {
        if (zone == 1 && m_lZoneOverride == 60)
            zone = m_lZoneOverride;
        else if (zone == 60 && m_lZoneOverride == 1)
            zone = m_lZoneOverride;
        else if (zone - 1 <= m_lZoneOverride && m_lZoneOverride <= zone + 1)
            zone = m_lZoneOverride;
        else
            return UTM_ZONE_OVERRIDE_ERROR;
    }

    m_lZone = zone;
    double falseNorthing = 0.0;
    if (lat < 0.0) {
        // Keeps northings south of the equator positive; latitude 0 itself counts as north.
        falseNorthing = 10000000.0;
        m_chHemisphere = 'S';
    } else {
        m_chHemisphere = 'N';
    }
    lngSetZone(zone, falseNorthing);
    // A refused position leaves the outputs unwritten; report it rather than test stale values.
    const LONG tm = CTranMercDatum::LocBL2XY(lat, lon, easting, northing);
    // Other bits from the base are dropped; the limits below judge the result instead.
    if (tm & TM_REFUSALS) return tm & TM_REFUSALS;

    LONG bits = DATUM_NO_ERROR;
    // The outputs are already written when one of these errors is returned.
    if (*easting < MIN_EASTING || *easting > MAX_EASTING) bits |= UTM_EASTING_ERROR;
    if (*northing < MIN_NORTHING || *northing > MAX_NORTHING) bits |= UTM_NORTHING_ERROR;
    return bits;
}

LONG CUtmDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (m_lZone < 1 || m_lZone > 60) bits |= UTM_ZONE_ERROR;
    if (m_chHemisphere != 'N' && m_chHemisphere != 'S') bits |= UTM_HEMISPHERE_ERROR;
    if (easting < MIN_EASTING || easting > MAX_EASTING) bits |= UTM_EASTING_ERROR;
    if (northing < MIN_NORTHING || northing > MAX_NORTHING) bits |= UTM_NORTHING_ERROR;
    if (bits) return bits;

    lngSetZone(m_lZone, m_chHemisphere == 'S' ? 10000000.0 : 0.0);
    double outLat = 0.0, outLon = 0.0;
    const LONG tm = CTranMercDatum::LocXY2BL(easting, northing, &outLat, &outLon);
    // An easting or northing refusal by the base leaves the caller's outputs untouched. Any other
    // base bit still delivers the position, flagged as a northing error.
    if (tm & (TRANMERC_EASTING_ERROR | TRANMERC_NORTHING_ERROR)) return UTM_NORTHING_ERROR;
    if (tm) bits = UTM_NORTHING_ERROR;
    *lat = outLat;
    *lon = outLon;
    if (outLat < MIN_LAT || outLat > MAX_LAT) bits |= UTM_NORTHING_ERROR;
    return bits;
}
