// Cross-section sampling and inverse-distance interpolation: the numeric rules, the neighbour
// search against a plain walk over every point, and the profile blocks written.
#include "SectionProfileFile.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

namespace {

using testing_support::ReadBytes;
using testing_support::TempDir;

// The neighbour rule applied literally: every point in file order, the radius growing by half.
std::vector<ScatterPoint> ReferenceNeighbours(const std::vector<ScatterPoint>& pts, const InterpolationSettings& s,
                                              double x, double y) {
    std::vector<ScatterPoint> list;
    if (pts.empty() || static_cast<int>(pts.size()) < s.minPoints) return list;
    double r = s.influenceRadius;
    do {
        list.clear();
        for (const ScatterPoint& q : pts)
            if (std::sqrt((x - q.x) * (x - q.x) + (y - q.y) * (y - q.y)) - r < 1e-6) list.push_back(q);
        r = 1.5 * r;
    } while (static_cast<int>(list.size()) < s.minPoints);
    auto dist = [&](const ScatterPoint& q) { return std::sqrt((x - q.x) * (x - q.x) + (y - q.y) * (y - q.y)); };
    std::stable_sort(list.begin(), list.end(), [&](const ScatterPoint& a, const ScatterPoint& b) { return dist(a) < dist(b); });
    if (static_cast<int>(list.size()) > s.maxPoints) list.resize(s.maxPoints < 1 ? 0 : static_cast<size_t>(s.maxPoints));
    return list;
}

LevelInterpolator Make(std::vector<ScatterPoint> pts, InterpolationSettings s = {}) {
    LevelInterpolator interp;
    interp.SetSettings(s);
    interp.SetPoints(std::move(pts));
    return interp;
}

TEST(InverseDistance, WeightsByRepeatedSquaring) {
    struct Case {
        double d;
        int p;
        double w;
    };
    const Case cases[] = {{2, 2, 0.25}, {2, -2, 4}, {2, 0, 1}, {3, 3, 1.0 / 27}, {0.5, 1, 2}, {10, 5, 1e-5}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(InverseDistanceWeight(c.d, c.p), c.w) << c.d << "^" << c.p;
}

TEST(InverseDistance, LevelsOfTheWorkedCases) {
    // p = 2, neighbours at 1 m (level 10) and 2 m (level 20): (10 + 20/4) / (1 + 1/4) = 12.
    InterpolationSettings s;
    s.minPoints = 2;
    EXPECT_DOUBLE_EQ(Make({{1, 0, 10}, {0, 2, 20}}, s).InterpolateLevel(0, 0), 12.0);
    // A point exactly at the sample decides alone, whatever the others say.
    EXPECT_DOUBLE_EQ(Make({{0.5, 0, 100}, {0, 0, -3.25}, {1, 1, 50}}).InterpolateLevel(0, 0), -3.25);
    // Fewer scatter points than the minimum: level 0.
    EXPECT_DOUBLE_EQ(Make({{1, 0, 10}, {0, 2, 20}}).InterpolateLevel(0, 0), 0.0);
    EXPECT_DOUBLE_EQ(Make({}).InterpolateLevel(0, 0), 0.0);
}

TEST(NeighbourSearch, RadiusGrowsByHalfUntilTheMinimumLiesInside) {
    // Two points within 5 m; the third at 7 m is first taken in at 7.5 m, where the search stops,
    // so the points at 7.6 m and 11 m stay out.
    LevelInterpolator interp = Make({{3, 0, 1}, {0, 4, 2}, {7.6, 0, 9}, {0, 7, 3}, {11, 0, 9}});
    std::vector<ScatterPoint> out;
    interp.FindNeighbours(0, 0, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].level, 1);
    EXPECT_EQ(out[1].level, 2);
    EXPECT_EQ(out[2].level, 3);
}

TEST(NeighbourSearch, KeepsTheNearestUpToTheMaximumWithTiesInFileOrder) {
    std::vector<ScatterPoint> pts;
    for (int i = 0; i < 14; ++i) pts.push_back({0.25 * (14 - i), 0, static_cast<double>(i)});
    std::vector<ScatterPoint> out;
    Make(pts).FindNeighbours(0, 0, out);
    ASSERT_EQ(out.size(), 10u);
    for (size_t k = 0; k < out.size(); ++k) EXPECT_EQ(out[k].level, 13 - static_cast<double>(k));

    InterpolationSettings s;
    s.maxPoints = 2;
    Make({{1, 0, 1}, {0, 1, 2}, {-1, 0, 3}}, s).FindNeighbours(0, 0, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].level, 1);
    EXPECT_EQ(out[1].level, 2);
    s.maxPoints = 0;
    Make({{1, 0, 1}, {0, 1, 2}, {-1, 0, 3}}, s).FindNeighbours(0, 0, out);
    EXPECT_TRUE(out.empty());
}

