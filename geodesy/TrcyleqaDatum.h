// Transverse cylindrical equal-area on the ellipsoid, with a scale factor.
#pragma once

#include "MeridianDatum.h"

constexpr LONG TCEA_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG TCEA_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG TCEA_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG TCEA_CENT_MER_ERROR = 0x80;
constexpr LONG TCEA_SCALE_FACTOR_ERROR = 0x100;
constexpr LONG TCEA_LON_WARNING = 0x200;  // 90 degrees or more from the central meridian

class CTrcyleqaDatum : public CArcDatum {
public:
    CTrcyleqaDatum();
    CTrcyleqaDatum(const CTrcyleqaDatum& src) = default;
    CTrcyleqaDatum& operator=(const CTrcyleqaDatum& src) {
        CArcDatum::operator=(src);
        return *this;
    }

    LONG Set_Trans_Cyl_Eq_Area_Parameters(double originLat, double centralMeridian, double falseEasting,
                                          double falseNorthing, double scaleFactor) {
        return lngSetScaled(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor,
                            TCEA_ORIGIN_LAT_ERROR, TCEA_CENT_MER_ERROR, TCEA_SCALE_FACTOR_ERROR);
    }
    void Get_Trans_Cyl_Eq_Area_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                          double* falseNorthing, double* scaleFactor) const {
        vGetScaled(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dEs;
    double m_dQp;
    double m_dOneMinusEs2;
    double m_dOneOverTwoEs;
    double m_dB0, m_dB1, m_dB2;          // authalic to geodetic latitude
    double m_dA0, m_dA1, m_dA2, m_dA3;   // foot-point latitude
    // The easting limits are never recomputed.

private:
    double dQ(double lat) const;
    // The conversions past their range checks and longitude reduction, without the false origin.
    // vInverse is true when the series form answered, whose latitude needs no clamp.
    void vForward(double lat, double dlam, double* easting, double* northing) const;
    bool vInverse(double dx, double dy, double* lat, double* lon) const;
    // The inverse's reciprocals, q / qp as a polynomial in sin^2, and the foot point's terms as
    // polynomials in sin^2 mu, for the constants in key.
    void vUpdateInverseConstants();
    void vUpdateFootSeries();
    double m_dInvKey[12] = {};
    bool m_bInvSeries = false;
    bool m_bInvFootSeries = false;
    double m_dInvK = 1.0, m_dInvAC0 = 0.0, m_dInvQp = 0.0, m_dInvKOverA = 0.0;
    double m_dQc[8] = {};
    double m_dInvR[8] = {};  // q(phic) / qp = sin(mu) R(sin^2 mu)
    double m_dInvV[8] = {};  // (1 - e^2 sin^2 phic) cos^2 mu / cos^2 phic = V(sin^2 mu)
    double m_dInvC[8] = {};  // cos^2 betac = 1 - (q(phic) / qp)^2 = C(sin^2 mu)
};
