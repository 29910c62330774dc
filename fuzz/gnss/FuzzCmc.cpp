// CMC decoder: the input is an id and data wrapped as a checked frame, recognised and decoded.
#include "CMCFormat.h"
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The upper bound keeps size - 1 within the single length byte: 256 input bytes leave 255
    // bytes of data. The first input byte only picks the id.
    if (size < 1 || size > 256) return 0;
    static const BYTE kIds[] = {20, 30, 33, 45, 49, 75};
    BYTE id = kIds[data[0] % sizeof kIds];
    // The id is followed by its complement, so 20 is sent with 235.
    std::vector<BYTE> frame = {0x01, id, static_cast<BYTE>(255 - id), static_cast<BYTE>(size - 1)};
    frame.insert(frame.end(), data + 1, data + size);
    unsigned sum = 0;
    for (BYTE b : frame) sum += b;
    // The sum covers the header as well as the data and goes out low byte first: 0x0234 is sent as
    // 0x34, 0x02.
    frame.push_back(static_cast<BYTE>(sum & 0xFF));
    frame.push_back(static_cast<BYTE>((sum >> 8) & 0xFF));

    CNOut out;
    CCMCFormat cmc;
    fuzz_gnss::Recognise(out, frame.data(), frame.size(), [&](CNOut& o) {
        if (o.Type() != LOG_CMC) return;
        const BYTE* f = o.Get();
        switch (o.Id()) {
            case 20: cmc.vProcress20Dat(f); break;
            case 30: cmc.vProcess30Dat(f); break;
            case 33: cmc.vProcess33Dat(f); break;
            case 45: cmc.vProcess45Dat(f); break;
            case 49: cmc.vProcess49Dat(f); break;
            case 75: cmc.vProcess75Dat(f); break;
        }
        CString gga = cmc.strGetGPGGA();
        if (!bISNMEAString(gga)) __builtin_trap();
    });
    return 0;
}
