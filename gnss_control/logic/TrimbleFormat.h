// Decoder of the Trimble data-collector replies: GSOF records of GENOUT packets, receiver status,
// options and satellite data, the serial-number reply and the reply to a communication break.
#pragma once

#include "CoordTypes.h"
#include "PlatformCore.h"

#pragma pack(push, 1)
// GSOF record 1.
struct GSOF_POSTIME {
    DWORD dwMilliseconds;
    WORD wWeek;
    BYTE uSatellites;
    BYTE uFlags1;
    BYTE uFlags2;
    BYTE uInitCount;
};

// GSOF record 12.
struct GSOF_SIGMA {
    float fRms;
    float fSigmaEast;
    float fSigmaNorth;
    float fCovEastNorth;
    float fSigmaUp;
    float fSemiMajor;
    float fSemiMinor;
    float fOrientation;
    float fUnitVariance;
    WORD wEpochs;
};

// One satellite of GSOF record 14.
struct GSOF_SV {
    BYTE uPrn;
    BYTE uFlags1;
    BYTE uFlags2;
    signed char cElevation;  // degrees
    WORD wAzimuth;           // degrees
    BYTE uL1Snr;
    BYTE uL2Snr;
};
#pragma pack(pop)

static_assert(sizeof(GSOF_POSTIME) == 10);
static_assert(sizeof(GSOF_SIGMA) == 38);
static_assert(sizeof(GSOF_SV) == 8);

// The serial-number reply: nine fixed-position texts, trimmed; m_strText[0] is the serial number.
class CTrimRSerial {
public:
    CTrimRSerial() = default;
    virtual ~CTrimRSerial() = default;
    CTrimRSerial(const CTrimRSerial&) = default;
    CTrimRSerial& operator=(const CTrimRSerial&) = default;

    // length: characters of the reply present at text; -1 for a NUL-terminated text.
    BOOL bParse(const char* text, int length = -1);

    CString m_strText[9];
};

// The reply to a communication break: "...,model;port items;version items".
class CTrimBreakRet {
public:
    CTrimBreakRet() = default;
    virtual ~CTrimBreakRet() = default;
    CTrimBreakRet(const CTrimBreakRet&) = default;
    CTrimBreakRet& operator=(const CTrimBreakRet&) = default;

    BOOL bParse(const char* text, int length = -1);

    CString m_strModel;
    CString m_strPort[7];     // [0] the receiver port (counted from 1), [2] its baud rate
    CString m_strVersion[4];
};

class CTrimbleFormat : public CObject {
public:
    CTrimbleFormat();
    ~CTrimbleFormat() override = default;

    // Each takes the packet data and the number of data bytes present; a packet too short for its
    // record leaves the record as it was.
    void vProcessRecstat1(const BYTE* data, int length);
    void vProcessRetopt(const BYTE* data, int length);
    // data starts at data byte 2 of the RETSVDATA packet; length counts from there.
    void vProcessRetsvdata(const BYTE* data, int length);
    // GSOF records of a GENOUT packet; frameLength is the whole frame's (data length + 6).
    void vProcessGenout(const BYTE* data, UINT frameLength);
    CString strGetGPGGA() const;

    BYTE uGetEleMask() const { return m_Options[0]; }
    // Satellites of the receiver status (two ASCII digits).
    int nGetStatusSatellites() const;

    DWORD m_dwSvData[12];
    GSOF_POSTIME m_PosTime;
    XYZ m_Pos;
    XYZ m_BasePos;
    float m_fPdop, m_fHdop, m_fVdop, m_fTdop;
    GSOF_SIGMA m_Sigma;
    BYTE m_uSvCount;
    CArray<GSOF_SV, const GSOF_SV&> m_SvArray;
    BYTE m_Status[21];
    BYTE m_Options[48];
    CTrimRSerial m_Serial;
    CTrimBreakRet m_BreakRet;
};
