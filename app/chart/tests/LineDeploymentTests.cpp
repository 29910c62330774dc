// Regional line deployment: the sweep across an outline, the crossings taken in edge order, the
// naming rules and the direction each new line runs in.
#include "LineDeployment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The test double that makes CLineDeployment usable on its own: it hands over its own array as the
// target, reports a fixed pen and counts the calls of OnLinesDeployed. A test makes an outline,
// sets the public m_...Deploy... members, calls DeployLines and then reads the new lines back from
// the array. The naming state and the array live as long as the object, so a second deployment on
// the same object would add to the first one's lines.
class TestDeployment : public CLineDeployment {
public:
    // The array holds plain pointers and frees nothing itself, so the deployed lines belong to
    // this object. A test must not delete a line or use one after its deployment has gone out of
    // scope.
    ~TestDeployment() override {
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) delete lines[i];
    }
    CTypedPtrArray<CObArray, CPline*> lines;
    // Stays 0 when a deployment yields no line, and is 1 after a run that yields two: the call
    // belongs to the run, not to the line.
    int deployedCalls = 0;

protected:
    CTypedPtrArray<CObArray, CPline*>* GetDeployTarget() override { return &lines; }
    // Fixed values that differ from one another, which the first test finds again on the deployed
    // lines. A pen that was not passed on, or passed on in the wrong order, would show there.
    void GetDeployPen(COLORREF* colour, short* width, short* style) const override {
        *colour = RGB(0, 128, 0);
        *width = 2;
        *style = PS_DASH;
    }
    void OnLinesDeployed() override { ++deployedCalls; }
};

using Vertices = std::vector<CFloatPoint>;
// An outline through (north, east) vertices.
std::unique_ptr<CPline> Outline(const Vertices& vertices) {
    auto area = std::make_unique<CPline>();
    for (const CFloatPoint& v : vertices) area->m_arrVertex.Add(v);
    return area;
}

const Vertices kSquareClockwise = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
const Vertices kSquareAnticlockwise = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};

struct Seg {
    double n1, e1, n2, e2;
};
// Takes x as north and y as east, as Outline does, and reads the first two vertices without a
// check, so the line must have at least two.
Seg SegOf(const CPline* line) {
    return {line->m_arrVertex[0].x, line->m_arrVertex[0].y, line->m_arrVertex[1].x, line->m_arrVertex[1].y};
}
// Surveying azimuth of the line's run, degrees clockwise from north in [0, 360).
double RunAzimuth(const CPline* line) {
    const Seg s = SegOf(line);
    // The east difference goes in first and the north difference second, which turns atan2's angle
    // into one measured clockwise from north. A run due east gives atan2(100, 0), 90 degrees; a
    // run due west gives -90, which the next step lifts to 270.
    double a = std::atan2(s.e2 - s.e1, s.n2 - s.n1) * 180.0 / M_PI;
    if (a < 0.0) a += 360.0;
    return a;
}

TEST(LineDeploymentTest, SquareWithEastwardLinesFiftyMetresApart) {
    for (const Vertices* square : {&kSquareClockwise, &kSquareAnticlockwise}) {
        auto area = Outline(*square);
        // A new object for the second square, since the numbering and the lines of the first run
        // would otherwise carry over and the names would not start at L1 again.
        TestDeployment d;
        d.m_strDeployPrefix = "L";
        EXPECT_EQ(d.DeployLines(area.get(), 50.0, 90.0), 2);
        // Stops the test here on a wrong count, because the loop below indexes both lines.
        ASSERT_EQ(d.lines.GetSize(), 2);
        EXPECT_EQ(d.deployedCalls, 1);
        // The sweep lines lie 20 m south of the area and 30 m and 80 m north of its south side.
        const double norths[] = {30.0, 80.0};
        for (int i = 0; i < 2; ++i) {
            const CPline* line = d.lines[i];
            const Seg s = SegOf(line);
            EXPECT_DOUBLE_EQ(s.n1, norths[i]);
            EXPECT_DOUBLE_EQ(s.n2, norths[i]);
            EXPECT_DOUBLE_EQ(s.e1, 0.0) << "runs from west to east";
            EXPECT_DOUBLE_EQ(s.e2, 100.0);
            EXPECT_DOUBLE_EQ(line->GetLength(), 100.0);
            EXPECT_EQ(line->m_strName, CString(i == 0 ? "L1" : "L2"));
            EXPECT_TRUE(line->m_bShowName);
            EXPECT_EQ(line->m_nKind, CPline::kPlanned);
            EXPECT_EQ(line->m_crColor, RGB(0, 128, 0));
            EXPECT_EQ(line->m_nPenWidth, 2);
            EXPECT_EQ(line->m_nPenStyle, PS_DASH);
        }
        EXPECT_EQ(d.m_nDeployNextShown, 3);
    }
}

