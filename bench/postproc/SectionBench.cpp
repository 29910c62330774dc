// Cross-sections over a survey-sized scatter: 200,000 soundings on 200 lines 10 m apart (a
// sounding every 2 m along a line, with some jitter), cut by 500 sections of 100 intervals.
#include "ScatterFile.h"
#include "SectionProfileFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

namespace {

// Shared by the scatter and the sections, so that the cuts fall on the soundings.
constexpr double kX0 = 3456000.0, kY0 = 512000.0;

std::vector<ScatterPoint> SurveyScatter() {
    // The fixed seed gives the same sequence on each run, so timings are compared over the same
    // scatter.
    std::mt19937 rng(11);
    std::normal_distribution<double> jitter(0.0, 0.4);
    std::vector<ScatterPoint> pts;
    pts.reserve(200000);
    for (int line = 0; line < 200; ++line) {
        for (int k = 0; k < 1000; ++k) {
            const double x = 2.0 * k + jitter(rng), y = 10.0 * line + jitter(rng);
            // A smooth bed between about -17 and -5: the waves add at most 5 either way to -12,
            // and the slope adds up to 2 at the far end of a line.
            const double level = -12.0 + 3.0 * std::sin(x / 300.0) + 2.0 * std::cos(y / 170.0) + 0.001 * x;
            pts.push_back({kX0 + x, kY0 + y, level});
        }
    }
    return pts;
}

const std::vector<ScatterPoint>& Scatter() {
    // Built on the first call and kept until the program ends, so the benchmarks share one scatter
    // and the reference stays valid.
    static const std::vector<ScatterPoint> pts = SurveyScatter();
    return pts;
}

// Cuts straight across the survey lines at a constant x. Section 0 lies at the start of the lines
// and section 499 at 1996 m, just inside their 1998 m. Each is 2005 m long, starting 5 m before
// the first line.
SectionGeometry Section(int k) {
    SectionGeometry s;
    s.startX = s.endX = kX0 + 4.0 * k;
    s.startY = kY0 - 5.0;
    s.endY = kY0 + 2000.0;
    return s;
}

void BM_BuildNeighbourGrid(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh interpolator on each pass, so none can reuse what an earlier SetPoints prepared.
        LevelInterpolator interp;
        interp.SetPoints(Scatter());
        benchmark::DoNotOptimize(interp.Points().data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Scatter().size()));
}
BENCHMARK(BM_BuildNeighbourGrid)->Unit(benchmark::kMillisecond);

void BM_InterpolateAllSections(benchmark::State& state) {
    LevelInterpolator interp;
    interp.SetPoints(Scatter());
    const int sections = static_cast<int>(state.range(0));
    for (auto _ : state) {
        double sum = 0.0;
        for (int k = 0; k < sections; ++k) {
            SectionProfile p = GenerateSectionProfile(Section(k), 100, interp);
            // 100 intervals have 101 samples, 0 to 100, so index 50 is the middle one. Summing it
            // keeps the profiles in use.
            sum += p.samples[50].level;
        }
        benchmark::DoNotOptimize(sum);
    }
    // With 500 sections this makes 50,500 samples per iteration.
    state.SetItemsProcessed(state.iterations() * sections * 101);
}
BENCHMARK(BM_InterpolateAllSections)->Arg(500)->Unit(benchmark::kMillisecond);

// The same samples found by walking every point for each sample, for comparison (one section).
void BM_WalkEveryPointOneSection(benchmark::State& state) {
    const std::vector<ScatterPoint>& pts = Scatter();
    const SectionGeometry s = Section(250);
    for (auto _ : state) {
        double sum = 0.0;
        for (int i = 0; i <= 100; ++i) {
            ScatterPoint q = SamplePoint(s, 100, i);
            std::vector<ScatterPoint> list;
            // The radius grows from 5 to 7.5 to 11.25 m and so on until three points are found.
            // Midway between two lines, 5 m from each, 7.5 m reaches about 5.6 m along a line
            // either way, or some five soundings. The loop ends only because the scatter has at
            // least three points.
            double r = 5.0;
            do {
                // The wider circle finds the earlier points again, so keeping them would count
                // them twice.
                list.clear();
                for (const ScatterPoint& p : pts)
                    if (std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y)) - r < 1e-6) list.push_back(p);
                r *= 1.5;
            } while (list.size() < 3);
            sum += static_cast<double>(list.size());
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 101);
}
BENCHMARK(BM_WalkEveryPointOneSection)->Unit(benchmark::kMillisecond);

void BM_ReadScatterFile(benchmark::State& state) {
    const std::string path = (std::filesystem::temp_directory_path() / "postproc_bench_scatter.xyz").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot write the scatter file");
            return;
        }
        for (const ScatterPoint& p : Scatter()) std::fprintf(f, "%.4lf,%.4lf,%.2lf\r\n", p.x, p.y, p.level);
        // Closing flushes the buffered lines, so the timed reads find the complete file. The
        // writing itself stays outside the measurement.
        std::fclose(f);
    }
    std::vector<ScatterPoint> points;
    for (auto _ : state) {
        ReadScatterPoints(path.c_str(), points, [](int) {});
        benchmark::DoNotOptimize(points.data());
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Scatter().size()));
}
BENCHMARK(BM_ReadScatterFile)->Unit(benchmark::kMillisecond);

}  // namespace
