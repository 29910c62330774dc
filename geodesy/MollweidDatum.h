// Mollweide on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "DatumBase.h"

constexpr LONG MOLL_EASTING_ERROR = 0x10;
constexpr LONG MOLL_NORTHING_ERROR = 0x20;
constexpr LONG MOLL_CENT_MER_ERROR = 0x80;

class CMollweidDatum : public CDatumBase {
public:
    CMollweidDatum();
    CMollweidDatum(const CMollweidDatum& src) = default;
    CMollweidDatum& operator=(const CMollweidDatum& src);

    LONG Set_Mollweide_Parameters(double centralMeridian, double falseEasting, double falseNorthing);
    void Get_Mollweide_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const;

    LONG Convert_Geodetic_To_Mollweide(double lat, double lon, double* easting, double* northing);
    LONG Convert_Mollweide_To_Geodetic(double easting, double northing, double* lat, double* lon);

    void vComputePar() override;
    // The conversion slots route to the conversions above, so that a coordinate system
    // holding this projection converts through it like through any other.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseEasting;
    double m_dFalseNorthing;
    double m_dEs4;
    double m_dEs6;
    double m_dSqrt2Ra;
    double m_dSqrt8Ra;
    double m_dDeltaNorthing;  // set by the constructor only
    double m_dMaxEasting;
    double m_dMinEasting;
};
