// Universal Polar Stereographic grid over the polar stereographic class.
#pragma once

#include "PolarstDatum.h"

constexpr LONG UPS_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG UPS_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG UPS_HEMISPHERE_ERROR = 0x100;

// One object serves both poles in turn. A forward conversion overwrites m_chHemisphere, so a
// caller inverting coordinates from the other pole must set it again first; any value but 'N' or
// 'S' makes the inverse fail.
class CUpsDatum : public CPolarstDatum {
public:
    CUpsDatum();
    CUpsDatum(const CUpsDatum& src) = default;
    CUpsDatum& operator=(const CUpsDatum& src);

    void vSetHemisphere(char hemisphere);
    void vGetHemisphere(char* hemisphere) const;

    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    char m_chHemisphere;  // 'N' or 'S'
};
