// The calibration point set: pair list and its name tests, the site calibration recovering the
// parameters that made synthetic control points (old-style and new-style systems), residuals and
// their table, archive and labelled report.
#include "CurrentSystem.h"
#include "GaussDatum.h"
#include "GeodesyStateGuard.h"
#include "PointCheck.h"
#include "RecordTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace record_test;
using geodesy_test::Rad;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// The handler is a plain function pointer and can carry no object, so the messages it receives are
// collected in a global that SetUp empties.
std::vector<std::pair<std::string, std::string>> g_messages;
void Record(const char* text, const char* caption) { g_messages.emplace_back(text, caption); }

// Only names and use type are set; the points keep their default coordinates, which is enough for
// the name tests.
CPointPair Pair(const char* measured, const char* known, BYTE use) {
    CPointArray m, k;
    m.m_strName = measured;
    k.m_strName = known;
    return CPointPair(m, k, use);
}

// Redirects the library's check messages into g_messages for the length of one test. The previous
// handler is kept and put back, so Record does not stay installed for other tests.
class PointCheckTest : public geodesy_test::GeodesyStateTest {
protected:
    void SetUp() override {
        GeodesyStateTest::SetUp();
        g_messages.clear();
        m_previous = pSetCheckMessageHandler(&Record);
    }
    void TearDown() override {
        // Undone in the reverse order of SetUp: the handler first, then the state of the base
        // fixture.
        pSetCheckMessageHandler(m_previous);
        GeodesyStateTest::TearDown();
    }
    PFN_CHECK_MESSAGE m_previous = nullptr;
    TempDir dir;
};

TEST_F(PointCheckTest, NameTestsRefuseReusedNames) {
    CPointCheck set;
    EXPECT_EQ(set.m_nIndex, -1);
    CPointPair first = Pair("G1", "P1", 3);
    ASSERT_TRUE(set.bAddOnePointPair(first, 7));
    // m_nIndex holds the number given with the last accepted pair. Refused pairs leave it alone,
    // and it is -1 while the set is empty.
    EXPECT_EQ(set.m_nIndex, 7);
    EXPECT_TRUE(g_messages.empty());

    // Each row is tried against a set holding only G1/P1, where the measured name is the GPS point
    // and the known name the grid point. Names match regardless of case, and a new name is tested
    // against both roles: "p1" hits the known P1, "g1" as a known name hits the measured G1. The
    // first row clashes within itself.
    const struct {
        const char *measured, *known, *chinese, *english;
    } refusals[] = {
        {"same", "SAME", "网格点名和GPS点名相同", "Both grid point and GPS point have the same name"},
        {"G2", "p1", "网格点已经被用到校正库的网格组中", "Grid point has been used to calibration library"},
        {"G2", "g1", "网格点已经被用到校正库的GPS组中", "Grid point has been used to calibration library"},
        {"g1", "P2", "GPS点已经被用到校正库的GPS组中", "GPS point has been used to calibration library"},
        {"P1", "P2", "GPS点已经被用到校正库的网格组中", "GPS point has been used to calibration library"},
    };
    for (int lang : {0, 1}) {
        vSetLang(lang);
        for (const auto& r : refusals) {
            g_messages.clear();
            CPointPair p = Pair(r.measured, r.known, 3);
            EXPECT_FALSE(set.bAddOnePointPair(p, 9)) << r.measured << " " << r.known;
            // One refusal gives exactly one message, so the tests stop at the first clash they
            // find.
            ASSERT_EQ(g_messages.size(), 1u);
            EXPECT_EQ(g_messages[0].first, lang ? r.english : r.chinese);
            EXPECT_EQ(g_messages[0].second, lang ? "Prompt" : "提示");
        }
    }
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.m_nIndex, 7);

    // Replacing: the pair's own old names do not count; a refused replace keeps the old pair.
    CPointPair second = Pair("G2", "P2", 1);
    ASSERT_TRUE(set.bAddOnePointPair(second, 8));
    CPointPair renamed = Pair("G1", "P1x", 2);
    ASSERT_TRUE(set.bInsertOnePointPair(0, renamed, 4));
    EXPECT_STREQ(set.GetAt(0)->m_KnownPoint.m_strName, "P1x");
    EXPECT_STREQ(set.GetAt(1)->m_KnownPoint.m_strName, "P2");
    EXPECT_EQ(set.m_nIndex, 4);
    // "p2" clashes with P2 of the other pair, at index 1, and not with the pair being replaced.
    CPointPair clash = Pair("G3", "p2", 2);
    g_messages.clear();
    EXPECT_FALSE(set.bInsertOnePointPair(0, clash, 5));
    EXPECT_EQ(g_messages.size(), 1u);
    EXPECT_STREQ(set.GetAt(0)->m_KnownPoint.m_strName, "P1x");
    g_messages.clear();
    // The set holds two pairs, so -1 and 2 lie just outside the valid range 0 to 1. Such an index
    // fails without a message, unlike a name clash.
    for (int bad : {-1, 2}) {
        EXPECT_FALSE(set.bInsertOnePointPair(bad, clash, 5));
        EXPECT_FALSE(set.bRemoveOnePointPair(bad));
        double h, v;
        EXPECT_FALSE(set.bCalError(bad, h, v));
        EXPECT_FALSE(set.bCalErrorNew(bad, h, v));
    }
    EXPECT_TRUE(g_messages.empty());

    ASSERT_TRUE(set.bRemoveOnePointPair(0));
    // Removing a pair leaves the index alone as long as others remain; only removing the last one
    // sets it back to -1.
    EXPECT_EQ(set.m_nIndex, 4);
    ASSERT_TRUE(set.bRemoveOnePointPair(0));
    EXPECT_EQ(set.m_nIndex, -1);
}

