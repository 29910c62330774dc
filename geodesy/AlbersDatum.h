// Albers equal-area conic with two standard parallels on the object's ellipsoid.
#pragma once

#include "MeridianDatum.h"

constexpr LONG ALBERS_EASTING_ERROR = DATUM_EASTING_ERROR;
constexpr LONG ALBERS_NORTHING_ERROR = DATUM_NORTHING_ERROR;
// Each error has a bit of its own, so one return value can carry several.
constexpr LONG ALBERS_ORIGIN_LAT_ERROR = 0x40;
constexpr LONG ALBERS_CENT_MER_ERROR = 0x80;
constexpr LONG ALBERS_FIRST_STDP_ERROR = 0x100;
constexpr LONG ALBERS_SECOND_STDP_ERROR = 0x200;
// Both this case and the next would make the cone constant 0, by which vComputePar divides: sin(0)
// is 0, and opposite parallels give equal m1 and m2.
constexpr LONG ALBERS_FIRST_SECOND_ERROR = 0x400;  // both parallels 0
constexpr LONG ALBERS_HEMISPHERE_ERROR = 0x800;    // opposite parallels

class CAlbersDatum : public COriginDatum {
public:
    CAlbersDatum();
    CAlbersDatum(const CAlbersDatum& src) = default;
    // Only the parallels and the base part are assigned here; the derived constants are not
    // copied, and vComputePar is what computes them.
    CAlbersDatum& operator=(const CAlbersDatum& src) {
        m_dFirstStdParallel = src.m_dFirstStdParallel;
        m_dSecondStdParallel = src.m_dSecondStdParallel;
        COriginDatum::operator=(src);
        return *this;
    }

    LONG Set_Albers_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                               double secondStdParallel, double falseEasting, double falseNorthing);
    void Get_Albers_Parameters(double* originLat, double* centralMeridian, double* firstStdParallel,
                               double* secondStdParallel, double* falseEasting, double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
        *firstStdParallel = m_dFirstStdParallel;
        *secondStdParallel = m_dSecondStdParallel;
    }

    void vComputePar() override;
    // When the latitude iteration fails to converge, this returns ALBERS_NORTHING_ERROR and leaves
    // lat and lon unwritten.
    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;

    double m_dFirstStdParallel;
    double m_dSecondStdParallel;
    // The eccentricity itself, not its square.
    double m_dEs;
    double m_dC;
    // Radius of the origin latitude's parallel, from which northings are measured.
    double m_dRho0;
    // Cone constant: a longitude difference times this is the angle at the apex.
    double m_dN;
    double m_dAOverN;
    double m_dOneMinusEs2;
    double m_dTwoEs;
    double m_dDeltaNorthing;  // never recomputed
    double m_dDeltaEasting;   // never recomputed

private:
    double dQ(double lat) const;
};
