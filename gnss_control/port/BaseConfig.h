// CBaseConfig: the base-station options given to the base set-ups of the command builder.
#pragma once

#include "PlatformCore.h"

struct CBaseConfig {
    BYTE m_uDifFormat = 0;         // receiver differential format (OEM4 base set-up)
    BYTE m_uTrimbleDifFormat = 0;  // Trimble differential format
    BYTE m_uEleMask = 0;           // elevation mask, whole degrees
    BYTE m_uOutPort = 0;           // receiver output port, 0 for the receiver's first port
    BYTE m_uTrimbleOutPort = 0;
    BYTE m_uBaud = 5;              // index 0 to 9: 300, 600, 1200, 2400, 4800, 9600 ... 115200
    CString m_strStationId;        // decimal digits, or a 4-character id for RTCA
    BYTE m_uRate = 1;              // output rate, seconds
    BYTE m_bSecondOutput = 0;
    BYTE m_uPDOPMask = 0;
    BYTE m_uParity = 0;
    BYTE m_uFlowControl = 0;
};
