/*
 * Holds pairs of a known grid point and a measured GPS point, and fits a local system to them.
 * vSetCheckDatum comes first and fills a working system, stripped of its plane and height fits,
 * and a result system. The translation, horizontal and vertical checks then run in that order,
 * since each projects points with what the earlier ones stored. The residual functions convert
 * measured points through the result system and compare them with the known grid. The methods
 * ending in New follow the same path on separate CDatumNew members.
 */
#include "PointCheck.h"

#include "AngleHelpers.h"
#include "Convert.h"
#include "CurrentSystem.h"
#include "RecordText.h"
#include "StdioFileEx.h"
#include "SystemScope.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace record_text;

IMPLEMENT_SERIAL(CPointCheck, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// Shared by all sets. While it is null, messages are dropped, but the checks that raise them still
// refuse the pair.
PFN_CHECK_MESSAGE g_pfnCheckMessage = nullptr;

void ShowMessage(const char* english, const char* chinese) {
    if (!g_pfnCheckMessage) return;
    const bool inChinese = nGetLang() == 0;
    g_pfnCheckMessage(inChinese ? chinese : english, inChinese ? "提示" : "Prompt");
}

// Names match without regard to letter case.
bool SameName(const CString& a, const CString& b) {
    // MakeUpper changes a string in place, so the comparison works on copies.
    CString ua = a, ub = b;
    ua.MakeUpper();
    ub.MakeUpper();
    return ua == ub;
}

bool UsesHorizontal(BYTE use) { return use == CPointPair::USE_HORIZONTAL || use == CPointPair::USE_BOTH; }
bool UsesVertical(BYTE use) { return use == CPointPair::USE_VERTICAL || use == CPointPair::USE_BOTH; }

// The default case covers USE_NONE and also any byte outside the known use types.
const char* UseText(BYTE use, bool chinese) {
    switch (use) {
        case CPointPair::USE_VERTICAL: return chinese ? "垂直" : "Vertical";
        case CPointPair::USE_HORIZONTAL: return chinese ? "水平" : "Horizontal";
        case CPointPair::USE_BOTH: return chinese ? "水平和垂直" : "Horizontal&Vertical";
        default: return chinese ? "无" : "None";
    }
}

// A residual, or the dash for one the use type leaves out (UTF-8, the code page of this build).
std::string ResidualText(double value) {
    // The exact comparison works because bResidual assigns the literal -1.0, and a real residual
    // is a root or an absolute value and so is not negative.
    if (value == -1.0) return " \xE2\x80\x94";
    CString text;
    text.Format("%.03f", value);
    return text.str();
}

std::string AngleText(double rad) {
    int d = 0, m = 0;
    double s = 0.0;
    vRAD2Degree(rad, &d, &m, &s);
    CString text;
    text.Format("%d:%02d:%02.5f", d, m, s);
    return text.str();
}

// Local grid of a WGS-84 earth-centred position through the system in force.
XYH GridOfWgsXyz(XYZ xyz) {
    // Each assignment below is a conversion: earth-centred to geodetic, then geodetic to plane.
    // The caller installs the wanted system first, because nothing here selects one.
    xyz.bConvert();
    BLH blh;
    blh = xyz;
    XYH grid;
    grid = blh;
    return grid;
}

}  // namespace

// Returns the handler it replaces so that a caller can put it back later; null turns messages off.
PFN_CHECK_MESSAGE pSetCheckMessageHandler(PFN_CHECK_MESSAGE handler) {
    PFN_CHECK_MESSAGE previous = g_pfnCheckMessage;
    g_pfnCheckMessage = handler;
    return previous;
}

// An index of -1 marks a set without calibration pairs, and the report ends right after it.
CPointCheck::CPointCheck() : m_bRun(0), m_nIndex(-1) {}

CPointCheck::~CPointCheck() { m_PointPairs.vRemoveAll(); }

// ------------------------------------------------------------------ the list of pairs

