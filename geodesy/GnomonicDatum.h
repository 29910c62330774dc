// Gnomonic projection on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG GNOM_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG GNOM_NORTHING_ERROR = DATUM_NORTHING_ERROR;
// These two are handed to lngSetOrigin as the codes for the origin latitude and central meridian.
// Each is a single bit, so they can be OR-ed together.
constexpr LONG GNOM_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG GNOM_CENT_MER_ERROR = 0x80;

class CGnomonicDatum : public CAzimuthalDatum {
public:
    CGnomonicDatum();
    CGnomonicDatum(const CGnomonicDatum& src) = default;
    CGnomonicDatum& operator=(const CGnomonicDatum& src) {
        CAzimuthalDatum::operator=(src);
        return *this;
    }

    LONG Set_Gnomonic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                 double falseNorthing) {
        return lngSetOrigin(originLat, centralMeridian, falseEasting, falseNorthing, GNOM_ORIGIN_LAT_ERROR,
                            GNOM_CENT_MER_ERROR);
    }
    void Get_Gnomonic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                 double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Derived from m_dOriginLat by vComputePar and stale until that runs. Near pi/2 it selects the
    // polar formulas, near 0 the equatorial ones, and otherwise the oblique ones.
    double m_dAbsOriginLat;
    // Both limits start at 40000000 and are passed to lngAzimuthalInverse, easting first, the
    // reverse of their order here.
    double m_dDeltaNorthing;  // never recomputed
    double m_dDeltaEasting;   // never recomputed
};
