/*
 * Runs a complete coordinate system: one projection, owned through m_pDatum and possibly null,
 * with the shift, plane and height parameters around it. Going to the grid, a position is
 * projected, moved in the plane, then given its height correction; coming back, the steps run in
 * reverse. Shifts to and from WGS-84 use the projection only for its ellipsoid. The table kKinds
 * ties each kind code to creation, cloning and archiving, so copying, selecting and loading reach
 * the concrete classes through it. Positions are in radians, while stored rotations are in
 * arc-seconds or degrees.
 */
#include "DatumNew.h"

#include "AlbersDatum.h"
#include "AzeqDatum.h"
#include "BngDatum.h"
#include "BonneDatum.h"
#include "CassiniDatum.h"
#include "CyleqaDatum.h"
#include "Eckert4Datum.h"
#include "Eckert6Datum.h"
#include "EqdcylDatum.h"
#include "GaussDatum.h"
#include "GnomonicDatum.h"
#include "GrintenDatum.h"
#include "Lambert1Datum.h"
#include "Lambert2Datum.h"
#include "MercatorDatum.h"
#include "MillerDatum.h"
#include "MollweidDatum.h"
#include "NeysDatum.h"
#include "NzmgDatum.h"
#include "OmercDatum.h"
#include "OrthogrDatum.h"
#include "PolarstDatum.h"
#include "PolyconDatum.h"
#include "SinusoidDatum.h"
#include "StereogrDatum.h"
#include "TranMercDatum.h"
#include "TrcyleqaDatum.h"
#include "UpsDatum.h"
#include "UtmDatum.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <utility>

