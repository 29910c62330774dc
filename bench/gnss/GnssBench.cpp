// Recogniser and decoders over the real receiver captures, in megabytes per second. A receiver
// port delivers at most a few kilobytes per second, so anything in the megabytes leaves the user
// interface thread free.
#include "CMCFormat.h"
#include "NOEM4Format.h"
#include "NmeaFormat.h"
#include "TSIPFormat.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps the bytes exactly as recorded, because some captures hold binary frames. A
// file that cannot be opened comes back as an empty string, the value Run tests before it measures
// anything.
std::string Capture(const char* name) {
    std::ifstream in(std::string(SUITE_TESTDATA_DIR) + "/gnss/" + name, std::ios::binary);
    if (!in) return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Feeds the capture in port-sized chunks and hands every frame to onFrame.
template <class OnFrame>
void Recognise(CNOut& out, const std::string& bytes, OnFrame onFrame) {
    // A capture of 5000 bytes would go in as 2048, 2048 and 904, cut without regard to frame
    // borders. A frame may therefore straddle two chunks, and the same CNOut has to receive all of
    // them in order.
    const size_t chunk = 2048;
    for (size_t at = 0; at < bytes.size(); at += chunk) {
        size_t n = std::min(chunk, bytes.size() - at);
        // The pointer leads straight into bytes, so the string must stay alive and unchanged while
        // frames are read. Each chunk is read until no further frame is ready before the next one
        // is set.
        out.Set(reinterpret_cast<const BYTE*>(bytes.data() + at), static_cast<int>(n));
        while (out.Read() == CNOutUnknown::FRAME_READY) onFrame(out);
    }
}

template <class Decode>
void Run(benchmark::State& state, const char* name, Decode decode) {
    std::string bytes = Capture(name);
    if (bytes.empty()) {
        state.SkipWithError("receiver capture not found beside the project; skipped");
        return;
    }
    size_t frames = 0;
    for (auto _ : state) {
        // A new recogniser for each pass keeps an unfinished frame at the end of the capture from
        // running into its beginning on the next pass. The caller's decoder, in contrast, lives
        // through all passes.
        CNOut out;
        Recognise(out, bytes, [&](CNOut& o) {
            ++frames;
            decode(o);
        });
        benchmark::ClobberMemory();
    }
    // The rate covers the whole capture, including frames that the decode callback ignores.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    // The count grows over all passes and kAvgIterations divides it again: 3000 frames in 10
    // passes are shown as 300.
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_Oem4Capture(benchmark::State& state) {
    CNOEM4Format oem4;
    Run(state, "oemv_200911218.gps", [&](CNOut& o) {
        // The type is tested first because the id numbers below are only compared within one frame
        // family.
        if (o.Type() != LOG_OEM4_BINARY) return;
        if (o.Id() == 42) oem4.vProcessBestposb(o.Get());
        if (o.Id() == 174) oem4.vProcessPsrDOPb(o.Get());
        benchmark::DoNotOptimize(oem4.m_BestPos);
    });
}

void BM_NmeaCapture(benchmark::State& state) {
    CNmeaFormat nmea;
    Run(state, "bu353s4.log", [&](CNOut& o) {
        if (o.Type() != LOG_NMEA) return;
        if (o.Id() == 25) nmea.bProcessGGA(o.Get());
        if (o.Id() == 29) nmea.bProcessGSA(o.Get());
        if (o.Id() == 33) nmea.bProcessRMC(o.Get());
        benchmark::DoNotOptimize(nmea.m_Pos);
    });
}

void BM_ThalesCapture(benchmark::State& state) {
    CThalesFormat thales;
    SATELLITE_STATUS table[CThalesFormat::SAT_TABLE_SIZE];
    Run(state, "ac12_binary.log", [&](CNOut& o) {
        if (o.Type() != LOG_NMEA) return;
        if (o.Id() == 77) thales.bProcessPashrPos(o.Get());
        if (o.Id() == 129) thales.vProcessPashrSat(o.Get(), table);
        if (o.Id() == 25) thales.bProcessGGA(o.Get());
        benchmark::DoNotOptimize(thales.m_Pos);
    });
}

void BM_TsipCapture(benchmark::State& state) {
    CTSIPFormat tsip;
    Run(state, "trimble-lassen_iq-3dfix.log", [&](CNOut& o) {
        if (o.Type() == LOG_TSIP) tsip.vProcessTSIPData(o.Get(), static_cast<int>(o.Size()));
        benchmark::DoNotOptimize(tsip.m_fPdop);
    });
}

BENCHMARK(BM_Oem4Capture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NmeaCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ThalesCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TsipCapture)->Unit(benchmark::kMicrosecond);

}  // namespace
