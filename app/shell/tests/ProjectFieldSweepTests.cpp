// The number and angle fields of the project pages swept through Project > Modify project, where
// their values are kept: every form typed into every field, a taken value read back from the
// project's parameters and from Modify project opened again, and the grid the program then gives a
// known WGS-84 position against PROJ (the ellipsoid, the projection and the datum shift) and
// against the plane transform and height fit written out here (FieldSweep.h;
// FIELD_SWEEP_REPORT=file writes the table).
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "FieldSweepAngles.h"
#include "ProjectCoordinates.h"
#include "TaskConvPage.h"
#include "TaskElevPage.h"
#include "TaskFramePage.h"
#include "TaskLocalPage.h"
#include "TaskProjPage.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <proj.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using testing_support::FieldKind;
using testing_support::SweptField;
using testing_support::SweepTarget;

constexpr double kPi = 3.14159265358979323846;
// Equals 180 * 3600 / pi. Install divides by it to turn a rotation in arc-seconds into the radians
// the datum record holds: 1.5 arc-seconds become about 7.27e-6.
constexpr double kArcSecondsPerRadian = 206264.80624709636;
// Grid coordinates: north within a meridian's length either side, east up to the zone-prefixed
// eastings of 3-degree zones (zone 120: 120 500 000 m).
constexpr double kNorth = 20000000, kEast = 130000000;

// A project's coordinate parameters as this test knows them, in the units the pages show.
struct Parameters {
    // The defaults serve twice: Install puts them in the project and With starts the expected
    // values from them. Both sides must begin from the same numbers, or a field that was not
    // touched would show up as a grid difference.
    double a = 6378245, rf = 298.3;
    double b0 = 30.5, l0 = 117.25, k0 = 0.9996, n0 = 0, e0 = 500000, height = 0;  // degrees, m
    // The rotations are in arc-seconds here although their page fields are swept in degrees; With
    // does the conversion.
    double dx = -15.415, dy = 154.412, dz = 82.3, rx = 0, ry = 0, rz = 0, ppm = 2.5;  // m, arc-seconds, ppm
    double x0 = 3377000, y0 = 500000, tx = 12.5, ty = -7.25, rotation = 0, k = 1.0000125;  // m, degrees
    // At (ex0, ey0) the height fit adds a0 alone. Away from it a1 acts per metre of north and a2
    // per metre of east, so 1000 m further north adds 12.5 mm.
    double ex0 = 3377000, ey0 = 500000, a1 = 12.5, a2 = -3.25, a0 = -2.125;  // m, ppm, m
};

// Degrees as a project record holds them, "D:M:S".
CString Colon(double degrees) {
    // Counts whole units of 1e-5 arc-second and rounds once, before the split, so the seconds can
    // never print as 60. 30.5 degrees give 10980000000 units, which print as 30:30:00.00000.
    const long long units = std::llround(std::fabs(degrees) * 3600.0 * 1e5);
    CString text;
    // 360000000 units make a degree and 6000000 a minute. The sign is printed separately because
    // the units come from the magnitude: -0.5 degrees has zero whole degrees, and an integer zero
    // could not carry the minus.
    text.Format("%s%lld:%02lld:%08.5f", degrees < 0 ? "-" : "", units / 360000000LL, units / 6000000LL % 60,
                static_cast<double>(units % 6000000LL) / 1e5);
    return text;
}

