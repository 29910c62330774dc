/*
 * Holds a position in one of four coordinate kinds and converts it on request, so a getter
 * recomputes its result on each call and never changes the stored kind. The kinds form a chain,
 * WGS-84 geodetic, WGS-84 XYZ, local geodetic, local grid, and a conversion enters it at the
 * stored kind and walks to the wanted one. One type byte carries both the kind and the flags of
 * four heap blocks, and archive and report use it to decide which blocks follow. Both readers
 * gather their input in temporaries before they touch the point.
 */
#include "GPSPoint.h"

#include "Convert.h"
#include "CurrentSystem.h"
#include "Datum.h"
#include "DatumNew.h"
#include "RecordText.h"
#include "StdioFileEx.h"
#include "SystemScope.h"

#include <memory>
#include <utility>

using namespace record_text;

// VERSIONABLE_SCHEMA lets MFC pass objects of an older schema on to Serialize; without it a schema
// other than 2 would raise an archive exception.
IMPLEMENT_SERIAL(CGPSPoint, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// The conversion steps of the table of kinds. A fresh conversion object works on WGS-84.
XYZ WgsXyzOfWgsBlh(const BLH& b, bool dms = false) {
    CConvert wgs;
    XYZ x;
    wgs.BLHtoXYZ(b.B, b.L, b.H, &x.X, &x.Y, &x.Z, dms);
    return x;
}

BLH WgsBlhOfWgsXyz(const XYZ& x) {
    CConvert wgs;
    BLH b;
    wgs.XYZtoBLH(x.X, x.Y, x.Z, &b.B, &b.L, &b.H);
    return b;
}

// Taken by value because bConvert changes the position in place.
BLH LocalBlhOfWgsXyz(XYZ x) {
    x.bConvert();  // without a datum shift the position simply stays
    BLH b;
    b = x;
    return b;
}

// Mirrors LocalBlhOfWgsXyz in reverse order: there the datum shift precedes the change to geodetic
// form, here its inverse follows the change to XYZ.
XYZ WgsXyzOfLocalBlh(const BLH& b) {
    XYZ x;
    x = b;
    x.InConvert();
    return x;
}

XYH GridOfLocalBlh(const BLH& b) {
    XYH g;
    g = b;
    return g;
}

BLH LocalBlhOfGrid(const XYH& g) {
    BLH b;
    b = g;
    return b;
}

template <class T>
void Put(T*& block, const T& value) {
    // A block is allocated once and then overwritten, so repeated sets reuse the same memory.
    if (!block) block = new T;
    *block = value;
}

}  // namespace

CGPSPoint::CGPSPoint()
    : m_pError(nullptr), m_pTime(nullptr), m_pPDOP(nullptr), m_pSatElev(nullptr), m_uType(LOCAL_XYH),
      m_dCoord{0.0, 0.0, 0.0} {}

// The default constructor runs first, so the block pointers are null when Put tests them during
// the assignment.
CGPSPoint::CGPSPoint(const CGPSPoint& other) : CGPSPoint() { *this = other; }

CGPSPoint::~CGPSPoint() {
    // Deleted whatever the presence bits say, since a block outlives its bit when a new position
    // is set.
    delete m_pError;
    delete m_pTime;
    delete m_pPDOP;
    delete m_pSatElev;
}

CGPSPoint& CGPSPoint::operator=(const CGPSPoint& o) {
    if (this == &o) return *this;
    m_uType = o.m_uType;
    for (int i = 0; i < 3; ++i) m_dCoord[i] = o.m_dCoord[i];
    if ((o.m_uType & HAS_ERROR) && o.m_pError) Put(m_pError, *o.m_pError);
    if ((o.m_uType & HAS_TIME) && o.m_pTime) Put(m_pTime, *o.m_pTime);
    if ((o.m_uType & HAS_PDOP) && o.m_pPDOP) Put(m_pPDOP, *o.m_pPDOP);
    if ((o.m_uType & HAS_SATELEV) && o.m_pSatElev) Put(m_pSatElev, *o.m_pSatElev);
    return *this;
}

// Exchanges pointers and plain values without allocating, so it cannot fail halfway; bReadFile
// uses it as its last step.
void CGPSPoint::vSwap(CGPSPoint& o) {
    std::swap(m_pError, o.m_pError);
    std::swap(m_pTime, o.m_pTime);
    std::swap(m_pPDOP, o.m_pPDOP);
    std::swap(m_pSatElev, o.m_pSatElev);
    std::swap(m_uType, o.m_uType);
    std::swap(m_dCoord, o.m_dCoord);
}

