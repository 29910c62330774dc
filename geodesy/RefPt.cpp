/*
 * Keeps a base station's position, antenna and grid shift, and puts that shift into force for grid
 * conversions. bComShiftPar and vComShiftPar both work through one library-wide shift set by
 * SetShiftPar, so they zero it before converting, and the order of their steps matters. A record
 * travels as a labelled report (vWriteFile, bReadFile) or through an archive (Serialize). Both
 * readers fill a separate record and assign it to the object as the last step.
 */
#include "RefPt.h"

#include "Convert.h"
#include "CurrentSystem.h"
#include "RecordText.h"
#include "StdioFileEx.h"

#include <cmath>

using namespace record_text;

IMPLEMENT_SERIAL(CRefPt, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Differences under 0.001 count as none: 0.0004 becomes 0.0, while 0.25 and -0.001 pass unchanged.
double Snap(double v) { return std::fabs(v) < 0.001 ? 0.0 : v; }

XYH SnappedDifference(const XYH& a, const XYH& b) {
    return XYH(Snap(a.x - b.x), Snap(a.y - b.y), Snap(a.h - b.h));
}

}  // namespace

CRefPt::CRefPt() { vInit(); }

void CRefPt::vInit() {
    m_uBroadcastType = 8;
    m_strIndex.Empty();
    m_Antenna.vInit();
    m_GridPos = XYH();
    m_Ecef = XYZ();
    // Together with the zero shift below, this type lets bComShiftPar return TRUE while installing
    // no offset.
    m_uSetupType = SETUP_GIVEN;
    m_Shift = XYH();
}

CRefPt& CRefPt::operator=(const CRefPt* other) {
    // A null pointer leaves the record as it is.
    if (other) *this = *other;
    return *this;
}

CRefPt& CRefPt::operator=(const XYZ& ecef) {
    // The reset also clears index, antenna, grid position and shift, so nothing of the former
    // station stays beside the new position.
    vInit();
    m_Ecef = ecef;
    return *this;
}

// Looks at the position alone, while the reference form of != tests every field. Two records at
// one position with different indexes are therefore both == and !=.
BOOL CRefPt::operator==(const CRefPt& other) const { return !(m_Ecef != other.m_Ecef); }

BOOL CRefPt::operator==(const XYZ& ecef) const { return m_Ecef == ecef; }

BOOL CRefPt::operator==(const CRefPt* other) const {
    return other && !(m_Ecef != other->m_Ecef) && !(m_Antenna != other->m_Antenna);
}

BOOL CRefPt::operator!=(const CRefPt& other) const {
    if (m_Ecef != other.m_Ecef) return TRUE;
    if (m_strIndex != other.m_strIndex) return TRUE;
    if (m_Antenna != other.m_Antenna) return TRUE;
    if (m_uSetupType != other.m_uSetupType) return TRUE;
    if (m_uBroadcastType != other.m_uBroadcastType) return TRUE;
    if (m_GridPos != other.m_GridPos) return TRUE;
    if (m_Shift != other.m_Shift) return TRUE;
    return FALSE;
}

BOOL CRefPt::operator!=(const CRefPt* other) const { return !other || (m_Ecef != other->m_Ecef); }

XYH CRefPt::GridOfEcef() const {
    XYZ local = m_Ecef;
    local.bConvert();  // without a seven-parameter set the position stays WGS-84
    BLH geodetic;
    geodetic = local;
    XYH grid;
    grid = geodetic;
    // A converted height of 52.0 with an antenna height of 2.0 gives 50.0, the level at which
    // m_GridPos.h is compared.
    grid.h -= m_Antenna.dGetAntHeight();
    return grid;
}

BOOL CRefPt::bComShiftPar(XYH* previousShift) {
    // SetShiftPar hands back the shift it replaces. It is zeroed first so that GridOfEcef below
    // runs with no earlier shift in force; SETUP_NONE leaves the zero shift standing.
    const XYH previous = SetShiftPar(0.0, 0.0, 0.0);
    if (previousShift) *previousShift = previous;
    switch (m_uSetupType) {
        case SETUP_NONE:
            return FALSE;
        case SETUP_KNOWN:
            // A known x of 1000.500 against a converted 1000.000 gives a shift of 0.500. The type
            // stays SETUP_KNOWN, so each call computes the shift afresh.
            m_Shift = SnappedDifference(m_GridPos, GridOfEcef());
            SetShiftPar(m_Shift);
            return TRUE;
        case SETUP_GIVEN:
            SetShiftPar(m_Shift);
            return TRUE;
        default:
            return TRUE;
    }
}

void CRefPt::vComShiftPar(XYH known, BLH gnss) {
    const XYH previous = SetShiftPar(0.0, 0.0, 0.0);
    BLH local = gnss;
    // When bGetDir is false, the position goes through Cartesian coordinates and the
    // seven-parameter conversion; otherwise gnss is taken as already local.
    if (!bGetDir()) {
        CConvert wgs;
        XYZ xyz;
        wgs.BLHtoXYZ(gnss.B, gnss.L, gnss.H, &xyz.X, &xyz.Y, &xyz.Z, false);
        xyz.bConvert();
        local = xyz;
    }
    XYH converted;
    converted = local;
    m_Shift = SnappedDifference(known, converted);
    m_uSetupType = SETUP_GIVEN;
    // The earlier shift returns before GridOfEcef runs, so m_GridPos comes from m_Ecef under that
    // shift, not from known or the new m_Shift. bComShiftPar has to be called to put the new shift
    // into force.
    SetShiftPar(previous);
    m_GridPos = GridOfEcef();
}

