// Miller cylindrical on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG MILL_EASTING_ERROR = 0x10;
constexpr LONG MILL_NORTHING_ERROR = 0x20;
constexpr LONG MILL_CENT_MER_ERROR = 0x80;

class CMillerDatum : public CDatumBase {
public:
    CMillerDatum();
    CMillerDatum(const CMillerDatum& src) = default;
    CMillerDatum& operator=(const CMillerDatum& src);

    LONG Set_Miller_Parameters(double centralMeridian, double falseEasting, double falseNorthing);
    void Get_Miller_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs4;
    double m_dEs6;
    double m_dRa;
    double m_dDeltaNorthing;  // set by the constructor only
    double m_dMaxEasting;
    double m_dMinEasting;
};
