// Azimuthal equidistant on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG AZEQ_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG AZEQ_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG AZEQ_ORIGIN_LAT_ERROR = 0x4;  // this setter reports the origin latitude with the latitude bit
constexpr LONG AZEQ_CENT_MER_ERROR = 0x80;
constexpr LONG AZEQ_PROJECTION_ERROR = 0x100;  // the antipode of the centre

// Supplies the forward formulas, limits and error bits of this projection; origin handling and
// most of the inverse come from CAzimuthalDatum.
class CAzeqDatum : public CAzimuthalDatum {
public:
    CAzeqDatum();
    CAzeqDatum(const CAzeqDatum& src) = default;
    CAzeqDatum& operator=(const CAzeqDatum& src) {
        CAzimuthalDatum::operator=(src);
        return *this;
    }

    // Passing this projection's own bits lets the shared setter report a bad origin latitude as
    // 0x4 and a bad central meridian as 0x80.
    LONG Set_Azimuthal_Equidistant_Parameters(double originLat, double centralMeridian, double falseEasting,
                                              double falseNorthing) {
        return lngSetOrigin(originLat, centralMeridian, falseEasting, falseNorthing, AZEQ_ORIGIN_LAT_ERROR,
                            AZEQ_CENT_MER_ERROR);
    }
    void Get_Azimuthal_Equidistant_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                              double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Set by vComputePar; both conversions compare it with pi/2 to choose the polar case, so it
    // must follow the origin latitude.
    double m_dAbsOriginLat;
    // Half-ranges for the inverse; an oblique origin gets its easting value from LocBL2XY.
    double m_dDeltaNorthing;
    double m_dDeltaEasting;
};
