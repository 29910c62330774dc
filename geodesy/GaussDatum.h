// Gauss-Krueger: closed series in powers of e^2 up to e^8, independent of the
// transverse Mercator class. Northings count from the equator.
#pragma once

#include "DatumBase.h"
#include "GeoMath.h"

constexpr LONG GAUSS_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG GAUSS_CENT_MER_ERROR = 0x80;
constexpr LONG GAUSS_SCALE_FACTOR_ERROR = 0x100;
constexpr LONG GAUSS_LON_WARNING = 0x200;  // more than 9 degrees from the central meridian

class CGaussDatum : public CDatumBase {
public:
    CGaussDatum();
    CGaussDatum(const CGaussDatum& src) = default;
    CGaussDatum& operator=(const CGaussDatum& src);

    LONG Set_Gauss_Parameters(double originLat, double centralMeridian, double falseEasting, double falseNorthing,
                              double scaleFactor);
    void Get_Gauss_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                              double* falseNorthing, double* scaleFactor) const;

    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;        // validated and stored; the conversions do not use it
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseEasting;
    double m_dFalseNorthing;
    double m_dScaleFactor;

private:
    // The forward series' constants for the ellipsoid they were made for (a, e2), made on first use.
    double m_dArcA = 0.0, m_dArcE2 = -1.0;
    geodesy_math::GaussForwardConstants m_forward{};
};
