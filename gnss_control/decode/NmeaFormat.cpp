/*
 * Reads receiver text sentences into the state of the format objects. A handler wraps the raw text
 * in a CSentence and picks fields by index, converting speeds from knots to metres per second and
 * courses from degrees to radians. Time of day is shared, so the latest sentence that carries one
 * overwrites it, and RMC and ZDA combine it with their date into GPS week and seconds. The m_b
 * flags record which kinds have been accepted. The PASHR signal sentence only completes a
 * satellite table that the PASHR satellite sentence has filled before.
 */
#include "NmeaFormat.h"

#include "Convert.h"
#include "GpsTime.h"
#include "Sentence.h"
#include "TextUtils.h"

#include <cstdlib>
#include <cstring>

namespace {
const double kDegToRad = 0.017453292519943295;
const double kKnots = 0.51444;

// A null sentence is read as empty text, so the handlers need no null test of their own.
CSentence Parse(const unsigned char* sentence) {
    return CSentence(sentence ? reinterpret_cast<const char*>(sentence) : "");
}

// Groups of fields that can exist in a sentence of that many fields.
int Groups(const CSentence& s, int first, int width, int announced) {
    int fields = s.GetNumberOfDataFields() + 1;
    // Rounds up so that a partly present last group counts: 14 fields with first 3 and width 5
    // give (11 + 4) / 5 = 3. The announced count comes from the wire and is capped by this.
    int possible = fields > first ? (fields - first + width - 1) / width : 0;
    return announced < possible ? announced : possible;
}
}  // namespace

// ------------------------------------------------------------------ CNmeaFormat

CNmeaFormat::CNmeaFormat()
    : m_dwWeek(0), m_lSeconds(0), m_bZDA(0), m_bGST(0), m_bRMC(0), m_bSpare(0), m_bGSA(0), m_bGGA(0),
      m_nHour(0), m_nMinute(0), m_dSecond(0), m_nSatellites(0), m_nQuality(0), m_dHdop(0), m_nDifAge(0),
      m_nStationId(0), m_dPdop(0), m_dVdop(0), m_dSpeed(0), m_dCourse(0), m_nYear(0), m_nMonth(0), m_nDay(0),
      m_dMagVar(0), m_nListedSats(0), m_dSigmaLat(0), m_dSigmaLon(0), m_dSigmaAlt(0), m_dRms(0) {}

// Splits hhmmss.ss by position: 123519.50 gives 12, 35 and 19.5. A field under six characters is
// refused and the stored time stays, so callers that want it gone use vClearTime.
BOOL CNmeaFormat::bSetTime(const CString& field) {
    if (field.GetLength() < 6) return FALSE;
    m_nHour = std::atoi(field.Left(2));
    m_nMinute = std::atoi(field.Mid(2, 2));
    m_dSecond = std::atof(field.Mid(4));
    return TRUE;
}

void CNmeaFormat::vClearTime() {
    m_nHour = 0;
    m_nMinute = 0;
    m_dSecond = 0;
}