// The project the parameters describe, installed as Modify project installs one.
void Install(const Parameters& p) {
    // A reference to the global itself, so each assignment below changes the live project.
    CDatum& d = g_ProjectDatum;
    // Starts from a default record, so nothing an earlier value left in a member not assigned
    // below carries over.
    d = CDatum();
    d.m_dA = p.a;
    d.m_dF = p.rf;
    d.m_strB0 = d.m_strBm = Colon(p.b0);
    d.m_strL0 = Colon(p.l0);
    d.m_dM = p.k0;
    d.m_dN0 = p.n0;
    d.m_dE0 = p.e0;
    d.m_dMapHigh = p.height;
    // The datum shift, the plane transform (g_bFourParam) and the height fit (g_bElevFit) are all
    // set along with their values, since ExpectedGrid always applies all three steps.
    g_nDatumTransType = 2;
    d.m_dDx = p.dx;
    d.m_dDy = p.dy;
    d.m_dDz = p.dz;
    // The record keeps radians and a plain fraction where Parameters has arc-seconds and ppm: 2.5
    // ppm is stored as 0.0000025. Kept undoes these conversions.
    d.m_dEx = p.rx / kArcSecondsPerRadian;
    d.m_dEy = p.ry / kArcSecondsPerRadian;
    d.m_dEz = p.rz / kArcSecondsPerRadian;
    d.m_dK = p.ppm * 1e-6;
    g_bFourParam = 1;
    g_FourParam = FourParam{p.x0, p.y0, p.tx, p.ty, p.rotation * kPi / 180, p.k};
    g_bElevFit = 1;
    g_ElevFit = ElevFit{p.ex0, p.ey0, p.a1 * 1e-6, p.a2 * 1e-6, p.a0};
    // Has to come last: the system parameters are derived from the record, so calling it earlier
    // would pass on values not yet filled in.
    SetSystem(d.GetSystemParameters());
}

// The grid (north, east, height) of a WGS-84 position: PROJ's datum shift (the program's rotation
// convention is PROJ's coordinate frame) and transverse Mercator on the surface lifted by the
// projection height at the origin latitude, then the plane transform and the height fit.
bool ExpectedGrid(const Parameters& p, double lat, double lon, double h, double out[3]) {
    // e2 is the squared eccentricity from the flattening, 2f - f², about 0.0066934 for rf = 298.3.
    const double f = 1 / p.rf, e2 = 2 * f - f * f, s = std::sin(p.b0 * kPi / 180);
    // Scales the semi-major axis by 1 + height / R, where R = a * sqrt(1 - e2) / (1 - e2 * s²) is
    // the mean radius of curvature at the origin latitude. At latitude 30.5 a height of 125.75 m
    // lengthens the axis by about 125.96 m; a height of 0 leaves it unchanged.
    const double lifted = p.a + p.height * (1 - e2 * s * s) / std::sqrt(1 - e2);
    char definition[1024];
    // Only the tmerc step takes the lifted axis; the inverse cart step keeps p.a, so the height it
    // yields is measured from the project's own ellipsoid. In tmerc x is east and y is north,
    // hence e0 before n0 in the arguments. The helmert step takes its rotations in arc-seconds and
    // its scale in ppm, as Parameters holds them.
    std::snprintf(definition, sizeof definition,
                  "+proj=pipeline +step +proj=cart +ellps=WGS84 "
                  "+step +proj=helmert +x=%.6f +y=%.6f +z=%.6f +rx=%.9f +ry=%.9f +rz=%.9f +s=%.9f "
                  "+convention=coordinate_frame +step +inv +proj=cart +a=%.6f +rf=%.12f "
                  "+step +proj=tmerc +lat_0=%.12f +lon_0=%.12f +k_0=%.12f +x_0=%.6f +y_0=%.6f +a=%.6f +rf=%.12f",
                  p.dx, p.dy, p.dz, p.rx, p.ry, p.rz, p.ppm, p.a, p.rf, p.b0, p.l0, p.k0, p.e0, p.n0, lifted, p.rf);
    PJ_CONTEXT* context = proj_context_create();
    PJ* pj = proj_create(context, definition);
    if (!pj) {
        proj_context_destroy(context);
        return false;
    }
    // PROJ wants longitude first and both angles in radians. The result is a plain value, so it
    // stays usable after the operation and its context are destroyed.
    const PJ_COORD c = proj_trans(pj, PJ_FWD, proj_coord(lon * kPi / 180, lat * kPi / 180, h, 0));
    proj_destroy(pj);
    proj_context_destroy(context);
    double north = c.xyz.y, east = c.xyz.x, height = c.xyz.z;
    // Turns about (x0, y0), with a positive angle going from north towards east: at 90 degrees,
    // scale 1 and no shift, a point 10 m north of the origin lands 10 m east of it.
    const double r = p.rotation * kPi / 180, dn = north - p.x0, de = east - p.y0;
    north = p.x0 + p.tx + p.k * (std::cos(r) * dn - std::sin(r) * de);
    east = p.y0 + p.ty + p.k * (std::sin(r) * dn + std::cos(r) * de);
    // Uses north and east as the plane transform left them, so this line must stay below the two
    // above.
    height += p.a0 + p.a1 * 1e-6 * (north - p.ex0) + p.a2 * 1e-6 * (east - p.ey0);
    out[0] = north;
    out[1] = east;
    out[2] = height;
    // PROJ marks a failed transformation with infinite coordinates, and the arithmetic above may
    // turn these into NaN; the finite test catches both.
    return std::isfinite(north) && std::isfinite(east) && std::isfinite(height);
}

