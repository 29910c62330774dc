// The main program's live receiver path against its ceiling: every byte into the GPS record
// assembler, every record into the position processor (GGA to a grid position, course, heading,
// speed and track), beside the plain checksum-and-split pass over the same stream. The project is
// a WGS-84 grid with its central meridian at 120 E and no datum shift.
#include "GpsFormat.h"
#include "NmeaStream.h"
#include "ProjectCoordinates.h"
#include "RealTimeProcessor.h"
#include "RealTimeState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using nmea_stream::BM_ChecksumAndSplit;
using nmea_stream::Stream;

class CountingTrack : public NavTrackSink {
public:
    INT_PTR GetTrackCount() const override { return count; }
    void AppendTrackPoint(double x, double y, double z) override {
        ++count;
        sum += x + y + z;
    }
    INT_PTR count = 0;
    double sum = 0.0;
};

void UseProject() {
    CDatum project;
    project.m_strL0 = "120";
    project.m_dE0 = 500000.0;
    g_ProjectDatum = project;
    g_nDatumTransType = 0;
    g_bFourParam = g_bElevFit = 0;
    SetSystem(project.GetSystemParameters());
}

// What the frame takes from a port's ring at a time.
constexpr size_t kDrain = 4096;

void BM_AssembleAndProcess(benchmark::State& state) {
    const std::string& s = Stream();
    UseProject();
    size_t sentences = 0;
    for (auto _ : state) {
        CGpsFormat assembler;
        RealTimeProcessor processor;
        CountingTrack track;
        processor.SetTrack(&track);
        // As the frame drains a port and the view hands each record to the processor.
        for (size_t at = 0; at < s.size(); at += kDrain) {
            assembler.AddBytes(s.data() + at, std::min(kDrain, s.size() - at), [&](CGpsFormat& record) {
                ++sentences;
                processor.ProcessGpsRecord(record.Record());
            });
        }
        benchmark::DoNotOptimize(track.sum);
        benchmark::DoNotOptimize(g_dPosX);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sentences));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

BENCHMARK(BM_ChecksumAndSplit)->Unit(benchmark::kMillisecond)->Repetitions(25)->MinTime(0.05);
BENCHMARK(BM_AssembleAndProcess)->Unit(benchmark::kMillisecond)->Repetitions(25)->MinTime(0.05);

}  // namespace

int main(int argc, char** argv) {
    return nmea_stream::RunAgainstCeiling(argc, argv, "BM_AssembleAndProcess", "Assembler+processor to grid");
}
