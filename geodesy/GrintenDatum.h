// Van der Grinten on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG GRIN_EASTING_ERROR = 0x10;
constexpr LONG GRIN_NORTHING_ERROR = 0x20;
constexpr LONG GRIN_CENT_MER_ERROR = 0x80;
constexpr LONG GRIN_RADIUS_ERROR = 0x100;  // outside the circle of the map

class CGrintenDatum : public CDatumBase {
public:
    CGrintenDatum();
    CGrintenDatum(const CGrintenDatum& src) = default;
    CGrintenDatum& operator=(const CGrintenDatum& src);

    LONG Set_Van_der_Grinten_Parameters(double centralMeridian, double falseEasting, double falseNorthing);
    void Get_Van_der_Grinten_Parameters(double* centralMeridian, double* falseEasting,
                                        double* falseNorthing) const;

    void vComputePar() override;
    // The false easting and northing shift the whole map: the circle and its symmetries are
    // those of the offsets from the false origin.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs4;
    double m_dEs6;
    double m_dRa;
    double m_dPiRa;
};
