// Bonne: an equal-area pseudoconic projection on the ellipsoid, built on the
// sinusoidal class, which it becomes for an origin latitude of 0.
#pragma once

#include "SinusoidDatum.h"

constexpr LONG BONN_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG BONN_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG BONN_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG BONN_CENT_MER_ERROR = 0x80;

class CBonneDatum : public CSinusoidDatum {
public:
    CBonneDatum();
    CBonneDatum(const CBonneDatum& src) = default;
    CBonneDatum& operator=(const CBonneDatum& src) {
        m_dOriginLat = src.m_dOriginLat;
        CSinusoidDatum::operator=(src);
        return *this;
    }

    LONG Set_Bonne_Parameters(double originLat, double centralMeridian, double falseEasting, double falseNorthing) {
        return lngSetWithLatitude(&m_dOriginLat, originLat, centralMeridian, falseEasting, falseNorthing,
                                  BONN_ORIGIN_LAT_ERROR, BONN_CENT_MER_ERROR);
    }
    void Get_Bonne_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                              double* falseNorthing) const {
        *originLat = m_dOriginLat;
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // The meridian arc and foot-point series are the sinusoidal class's.
    double m_dOriginLat;
    double m_dM1;  // meridian distance of the origin latitude
    double m_dm1;  // cos(phi0) / sqrt(1 - e^2 sin^2(phi0))
    double m_dSinOriginLat;
    double m_dAm1SinOlat;  // a * m1 / sin(phi0)

private:
    double dm(double lat) const;
};
