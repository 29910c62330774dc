// Orthographic projection on the sphere of equal area, with a height offset
// applied to heights.
#pragma once

#include "MeridianDatum.h"

constexpr LONG ORTHO_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG ORTHO_NORTHING_ERROR = DATUM_NORTHING_ERROR;
// The setter hands this bit and the next to lngCheckOrigin as the codes for the origin latitude
// and the central meridian.
constexpr LONG ORTHO_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG ORTHO_CENT_MER_ERROR = 0x80;
// LocXY2BL returns this before it computes a position, so lat and lon are left unwritten.
constexpr LONG ORTHO_RADIUS_ERROR = 0x100;

// An azimuthal projection whose height offset acts in the BLH and XYH conversions; the flat
// conversions do not use it.
class COrthogrDatum : public CAzimuthalDatum {
public:
    COrthogrDatum();
    COrthogrDatum(const COrthogrDatum& src) = default;
    COrthogrDatum& operator=(const COrthogrDatum& src) {
        m_dHeightOffset = src.m_dHeightOffset;
        CAzimuthalDatum::operator=(src);
        return *this;
    }

    // The height offset is stored through the callback, so lngSetOriginWith decides from the error
    // bits whether and when it takes effect.
    LONG Set_Orthographic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                     double falseNorthing, double heightOffset) {
        const LONG bits = lngCheckOrigin(originLat, centralMeridian, ORTHO_ORIGIN_LAT_ERROR, ORTHO_CENT_MER_ERROR);
        return lngSetOriginWith(bits, originLat, centralMeridian, falseEasting, falseNorthing,
                                [&] { m_dHeightOffset = heightOffset; });
    }
    // heightOffset is written without a null test and must point to a double.
    void Get_Orthographic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                     double* falseNorthing, double* heightOffset) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
        *heightOffset = m_dHeightOffset;
    }

    LONG LocBLH2XYH(BLH blh, XYH& xyh) override;
    LONG LocXYH2BLH(XYH xyh, BLH& blh) override;
    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dHeightOffset;     // added to heights by the forward conversion
    // m_dE2 squared, with its cube in the next field; vComputePar refreshes both.
    double m_dEs4;
    double m_dEs6;
};
