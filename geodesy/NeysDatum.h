// Neys: a Lambert conformal conic with fixed standard parallels (71 or 74 degrees
// and the pole's neighbour), over the two-parallel Lambert class.
#pragma once

#include "Lambert2Datum.h"

constexpr LONG NEYS_STDP_ERROR = 0x100;  // standard parallel neither 71 nor 74 degrees

class CNeysDatum : public CLambert2Datum {
public:
    CNeysDatum();
    CNeysDatum(const CNeysDatum& src) = default;
    CNeysDatum& operator=(const CNeysDatum& src) {
        CLambert2Datum::operator=(src);
        return *this;
    }

    LONG Set_Neys_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                             double falseEasting, double falseNorthing);
    // The members as they stand: the origin latitude and false northing of the equivalent
    // one-parallel projection, the standard parallel as stored (negative for a southern origin).
    void Get_Neys_Parameters(double* originLat, double* centralMeridian, double* firstStdParallel,
                             double* falseEasting, double* falseNorthing) const {
        vGetOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
        *firstStdParallel = m_dFirstStdParallel;
    }

    LONG LocXY2BL(double easting, double northing, double* lat, double* lon) override;
    LONG LocBL2XY(double lat, double lon, double* easting, double* northing) override;
};