IMPLEMENT_SERIAL(CDatumNew, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kArcSecToRad = 4.848136811095274e-6;

constexpr double kWgs84A = 6378137.0;
constexpr double kWgs84F = 0.0033528106647429845;
constexpr double kWgs72A = 6378135.0;
constexpr double kWgs72F = 0.003352779454167505;
// The longitude term of Molodensky_Shift divides by the cosine of the latitude, which is down to
// about 0.00436 here and reaches 0 at the pole, so the Cartesian route takes over above this
// limit.
constexpr double kMolodenskyLimit = 1.5664330036649106;  // 89.75 degrees

constexpr BYTE kLastKind = KIND_GAUSS;

// The projections of the selection codes, in code order; two codes select UPS, north and south.
constexpr BYTE kSelectableKinds[] = {KIND_ORTHOGR, KIND_MERCATOR, KIND_TRANMERC, KIND_UTM,  KIND_LAMBERT1,
                                     KIND_LAMBERT2, KIND_OMERC,  KIND_ALBERS,   KIND_CASSINI, KIND_NZMG,
                                     KIND_BNG,     KIND_UPS,    KIND_UPS,      KIND_GAUSS};
// Positions of the two KIND_UPS entries above; they must move with the table, since vSetNewDatum
// casts to CUpsDatum on these codes.
constexpr int kUpsNorth = 11;
constexpr int kUpsSouth = 12;

// The tolerance of 1e-10 on f is finer than the gap of 3.12e-8 between WGS-84 and WGS-72 but wider
// than the 1.6e-11 to an inverse flattening of 298.257222101, which with the same a therefore
// counts as WGS-84. On a it amounts to equality, since doubles near 6.4 million lie about 9e-10
// apart.
bool IsEllipsoid(const CDatumBase& d, double a, double f) {
    return std::fabs(d.m_dA - a) < 1e-10 && std::fabs(d.m_dF - f) < 1e-10;
}

// Moves one value into or out of the archive, so that one list of members serves both directions.
class Exchange {
public:
    // The direction is taken from the archive once. The fold over the comma in the call operator
    // then handles the arguments strictly from left to right, so an argument list is also the
    // stored order.
    explicit Exchange(CArchive& ar) : m_ar(ar), m_store(ar.IsStoring()) {}
    template <class... T>
    void operator()(T&... values) {
        (One(values), ...);
    }

private:
    template <class T>
    void One(T& v) {
        if (m_store)
            m_ar << v;
        else
            m_ar >> v;
    }
    CArchive& m_ar;
    bool m_store;
};

// What the system does with each kind code: make a fresh projection of it, clone one (copying the
// parameters and recomputing the rest), and move the parameters that define it through an archive
// in their stored order (loading recomputes the derived constants).
struct KindEntry {
    BYTE kind;
    // The caller owns what make and clone return.
    CDatumBase* (*make)();
    CDatumBase* (*clone)(const CDatumBase& src);
    // Needs an object of the entry's class, as it casts without a check; it moves values only and
    // leaves recomputation to the caller.
    void (*exchange)(Exchange& x, CDatumBase& d);
};

template <class T, auto... Parameters>
constexpr KindEntry Kind(BYTE kind) {
    return {kind, []() -> CDatumBase* { return new T; },
            [](const CDatumBase& src) -> CDatumBase* {
                auto* copy = new T;
                // The class's own assignment is what copies its parameters, and that needs the
                // real type, so the cast is checked. If it fails, the common part is copied and
                // the parameters keep the defaults of a new T.
                if (const T* same = dynamic_cast<const T*>(&src))
                    *copy = *same;
                else
                    copy->CDatumBase::operator=(src);  // a kind code that does not name the object's class
                return copy;
            },
            [](Exchange& x, CDatumBase& d) { x((static_cast<T&>(d).*Parameters)...); }};
}

// Indexed by kind code. The plain base and the British grid carry only the common part.
constexpr KindEntry kKinds[] = {
    Kind<CDatumBase>(KIND_BASE),
    Kind<CAlbersDatum, &CAlbersDatum::m_dFalseEasting, &CAlbersDatum::m_dFalseNorthing, &CAlbersDatum::m_dOriginLat,
         &CAlbersDatum::m_dCentralMeridian, &CAlbersDatum::m_dFirstStdParallel,
         &CAlbersDatum::m_dSecondStdParallel>(KIND_ALBERS),
    Kind<CAzeqDatum, &CAzeqDatum::m_dFalseEasting, &CAzeqDatum::m_dFalseNorthing, &CAzeqDatum::m_dOriginLat,
         &CAzeqDatum::m_dCentralMeridian>(KIND_AZEQ),
    Kind<CBngDatum>(KIND_BNG),
    Kind<CBonneDatum, &CBonneDatum::m_dFalseEasting, &CBonneDatum::m_dFalseNorthing, &CBonneDatum::m_dCentralMeridian,
         &CBonneDatum::m_dOriginLat>(KIND_BONNE),
    Kind<CCassiniDatum, &CCassiniDatum::m_dFalseEasting, &CCassiniDatum::m_dFalseNorthing,
         &CCassiniDatum::m_dOriginLat, &CCassiniDatum::m_dCentralMeridian>(KIND_CASSINI),
    Kind<CCyleqaDatum, &CCyleqaDatum::m_dFalseEasting, &CCyleqaDatum::m_dFalseNorthing, &CCyleqaDatum::m_dOriginLat,
         &CCyleqaDatum::m_dCentralMeridian>(KIND_CYLEQA),
    Kind<CEckert4Datum, &CEckert4Datum::m_dFalseEasting, &CEckert4Datum::m_dFalseNorthing,
         &CEckert4Datum::m_dCentralMeridian>(KIND_ECKERT4),
    Kind<CEckert6Datum, &CEckert6Datum::m_dFalseEasting, &CEckert6Datum::m_dFalseNorthing,
         &CEckert6Datum::m_dCentralMeridian>(KIND_ECKERT6),
    Kind<CEqdcylDatum, &CEqdcylDatum::m_dFalseEasting, &CEqdcylDatum::m_dFalseNorthing,
         &CEqdcylDatum::m_dCentralMeridian, &CEqdcylDatum::m_dStdParallel>(KIND_EQDCYL),
    Kind<CGnomonicDatum, &CGnomonicDatum::m_dFalseEasting, &CGnomonicDatum::m_dFalseNorthing,
         &CGnomonicDatum::m_dCentralMeridian, &CGnomonicDatum::m_dOriginLat>(KIND_GNOMONIC),
    Kind<CGrintenDatum, &CGrintenDatum::m_dFalseEasting, &CGrintenDatum::m_dFalseNorthing,
         &CGrintenDatum::m_dCentralMeridian>(KIND_GRINTEN),
    Kind<CLambert1Datum, &CLambert1Datum::m_dFalseEasting, &CLambert1Datum::m_dFalseNorthing,
         &CLambert1Datum::m_dCentralMeridian, &CLambert1Datum::m_dOriginLat, &CLambert1Datum::m_dScaleFactor>(
        KIND_LAMBERT1),
    Kind<CLambert2Datum, &CLambert2Datum::m_dFalseEasting, &CLambert2Datum::m_dFalseNorthing,
         &CLambert2Datum::m_dCentralMeridian, &CLambert2Datum::m_dOriginLat, &CLambert2Datum::m_dScaleFactor,
         &CLambert2Datum::m_dFirstStdParallel, &CLambert2Datum::m_dSecondStdParallel>(KIND_LAMBERT2),
    Kind<CMercatorDatum, &CMercatorDatum::m_dFalseEasting, &CMercatorDatum::m_dFalseNorthing,
         &CMercatorDatum::m_dCentralMeridian, &CMercatorDatum::m_dLatTrueScale, &CMercatorDatum::m_dScaleFactor>(
        KIND_MERCATOR),
    Kind<CMillerDatum, &CMillerDatum::m_dFalseEasting, &CMillerDatum::m_dFalseNorthing,
         &CMillerDatum::m_dCentralMeridian>(KIND_MILLER),
    Kind<CMollweidDatum, &CMollweidDatum::m_dFalseEasting, &CMollweidDatum::m_dFalseNorthing,
         &CMollweidDatum::m_dCentralMeridian>(KIND_MOLLWEID),
    // The Neys class is a two-parallel Lambert with fixed parallels.
    Kind<CNeysDatum, &CNeysDatum::m_dFalseEasting, &CNeysDatum::m_dFalseNorthing, &CNeysDatum::m_dCentralMeridian,
         &CNeysDatum::m_dOriginLat, &CNeysDatum::m_dScaleFactor, &CNeysDatum::m_dFirstStdParallel,
         &CNeysDatum::m_dSecondStdParallel>(KIND_NEYS),
    Kind<CNzmgDatum, &CNzmgDatum::m_dFalseEasting, &CNzmgDatum::m_dFalseNorthing, &CNzmgDatum::m_dCentralMeridian,
         &CNzmgDatum::m_dOriginLat>(KIND_NZMG),
    Kind<COmercDatum, &COmercDatum::m_dFalseEasting, &COmercDatum::m_dFalseNorthing, &COmercDatum::m_dLat1,
         &COmercDatum::m_dLon1, &COmercDatum::m_dLat2, &COmercDatum::m_dLon2, &COmercDatum::m_dOriginLat,
         &COmercDatum::m_dScaleFactor>(KIND_OMERC),
    Kind<COrthogrDatum, &COrthogrDatum::m_dFalseEasting, &COrthogrDatum::m_dFalseNorthing,
         &COrthogrDatum::m_dHeightOffset, &COrthogrDatum::m_dOriginLat, &COrthogrDatum::m_dCentralMeridian>(
        KIND_ORTHOGR),
    Kind<CPolarstDatum, &CPolarstDatum::m_dFalseEasting, &CPolarstDatum::m_dFalseNorthing,
         &CPolarstDatum::m_dOriginLat, &CPolarstDatum::m_dOriginLon>(KIND_POLARST),
    Kind<CPolyconDatum, &CPolyconDatum::m_dFalseEasting, &CPolyconDatum::m_dFalseNorthing,
         &CPolyconDatum::m_dOriginLat, &CPolyconDatum::m_dCentralMeridian>(KIND_POLYCON),
    Kind<CSinusoidDatum, &CSinusoidDatum::m_dFalseEasting, &CSinusoidDatum::m_dFalseNorthing,
         &CSinusoidDatum::m_dCentralMeridian>(KIND_SINUSOID),
    Kind<CStereogrDatum, &CStereogrDatum::m_dFalseEasting, &CStereogrDatum::m_dFalseNorthing,
         &CStereogrDatum::m_dOriginLat, &CStereogrDatum::m_dCentralMeridian>(KIND_STEREOGR),
    Kind<CTranMercDatum, &CTranMercDatum::m_dFalseEasting, &CTranMercDatum::m_dFalseNorthing,
         &CTranMercDatum::m_dOriginLat, &CTranMercDatum::m_dCentralMeridian, &CTranMercDatum::m_dScaleFactor>(
        KIND_TRANMERC),
    Kind<CTrcyleqaDatum, &CTrcyleqaDatum::m_dFalseEasting, &CTrcyleqaDatum::m_dFalseNorthing,
         &CTrcyleqaDatum::m_dOriginLat, &CTrcyleqaDatum::m_dCentralMeridian, &CTrcyleqaDatum::m_dScaleFactor>(
        KIND_TRCYLEQA),
    Kind<CUpsDatum, &CUpsDatum::m_dFalseEasting, &CUpsDatum::m_dFalseNorthing, &CUpsDatum::m_dOriginLat,
         &CUpsDatum::m_dOriginLon, &CUpsDatum::m_chHemisphere>(KIND_UPS),
    Kind<CUtmDatum, &CUtmDatum::m_dFalseEasting, &CUtmDatum::m_dFalseNorthing, &CUtmDatum::m_dOriginLat,
         &CUtmDatum::m_dCentralMeridian, &CUtmDatum::m_dScaleFactor, &CUtmDatum::m_chHemisphere,
         &CUtmDatum::m_lZoneOverride, &CUtmDatum::m_lZone>(KIND_UTM),
    Kind<CGaussDatum, &CGaussDatum::m_dFalseEasting, &CGaussDatum::m_dFalseNorthing, &CGaussDatum::m_dOriginLat,
         &CGaussDatum::m_dCentralMeridian, &CGaussDatum::m_dScaleFactor>(KIND_GAUSS),
};

// Kinds are looked up by position, so a missing or misplaced row would build the wrong class. The
// count must be 30 for codes 0 to 29; with one row left out the build stops here.
constexpr bool IndexedByKind() {
    for (std::size_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].kind != i) return false;
    return std::size(kKinds) == kLastKind + 1u;
}
static_assert(IndexedByKind(), "one entry per kind code, in code order");

