// Site calibration: the control-point file written and read back, the plane transform and the
// result texts, and the dialog driven through its list, its solve with recording solvers and Use.
#include "AngleFields.h"
#include "ControlPoints.h"
#include "CoordSysUiTest.h"
#include "PointCheckDlg.h"
#include "ProjectCoordinates.h"
#include "ResourceLibrary.h"
#include "ReviseResetDlg.h"

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace {

using platform::test::DialogDriver;
using D = CPointCheckDlg;

// Only the first six commas split, and whatever is left becomes the seventh field. So "P2,a,b"
// puts b last and leaves the fields between empty, a line without commas is all last field, and
// "g,h" stays together. Blanks and carriage returns are stripped from the last field alone: " n "
// keeps its blanks.
TEST(ControlPointFileTest, LinesSplitAtTheFirstSixCommas) {
    struct Case {
        const char* line;
        ControlPointRow row;
    } cases[] = {
        {"P1,30:00:00,114:00:00,10.5,100,200, 3.25 \r", {"P1", "30:00:00", "114:00:00", "10.5", "100", "200", "3.25"}},
        {"P2,a,b\t", {"P2", "a", "", "", "", "", "b"}},
        {"only", {"", "", "", "", "", "", "only"}},
        {"a,b,c,d,e,f,g,h ", {"a", "b", "c", "d", "e", "f", "g,h"}},
        {" n ,x,y,z,1,2,\t\r\r", {" n ", "x", "y", "z", "1", "2", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseControlPointLine(c.line), c.row) << c.line;
}

TEST(ControlPointFileTest, WrittenFileHasDoubleCarriageReturnsAndReadsBackIdentically) {
    testing_support::TempDir dir;
    const std::string path = dir.file("chkpt.dat");
    const std::vector<ControlPointRow> rows = {
        {"K1", "30°30′00.00000″", "114°15′30.50000″", "12.345", "3377000.123", "500123.456", "20.5"},
        {"K2", "0", "0", "0.000", "0.000000", "0.000000", "0.000"},
    };
    ASSERT_TRUE(SaveControlPointFile(path.c_str(), rows));
    const std::string bytes = testing_support::ReadBytes(path);
    // Cuts out the first line with its line feed. It ends in two carriage returns, which belong to
    // the format; the reader strips both from the last field, and so the rows come back equal.
    EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1),
              "K1,30°30′00.00000″,114°15′30.50000″,12.345,3377000.123,500123.456,20.5\r\r\n");
    EXPECT_EQ(LoadControlPointFile(path.c_str()), rows);

    // No rows keeps the earlier file; a missing file reads as no rows.
    EXPECT_TRUE(SaveControlPointFile(path.c_str(), {}));
    EXPECT_EQ(testing_support::ReadBytes(path), bytes);
    EXPECT_TRUE(LoadControlPointFile(dir.file("none.dat").c_str()).empty());
}

TEST(ControlPointCalcTest, PlaneFourParamsAndResultTexts) {
    const double kPi = 3.14159265358979323846;
    double x = 0, y = 0;
    // Origin (1000, 2000), shift (10, -5), 90 degrees, scale 2: (1100, 2000) -> (1010, 2195).
    PlaneFourParams(1100, 2000, &x, &y, {1000, 2000, 10, -5, kPi / 2, 2});
    // Step by step: the offset from the origin is (100, 0), scaled by 2 it is (200, 0), turned by
    // 90 degrees (0, 200). Adding origin and shift gives 1000 + 10 + 0 and 2000 - 5 + 200.
    EXPECT_NEAR(x, 1010, 1e-9);
    EXPECT_NEAR(y, 2195, 1e-9);
    // No shift, no angle and a scale of 1 must return the point itself, so these checks are exact,
    // while the rotated one above allows for rounding.
    PlaneFourParams(5, 6, &x, &y, {0, 0, 0, 0, 0, 1});
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 6);

    // The record holds origin north, origin east, constant, slope north, slope east, but the text
    // puts the constant last. Slopes are shown in millionths: 0.000012 appears as 12.000000.
    const VerticalRecord v = {100, 200, 1.5, 0.000012, -0.000003};
    EXPECT_EQ(VerticalResultText(v, TRUE),
              "Vert.adj:\r\nOrigin north:\t100.000000\r\nOrigin east:\t200.000000\r\nSlope north:\t12.000000\r\n"
              "Slope east:\t-3.000000\r\nConst.adj:\t1.500000\r\n");
    EXPECT_EQ(VerticalResultText(v, FALSE),
              "垂直平差:\r\n北原点:\t100.000000\r\n东原点:\t200.000000\r\n北斜坡:\t12.000000\r\n东斜坡:\t-3.000000\r\n"
              "常数:\t1.500000\r\n");
    // The rotation is stored in radians and shown as an angle: minus one and a half degrees reads
    // -1°30′. The scale has six decimals in the text, so 1.0000026 is rounded to 1.000003.
    const HorizontalRecord h = {1, 2, 3, 4, -(1.0 + 30.0 / 60) * kPi / 180, 1.0000026};
    const CString rotation = "-1°30′00.00000″";
    EXPECT_EQ(RadiansToFieldText(h[4]), rotation);
    EXPECT_EQ(HorizontalResultText(h, TRUE),
              CString("Hori.adj:\r\nOrigin north:\t1.000000\r\nOrigin east:\t2.000000\r\nTrans. north:\t3.000000\r\n"
                      "Trans.east:\t4.000000\r\nRotationA:\t") + rotation + "\r\nScale factor:\t1.000003\r\n");
    EXPECT_EQ(HorizontalResultText(h, FALSE),
              CString("水平平差:\r\n北原点:\t1.000000\r\n东原点:\t2.000000\r\n北平移:\t3.000000\r\n东平移:\t4.000000\r\n"
                      "旋转A:\t") + rotation + "\r\n尺度:\t1.000003\r\n");
}