TEST(NeighbourSearch, AgreesWithTheWalkOverEveryPoint) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0.0, 400.0);
    std::vector<ScatterPoint> pts;
    for (int i = 0; i < 3000; ++i) pts.push_back({3456000.0 + coord(rng), 512000.0 + coord(rng), coord(rng) / 40});
    // Exact ties on a lattice, including points on cell borders.
    for (int i = 0; i <= 20; ++i)
        for (int j = 0; j <= 20; ++j) pts.push_back({3456000.0 + 5.0 * i, 512000.0 + 5.0 * j, i - j * 0.5});
    pts.push_back({3456000.0 + 5000, 512000.0, 42});  // a stray point far away

    const InterpolationSettings settingsList[] = {{5.0, 10, 3, 2}, {0.7, 4, 6, 1}, {25.0, 40, 30, 3}, {5.0, 1, 1, -1}};
    std::uniform_real_distribution<double> query(-100.0, 500.0);
    for (const InterpolationSettings& s : settingsList) {
        LevelInterpolator interp = Make(pts, s);
        std::vector<ScatterPoint> got;
        for (int k = 0; k < 300; ++k) {
            double x = 3456000.0 + query(rng), y = 512000.0 + query(rng);
            if (k % 3 == 0) {  // on lattice points and on the midlines between them
                x = 3456000.0 + 2.5 * (k % 41);
                y = 512000.0 + 2.5 * (k % 37);
            }
            interp.FindNeighbours(x, y, got);
            std::vector<ScatterPoint> want = ReferenceNeighbours(pts, s, x, y);
            ASSERT_EQ(got.size(), want.size()) << x << "," << y;
            for (size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i].x, want[i].x);
                ASSERT_EQ(got[i].y, want[i].y);
            }
        }
    }
}

TEST(NeighbourSearch, EndsWhenNoRadiusCanReachTheMinimum) {
    // The scatter holds three points but only two with coordinates: the walk over every point
    // would grow its radius for ever.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<ScatterPoint> out;
    LevelInterpolator interp = Make({{1, 0, 10}, {nan, nan, 5}, {0, 2, 20}});
    interp.FindNeighbours(0, 0, out);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_DOUBLE_EQ(interp.InterpolateLevel(0, 0), 12.0);

    // A start radius of zero or below still grows.
    for (double radius : {0.0, -4.0}) {
        InterpolationSettings s;
        s.influenceRadius = radius;
        Make({{1, 0, 10}, {0, 2, 20}, {300, 0, 0}}, s).FindNeighbours(0, 0, out);
        EXPECT_EQ(out.size(), 3u) << radius;
    }
    Make({{1, 0, 10}, {0, 2, 20}, {3, 0, 0}}).FindNeighbours(nan, 0, out);
    EXPECT_TRUE(out.empty());
}

TEST(SectionSamples, ElevenSamplesTenMetresApartFromStartToEnd) {
    SectionGeometry s = ParseSectionGeometry("S1,1000,2000,1.5,1060,2080,2.5,50,S2");
    EXPECT_STREQ(s.name, "S1");
    EXPECT_EQ(s.endY, 2080);
    EXPECT_EQ(s.startH, 1.5);
    SectionProfile profile = GenerateSectionProfile(s, 10, Make({}));
    ASSERT_EQ(profile.samples.size(), 11u);
    EXPECT_DOUBLE_EQ(profile.length, 100.0);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_DOUBLE_EQ(profile.samples[i].x, 1000 + 6.0 * i);
        EXPECT_DOUBLE_EQ(profile.samples[i].y, 2000 + 8.0 * i);
        EXPECT_DOUBLE_EQ(profile.distances[i], 10.0 * i);
        EXPECT_EQ(profile.samples[i].level, 0.0);
    }
    EXPECT_TRUE(GenerateSectionProfile(s, 0, Make({})).samples.empty());
}

TEST(SectionSamples, APlaneBottomSampledAtItsPointsIsReproduced) {
    // Scatter on a 2 m lattice of the plane level = 1 + 0.02·x - 0.05·y; samples fall on lattice
    // points, so each takes the plane's level.
    std::vector<ScatterPoint> pts;
    for (int i = 0; i <= 50; ++i)
        for (int j = 0; j <= 50; ++j) pts.push_back({2.0 * i, 2.0 * j, 1 + 0.02 * 2 * i - 0.05 * 2 * j});
    LevelInterpolator interp = Make(pts);
    SectionProfile p = GenerateSectionProfile(ParseSectionGeometry("A,0,20,0,100,20,0,,"), 25, interp);
    for (const ScatterPoint& s : p.samples) EXPECT_NEAR(s.level, 1 + 0.02 * s.x - 0.05 * 20, 1e-12);
}

TEST(SectionBlocks, OneBlockPerSectionWithTheLineAsRead) {
    TempDir dir;
    const std::string path = dir.file("p.sec");
    CStdioFile out;
    ASSERT_TRUE(out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    const CString line = "S1,0,0,,0,100,,x,S2";
    SectionProfile p = GenerateSectionProfile(ParseSectionGeometry(line), 10, Make({{0, 50, -2.346}, {0, 0, 1}, {0, 100, 3}}));
    ASSERT_TRUE(WriteSectionBlock(out, line, p.samples));
    out.Close();
    const std::string text = ReadBytes(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 15);
    EXPECT_EQ(text.substr(0, 32), "<section>\r\nS1,0,0,,0,100,,x,S2\r\n");
    EXPECT_NE(text.find("\r\n0.0000,50.0000,-2.35\r\n"), std::string::npos);
    const std::string end = "\r\n0.0000,100.0000,3.00\r\n</section>\r\n\r\n";
    ASSERT_GT(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

TEST(LevelRange, WholeNumbersAroundTheLevelsWithATenthAsMargin) {
    struct Case {
        double min, max;
        int bottom, top;
    };
    const Case cases[] = {
        {-8.8, 3.5, -10, 5},  {2.2, 7.9, 2, 8},    {-25.5, -4.2, -28, -2}, {0, 100, -10, 110},
        {5, 5, 4, 6},         {1e21, 1e-19, 0, 10}, {-0.5, 0.4, -1, 1},
    };
    for (const Case& c : cases) {
        int bottom = 0, top = 0;
        RoundLevelRange(c.min, c.max, bottom, top);
        EXPECT_EQ(bottom, c.bottom) << c.min << ".." << c.max;
        EXPECT_EQ(top, c.top) << c.min << ".." << c.max;
    }
}

}  // namespace
