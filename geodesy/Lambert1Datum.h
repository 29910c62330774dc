// Ellipsoidal Lambert conformal conic with one standard parallel and a scale factor.
#pragma once

#include "DatumBase.h"

constexpr LONG LAMBERT_EASTING_ERROR = 0x10;
constexpr LONG LAMBERT_NORTHING_ERROR = 0x20;
constexpr LONG LAMBERT_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG LAMBERT_CENT_MER_ERROR = 0x80;
constexpr LONG LAMBERT_1_SCALE_FACTOR_ERROR = 0x100;

class CLambert1Datum : public CDatumBase {
public:
    CLambert1Datum();
    CLambert1Datum(const CLambert1Datum& src) = default;
    CLambert1Datum& operator=(const CLambert1Datum& src);

    LONG Set_Lambert_1_Parameters(double originLat, double centralMeridian, double falseEasting,
                                  double falseNorthing, double scaleFactor);
    void Get_Lambert_1_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                  double* falseNorthing, double* scaleFactor) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;        // also the standard parallel
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dScaleFactor;
    double m_dEs;
    double m_dEsOver2;
    double m_dDeltaEasting;     // never recomputed
    double m_dDeltaNorthing;    // never recomputed
    double m_dN;                // cone constant
    double m_dRho0;
    double m_dRhoOlat;          // radius of the origin latitude
    double m_dT0;

protected:
    void vCopyLambert1Parameters(const CLambert1Datum& src);
    double dT(double lat) const;
};
