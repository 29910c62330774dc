// Eckert VI on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG ECK6_EASTING_ERROR = 0x10;
constexpr LONG ECK6_NORTHING_ERROR = 0x20;
constexpr LONG ECK6_CENT_MER_ERROR = 0x80;

class CEckert6Datum : public CDatumBase {
public:
    CEckert6Datum();
    CEckert6Datum(const CEckert6Datum& src) = default;
    CEckert6Datum& operator=(const CEckert6Datum& src);

    LONG Set_Eckert6_Parameters(double centralMeridian, double falseEasting, double falseNorthing);
    void Get_Eckert6_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs4;
    double m_dEs6;
    double m_dRs;        // Ra / sqrt(2 + pi)
    double m_dInvRs;
    double m_dDeltaNorthing;  // set by the constructor only
    double m_dMaxEasting;
    double m_dMinEasting;
};
