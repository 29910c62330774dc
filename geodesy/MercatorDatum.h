// Ellipsoidal normal Mercator with a latitude of true scale.
#pragma once

#include "DatumBase.h"

constexpr LONG MERCATOR_EASTING_ERROR = 0x10;
constexpr LONG MERCATOR_NORTHING_ERROR = 0x20;
constexpr LONG MERCATOR_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG MERCATOR_CENT_MER_ERROR = 0x80;

class CMercatorDatum : public CDatumBase {
public:
    CMercatorDatum();
    CMercatorDatum(const CMercatorDatum& src) = default;
    CMercatorDatum& operator=(const CMercatorDatum& src);

    // Writes the scale factor derived from the latitude of true scale.
    LONG Set_Mercator_Parameters(double latTrueScale, double centralMeridian, double falseEasting,
                                 double falseNorthing, double* scaleFactor);
    void Get_Mercator_Parameters(double* latTrueScale, double* centralMeridian, double* falseEasting,
                                 double* falseNorthing, double* scaleFactor) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dLatTrueScale;
    double m_dCentralMeridian;  // kept in -pi..pi
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dScaleFactor;      // derived
    double m_dEs;               // first eccentricity
    double m_dAb, m_dBb, m_dCb, m_dDb;  // latitude series of the inverse
    double m_dDeltaEasting;
    double m_dDeltaNorthing;
};
