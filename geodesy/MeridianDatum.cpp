/*
 * Implements the set-up, assignment and shared maths that the projection classes build on.
 * Parameters are checked, stored, and then turned into derived constants by the virtual
 * vComputePar, which assignment also calls. The series functions supply ellipsoid coefficients,
 * and the limit functions probe the projection's own forward conversion to find how far its grid
 * reaches. The constructors of the intermediate bases start from ready-made WGS-84 values, because
 * a virtual call made during construction would not reach the projection class.
 */
#include "MeridianDatum.h"

using namespace projconst;

CMeridianDatum::CMeridianDatum(BYTE kind, double falseEasting)
    : m_dCentralMeridian(0.0), m_dFalseEasting(falseEasting), m_dFalseNorthing(0.0) {
    // The axis and the flattening must be in place before vComputeEllipse derives the rest from
    // them.
    m_dA = 6378137.0;
    m_dF = 1.0 / 298.257223563;
    m_byKind = kind;
    vComputeEllipse();
}

// A derived class must copy its own parameters before calling this, because vComputePar already
// runs here and reads them. The ellipsoid is recomputed first for the same reason.
CMeridianDatum& CMeridianDatum::operator=(const CMeridianDatum& src) {
    vCopyBase(src);
    m_dCentralMeridian = src.m_dCentralMeridian;
    m_dFalseEasting = src.m_dFalseEasting;
    m_dFalseNorthing = src.m_dFalseNorthing;
    vComputeEllipse();
    vComputePar();
    return *this;
}

LONG CMeridianDatum::lngCheckMeridian(double centralMeridian, LONG cmBit) const {
    LONG bits = lngValidEllipse();
    if (centralMeridian < -PI || centralMeridian > TWO_PI) bits |= cmBit;
    return bits;
}

void CMeridianDatum::vStoreMeridian(double centralMeridian, double falseEasting, double falseNorthing) {
    // 3 pi/2 becomes -pi/2. Exactly pi and exactly -pi are both kept, so the antimeridian has two
    // stored forms.
    if (centralMeridian > PI) centralMeridian -= TWO_PI;
    m_dCentralMeridian = centralMeridian;
    m_dFalseEasting = falseEasting;
    m_dFalseNorthing = falseNorthing;
}

void CMeridianDatum::vGetMeridian(double* centralMeridian, double* falseEasting, double* falseNorthing) const {
    *centralMeridian = m_dCentralMeridian;
    *falseEasting = m_dFalseEasting;
    *falseNorthing = m_dFalseNorthing;
}

// A series in e2 cut after the e^6 term; for e2 = 0 it gives the semi-major axis itself, and for
// WGS-84 about 6371007.181 m.
double CMeridianDatum::dEqualAreaRadius() const {
    const double es2 = m_dE2, es4 = es2 * es2, es6 = es4 * es2;
    return m_dA * (1.0 - es2 / 6.0 - 17.0 * es4 / 360.0 - 67.0 * es6 / 3024.0);
}

void CMeridianDatum::vMeridianArcSeries(double e2, double* c0, double* c1, double* c2, double* c3) {
    const double e4 = e2 * e2, e6 = e4 * e2;
    // The e^6 term that c1 and c2 have in common. For a sphere (e2 = 0) c0 is 1 and the others are
    // 0, so the arc is simply a times the latitude.
    const double j = 45.0 * e6 / 1024.0;
    *c0 = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0;
    *c1 = 3.0 * e2 / 8.0 + 3.0 * e4 / 32.0 + j;
    *c2 = 15.0 * e4 / 256.0 + j;
    *c3 = 35.0 * e6 / 3072.0;
}

void CMeridianDatum::vFootPointSeries(double e2, double* a0, double* a1, double* a2, double* a3) {
    const double x = std::sqrt(1.0 - e2);
    // The series runs in e1 = (a - b) / (a + b), about 0.00168 for WGS-84, rather than in e2. It
    // is 0 for a sphere, where all four coefficients vanish. The square root needs e2 no greater
    // than 1.
    const double e1 = (1.0 - x) / (1.0 + x);
    const double e1_2 = e1 * e1, e1_3 = e1_2 * e1, e1_4 = e1_3 * e1;
    *a0 = 3.0 * e1 / 2.0 - 27.0 * e1_3 / 32.0;
    *a1 = 21.0 * e1_2 / 16.0 - 55.0 * e1_4 / 32.0;
    *a2 = 151.0 * e1_3 / 96.0;
    *a3 = 1097.0 * e1_4 / 512.0;
}

