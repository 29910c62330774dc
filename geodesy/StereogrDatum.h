// Stereographic projection on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG STEREO_EASTING_ERROR = 0x10;
constexpr LONG STEREO_NORTHING_ERROR = 0x20;
constexpr LONG STEREO_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG STEREO_CENT_MER_ERROR = 0x80;

class CStereogrDatum : public CDatumBase {
public:
    CStereogrDatum();
    CStereogrDatum(const CStereogrDatum& src) = default;
    CStereogrDatum& operator=(const CStereogrDatum& src);

    LONG Set_Stereographic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                      double falseNorthing);
    void Get_Stereographic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                      double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseEasting;
    double m_dFalseNorthing;
    double m_dRa;
    double m_dTwoRa;
    LONG m_lPolar;  // 1 in the polar aspect
    double m_dSinOriginLat;
    double m_dCosOriginLat;
    double m_dDeltaEasting;
    double m_dDeltaNorthing;  // never recomputed
};
