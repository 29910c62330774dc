// Mollweide on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG MOLL_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG MOLL_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG MOLL_CENT_MER_ERROR = 0x80;

class CMollweidDatum : public CWorldDatum {
public:
    CMollweidDatum();
    CMollweidDatum(const CMollweidDatum& src) = default;
    CMollweidDatum& operator=(const CMollweidDatum& src) {
        CWorldDatum::operator=(src);
        return *this;
    }

    LONG Set_Mollweide_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetMeridian(centralMeridian, falseEasting, falseNorthing, MOLL_CENT_MER_ERROR);
    }
    void Get_Mollweide_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const {
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    LONG Convert_Geodetic_To_Mollweide(double lat, double lon, double* easting, double* northing);
    LONG Convert_Mollweide_To_Geodetic(double easting, double northing, double* lat, double* lon);

    void vComputePar() override;
    // The conversion slots route to the conversions above, so that a coordinate system
    // holding this projection converts through it like through any other.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dSqrt2Ra;
    double m_dSqrt8Ra;
};