const KindEntry* EntryOfKind(BYTE kind) { return kind <= kLastKind ? &kKinds[kind] : nullptr; }

void ExchangeKindParameters(Exchange& x, CDatumBase& d) {
    if (const KindEntry* e = EntryOfKind(d.m_byKind)) e->exchange(x, d);
}

CDatumBase* CloneOfKind(const CDatumBase& src) {
    const KindEntry* e = EntryOfKind(src.m_byKind);
    return e ? e->clone(src) : nullptr;
}

// The kind byte to store: the projection's own, or the no-projection marker when there is none or
// when its kind code does not name its class (its parameters could not be written faithfully).
BYTE StorableKind(const CDatumBase* d) {
    if (!d || d->m_byKind > kLastKind) return DATUMNEW_NO_PROJECTION_KIND;
    std::unique_ptr<CDatumBase> probe(CDatumNew::pNewProjectionOfKind(d->m_byKind));
    if (!probe) return DATUMNEW_NO_PROJECTION_KIND;
    const CDatumBase& made = *probe;
    // Exact types are compared, because a dynamic_cast would also accept a class derived from the
    // right one, whose further members would be lost.
    if (typeid(made) != typeid(*d)) return DATUMNEW_NO_PROJECTION_KIND;
    return d->m_byKind;
}

}  // namespace

// ------------------------------------------------------------------ object and setters

