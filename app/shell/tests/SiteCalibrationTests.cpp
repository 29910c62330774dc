// Tool > Adjustment of control points in the running program, with the receiver control's own
// solvers: control points made exactly consistent with PROJ, typed into the dialog. A geometry
// that cannot carry a height plane is refused with its reason, an absurd result (a slip in the
// reference grid) is shown with its numbers and asked about before Use, and a good set solves
// without a word; what Use installs is read back through the coordinate calculator against PROJ
// and, for the plane fit, against a least-squares fit of its own.
#include "ProjectGridTestSupport.h"

#include "PointCheckDlg.h"

#include <array>
#include <vector>

namespace {

using platform::test::DialogDriver;
using D = CPointCheckDlg;
using grid_test::ProjZone;

constexpr double kMm = 0.001;

// One control point: its local grid and height, and how far its WGS-84 height lies above the
// local height. The WGS-84 position is PROJ's of the true grid (north, east + eastSlip).
struct Point {
    const char* name;
    double north, east, height;
    double eastSlip = 0;  // the reference east typed is east; the point truly lies at east + eastSlip
    double heightSlip = 0;  // the reference height typed is height + heightSlip
};

constexpr double kN = 4419000.0, kE = 520000.0, kH = 12.0, kAbove = 10.0;

// The plane similarity fitted by least squares from (x, y) onto (n, e): n = c + a·x − b·y,
// e = d + b·x + a·y about the centroids; the fitted (n, e) of a point.
struct Similarity {
    double mx = 0, my = 0, mn = 0, me = 0, a = 1, b = 0;
    Similarity(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& n,
               const std::vector<double>& e) {
        const double count = static_cast<double>(x.size());
        for (size_t i = 0; i < x.size(); ++i) mx += x[i] / count, my += y[i] / count, mn += n[i] / count, me += e[i] / count;
        double sa = 0, sb = 0, ss = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            const double dx = x[i] - mx, dy = y[i] - my, dn = n[i] - mn, de = e[i] - me;
            sa += dx * dn + dy * de;
            sb += dx * de - dy * dn;
            ss += dx * dx + dy * dy;
        }
        a = sa / ss;
        b = sb / ss;
    }
    void Apply(double x, double y, double& n, double& e) const {
        n = mn + a * (x - mx) - b * (y - my);
        e = me + b * (x - mx) + a * (y - my);
    }
    double Scale() const { return std::hypot(a, b); }
};

class SiteCalibrationTest : public grid_test::ProgramGridTest {
protected:
    ProjZone m_zone{grid_test::UtmZone117()};

    void SetUp() override {
        grid_test::ProgramGridTest::SetUp();
        ASSERT_TRUE(m_zone.ok());
        NewUtmProject("Calibration");
    }
    // The point's fields typed and Add clicked.
    void Add(DialogDriver& d, const Point& p) {
        double latitude = 0, longitude = 0;
        m_zone.Geodetic(p.north, p.east + p.eastSlip, latitude, longitude);
        char text[64];
        d.SetText(D::IDC_NAME, p.name);
        d.SetText(D::IDC_WGS_B, grid_test::ColonAngle(latitude).c_str());
        d.SetText(D::IDC_WGS_L, grid_test::ColonAngle(longitude).c_str());
        std::snprintf(text, sizeof text, "%.3f", p.height + kAbove);
        d.SetText(D::IDC_WGS_H, text);
        std::snprintf(text, sizeof text, "%.3f", p.north);
        d.SetText(D::IDC_REF_N, text);
        std::snprintf(text, sizeof text, "%.3f", p.east);
        d.SetText(D::IDC_REF_E, text);
        std::snprintf(text, sizeof text, "%.3f", p.height + p.heightSlip);
        d.SetText(D::IDC_REF_H, text);
        d.Click(D::IDC_ADD);
    }
    // The points typed in, both boxes ticked, Solve; `then` runs with the dialog still open.
    void Solve(const std::vector<Point>& points, const std::function<void(DialogDriver&)>& then) {
        platform::test::QueueDialogScript([&](DialogDriver& d) {
            for (const Point& p : points) Add(d, p);
            d.Click(D::IDC_H_CHECK);
            d.Click(D::IDC_V_CHECK);
            d.Click(D::IDC_SOLVE);
            then(d);
        });
        ASSERT_TRUE(platform::test::ChooseMenuItem(m_frame, CBrelmontDoc::CMD_SITE_CALIBRATION));
    }
    static CListCtrl& List(DialogDriver& d) { return *static_cast<CListCtrl*>(d.Item(D::IDC_POINT_LIST)); }
    // A WGS-84 position's grid through the calculator, against PROJ's grid of it.
    void ExpectCalculatorGrid(double north, double east, double height, double expectNorth, double expectEast,
                              double expectHeight) {
        double latitude = 0, longitude = 0;
        m_zone.Geodetic(north, east, latitude, longitude);
        double n = 0, e = 0, h = 0;
        CalculatorGrid(latitude, longitude, height, n, e, h);
        EXPECT_NEAR(n, expectNorth, kMm);
        EXPECT_NEAR(e, expectEast, kMm);
        EXPECT_NEAR(h, expectHeight, kMm);
    }
    static std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& box : platform::test::MessageBoxes()) texts.push_back(box.text.GetString());
        return texts;
    }
};

