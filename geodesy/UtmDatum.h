// Universal Transverse Mercator: picks the zone from the position, sets the
// transverse Mercator parameters of that zone and lets the base convert.
#pragma once

#include "TranMercDatum.h"

constexpr LONG UTM_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG UTM_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG UTM_ZONE_ERROR = 0x100;
constexpr LONG UTM_HEMISPHERE_ERROR = 0x200;
constexpr LONG UTM_ZONE_OVERRIDE_ERROR = 0x400;

class CUtmDatum : public CTranMercDatum {
public:
    CUtmDatum();
    CUtmDatum(const CUtmDatum& src) = default;
    CUtmDatum& operator=(const CUtmDatum& src);

    LONG Set_UTM_Parameters(LONG zoneOverride, LONG zone, char hemisphere);
    void Get_UTM_Parameters(LONG* zoneOverride, LONG* zone, char* hemisphere) const;

    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    LONG m_lZoneOverride;  // 0 none, else 1..60
    LONG m_lZone;          // zone of the last forward conversion; the inverse converts in it
    char m_chHemisphere;   // 'N' or 'S'

private:
    LONG lngSetZone(LONG zone, double falseNorthing);
    // The ellipsoid the zone parameters were last set up for; the set-up is skipped while the
    // zone, the hemisphere, the ellipsoid and the parameters stay as they were.
    bool m_bZoneSet = false;
    double m_dZoneA = 0.0, m_dZoneF = 0.0;
};
