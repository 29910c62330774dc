// Stereographic projection on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG STEREO_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG STEREO_NORTHING_ERROR = DATUM_NORTHING_ERROR;
// This and the next value occupy different bits, so one result can report a bad origin latitude
// and a bad central meridian together.
constexpr LONG STEREO_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG STEREO_CENT_MER_ERROR = 0x80;

// Set_Stereographic_Parameters takes the centre and offsets, which the Loc methods then use
// together with the values vComputePar derives.
class CStereogrDatum : public CAzimuthalDatum {
public:
    CStereogrDatum();
    CStereogrDatum(const CStereogrDatum& src) = default;
    CStereogrDatum& operator=(const CStereogrDatum& src) {
        CAzimuthalDatum::operator=(src);
        return *this;
    }

    LONG Set_Stereographic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                      double falseNorthing) {
        return lngSetOrigin(originLat, centralMeridian, falseEasting, falseNorthing, STEREO_ORIGIN_LAT_ERROR,
                            STEREO_CENT_MER_ERROR);
    }
    void Get_Stereographic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                      double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Twice the sphere's radius, the scale of both directions; it must be current before LocBL2XY
    // runs.
    double m_dTwoRa;
    LONG m_lPolar;  // 1 in the polar aspect
    // Limit handed to lngAzimuthalInverse. Only an oblique centre gets a computed value; polar and
    // equatorial ones use the wide constant.
    double m_dDeltaEasting;
    double m_dDeltaNorthing;  // never recomputed
};