BOOL CPointCheck::bNameTests(const CPointPair& pair, int skipPosition) const {
    // A point may serve once in the whole set, on either side. The pair's two names are compared
    // with each other first, then each with both sides of every stored pair; the first clash shows
    // its message and ends the search.
    const CString& known = pair.m_KnownPoint.m_strName;
    const CString& measured = pair.m_MeasuredPoint.m_strName;
    if (SameName(known, measured)) {
        ShowMessage("Both grid point and GPS point have the same name", "网格点名和GPS点名相同");
        return FALSE;
    }
    struct Test {
        bool knownSide;     // the new pair's known name, else its measured name
        bool againstKnown;  // compared with the set's known names, else its measured names
        const char* english;
        const char* chinese;
    };
    // Each row is a full pass over the set, so when several names clash the row order decides
    // which message appears.
    static const Test tests[] = {
        {true, true, "Grid point has been used to calibration library", "网格点已经被用到校正库的网格组中"},
        {true, false, "Grid point has been used to calibration library", "网格点已经被用到校正库的GPS组中"},
        {false, false, "GPS point has been used to calibration library", "GPS点已经被用到校正库的GPS组中"},
        {false, true, "GPS point has been used to calibration library", "GPS点已经被用到校正库的网格组中"},
    };
    for (const Test& t : tests) {
        const CString& name = t.knownSide ? known : measured;
        for (int i = 0; i < GetCount(); ++i) {
            // The pair about to be replaced is left out, so its successor may keep one or both of
            // its names. Passing -1 skips nothing.
            if (i == skipPosition) continue;
            const CPointPair* other = GetAt(i);
            if (SameName(name, t.againstKnown ? other->m_KnownPoint.m_strName : other->m_MeasuredPoint.m_strName)) {
                ShowMessage(t.english, t.chinese);
                return FALSE;
            }
        }
    }
    return TRUE;
}

int CPointCheck::bAddOnePointPair(CPointPair& pair, int index) {
    if (!bNameTests(pair, -1)) return FALSE;
    // The list owns a heap copy, so the caller's pair stays independent of it. A refused pair
    // changes neither the list nor the index.
    m_PointPairs.Add(new CPointPair(pair));
    m_nIndex = index;
    return TRUE;
}

// Replaces the pair at position and does not shift the others, so the count stays the same. A
// position equal to the count is refused; new pairs are appended with bAddOnePointPair.
int CPointCheck::bInsertOnePointPair(int position, CPointPair& pair, int index) {
    if (position < 0 || position >= GetCount()) return FALSE;
    if (!bNameTests(pair, position)) return FALSE;
    delete GetAt(position);
    m_PointPairs.SetAt(position, new CPointPair(pair));
    m_nIndex = index;
    return TRUE;
}

int CPointCheck::bRemoveOnePointPair(int position) {
    if (position < 0 || position >= GetCount()) return FALSE;
    m_PointPairs.bRemoveAt(position);
    // Removing the last pair puts the set back into its empty state.
    if (GetCount() == 0) m_nIndex = -1;
    return TRUE;
}

void CPointCheck::vRemoveAllPointPair() {
    m_PointPairs.vRemoveAll();
    m_nIndex = -1;
}

// ------------------------------------------------------------------ checks

void CPointCheck::vSetCheckDatum(CDatum& system) {
    // The working system must project measured points without any earlier fit; otherwise the new
    // fit would describe just what the old one left over. The neutral plane transformation has
    // zero shifts and rotation and a scale of 1.
    m_WorkDatum = system;
    // With the seven-parameter set switched off, its stored values are zeroed as well, so no old
    // numbers linger in the working copy.
    if (system.m_uSevenPar == 0) m_WorkDatum.vSetSevenPar(0, 0, 0, 0, 0, 0, 0, 0);
    m_WorkDatum.vSetFourParamter1(0, 0, 0, 0, 0, 0, 1);
    m_WorkDatum.vClearNihePar();
    // The result system keeps the given plane and height fits until the matching check replaces or
    // clears them.
    m_Datum = system;
}

