// The recogniser on arbitrary bytes: every frame it yields stays inside its frame buffer, every
// checked kind passes its own check and every TSIP report that is decoded has one of its lengths.
#include "FuzzCommon.h"
#include "TSIPFormat.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CNOut out;
    out.m_dwF1PauseMs = 0;
    out.m_bTildeFrames = size && (data[0] & 1);
    fuzz_gnss::Recognise(out, data, size, [](CNOut& o) {
        if (o.Size() > static_cast<DWORD>(CNOutUnknown::FRAME_SIZE)) std::abort();
        const BYTE* f = o.Get();
        switch (o.Type()) {
            case LOG_OEM4_BINARY:
                if (!CCrc32::Test(f, static_cast<int>(o.Size()))) std::abort();
                break;
            case LOG_NMEA:
            case LOG_OEM3_ASCII:
            case LOG_XRECORD:
                if (CnTestXor::Test(f) != TESTXOR_OK) std::abort();
                if (std::strlen(reinterpret_cast<const char*>(f)) != o.Size()) std::abort();
                break;
            case LOG_TRIMBLE:
                if (f[o.Size() - 1] != 0x03) std::abort();
                break;
            case LOG_TSIP:  // no check: a report that is decoded comes only with one of its lengths
                if (!CTSIPFormat::bReportLengthOk(f, static_cast<int>(o.Size()))) std::abort();
                break;
            default:
                break;
        }
    });
    return 0;
}
