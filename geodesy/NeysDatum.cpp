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
    CLambert2Datum::vComputePar();
}

CNeysDatum& CNeysDatum::operator=(const CNeysDatum& src) {
    vCopyLambert2Parameters(src);
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CNeysDatum::Set_Neys_Parameters(double originLat, double centralMeridian, double firstStdParallel,
                                     double falseEasting, double falseNorthing) {
    LONG bits = lngValidEllipse();
    if (originLat < -MAX_LAT || originLat > MAX_LAT) bits |= LAMBERT_ORIGIN_LAT_ERROR;
    if (firstStdParallel != STDP_71 && firstStdParallel != STDP_74) bits |= NEYS_STDP_ERROR;
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= LAMBERT_CENT_MER_ERROR;
    if (bits) return bits;

    m_dOriginLat = originLat;
    if (originLat < 0.0) {
        m_dFirstStdParallel = -firstStdParallel;
        m_dSecondStdParallel = -MAX_LAT;
    } else {
        m_dFirstStdParallel = firstStdParallel;
        m_dSecondStdParallel = MAX_LAT;
    }
    m_dCentralMeridian = centralMeridian > PI ? centralMeridian - TWO_PI : centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
    Set_Lambert_2_Parameters(originLat, centralMeridian, m_dFirstStdParallel, m_dSecondStdParallel, falseEasting,
                             falseNorthing);
    return DATUM_NO_ERROR;
}

void CNeysDatum::Get_Neys_Parameters(double* originLat, double* centralMeridian, double* firstStdParallel,
                                     double* falseEasting, double* falseNorthing) const {
    *originLat = m_dOriginLat;
    *centralMeridian = m_dCentralMeridian;
    *firstStdParallel = m_dFirstStdParallel;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

LONG CNeysDatum::LocBL2XY(double lat, double lon, double* easting, double* northing) {
    LONG bits = DATUM_NO_ERROR;
    if (lat < -PI_OVER_2 || lat > PI_OVER_2) bits |= DATUM_LAT_ERROR;
    if (lon < -PI || lon > TWO_PI) bits |= DATUM_LON_ERROR;
    if (bits) return bits;
    return CLambert2Datum::LocBL2XY(lat, lon, easting, northing);
}

LONG CNeysDatum::LocXY2BL(double easting, double northing, double* lat, double* lon) {
    LONG bits = DATUM_NO_ERROR;
    if (easting < m_dFalseEasting - m_dDeltaEasting || easting > m_dFalseEasting + m_dDeltaEasting)
        bits |= LAMBERT_EASTING_ERROR;
    if (northing < m_dFalseNorthing - m_dDeltaNorthing || northing > m_dFalseNorthing + m_dDeltaNorthing)
        bits |= LAMBERT_NORTHING_ERROR;
    if (bits) return bits;
    return CLambert2Datum::LocXY2BL(easting, northing, lat, lon);
}