// The middle point a centimetre off the 707 m line between the others, its reference height a
// metre off the plane: no height plane can be trusted, so the vertical fit is refused with the
// points' extents; the plane fit is sound and installed alone.
TEST_F(SiteCalibrationTest, NearlyCollinearPointsAreRefusedAHeightPlaneWithTheReason) {
    const double off = 0.01 / std::sqrt(2.0);
    const std::vector<Point> points = {{"A", kN, kE, kH},
                                       {"B", kN + 250 + off, kE + 250 - off, kH, 0, 1.0},
                                       {"C", kN + 500, kE + 500, kH}};
    platform::test::Reset();
    Solve(points, [&](DialogDriver& d) {
        EXPECT_NE(d.Text(D::IDC_V_RESULT).Find("北斜坡:\t0.000000"), -1);
        // Each pair's plane residual; no height residual without a height plane.
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(List(d).GetItemText(row, D::kHResidualColumn), "0.000") << row;
            EXPECT_EQ(List(d).GetItemText(row, D::kVResidualColumn), "") << row;
        }
        d.Ok();
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{"垂直平差无法确定：控制点几乎在一条直线上（沿直线 707.107 m，横向只有 "
                                                "0.010 m，横向至少要有沿直线的 1%），横向的坡度全凭测量误差。垂直平差没有结果可用。"});
    EXPECT_EQ(g_bFourParam, 1);
    EXPECT_EQ(g_bElevFit, 0);
    // The plane fit is the identity to a millimetre: grids stay PROJ's, heights ellipsoidal.
    ExpectCalculatorGrid(kN + 100, kE + 400, 50, kN + 100, kE + 400, 50);
}