// ------------------------------------------------------------------ setters and getters

void CGPSPoint::XYZ84Set(XYZ xyz) {
    m_dCoord[0] = xyz.X;
    m_dCoord[1] = xyz.Y;
    m_dCoord[2] = xyz.Z;
    m_uType = WGS84_XYZ;
}

void CGPSPoint::BLH84Set(BLH blh) {
    m_dCoord[0] = blh.B;
    m_dCoord[1] = blh.L;
    m_dCoord[2] = blh.H;
    m_uType = WGS84_BLH;
}

void CGPSPoint::BLHSet(BLH blh) {
    m_dCoord[0] = blh.B;
    m_dCoord[1] = blh.L;
    m_dCoord[2] = blh.H;
    m_uType = LOCAL_BLH;
}

void CGPSPoint::XYHSet(XYH xyh) {
    m_dCoord[0] = xyh.x;
    m_dCoord[1] = xyh.y;
    m_dCoord[2] = xyh.h;
    m_uType = LOCAL_XYH;
}

void CGPSPoint::vSetError(double x, double y, double h) {
    // The block is stored before its bit is set: if the allocation throws, the type byte does not
    // announce a block that is not there.
    Put(m_pError, XYH(x, y, h));
    m_uType |= HAS_ERROR;
}

void CGPSPoint::vSetTime(WORD week, DWORD ms) {
    Put(m_pTime, PointTime{week, ms});
    m_uType |= HAS_TIME;
}

void CGPSPoint::vSetPDOP(float pdop) {
    Put(m_pPDOP, pdop);
    m_uType |= HAS_PDOP;
}

void CGPSPoint::vSetSatElev(BYTE satellites, float elevation) {
    Put(m_pSatElev, SatElev{satellites, elevation});
    m_uType |= HAS_SATELEV;
}

BOOL CGPSPoint::bGetError(XYH& error) const {
    // Both tests are needed: position setters clear the bit but keep the block, and the type byte
    // is copied whole on assignment, so a bit alone does not prove that a block exists.
    if (!(m_uType & HAS_ERROR) || !m_pError) return FALSE;
    error = *m_pError;
    return TRUE;
}

BOOL CGPSPoint::bGetTime(PointTime& time) const {
    if (!(m_uType & HAS_TIME) || !m_pTime) return FALSE;
    time = *m_pTime;
    return TRUE;
}

BOOL CGPSPoint::bGetPDOP(float& pdop) const {
    if (!(m_uType & HAS_PDOP) || !m_pPDOP) return FALSE;
    pdop = *m_pPDOP;
    return TRUE;
}

BOOL CGPSPoint::bGetSatElev(SatElev& satElev) const {
    if (!(m_uType & HAS_SATELEV) || !m_pSatElev) return FALSE;
    satElev = *m_pSatElev;
    return TRUE;
}

BYTE CGPSPoint::uWritableType() const {
    BYTE type = m_uType;
    // For example, type 0xC2 with no time block becomes 0x82: precision stays announced, time does
    // not, and the kind bits are untouched.
    if (!m_pError) type &= static_cast<BYTE>(~HAS_ERROR);
    if (!m_pTime) type &= static_cast<BYTE>(~HAS_TIME);
    if (!m_pPDOP) type &= static_cast<BYTE>(~HAS_PDOP);
    if (!m_pSatElev) type &= static_cast<BYTE>(~HAS_SATELEV);
    return type;
}

// ------------------------------------------------------------------ conversions

XYH CGPSPoint::XYHConvert(bool allowDirect) const {
    const BLH asBlh(m_dCoord[0], m_dCoord[1], m_dCoord[2]);
    switch (uGetCoordType()) {
        case WGS84_BLH:
            if (allowDirect && bGetDir()) {
                // Direct-to-local: the stored angles are D.MMSS; without a datum shift they are taken
                // as local geodetic values as they stand.
                XYZ x = WgsXyzOfWgsBlh(asBlh, true);
                if (!x.bConvert()) return GridOfLocalBlh(asBlh);
                BLH local;
                local = x;
                return GridOfLocalBlh(local);
            }
            return GridOfLocalBlh(LocalBlhOfWgsXyz(WgsXyzOfWgsBlh(asBlh)));
        case LOCAL_BLH:
            return GridOfLocalBlh(asBlh);
        case LOCAL_XYH:
            return XYH(m_dCoord[0], m_dCoord[1], m_dCoord[2]);
        // uGetCoordType masks to two bits, so only WGS84_XYZ (3) is left for this branch.
        default:
            return GridOfLocalBlh(LocalBlhOfWgsXyz(XYZ(m_dCoord[0], m_dCoord[1], m_dCoord[2])));
    }
}

