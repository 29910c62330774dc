// Orthographic projection on the sphere of equal area, with a height offset
// applied to heights.
#pragma once

#include "DatumBase.h"

constexpr LONG ORTHO_EASTING_ERROR = 0x10;
constexpr LONG ORTHO_NORTHING_ERROR = 0x20;
constexpr LONG ORTHO_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG ORTHO_CENT_MER_ERROR = 0x80;
constexpr LONG ORTHO_RADIUS_ERROR = 0x100;

class COrthogrDatum : public CDatumBase {
public:
    COrthogrDatum();
    COrthogrDatum(const COrthogrDatum& src) = default;
    COrthogrDatum& operator=(const COrthogrDatum& src);

    LONG Set_Orthographic_Parameters(double originLat, double centralMeridian, double falseEasting,
                                     double falseNorthing, double heightOffset);
    void Get_Orthographic_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                     double* falseNorthing, double* heightOffset) const;

    LONG LocBLH2XYH(BLH blh, XYH& xyh) override;
    LONG LocXYH2BLH(XYH xyh, BLH& blh) override;
    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseEasting;
    double m_dFalseNorthing;
    double m_dHeightOffset;     // added to heights by the forward conversion
    double m_dEs4;
    double m_dEs6;
    double m_dRa;               // radius of the sphere of equal area
    double m_dSinOriginLat;
    double m_dCosOriginLat;
};
