// Eckert IV on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG ECK4_EASTING_ERROR = 0x10;
constexpr LONG ECK4_NORTHING_ERROR = 0x20;
constexpr LONG ECK4_CENT_MER_ERROR = 0x80;

class CEckert4Datum : public CDatumBase {
public:
    CEckert4Datum();
    CEckert4Datum(const CEckert4Datum& src) = default;
    CEckert4Datum& operator=(const CEckert4Datum& src);

    LONG Set_Eckert4_Parameters(double centralMeridian, double falseEasting, double falseNorthing);
    void Get_Eckert4_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs4;
    double m_dEs6;
    double m_dRa0;  // Ra * 0.4222382
    double m_dRa1;  // Ra * 1.3265004
    double m_dDeltaNorthing;  // set by the constructor only
    double m_dMaxEasting;
    double m_dMinEasting;
};
