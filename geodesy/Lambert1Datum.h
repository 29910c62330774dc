// Ellipsoidal Lambert conformal conic with one standard parallel and a scale factor.
#pragma once

#include "MeridianDatum.h"

// Declares a conic projection that combines parameters kept in its base class with constants
// derived from them. The setter checks the parameters and renews the constants through
// vComputePar. The fields are public, so code that writes a parameter directly has to call
// vComputePar itself.
constexpr LONG LAMBERT_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG LAMBERT_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG LAMBERT_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG LAMBERT_CENT_MER_ERROR = 0x80;
// Lambert2Datum.h gives 0x100 to its first parallel, so this bit is read together with the setter
// that returned it.
constexpr LONG LAMBERT_1_SCALE_FACTOR_ERROR = 0x100;

class CLambert1Datum : public COriginDatum {
public:
    CLambert1Datum();
    CLambert1Datum(const CLambert1Datum& src) = default;
    CLambert1Datum& operator=(const CLambert1Datum& src) {
        COriginDatum::operator=(src);
        return *this;
    }

    LONG Set_Lambert_1_Parameters(double originLat, double centralMeridian, double falseEasting,
                                  double falseNorthing, double scaleFactor);
    void Get_Lambert_1_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                  double* falseNorthing, double* scaleFactor) const {
        vGetScaled(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dEs;
    double m_dEsOver2;
    double m_dDeltaEasting;     // never recomputed
    double m_dDeltaNorthing;    // never recomputed
    double m_dN;                // cone constant
    // Negative for a southern origin, because the cone constant it is divided by is negative
    // there.
    double m_dRho0;
    double m_dRhoOlat;          // radius of the origin latitude
    double m_dT0;

protected:
    double dT(double lat) const;
};
