// Decoder of the binary messages of CMC receivers; builds a GGA sentence from navigation data.
#pragma once

#include "CoordTypes.h"
#include "PlatformCore.h"

class CCMCFormat : public CObject {
public:
    CCMCFormat() = default;
    ~CCMCFormat() override = default;

    // Each takes the frame from its SOH byte as the recogniser delivers it; a message whose declared
    // data length is too short for a field leaves that field as it was.
    void vProcress20Dat(const BYTE* frame);
    void vProcess30Dat(const BYTE* frame);
    void vProcess33Dat(const BYTE* frame);
    void vProcess45Dat(const BYTE* frame);
    void vProcess49Dat(const BYTE* frame);
    void vProcess75Dat(const BYTE* frame);
    CString strGetGPGGA() const;

    BYTE m_u30 = 0;
    BYTE m_u75 = 0;
    BLH m_Pos;                 // radians, metres
    LONG m_lWeek = 0;
    double m_dSeconds = 0;     // of week
    BYTE m_uNavMode = 0;
    float m_fDop = 0;
    float m_fDop2 = 0;
    DWORD m_dwFlag = 0;        // 0 or 0x20
    BYTE m_uSatsUsed = 0;
    BYTE m_u33 = 0;
    float m_fEleMask = 0;      // radians
    CString m_strId;
    float m_fHPrecision = 0;
    float m_fVPrecision = 0;
    int m_n45 = 0;
};
