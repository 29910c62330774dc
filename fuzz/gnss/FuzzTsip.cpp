// TSIP decoder: the input is an id and data, sent stuffed, recognised and decoded.
#include <cstring>

#include "FuzzCommon.h"
#include "TSIPFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 400) return 0;
    static const BYTE kIds[] = {0x41, 0x42, 0x4A, 0x6D, 0x83, 0x84, 0x8B, 0x8F, 0xBB, 0x5C};
    std::vector<BYTE> wire = {0x10, kIds[data[0] % sizeof kIds]};
    for (size_t i = 1; i < size; ++i) {
        wire.push_back(data[i]);
        if (data[i] == 0x10) wire.push_back(0x10);
    }
    wire.push_back(0x10);
    wire.push_back(0x03);

    CNOut out;
    CTSIPFormat tsip;
    int frames = 0;
    fuzz_gnss::Recognise(out, wire.data(), wire.size(), [&](CNOut& o) {
        if (o.Type() != LOG_TSIP) return;
        ++frames;
        tsip.vProcessTSIPData(o.Get(), static_cast<int>(o.Size()));
    });
    // A well-stuffed packet is always found whole, unless a sentence with a good check sum lies
    // inside it: the recogniser then gives the packet up as line noise.
    const bool mayHoldSentence = std::memchr(data + 1, '$', size - 1) != nullptr;
    if (frames != 1 && !mayHoldSentence) __builtin_trap();
    CTSIPFormat copy(tsip);
    (void)copy;
    return 0;
}
