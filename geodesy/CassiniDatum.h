// Ellipsoidal Cassini (Cassini-Soldner) with an origin latitude, a central
// meridian and a false origin.
#pragma once

#include "MeridianDatum.h"

constexpr LONG CASS_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG CASS_NORTHING_ERROR = DATUM_NORTHING_ERROR;
// Each code is a separate bit, so one return value can report several problems joined with OR.
constexpr LONG CASS_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG CASS_CENT_MER_ERROR = 0x80;
constexpr LONG CASS_LON_WARNING = 0x100;  // more than 4 degrees from the central meridian

// Supplies the Cassini formulas and its own status bits, leaving parameter storage and the checks
// on it to CArcDatum.
class CCassiniDatum : public CArcDatum {
public:
    CCassiniDatum();
    CCassiniDatum(const CCassiniDatum& src) = default;
    CCassiniDatum& operator=(const CCassiniDatum& src) {
        CArcDatum::operator=(src);
        return *this;
    }

    LONG Set_Cassini_Parameters(double originLat, double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetOrigin(originLat, centralMeridian, falseEasting, falseNorthing, CASS_ORIGIN_LAT_ERROR,
                            CASS_CENT_MER_ERROR);
    }
    void Get_Cassini_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    // Both conversions leave their outputs unwritten when an error bit is returned;
    // CASS_LON_WARNING alone comes with valid outputs.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Equals 1 - e^2, so it must follow any change of ellipsoid.
    double m_dOneMinusEs2;
    // Foot-point coefficients of sin 2mu, 4mu, 6mu and 8mu, in that order.
    double m_dA0, m_dA1, m_dA2, m_dA3;
};
