// Eckert VI on the sphere of equal area of the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG ECK6_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG ECK6_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG ECK6_CENT_MER_ERROR = 0x80;

class CEckert6Datum : public CWorldDatum {
public:
    CEckert6Datum();
    CEckert6Datum(const CEckert6Datum& src) = default;
    CEckert6Datum& operator=(const CEckert6Datum& src) {
        CWorldDatum::operator=(src);
        return *this;
    }

    LONG Set_Eckert6_Parameters(double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetMeridian(centralMeridian, falseEasting, falseNorthing, ECK6_CENT_MER_ERROR);
    }
    void Get_Eckert6_Parameters(double* centralMeridian, double* falseEasting, double* falseNorthing) const {
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    // Sets m_dRs and its reciprocal together; code that changes one must change the other.
    void vComputePar() override;
    // Closed form: theta is the reduced northing over 2 * m_dRs, and its cosine then gives the
    // length of the parallel.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // At a pole theta is pi/2, so the northing is pi * 2809695.5 = 8826919 m with the
    // constructor's value.
    double m_dRs;  // Ra / sqrt(2 + pi)
    double m_dInvRs;
};
