// The main program's live receiver path against its ceiling: the bytes as the frame drains them into
// the GPS record assembler, every record into the position processor as the view hands it on (GGA
// to a grid position, course, heading, speed and track), beside the plain checksum-and-split pass
// over the same stream. With the shell built, the same again through the live survey's whole record
// handler. The project is a WGS-84 grid with its central meridian at 120 E and no datum shift.
// The shell's headers come first: one of them declares what the stream's static needs.
#ifdef NAV_LIVE_WITH_SURVEY
#include "LiveSurvey.h"
#include "SurveyModes.h"
#include "UiRuntime.h"
#include "UpdateHints.h"

#include <cstdlib>
#endif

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

#ifdef NAV_LIVE_WITH_SURVEY
// The chart view's share of the live survey, without a window on screen.
class Chart : public CWnd, public CChartViewBase {
public:
    MapWindow map = MakeInitialMapWindow(nullptr);
    void GetMapWindow(MapWindow* out) const override { *out = map; }
    CWnd* GetChartWnd() override { return this; }
    int GetFixNumber() const override { return g_nFixNumber; }
};

// Each record as the frame dispatches it to the view: the live survey's record handler (clock,
// receiver record, the ship's place), in drawing mode so that no ship is drawn.
void BM_AssembleAndSurvey(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureUiRuntime();
    const std::string& s = Stream();
    UseProject();
    size_t sentences = 0;
    Chart chart;
    chart.m_nWorkMode = SurveyModes::kDraw;
    SurveyModes modes(chart);
    for (auto _ : state) {
        CGpsFormat assembler;
        RealTimeProcessor processor;
        CountingTrack track;
        processor.SetTrack(&track);
        LiveSurvey live(chart, modes, processor);
        live.m_fnFrameWork = [] { return FrameWork(); };
        for (size_t at = 0; at < s.size(); at += kDrain) {
            assembler.AddBytes(s.data() + at, std::min(kDrain, s.size() - at), [&](CGpsFormat& record) {
                ++sentences;
                live.OnUpdate(HINT_GPS_SENTENCE, &record);
            });
        }
        benchmark::DoNotOptimize(track.sum);
        benchmark::DoNotOptimize(g_dPosX);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sentences));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}
BENCHMARK(BM_AssembleAndSurvey)->Unit(benchmark::kMillisecond)->Repetitions(25)->MinTime(0.05);
#endif

BENCHMARK(BM_ChecksumAndSplit)->Unit(benchmark::kMillisecond)->Repetitions(25)->MinTime(0.05);
BENCHMARK(BM_AssembleAndProcess)->Unit(benchmark::kMillisecond)->Repetitions(25)->MinTime(0.05);

}  // namespace

int main(int argc, char** argv) {
    return nmea_stream::RunAgainstCeiling(argc, argv,
                                          {{"BM_AssembleAndProcess", "Assembler+processor to grid"},
                                           {"BM_AssembleAndSurvey", "Assembler+live survey handler"}});
}
