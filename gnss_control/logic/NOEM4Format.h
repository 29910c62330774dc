// Decoder of OEM4 binary logs: keeps the latest header, version, best position and DOP records and
// builds a GGA sentence from them. CZVOEM4Format adds the inner recogniser for logs that the
// maker's receivers wrap in "$$" frames.
#pragma once

#include "NOut.h"

#include <cstddef>

#pragma pack(push, 1)
struct OEM4_HEADER {
    BYTE uSync[3];
    BYTE uHeaderLength;
    WORD wMessageId;
    BYTE uMessageType;  // bit 7: a response to a command
    BYTE uPortAddress;
    WORD wMessageLength;
    WORD wSequence;
    BYTE uIdleTime;
    BYTE uTimeStatus;
    WORD wWeek;
    DWORD dwMilliseconds;
    DWORD dwReceiverStatus;
    WORD wReserved;
    WORD wSoftwareBuild;
};

struct OEM4_VERSION {
    DWORD dwType;
    char szModel[16];
    char szSerial[16];
    char szHardware[16];
    char szSoftware[16];
    char szBoot[16];
    char szCompileDate[12];
    char szCompileTime[12];
};

struct OEM4_BESTPOS {
    DWORD dwSolutionStatus;
    DWORD dwPositionType;
    double dLatitude;   // degrees
    double dLongitude;  // degrees
    double dHeight;     // metres above mean sea level, stored corrected
    float fUndulation;
    DWORD dwDatumId;
    float fLatitudeSigma;  // stored scaled by 0.6
    float fLongitudeSigma;
    float fHeightSigma;
    char szStationId[4];
    float fDifferentialAge;
    float fSolutionAge;
    BYTE uTracked;
    BYTE uUsed;
    BYTE uL1Used;
    BYTE uL1L2Used;
    BYTE uReserved1;
    BYTE uExtendedStatus;
    BYTE uReserved2;
    BYTE uSignalMask;
};

struct OEM4_PSRDOP {
    float fGdop;
    float fPdop;
    float fHdop;
    float fHtdop;
    float fTdop;
    float fCutoff;  // degrees
    LONG lSatellites;
};

struct REFSTATIONB_DATA {
    OEM4_HEADER header;
    DWORD dwStatus;
    double dX;
    double dY;
    double dZ;
    DWORD dwHealth;
    DWORD dwStationType;
    char szStationId[5];
    BYTE uPadding[3];
};

struct PASSCOMB_LOG {
    OEM4_HEADER header;
    DWORD dwPort;
    DWORD dwCount;
    BYTE uData[76];
};
#pragma pack(pop)

static_assert(sizeof(OEM4_HEADER) == 28);
static_assert(sizeof(OEM4_VERSION) == 108);
static_assert(sizeof(OEM4_BESTPOS) == 72);
static_assert(sizeof(OEM4_PSRDOP) == 28);
static_assert(sizeof(REFSTATIONB_DATA) == 72);
static_assert(sizeof(PASSCOMB_LOG) == 112);

// One observation of a RANGE log (44 bytes on the wire).
struct RANGEB_DATA {
    WORD wPrn;
    WORD wGlonassFrequency;
    double dPseudorange;
    float fPseudorangeSigma;
    double dCarrierPhase;
    float fCarrierPhaseSigma;
    float fDoppler;
    float fCNo;
    float fLockTime;
    DWORD dwTrackingStatus;
};

class CNOEM4Format {
public:
    CNOEM4Format() { vSetZero(); }
    virtual ~CNOEM4Format() = default;

    void vSetZero();
    // Each takes the whole binary frame from its sync bytes, as the recogniser delivers it; a
    // frame whose declared message length is shorter than the record leaves the record as it was.
    void vProcessVerData(const BYTE* frame);
    void vProcessBestposb(const BYTE* frame);
    void vProcessPsrDOPb(const BYTE* frame);
    void vProcessRefStationb(const BYTE* frame, REFSTATIONB_DATA* out);
    void vProcessPasscom2b(const BYTE* frame, PASSCOMB_LOG* out);
    // Writes at most maxRecords observations; count receives the number written.
    void vProcessRangeB(const BYTE* frame, ULONG* count, RANGEB_DATA* out, ULONG maxRecords);
    CString strGetGPGGA() const;

    OEM4_HEADER m_Header;
    OEM4_VERSION m_Version;
    OEM4_BESTPOS m_BestPos;
    OEM4_PSRDOP m_Dop;
};

class CZVOEM4Format : public CNOEM4Format {
public:
    CZVOEM4Format() { m_NOut.m_dwLogMask = 0x28; }  // OEM4 binary logs and "$" sentences only

    CNOut m_NOut;
};