// Runs the real Modify project command on a document of its own, while the coordinate parameters
// live in program-wide globals. The members copy those globals when the fixture is constructed,
// before SetUp or any Install changes them, and TearDown writes them back so that later tests in
// the process see the earlier project.
class ProjectFieldSweepTest : public ::testing::Test {
protected:
    testing_support::TempDir m_dir;
    CDatum m_datum = g_ProjectDatum;
    int m_trans = g_nDatumTransType, m_four = g_bFourParam, m_elev = g_bElevFit;
    FourParam m_fourParam = g_FourParam;
    ElevFit m_elevFit = g_ElevFit;
    SYSTEM_PARAMETERS m_system = vGetCurSystem();
    CString m_ini = theApp.m_strIniFile;
    CBrelmontDoc m_doc;

    void SetUp() override {
        platform::EnsureUiRuntime();
        platform::SetProgramDir(m_dir.dir().c_str());
        theApp.m_strIniFile = m_dir.file("Quorvane.ini").c_str();
        m_doc.m_strProjectName = "Sweep";
        m_doc.m_strProjectDir = m_dir.dir().c_str();
    }
    void TearDown() override {
        g_ProjectDatum = m_datum;
        g_nDatumTransType = m_trans;
        g_bFourParam = m_four;
        g_bElevFit = m_elev;
        g_FourParam = m_fourParam;
        g_ElevFit = m_elevFit;
        // Reinstates the saved system itself; restoring the datum record above does not call
        // SetSystem.
        SetSystem(m_system);
        theApp.m_strIniFile = m_ini;
        platform::SetProgramDir(nullptr);
    }

    // Modify project on the page of the fields; OK when the sheet took what was typed.
    SweepTarget Page(const char* name, UINT templateId, int page) {
        // The functions stored here run after Page has returned, so the page number is captured by
        // value. The open function captures the fixture, so a target must not outlive its test.
        SweepTarget t;
        t.dialog = name;
        t.templateId = templateId;
        t.open = [this] {
            // The title serves as the signal for how the sheet closed: it is emptied first, and
            // one still empty after the command counts as a cancel. Without the emptying, a title
            // from an earlier run would pass for an OK.
            m_doc.m_strFileTitle.Empty();
            m_doc.OnModifyProject();
            return m_doc.m_strFileTitle.IsEmpty() ? IDCANCEL : IDOK;
        };
        t.host = [page](platform::test::DialogDriver& d) {
            auto* sheet = static_cast<CPropertySheet*>(d.Dialog());
            // The page is made active first so that GetActivePage returns the window that holds
            // the fields, not the sheet around them.
            sheet->SetActivePage(page);
            return sheet->GetActivePage();
        };
        // Puts every parameter back to its default, which With relies on: it expects just one
        // field to differ.
        t.reset = [] { Install(Parameters()); };
        t.reopens = true;
        t.stored = [](int id) { return Kept(id); };
        return t;
    }