XYH CGPSPoint::XYHGet() const { return XYHConvert(true); }

XYH CGPSPoint::XYHGetDefPar(CDatumNew& system) const {
    // New-style mode is on for the call: otherwise the system would be registered and never used.
    CSystemScope scope(system);
    // The result is computed while scope is still alive; its destructor runs only after the return
    // value has been made.
    return XYHConvert(false);
}

XYH CGPSPoint::XYHGetDefPar(CDatum& system) const {
    CSystemScope scope(system.GetSystemParameters(1));
    return XYHConvert(false);
}

BLH CGPSPoint::BLHGet() const {
    const BLH asBlh(m_dCoord[0], m_dCoord[1], m_dCoord[2]);
    switch (uGetCoordType()) {
        case WGS84_BLH: return LocalBlhOfWgsXyz(WgsXyzOfWgsBlh(asBlh));
        case LOCAL_BLH: return asBlh;
        case LOCAL_XYH: return LocalBlhOfGrid(XYH(m_dCoord[0], m_dCoord[1], m_dCoord[2]));
        default: return LocalBlhOfWgsXyz(XYZ(m_dCoord[0], m_dCoord[1], m_dCoord[2]));
    }
}

// Walks the chain backwards: grid to local geodetic, then to WGS-84 XYZ, then to WGS-84 geodetic.
// A position already stored in that form is returned as it is, without rounding from a round trip.
BLH CGPSPoint::BLH84Get() const {
    const BLH asBlh(m_dCoord[0], m_dCoord[1], m_dCoord[2]);
    switch (uGetCoordType()) {
        case WGS84_BLH: return asBlh;
        case LOCAL_BLH: return WgsBlhOfWgsXyz(WgsXyzOfLocalBlh(asBlh));
        case LOCAL_XYH:
            return WgsBlhOfWgsXyz(WgsXyzOfLocalBlh(LocalBlhOfGrid(XYH(m_dCoord[0], m_dCoord[1], m_dCoord[2]))));
        default: return WgsBlhOfWgsXyz(XYZ(m_dCoord[0], m_dCoord[1], m_dCoord[2]));
    }
}

XYZ CGPSPoint::XYZ84Get() const {
    const BLH asBlh(m_dCoord[0], m_dCoord[1], m_dCoord[2]);
    switch (uGetCoordType()) {
        case WGS84_BLH: return WgsXyzOfWgsBlh(asBlh);
        case LOCAL_BLH: return WgsXyzOfLocalBlh(asBlh);
        case LOCAL_XYH: return WgsXyzOfLocalBlh(LocalBlhOfGrid(XYH(m_dCoord[0], m_dCoord[1], m_dCoord[2])));
        default: return XYZ(m_dCoord[0], m_dCoord[1], m_dCoord[2]);
    }
}

// ------------------------------------------------------------------ archive

void CGPSPoint::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The masked type byte is written, and the same byte guards the pointers below, so no null
        // block is dereferenced. The order of the fields is the archive format and must match the
        // loading half.
        const BYTE type = uWritableType();
        ar << type << m_dCoord[0] << m_dCoord[1] << m_dCoord[2];
        if (type & HAS_ERROR) ar << m_pError->x << m_pError->y << m_pError->h;
        if (type & HAS_TIME) ar << m_pTime->uWeek << m_pTime->ulMs;
        if (type & HAS_PDOP) ar << *m_pPDOP;
        if (type & HAS_SATELEV) ar << m_pSatElev->uSatNum << m_pSatElev->fElev;
        return;
    }

    // Serialize called directly, outside object loading, reads the present form.
    UINT schema = ar.GetObjectSchema();
    // MFC resets the archive's schema once GetObjectSchema has returned it, so the value is kept
    // in a local and must not be asked for again.
    if (schema == 0xFFFFFFFFu) schema = 2;
    // Read everything first: a short archive throws and leaves the point as it was.
    BYTE type = 0;
    double c[3];
    XYH error;
    PointTime time;
    float pdop = 0.0f;
    SatElev satElev;
    ar >> type >> c[0] >> c[1] >> c[2];
    if (type & HAS_ERROR) ar >> error.x >> error.y >> error.h;
    if (type & HAS_TIME) ar >> time.uWeek >> time.ulMs;
    // A schema 1 point with type 0x62 has its time block read, and its type then becomes 0x42, so
    // that no PDOP is announced.
    if (schema == 2) {
        if (type & HAS_PDOP) ar >> pdop;
        if (type & HAS_SATELEV) ar >> satElev.uSatNum >> satElev.fElev;
    } else {
        // The first form had no such blocks: nothing was read for these bits.
        type &= static_cast<BYTE>(~(HAS_PDOP | HAS_SATELEV));
    }
    // Nothing is read from the archive past this point; only the gathered values are stored.
    m_uType = type;
    for (int i = 0; i < 3; ++i) m_dCoord[i] = c[i];
    if (type & HAS_ERROR) Put(m_pError, error);
    if (type & HAS_TIME) Put(m_pTime, time);
    if (type & HAS_PDOP) Put(m_pPDOP, pdop);
    if (type & HAS_SATELEV) Put(m_pSatElev, satElev);
}