void CPointCheck::vSetCheckDatum(CDatumNew& system) {
    // Same preparation as the CDatum overload, on the members used by the New methods.
    m_WorkDatumNew = system;
    if (system.m_uSevenPar == 0) m_WorkDatumNew.vSetSevenPar(0, 0, 0, 0, 0, 0, 0, 0);
    m_WorkDatumNew.vSetFourParamter1(0, 0, 0, 0, 0, 0, 1);
    m_WorkDatumNew.vClearNihePar();
    m_DatumNew = system;
}

namespace {

// Three translations from the measured and the known points' WGS-84 earth-centred positions, taken
// under the working system that is in force.
bool SolveTranslations(const CPointCheck& set, CConvert& conv) {
    // Every pair takes part, whatever its use type; that type selects pairs for the horizontal and
    // vertical fits.
    conv.m_arrSpace.SetSize(set.GetCount());
    for (int i = 0; i < set.GetCount(); ++i) {
        const CPointPair* pair = set.GetAt(i);
        const XYZ source = pair->m_MeasuredPoint.m_Point.XYZ84Get();
        const XYZ target = pair->m_KnownPoint.m_Point.XYZ84Get();
        conv.m_arrSpace[i] = SPACE_PAIR{source.X, source.Y, source.Z, target.X, target.Y, target.Z};
    }
    return conv.CalThreeParameter() != 0;
}

}  // namespace

void CPointCheck::vTransformCheck() {
    // A seven-parameter set that came with the system is kept, and translations are solved just
    // for a system without one.
    if (m_Datum.m_uSevenPar != 0 || GetCount() == 0) return;
    // Set before the solver runs, so it records an attempt and not a success.
    m_bRun = 1;
    CSystemScope scope(m_WorkDatum.GetSystemParameters(1));
    CConvert conv;
    if (!SolveTranslations(*this, conv)) return;
    // Rotations and scale are zero because only three translations were solved. They go into the
    // working system too, since vHorizontalCheck projects measured points with it; running that
    // check first would fit the plane without them.
    m_Datum.vSetSevenPar(1, conv.m_dDX, conv.m_dDY, conv.m_dDZ, 0, 0, 0, 0);
    m_WorkDatum.vSetSevenPar(1, conv.m_dDX, conv.m_dDY, conv.m_dDZ, 0, 0, 0, 0);
}

void CPointCheck::vTransformCheckNew() {
    if (m_DatumNew.m_uSevenPar != 0 || GetCount() == 0) return;
    m_bRun = 1;
    // The new-style system is installed as an object, where the older path passes a parameter
    // structure.
    CSystemScope scope(m_WorkDatumNew);
    CConvert conv;
    if (!SolveTranslations(*this, conv)) return;
    m_DatumNew.vSetSevenPar(1, conv.m_dDX, conv.m_dDY, conv.m_dDZ, 0, 0, 0, 0);
    m_WorkDatumNew.vSetSevenPar(1, conv.m_dDX, conv.m_dDY, conv.m_dDZ, 0, 0, 0, 0);
}

namespace {

// The plane pairs of the horizontal fit: the known grid against the measured point projected with
// the working system. Returns whether the solver produced a transformation.
template <class System>
bool SolvePlane(const CPointCheck& set, System& working, CConvert& conv) {
    // The number of usable pairs is known only after filtering by use type, so they are gathered
    // here before the solver's array is sized.
    std::vector<PLANE_PAIR> pairs;
    for (int i = 0; i < set.GetCount(); ++i) {
        const CPointPair* pair = set.GetAt(i);
        if (!UsesHorizontal(pair->m_uUseType)) continue;
        const XYH target = pair->m_KnownPoint.m_Point.XYHGet();
        const XYH source = pair->m_MeasuredPoint.m_Point.XYHGetDefPar(working);
        // Measured is the source and known the target, so the fitted transformation carries
        // projected GPS positions onto the grid.
        pairs.push_back(PLANE_PAIR{source.x, source.y, target.x, target.y, 0, 0, 0, 0});
    }
    if (pairs.empty()) return false;
    conv.m_arrPlane.SetSize(static_cast<INT_PTR>(pairs.size()));
    for (size_t i = 0; i < pairs.size(); ++i) conv.m_arrPlane[static_cast<INT_PTR>(i)] = pairs[i];
    return conv.CalFourParameter() != 0;
}

}  // namespace

