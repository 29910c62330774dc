// Equidistant cylindrical on the sphere of equal area, with a standard parallel.
#pragma once

#include "DatumBase.h"

constexpr LONG EQCY_EASTING_ERROR = 0x10;
constexpr LONG EQCY_NORTHING_ERROR = 0x20;
constexpr LONG EQCY_STDP_ERROR = 0x100;      // this setter's own bits
constexpr LONG EQCY_CENT_MER_ERROR = 0x200;

class CEqdcylDatum : public CDatumBase {
public:
    CEqdcylDatum();
    CEqdcylDatum(const CEqdcylDatum& src) = default;
    CEqdcylDatum& operator=(const CEqdcylDatum& src);

    LONG Set_Equidistant_Cyl_Parameters(double stdParallel, double centralMeridian, double falseEasting,
                                        double falseNorthing);
    void Get_Equidistant_Cyl_Parameters(double* stdParallel, double* centralMeridian, double* falseEasting,
                                        double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dStdParallel;
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs4, m_dEs6;
    double m_dRa;
    double m_dCosStdParallel;
    double m_dDeltaNorthing;
    double m_dMaxEasting;   // from forward conversions, false easting included
    double m_dMinEasting;
    double m_dRaCosStdParallel;
};
