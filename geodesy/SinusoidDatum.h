// Sinusoidal projection on the ellipsoid; also the base of the Bonne projection.
#pragma once

#include "DatumBase.h"

constexpr LONG SINU_EASTING_ERROR = 0x10;
constexpr LONG SINU_NORTHING_ERROR = 0x20;
constexpr LONG SINU_CENT_MER_ERROR = 0x80;

class CSinusoidDatum : public CDatumBase {
public:
    CSinusoidDatum();
    CSinusoidDatum(const CSinusoidDatum& src) = default;
    CSinusoidDatum& operator=(const CSinusoidDatum& src);

    LONG Set_Sinusoidal_Parameters(double centralMeridian, double falseEasting, double falseNorthing);
    void Get_Sinusoidal_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs4;
    double m_dEs6;
    double m_dC0, m_dC1, m_dC2, m_dC3;  // meridian arc
    double m_dA0, m_dA1, m_dA2, m_dA3;  // foot-point latitude
    double m_dMaxEasting;
    double m_dMinEasting;
    double m_dDeltaNorthing;  // set by the constructors only

protected:
    void vCopySinusoidalParameters(const CSinusoidDatum& src);
};
