// Gnomonic projection on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG GNOM_EASTING_ERROR = 0x10;
constexpr LONG GNOM_NORTHING_ERROR = 0x20;
constexpr LONG GNOM_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG GNOM_CENT_MER_ERROR = 0x80;

class CGnomonicDatum : public CDatumBase {
public:
    CGnomonicDatum();
    CGnomonicDatum(const CGnomonicDatum& src) = default;
    CGnomonicDatum& operator=(const CGnomonicDatum& src);

    LONG Set_Gnomonic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                 double falseNorthing);
    void Get_Gnomonic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                 double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dRa;
    double m_dSinOriginLat;
    double m_dCosOriginLat;
    double m_dAbsOriginLat;
    double m_dDeltaNorthing;  // never recomputed
    double m_dDeltaEasting;   // never recomputed
};