// Synthetic control points: WGS-84 marks and their local coordinates made by a known system.
struct Truth {
    double dx = -12.5, dy = 130.25, dz = 50.75;
    // The angle is in radians (2e-4 is about 0.01146 degrees), and the scale stretches by 30
    // millionths, or 3 cm per kilometre.
    double x0 = 3376000, y0 = 525000, tx = 15.25, ty = -8.5, angle = 2e-4, scale = 1.00003;
    // In the order A0, A1, A2, X0, Y0, as Apply fills the same structure below.
    NIHE_DATA nihe{-3.2, 2e-5, -1e-5, 3375000, 524000};
};

CDatum OldSystem(const Truth& t, bool shift, bool plane, bool height) {
    CDatum d;
    d.m_dA = 6378245.0;
    // The old style takes the reciprocal flattening and the central meridian as text in degrees;
    // NewSystem passes the flattening itself and radians. Both must describe the same ellipsoid
    // and meridian.
    d.m_dF = 298.3;
    d.m_strL0 = "117";
    // Rotations and scale are zero, so the datum shift to be recovered is a pure translation.
    if (shift) d.vSetSevenPar(1, t.dx, t.dy, t.dz, 0, 0, 0, 0);
    if (plane) d.vSetFourParamter1(1, t.x0, t.y0, t.tx, t.ty, t.angle, t.scale);
    if (height) d.vSetNihePar(t.nihe);
    return d;
}

CDatumNew NewSystem(const Truth& t, bool shift, bool plane, bool height) {
    CDatumNew d;
    // Has to come before any use of m_pDatum: the static_cast below is not checked at run time and
    // relies on this kind having made a CGaussDatum.
    d.vSetNewDatum(13);
    d.m_pDatum->SetEllipse(6378245.0, 1 / 298.3);
    static_cast<CGaussDatum*>(d.m_pDatum)->Set_Gauss_Parameters(0, Rad(117), 500000, 0, 1);
    if (shift) d.vSetSevenPar(1, t.dx, t.dy, t.dz, 0, 0, 0, 0);
    if (plane) d.vSetFourParamter1(1, t.x0, t.y0, t.tx, t.ty, t.angle, t.scale);
    if (height) d.vSetNihePar(t.nihe);
    return d;
}

