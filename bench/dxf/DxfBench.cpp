// Load, draw into an off-screen image and save a generated drawing of 100,000 entities, through
// the exported class. Reports entities per second and the process's peak memory.
#include "Dc.h"
#include "DxfBenchDrawing.h"
#include "DxfDraw.h"
#include "UiRuntime.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

// Times loading, drawing and saving one generated file through CDxfDraw. DrawingPath writes the
// file on first use and gives the same path to the benchmarks, and main removes it after the runs.
// Loading builds a new object in every pass, while drawing and saving load once before their timed
// loops. Report adds the shared counters after each loop.
constexpr int kEntities = 100000;

const std::string& DrawingPath() {
    // Initialised once, by the first caller. The process id keeps concurrent runs apart, and the
    // temporary stream closes the file before the path is returned.
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / ("dxf-bench-" + std::to_string(::getpid()) + ".dxf");
        std::ofstream(p, std::ios::binary) << dxf_bench::GeneratedDrawing(kEntities);
        return p.string();
    }();
    return path;
}

void Report(benchmark::State& state) {
    // The count is per pass and the library scales it by the iterations: 50 ms a pass gives
    // 2,000,000 entities/s.
    state.counters["entities/s"] = benchmark::Counter(kEntities, benchmark::Counter::kIsIterationInvariantRate);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB. It is the high-water mark of the whole process, so it
    // includes what earlier benchmarks used.
    state.counters["peak_MiB"] = benchmark::Counter(usage.ru_maxrss / 1024.0);
}

void BM_Load(benchmark::State& state) {
    const std::string& path = DrawingPath();
    for (auto _ : state) {
        // Construction, Create and destruction fall inside the timing.
        CDxfDraw d;
        d.Create();
        if (!d.LoadDxfFile(path.c_str(), nullptr)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(d.IsLoad());
    }
    Report(state);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Draw(benchmark::State& state) {
    platform::EnsureUiRuntime();
    CDxfDraw d;
    d.Create();
    if (!d.LoadDxfFile(DrawingPath().c_str(), nullptr)) state.SkipWithError("load failed");
    const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
    d.InitZoomView(0, 0, w, h);
    d.SetZoomExtents();
    platform::ImageDC dc(w, h, RGB(0, 0, 0));
    for (auto _ : state) benchmark::DoNotOptimize(d.Draw(dc.GetSafeHdc()));
    Report(state);
}
BENCHMARK(BM_Draw)->Arg(1024)->Arg(1920)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
    CDxfDraw d;
    d.Create();
    if (!d.LoadDxfFile(DrawingPath().c_str(), nullptr)) state.SkipWithError("load failed");
    // A separate name leaves the shared input untouched for other benchmarks. Each pass writes to
    // this same path.
    const std::string out = DrawingPath() + ".saved.dxf";
    for (auto _ : state)
        if (!d.SaveDxfFile(out.c_str(), nullptr)) state.SkipWithError("save failed");
    std::filesystem::remove(out);
    Report(state);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove(DrawingPath());
    return 0;
}