// What the dialog handed to the solvers.
struct SolverCalls {
    int hCalls = 0, vCalls = 0;
    // Each call overwrites the arrays, so they hold the points of the last call only, while the
    // counters above add up.
    std::vector<double> hArgs[4], vArgs[4];
};

class PointCheckDlgTest : public CoordSysUiTest {
protected:
    void SetUp() override {
        CoordSysUiTest::SetUp();
        // The dialog opens its point file by a bare name, so each test works in its own directory.
        m_savedCwd = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.dir());
        // The datum, the adjustments and their switches are globals that Use writes. They are
        // saved here and put back in TearDown, or one test would change the next.
        m_savedDatum = g_ProjectDatum;
        m_savedType = g_nDatumTransType;
        m_savedFour = g_bFourParam;
        m_savedElev = g_bElevFit;
        m_savedFourValues = g_FourParam;
        m_savedElevValues = g_ElevFit;
        g_ProjectDatum = CDatum();
        g_ProjectDatum.m_dA = 6378245.0;
        g_ProjectDatum.m_dF = 298.3;
        g_ProjectDatum.m_strL0 = "114";
        g_ProjectDatum.m_dE0 = 500000.0;
        g_ProjectDatum.m_dDx = 15.8;
        g_ProjectDatum.m_dDy = -154.4;
        g_ProjectDatum.m_dDz = -82.3;
        g_nDatumTransType = 1;
        // An existing project plane transform and height fit that the solve must not apply.
        g_bFourParam = 1;
        g_FourParam = FourParam{0, 0, 500, -300, 0.01, 1.001};
        g_bElevFit = 1;
        g_ElevFit = ElevFit{0, 0, 0.001, 0.002, 7.0};
        // The system is derived from the datum, so it can be set only after the fields above are
        // filled. SetSystem returns the one it replaces, which TearDown needs.
        m_savedSystem = SetSystem(g_ProjectDatum.GetSystemParameters());
    }
    void TearDown() override {
        SetSystem(m_savedSystem);
        g_ProjectDatum = m_savedDatum;
        g_nDatumTransType = m_savedType;
        g_bFourParam = m_savedFour;
        g_bElevFit = m_savedElev;
        g_FourParam = m_savedFourValues;
        g_ElevFit = m_savedElevValues;
        // The working directory leaves the fixture's directory before the base class tears down.
        std::filesystem::current_path(m_savedCwd);
        CoordSysUiTest::TearDown();
    }
    // Solvers that record their inputs and answer with fixed records.
    void Attach(CPointCheckDlg& dlg, SolverCalls& calls) {
        // Both lambdas keep a reference to calls, so it must live as long as the dialog can solve.
        // The four input arrays hold n values each and are copied, since they belong to the
        // dialog.
        PointCheckSolvers s;
        s.hCheck = [&calls](LONG n, double* a, double* b, double* c, double* d, double* r) {
            ++calls.hCalls;
            double* in[] = {a, b, c, d};
            for (int i = 0; i < 4; ++i) calls.hArgs[i].assign(in[i], in[i] + n);
            // Six values in the order origin north, origin east, shift north, shift east, angle in
            // radians, scale. The caller's buffer must have room for all six.
            const double rec[] = {3300000, 500000, 12.5, -7.25, 0.0001, 0.99999};
            std::copy(rec, rec + 6, r);
        };
        s.vCheck = [&calls](LONG n, double* a, double* b, double* c, double* d, double* r) {
            ++calls.vCalls;
            double* in[] = {a, b, c, d};
            for (int i = 0; i < 4; ++i) calls.vArgs[i].assign(in[i], in[i] + n);
            // Five values: origin north and east, the constant, then the two slopes.
            const double rec[] = {3300000, 500000, -2.5, 0.000012, 0.000004};
            std::copy(rec, rec + 5, r);
        };
        dlg.SetSolvers(s);
    }
    // Works out, apart from the dialog, where a point should lie: the texts become angles, the
    // angles move from WGS 84 to the local datum, and the result is projected. It depends on the
    // datum and system installed by SetUp.
    static XYH Projected(const char* b, const char* l, double h) {
        BLH local;
        Wgs84ToLocalBlh(BLH(FieldTextToLatitude(FieldTextToColonForm(b)), FieldTextToLongitude(FieldTextToColonForm(l)), h),
                        &local);
        XYH grid;
        // This assignment is the projection: a geodetic position assigned to a grid position is
        // converted, not copied.
        grid = local;
        return grid;
    }
    // Three points that are not on one line, enough for either adjustment: B lies one minute north
    // and east of A, C half a minute north and two minutes east. Each reference height is 5 below
    // the ellipsoidal one.
    void WritePoints() {
        SaveControlPointFile("chkpt.dat", {
            {"A", "30°00′00.00000″", "114°00′00.00000″", "10.0", "3320000.0", "500100.0", "5.0"},
            {"B", "30°01′00.00000″", "114°01′00.00000″", "20.0", "3321850.0", "501700.0", "15.0"},
            {"C", "30°00′30.00000″", "114°02′00.00000″", "30.0", "3320900.0", "503300.0", "25.0"},
        });
    }

    std::filesystem::path m_savedCwd;
    CDatum m_savedDatum;
    int m_savedType = 0, m_savedFour = 0, m_savedElev = 0;
    FourParam m_savedFourValues;
    ElevFit m_savedElevValues;
    SYSTEM_PARAMETERS m_savedSystem;
};