// ------------------------------------------------------------------ labelled report

void CGPSPoint::vWriteFile(CStdioFileEx& file) const {
    LabelWriter w(file);
    const BYTE type = uWritableType();
    w.Label("Point coordinate version:", "点的坐标版本:");
    w.Value("%d", 1);
    w.Label("Point type:", "点保存的类型:");
    w.Value("%d", type);
    // Twenty decimals keep the 17 significant digits of a double for magnitudes down to 0.001,
    // which matters for angles in radians.
    for (double c : m_dCoord) w.Value("%.20f", c);
    if (type & HAS_ERROR) {
        w.Label("Point precision:", "点的精度:");
        w.Value("%.3f", m_pError->x);
        w.Value("%.3f", m_pError->y);
        w.Value("%.3f", m_pError->h);
    }
    if (type & HAS_TIME) {
        w.Label("Save time:", "保存时间:");
        w.Label("GPS week:", "GPS星历(周):");
        w.Value("%d", m_pTime->uWeek);
        w.Label("GPS time(ms):", "GPS时间(毫秒):");
        // A full week is 604800000 ms, well within the range of int.
        w.Value("%d", static_cast<int>(m_pTime->ulMs));
    }
    if (type & HAS_PDOP) {
        w.Label("PDOP value:", "保存该点时的PDOP值:");
        w.Value("%.3f", static_cast<double>(*m_pPDOP));
    }
    if (type & HAS_SATELEV) {
        w.Label("SVs", "保存该点时的卫星数");
        w.Value("%d", m_pSatElev->uSatNum);
        w.Label("Elevation mask", "保存该点时的卫星高度角");
        w.Value("%.3f", static_cast<double>(m_pSatElev->fElev));
    }
}

BOOL CGPSPoint::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    // Reading fills a copy, so a FALSE return at either check leaves this point unchanged.
    CGPSPoint p(*this);
    // The calls follow vWriteFile item by item, with Skip standing where a label was written; a
    // change in one method needs the same change in the other.
    r.Version();
    r.Skip();
    r.Byte(p.m_uType);
    for (double& c : p.m_dCoord) r.Double(c);
    // Checked before the presence bits are used, because they decide which blocks to expect next.
    if (!r.ok()) return FALSE;
    if (p.m_uType & HAS_ERROR) {
        XYH e;
        r.Skip();
        r.Double(e.x);
        r.Double(e.y);
        r.Double(e.h);
        Put(p.m_pError, e);
    }
    if (p.m_uType & HAS_TIME) {
        int week = 0;
        LONG ms = 0;
        // Two labels precede the week in the report, the heading for the time and the one for the
        // week itself.
        r.Skip();
        r.Skip();
        r.Int(week);
        r.Skip();
        r.Long(ms);
        Put(p.m_pTime, PointTime{static_cast<WORD>(week), static_cast<DWORD>(ms)});
    }
    if (p.m_uType & HAS_PDOP) {
        float pdop = 0.0f;
        r.Skip();
        r.Float(pdop);
        Put(p.m_pPDOP, pdop);
    }
    if (p.m_uType & HAS_SATELEV) {
        SatElev s;
        r.Skip();
        r.Byte(s.uSatNum);
        r.Skip();
        r.Float(s.fElev);
        Put(p.m_pSatElev, s);
    }
    if (!r.ok()) return FALSE;
    // After the swap p holds the former blocks and frees them when it goes out of scope.
    vSwap(p);
    return TRUE;
}
