// American polyconic on the ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG POLY_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG POLY_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG POLY_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG POLY_CENT_MER_ERROR = 0x80;
// LocBL2XY returns this bit together with finished coordinates, so a nonzero result does not
// always mean failure.
constexpr LONG POLY_LON_WARNING = 0x100;  // more than 90 degrees from the central meridian

class CPolyconDatum : public CArcDatum {
public:
    CPolyconDatum();
    CPolyconDatum(const CPolyconDatum& src) = default;
    // The class adds no fields, so the base assignment is enough.
    CPolyconDatum& operator=(const CPolyconDatum& src) {
        CArcDatum::operator=(src);
        return *this;
    }

    LONG Set_Polyconic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                  double falseNorthing) {
        return lngSetOrigin(originLat, centralMeridian, falseEasting, falseNorthing, POLY_ORIGIN_LAT_ERROR,
                            POLY_CENT_MER_ERROR);
    }
    void Get_Polyconic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                  double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    // Within a metre of the equator latitude is zero and longitude linear in easting; elsewhere a
    // Newton search finds the latitude, and the longitude follows from it.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    // The equator has its own formula because the cotangent of the latitude is infinite there.
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;
};
