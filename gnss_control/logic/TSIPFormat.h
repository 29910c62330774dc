// Decoder of TSIP reports and builder of TSIP command packets.
#pragma once

#include "CoordTypes.h"
#include "PlatformCore.h"

// A command packet before framing (stuffing and DLE ETX are added by the port).
struct TSIPPKT {
    WORD cnt;       // data bytes
    BYTE code;      // packet id
    BYTE buf[64];
};

class CTSIPFormat {
public:
    CTSIPFormat() = default;
    virtual ~CTSIPFormat() { delete m_pSatCount; }
    CTSIPFormat(const CTSIPFormat& o);
    CTSIPFormat& operator=(const CTSIPFormat& o);

    // One de-stuffed report: DLE, id, data, DLE, ETX; length counts all of them. A report of a
    // length that is none of its own (bReportLengthOk) changes nothing.
    void vProcessTSIPData(const unsigned char* frame, int length);

    // Whether a de-stuffed packet (as for vProcessTSIPData) has one of the lengths of its report:
    // TSIP has no check, so a stray byte inside a packet or a lost end shows only in its length.
    // Packets of reports that nothing here decodes have any length.
    static bool bReportLengthOk(const unsigned char* frame, int length);

    static void cmd_0x35s(TSIPPKT* pkt, BYTE a, BYTE b, BYTE c, BYTE d);
    static void cmd_0x3C(TSIPPKT* pkt, BYTE sv);
    static void cmd_uCode(TSIPPKT* pkt, BYTE code);
    static void cmd_0x6B00(TSIPPKT* pkt);
    static void cmd_0x8E7B(TSIPPKT* pkt);
    // 14 bytes are taken from bytes; mode 3 is sent as 4; a and b are sent (x10) only for mode 0.
    static void cmd_0x8E89(TSIPPKT* pkt, const BYTE* bytes, int mode, double a, double b);

    CString m_str8F7B;
    float m_fTime = 0;        // time of week or of fix, seconds
    WORD m_wWeek = 0;
    BLH m_Pos;                // radians, metres
    DWORD m_dw8BValue = 0;    // report 0x8B subcode 2: the byte at data offset 5
    float m_f8BPrecision[3] = {0, 0, 0};
    float m_f8BOther = 0;
    float m_fEleMask = 0;     // degrees
    float m_fPdop = 0, m_fHdop = 0, m_fVdop = 0, m_fTdop = 0;
    BYTE* m_pSatCount = nullptr;  // absent until the first 0x6D report
    BYTE m_u8F20 = 0;
    WORD m_w8F71[2] = {0, 0};
    BYTE m_u8F71 = 0;
    float m_f8F71[3] = {0, 0, 0};
};