void CRefPt::vSetGPSOnUnKnown() {
    m_uSetupType = SETUP_GIVEN;
    m_Shift = XYH();
}

// ------------------------------------------------------------------------ labelled report

void CRefPt::vWriteFile(CStdioFileEx& file) const {
    LabelWriter w(file);
    w.Label("Reference point version:", "基准点的版本:");
    w.Value("%d", 1);
    w.Label("Reference point parameter:", "基准点参数:");
    w.Label("Reference point antenna parameter:", "基准站的天线参数:");
    m_Antenna.vWriteFile(file);
    w.Label("Reference point broadcast type:", "基准站的电文类型:");
    w.Value("%d", m_uBroadcastType);
    w.Label("Reference point index:", "基准站的索引:");
    w.Text(m_strIndex);
    w.Label("Reference point ECEF:", "基准站的空间直角坐标:");
    w.Label("X:", "X:");
    w.Value("%.3f", m_Ecef.X);
    w.Label("Y:", "Y:");
    w.Value("%.3f", m_Ecef.Y);
    w.Label("Z:", "Z:");
    w.Value("%.3f", m_Ecef.Z);
    w.Label("Reference point type:", "基准站的架设类型:");
    w.Value("%d", m_uSetupType);
    w.Label("Reference point grid:", "基站的当地坐标:");
    w.Label("x:", "x:");
    w.Value("%.3f", m_GridPos.x);
    w.Label("y:", "y:");
    w.Value("%.3f", m_GridPos.y);
    w.Label("h:", "h:");
    w.Value("%.3f", m_GridPos.h);
    w.Label("Shift parameter:", "平移参数:");
    w.Label("x:", "x:");
    w.Value("%.3f", m_Shift.x);
    w.Label("y:", "y:");
    w.Value("%.3f", m_Shift.y);
    w.Label("h:", "h:");
    w.Value("%.3f", m_Shift.h);
}

BOOL CRefPt::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    CRefPt p(*this);
    // The reader's first failure sticks, so the reads can simply follow one another.
    r.Version();
    r.Skip();  // "Reference point parameter:"
    r.Skip();  // antenna label
    // The antenna reads from the file itself and not through r, so an earlier failure must stop
    // here; r's sticky state would not hold it back.
    if (!r.ok() || !p.m_Antenna.bReadFile(file)) return FALSE;
    r.Skip();
    r.Byte(p.m_uBroadcastType);
    r.Skip();
    r.Text(p.m_strIndex);
    r.Skip();
    // Labels are skipped without comparison, so the line order of vWriteFile is the only thing
    // that ties a value to its field.
    for (double* v : {&p.m_Ecef.X, &p.m_Ecef.Y, &p.m_Ecef.Z}) {
        r.Skip();
        r.Double(*v);
    }
    r.Skip();
    r.Byte(p.m_uSetupType);
    r.Skip();
    for (double* v : {&p.m_GridPos.x, &p.m_GridPos.y, &p.m_GridPos.h}) {
        r.Skip();
        r.Double(*v);
    }
    r.Skip();
    for (double* v : {&p.m_Shift.x, &p.m_Shift.y, &p.m_Shift.h}) {
        r.Skip();
        r.Double(*v);
    }
    if (!r.ok()) return FALSE;
    *this = p;
    return TRUE;
}

// ------------------------------------------------------------------------------- archive

void CRefPt::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The loading branch must take the fields in this same order; here the set-up type follows
        // the shift, unlike in the labelled report.
        ar << m_uBroadcastType << m_strIndex << m_Ecef.X << m_Ecef.Y << m_Ecef.Z << m_GridPos.x
           << m_GridPos.y << m_GridPos.h << m_Shift.x << m_Shift.y << m_Shift.h << m_uSetupType;
        ar.WriteObject(&m_Antenna);
    } else {
        CRefPt p;  // a short archive throws before anything is changed
        ar >> p.m_uBroadcastType >> p.m_strIndex >> p.m_Ecef.X >> p.m_Ecef.Y >> p.m_Ecef.Z >>
            p.m_GridPos.x >> p.m_GridPos.y >> p.m_GridPos.h >> p.m_Shift.x >> p.m_Shift.y >> p.m_Shift.h >>
            p.m_uSetupType;
        CObject* antenna = ar.ReadObject(RUNTIME_CLASS(CAntType));
        p.m_Antenna = m_Antenna;
        // With no antenna object the present antenna stays. Otherwise the object belongs to this
        // method, which copies it and deletes it.
        if (antenna) {
            p.m_Antenna = *static_cast<CAntType*>(antenna);
            delete antenna;
        }
        *this = p;
    }
}