struct Mark {
    const char* name;
    double latDeg, lonDeg, h;
};
// The order counts: the export test addresses pairs by position and expects mark A in the first
// row.
const Mark kMarks[] = {{"A", 30.50, 117.20, 35.0}, {"B", 30.53, 117.26, 48.0}, {"C", 30.47, 117.31, 22.5},
                       {"D", 30.56, 117.18, 61.0}, {"E", 30.44, 117.24, 12.0}};

// The local grid of a WGS-84 mark through the system in force.
XYH LocalGrid(const Mark& m) {
    // XYHGet converts what BLH84Set stored using the system installed at that moment, so this must
    // be called while the truth system is in force.
    CGPSPoint p;
    p.BLH84Set(BLH(Rad(m.latDeg), Rad(m.lonDeg), m.h));
    return p.XYHGet();
}

// One calibration run through either family of operations.
class Calibration {
public:
    // The flag picks the old or new family of operations in every method below, so one test body
    // can cover both.
    explicit Calibration(bool newStyle) : m_new(newStyle) {}

    // Known points made by the truth system, one pair per mark with the given use type.
    void Fill(CPointCheck& set, const Truth& t, bool shift, bool plane, bool height, BYTE use = 3) {
        std::vector<XYH> grids;
        {
            // Lives in this inner block because the library is handed its address;
            // ResetLibraryState runs before the block ends, so no pointer to a dead object stays
            // installed.
            CDatumNew sysNew = NewSystem(t, shift, plane, height);
            if (m_new) {
                pSetNewDatum(&sysNew);
                vSetUseNewDatum(1);
            } else {
                SetSystem(OldSystem(t, shift, plane, height).GetSystemParameters(1));
            }
            for (const Mark& m : kMarks) grids.push_back(LocalGrid(m));
            geodesy_test::ResetLibraryState();
        }
        for (size_t i = 0; i < grids.size(); ++i) {
            // Built after the reset, so the known points carry only grid numbers and the
            // calibration gets no help from the truth system.
            CGPSPoint measured, known;
            measured.BLH84Set(BLH(Rad(kMarks[i].latDeg), Rad(kMarks[i].lonDeg), kMarks[i].h));
            known.XYHSet(grids[i]);
            // The prefixes G and K keep the two names of a pair apart; equal names would be
            // refused by bAddOnePointPair.
            CPointPair pair(CPointArray(measured, 7, CString("G") + kMarks[i].name, ""),
                            CPointArray(known, 7, CString("K") + kMarks[i].name, ""), use);
            ASSERT_TRUE(set.bAddOnePointPair(pair, static_cast<int>(i)));
        }
    }
    void SetCheckDatum(CPointCheck& set, const Truth& t, bool shift) {
        // The prepared system never contains the plane or height parameters, since those are for
        // the calibration to find. The shift is given only where the test does not want it
        // estimated.
        if (m_new) {
            CDatumNew d = NewSystem(t, shift, false, false);
            set.vSetCheckDatum(d);
        } else {
            CDatum d = OldSystem(t, shift, false, false);
            set.vSetCheckDatum(d);
        }
    }
    void Transform(CPointCheck& s) { m_new ? s.vTransformCheckNew() : s.vTransformCheck(); }
    void Horizontal(CPointCheck& s) { m_new ? s.vHorizontalCheckNew() : s.vHorizontalCheck(); }
    void Vertical(CPointCheck& s) { m_new ? s.vVerticalCheckNew() : s.vVerticalCheck(); }
    int Residual(CPointCheck& s, int i, double& h, double& v) {
        return m_new ? s.bCalErrorNew(i, h, v) : s.bCalError(i, h, v);
    }
    // Result parameters: shift mode and translations, plane, height surface.
    BYTE Mode(const CPointCheck& s) const { return m_new ? s.m_DatumNew.m_uSevenPar : s.m_Datum.m_uSevenPar; }
    XYZ Translation(const CPointCheck& s) const {
        return m_new ? XYZ(s.m_DatumNew.m_dDx, s.m_DatumNew.m_dDy, s.m_DatumNew.m_dDz)
                     : XYZ(s.m_Datum.m_dDx, s.m_Datum.m_dDy, s.m_Datum.m_dDz);
    }
    // The result keeps its rotation in degrees, although vSetFourParamter1 takes radians.
    double RotationDeg(const CPointCheck& s) const { return m_new ? s.m_DatumNew.m_dCa : s.m_Datum.m_dCa; }
    double Scale(const CPointCheck& s) const { return m_new ? s.m_DatumNew.m_dCk : s.m_Datum.m_dCk; }
    // The plane transformation and height surface of the result, evaluated like the library does.
    XYH Apply(const CPointCheck& s, double x, double y) const {
        // An old-style result is copied into a CDatumNew, so both styles are evaluated by the same
        // vXY2XY1 and XY2H and can be compared with one truth.
        CDatumNew plane;
        if (m_new) {
            plane = s.m_DatumNew;
        } else {
            // The factor turns the stored degrees back into the radians this call expects.
            plane.vSetFourParamter1(s.m_Datum.m_bHorAdj, s.m_Datum.m_dOrgx, s.m_Datum.m_dOrgy, s.m_Datum.m_dTransx,
                                    s.m_Datum.m_dTransy, s.m_Datum.m_dCa * 0.017453292519943295, s.m_Datum.m_dCk);
            // Without a height adjustment the surface of the fresh CDatumNew stays as constructed.
            if (s.m_Datum.m_bVerAdj)
                plane.vSetNihePar({s.m_Datum.m_dA0, s.m_Datum.m_dA1, s.m_Datum.m_dA2, s.m_Datum.m_dX0,
                                   s.m_Datum.m_dY0});
        }
        XYH out;
        plane.vXY2XY1(x, y, &out.x, &out.y, 1);
        // The height surface is evaluated at the transformed position, not at the input x and y,
        // so this must follow the plane step.
        out.h = plane.XY2H(out.x, out.y);
        return out;
    }

private:
    bool m_new;
};

