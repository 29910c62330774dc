// Runs the geodesy benchmarks (five repetitions, interleaved in random order so that a change in
// the machine's load falls on both sides alike, unless told otherwise) and closes with a table of
// each "<case>/ours" median beside every "<case>/proj..." median of the same case.
// Run it pinned to one core: taskset -c 7 build/bench/geodesy_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            const auto it = run.counters.find("items_per_second");
            if (it == run.counters.end()) continue;
            std::string name = run.run_name.str();
            const std::size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            m_rates[name.substr(0, slash)][name.substr(slash + 1)] = it->second.value;
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-52s %12s %12s %8s\n", "case (median points/s)", "ours", "reference", "ratio");
        for (const auto& [group, rates] : m_rates) {
            const auto ours = rates.find("ours");
            if (ours == rates.end()) continue;
            for (const auto& [label, rate] : rates) {
                if (label.rfind("proj", 0) != 0 || rate <= 0) continue;
                std::printf("%-52s %12.4g %12.4g %7.2fx\n", (group + " vs " + label).c_str(), ours->second, rate,
                            ours->second / rate);
            }
        }
        std::fflush(stdout);
    }

private:
    std::map<std::string, std::map<std::string, double>> m_rates;
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Defaults first, so that the caller's own flags override them.
    args.insert(args.begin() + 1, {repetitions.data(), aggregates.data(), interleave.data()});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
