// Miller cylindrical on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG MILL_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG MILL_NORTHING_ERROR = DATUM_NORTHING_ERROR;
// Handed to lngSetMeridian as the bit this projection uses for a central meridian error.
constexpr LONG MILL_CENT_MER_ERROR = 0x80;

class CMillerDatum : public CWorldDatum {
public:
    CMillerDatum();
    CMillerDatum(const CMillerDatum& src) = default;
    CMillerDatum& operator=(const CMillerDatum& src) {
        CWorldDatum::operator=(src);
        return *this;
    }

    // The radius m_dRa comes from dEqualAreaRadius, not from these three values.
    LONG Set_Miller_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetMeridian(centralMeridian, falseEasting, falseNorthing, MILL_CENT_MER_ERROR);
    }
    void Get_Miller_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const {
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Sphere radius, preset by the constructor and replaced by vComputePar. Both conversions scale
    // by it, the inverse as a divisor, so it must not be zero.
    double m_dRa;
};