void CMeridianDatum::vAuthalicSeries(double e2, double* b0, double* b1, double* b2) {
    const double e4 = e2 * e2, e6 = e4 * e2;
    *b0 = e2 / 3.0 + 31.0 * e4 / 180.0 + 517.0 * e6 / 5040.0;
    *b1 = 23.0 * e4 / 360.0 + 251.0 * e6 / 3780.0;
    *b2 = 761.0 * e6 / 45360.0;
}

// With full 20 and shortSide 19, a central meridian of 0 gives -20..20, a positive one -20..19 and
// a negative one -19..20.
void CMeridianDatum::vWorldEastingLimits(double full, double shortSide, double* maxEasting,
                                         double* minEasting) const {
    *maxEasting = m_dCentralMeridian > 0.0 ? shortSide : full;
    *minEasting = m_dCentralMeridian < 0.0 ? -shortSide : -full;
}

// Runs the virtual forward conversion, so the constants that conversion needs must be made first.
// The limits should hold usable values on entry, since a refused probe does not write them.
void CMeridianDatum::vPoleEastingLimits(double* maxEasting, double* minEasting, double* maxNorthing) {
    double e = 0.0, n = 0.0;
    if (m_dCentralMeridian > 0.0) {
        // One degree past the antimeridian comes back on the other side: for a central meridian of
        // 90 degrees this is longitude -91, a difference of -181, which wraps to 179 east. The
        // next probe, at -90, gives the western edge.
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian - PI - PI / 180.0, &e, &n) == 0) *maxEasting = e;
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian - PI, &e, &n) == 0) *minEasting = e;
    } else if (m_dCentralMeridian < 0.0) {
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian + PI, &e, &n) == 0) *maxEasting = e;
        // The mirror case: for a central meridian of -90 degrees the longitude is 91, a difference
        // of 181, which wraps to 179 west.
        if (LocBL2XY(PI_OVER_2, m_dCentralMeridian + PI + PI / 180.0, &e, &n) == 0) *minEasting = e;
    } else if (LocBL2XY(PI_OVER_2, PI, &e, &n) == 0) {
        *maxEasting = e;
        *minEasting = -e;
        if (maxNorthing) *maxNorthing = n;
        return;
    } else {
        return;
    }
    // Reached only for a central meridian other than 0, as the branch for 0 has returned by now.
    if (maxNorthing && LocBL2XY(PI_OVER_2, PI, &e, &n) == 0) *maxNorthing = n;
}

void CMeridianDatum::vAntiMeridianNorthings(double lat, double* maxNorthing, double* minNorthing) {
    double easting;
    // The easting is discarded. The return bits are not looked at, so lat must be one the
    // projection's forward conversion accepts.
    LocBL2XY(lat, dAntiMeridian(), &easting, maxNorthing);
    LocBL2XY(-lat, dAntiMeridian(), &easting, minNorthing);
}

LONG CMeridianDatum::lngEndInverseSnapped(double outLat, double outLon, double latZero, double* lat, double* lon) {
    if (std::fabs(outLat) < latZero) outLat = 0.0;
    if (outLat > PI_OVER_2) outLat = PI_OVER_2;
    if (outLat < -PI_OVER_2) outLat = -PI_OVER_2;
    if (outLon > PI) {
        // Rounding just past the antimeridian must not flip the sign: pi + 1e-6 becomes pi, while
        // pi + 0.01 becomes -pi + 0.01. The tolerance is about 22 m on the equator.
        if (outLon - PI < 3.5e-6)
            outLon = PI;
        else
            outLon -= TWO_PI;
    }
    if (outLon < -PI) {
        if (std::fabs(outLon + PI) < 3.5e-6)
            outLon = -PI;
        else
            outLon += TWO_PI;
    }
    if (std::fabs(outLon) < 2.0e-7) outLon = 0.0;
    // Only one turn was taken off above, so a longitude still out of range, such as 4 pi reduced
    // to 2 pi, is held at the limit.
    if (outLon > PI) outLon = PI;
    if (outLon < -PI) outLon = -PI;
    *lat = outLat;
    *lon = outLon;
    return DATUM_NO_ERROR;
}

COriginDatum::COriginDatum(BYTE kind, double originLat, double falseEasting)
    : CMeridianDatum(kind, falseEasting), m_dOriginLat(originLat), m_dScaleFactor(1.0) {}