CDatumNew::CDatumNew()
    : m_pDatum(new CTranMercDatum),
      m_uSevenPar(0),
      m_dDx(0.0), m_dDy(0.0), m_dDz(0.0),
      m_dEx(0.0), m_dEy(0.0), m_dEz(0.0),
      m_dK(0.0),
      m_bHorAdj(0),
      m_dOrgx(0.0), m_dOrgy(0.0),
      m_dTransx(0.0), m_dTransy(0.0),
      m_dCa(0.0),
      m_dCk(1.0),
      m_bVerAdj(0),
      m_dA0(0.0), m_dA1(0.0), m_dA2(0.0), m_dX0(0.0), m_dY0(0.0) {}

CDatumNew::CDatumNew(const CDatumNew& other) : CDatumNew() { *this = other; }

CDatumNew::~CDatumNew() {
    delete m_pDatum;
    m_pDatum = nullptr;
}

// Copies everything but the projection, which operator= clones and Serialize swaps; a new value
// member has to be added here to survive either.
void CDatumNew::vCopyValues(const CDatumNew& o) {
    m_uSevenPar = o.m_uSevenPar;
    m_dDx = o.m_dDx;
    m_dDy = o.m_dDy;
    m_dDz = o.m_dDz;
    m_dEx = o.m_dEx;
    m_dEy = o.m_dEy;
    m_dEz = o.m_dEz;
    m_dK = o.m_dK;
    m_bHorAdj = o.m_bHorAdj;
    m_dOrgx = o.m_dOrgx;
    m_dOrgy = o.m_dOrgy;
    m_dTransx = o.m_dTransx;
    m_dTransy = o.m_dTransy;
    m_dCa = o.m_dCa;
    m_dCk = o.m_dCk;
    m_bVerAdj = o.m_bVerAdj;
    m_dA0 = o.m_dA0;
    m_dA1 = o.m_dA1;
    m_dA2 = o.m_dA2;
    m_dX0 = o.m_dX0;
    m_dY0 = o.m_dY0;
}

CDatumNew& CDatumNew::operator=(const CDatumNew& other) {
    if (this == &other) return *this;  // the clone below would read a deleted projection
    vCopyValues(other);
    delete m_pDatum;
    // Each system gets its own clone, never a shared pointer. A source with no projection, or with
    // a kind above 29, leaves this one without any.
    m_pDatum = other.m_pDatum ? CloneOfKind(*other.m_pDatum) : nullptr;
    return *this;
}

// Returns a new object that the caller must delete, or null for a code above 29. It has the
// defaults of its class, not the settings of the current projection.
CDatumBase* CDatumNew::pNewProjectionOfKind(BYTE kind) {
    const KindEntry* e = EntryOfKind(kind);
    return e ? e->make() : nullptr;
}

// Replaces the projection with a new one at its defaults; the shift, plane and height values stay.
// Codes 0 to 13 index kSelectableKinds, so 3 gives KIND_UTM and 13 gives KIND_GAUSS. Any other
// code leaves no projection, and the grid conversions then return FALSE.
void CDatumNew::vSetNewDatum(int code) {
    delete m_pDatum;
    m_pDatum = nullptr;
    if (code < 0 || code >= static_cast<int>(std::size(kSelectableKinds))) return;
    m_pDatum = pNewProjectionOfKind(kSelectableKinds[code]);
    if (code == kUpsNorth || code == kUpsSouth)
        static_cast<CUpsDatum*>(m_pDatum)->vSetHemisphere(code == kUpsNorth ? 'N' : 'S');
}

void CDatumNew::vSetSevenPar(BYTE mode, double dX, double dY, double dZ, double rX, double rY, double rZ,
                             double k) {
    m_uSevenPar = mode;
    m_dDx = dX;
    m_dDy = dY;
    m_dDz = dZ;
    m_dEx = rX;
    m_dEy = rY;
    m_dEz = rZ;
    m_dK = k;
}

void CDatumNew::vSetFourParamter1(int flag, double x0, double y0, double tx, double ty, double angle,
                                  double scale) {
    m_bHorAdj = flag;
    m_dOrgx = x0;
    m_dOrgy = y0;
    m_dTransx = tx;
    m_dTransy = ty;
    m_dCa = angle * kRadToDeg;
    m_dCk = scale;
}

void CDatumNew::vSetNihePar(NIHE_DATA nihe) {
    m_dA0 = nihe.dA0;
    m_dA1 = nihe.dA1;
    m_dA2 = nihe.dA2;
    m_dX0 = nihe.dX0;
    m_dY0 = nihe.dY0;
    m_bVerAdj = 1;
}

void CDatumNew::vClearNihePar() {
    m_bVerAdj = 0;
    m_dA0 = m_dA1 = m_dA2 = m_dX0 = m_dY0 = 0.0;
}

// Negating translations and rotations is a first-order reverse, while the scale gets its true
// reciprocal: 20 ppm becomes -19.9996.
void CDatumNew::Inverse() {
    if (m_uSevenPar == 0) return;
    m_dDx = -m_dDx;
    m_dDy = -m_dDy;
    m_dDz = -m_dDz;
    m_dEx = -m_dEx;
    m_dEy = -m_dEy;
    m_dEz = -m_dEz;
    m_dK = (1.0 / (1.0 + m_dK * 1e-6) - 1.0) * 1e6;
}

