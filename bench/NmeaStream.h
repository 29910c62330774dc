// The generated NMEA stream shared by the intake benchmarks, its checksum-and-split ceiling, and
// a main that pins the process to one core, runs the benchmarks interleaved and prints the
// product's median sentence rate against the ceiling's.
#pragma once

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace nmea_stream {

inline std::string Sentence(const std::string& body) {
    unsigned char x = 0;
    for (char c : body) x ^= static_cast<unsigned char>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", x);
    return "$" + body + tail;
}

// One second of a survey receiver's output: GGA, GSA, three GSV, RMC, GST, ZDA and VTG.
inline std::string Epoch(int i) {
    char b[200];
    std::string out;
    int s = i % 86400;
    int hh = s / 3600, mm = (s / 60) % 60, ss = s % 60;
    double lat = 3016.123456 + (i % 1000) * 0.000137;
    double lon = 12009.654321 + (i % 777) * 0.000211;
    std::snprintf(b, sizeof b, "GPGGA,%02d%02d%02d.00,%.6f,N,%.6f,E,%d,%02d,0.%d,%.3f,M,7.012,M,%d.0,%04d", hh, mm, ss,
                  lat, lon, 1 + i % 5, 6 + i % 7, 6 + i % 4, 12.5 + (i % 50) * 0.01, i % 9, i % 1000);
    out += Sentence(b);
    out += Sentence("GPGSA,A,3,04,05,,09,12,,,24,29,31,,,2.5,1.3,2.1");
    out += Sentence("GPGSV,3,1,11,03,03,111,00,04,15,270,00,06,01,010,00,13,06,292,00");
    out += Sentence("GPGSV,3,2,11,14,25,170,00,16,57,208,39,18,67,296,40,19,40,246,00");
    out += Sentence("GPGSV,3,3,11,22,42,067,42,24,14,311,43,27,05,244,00,,,,");
    std::snprintf(b, sizeof b, "GPRMC,%02d%02d%02d.00,A,%.6f,N,%.6f,E,%.2f,%.1f,150308,3.1,W", hh, mm, ss, lat, lon,
                  (i % 100) * 0.07, (i % 360) * 1.0);
    out += Sentence(b);
    std::snprintf(b, sizeof b, "GPGST,%02d%02d%02d.00,0.006,0.023,0.020,273.6,0.023,0.020,0.031", hh, mm, ss);
    out += Sentence(b);
    std::snprintf(b, sizeof b, "GPZDA,%02d%02d%02d.00,15,03,2008,00,00", hh, mm, ss);
    out += Sentence(b);
    out += Sentence("GPVTG,054.7,T,034.4,M,005.5,N,010.2,K");
    return out;
}

inline const std::string& Stream() {
    static const std::string stream = [] {
        std::string s;
        for (int i = 0; i < 4000; ++i) s += Epoch(i);
        return s;
    }();
    return stream;
}

inline int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The ceiling: find each '$' line, check its XOR and note where its fields start.
inline void BM_ChecksumAndSplit(benchmark::State& state) {
    const std::string& s = Stream();
    size_t sentences = 0;
    for (auto _ : state) {
        const char* p = s.data();
        const char* end = p + s.size();
        unsigned short fields[128];
        while (p < end) {
            const char* dollar = static_cast<const char*>(std::memchr(p, '$', static_cast<size_t>(end - p)));
            if (!dollar) break;
            const char* lf = static_cast<const char*>(std::memchr(dollar, '\n', static_cast<size_t>(end - dollar)));
            if (!lf) break;
            unsigned char x = 0;
            int n = 0;
            const char* q = dollar + 1;
            for (; q < lf && *q != '*'; ++q) {
                x ^= static_cast<unsigned char>(*q);
                if (*q == ',' && n < 128) fields[n++] = static_cast<unsigned short>(q - dollar);
            }
            if (q + 2 < lf && Hex(q[1]) >= 0 && Hex(q[2]) >= 0 && x == Hex(q[1]) * 16 + Hex(q[2])) {
                ++sentences;
                benchmark::DoNotOptimize(fields);
                benchmark::DoNotOptimize(n);
            }
            p = lf + 1;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(sentences));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

// Console output as usual, keeping each benchmark's median sentence rate.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.aggregate_name != "median") continue;
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end()) medians[r.run_name.function_name] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Pins the process to the first processor it may run on (BENCH_CPU chooses another).
inline void PinToOneCore() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    int cpu = -1;
    if (const char* want = std::getenv("BENCH_CPU")) cpu = std::atoi(want);
    for (int c = 0; cpu < 0 && c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) cpu = c;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    if (sched_setaffinity(0, sizeof one, &one) == 0) std::printf("pinned to processor %d\n", cpu);
}

struct Product {
    const char* name;   // the benchmark
    const char* label;  // its line in the closing figures
};

// Runs the benchmarks; the ratio of each product that ran to BM_ChecksumAndSplit in sentences per
// second last.
inline int RunAgainstCeiling(int argc, char** argv, std::vector<Product> products) {
    PinToOneCore();
    // Repetitions of the two alternate, so that a change of load on the machine touches both.
    std::vector<char*> args(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ceiling = reporter.medians["BM_ChecksumAndSplit"];
    for (const Product& p : products) {
        const double rate = reporter.medians[p.name];
        if (ceiling > 0 && rate > 0)
            std::printf("%s: %.0f sentences/s, checksum-and-split: %.0f sentences/s, ratio %.1f%%\n", p.label, rate,
                        ceiling, 100.0 * rate / ceiling);
    }
    return 0;
}

inline int RunAgainstCeiling(int argc, char** argv, const char* product, const char* label) {
    return RunAgainstCeiling(argc, argv, {{product, label}});
}

}  // namespace nmea_stream