// Each TEST_P runs twice, with false for the old style and true for the new.
class CalibrationTest : public PointCheckTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CalibrationTest, DatumShiftIsRecovered) {
    Calibration cal(GetParam());
    const Truth t;
    CPointCheck set;
    cal.Fill(set, t, true, false, false);
    // Points made with a shift meet a system without one, so the whole translation is left for
    // Transform to find.
    cal.SetCheckDatum(set, t, false);
    EXPECT_EQ(set.m_bRun, 0);
    cal.Transform(set);
    EXPECT_EQ(set.m_bRun, 1);
    EXPECT_EQ(cal.Mode(set), 1);
    const XYZ d = cal.Translation(set);
    EXPECT_NEAR(d.X, t.dx, 2e-3);
    EXPECT_NEAR(d.Y, t.dy, 2e-3);
    EXPECT_NEAR(d.Z, t.dz, 2e-3);

    // Once the result has a shift, a second run does nothing until the set is prepared again.
    if (GetParam())
        set.m_DatumNew.m_dDx = 99;
    else
        set.m_Datum.m_dDx = 99;
    // 99 serves as a marker: had the second run estimated again, it would be replaced by about
    // -12.5.
    cal.Transform(set);
    EXPECT_EQ(cal.Translation(set).X, 99);

    // The library-wide state is back as it was.
    EXPECT_EQ(fGetDA(), -1.0);
    EXPECT_EQ(nGetWorkMode(), 0);
    // The call returns the system installed before it, so a null result shows that the calibration
    // left none behind.
    EXPECT_EQ(pSetNewDatum(nullptr), nullptr);
}

