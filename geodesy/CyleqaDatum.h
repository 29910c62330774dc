// Normal cylindrical equal-area on the ellipsoid, with a standard parallel.
#pragma once

#include "MeridianDatum.h"

constexpr LONG CYEQ_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG CYEQ_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG CYEQ_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG CYEQ_CENT_MER_ERROR = 0x80;

class CCyleqaDatum : public COriginDatum {
public:
    CCyleqaDatum();
    CCyleqaDatum(const CCyleqaDatum& src) = default;
    CCyleqaDatum& operator=(const CCyleqaDatum& src) {
        COriginDatum::operator=(src);
        return *this;
    }

    LONG Set_Cyl_Eq_Area_Parameters(double originLat, double centralMeridian, double falseEasting,
                                    double falseNorthing) {
        return lngSetOrigin(originLat, centralMeridian, falseEasting, falseNorthing, CYEQ_ORIGIN_LAT_ERROR,
                            CYEQ_CENT_MER_ERROR);
    }
    void Get_Cyl_Eq_Area_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                    double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dEs;
    double m_dEs4, m_dEs6;
    double m_dK0;
    double m_dAk0;
    double m_dTwoK0;
    double m_dC0, m_dC1, m_dC2;  // latitude series of the inverse
    double m_dMaxEasting;   // from forward conversions, false easting included
    double m_dMinEasting;
    double m_dMaxNorthing;

private:
    double dQ(double lat) const;

private:
    // dQ at the pole for the eccentricity it was made with, made on first use.
    mutable double m_dPoleQKey[2] = {-1.0, -1.0};
    mutable double m_dPoleQ = 0.0;
};