TEST_F(PointCheckDlgTest, ListEditingAndCloseBoxSavesButUseDoesNot) {
    WritePoints();
    const std::string before = testing_support::ReadBytes("chkpt.dat");
    {
        CPointCheckDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            EXPECT_EQ(d.ListItems(D::IDC_POINT_LIST).size(), 3u);
            // Before anything is selected the fields show zeros and not the first row of the list.
            EXPECT_EQ(d.Text(D::IDC_WGS_H), "0.000");
            EXPECT_EQ(d.Text(D::IDC_REF_N), "0.000000");
            d.SelectListIndex(D::IDC_POINT_LIST, 1);
            EXPECT_EQ(d.Text(D::IDC_NAME), "B");
            EXPECT_EQ(d.Text(D::IDC_REF_E), "501700.0");
            d.SetText(D::IDC_NAME, "B2");
            d.Click(D::IDC_MODIFY);
            d.SetText(D::IDC_NAME, "D");
            d.Click(D::IDC_ADD);
            d.SelectListIndex(D::IDC_POINT_LIST, 0);
            d.Click(D::IDC_DELETE);
            d.Ok();  // Use: nothing solved, nothing saved
        });
        EXPECT_EQ(dlg.DoModal(), IDOK);
    }
    EXPECT_EQ(testing_support::ReadBytes("chkpt.dat"), before);
    EXPECT_EQ(g_FourParam.dDx, 500);  // the project's values are untouched

    {
        CPointCheckDlg dlg;
        // The same edits as before, now ended by the close box. The list goes from A, B, C to A,
        // B2, C, then D is appended, and deleting the first row leaves B2, C, D, the order
        // expected in the file.
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.SelectListIndex(D::IDC_POINT_LIST, 1);
            d.SetText(D::IDC_NAME, "B2");
            d.Click(D::IDC_MODIFY);
            d.SetText(D::IDC_NAME, "D");
            d.Click(D::IDC_ADD);
            d.SelectListIndex(D::IDC_POINT_LIST, 0);
            d.Click(D::IDC_DELETE);
            d.Cancel();
        });
        // The result is IDCANCEL although the list was saved, so a caller cannot tell from it that
        // the file is unchanged.
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    }
    const auto rows = LoadControlPointFile("chkpt.dat");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "B2");
    EXPECT_EQ(rows[1][0], "C");
    EXPECT_EQ(rows[2][0], "D");
    EXPECT_EQ(rows[2][5], "501700.0");  // the added row took the selected row's other fields

    // Clear asks; No keeps the rows, Yes empties the list, and closing then keeps the file.
    {
        CPointCheckDlg dlg;
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // Each answer is queued just before its click, because the question comes up inside
            // the click.
            platform::test::QueueMessageBoxAnswer(IDNO);
            d.Click(D::IDC_CLEAR);
            EXPECT_EQ(d.ListItems(D::IDC_POINT_LIST).size(), 3u);
            platform::test::QueueMessageBoxAnswer(IDYES);
            d.Click(D::IDC_CLEAR);
            EXPECT_TRUE(d.ListItems(D::IDC_POINT_LIST).empty());
            d.Cancel();
        });
        dlg.DoModal();
    }
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0], "Delete all data?");
    EXPECT_EQ(LoadControlPointFile("chkpt.dat").size(), 3u);
}