BOOL CNmeaFormat::bProcessGGA(const unsigned char* sentence) {
    CSentence s = Parse(sentence);
    m_strGGA = s.GetSentence();
    // A GGA without a time is taken as having no fix. The old position and quality are cleared so
    // that they do not pass for current ones.
    if (!bSetTime(s.Field(1))) {
        vClearTime();
        m_Pos = BLH();
        m_nSatellites = 0;
        m_nQuality = 0;
        m_dHdop = 0;
        m_nDifAge = 0;
        m_nStationId = 0;
        m_nListedSats = 0;
        m_bGGA = 0;
        return FALSE;
    }
    double lat = fGetGGARadius(s.Double(2));
    // The angle text has no sign; the hemisphere letter supplies it, and anything but S counts as
    // north.
    if (s.Field(3) == "S") lat = -lat;
    double lon = fGetGGARadius(s.Double(4));
    if (s.Field(5) == "W") lon = -lon;
    // Altitude above mean sea level plus geoid separation gives the height above the ellipsoid:
    // 545.4 + 46.9 = 592.3.
    m_Pos = BLH(lat, lon, s.Double(9) + s.Double(11));
    m_nQuality = s.Integer(6);
    m_nSatellites = s.Integer(7);
    m_dHdop = s.Double(8);
    m_nDifAge = s.Integer(13);
    m_nStationId = s.Integer(14);
    m_bGGA = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessGSA(const unsigned char* sentence) {
    CSentence s = Parse(sentence);
    // Fields 3 to 14 are the satellite slots, so the DOP values start at 15. GSA has no time to
    // test and is accepted as it comes. m_dHdop is also set by GGA, and the later sentence wins.
    m_dPdop = s.Double(15);
    m_dHdop = s.Double(16);
    m_dVdop = s.Double(17);
    m_bGSA = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessRMC(const unsigned char* sentence) {
    CSentence s = Parse(sentence);
    if (!bSetTime(s.Field(1))) {
        vClearTime();
        m_dSpeed = 0;
        m_dCourse = 0;
        m_nYear = m_nMonth = m_nDay = 0;
        m_dMagVar = 0;
        m_bRMC = 0;
        return FALSE;
    }
    m_dSpeed = s.Double(7) * kKnots;
    m_dCourse = s.Double(8) * kDegToRad;
    int d = s.Integer(9);
    // The date is ddmmyy read as one number, so a leading zero does no harm: 010624 becomes 10624,
    // giving day 1, month 106 % 100 = 6 and year 2024.
    m_nDay = d / 10000;
    m_nMonth = (d / 100) % 100;
    m_nYear = 2000 + d % 100;
    m_dMagVar = s.Double(10);
    // West is stored as negative. Unlike the course, the variation stays in degrees.
    if (s.Field(11) == "W") m_dMagVar = -m_dMagVar;
    // Has to follow both bSetTime and the date fields, because it reads the members they set.
    vYMDTMS2GPS();
    m_bRMC = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessGST(const unsigned char* sentence) {
    CSentence s = Parse(sentence);
    if (!bSetTime(s.Field(1))) {
        vClearTime();
        m_dSigmaLat = m_dSigmaLon = m_dSigmaAlt = m_dRms = 0;
        m_bGST = 0;
        return FALSE;
    }
    m_dRms = s.Double(2);
    // Fields 3 to 5 describe the error ellipse and are not kept.
    m_dSigmaLat = s.Double(6);
    m_dSigmaLon = s.Double(7);
    m_dSigmaAlt = s.Double(8);
    m_bGST = 1;
    return TRUE;
}

BOOL CNmeaFormat::bProcessZDA(const unsigned char* sentence) {
    CSentence s = Parse(sentence);
    if (!bSetTime(s.Field(1))) {
        vClearTime();
        m_nYear = m_nMonth = m_nDay = 0;
        m_bZDA = 0;
        return FALSE;
    }
    // ZDA sends day, month and a four-digit year in separate fields, so no century is added as in
    // RMC.
    m_nDay = s.Integer(2);
    m_nMonth = s.Integer(3);
    m_nYear = s.Integer(4);
    vYMDTMS2GPS();
    m_bZDA = 1;
    return TRUE;
}

void CNmeaFormat::vYMDTMS2GPS() {
    // Wire dates beyond the supported calendar would overflow the day arithmetic.
    if (m_nYear < 1901 || m_nYear > 2099 || m_nMonth < 1 || m_nMonth > 12 || m_nDay < 0 || m_nDay > 31) return;
    int week = 0;
    double sow = 0;
    ymdhms_to_gps(m_nYear, m_nMonth, m_nDay, m_nHour, m_nMinute, m_dSecond, &week, &sow);
    m_dwWeek = static_cast<WORD>(week);
    // Converting a double outside the range of LONG is undefined, so such values, and NaN, become
    // 0. The fraction of a second is dropped.
    m_lSeconds = (sow > -2147483648.0 && sow < 2147483647.0) ? static_cast<LONG>(sow) : 0;
}

// ------------------------------------------------------------------ CThalesFormat

BOOL CThalesFormat::bProcessPashrPos(const unsigned char* sentence) {
    CSentence s = Parse(sentence);
    m_nPosMode = s.Integer(2);
    m_nSatellites = s.Integer(3);
    // Mode and satellite count are already updated here. Without a time the other values keep
    // their last state instead of being cleared as in GGA.
    if (!bSetTime(s.Field(4))) return FALSE;
    double lat = fGetGGARadius(s.Double(5));
    if (s.Field(6) == "S") lat = -lat;
    double lon = fGetGGARadius(s.Double(7));
    if (s.Field(8) == "W") lon = -lon;
    // The height is field 9 alone; no separation is added as in GGA.
    m_Pos = BLH(lat, lon, s.Double(9));
    m_dCourse = s.Double(11) * kDegToRad;
    m_dSpeed = s.Double(12) * kKnots;
    m_dVerticalVelocity = s.Double(13);
    m_dPdop = s.Double(14);
    m_dHdop = s.Double(15);
    m_dVdop = s.Double(16);
    m_dTdop = s.Double(17);
    m_strVersion = s.Field(18);
    m_bPOS = 1;
    return TRUE;
}

// Rebuilds the table from nothing. The caller's array must hold SAT_TABLE_SIZE records, since that
// many are zeroed whatever the sentence lists.
void CThalesFormat::vProcessPashrSat(const unsigned char* sentence, SATELLITE_STATUS* table) {
    if (!table) return;
    std::memset(table, 0, sizeof(SATELLITE_STATUS) * SAT_TABLE_SIZE);
    m_nListedSats = 0;
    CSentence s = Parse(sentence);
    int groups = Groups(s, 3, 5, s.Integer(2));
    for (int k = 0; k < groups && m_nListedSats < SAT_TABLE_SIZE; ++k) {
        int first = 3 + 5 * k;
        BYTE prn = static_cast<BYTE>(s.Integer(first));
        // A skipped satellite takes no row, so the rows stay packed and m_nListedSats is both the
        // count and the next free index.
        if (prn >= 32) continue;
        SATELLITE_STATUS& r = table[m_nListedSats++];
        r.uPrn = prn;
        r.wAzimuth = static_cast<WORD>(s.Integer(first + 1));
        r.uElevation = static_cast<BYTE>(s.Integer(first + 2));
        r.fSnr = static_cast<float>(s.Double(first + 3));
        r.bUsed = s.Field(first + 4) == "U" ? 1 : 0;
    }
    // Opens the way for vProcessPashrCsn, which does nothing until a table has been built.
    m_bSAT = 1;
}

// Adds signal values to the rows that vProcessPashrSat built, matching by satellite number. It
// creates no rows, so a satellite missing from the table is ignored.
void CThalesFormat::vProcessPashrCsn(const unsigned char* sentence, SATELLITE_STATUS* table) {
    if (!m_bSAT || !table) return;
    CSentence s = Parse(sentence);
    if (!bSetTime(s.Field(2))) return;
    m_nSatellites = s.Integer(3);
    // A report of no satellites is still a complete answer: the flag is set and the table stays as
    // it was.
    if (m_nSatellites < 1) {
        m_bCSN = 1;
        return;
    }
    int groups = Groups(s, 5, 4, m_nSatellites);
    for (int k = 0; k < groups; ++k) {
        int first = 5 + 4 * k;
        int prn = s.Integer(first);
        for (int i = 0; i < SAT_TABLE_SIZE; ++i) {
            if (table[i].uPrn != prn) continue;
            table[i].fSnr = static_cast<float>(s.Double(first + 1));
            table[i].fSnr2 = static_cast<float>(s.Double(first + 3));
            break;
        }
    }
    m_bCSN = 1;
}

BOOL CThalesFormat::bProcessPashrCPDPos(const unsigned char* sentence, XYZ& out) {
    CSentence s = Parse(sentence);
    double latText = s.Double(3);
    double lonText = s.Double(5);
    // Values below 1.0 are treated as a missing position. out is untouched then, so the caller
    // must look at the result.
    if (latText < 1.0 || lonText < 1.0) return FALSE;
    double lat = fGetGGARadius(latText);
    if (s.Field(4) == "S") lat = -lat;
    double lon = fGetGGARadius(lonText);
    if (s.Field(6) == "W") lon = -lon;
    CConvert convert;
    convert.BLHtoXYZ(lat, lon, s.Double(7), &out.X, &out.Y, &out.Z, false);
    return TRUE;
}

// ------------------------------------------------------------------ CCSIFormat

BOOL CCSIFormat::bProcessJShowMask(const unsigned char* sentence) {
    CSentence s = Parse(sentence);
    // The flag tells that a reply has come, whatever value field 2 yields for the mask.
    m_bMaskReply = 1;
    m_nMask = s.Integer(2);
    return TRUE;
}
