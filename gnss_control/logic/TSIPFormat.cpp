#include "TSIPFormat.h"

#include "ByteOrder.h"
#include "Convert.h"
#include "EcefToGeodetic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

namespace {
float F(const unsigned char* p) { return bGetSingle(p, 1); }
double D(const unsigned char* p) { return bGetDouble(p, 1); }
WORD W(const unsigned char* p) { return static_cast<WORD>(bGetShort(p, 1)); }

WORD Tenths(double v) {
    double t = std::trunc(v * 10);
    if (!(t > -2147483648.0 && t < 2147483648.0)) return 0;
    return static_cast<WORD>(static_cast<int>(t));
}

BLH FromXYZ(double X, double Y, double Z) {
    CConvert convert;
    BLH blh;
    gnss_detail::XyzToBlh(convert, X, Y, Z, blh);
    return blh;
}

// The reports decoded here and by the control, with the numbers of their data bytes (between the
// id and the closing DLE ETX). The recogniser delivers no packet of these reports with another.
enum class LengthRule {
    OneOf,      // one of the lengths given
    PlusCount,  // the length given and one byte a satellite, their count in bits 4-7 of data byte 0
    AtLeast,    // the length given or more
};
struct ReportLengths {
    BYTE id;
    int sub;  // the data byte 0 that selects the report, or -1 for every packet of the id
    LengthRule rule;
    int lengths[3];  // 0: no further length
};
constexpr ReportLengths kReportLengths[] = {
    {0x41, -1, LengthRule::OneOf, {10}},          // time of week, week, UTC offset
    {0x42, -1, LengthRule::OneOf, {16, 20}},      // X, Y, Z and the time of fix as a float or a double
    {0x4A, -1, LengthRule::OneOf, {20, 24, 9}},   // the same for latitude, longitude, altitude; 9: reference altitude
    {0x5C, -1, LengthRule::OneOf, {24}},          // one satellite's tracking status (the control's table)
    {0x6D, -1, LengthRule::PlusCount, {17}},      // fix mode and count, four DOPs, the satellites' numbers
    {0x83, -1, LengthRule::OneOf, {36, 40}},      // X, Y, Z, clock bias and the time of fix as a float or a double
    {0x84, -1, LengthRule::OneOf, {36, 40}},      // the same for latitude, longitude, altitude
    {0x8B, 2, LengthRule::OneOf, {26}},           // the precision values
    {0x8F, 0x20, LengthRule::OneOf, {56, 64}},    // the last fix with its extra information
    {0x8F, 0x71, LengthRule::OneOf, {20}},        // two 16-bit values, a byte and three floats
    {0x8F, 0x7B, LengthRule::AtLeast, {29}},      // the identification: its text from byte 29 on
    {0xBB, -1, LengthRule::OneOf, {40}},          // the receiver's set-up
};
}  // namespace

bool CTSIPFormat::bReportLengthOk(const unsigned char* frame, int length) {
    if (!frame || length < 4) return true;  // no report at all: nothing here decodes it
    const unsigned char* d = frame + 2;
    const int n = length - 4;
    for (const ReportLengths& r : kReportLengths) {
        if (r.id != frame[1] || (r.sub >= 0 && (n < 1 || d[0] != r.sub))) continue;
        switch (r.rule) {
            case LengthRule::OneOf:
                return std::find(std::begin(r.lengths), std::end(r.lengths), n) != std::end(r.lengths) && n > 0;
            case LengthRule::PlusCount:
                return n >= 1 && n == r.lengths[0] + (d[0] >> 4);
            case LengthRule::AtLeast:
                return n >= r.lengths[0];
        }
    }
    return true;
}

CTSIPFormat::CTSIPFormat(const CTSIPFormat& o) { *this = o; }

CTSIPFormat& CTSIPFormat::operator=(const CTSIPFormat& o) {
    if (this == &o) return *this;
    BYTE* own = m_pSatCount;
    m_str8F7B = o.m_str8F7B;
    m_fTime = o.m_fTime;
    m_wWeek = o.m_wWeek;
    m_Pos = o.m_Pos;
    m_dw8BValue = o.m_dw8BValue;
    std::memcpy(m_f8BPrecision, o.m_f8BPrecision, sizeof m_f8BPrecision);
    m_f8BOther = o.m_f8BOther;
    m_fEleMask = o.m_fEleMask;
    m_fPdop = o.m_fPdop;
    m_fHdop = o.m_fHdop;
    m_fVdop = o.m_fVdop;
    m_fTdop = o.m_fTdop;
    m_u8F20 = o.m_u8F20;
    std::memcpy(m_w8F71, o.m_w8F71, sizeof m_w8F71);
    m_u8F71 = o.m_u8F71;
    std::memcpy(m_f8F71, o.m_f8F71, sizeof m_f8F71);
    m_pSatCount = o.m_pSatCount ? new BYTE(*o.m_pSatCount) : nullptr;
    delete own;
    return *this;
}