TEST_F(PointCheckDlgTest, SolveHandsProjectedPointsToTheSolversAndUseInstallsTheResults) {
    WritePoints();
    // The expected source position of the first point, worked out without the dialog.
    const XYH a = Projected("30°00′00.00000″", "114°00′00.00000″", 10.0);
    SolverCalls calls;
    CPointCheckDlg dlg;
    Attach(dlg, calls);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(D::IDC_SOLVE);  // neither box: no call, texts unchanged
        EXPECT_EQ(calls.hCalls + calls.vCalls, 0);
        EXPECT_EQ(d.Text(D::IDC_H_RESULT), "");

        // Vertical only: heights fitted on the projected points, untouched by any plane transform.
        d.Click(D::IDC_V_CHECK);
        EXPECT_TRUE(d.IsChecked(D::IDC_V_CHECK));
        d.Click(D::IDC_SOLVE);
        ASSERT_EQ(calls.vCalls, 1);
        EXPECT_EQ(calls.hCalls, 0);
        // The height solver gets the projected north, east and height, and as its fourth array the
        // reference heights. SetUp's own plane transform, with its shift of 500 and -300, must not
        // show up in them.
        EXPECT_NEAR(calls.vArgs[0][0], a.x, 1e-6);
        EXPECT_NEAR(calls.vArgs[1][0], a.y, 1e-6);
        EXPECT_NEAR(calls.vArgs[2][0], a.h, 1e-6);
        EXPECT_EQ(calls.vArgs[3], (std::vector<double>{5, 15, 25}));
        EXPECT_NE(d.Text(D::IDC_V_RESULT).Find("北斜坡:\t12.000000"), -1);
        EXPECT_NE(d.Text(D::IDC_H_RESULT).Find("尺度:\t0.000000"), -1);  // unsolved record shows zeros

        // Both: the plane solver gets target then source; heights fit on the moved points.
        d.Click(D::IDC_H_CHECK);
        d.Click(D::IDC_SOLVE);
        ASSERT_EQ(calls.hCalls, 1);
        EXPECT_EQ(calls.hArgs[0], (std::vector<double>{3320000, 3321850, 3320900}));
        EXPECT_EQ(calls.hArgs[1], (std::vector<double>{500100, 501700, 503300}));
        EXPECT_NEAR(calls.hArgs[2][0], a.x, 1e-6);
        EXPECT_NEAR(calls.hArgs[3][0], a.y, 1e-6);
        double mx = 0, my = 0;
        // The expected position applies the fixed record of the recording solver and not the
        // project's old transform. This shows that the plane result of the same solve is used
        // before the heights are fitted.
        PlaneFourParams(a.x, a.y, &mx, &my, {3300000, 500000, 12.5, -7.25, 0.0001, 0.99999});
        EXPECT_NEAR(calls.vArgs[0][0], mx, 1e-6);
        EXPECT_NEAR(calls.vArgs[1][0], my, 1e-6);
        EXPECT_NE(d.Text(D::IDC_H_RESULT).Find("东平移:\t-7.250000"), -1);
        // The recorded answers fit none of the points: Use asks first.
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_bFourParam, 1);
    // Use copies the records by position: values 2 and 3 become the shift, 4 the angle and 5 the
    // scale. In the height record value 2 is dA0, followed by the slopes dA1 and dA2.
    EXPECT_DOUBLE_EQ(g_FourParam.dX0, 3300000);
    EXPECT_DOUBLE_EQ(g_FourParam.dDy, -7.25);
    EXPECT_DOUBLE_EQ(g_FourParam.dAngle, 0.0001);
    EXPECT_DOUBLE_EQ(g_FourParam.dK, 0.99999);
    EXPECT_EQ(g_bElevFit, 1);
    EXPECT_DOUBLE_EQ(g_ElevFit.dA0, -2.5);
    EXPECT_DOUBLE_EQ(g_ElevFit.dA1, 0.000012);
    EXPECT_DOUBLE_EQ(g_ElevFit.dA2, 0.000004);
}