    // What the project keeps for a field, in the field's unit.
    static std::optional<double> Kept(int id) {
        // Reads the live globals, so the answer is whatever the project holds at the moment of the
        // call.
        const CDatum& d = g_ProjectDatum;
        LATITUDE latitude;
        LONGITUDE longitude;
        const double degree = 180 / kPi;
        switch (id) {
        case CTaskFramePage::IDC_ELLIPSE_A: return d.m_dA;
        case CTaskFramePage::IDC_ELLIPSE_F: return d.m_dF;
        // The origin is kept as text, so it is parsed to radians and then turned into degrees. The
        // other angles are already numbers in radians.
        case CTaskProjPage::IDC_PROJ_B0: return latitude.dGet(d.m_strB0) * degree;
        case CTaskProjPage::IDC_PROJ_L0: return longitude.dGet(d.m_strL0) * degree;
        case CTaskProjPage::IDC_PROJ_SCALE: return d.m_dM;
        case CTaskProjPage::IDC_PROJ_N0: return d.m_dN0;
        case CTaskProjPage::IDC_PROJ_E0: return d.m_dE0;
        case CTaskProjPage::IDC_PROJ_HEIGHT: return d.m_dMapHigh;
        case CTaskConvPage::IDC_CONV_DX: return d.m_dDx;
        case CTaskConvPage::IDC_CONV_DY: return d.m_dDy;
        case CTaskConvPage::IDC_CONV_DZ: return d.m_dDz;
        case CTaskConvPage::IDC_CONV_EX: return d.m_dEx * degree;
        case CTaskConvPage::IDC_CONV_EY: return d.m_dEy * degree;
        case CTaskConvPage::IDC_CONV_EZ: return d.m_dEz * degree;
        case CTaskConvPage::IDC_CONV_K: return d.m_dK * 1e6;
        case CTaskLocalPage::IDC_LOCAL_ORGX: return g_FourParam.dX0;
        case CTaskLocalPage::IDC_LOCAL_ORGY: return g_FourParam.dY0;
        case CTaskLocalPage::IDC_LOCAL_TRANSX: return g_FourParam.dDx;
        case CTaskLocalPage::IDC_LOCAL_TRANSY: return g_FourParam.dDy;
        case CTaskLocalPage::IDC_LOCAL_ROTATION: return g_FourParam.dAngle * degree;
        case CTaskLocalPage::IDC_LOCAL_SCALE: return g_FourParam.dK;
        case CTaskElevPage::IDC_ELEV_X0: return g_ElevFit.dX0;
        case CTaskElevPage::IDC_ELEV_Y0: return g_ElevFit.dY0;
        case CTaskElevPage::IDC_ELEV_A1: return g_ElevFit.dA1 * 1e6;
        case CTaskElevPage::IDC_ELEV_A2: return g_ElevFit.dA2 * 1e6;
        case CTaskElevPage::IDC_ELEV_A0: return g_ElevFit.dA0;
        }
        // An id with no case above gives no value, which keeps it distinct from a stored zero.
        return std::nullopt;
    }

    // The parameters with the field's value in place of the project's.
    static Parameters With(int id, double v) {
        Parameters p;
        // Paired with ids by position: entry i of one belongs to entry i of the other. A new field
        // must be added at the same place in both.
        double* fields[] = {&p.a, &p.rf, &p.b0, &p.l0, &p.k0, &p.n0, &p.e0, &p.height, &p.dx, &p.dy, &p.dz,
                            &p.rx, &p.ry, &p.rz, &p.ppm, &p.x0, &p.y0, &p.tx, &p.ty, &p.rotation, &p.k,
                            &p.ex0, &p.ey0, &p.a1, &p.a2, &p.a0};
        const int ids[] = {CTaskFramePage::IDC_ELLIPSE_A,   CTaskFramePage::IDC_ELLIPSE_F,  CTaskProjPage::IDC_PROJ_B0,
                           CTaskProjPage::IDC_PROJ_L0,      CTaskProjPage::IDC_PROJ_SCALE,  CTaskProjPage::IDC_PROJ_N0,
                           CTaskProjPage::IDC_PROJ_E0,      CTaskProjPage::IDC_PROJ_HEIGHT, CTaskConvPage::IDC_CONV_DX,
                           CTaskConvPage::IDC_CONV_DY,      CTaskConvPage::IDC_CONV_DZ,     CTaskConvPage::IDC_CONV_EX,
                           CTaskConvPage::IDC_CONV_EY,      CTaskConvPage::IDC_CONV_EZ,     CTaskConvPage::IDC_CONV_K,
                           CTaskLocalPage::IDC_LOCAL_ORGX,  CTaskLocalPage::IDC_LOCAL_ORGY, CTaskLocalPage::IDC_LOCAL_TRANSX,
                           CTaskLocalPage::IDC_LOCAL_TRANSY, CTaskLocalPage::IDC_LOCAL_ROTATION,
                           CTaskLocalPage::IDC_LOCAL_SCALE, CTaskElevPage::IDC_ELEV_X0,     CTaskElevPage::IDC_ELEV_Y0,
                           CTaskElevPage::IDC_ELEV_A1,      CTaskElevPage::IDC_ELEV_A2,     CTaskElevPage::IDC_ELEV_A0};
        // The range test relies on the ids from IDC_CONV_EX to IDC_CONV_EZ being consecutive and
        // holding only the three rotations. Those go from degrees to arc-seconds, so 1.5 / 3600
        // becomes 1.5. An id not in the list leaves the defaults unchanged.
        for (size_t i = 0; i < std::size(ids); ++i)
            if (ids[i] == id) *fields[i] = id >= CTaskConvPage::IDC_CONV_EX && id <= CTaskConvPage::IDC_CONV_EZ ? v * 3600 : v;
        return p;
    }