TEST_P(CalibrationTest, PlaneAndHeightAreRecoveredAndResidualsVanish) {
    Calibration cal(GetParam());
    const Truth t;
    CPointCheck set;
    cal.Fill(set, t, true, true, true);
    cal.SetCheckDatum(set, t, true);
    cal.Transform(set);  // the prepared system already has the shift: nothing to do
    // Exact equality tells the untouched input from a fresh estimate, which would only come close.
    EXPECT_EQ(cal.Translation(set).X, t.dx);
    cal.Horizontal(set);
    cal.Vertical(set);

    EXPECT_NEAR(cal.RotationDeg(set), t.angle * 57.29577951308232, 1e-9);
    EXPECT_NEAR(cal.Scale(set), t.scale, 1e-9);
    CDatumNew truth = NewSystem(t, true, true, true);
    // Translations depend on the pivot chosen, so a result may differ from the truth in its
    // numbers and still be the same transformation. That is why outputs are compared at four
    // positions instead of the parameters.
    for (double x : {3370000.0, 3385000.0}) {
        for (double y : {515000.0, 532000.0}) {
            const XYH got = cal.Apply(set, x, y);
            XYH expected;
            truth.vXY2XY1(x, y, &expected.x, &expected.y, 1);
            expected.h = truth.XY2H(expected.x, expected.y);
            EXPECT_NEAR(got.x, expected.x, 1e-4);
            EXPECT_NEAR(got.y, expected.y, 1e-4);
            EXPECT_NEAR(got.h, expected.h, 1e-4);
        }
    }
    for (int i = 0; i < set.GetCount(); ++i) {
        double h = -5, v = -5;
        ASSERT_TRUE(cal.Residual(set, i, h, v));
        EXPECT_LT(h, 1e-4) << i;
        EXPECT_LT(v, 1e-4) << i;
    }
}

TEST_P(CalibrationTest, ChecksWithoutUsablePairs) {
    Calibration cal(GetParam());
    const Truth t;
    CPointCheck set;
    // With USE_NONE on every pair, neither fit has anything to work from.
    cal.Fill(set, t, true, true, true, CPointPair::USE_NONE);
    cal.SetCheckDatum(set, t, true);
    if (GetParam()) {
        // Deliberately odd values, so that the checks below prove the two runs reset them to no
        // rotation, unit scale and zero height instead of leaving them as found.
        set.m_DatumNew.vSetFourParamter1(1, 1, 2, 3, 4, 0.5, 2);
        set.m_DatumNew.vSetNihePar({1, 2, 3, 4, 5});
    } else {
        set.m_Datum.vSetFourParamter1(1, 1, 2, 3, 4, 0.5, 2);
        set.m_Datum.vSetNihePar({1, 2, 3, 4, 5});
    }
    cal.Horizontal(set);
    cal.Vertical(set);
    EXPECT_EQ(cal.RotationDeg(set), 0.0);
    EXPECT_EQ(cal.Scale(set), 1.0);
    const XYH identity = cal.Apply(set, 100, 200);
    EXPECT_EQ(identity.x, 100);
    EXPECT_EQ(identity.h, 0);
    double h, v;
    ASSERT_TRUE(cal.Residual(set, 0, h, v));
    // The call itself succeeds for a USE_NONE pair; -1, which no real distance can be, says there
    // is no residual.
    EXPECT_EQ(h, -1.0);
    EXPECT_EQ(v, -1.0);
}

INSTANTIATE_TEST_SUITE_P(OldAndNewStyle, CalibrationTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "NewStyle" : "OldStyle"; });

// Splits at carriage returns, the only line ends in the exported table. The last return adds no
// empty line, so the count of lines equals the count of rows.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line, '\r')) lines.push_back(line);
    return lines;
}

