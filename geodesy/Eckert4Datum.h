// Eckert IV on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG ECK4_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG ECK4_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG ECK4_CENT_MER_ERROR = 0x80;

class CEckert4Datum : public CWorldDatum {
public:
    CEckert4Datum();
    CEckert4Datum(const CEckert4Datum& src) = default;
    CEckert4Datum& operator=(const CEckert4Datum& src) {
        CWorldDatum::operator=(src);
        return *this;
    }

    LONG Set_Eckert4_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetMeridian(centralMeridian, falseEasting, falseNorthing, ECK4_CENT_MER_ERROR);
    }
    void Get_Eckert4_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const {
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    // Rederives both factors from dEqualAreaRadius(), so it has to run after a change of ellipsoid
    // and before either conversion.
    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    // Solves theta + sin theta cos theta + 2 sin theta = (2 + pi/2) sin lat by Newton steps; the
    // inverse needs no iteration.
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // On the equator theta is 0, so a radian of longitude spans 2 * 2690082.6 = 5380165.2 m with
    // the constructor's value.
    double m_dRa0;  // Ra * 0.4222382
    double m_dRa1;  // Ra * 1.3265004
};