    // The program's grid of a position near the central meridian against the expected one.
    static std::string CheckGrid(int id, double v) {
        // A datum rotation of a large angle is no small rotation: the linear forms part ways.
        if (id >= CTaskConvPage::IDC_CONV_EX && id <= CTaskConvPage::IDC_CONV_EZ && std::fabs(v) > 0.01) return "";
        const Parameters p = With(id, v);
        // The position follows the central meridian, 0.7 degrees east of it, so any swept
        // longitude keeps it within the zone. The remainder wraps the sum: a meridian of 180 gives
        // 180.7, which becomes -179.3.
        const double lat = 30.3, lon = std::remainder(p.l0 + 0.7, 360.0), h = 25.5;
        double expected[3];
        if (!ExpectedGrid(p, lat, lon, h, expected)) return "PROJ gives no grid";
        XYH grid;
        // Only the position is passed in; the projection and shifts come from the installed
        // project. The swept value must therefore still be installed when this runs.
        Wgs84ToGrid(BLH(lat * kPi / 180, lon * kPi / 180, h), &grid);
        const double got[3] = {grid.x, grid.y, grid.h};
        // Each axis may differ by 1 mm. The comparison is written as a negated "within", so a NaN
        // from the program counts as a difference instead of slipping through.
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(got[i] - expected[i]) <= 0.001)) {
                char text[160];
                std::snprintf(text, sizeof text, "grid %.4f %.4f %.4f, PROJ %.4f %.4f %.4f", got[0], got[1], got[2],
                              expected[0], expected[1], expected[2]);
                return text;
            }
        // An empty text means agreement, and also that the comparison was skipped for a large
        // datum rotation.
        return "";
    }
};

