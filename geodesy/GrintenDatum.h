// Van der Grinten on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG GRIN_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG GRIN_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG GRIN_CENT_MER_ERROR = 0x80;
constexpr LONG GRIN_RADIUS_ERROR = 0x100;  // outside the circle of the map

class CGrintenDatum : public CMeridianDatum {
public:
    CGrintenDatum();
    CGrintenDatum(const CGrintenDatum& src) = default;
    CGrintenDatum& operator=(const CGrintenDatum& src) {
        CMeridianDatum::operator=(src);
        return *this;
    }

    LONG Set_Van_der_Grinten_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetMeridian(centralMeridian, falseEasting, falseNorthing, GRIN_CENT_MER_ERROR);
    }
    void Get_Van_der_Grinten_Parameters(double* centralMeridian, double* falseEasting,
                                        double* falseNorthing) const {
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    // The false easting and northing shift the whole map: the circle and its symmetries are
    // those of the offsets from the false origin.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dEs4;
    double m_dEs6;
    double m_dRa;
    double m_dPiRa;
};
