// Equidistant cylindrical on the sphere of equal area, with a standard parallel.
#pragma once

#include "MeridianDatum.h"

constexpr LONG EQCY_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG EQCY_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG EQCY_STDP_ERROR = 0x100;      // this setter's own bits
constexpr LONG EQCY_CENT_MER_ERROR = 0x200;

class CEqdcylDatum : public CWorldDatum {
public:
    CEqdcylDatum();
    CEqdcylDatum(const CEqdcylDatum& src) = default;
    CEqdcylDatum& operator=(const CEqdcylDatum& src) {
        // Stored before the base assignment runs, because vComputePar reads it; the derived
        // factors are not assigned in this body.
        m_dStdParallel = src.m_dStdParallel;
        CWorldDatum::operator=(src);
        return *this;
    }

    LONG Set_Equidistant_Cyl_Parameters(double stdParallel, double centralMeridian, double falseEasting,
                                        double falseNorthing) {
        // The helper gets the address of the member as well as the new value, plus the two error
        // bits that belong to this setter.
        return lngSetWithLatitude(&m_dStdParallel, stdParallel, centralMeridian, falseEasting, falseNorthing,
                                  EQCY_STDP_ERROR, EQCY_CENT_MER_ERROR);
    }
    void Get_Equidistant_Cyl_Parameters(double* stdParallel, double* centralMeridian, double* falseEasting,
                                        double* falseNorthing) const {
        *stdParallel = m_dStdParallel;
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dStdParallel;
    // Metres per radian of latitude: 45 degrees gives 6371007.18 * pi/4, about 5003777 m from the
    // equator.
    double m_dRa;
    double m_dCosStdParallel;
    // Metres per radian of longitude, the same at every latitude; it equals m_dRa when the
    // standard parallel is the equator.
    double m_dRaCosStdParallel;
};