TEST_F(PointCheckDlgTest, UseInstallsOnlyAnAdjustmentTickedAtTheLastSolve) {
    WritePoints();
    // Switched off first, so a plane adjustment installed by mistake would show as 1. The shift of
    // 500 from SetUp serves the same purpose: it must still be there at the end.
    g_bFourParam = 0;
    SolverCalls calls;
    CPointCheckDlg dlg;
    Attach(dlg, calls);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(D::IDC_V_CHECK);
        d.Click(D::IDC_SOLVE);
        d.Click(D::IDC_H_CHECK);  // ticked after the solve
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(g_bFourParam, 0);
    EXPECT_DOUBLE_EQ(g_FourParam.dDx, 500);
    // The height adjustment was ticked when Solve ran, so its constant is installed in the same
    // Use that leaves the plane values alone.
    EXPECT_DOUBLE_EQ(g_ElevFit.dA0, -2.5);
}

TEST_F(PointCheckDlgTest, EnglishResultTextsAndTheResetDialogReadsItsValues) {
    theApp.m_nLanguage = 1;
    WritePoints();
    SolverCalls calls;
    {
        CPointCheckDlg dlg;
        Attach(dlg, calls);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.Click(D::IDC_H_CHECK);
            d.Click(D::IDC_SOLVE);
            // Ten characters take in the nine of the title and the carriage return after it, so
            // the title is followed by nothing else on its line.
            EXPECT_EQ(d.Text(D::IDC_H_RESULT).Left(10), "Hori.adj:\r");
            EXPECT_NE(d.Text(D::IDC_V_RESULT).Find("Const.adj:\t0.000000"), -1);
            platform::test::QueueMessageBoxAnswer(IDYES);
            d.Ok();
        });
        dlg.DoModal();
    }
    // The result texts follow this global setting, so it goes back to 0 before the next dialog
    // opens.
    theApp.m_nLanguage = 0;
    CReviseResetDlg reset;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.SetText(CReviseResetDlg::IDC_NAME, "R1");
        d.SetText(CReviseResetDlg::IDC_DH, "0.25");
        d.Click(CReviseResetDlg::IDC_RESET);
        d.Ok();
    });
    EXPECT_EQ(reset.DoModal(), IDOK);
    EXPECT_EQ(reset.m_strName, "R1");
    EXPECT_DOUBLE_EQ(reset.m_dDh, 0.25);
}