void CPointCheck::vHorizontalCheck() {
    m_bRun = 1;
    CConvert conv;
    // With no usable pair or a failed solve, the neutral transformation replaces any earlier fit.
    // The working system is not changed, so the check can be repeated without building on its own
    // result.
    if (SolvePlane(*this, m_WorkDatum, conv))
        m_Datum.vSetFourParamter1(1, conv.m_dOrgX, conv.m_dOrgY, conv.m_dShiftX, conv.m_dShiftY, conv.m_dRotate,
                                  conv.m_dScale);
    else
        m_Datum.vSetFourParamter1(0, 0, 0, 0, 0, 0, 1);
}

void CPointCheck::vHorizontalCheckNew() {
    m_bRun = 1;
    CConvert conv;
    // The same fit and fallback as vHorizontalCheck, with m_DatumNew as the target.
    if (SolvePlane(*this, m_WorkDatumNew, conv))
        m_DatumNew.vSetFourParamter1(1, conv.m_dOrgX, conv.m_dOrgY, conv.m_dShiftX, conv.m_dShiftY, conv.m_dRotate,
                                     conv.m_dScale);
    else
        m_DatumNew.vSetFourParamter1(0, 0, 0, 0, 0, 0, 1);
}

namespace {

// One pair's data for the height fit, kept so that it can be read before another system is
// installed.
struct VerticalInput {
    XYZ measured;  // WGS-84 earth-centred
    XYH known;     // local grid
};

std::vector<VerticalInput> VerticalPairs(const CPointCheck& set) {
    std::vector<VerticalInput> inputs;
    for (int i = 0; i < set.GetCount(); ++i) {
        const CPointPair* pair = set.GetAt(i);
        if (!UsesVertical(pair->m_uUseType)) continue;
        inputs.push_back({pair->m_MeasuredPoint.m_Point.XYZ84Get(), pair->m_KnownPoint.m_Point.XYHGet()});
    }
    return inputs;
}

// Height surface of the known heights over the heights the result system (in force) gives.
NIHE_DATA SolveHeights(const std::vector<VerticalInput>& inputs) {
    CConvert conv;
    conv.m_arrHeight.SetSize(static_cast<INT_PTR>(inputs.size()));
    for (size_t i = 0; i < inputs.size(); ++i) {
        // The position and height come from the measured point after all fits made so far, and the
        // known height is what the surface should reach there.
        const XYH grid = GridOfWgsXyz(inputs[i].measured);
        conv.m_arrHeight[static_cast<INT_PTR>(i)] = HEIGHT_POINT{grid.x, grid.y, grid.h, inputs[i].known.h};
    }
    conv.bCalnihe();
    return NIHE_DATA{conv.m_dA0, conv.m_dA1, conv.m_dA2, conv.m_dX0, conv.m_dY0};
}

}  // namespace

void CPointCheck::vVerticalCheck() {
    m_bRun = 1;
    // The points are read before the scope below installs the result system, so their getters run
    // under the caller's system.
    const std::vector<VerticalInput> inputs = VerticalPairs(*this);
    // An old surface has to go before the heights are computed, or they would already include its
    // correction. With no vertical pairs the system is left without a surface.
    m_Datum.vClearNihePar();
    if (inputs.empty()) return;
    // The result system already carries the plane fit, so the surface is solved at calibrated grid
    // positions; vHorizontalCheck therefore has to run first.
    CSystemScope scope(m_Datum.GetSystemParameters(1));
    m_Datum.vSetNihePar(SolveHeights(inputs));
}