// The projection in m_pDatum is not consulted: the record carries the WGS-84 ellipsoid with a zero
// origin and a false easting of 500000, and the flag only decides whether the adjustments go in.
SYSTEM_PARAMETERS CDatumNew::GetSystemParameters(int withAdjustments) const {
    SYSTEM_PARAMETERS s;  // its defaults are the WGS-84 Gauss-Krueger record of step 1
    s.dA = s.dAProj = kWgs84A;
    s.dF = kWgs84F;
    s.dB0 = s.dL0 = 0.0;
    s.dFalseNorth = 0.0;
    s.dFalseEast = 500000.0;
    s.dK = 1.0;
    if (!withAdjustments) return s;
    s.uSevenPar = m_uSevenPar;
    s.dDx = m_dDx;
    s.dDy = m_dDy;
    s.dDz = m_dDz;
    s.dRx = m_dEx * kArcSecToRad;
    s.dRy = m_dEy * kArcSecToRad;
    s.dRz = m_dEz * kArcSecToRad;
    s.dM = m_dK;
    s.bHorAdj = m_bHorAdj;
    s.dOrgx = m_dOrgx;
    s.dOrgy = m_dOrgy;
    s.dTransx = m_dTransx;
    s.dTransy = m_dTransy;
    s.dCa = m_dCa;
    s.dCk = m_dCk;
    s.bVerAdj = m_bVerAdj;
    s.dA0 = m_dA0;
    s.dA1 = m_dA1;
    s.dA2 = m_dA2;
    s.dX0 = m_dX0;
    s.dY0 = m_dY0;
    return s;
}

// ------------------------------------------------------------------ plane and height

void CDatumNew::vXY2XY1(double x, double y, double* x1, double* y1, int forward) const {
    if (!m_bHorAdj) {
        *x1 = x;
        *y1 = y;
        return;
    }
    const double theta = m_dCa * kDegToRad;
    const double c = std::cos(theta), s = std::sin(theta);
    if (forward) {
        // Turns and scales about the origin, then moves. With origin (100, 200), translation (10,
        // 20), 90 degrees and scale 2, the point (101, 200) has u = 1, v = 0 and goes to (110,
        // 222).
        const double u = x - m_dOrgx, v = y - m_dOrgy;
        *x1 = m_dOrgx + m_dTransx + m_dCk * (u * c - v * s);
        *y1 = m_dOrgy + m_dTransy + m_dCk * (u * s + v * c);
    } else {
        // Undoes the steps in reverse order: translation off, rotation by the opposite angle, then
        // division by the scale, which must not be zero. (110, 222) gives p = 0, q = 2 and comes
        // back as (101, 200).
        const double p = x - m_dOrgx - m_dTransx, q = y - m_dOrgy - m_dTransy;
        *x1 = m_dOrgx + (p * c + q * s) / m_dCk;
        *y1 = m_dOrgy + (q * c - p * s) / m_dCk;
    }
}

// Height correction from a tilted plane: with a constant of 0.5, a slope m_dA1 of 0.00001 and a
// point 1000 m along x from (m_dX0, m_dY0) it is 0.51. The result is 0 when the fit is off.
double CDatumNew::XY2H(double x, double y) const {
    if (!m_bVerAdj) return 0.0;
    return m_dA0 + m_dA1 * (x - m_dX0) + m_dA2 * (y - m_dY0);
}

// ------------------------------------------------------------------ conversions

BOOL CDatumNew::BLH2XYH(double B, double L, double H, double& x, double& y, double& h) {
    if (!m_pDatum) {
        x = y = 0.0;
        h = H;
        return FALSE;
    }
    // A projection that refuses the position leaves the zeros; its error bits are not used.
    XYH grid(0.0, 0.0, H);
    m_pDatum->LocBLH2XYH(BLH(B, L, H), grid);
    double gx = grid.x, gy = grid.y, gh = grid.h;
    // The same variables serve as input and output; vXY2XY1 takes its inputs by value, so the
    // first result does not disturb the second.
    if (m_bHorAdj) vXY2XY1(gx, gy, &gx, &gy, 1);
    if (m_bVerAdj) gh += XY2H(gx, gy);
    x = gx;
    y = gy;
    h = gh;
    return TRUE;
}

BOOL CDatumNew::XYH2BLH(double x, double y, double h, double& B, double& L, double& H) {
    double height = h;
    // The incoming x and y are already adjusted, and BLH2XYH evaluates the fit at just such a
    // position. The correction therefore comes off before the plane step is undone; the other
    // order would take it at a different point.
    if (m_bVerAdj) height = h - XY2H(x, y);
    if (!m_pDatum) {
        B = L = 0.0;
        H = height;
        return FALSE;
    }
    double px = x, py = y;
    if (m_bHorAdj) vXY2XY1(x, y, &px, &py, 0);
    BLH geo(0.0, 0.0, height);
    m_pDatum->LocXYH2BLH(XYH(px, py, height), geo);
    B = geo.B;
    L = geo.L;
    H = geo.H;
    return TRUE;
}

BOOL CDatumNew::BLH2XYZ(double B, double L, double H, double& X, double& Y, double& Z) const {
    if (!m_pDatum) {
        X = Y = Z = 0.0;
        return FALSE;
    }
    // Heights beyond 100000 km either way count as 0, which keeps them out of the coordinates.
    if (!(std::fabs(H) <= 1e8)) H = 0.0;  // also a height that is not a number
    const double a = m_pDatum->m_dA, f = m_pDatum->m_dF;
    const double e2 = 2.0 * f - f * f;
    const double sinB = std::sin(B);
    const double N = a / std::sqrt(1.0 - e2 * sinB * sinB);
    X = (N + H) * std::cos(B) * std::cos(L);
    Y = (N + H) * std::cos(B) * std::sin(L);
    Z = ((1.0 - e2) * N + H) * sinB;
    return TRUE;
}