TEST_F(PointCheckTest, ExportedResidualTable) {
    const Truth t;
    Calibration cal(false);
    CPointCheck set;
    cal.Fill(set, t, true, true, true);
    CDatum base = OldSystem(t, true, false, false);
    set.vSetCheckDatum(base);
    set.vHorizontalCheck();
    set.vVerticalCheck();
    // Taken before the pairs are altered, so it remains the fit of the five exact pairs and the
    // changes below show up only in the table.
    CDatum result = set.m_Datum;

    // A vertical-only pair, and a pair outside both fits whose known point is 0.1 m off.
    set.GetAt(1)->m_uUseType = CPointPair::USE_VERTICAL;
    // A copy of the fifth pair, renamed because the set would refuse its names a second time.
    CPointPair off = *set.GetAt(4);
    off.m_MeasuredPoint.m_strName = "GX";
    off.m_KnownPoint.m_strName = "KX";
    const XYH g = off.m_KnownPoint.m_Point.XYHGet();
    off.m_KnownPoint.m_Point.XYHSet(XYH(g.x + 0.1, g.y, g.h));
    // This use type prints as "None", yet its residuals are still worked out: the 0.1 added to x
    // appears as 0.100 while the height stays at 0.000.
    off.m_uUseType = 5;
    ASSERT_TRUE(set.bAddOnePointPair(off, 5));

    vSetLang(1);
    ASSERT_TRUE(set.bExportCheckFile(CString(dir.file("calib.txt").c_str()), result));
    // The ending is appended to a name with another extension, not put in its place.
    const std::string text = ReadBytes(dir.file("calib.txt.csv"));
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const std::vector<std::string> lines = Lines(text);
    // Two headers plus six rows each: five marks and the added pair, listed once with residuals
    // and once with coordinates.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Grid,\tGPS,\tH.Resid,\tV.Resid,\tUse");
    EXPECT_EQ(lines[1], "KA,\tGA,\t0.000,\t0.000,\tHorizontal&Vertical");
    // The escaped bytes are a long dash in UTF-8, shown because a vertical-only pair has no
    // horizontal residual.
    EXPECT_EQ(lines[2], "KB,\tGB,\t \xE2\x80\x94,\t0.000,\tVertical");
    EXPECT_EQ(lines[6], "KX,\tGX,\t0.100,\t0.000,\tNone");
    EXPECT_EQ(lines[7], "Grid,\tX,\tY,\tH,\tGPS,\tLatitude,\tLongitude,\tHeight(WGS84)");
    // Same order as the residual rows; the WGS-84 angles as degrees:minutes:seconds ("%02.5f").
    CString row;
    // Mark A at 30.50 and 117.20 degrees becomes 30:30 and 117:12, as 0.5 and 0.2 of a degree are
    // 30 and 12 minutes.
    row.Format("KA,\t%.3f,\t%.3f,\t%.3f,\tGA,\t30:30:0.00000,\t117:12:0.00000,\t35.000",
               set.GetAt(0)->m_KnownPoint.m_Point.m_dCoord[0], set.GetAt(0)->m_KnownPoint.m_Point.m_dCoord[1],
               set.GetAt(0)->m_KnownPoint.m_Point.m_dCoord[2]);
    EXPECT_EQ(lines[8], row.str());
    EXPECT_EQ(lines[13].substr(0, 4), "KX,\t");

    // Chinese headers; a ".csv" ending in any case is kept; an empty set or a bad folder fails.
    vSetLang(0);
    ASSERT_TRUE(set.bExportCheckFile(CString(dir.file("CALIB.Csv").c_str()), result));
    const std::vector<std::string> zh = Lines(ReadBytes(dir.file("CALIB.Csv")));
    EXPECT_EQ(zh[0], "网格点名,\tGPS点名,\t水平残差,\t垂直残差,\t方法");
    // Six bytes are the two closing characters, three bytes each in UTF-8.
    EXPECT_EQ(zh[2].substr(zh[2].size() - 6), "垂直");
    EXPECT_EQ(zh[7], "网格点名称,\tX,\tY,\tH,\tGPS点名称,\t纬度,\t经度,\t高程(WGS84)");
    EXPECT_FALSE(set.bExportCheckFile(CString(dir.file("missing/x.csv").c_str()), result));
    CPointCheck empty;
    EXPECT_FALSE(empty.bExportCheckFile(CString(dir.file("e.csv").c_str()), result));
    EXPECT_FALSE(testing_support::ReadBytes(dir.file("e.csv")).size());
}