void CTSIPFormat::vProcessTSIPData(const unsigned char* frame, int length) {
    if (!frame || length < 4 || !bReportLengthOk(frame, length)) return;
    const unsigned char* d = frame + 2;
    const int n = length - 4;  // data bytes between the id and the closing DLE ETX
    switch (frame[1]) {
        case 0x41:
            m_fTime = F(d);
            m_wWeek = W(d + 4);
            break;
        case 0x42:
            m_Pos = FromXYZ(F(d), F(d + 4), F(d + 8));
            m_fTime = length == 20 ? F(d + 12) : static_cast<float>(D(d + 12));
            break;
        case 0x4A:
            if (length == 13) return;
            m_Pos = BLH(F(d), F(d + 4), F(d + 8));
            m_fTime = length == 24 ? F(d + 16) : static_cast<float>(D(d + 16));
            break;
        case 0x6D:
            if (!m_pSatCount) m_pSatCount = new BYTE(0);
            *m_pSatCount = static_cast<BYTE>(d[0] >> 4);
            m_fPdop = F(d + 1);
            m_fHdop = F(d + 5);
            m_fVdop = F(d + 9);
            m_fTdop = F(d + 13);
            break;
        case 0x83:
            m_Pos = FromXYZ(D(d), D(d + 8), D(d + 16));
            m_fTime = length == 40 ? F(d + 32) : static_cast<float>(D(d + 32));
            break;
        case 0x84:
            m_Pos = BLH(D(d), D(d + 8), D(d + 16));
            m_fTime = length == 40 ? F(d + 32) : static_cast<float>(D(d + 32));
            break;
        case 0x8B:
            if (n < 1 || d[0] != 2) return;
            m_dw8BValue = d[5];
            m_f8BPrecision[0] = F(d + 14);
            m_f8BPrecision[1] = F(d + 10);
            m_f8BPrecision[2] = F(d + 22);
            m_f8BOther = F(d + 6);
            break;
        case 0x8F:
            if (n < 1) return;
            if (d[0] == 0x20) {
                m_u8F20 = d[27];
            } else if (d[0] == 0x71) {
                m_w8F71[0] = W(d + 2);
                m_w8F71[1] = W(d + 4);
                m_u8F71 = d[6];
                m_f8F71[0] = F(d + 8);
                m_f8F71[1] = F(d + 12);
                m_f8F71[2] = F(d + 16);
            } else if (d[0] == 0x7B) {
                const char* text = reinterpret_cast<const char*>(d + 29);
                size_t len = 0;
                while (29 + static_cast<int>(len) < n && text[len]) ++len;
                m_str8F7B = CString(std::string(text, len));
            }
            break;
        case 0xBB:
            m_fEleMask = static_cast<float>(F(d + 5) * 57.29577951308232);
            break;
        default:
            break;
    }
}

void CTSIPFormat::cmd_0x35s(TSIPPKT* pkt, BYTE a, BYTE b, BYTE c, BYTE d) {
    pkt->code = 0x35;
    pkt->cnt = 4;
    pkt->buf[0] = a;
    pkt->buf[1] = b;
    pkt->buf[2] = c;
    pkt->buf[3] = d;
}

void CTSIPFormat::cmd_0x3C(TSIPPKT* pkt, BYTE sv) {
    pkt->code = 0x3C;
    pkt->cnt = 1;
    pkt->buf[0] = sv;
}

void CTSIPFormat::cmd_uCode(TSIPPKT* pkt, BYTE code) {
    pkt->code = code;
    pkt->cnt = 0;
}

void CTSIPFormat::cmd_0x6B00(TSIPPKT* pkt) {
    static const BYTE data[] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01};
    pkt->code = 0x6B;
    pkt->cnt = sizeof data;
    std::memcpy(pkt->buf, data, sizeof data);
}

void CTSIPFormat::cmd_0x8E7B(TSIPPKT* pkt) {
    pkt->code = 0x8E;
    pkt->cnt = 3;
    pkt->buf[0] = 0x7B;
    pkt->buf[1] = 0x00;
    pkt->buf[2] = 0x7B;
}

void CTSIPFormat::cmd_0x8E89(TSIPPKT* pkt, const BYTE* bytes, int mode, double a, double b) {
    BYTE* p = pkt->buf;
    std::memset(p, 0, 29);
    int sent = mode == 3 ? 4 : mode;
    p[0] = 0x89;
    p[1] = 0x00;
    p[2] = static_cast<BYTE>(sent);
    WORD A = 0, B = 0;
    if (sent == 0) {
        A = Tenths(a);
        B = Tenths(b);
    }
    bPutShort(&A, p + 3);
    bPutShort(&B, p + 5);
    if (bytes) std::memcpy(p + 9, bytes, 14);
    unsigned sum = 0;
    for (int i = 0; i < 27; ++i) sum += p[i];
    WORD check = static_cast<WORD>(sum & 0xFFFF);
    bPutShort(&check, p + 27);
    pkt->code = 0x8E;
    pkt->cnt = 29;
}
