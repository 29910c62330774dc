// Ellipsoidal oblique (Hotine) Mercator in its two-point form: the centre line
// is given by two points, with an origin latitude, a scale factor on the centre
// line and a false origin.
#pragma once

#include "DatumBase.h"

constexpr LONG OMERC_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG OMERC_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG OMERC_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG OMERC_LAT1_ERROR = 0x100;
constexpr LONG OMERC_LAT2_ERROR = 0x200;
constexpr LONG OMERC_LON1_ERROR = 0x400;
constexpr LONG OMERC_LON2_ERROR = 0x800;
constexpr LONG OMERC_LAT1_LAT2_ERROR = 0x1000;  // equal latitudes
constexpr LONG OMERC_DIFF_HEMISPHERE_ERROR = 0x2000;
constexpr LONG OMERC_SCALE_FACTOR_ERROR = 0x4000;
constexpr LONG OMERC_LON_WARNING = 0x8000;  // 90 degrees or more from the origin longitude

class COmercDatum : public CDatumBase {
public:
    COmercDatum();
    COmercDatum(const COmercDatum& src) = default;
    COmercDatum& operator=(const COmercDatum& src);

    LONG Set_Oblique_Mercator_Parameters(double originLat, double lat1, double lon1, double lat2, double lon2,
                                         double falseEasting, double falseNorthing, double scaleFactor);
    void Get_Oblique_Mercator_Parameters(double* originLat, double* lat1, double* lon1, double* lat2,
                                         double* lon2, double* falseEasting, double* falseNorthing,
                                         double* scaleFactor) const;

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dOriginLat;
    double m_dLat1;
    double m_dLon1;
    double m_dLat2;
    double m_dLon2;  // may be moved by +-2 pi by vComputePar
    double m_dScaleFactor;
    double m_dFalseNorthing;
    double m_dFalseEasting;
    double m_dEs;
    double m_dEsOver2;
    double m_dA_;  // A
    double m_dB;
    double m_dE;
    double m_dGamma0;
    double m_dAzimuth;  // alpha c, azimuth of the centre line at the origin
    double m_dOriginLon;  // lambda 0 of the skew coordinates
    double m_dCosGamma0, m_dSinGamma0;
    double m_dSinAzimuth, m_dCosAzimuth;
    double m_dAOverB;
    double m_dBOverA;
    double m_dUOffset;
    double m_dDeltaNorthing;  // never recomputed
    double m_dDeltaEasting;   // never recomputed

private:
    double dT(double lat) const;
};
