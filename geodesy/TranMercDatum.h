// Transverse Mercator: meridian distance from a five-term series in the third
// flattening, forward series to the eighth power of the longitude difference,
// inverse from an iterated foot-point latitude.
#pragma once

#include "MeridianDatum.h"

constexpr LONG TRANMERC_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG TRANMERC_NORTHING_ERROR = DATUM_NORTHING_ERROR;
constexpr LONG TRANMERC_ORIGIN_LAT_ERROR = TRANSVERSE_ORIGIN_LAT_ERROR;
constexpr LONG TRANMERC_CENT_MER_ERROR = TRANSVERSE_CENT_MER_ERROR;
constexpr LONG TRANMERC_SCALE_FACTOR_ERROR = TRANSVERSE_SCALE_FACTOR_ERROR;
constexpr LONG TRANMERC_LON_WARNING = TRANSVERSE_LON_WARNING;

class CTranMercDatum : public CTransverseDatum {
public:
    CTranMercDatum();
    CTranMercDatum(const CTranMercDatum& src) = default;
    CTranMercDatum& operator=(const CTranMercDatum& src) {
        CTransverseDatum::operator=(src);
        return *this;
    }

    LONG Set_Transverse_Mercator_Parameters(double originLat, double centralMeridian, double falseEasting,
                                            double falseNorthing, double scaleFactor) {
        return lngSetTransverse(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    }
    void Get_Transverse_Mercator_Parameters(double* originLat, double* centralMeridian, double* falseEasting,
                                            double* falseNorthing, double* scaleFactor) const {
        vGetScaled(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    }

    void vComputePar() override;
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    // Derived
    double m_dTmEs;   // e^2 used by the conversions
    double m_dTmEbs;  // e'^2
    double m_dAp, m_dBp, m_dCp, m_dDp, m_dEp;  // meridian-distance coefficients
    double m_dDeltaEasting;   // the inverse accepts eastings within FE +- this
    double m_dDeltaNorthing;  // and northings within FN +- this

protected:
    double dMeridianDist(double lat) const;
    // The same from the latitude's sine and cosine.
    double dMeridianDist(double lat, double sinLat, double cosLat) const;
    // The meridian distance of the origin latitude, kept while the origin and coefficients stay.
    double dOriginMeridianDist() const;

private:
    // dMeridianDist as a polynomial in sin^2, for the coefficients in m_dSeriesKey.
    mutable double m_dSeriesKey[5] = {};
    mutable double m_dSeries[5] = {};
    mutable double m_dFootSeries[5] = {};  // latitude from the rectifying latitude mu = dist / Ap
    mutable double m_dOriginKey = 0.0;
    mutable double m_dOriginDist = 0.0;
    mutable bool m_bOriginValid = false;
    void vCheckSeries() const;
};
