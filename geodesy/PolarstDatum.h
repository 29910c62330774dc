// Ellipsoidal polar stereographic with a latitude of true scale, a longitude
// down from the pole and a false origin.
#pragma once

#include "DatumBase.h"

constexpr LONG POLAR_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG POLAR_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG POLAR_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG POLAR_ORIGIN_LON_ERROR = 0x80;
constexpr LONG POLAR_RADIUS_ERROR = 0x100;

class CPolarstDatum : public CDatumBase {
public:
    CPolarstDatum();
    CPolarstDatum(const CPolarstDatum& src) = default;
    CPolarstDatum& operator=(const CPolarstDatum& src);

    LONG Set_Polar_Stereographic_Parameters(double latTrueScale, double lonDownFromPole, double falseEasting,
                                            double falseNorthing);
    void Get_Polar_Stereographic_Parameters(double* latTrueScale, double* lonDownFromPole, double* falseEasting,
                                            double* falseNorthing) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;       // magnitude of the latitude of true scale
    double m_dOriginLon;       // sign changed in the southern case
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs;              // first eccentricity
    double m_dEsOver2;
    double m_dSouthern;        // 0 northern, 1.0 southern
    double m_dMc;
    double m_dTc;
    double m_dE4;
    double m_dAMc;
    double m_dTwoA;
    double m_dDeltaEasting;    // allowed distance of an easting from the false easting
    double m_dDeltaNorthing;   // likewise for northings

protected:
    void vCopyPolarParameters(const CPolarstDatum& src);
};