// Finds latitude and height together by iteration, unlike the single pass of CDatumBase::XYZ2BLH,
// because each depends on the other through the radius N.
BOOL CDatumNew::XYZ2BLH(double X, double Y, double Z, double& B, double& L, double& H) const {
    if (!m_pDatum) {
        B = L = H = 0.0;
        return FALSE;
    }
    const double a = m_pDatum->m_dA, f = m_pDatum->m_dF;
    const double e2 = 2.0 * f - f * f;
    const double p = std::sqrt(X * X + Y * Y);
    L = (std::fabs(X) < 1e-10 && std::fabs(Y) < 1e-10) ? 0.0 : std::atan2(Y, X);
    if (std::fabs(p) < 1e-10) {
        // On the axis the iteration below divides by zero and never settles: the pole is exact.
        B = Z >= 0.0 ? kHalfPi : -kHalfPi;
        H = std::fabs(Z) - a * (1.0 - f);
        return TRUE;
    }
    const double q = Z / p;
    double h = std::sqrt(X * X + Y * Y + Z * Z) - a;
    double b = std::atan(q / (1.0 - e2 * a / (h + a)));
    // Converges in a handful of rounds; the bound only guards input that is not a number.
    for (int round = 0; round < 100; ++round) {
        const double sinB = std::sin(b);
        const double N = a / std::sqrt(1.0 - e2 * sinB * sinB);
        const double hNew = p / std::cos(b) - N;
        const double bNew = std::atan(q / (1.0 - e2 * N / (hNew + N)));
        // Both values have to come to rest: 1e-11 radian is about 0.06 mm on the ground, and the
        // height may still move by 0.01 mm.
        const bool settled = std::fabs(bNew - b) <= 1e-11 && std::fabs(hNew - h) <= 1e-5;
        b = bNew;
        h = hNew;
        if (settled) break;
    }
    B = b;
    H = h;
    return TRUE;
}

// ------------------------------------------------------------------ datum shifts

void CDatumNew::XYZ284XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) const {
    if (m_uSevenPar == 0) {
        *X1 = X;
        *Y1 = Y;
        *Z1 = Z;
        return;
    }
    // Mode 1 zeroes the rotations and the scale, whatever is stored, so one formula serves both
    // cases. It is linear in small angles: a Z rotation of 1 arc-second adds 29.09 m to X at Y =
    // 6000000.
    const bool full = m_uSevenPar != 1;
    const double rX = full ? m_dEx * kArcSecToRad : 0.0;
    const double rY = full ? m_dEy * kArcSecToRad : 0.0;
    const double rZ = full ? m_dEz * kArcSecToRad : 0.0;
    const double s = full ? m_dK * 1e-6 : 0.0;
    *X1 = (1.0 + s) * X + rZ * Y - rY * Z + m_dDx;
    *Y1 = (1.0 + s) * Y - rZ * X + rX * Z + m_dDy;
    *Z1 = (1.0 + s) * Z + rY * X - rX * Y + m_dDz;
}

// Goes from WGS-84 to the local system by flipping the signs of XYZ284XYZ, a first-order reverse.
// At 10 ppm the product of 1 + s and 1 - s differs from 1 by 1e-10, about 0.6 mm over the Earth's
// radius.
void CDatumNew::XYZ842XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) const {
    if (m_uSevenPar == 0) {
        *X1 = X;
        *Y1 = Y;
        *Z1 = Z;
        return;
    }
    const bool full = m_uSevenPar != 1;
    const double rX = full ? m_dEx * kArcSecToRad : 0.0;
    const double rY = full ? m_dEy * kArcSecToRad : 0.0;
    const double rZ = full ? m_dEz * kArcSecToRad : 0.0;
    const double s = full ? m_dK * 1e-6 : 0.0;
    *X1 = (1.0 - s) * X - m_dDx - rZ * Y + rY * Z;
    *Y1 = (1.0 - s) * Y + rZ * X - m_dDy - rX * Z;
    *Z1 = (1.0 - s) * Z - m_dDz - rY * X + rX * Y;
}

namespace {

void Same(double B, double L, double H, double* B1, double* L1, double* H1) {
    *B1 = B;
    *L1 = L;
    *H1 = H;
}

}  // namespace