void CPointCheck::vVerticalCheckNew() {
    m_bRun = 1;
    const std::vector<VerticalInput> inputs = VerticalPairs(*this);
    m_DatumNew.vClearNihePar();
    if (inputs.empty()) return;
    // The scope lasts until the end of the method, so all heights are computed under the cleared
    // new-style system.
    CSystemScope scope(m_DatumNew);
    const NIHE_DATA nihe = SolveHeights(inputs);
    m_DatumNew.vSetNihePar(nihe);
}

// ------------------------------------------------------------------ residuals

BOOL CPointCheck::bResidual(int position, bool newStyle, double& horizontal, double& vertical) {
    if (position < 0 || position >= GetCount()) return FALSE;
    const CPointPair* pair = GetAt(position);
    const XYH known = pair->m_KnownPoint.m_Point.XYHGet();
    XYH converted;
    {
        // The two styles need different constructor arguments, so the scope is created on the
        // heap; the enclosing block ends it and restores the caller's system as soon as the point
        // is converted.
        std::unique_ptr<CSystemScope> scope(newStyle ? new CSystemScope(m_DatumNew)
                                                     : new CSystemScope(m_Datum.GetSystemParameters(1)));
        converted = GridOfWgsXyz(pair->m_MeasuredPoint.m_Point.XYZ84Get());
    }
    // Known (100, 200, 50) against converted (100.03, 200.04, 50.02) gives 0.05 horizontally and
    // 0.02 vertically. With USE_HORIZONTAL the vertical value then becomes -1.
    horizontal = std::sqrt((known.x - converted.x) * (known.x - converted.x) +
                           (known.y - converted.y) * (known.y - converted.y));
    vertical = std::fabs(known.h - converted.h);
    const BYTE use = pair->m_uUseType;
    if (use == CPointPair::USE_NONE || use == CPointPair::USE_HORIZONTAL) vertical = -1.0;
    if (use == CPointPair::USE_NONE || use == CPointPair::USE_VERTICAL) horizontal = -1.0;
    return TRUE;
}

int CPointCheck::bCalError(int position, double& horizontal, double& vertical) {
    return bResidual(position, false, horizontal, vertical);
}

int CPointCheck::bCalErrorNew(int position, double& horizontal, double& vertical) {
    return bResidual(position, true, horizontal, vertical);
}

// ------------------------------------------------------------------ archive

void CPointCheck::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // Only the index and the pairs are stored, so the fitted systems have to be set or
        // computed again after loading.
        ar << m_nIndex;
        m_PointPairs.Serialize(ar);
        return;
    }
    // The array's own form, read here so that only calibration pairs enter the set, the pairs held
    // before are deleted, and a short archive leaves the set as it was.
    int index = 0;
    ar >> index;
    // Matches the count that the array's Serialize writes ahead of its elements.
    const DWORD_PTR count = ar.ReadCount();
    std::vector<std::unique_ptr<CPointPair>> loaded;
    for (DWORD_PTR i = 0; i < count; ++i) {
        // ReadObject throws for an object of another class, and the owning pointers then free what
        // was read so far.
        std::unique_ptr<CPointPair> pair(static_cast<CPointPair*>(ar.ReadObject(RUNTIME_CLASS(CPointPair))));
        // Null entries are dropped, so the set can end up smaller than the stored count.
        if (pair) loaded.push_back(std::move(pair));
    }
    // The old pairs go once the whole archive has been read, and each release hands a new pair to
    // the list.
    m_PointPairs.vRemoveAll();
    for (auto& pair : loaded) m_PointPairs.Add(pair.release());
    m_nIndex = index;
}

// ------------------------------------------------------------------ labelled report

void CPointCheck::vWriteFile(CStdioFileEx& file) const {
    LabelWriter w(file);
    w.Label("Calibration version:", "校正点的版本:");
    w.Value("%d", 1);
    w.Label("Calibration point index:", "校正点的索引:");
    w.Value("%d", m_nIndex);
    // An index of -1 ends the record with no count or pairs after it, and the reader stops at the
    // same place.
    if (m_nIndex == -1) return;
    w.Label("Calibration point number:", "校正点的组数:");
    w.Value("%d", GetCount());
    for (int i = 0; i < GetCount(); ++i) GetAt(i)->vWriteFile(file);
}

