// Trimble decoder: the input is wrapped as a packet (type, data) with a good checksum, recognised,
// then dispatched by packet type as the control does.
#include "FuzzCommon.h"
#include "TrimbleFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte is needed to pick the type, and at most 255 may follow because the packet states
    // its data length in one byte.
    if (size < 1 || size > 256) return 0;
    static const BYTE kTypes[] = {0x07, 0x09, 0x40, 0x4B, 0x55, 0x6E};
    BYTE type = kTypes[data[0] % sizeof kTypes];
    std::vector<BYTE> frame = {0x02, 0x00, type, static_cast<BYTE>(size - 1)};
    frame.insert(frame.end(), data + 1, data + size);
    // The checksum starts at the second byte, leaving out the leading 0x02; the closing 0x03 is
    // appended afterwards, so it is not covered either.
    frame.push_back(CNOut::uCheckSum(frame.data() + 1, static_cast<int>(frame.size()) - 1));
    frame.push_back(0x03);

    CNOut out;
    CTrimbleFormat trimble;
    fuzz_gnss::Recognise(out, frame.data(), frame.size(), [&](CNOut& o) {
        if (o.Type() != LOG_TRIMBLE) return;
        const BYTE* f = o.Get();
        // The data follow four header bytes, the last of which is their length.
        const BYTE* d = f + 4;
        int n = f[3];
        switch (f[2]) {
            case 0x07: trimble.m_Serial.bParse(reinterpret_cast<const char*>(d), n); break;
            case 0x09: trimble.vProcessRecstat1(d, n); break;
            case 0x40: trimble.vProcessGenout(d, o.Size()); break;
            case 0x4B: trimble.vProcessRetopt(d, n); break;
            case 0x55:
                // The length is tested first, so d[0] is read only when present and n - 2 cannot
                // be negative.
                if (n >= 2 && (d[0] == 0 || d[0] == 4 || d[0] == 5)) trimble.vProcessRetsvdata(d + 2, n - 2);
                break;
            case 0x6E: trimble.m_BreakRet.bParse(reinterpret_cast<const char*>(d), n); break;
        }
        CString gga = trimble.strGetGPGGA();
        if (!bISNMEAString(gga)) __builtin_trap();
    });
    return 0;
}
