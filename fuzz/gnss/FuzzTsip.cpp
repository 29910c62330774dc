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

    std::vector<BYTE> frame = {0x10, wire[1]};  // the packet as the recogniser keeps it
    frame.insert(frame.end(), data + 1, data + size);
    frame.push_back(0x10);
    frame.push_back(0x03);

    CNOut out;
    CTSIPFormat tsip;
    int whole = 0;
    fuzz_gnss::Recognise(out, wire.data(), wire.size(), [&](CNOut& o) {
        if (o.Type() != LOG_TSIP) return;
        whole += o.Size() == frame.size() && std::memcmp(o.Get(), frame.data(), frame.size()) == 0;
        tsip.vProcessTSIPData(o.Get(), static_cast<int>(o.Size()));
    });
    // A well-stuffed packet is found whole exactly when its length is one of its report's, unless
    // a sentence or an OEM4 log with a good check lies inside it: the recogniser then gives the
    // packet up as noise.
    const bool known = CTSIPFormat::bReportLengthOk(frame.data(), static_cast<int>(frame.size()));
    const bool mayHoldFrame = std::memchr(data + 1, '$', size - 1) || std::memchr(data + 1, '#', size - 1) ||
                              std::memchr(data + 1, 0xAA, size - 1);
    if (whole > 1 || (!known && whole)) __builtin_trap();
    if (known && !whole && !mayHoldFrame) __builtin_trap();
    CTSIPFormat copy(tsip);
    (void)copy;
    return 0;
}