// The second point typed 5 km east where it lies 500 m east: scale 10 (9.99999 with the typed
// angles' last digit). The result is shown with
// its numbers, Use asks first, and No installs nothing.
TEST_F(SiteCalibrationTest, ASlipInTheReferenceGridIsShownWithItsNumbersAndAskedAboutBeforeUse) {
    platform::test::Reset();
    Solve({{"A", kN, kE, kH}, {"B", kN, kE + 5000, kH, -4500}}, [&](DialogDriver& d) {
        EXPECT_NE(d.Text(D::IDC_H_RESULT).Find("尺度:\t9.99999"), -1) << d.Text(D::IDC_H_RESULT).GetString();
        platform::test::QueueMessageBoxAnswer(IDNO);
        d.Ok();
        EXPECT_TRUE(d.Dialog()->IsWindowVisible());  // still open to put the points right
        d.Cancel();
    });
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    // The height plane over two points is refused; the scale is shown with its distance from 1.
    EXPECT_EQ(texts[0].substr(0, 30), "垂直平差需要至少 3 个") << texts[0];
    EXPECT_EQ(texts[1].substr(0, texts[1].find('\n')), "解算结果超出了控制点校正通常的范围，请先检查控制点再使用：");
    EXPECT_NE(texts[1].find("水平平差的尺度为 9.99999"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("，与 1 相差 899999"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find(" ppm（通常在 500 ppm 以内）。"), std::string::npos) << texts[1];
    EXPECT_EQ(texts[2].substr(0, texts[2].find('\n')), "解算结果有以下警告：");
    EXPECT_EQ(g_bFourParam, 0);
    EXPECT_EQ(g_bElevFit, 0);
}

// Three points, the middle one slipped: the residuals show which, and Yes installs the fit, which
// is the least-squares similarity of the points.
TEST_F(SiteCalibrationTest, ASlippedResultUsedAnywayIsTheLeastSquaresFit) {
    const std::vector<Point> points = {{"A", kN, kE, kH}, {"B", kN + 500, kE + 5000, kH, -4500}, {"C", kN, kE + 500, kH}};
    std::vector<double> x, y, n, e;
    for (const Point& p : points) {
        x.push_back(p.north);
        y.push_back(p.east + p.eastSlip);
        n.push_back(p.north);
        e.push_back(p.east);
    }
    const Similarity fit(x, y, n, e);
    platform::test::Reset();
    Solve(points, [&](DialogDriver& d) {
        for (int row = 0; row < 3; ++row) {
            double fn = 0, fe = 0;
            fit.Apply(x[row], y[row], fn, fe);
            EXPECT_NEAR(std::atof(List(d).GetItemText(row, D::kHResidualColumn)), std::hypot(fn - n[row], fe - e[row]),
                        kMm)
                << row;
        }
        platform::test::QueueMessageBoxAnswer(IDYES);
        d.Ok();
    });
    const std::vector<std::string> texts = Texts();
    ASSERT_EQ(texts.size(), 2u);
    char scale[64];
    std::snprintf(scale, sizeof scale, "水平平差的尺度为 %.6f", fit.Scale());
    EXPECT_NE(texts[0].find(scale), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("点“"), std::string::npos) << texts[0];
    EXPECT_NE(texts[1].find("仍然使用这个结果吗？"), std::string::npos);
    ASSERT_EQ(g_bFourParam, 1);
    // The installed plane transform moves a point where the least-squares fit does.
    double fn = 0, fe = 0, pn = 0, pe = 0;
    fit.Apply(kN + 300, kE + 200, fn, fe);
    ApplyFourParams(kN + 300, kE + 200, &pn, &pe, TRUE);
    EXPECT_NEAR(pn, fn, kMm);
    EXPECT_NEAR(pe, fe, kMm);
}

// The same points with a third 500 m east: every fit within what a site meets, no message, and
// the calculator gives PROJ's grid and the local height.
TEST_F(SiteCalibrationTest, AGoodSetSolvesWithoutAWordAndInstallsWhatProjGives) {
    platform::test::Reset();
    Solve({{"A", kN, kE, kH}, {"B", kN + 500, kE + 500, kH + 1}, {"C", kN, kE + 500, kH + 2}}, [&](DialogDriver& d) {
        EXPECT_NE(d.Text(D::IDC_V_RESULT).Find("常数:\t-10.000000"), -1) << d.Text(D::IDC_V_RESULT);
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(List(d).GetItemText(row, D::kHResidualColumn), "0.000") << row;
            EXPECT_EQ(List(d).GetItemText(row, D::kVResidualColumn), "0.000") << row;
        }
        d.Ok();
    });
    EXPECT_EQ(Texts(), std::vector<std::string>{});
    EXPECT_EQ(g_bFourParam, 1);
    EXPECT_EQ(g_bElevFit, 1);
    EXPECT_NEAR(g_FourParam.dK, 1.0, 1e-6);
    ExpectCalculatorGrid(kN + 250, kE + 100, 40, kN + 250, kE + 100, 30);
}

}  // namespace