// Sweeps sheet pages 1 to 5, one target each. A field entry gives the id, the limits, an ordinary
// value, the kind and the reason for the limits, in the unit that Kept returns.
TEST_F(ProjectFieldSweepTest, ModifyProjectKeepsEveryValueTypedWithinItsLimitsAndTheGridFollowsIt) {
    const Parameters base;
    SweepTarget frame = Page("Coordinates system", CTaskFramePage::IDD, 1);
    frame.fields = {{CTaskFramePage::IDC_ELLIPSE_A, 6350000, 6400000, base.a, FieldKind::Real, false,
                     "Earth ellipsoids lie within 6376 and 6379 km"},
                    {CTaskFramePage::IDC_ELLIPSE_F, 290, 310, base.rf, FieldKind::Real, false,
                     "Earth ellipsoids' inverse flattenings lie within 293 and 301"}};
    frame.check = CheckGrid;

    SweepTarget proj = Page("Project (projection)", CTaskProjPage::IDD, 2);
    // North, east and height get ordinary values other than their defaults of 0, 500000 and 0, so
    // that a value which never reached the project would show in the grid.
    proj.fields = {{CTaskProjPage::IDC_PROJ_B0, -90, 90, base.b0, FieldKind::Latitude, false, "a latitude"},
                   {CTaskProjPage::IDC_PROJ_L0, -180, 180, base.l0, FieldKind::Longitude, false, "a longitude"},
                   {CTaskProjPage::IDC_PROJ_SCALE, 0.5, 1.5, base.k0, FieldKind::Real, false, "a projection's scale"},
                   {CTaskProjPage::IDC_PROJ_N0, -kNorth, kNorth, 10000000, FieldKind::Real, false, "grid north"},
                   {CTaskProjPage::IDC_PROJ_E0, -kEast, kEast, 39500000, FieldKind::Real, false, "grid east"},
                   {CTaskProjPage::IDC_PROJ_HEIGHT, -1000, 10000, 125.75, FieldKind::Real, false,
                    "below the lowest shore to above the highest lakes"}};
    proj.check = CheckGrid;

    SweepTarget conv = Page("Benchmark transformation", CTaskConvPage::IDD, 3);
    // The ordinary rotations are a few arc-seconds written in degrees, below the 0.01 degree bound
    // in CheckGrid, so they are compared with PROJ. Turns near the 360 degree limits are checked
    // only for being kept.
    conv.fields = {{CTaskConvPage::IDC_CONV_DX, -10000, 10000, base.dx, FieldKind::Real, false, "a datum shift"},
                   {CTaskConvPage::IDC_CONV_DY, -10000, 10000, base.dy, FieldKind::Real, false, "a datum shift"},
                   {CTaskConvPage::IDC_CONV_DZ, -10000, 10000, base.dz, FieldKind::Real, false, "a datum shift"},
                   {CTaskConvPage::IDC_CONV_EX, -360, 360, 1.5 / 3600, FieldKind::Turn, false, "a turn either way"},
                   {CTaskConvPage::IDC_CONV_EY, -360, 360, -2.25 / 3600, FieldKind::Turn, false, "a turn either way"},
                   {CTaskConvPage::IDC_CONV_EZ, -360, 360, 0.5 / 3600, FieldKind::Turn, false, "a turn either way"},
                   {CTaskConvPage::IDC_CONV_K, -1000, 1000, base.ppm, FieldKind::Real, false, "a datum's scale, ppm"}};
    conv.check = CheckGrid;

    SweepTarget local = Page("Horizontal difference", CTaskLocalPage::IDD, 4);
    // The shifts reach twice as far as the coordinates, because going from -20000000 to 20000000
    // takes 40000000. The rotation is compared at any size, as ExpectedGrid uses its full sine and
    // cosine.
    local.fields = {{CTaskLocalPage::IDC_LOCAL_ORGX, -kNorth, kNorth, base.x0, FieldKind::Real, false, "grid north"},
                    {CTaskLocalPage::IDC_LOCAL_ORGY, -kEast, kEast, base.y0, FieldKind::Real, false, "grid east"},
                    {CTaskLocalPage::IDC_LOCAL_TRANSX, -2 * kNorth, 2 * kNorth, base.tx, FieldKind::Real, false,
                     "from one grid north to another"},
                    {CTaskLocalPage::IDC_LOCAL_TRANSY, -2 * kEast, 2 * kEast, base.ty, FieldKind::Real, false,
                     "from one grid east to another"},
                    {CTaskLocalPage::IDC_LOCAL_ROTATION, -360, 360, -30.0 / 3600, FieldKind::Turn, false, "a turn either way"},
                    {CTaskLocalPage::IDC_LOCAL_SCALE, 0.5, 1.5, base.k, FieldKind::Real, false, "a grid's scale"}};
    local.check = CheckGrid;

    SweepTarget elev = Page("Vertical difference", CTaskElevPage::IDD, 5);
    // An origin at the far limit makes even a small slope count: with ey0 at -130000000 the point
    // lies some 130567000 m east of it, and -3.25 ppm lowers the height by about 424 m.
    elev.fields = {{CTaskElevPage::IDC_ELEV_X0, -kNorth, kNorth, base.ex0, FieldKind::Real, false, "grid north"},
                   {CTaskElevPage::IDC_ELEV_Y0, -kEast, kEast, base.ey0, FieldKind::Real, false, "grid east"},
                   {CTaskElevPage::IDC_ELEV_A1, -10000, 10000, base.a1, FieldKind::Real, false, "a slope of 1 %, ppm"},
                   {CTaskElevPage::IDC_ELEV_A2, -10000, 10000, base.a2, FieldKind::Real, false, "a slope of 1 %, ppm"},
                   {CTaskElevPage::IDC_ELEV_A0, -1000, 1000, base.a0, FieldKind::Real, false,
                    "from one height datum to another"}};
    elev.check = CheckGrid;

    for (const SweepTarget* t : {&frame, &proj, &conv, &local, &elev}) {
        // Names the page in any failure, since the same sweep code reports for all five.
        SCOPED_TRACE(t->dialog);
        testing_support::ExpectSweep(testing_support::SweepFields(*t));
    }
}

}  // namespace
