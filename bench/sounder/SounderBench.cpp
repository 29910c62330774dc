// One ping through the engine: parse the frame, decode, find the bottom, steer and average.
// A ping must take far less than the sounder's ping interval (tens of milliseconds).
#include "EchoSimulator.h"
#include "XSound.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

// Frames of a steady bottom at a range and shift, made once.
std::vector<std::vector<std::uint8_t>> Frames(double depth, int range, int shift, double noise) {
    // The settings are filled before the simulator is built, because it takes them through its
    // constructor.
    EchoSimSettings cfg;
    cfg.depth = depth;
    cfg.range = range;
    cfg.shift = shift;
    cfg.noise = noise;
    EchoSimulator sim(cfg);
    std::vector<std::vector<std::uint8_t>> frames;
    // The 64 successive frames are kept in memory, so the timed loop spends nothing on simulating
    // echoes.
    for (int i = 0; i < 64; ++i) frames.push_back(sim.NextFrame());
    return frames;
}

// The argument from 0 to 4 is both the engine's range and the index into the depth table, so a
// larger DenseRange needs more depths.
void BM_LivePing(benchmark::State& state) {
    const int range = static_cast<int>(state.range(0));
    const double depths[] = {3.2, 7.3, 18, 40, 95};
    // Range 4 is simulated with shift 1 and the others with 0; the engine is given the same shift
    // below, so it matches its frames.
    auto frames = Frames(depths[range], range, range == 4 ? 1 : 0, 0.02);
    auto engine = std::make_unique<XSound>();
    engine->m_bAutoRange = 0;
    engine->m_nRange = engine->m_nRangeReq = static_cast<BYTE>(range);
    engine->m_nShift = engine->m_nShiftReq = range == 4 ? 1 : 0;
    size_t i = 0;
    for (auto _ : state) {
        // The index wraps over the frames, so ping 64 reads frame 0 again.
        const auto& f = frames[i++ % frames.size()];
        engine->SounderFrameParser(f.data(), static_cast<int>(f.size()));
        // Handing the result to DoNotOptimize keeps the compiler from dropping a call whose value
        // is unused.
        benchmark::DoNotOptimize(engine->ProcessLivePing());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["samples"] = engine->m_nSampleCount;
}
BENCHMARK(BM_LivePing)->DenseRange(0, 4);

void BM_ReplayPing(benchmark::State& state) {
    // The path carries no extension, because the recording and the files removed at the end share
    // this base name.
    const std::string base = (std::filesystem::temp_directory_path() / "sounder_bench_replay").string();
    {
        // The recorder lives in its own scope, so it is stopped and destroyed before the playback
        // opens the file.
        auto recorder = std::make_unique<XSound>();
        auto frames = Frames(40, 3, 0, 0.02);
        recorder->m_nRange = recorder->m_nRangeReq = 3;
        recorder->StartRecording((base + ".sd").c_str());
        for (int k = 0; k < 2000; ++k) {
            const auto& f = frames[static_cast<size_t>(k) % frames.size()];
            recorder->SounderFrameParser(f.data(), static_cast<int>(f.size()));
            recorder->ProcessLivePing();
        }
        recorder->StopRecording();
    }
    auto engine = std::make_unique<XSound>();
    if (engine->OpenPlayback((base + ".sd").c_str()) != XSound::openOk) {
        state.SkipWithError("recording could not be opened");
        return;
    }
    for (auto _ : state) {
        // The cursor is wrapped before the read, since the step below can leave it equal to the
        // record count.
        if (engine->m_nCursor >= engine->m_nRecordCount) engine->m_nCursor = 0;
        benchmark::DoNotOptimize(engine->ProcessRecordedPing());
        engine->m_nCursor = engine->m_nCursor + 1;
    }
    state.SetItemsProcessed(state.iterations());
    // Playback ends before the files are removed, and outside the timed loop.
    engine->EndPlayback();
    for (const char* ext : {".sd", ".idx", ".txt"}) std::filesystem::remove(base + ext);
}
BENCHMARK(BM_ReplayPing);

}  // namespace
