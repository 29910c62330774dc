// Sinusoidal projection on the ellipsoid; also the base of the Bonne projection.
#pragma once

#include "MeridianDatum.h"

constexpr LONG SINU_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG SINU_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG SINU_CENT_MER_ERROR = 0x80;

// Set_Sinusoidal_Parameters takes the user's values, and the two Loc methods then convert with
// them. A derived projection passes its own kind and limits through the protected constructor.
class CSinusoidDatum : public CWorldDatum {
public:
    CSinusoidDatum();
    // Copies the eight coefficients as they are, without computing them again.
    CSinusoidDatum(const CSinusoidDatum& src) = default;
    CSinusoidDatum& operator=(const CSinusoidDatum& src) {
        CWorldDatum::operator=(src);
        return *this;
    }

    LONG Set_Sinusoidal_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetMeridian(centralMeridian, falseEasting, falseNorthing, SINU_CENT_MER_ERROR);
    }
    void Get_Sinusoidal_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const {
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Used with alternating signs, which LocBL2XY supplies. m_dC0 is the factor of the latitude
    // itself and also scales the inverse.
    double m_dC0, m_dC1, m_dC2, m_dC3;  // meridian arc
    // Added with plain signs to the sines of 2, 4, 6 and 8 times mu.
    double m_dA0, m_dA1, m_dA2, m_dA3;  // foot-point latitude

protected:
    // WGS-84's series and the given kind and limits.
    CSinusoidDatum(BYTE kind, double maxEasting, double deltaNorthing);
};
