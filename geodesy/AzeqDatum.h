// Azimuthal equidistant on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG AZEQ_EASTING_ERROR = 0x10;
constexpr LONG AZEQ_NORTHING_ERROR = 0x20;
constexpr LONG AZEQ_ORIGIN_LAT_ERROR = 0x4;  // this setter reports the origin latitude with the latitude bit
constexpr LONG AZEQ_CENT_MER_ERROR = 0x80;
constexpr LONG AZEQ_PROJECTION_ERROR = 0x100;  // the antipode of the centre

class CAzeqDatum : public CDatumBase {
public:
    CAzeqDatum();
    CAzeqDatum(const CAzeqDatum& src) = default;
    CAzeqDatum& operator=(const CAzeqDatum& src);

    LONG Set_Azimuthal_Equidistant_Parameters(double originLat, double centralMeridian, double falseEasting,
                                              double falseNorthing);
    void Get_Azimuthal_Equidistant_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                              double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseEasting;
    double m_dFalseNorthing;
    double m_dRa;
    double m_dSinOriginLat;
    double m_dCosOriginLat;
    double m_dAbsOriginLat;
    double m_dDeltaNorthing;
    double m_dDeltaEasting;
};
