/*
 * Computes a Lambert conic whose second standard parallel is held just short of the pole, leaving
 * the projection mathematics to CLambert2Datum. Set_Neys_Parameters validates, picks the
 * hemisphere and passes both parallels down. The two conversions check the range of their input
 * first and then delegate to the base.
 */
#include "NeysDatum.h"

#include <cmath>

using namespace projconst;

namespace {
constexpr double MAX_LAT = 1.5707914786580854;  // 89 59 59 degrees
constexpr double STDP_71 = 1.239183768915974;
constexpr double STDP_74 = 1.2915436464758039;
}  // namespace

CNeysDatum::CNeysDatum() {
    m_byKind = KIND_NEYS;
    m_dOriginLat = 1.3962634015954636;  // 80 degrees
    m_dCentralMeridian = 0.0;
    m_dFalseNorthing = 0.0;
    m_dFalseEasting = 0.0;
    m_dFirstStdParallel = STDP_71;
    m_dSecondStdParallel = MAX_LAT;
    m_dDeltaEasting = 40000000.0;
    m_dDeltaNorthing = 40000000.0;
    // Must come last, as it derives the projection constants from the fields set above.
    CLambert2Datum::vComputePar();
}

LONG CNeysDatum::Set_Neys_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                                     double falseEasting, double falseNorthing) {
    LONG bits = lngCheckOrigin(originLat, centralMeridian, LAMBERT_ORIGIN_LAT_ERROR, LAMBERT_CENT_MER_ERROR, MAX_LAT);
    // The comparison is exact, so the caller has to pass the very same double; a rounded 1.2392 is
    // refused.
    if (firstStdParallel != STDP_71 && firstStdParallel != STDP_74) bits |= NEYS_STDP_ERROR;
    // Leaves before the stores below, so refused parameters are not written to the members.
    if (bits) return bits;

    vStoreOrigin(originLat, centralMeridian, falseEasting, falseNorthing);
    // A southern origin mirrors the cone: 71 degrees with an origin of -80 gives parallels of -71
    // and -89 59 59. An origin of 0 counts as northern.
    if (originLat < 0.0) {
        m_dFirstStdParallel = -firstStdParallel;
        m_dSecondStdParallel = -MAX_LAT;
    } else {
        m_dFirstStdParallel = firstStdParallel;
        m_dSecondStdParallel = MAX_LAT;
    }
    Set_Lambert_2_Parameters(originLat, centralMeridian, m_dFirstStdParallel, m_dSecondStdParallel, falseEasting,
                             falseNorthing);
    return DATUM_NO_ERROR;
}

LONG CNeysDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    if (const LONG bits = lngCheckGeodetic(lat, lon)) return bits;
    return CLambert2Datum::LocBL2XY(lat, lon, easting, northing);
}

LONG CNeysDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    if (const LONG bits = lngCheckGrid(easting, northing, m_dDeltaEasting, m_dDeltaNorthing)) return bits;
    return CLambert2Datum::LocXY2BL(easting, northing, lat, lon);
}