TEST(LineDeploymentTest, EveryLineRunsInTheEnteredDirection) {
    struct Case {
        double direction;
        double sweepAngle;
    };
    // The expected sweep angle is 90 minus the direction, brought into [0, 180): 315 gives -225
    // and then 135, and 720 + 210 gives -840 and then 60. Opposite directions therefore share one
    // sweep angle, so only the run of the finished line can tell 45 from 225.
    const Case cases[] = {{0, 90}, {180, 90}, {90, 0}, {270, 0}, {45, 45}, {225, 45}, {135, 135}, {315, 135},
                          {360 + 30, 60}, {720 + 210, 60}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(CLineDeployment::SweepAngle(c.direction), c.sweepAngle) << c.direction;
        for (const Vertices* square : {&kSquareClockwise, &kSquareAnticlockwise}) {
            auto area = Outline(*square);
            TestDeployment d;
            // The count is checked first because the loop over the lines would pass without
            // testing anything if none had been deployed.
            ASSERT_GT(d.DeployLines(area.get(), 10.0, c.direction), 5) << c.direction;
            const double expected = std::fmod(c.direction, 360.0);
            for (INT_PTR i = 0; i < d.lines.GetSize(); ++i) {
                double diff = std::fabs(RunAzimuth(d.lines[i]) - expected);
                // Azimuths close up at 360. For direction 0, a run measured as 359.9999999 differs
                // by almost 360 from the expected value, though the true difference is 0.0000001.
                if (diff > 180.0) diff = 360.0 - diff;
                EXPECT_LT(diff, 1e-6) << "direction " << c.direction << " line " << i;
            }
        }
    }
}

TEST(LineDeploymentTest, OppositeDirectionsGiveTheSameSweepReversed) {
    // Two outlines with equal vertices, so that neither run can see anything the other did to its
    // area.
    auto a = Outline(kSquareClockwise), b = Outline(kSquareClockwise);
    TestDeployment d45, d225;
    d45.DeployLines(a.get(), 7.0, 45.0);
    d225.DeployLines(b.get(), 7.0, 225.0);
    ASSERT_EQ(d45.lines.GetSize(), d225.lines.GetSize());
    for (INT_PTR i = 0; i < d45.lines.GetSize(); ++i) {
        // Both directions sweep at 45 degrees, so line i of one run lies on line i of the other
        // and only its ends are exchanged. That is why the start of p is compared with the end of
        // q. The order of the lines must not be reversed along with their direction.
        const Seg p = SegOf(d45.lines[i]), q = SegOf(d225.lines[i]);
        EXPECT_NEAR(p.n1, q.n2, 1e-9);
        EXPECT_NEAR(p.e1, q.e2, 1e-9);
        EXPECT_NEAR(p.n2, q.n1, 1e-9);
        EXPECT_NEAR(p.e2, q.e1, 1e-9);
        EXPECT_GT(p.n2, p.n1) << "45 runs north-east";
        EXPECT_GT(p.e2, p.e1);
    }
}

TEST(LineDeploymentTest, NamingRules) {
    struct Case {
        int autoName, numbering, start, step;
        const char* prefix;
        const char* postfix;
        std::vector<std::string> names;
        int nextShown;
    };
    const Case cases[] = {
        {1, CLineDeployment::kIncreasing, 1, 1, "L", "", {"L1", "L2"}, 3},
        {1, CLineDeployment::kDecreasing, 10, 2, "L", "", {"L10", "L8"}, 9},
        {1, CLineDeployment::kFixed, 1, 5, "L", "-A", {"L1-A", "L1-A"}, 2},
        {1, 0, 7, 1, "P", "Q", {"PQ", "PQ"}, 1},  // no rule chosen: no number, counted as 0
        {0, CLineDeployment::kIncreasing, 4, 3, "L", "", {"", ""}, 8},
    };
    // The number shown next is the last number used plus one, whatever the step: decreasing from
    // 10 by 2 uses 10 and 8 and shows 9, and the fixed rule stays at 1 and shows 2. With automatic
    // names off the numbers still advance, so 4 and 7 are used up on unnamed lines and 8 is shown.
    // The step is shown as it was entered.
    for (const Case& c : cases) {
        auto area = Outline(kSquareAnticlockwise);
        TestDeployment d;
        d.m_bDeployAutoName = c.autoName;
        d.m_nDeployNumbering = c.numbering;
        d.m_nDeployStart = c.start;
        d.m_nDeployStep = c.step;
        d.m_strDeployPrefix = c.prefix;
        d.m_strDeployPostfix = c.postfix;
        ASSERT_EQ(d.DeployLines(area.get(), 50.0, 90.0), 2);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(std::string(d.lines[i]->m_strName.GetString()), c.names[i]);
        EXPECT_EQ(d.m_nDeployNextShown, c.nextShown);
        EXPECT_EQ(d.m_nDeployStepShown, c.step);
    }
}

