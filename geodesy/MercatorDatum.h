// Ellipsoidal normal Mercator with a latitude of true scale.
#pragma once

#include "MeridianDatum.h"

constexpr LONG MERCATOR_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG MERCATOR_NORTHING_ERROR = DATUM_NORTHING_ERROR;
// The set-up bits are separate, so with a valid ellipsoid two bad values report 0xC0 together.
constexpr LONG MERCATOR_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG MERCATOR_CENT_MER_ERROR = 0x80;

class CMercatorDatum : public CMeridianDatum {
public:
    CMercatorDatum();
    CMercatorDatum(const CMercatorDatum& src) = default;
    // The latitude of true scale must be copied before the base's assignment, which calls this
    // class's vComputePar and so derives the scale factor, the series and the limits from it.
    CMercatorDatum& operator=(const CMercatorDatum& src) {
        m_dLatTrueScale = src.m_dLatTrueScale;
        m_dScaleFactor = src.m_dScaleFactor;
        CMeridianDatum::operator=(src);
        return *this;
    }

    // Writes the scale factor derived from the latitude of true scale.
    LONG Set_Mercator_Parameters(double latTrueScale, double centralMeridian, double falseEasting,
                                 double falseNorthing, double* scaleFactor);
    // The central meridian comes back as stored: one set as 3 pi/2 reads -pi/2.
    void Get_Mercator_Parameters(double* latTrueScale, double* centralMeridian, double* falseEasting,
                                 double* falseNorthing, double* scaleFactor) const {
        *latTrueScale = m_dLatTrueScale;
        vGetMeridian(centralMeridian, falseEasting, falseNorthing);
        *scaleFactor = m_dScaleFactor;
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Writing this directly leaves the scale factor and the limits stale until vComputePar runs.
    double m_dLatTrueScale;
    double m_dScaleFactor;      // derived
    double m_dEs;               // first eccentricity
    double m_dAb, m_dBb, m_dCb, m_dDb;  // latitude series of the inverse
    // Half-widths of the grid the inverse accepts about the false origin, remade by vComputePar.
    double m_dDeltaEasting;
    double m_dDeltaNorthing;
};
