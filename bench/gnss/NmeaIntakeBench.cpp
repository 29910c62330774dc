// NMEA intake against its ceiling: the recogniser and the decoders over a generated stream of
// sentences, beside a plain pass that only checks each sentence's XOR and splits it at its commas.
// Both run in this process on one core; the ratio of their median sentence rates is printed last.
#include "NOut.h"
#include "NmeaFormat.h"
#include "NmeaStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using nmea_stream::BM_ChecksumAndSplit;
using nmea_stream::Stream;

// The product: port-sized chunks into the recogniser, each framed sentence to its decoder.
void BM_RecogniseAndDecode(benchmark::State& state) {
    const std::string& s = Stream();
    size_t sentences = 0;
    CNmeaFormat nmea;
    for (auto _ : state) {
        CNOut out;
        const size_t chunk = 1024;
        for (size_t at = 0; at < s.size(); at += chunk) {
            size_t n = std::min(chunk, s.size() - at);
            out.Set(reinterpret_cast<const BYTE*>(s.data() + at), static_cast<int>(n));
            while (out.Read() == CNOutUnknown::FRAME_READY) {
                if (out.Type() != LOG_NMEA) continue;
                ++sentences;
                switch (out.Id()) {
                    case 25: nmea.bProcessGGA(out.Get()); break;
                    case 29: nmea.bProcessGSA(out.Get()); break;
                    case 30: nmea.bProcessGST(out.Get()); break;
                    case 33: nmea.bProcessRMC(out.Get()); break;
                    case 35: nmea.bProcessZDA(out.Get()); break;
                    default: break;
                }
            }
        }
        benchmark::DoNotOptimize(nmea.m_Pos);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sentences));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.size()));
}

BENCHMARK(BM_ChecksumAndSplit)->Unit(benchmark::kMillisecond)->Repetitions(25)->MinTime(0.05);
BENCHMARK(BM_RecogniseAndDecode)->Unit(benchmark::kMillisecond)->Repetitions(25)->MinTime(0.05);

}  // namespace

int main(int argc, char** argv) {
    return nmea_stream::RunAgainstCeiling(argc, argv, "BM_RecogniseAndDecode", "NMEA framing+decoding");
}