COriginDatum& COriginDatum::operator=(const COriginDatum& src) {
    // Copied ahead of the base's assignment so that vComputePar sees the new origin and scale
    // factor.
    m_dOriginLat = src.m_dOriginLat;
    m_dScaleFactor = src.m_dScaleFactor;
    CMeridianDatum::operator=(src);
    return *this;
}

void COriginDatum::vStoreOrigin(double originLat, double centralMeridian, double falseEasting,
                                double falseNorthing) {
    // Only stores: the caller does the checks beforehand and sees to the derived constants.
    m_dOriginLat = originLat;
    vStoreMeridian(centralMeridian, falseEasting, falseNorthing);
}

void COriginDatum::vGetOrigin(double* originLat, double* centralMeridian, double* falseEasting,
                              double* falseNorthing) const {
    *originLat = m_dOriginLat;
    vGetMeridian(centralMeridian, falseEasting, falseNorthing);
}

CWorldDatum::CWorldDatum(BYTE kind, double maxEasting, double deltaNorthing)
    : CMeridianDatum(kind),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dMaxEasting(maxEasting),
      m_dMinEasting(-maxEasting),
      m_dDeltaNorthing(deltaNorthing) {}

void CWorldDatum::vComputeWorld(double fullEasting, double shortEasting) {
    m_dEs4 = m_dE2 * m_dE2;
    // Built from the e4 just computed, so the order of these two lines matters.
    m_dEs6 = m_dEs4 * m_dE2;
    vWorldEastingLimits(fullEasting, shortEasting, &m_dMaxEasting, &m_dMinEasting);
}

// M0 is 0 because the arc from the equator to an origin on the equator has no length.
CArcDatum::CArcDatum(BYTE kind, double maxEasting, double minNorthing, double maxNorthing)
    : COriginDatum(kind),
      m_dEs4(4.4814723452405e-05),
      m_dEs6(3.000067879435e-07),
      m_dM0(0.0),
      m_dC0(0.9983242984528),
      m_dC1(0.0025146070605187),
      m_dC2(2.6390465943377e-06),
      m_dC3(3.4180460865959e-09),
      m_dMinEasting(-maxEasting),
      m_dMaxEasting(maxEasting),
      m_dMinNorthing(minNorthing),
      m_dMaxNorthing(maxNorthing) {}

void CArcDatum::vComputeArc() {
    m_dEs4 = m_dE2 * m_dE2;
    m_dEs6 = m_dEs4 * m_dE2;
    vMeridianArcSeries(m_dE2, &m_dC0, &m_dC1, &m_dC2, &m_dC3);
    // dArc uses the coefficients made on the line before, and the origin latitude must already be
    // stored. The four grid limits are not touched here.
    m_dM0 = dArc(m_dOriginLat);
}

CAzimuthalDatum::CAzimuthalDatum(BYTE kind, double falseEasting)
    : COriginDatum(kind, 0.0, falseEasting), m_dRa(6371007.1810824), m_dSinOriginLat(0.0), m_dCosOriginLat(1.0) {}

// Needs the origin latitude stored and e2 up to date; the inverse takes the sine and cosine from
// here instead of computing them for each point.
void CAzimuthalDatum::vComputeSphere() {
    m_dRa = dEqualAreaRadius();
    m_dSinOriginLat = std::sin(m_dOriginLat);
    m_dCosOriginLat = std::cos(m_dOriginLat);
}

CTransverseDatum::CTransverseDatum(BYTE kind) : COriginDatum(kind) {}

LONG CTransverseDatum::lngCheckTransverse(double originLat, double centralMeridian, double scaleFactor) const {
    return lngCheckScaled(originLat, centralMeridian, scaleFactor, TRANSVERSE_ORIGIN_LAT_ERROR,
                          TRANSVERSE_CENT_MER_ERROR, TRANSVERSE_SCALE_FACTOR_ERROR, MAX_TRANSVERSE_LAT);
}

LONG CTransverseDatum::lngSetTransverse(double originLat, double centralMeridian, double falseEasting,
                                        double falseNorthing, double scaleFactor) {
    if (const LONG bits = lngCheckTransverse(originLat, centralMeridian, scaleFactor)) return bits;
    vComputePar();
    vStoreScaled(originLat, centralMeridian, falseEasting, falseNorthing, scaleFactor);
    return DATUM_NO_ERROR;
}