TEST(LineDeploymentTest, ConcaveOutlineIsCutAtItsFirstTwoCrossingsInEdgeOrder) {
    // A U open to the north; the outer edges come first, so the northern sweep line spans the gap.
    auto area = Outline({{100, 0}, {0, 0}, {0, 300}, {100, 300}, {100, 200}, {50, 200}, {50, 100}, {100, 100}});
    // The sweep line at north 80 meets the outline four times, in edge order at east 0, 300, 200
    // and 100. The first two make one line from 0 to 300. The line at north 30 passes below the
    // gap and has just the crossings at 0 and 300, so both come out equally long.
    TestDeployment d;
    ASSERT_EQ(d.DeployLines(area.get(), 50.0, 90.0), 2);
    for (int i = 0; i < 2; ++i) {
        const Seg s = SegOf(d.lines[i]);
        EXPECT_DOUBLE_EQ(s.e1, 0.0);
        EXPECT_DOUBLE_EQ(s.e2, 300.0);
    }
    EXPECT_DOUBLE_EQ(SegOf(d.lines[1]).n1, 80.0);
}

TEST(LineDeploymentTest, NothingIsDeployedWithoutAnAreaOrAnInterval) {
    // One object serves the refused calls in turn, so the two checks at the end cover them
    // together: a line or a notification from one of them would still be there.
    TestDeployment d;
    auto twoVertices = Outline({{0, 0}, {100, 100}});
    EXPECT_EQ(d.DeployLines(twoVertices.get(), 10.0, 30.0), 0);
    auto area = Outline(kSquareClockwise);
    EXPECT_EQ(d.DeployLines(area.get(), 0.0, 30.0), 0);
    EXPECT_EQ(d.DeployLines(area.get(), -5.0, 30.0), 0);
    EXPECT_EQ(d.DeployLines(nullptr, 10.0, 30.0), 0);
    // Lines wider apart than the box: the only sweep line misses the area.
    EXPECT_EQ(d.DeployLines(area.get(), 500.0, 90.0), 0);
    EXPECT_EQ(d.lines.GetSize(), 0);
    EXPECT_EQ(d.deployedCalls, 0) << "no line: the document is not marked";
}

TEST(LineDeploymentTest, ObliqueSweepCoversTheBoxAndEnds) {
    // Every clipped sweep line lies inside the box, and neighbours are `interval` apart.
    for (double direction : {30.0, 120.0, 200.0, 300.0}) {
        std::vector<std::pair<CFloatPoint, CFloatPoint>> sweep;
        // SweepBox needs no object or outline. It hands the two ends of a sweep line to the
        // callback, and the checks below allow for the 20 m by which the sweep reaches beyond the
        // box on its four sides.
        CLineDeployment::SweepBox(0, 0, 100, 60, 10.0, direction,
                                  [&](const CFloatPoint& a, const CFloatPoint& b) { sweep.emplace_back(a, b); });
        ASSERT_GT(sweep.size(), 10u);
        ASSERT_LT(sweep.size(), 30u);
        const double g = CLineDeployment::SweepAngle(direction) * M_PI / 180.0;
        for (size_t i = 0; i < sweep.size(); ++i) {
            for (const CFloatPoint& p : {sweep[i].first, sweep[i].second}) {
                EXPECT_GE(p.x, -20.0 - 1e-9);
                EXPECT_LE(p.x, 120.0 + 1e-9);
                EXPECT_GE(p.y, -20.0 - 1e-9);
                EXPECT_LE(p.y, 80.0 + 1e-9);
            }
            if (i > 0) {
                // Distance between parallel lines: the offset of the base points across the normal.
                const CFloatPoint& a = sweep[i - 1].first;
                const CFloatPoint& b = sweep[i].first;
                // The base points are also shifted along the lines, so their plain distance would
                // be greater than the interval. The projection on the normal drops that part. At a
                // sweep angle of 0 it leaves just the difference in north.
                const double across = std::fabs((b.y - a.y) * std::sin(g) - (b.x - a.x) * std::cos(g));
                EXPECT_NEAR(across, 10.0, 1e-9) << direction;
            }
        }
    }
}

}  // namespace