// Points no datum can place are refused where they are typed and where they are solved from;
// a fit from too few points or from points that coincide or lie on one line says why it cannot
// be trusted and leaves nothing for Use to install.
TEST_F(PointCheckDlgTest, ImpossiblePointsAreRefusedAndAnUntrustworthyFitSaysWhy) {
    // Both switches start at 0, so an adjustment installed from a refused solve would be seen.
    g_bFourParam = 0;
    g_bElevFit = 0;
    SolverCalls calls;
    {
        CPointCheckDlg dlg;
        Attach(dlg, calls);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            // The latitude is wrong and the longitude good, so the focus shows which of the two
            // was refused. The next attempt reverses the roles.
            d.SetText(D::IDC_WGS_B, "95");
            d.SetText(D::IDC_WGS_L, "-177");
            d.Click(D::IDC_ADD);
            EXPECT_EQ(CWnd::GetFocus(), d.Item(D::IDC_WGS_B));
            d.SetText(D::IDC_WGS_B, "-37.3");
            d.SetText(D::IDC_WGS_L, "400");
            d.Click(D::IDC_ADD);
            // Modify checks the fields as Add does: with the longitude empty it gives the message
            // even though no row is selected.
            d.SetText(D::IDC_WGS_L, "");
            d.Click(D::IDC_MODIFY);
            EXPECT_TRUE(d.ListItems(D::IDC_POINT_LIST).empty());
            // South and west, below the ellipsoid, a southern grid: taken.
            d.SetText(D::IDC_WGS_L, "-177.3015");
            d.SetText(D::IDC_WGS_H, "-12.5");
            d.SetText(D::IDC_REF_N, "5868000.125");
            d.SetText(D::IDC_REF_E, "-512.5");
            d.Click(D::IDC_ADD);
            EXPECT_EQ(d.ListItems(D::IDC_POINT_LIST).size(), 1u);
            d.Cancel();
        });
        dlg.DoModal();
    }
    // One message for each of the three attempts, in their order; the valid point added last
    // brings none.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"请输入一个介于 -90 和 90 之间的数。",
                                                    "请输入一个介于 -180 和 180 之间的数。", "请输入一个数。"}));
    const auto saved = LoadControlPointFile("chkpt.dat");
    ASSERT_EQ(saved.size(), 1u);
    // "-37.3" is degrees.minutes-seconds: a single digit after the point stands for tens of
    // minutes, so it is saved as 37 degrees 30 minutes and not as 37.3 degrees.
    EXPECT_EQ(saved[0][1], "-37°30′00.00000″");
    EXPECT_EQ(saved[0][2], "-177°30′15.00000″");

    const ControlPointRow good = {"A", "30°00′00.00000″", "114°00′00.00000″", "10.0", "3320000.0", "500100.0", "5.0"};
    // The message is compared only as a beginning, so a case may stop where measured figures
    // follow. The points on one line span two minutes of latitude, hence the 3695 metres. Two
    // equal points get the message about their number, so the count is checked before the
    // positions.
    struct Case {
        const char* name;
        std::vector<ControlPointRow> rows;
        int tick;  // the boxes ticked before Solve
        const char* message;
    } cases[] = {
        {"impossible point in the file",
         {good, {"B", "95°00′00.00000″", "114°00′00.00000″", "10.0", "3321850.0", "501700.0", "15.0"}},
         D::IDC_H_CHECK,
         "第 2 行“W.B”：请输入一个介于 -90 和 90 之间的数。"},
        {"text for a number in the file",
         {good, {"B", "30°01′00.00000″", "114°01′00.00000″", "abc", "3321850.0", "501700.0", "15.0"}},
         D::IDC_V_CHECK,
         "第 2 行“W.H”：请输入一个数。"},
        {"one point", {good}, D::IDC_H_CHECK,
         "水平平差需要至少 2 个控制点（现有 1 个）：一个点只能求出平移，求不出旋转和尺度。水平平差没有结果可用。"},
        {"two points for the height plane", {good, good}, D::IDC_V_CHECK,
         "垂直平差需要至少 3 个不在一条直线上的控制点（现有 2 个）。垂直平差没有结果可用。"},
        {"coincident points", {good, good, good}, D::IDC_H_CHECK,
         "水平平差无法求解：控制点的位置重合，方程组奇异。水平平差没有结果可用。"},
        {"points on one line",
         {good,
          {"B", "30°01′00.00000″", "114°00′00.00000″", "20.0", "3321850.0", "500100.0", "15.0"},
          {"C", "30°02′00.00000″", "114°00′00.00000″", "30.0", "3323700.0", "500100.0", "25.0"}},
         D::IDC_V_CHECK,
         "垂直平差无法确定：控制点几乎在一条直线上（沿直线 3695."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::test::Reset();
        SaveControlPointFile("chkpt.dat", c.rows);
        // The counters are set back in the same object that the solver lambdas refer to, so each
        // case counts from zero.
        calls = SolverCalls();
        CPointCheckDlg dlg;
        Attach(dlg, calls);
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            d.Click(c.tick);
            d.Click(D::IDC_SOLVE);
            d.Ok();  // Use
        });
        // Use still closes the dialog with IDOK when there is no result. It adds no message of its
        // own and installs nothing.
        EXPECT_EQ(dlg.DoModal(), IDOK);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].substr(0, std::string(c.message).size()), c.message);
        // The points are judged before any solver runs, so neither one is called in these cases.
        EXPECT_EQ(calls.hCalls + calls.vCalls, 0);
        EXPECT_EQ(g_bFourParam, 0);
        EXPECT_EQ(g_bElevFit, 0);
    }
    // In English.
    testing_support::ResourceLibrary english;
    // The English strings come from a resource library, so the messages need it loaded as well as
    // the language setting below. Without it the comparison would say nothing, hence the ASSERT.
    ASSERT_TRUE(english.Use());
    theApp.m_nLanguage = 1;
    platform::test::Reset();
    SaveControlPointFile("chkpt.dat", {good});
    CPointCheckDlg dlg;
    Attach(dlg, calls);
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        d.Click(D::IDC_H_CHECK);
        d.Click(D::IDC_SOLVE);
        d.Cancel();
    });
    dlg.DoModal();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].substr(0, 64), "The horizontal adjustment needs at least 2 control points (1 giv");

    // The recorded solvers' answers fit none of the points: warned about, asked about at Use,
    // the residual columns titled in English.
    platform::test::Reset();
    // Replaces the one-point file from the step before with three usable points, so that the solve
    // gets as far as the solver.
    WritePoints();
    CPointCheckDlg warned;
    Attach(warned, calls);
    std::vector<CString> headers;
    platform::test::QueueDialogScript([&](DialogDriver& d) {
        auto* list = static_cast<CListCtrl*>(d.Item(D::IDC_POINT_LIST));
        for (int column : {D::kHResidualColumn, D::kVResidualColumn}) {
            // The caller says through the mask that it wants the title and supplies the buffer
            // with its size. The text is copied into headers before the next column reuses that
            // buffer.
            LVCOLUMN info{};
            char text[32] = {};
            info.mask = LVCF_TEXT;
            info.pszText = text;
            info.cchTextMax = sizeof text;
            list->GetColumn(column, &info);
            headers.push_back(text);
        }
        d.Click(D::IDC_H_CHECK);
        d.Click(D::IDC_SOLVE);
        // With No the dialog stays open, so the script has to close it with Cancel afterwards.
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Ok();
        d.Cancel();
    });
    warned.DoModal();
    theApp.m_nLanguage = 0;
    EXPECT_EQ(headers, (std::vector<CString>{"H.Resid", "V.Resid"}));
    // The first message is the warning after Solve, the second the question at Use. Closing with
    // Cancel adds no third.
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[0].substr(0, 57), "The solved result is beyond what a site calibration meets");
    EXPECT_NE(Messages()[0].find("The horizontal residual of point \""), std::string::npos) << Messages()[0];
    EXPECT_EQ(Messages()[1].substr(0, 37), "The solved result has these warnings:");
}

}  // namespace
