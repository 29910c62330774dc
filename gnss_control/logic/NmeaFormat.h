// Decoders of NMEA 0183 sentences (CNmeaFormat), the proprietary $PASHR sentences (CThalesFormat)
// and the mask reply (CCSIFormat). Each method takes one whole sentence as framed and checked by
// the recogniser.
#pragma once

#include "CoordTypes.h"
#include "PlatformCore.h"

struct SATELLITE_STATUS {
    BYTE uPrn;
    BYTE uElevation;  // degrees
    WORD wAzimuth;    // degrees
    float fSnr;
    float fSnr2;
    int bUsed;
};

class CNmeaFormat {
public:
    CNmeaFormat();
    virtual ~CNmeaFormat() = default;

    BOOL bProcessGGA(const unsigned char* sentence);
    BOOL bProcessGSA(const unsigned char* sentence);
    BOOL bProcessRMC(const unsigned char* sentence);
    BOOL bProcessGST(const unsigned char* sentence);
    BOOL bProcessZDA(const unsigned char* sentence);
    // GPS week and seconds of week from the stored date and time (dates outside 1901 to 2099 are
    // left unconverted).
    void vYMDTMS2GPS();

    DWORD m_dwWeek;       // 16 bits held in 32
    LONG m_lSeconds;      // whole seconds of week
    BYTE m_bZDA, m_bGST, m_bRMC, m_bSpare, m_bGSA, m_bGGA;
    CString m_strGGA;
    BLH m_Pos;            // radians, metres (ellipsoidal height)
    int m_nHour, m_nMinute;
    double m_dSecond;
    int m_nSatellites;
    int m_nQuality;
    double m_dHdop;
    int m_nDifAge;
    int m_nStationId;
    double m_dPdop, m_dVdop;
    double m_dSpeed;      // metres per second
    double m_dCourse;     // radians
    int m_nYear, m_nMonth, m_nDay;
    double m_dMagVar;     // degrees, negative when west
    int m_nListedSats;
    double m_dSigmaLat, m_dSigmaLon, m_dSigmaAlt, m_dRms;

protected:
    // Sets the time from a hhmmss.ss field; FALSE (nothing set) when it is shorter than 6 characters.
    BOOL bSetTime(const CString& field);
    void vClearTime();
};

class CThalesFormat : public CNmeaFormat {
public:
    static constexpr int SAT_TABLE_SIZE = 15;

    CThalesFormat() = default;

    BOOL bProcessPashrPos(const unsigned char* sentence);
    // table holds SAT_TABLE_SIZE records; satellites beyond it are not stored.
    void vProcessPashrSat(const unsigned char* sentence, SATELLITE_STATUS* table);
    void vProcessPashrCsn(const unsigned char* sentence, SATELLITE_STATUS* table);
    static BOOL bProcessPashrCPDPos(const unsigned char* sentence, XYZ& out);

    BYTE m_bCSN = 0, m_bSAT = 0, m_bPOS = 0;
    int m_nPosMode = 0;
    double m_dVerticalVelocity = 0;  // as sent in field 13
    double m_dTdop = 0;
    CString m_strVersion;
};

class CCSIFormat : public CNmeaFormat {
public:
    CCSIFormat() = default;

    BOOL bProcessJShowMask(const unsigned char* sentence);

    int m_bMaskReply = 0;
    int m_nMask = 0;
};