// Goes from the local ellipsoid to WGS-84 by the first branch that fits, so the order matters: an
// ellipsoid equal to WGS-84 or WGS-72 is settled before the mode is looked at, and the stored
// parameters then play no part. On an error the outputs are left unwritten.
LONG CDatumNew::BLH284BLH(double B, double L, double H, double* B1, double* L1, double* H1) const {
    if (const LONG bits = CDatumBase::lngCheckGeodetic(B, L)) return bits;
    if (!m_pDatum) return DATUMNEW_NO_PROJECTION_ERROR;
    const CDatumBase& local = *m_pDatum;
    if (IsEllipsoid(local, kWgs84A, kWgs84F)) {
        Same(B, L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    if (IsEllipsoid(local, kWgs72A, kWgs72F)) {
        BLH72284BLH(B, L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    if (m_uSevenPar == 0) {
        Same(B, L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    // Translations alone can be applied straight to latitude, longitude and height; the
    // differences passed are WGS-84 less local. Nearer the poles the same translations go through
    // XYZ284XYZ below.
    if (m_uSevenPar == 1 && std::fabs(B) <= kMolodenskyLimit) {
        Molodensky_Shift(local.m_dA, kWgs84A - local.m_dA, local.m_dF, kWgs84F - local.m_dF, m_dDx, m_dDy, m_dDz, B,
                         L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    double X, Y, Z, X1, Y1, Z1;
    local.BLH2XYZ(B, L, H, &X, &Y, &Z);
    XYZ284XYZ(X, Y, Z, &X1, &Y1, &Z1);
    CDatumBase wgs84;
    wgs84.SetEllipse(kWgs84A, kWgs84F);
    wgs84.XYZ2BLH(X1, Y1, Z1, B1, L1, H1);
    return DATUM_NO_ERROR;
}

// Mirror of BLH284BLH with the same branches in the same order; a change to one has to be matched
// in the other, or a round trip no longer closes.
LONG CDatumNew::BLH842BLH(double B, double L, double H, double* B1, double* L1, double* H1) const {
    if (const LONG bits = CDatumBase::lngCheckGeodetic(B, L)) return bits;
    if (!m_pDatum) return DATUMNEW_NO_PROJECTION_ERROR;
    const CDatumBase& local = *m_pDatum;
    if (IsEllipsoid(local, kWgs84A, kWgs84F)) {
        Same(B, L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    if (IsEllipsoid(local, kWgs72A, kWgs72F)) {
        BLH84272BLH(B, L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    if (m_uSevenPar == 0) {
        Same(B, L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    if (m_uSevenPar == 1 && std::fabs(B) <= kMolodenskyLimit) {
        // The start is now WGS-84, so its a and f are the base values, the differences are local
        // less WGS-84 and the translations change sign.
        Molodensky_Shift(kWgs84A, local.m_dA - kWgs84A, kWgs84F, local.m_dF - kWgs84F, -m_dDx, -m_dDy, -m_dDz, B,
                         L, H, B1, L1, H1);
        return DATUM_NO_ERROR;
    }
    CDatumBase wgs84;
    wgs84.SetEllipse(kWgs84A, kWgs84F);
    double X, Y, Z, X1, Y1, Z1;
    wgs84.BLH2XYZ(B, L, H, &X, &Y, &Z);
    XYZ842XYZ(X, Y, Z, &X1, &Y1, &Z1);
    local.XYZ2BLH(X1, Y1, Z1, B1, L1, H1);
    return DATUM_NO_ERROR;
}

// Applies the standard Molodensky formulas: a and f belong to the source ellipsoid, and the five
// differences lead from it to the target. At latitude and longitude 0 the height change is dx -
// da: from a = 6378245 to 6378137 with dx = 24, da is -108 and the height rises by 132. The cosine
// of B must not be near zero.
void CDatumNew::Molodensky_Shift(double a, double da, double f, double df, double dx, double dy, double dz,
                                 double B, double L, double H, double* B1, double* L1, double* H1) {
    const double lambda = L > kPi ? L - kTwoPi : L;
    const double sinB = std::sin(B), cosB = std::cos(B);
    const double sinL = std::sin(lambda), cosL = std::cos(lambda);
    const double e2 = 2.0 * f - f * f;
    const double ep2 = e2 / (1.0 - e2);
    const double W2 = 1.0 - e2 * sinB * sinB;
    const double W = std::sqrt(W2);
    const double M = a * (1.0 - e2) / (W * W2);
    const double N = a / W;
    const double dB = (cosB * dz - sinB * cosL * dx - sinB * sinL * dy + (e2 * sinB * cosB / W) * da +
                       sinB * cosB * (2.0 * N + ep2 * M * sinB * sinB) * (1.0 - f) * df) /
                      (M + H);
    const double dL = (cosL * dy - sinL * dx) / ((N + H) * cosB);
    const double dH = cosB * cosL * dx + cosB * sinL * dy + sinB * dz - W * da + (a * (1.0 - f) / W) * sinB * sinB * df;
    *B1 = B + dB;
    double lon = L + dL;
    // The shift was added to L as given, so longitudes counted up to 2 pi stay in that range;
    // these two lines only bring back a result that stepped over an end.
    if (lon > kTwoPi) lon -= kTwoPi;
    if (lon < -kPi) lon += kTwoPi;
    *L1 = lon;
    *H1 = H + dH;
}

namespace {

// A latitude past a pole is mirrored, 1.58 becoming 1.5616, and a longitude is brought into
// -pi..pi, 4.0 becoming -2.2832. One step of 2 pi is enough for inputs within -pi..2 pi.
void FoldGeodetic(double* B, double* L) {
    if (*B > kHalfPi)
        *B = kHalfPi - (*B - kHalfPi);
    else if (*B < -kHalfPi)
        *B = -kHalfPi - (*B + kHalfPi);
    if (*L > kPi)
        *L -= kTwoPi;
    else if (*L < -kPi)
        *L += kTwoPi;
}

}  // namespace

// Uses fixed constants; no stored parameter enters. 3.121e-8 equals kWgs84F - kWgs72F, and
// 206264.8 turns radians into arc-seconds until the last factor turns the sum back. At latitude 0
// the latitude grows by 0.1455 arc-seconds and the height drops by 0.6 m.
void CDatumNew::BLH72284BLH(double B, double L, double H, double* B1, double* L1, double* H1) {
    const double dB = (3.121057547952541e-8 * 206264.80624709636 * std::sin(2.0 * B) +
                       4.5 * 0.032339360368994444 * std::cos(B)) *
                      kArcSecToRad;
    const double sinB = std::sin(B);
    double lat = B + dB;
    double lon = L + 2.685867793346782e-6;
    *H1 = H + 4.5 * sinB + 0.1990652638361028 * sinB * sinB - 2.0 + 1.4;
    FoldGeodetic(&lat, &lon);
    *B1 = lat;
    *L1 = lon;
}

// Takes the opposite signs, with factors that differ slightly from those of BLH72284BLH because
// they rest on a = 6378137 instead of 6378135: 206264.806 / 6378137 = 0.03233935.
void CDatumNew::BLH84272BLH(double B, double L, double H, double* B1, double* L1, double* H1) {
    const double dB = (-3.121057547952541e-8 * 206264.80624709636 * std::sin(2.0 * B) -
                       4.5 * 0.032339350228302775 * std::cos(B)) *
                      kArcSecToRad;
    const double sinB = std::sin(B);
    double lat = B + dB;
    double lon = L - 2.685867793346782e-6;
    *H1 = H - 4.5 * sinB - 0.19906532625725376 * sinB * sinB + 2.0 - 1.4;
    FoldGeodetic(&lat, &lon);
    *B1 = lat;
    *L1 = lon;
}

// The geocentric point is taken apart on WGS-72, shifted as latitude, longitude and height, and
// put together again on WGS-84; the one ellipsoid object changes role between the two steps.
void CDatumNew::XYZ72284XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) {
    CDatumBase ellipsoid;
    ellipsoid.SetEllipse(kWgs72A, kWgs72F);
    double B, L, H, B1, L1, H1;
    ellipsoid.XYZ2BLH(X, Y, Z, &B, &L, &H);
    BLH72284BLH(B, L, H, &B1, &L1, &H1);
    ellipsoid.SetEllipse(kWgs84A, kWgs84F);
    ellipsoid.BLH2XYZ(B1, L1, H1, X1, Y1, Z1);
}

void CDatumNew::XYZ84272XYZ(double X, double Y, double Z, double* X1, double* Y1, double* Z1) {
    CDatumBase ellipsoid;
    ellipsoid.SetEllipse(kWgs84A, kWgs84F);
    double B, L, H, B1, L1, H1;
    ellipsoid.XYZ2BLH(X, Y, Z, &B, &L, &H);
    BLH84272BLH(B, L, H, &B1, &L1, &H1);
    ellipsoid.SetEllipse(kWgs72A, kWgs72F);
    ellipsoid.BLH2XYZ(B1, L1, H1, X1, Y1, Z1);
}

// ------------------------------------------------------------------ archive

void CDatumNew::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Exchange x(ar);
        CDatumNew& s = *this;
        x(s.m_uSevenPar, s.m_dDx, s.m_dDy, s.m_dDz, s.m_dEx, s.m_dEy, s.m_dEz, s.m_dK);
        x(s.m_bHorAdj, s.m_dOrgx, s.m_dOrgy, s.m_dTransx, s.m_dTransy, s.m_dCa, s.m_dCk);
        x(s.m_bVerAdj, s.m_dA0, s.m_dA1, s.m_dA2, s.m_dX0, s.m_dY0);
        const BYTE kind = StorableKind(m_pDatum);
        ar << kind;
        if (kind == DATUMNEW_NO_PROJECTION_KIND) return;
        CDatumBase& d = *m_pDatum;
        x(d.m_strName, d.m_dA, d.m_dF, d.m_dReserved);
        ExchangeKindParameters(x, d);
        return;
    }

    // Everything is read into a fresh system first: a short archive throws and leaves this one whole.
    CDatumNew loaded;
    Exchange x(ar);
    x(loaded.m_uSevenPar, loaded.m_dDx, loaded.m_dDy, loaded.m_dDz, loaded.m_dEx, loaded.m_dEy, loaded.m_dEz,
      loaded.m_dK);
    x(loaded.m_bHorAdj, loaded.m_dOrgx, loaded.m_dOrgy, loaded.m_dTransx, loaded.m_dTransy, loaded.m_dCa,
      loaded.m_dCk);
    x(loaded.m_bVerAdj, loaded.m_dA0, loaded.m_dA1, loaded.m_dA2, loaded.m_dX0, loaded.m_dY0);
    // The constructor made a default projection; it goes now so that an archive without one loads
    // as null.
    delete loaded.m_pDatum;
    loaded.m_pDatum = nullptr;
    BYTE kind = 0;
    ar >> kind;
    // Above the last kind (the no-projection marker among them) nothing more belongs to the system.
    if (kind <= kLastKind) {
        // Cannot be null, since every code up to kLastKind has a row. The code read is not copied
        // into the object; ExchangeKindParameters goes by the m_byKind the new object was built
        // with.
        loaded.m_pDatum = pNewProjectionOfKind(kind);
        CDatumBase& d = *loaded.m_pDatum;
        // The plain base carries the common part too, as storing writes it.
        x(d.m_strName, d.m_dA, d.m_dF, d.m_dReserved);
        ExchangeKindParameters(x, d);
        // Derived values are not archived, so the eccentricities are rebuilt first and the
        // projection's own constants after them, as in CDatumBase::operator=.
        d.vComputeEllipse();
        d.vComputePar();
    }
    vCopyValues(loaded);
    // After the swap, loaded holds the old projection and deletes it on leaving; no read that
    // could throw is left once this object starts to change.
    std::swap(m_pDatum, loaded.m_pDatum);
}
