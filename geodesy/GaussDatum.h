// Gauss-Krueger: closed series in powers of e^2 up to e^8, independent of the
// transverse Mercator class. Northings count from the equator.
#pragma once

#include "MeridianDatum.h"
#include "GeoMath.h"

constexpr LONG GAUSS_ORIGIN_LAT_ERROR = TRANSVERSE_ORIGIN_LAT_ERROR;
constexpr LONG GAUSS_CENT_MER_ERROR = TRANSVERSE_CENT_MER_ERROR;
constexpr LONG GAUSS_SCALE_FACTOR_ERROR = TRANSVERSE_SCALE_FACTOR_ERROR;
constexpr LONG GAUSS_LON_WARNING = TRANSVERSE_LON_WARNING;

class CGaussDatum : public CTransverseDatum {
public:
    CGaussDatum();
    CGaussDatum(const CGaussDatum& src) = default;
    CGaussDatum& operator=(const CGaussDatum& src) {
        CTransverseDatum::operator=(src);
        return *this;
    }

    LONG Set_Gauss_Parameters(double originLat, double centralMeridian, double falseEasting, double falseNorthing,
                              double scaleFactor) {
        return lngSetTransverse(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    }
    void Get_Gauss_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                              double* falseNorthing, double* scaleFactor) const {
        vGetScaled(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    }

    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // The origin latitude is validated and stored; the conversions do not use it.

private:
    // The forward series' constants for the ellipsoid they were made for (a, e2), made on first use.
    double m_dArcA = 0.0, m_dArcE2 = -1.0;
    geodesy_math::GaussForwardConstants m_forward{};
};
