// NMEA, $PASHR and mask-reply decoders: every sentence the recogniser accepts from the input goes
// to the decoder of its name; the input itself, as text, goes to every method.
#include "FuzzCommon.h"
#include "NmeaFormat.h"

#include <cstdio>
#include <string>

namespace {
void Decode(const unsigned char* s, CThalesFormat& thales, CCSIFormat& csi, SATELLITE_STATUS* table) {
    thales.bProcessGGA(s);
    thales.bProcessGSA(s);
    thales.bProcessRMC(s);
    thales.bProcessGST(s);
    thales.bProcessZDA(s);
    thales.bProcessPashrPos(s);
    thales.vProcessPashrSat(s, table);
    thales.vProcessPashrCsn(s, table);
    XYZ xyz;
    CThalesFormat::bProcessPashrCPDPos(s, xyz);
    csi.bProcessJShowMask(s);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CThalesFormat thales;
    CCSIFormat csi;
    SATELLITE_STATUS table[CThalesFormat::SAT_TABLE_SIZE];
    std::string text(reinterpret_cast<const char*>(data), size);
    Decode(reinterpret_cast<const unsigned char*>(text.c_str()), thales, csi, table);
    if (thales.m_nListedSats > CThalesFormat::SAT_TABLE_SIZE) __builtin_trap();

    // The same text as the body of a checked sentence.
    BYTE x = 0;
    for (char c : text) x ^= static_cast<BYTE>(c);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", x);
    std::string sentence = "$" + text + tail;
    CNOut out;
    fuzz_gnss::Recognise(out, reinterpret_cast<const uint8_t*>(sentence.data()), sentence.size(), [&](CNOut& o) {
        if (o.Type() == LOG_NMEA || o.Type() == LOG_DOLLAR_GT) Decode(o.Get(), thales, csi, table);
    });
    return 0;
}
