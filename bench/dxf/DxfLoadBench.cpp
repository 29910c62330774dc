// Loading a generated R12 drawing against a plain pass that reads its group code/value pairs and
// counts them, each in a fresh process of its own (this program started again with --child), as a
// program that opens one map would. For 10k, 100k and 1M entities it reports the medians of both
// passes, their ratio, the load's cost per entity (flat when the load is linear) and the peak
// memory the load added to the process, also as a multiple of the file's size. A second load in the
// same child shows what the first one pays for being first; touch_ms is what the machine charges
// for touching as much fresh memory as the load added (page faults), a floor under any load.
#include "DxfBenchDrawing.h"
#include "DxfDraw.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A line of /proc/self/status in KiB (VmRSS, VmHWM).
long StatusKiB(const char* key) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0 && line[n] == ':') {
            value = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return value;
}

// Starts the peak (VmHWM) afresh from the current resident size; false where the kernel refuses.
bool ResetPeak() {
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f) return false;
    const bool ok = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && ok;
}

// The reference: the file read in 32 KB blocks, every code line turned into its number, the pairs
// counted. A value line is only stepped over.
struct PairCount {
    std::uint64_t pairs = 0;
    long long codeSum = 0;
};
PairCount CountPairs(const char* path) {
    PairCount out;
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return out;
    std::vector<char> buf(32 * 1024);
    bool codeLine = true;
    long long code = 0;
    std::uint64_t lines = 0;
    for (;;) {
        const size_t n = std::fread(buf.data(), 1, buf.size(), f);
        if (n == 0) break;
        const char* p = buf.data();
        const char* end = p + n;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char* stop = nl ? nl : end;
            if (codeLine)
                for (; p < stop; ++p)
                    if (*p >= '0' && *p <= '9') code = code * 10 + (*p - '0');
            if (!nl) break;
            if (codeLine) out.codeSum += code;
            code = 0;
            codeLine = !codeLine;
            ++lines;
            p = nl + 1;
        }
    }
    std::fclose(f);
    out.pairs = lines / 2;
    return out;
}

// One measurement in this fresh process, printed for the parent as
// "ns repeat_ns base_kib peak_kib touch_ns".
int Child(const std::string& what, const char* path) {
    if (what == "count") {
        const auto t0 = Clock::now();
        const PairCount c = CountPairs(path);
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(c.codeSum);
        if (c.pairs == 0) return 1;
        std::printf("%lld 0 0 0 0\n", static_cast<long long>(std::chrono::nanoseconds(t1 - t0).count()));
        return 0;
    }
    const long base = StatusKiB("VmRSS");
    const bool reset = ResetPeak();
    auto* first = new CDxfDraw;
    first->Create();
    const auto t0 = Clock::now();
    const int loaded = first->LoadDxfFile(path, nullptr);
    const auto t1 = Clock::now();
    const long peak = StatusKiB("VmHWM");
    delete first;
    CDxfDraw second;
    second.Create();
    const auto t2 = Clock::now();
    const int again = second.LoadDxfFile(path, nullptr);
    const auto t3 = Clock::now();
    if (!loaded || !again) return 1;
    // What this machine charges for the first touch of as much fresh memory as the load added: a
    // floor under any load that keeps the drawing in memory.
    const size_t added = peak > base ? static_cast<size_t>(peak - base) * 1024 : 0;
    const auto t4 = Clock::now();
    auto* fresh = new unsigned char[added + 1];
    for (size_t i = 0; i < added; i += 4096) fresh[i] = 1;
    benchmark::DoNotOptimize(fresh);
    const auto t5 = Clock::now();
    delete[] fresh;
    std::printf("%lld %lld %ld %ld %lld\n", static_cast<long long>(std::chrono::nanoseconds(t1 - t0).count()),
                static_cast<long long>(std::chrono::nanoseconds(t3 - t2).count()), base, reset ? peak : -1L,
                static_cast<long long>(std::chrono::nanoseconds(t5 - t4).count()));
    return 0;
}

struct Sample {
    double ns = 0, repeatNs = 0, touchNs = 0;
    long baseKiB = 0, peakKiB = 0;
};

bool RunChild(const char* what, const std::string& path, Sample& out) {
    const std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' --child " + what +
                                " '" + path + "'";
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return false;
    long long ns = 0, repeat = 0, touch = 0;
    const int fields = std::fscanf(p, "%lld %lld %ld %ld %lld", &ns, &repeat, &out.baseKiB, &out.peakKiB, &touch);
    const int status = ::pclose(p);
    out.ns = static_cast<double>(ns);
    out.repeatNs = static_cast<double>(repeat);
    out.touchNs = static_cast<double>(touch);
    return fields == 5 && status == 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::string DrawingFile(int entities) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("dxf-load-bench-" + std::to_string(::getpid()) + "-" + std::to_string(entities) + ".dxf");
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        dxf_bench::GenerateDrawing(entities, [&](const std::string& piece) { out << piece; });
    }
    return path.string();
}

std::vector<std::string> g_files;

// Each iteration runs the pair count and the load in fresh processes; the iteration's time is the
// load's.
void BM_FreshLoad(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    const std::string path = DrawingFile(entities);
    g_files.push_back(path);
    const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
    std::vector<double> load, repeat, count, peak, touch;
    for (auto _ : state) {
        Sample c, l;
        if (!RunChild("count", path, c) || !RunChild("load", path, l)) {
            state.SkipWithError("child failed");
            return;
        }
        state.SetIterationTime(l.ns * 1e-9);
        load.push_back(l.ns), repeat.push_back(l.repeatNs), count.push_back(c.ns), touch.push_back(l.touchNs);
        if (l.peakKiB >= 0) peak.push_back(static_cast<double>(l.peakKiB - l.baseKiB) * 1024.0);
    }
    const double mLoad = Median(load), mCount = Median(count);
    state.counters["file_MiB"] = fileBytes / (1 << 20);
    state.counters["count_ms"] = mCount * 1e-6;
    state.counters["load/count"] = mLoad / mCount;
    state.counters["repeat/count"] = Median(repeat) / mCount;
    state.counters["ns/entity"] = mLoad / entities;
    state.counters["touch_ms"] = Median(touch) * 1e-6;
    if (!peak.empty()) {
        state.counters["peak_MiB"] = Median(peak) / (1 << 20);
        state.counters["peak/file"] = Median(peak) / fileBytes;
    }
}
BENCHMARK(BM_FreshLoad)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::string& f : g_files) std::filesystem::remove(f);
    return 0;
}