TEST_F(PointCheckTest, ReportAndArchiveRoundTrips) {
    CPointCheck set;
    for (int i = 0; i < 3; ++i) {
        CPointPair p = Pair(("G" + std::to_string(i)).c_str(), ("K" + std::to_string(i)).c_str(), BYTE(i + 1));
        p.m_KnownPoint.m_Point.XYHSet(XYH(1000.0 + i, 2000.0, 3.0));
        ASSERT_TRUE(set.bAddOnePointPair(p, 10 + i));
    }
    const std::string path = dir.file("report.txt");
    WriteReport(path, [&](CStdioFileEx& f) { set.vWriteFile(f); });
    // Finding the text at position 0 means the report starts with it. The index is 12, the number
    // given with the third pair.
    EXPECT_EQ(ReadBytes(path).find("校正点的版本:\r\n1\r\n校正点的索引:\r\n12\r\n校正点的组数:\r\n3\r\n"), 0u);

    CPointCheck back;
    // Already present before reading, so the count of 3 below shows that a report replaces the
    // pairs and does not append to them.
    CPointPair old = Pair("old", "OLD", 3);
    back.bAddOnePointPair(old, 1);
    ASSERT_TRUE(back.bReadFile(*OpenReport(path)));
    // Reading a report leaves 0 here although the file says 12; loading from an archive further
    // down does restore 12.
    EXPECT_EQ(back.m_nIndex, 0);
    ASSERT_EQ(back.GetCount(), 3);
    EXPECT_STREQ(back.GetAt(2)->m_KnownPoint.m_strName, "K2");
    EXPECT_EQ(back.GetAt(2)->m_uUseType, 3);
    EXPECT_EQ(back.GetAt(1)->m_KnownPoint.m_Point.m_dCoord[0], 1001.0);

    // An emptied set writes only its version and index, and reading that keeps the reader's pairs.
    CPointCheck emptied;
    CPointPair one = Pair("a", "b", 3);
    emptied.bAddOnePointPair(one, 3);
    emptied.bRemoveOnePointPair(0);
    WriteReport(path, [&](CStdioFileEx& f) { emptied.vWriteFile(f); });
    EXPECT_EQ(ReadBytes(path), "校正点的版本:\r\n1\r\n校正点的索引:\r\n-1\r\n");
    ASSERT_TRUE(back.bReadFile(*OpenReport(path)));
    EXPECT_EQ(back.m_nIndex, -1);
    EXPECT_EQ(back.GetCount(), 3);
    // Any version other than the 1 written above is exercised here by 2, and makes the read fail.
    WriteBytes(path, "Calibration version:\r\n2\r\n");
    EXPECT_FALSE(back.bReadFile(*OpenReport(path)));
    // A count beyond what the file holds ends with the file.
    WriteBytes(path, "v\r\n1\r\ni\r\n0\r\nn\r\n2000000000\r\n");
    // The short labels "v", "i" and "n" are accepted, so values are found by their position and
    // not by the label text. The huge count still gives a successful read with no pairs.
    ASSERT_TRUE(back.bReadFile(*OpenReport(path)));
    EXPECT_EQ(back.GetCount(), 0);

    // Archive: index, then the pairs as the object array writes them.
    const std::string bytes = ArchiveOf(&set, dir.file("set.bin"));
    // The 23 bytes are 17 of class header (three 2-byte fields and the 11-letter name), 4 of index
    // and 2 of pair count.
    EXPECT_EQ(bytes.substr(0, 23), Bytes().newClass("CPointCheck", 1).i32(12).u16(3).s);
    // The loaded object belongs to the caller, so the unique_ptr deletes it.
    std::unique_ptr<CPointCheck> loaded(LoadArchive<CPointCheck>(bytes, dir.file("set2.bin")));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_nIndex, 12);
    ASSERT_EQ(loaded->GetCount(), 3);
    EXPECT_STREQ(loaded->GetAt(0)->m_MeasuredPoint.m_strName, "G0");
    EXPECT_EQ(loaded->GetAt(1)->m_uUseType, 2);

    // An element of another class is refused and leaves the set as it was.
    std::string foreign = Bytes().newClass("CPointCheck", 1).i32(1).u16(1).s;
    foreign += Bytes().newClass("CAntType", 1).str("A").u8(0).f32(1).f32(0).f32(0).f32(0).s;
    WriteBytes(dir.file("bad.bin"), foreign);
    CFile file(dir.file("bad.bin").c_str(), CFile::modeRead | CFile::typeBinary);
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(set.Serialize(ar), CArchiveException);
    EXPECT_EQ(set.GetCount(), 3);
    EXPECT_EQ(set.m_nIndex, 12);
}

}  // namespace