BOOL CPointCheck::bReadFile(CStdioFileEx& file) {
    LabelReader r(file);
    if (!r.Version()) return FALSE;
    int index = 0, count = 0;
    r.Skip();
    if (!r.Int(index)) return FALSE;
    if (index == -1) {
        m_nIndex = -1;
        return TRUE;
    }
    r.Skip();
    r.Int(count);
    m_nIndex = 0;
    m_PointPairs.vRemoveAll();
    // A count larger than the file holds ends with the file.
    for (int i = 0; i < count && !file.nfeof(); ++i) {
        auto pair = std::make_unique<CPointPair>();
        // A pair that fails to parse is freed and the loop goes on, so fewer pairs than announced
        // may be kept.
        if (pair->bReadFile(file)) m_PointPairs.Add(pair.release());
    }
    return TRUE;
}

// ------------------------------------------------------------------ residual table

int CPointCheck::bExportCheckFile(CString path, CDatum& system) {
    if (GetCount() == 0) return FALSE;
    CString ending = path.Right(4);
    ending.MakeUpper();
    // The test ignores letter case: "a.CSV" stays as it is, while "a.txt" becomes "a.txt.csv".
    if (ending != ".CSV") path += ".csv";
    // The given system replaces the stored result and stays after the export. It drives the
    // residuals of the older style; the new style reads m_DatumNew instead.
    m_Datum = system;

    const bool chinese = nGetLang() == 0;
    const bool newStyle = bGetUseNewDatum() != 0;
    // The text is built in memory as two tables, residuals first and then the coordinates behind
    // them. Columns end with a comma and a tab, and rows with a carriage return.
    std::string out;
    out += chinese ? "网格点名,\t" "GPS点名,\t" "水平残差,\t" "垂直残差,\t" "方法\r"
                   : "Grid,\tGPS,\tH.Resid,\tV.Resid,\tUse\r";
    for (int i = 0; i < GetCount(); ++i) {
        const CPointPair* pair = GetAt(i);
        // Preset to the marker that prints as a dash, so a residual that is not computed does not
        // appear as zero.
        double horizontal = -1.0, vertical = -1.0;
        if (newStyle)
            bCalErrorNew(i, horizontal, vertical);
        else
            bCalError(i, horizontal, vertical);
        Append(out, "%s,\t%s,\t%s,\t%s,\t%s\r", pair->m_KnownPoint.m_strName.GetString(),
               pair->m_MeasuredPoint.m_strName.GetString(), ResidualText(horizontal).c_str(),
               ResidualText(vertical).c_str(), UseText(pair->m_uUseType, chinese));
    }
    out += chinese ? "网格点名称,\tX,\tY,\tH,\tGPS点名称,\t纬度,\t经度,\t高程(WGS84)\r"
                   : "Grid,\tX,\tY,\tH,\tGPS,\tLatitude,\tLongitude,\tHeight(WGS84)\r";
    for (int i = 0; i < GetCount(); ++i) {
        const CPointPair* pair = GetAt(i);
        const XYH known = pair->m_KnownPoint.m_Point.XYHGet();
        // The second table shows each point in its own terms: the known one as grid coordinates,
        // the measured one as WGS-84 latitude, longitude and height, untouched by the fitted
        // system.
        const BLH wgs = pair->m_MeasuredPoint.m_Point.BLH84Get();
        Append(out, "%s,\t%.3f,\t%.3f,\t%.3f,\t%s,\t%s,\t%s,\t%.3f\r", pair->m_KnownPoint.m_strName.GetString(),
               known.x, known.y, known.h, pair->m_MeasuredPoint.m_strName.GetString(), AngleText(wgs.B).c_str(),
               AngleText(wgs.L).c_str(), wgs.H);
    }
    // Written whole through a temporary: a failed export leaves no half table behind.
    return platform::WriteFileAtomically(path, out) ? TRUE : FALSE;
}
