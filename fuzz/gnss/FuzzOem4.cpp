// OEM4 decoder: the input is wrapped as a binary log (id, message type, body) with a good CRC,
// recognised, then handed to every processing method the way the control dispatches it.
#include "FuzzCommon.h"
#include "NOEM4Format.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 2000) return 0;
    std::vector<BYTE> frame(28, 0);
    frame[0] = 0xAA;
    frame[1] = 0x44;
    frame[2] = 0x12;
    frame[3] = 28;
    frame[4] = data[0];
    frame[5] = static_cast<BYTE>(data[1] & 0x01);
    frame[6] = data[2];
    WORD len = static_cast<WORD>(size - 3);
    std::memcpy(&frame[8], &len, 2);
    frame.insert(frame.end(), data + 3, data + size);
    DWORD crc = CCrc32::CalculateCRC32(frame.data(), static_cast<int>(frame.size()));
    for (int i = 0; i < 4; ++i) frame.push_back(static_cast<BYTE>(crc >> (8 * i)));

    CNOut out;
    CNOEM4Format oem4;
    fuzz_gnss::Recognise(out, frame.data(), frame.size(), [&](CNOut& o) {
        if (o.Type() != LOG_OEM4_BINARY) return;
        const BYTE* f = o.Get();
        oem4.vProcessVerData(f);
        oem4.vProcessBestposb(f);
        oem4.vProcessPsrDOPb(f);
        REFSTATIONB_DATA ref;
        oem4.vProcessRefStationb(f, &ref);
        PASSCOMB_LOG pass;
        oem4.vProcessPasscom2b(f, &pass);
        RANGEB_DATA obs[12];
        ULONG count = 0;
        oem4.vProcessRangeB(f, &count, obs, 12);
        if (count > 12) __builtin_trap();
        CString gga = oem4.strGetGPGGA();
        if (!bISNMEAString(gga)) __builtin_trap();
    });
    return 0;
}
