// The dispatch interface _DKestromOcx: the control's methods by DISPID, and the methods that read
// the live receiver (the decoder of the current family) or drive it.
#include "AntType.h"
#include "CMCFormat.h"
#include "CurrentSystem.h"
#include "Datum.h"
#include "GpsTime.h"
#include "KestromOcxCtrl.h"
#include "KestromOcxDispIds.h"
#include "NOEM4Format.h"
#include "Pipeline.h"
#include "TSIPFormat.h"
#include "TrimbleFormat.h"
#include "TrimblePort.h"

#include <algorithm>
#include <cstring>

// The VTS list of each entry has to agree with the C++ signature argument for argument: VTS_I2 is
// a short, VTS_PR8 a double*, and VTS_BSTR reaches the method as LPCTSTR. A method whose
// parameters or return type change needs its entry changed with it, since the framework builds the
// call from these lists.
BEGIN_DISPATCH_MAP(CKestromOcxCtrl, COleControl)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vSetMsg", dispidvSetMsg, vSetMsg, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vInitial", dispidvInitial, vInitial, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "bSetGPSType", dispidbSetGPSType, bSetGPSType, VT_BOOL, VTS_I2 VTS_I2 VTS_I2)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vClosePort", dispidvClosePort, vClosePort, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "OnInstrumentReset", dispidOnInstrumentReset, OnInstrumentReset, VT_EMPTY,
                     VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vReOpenPort", dispidvReOpenPort, vReOpenPort, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "fGetPDOP", dispidfGetPDOP, fGetPDOP, VT_R4, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vGetSatElev", dispidvGetSatElev, vGetSatElev, VT_EMPTY, VTS_PI2 VTS_PR4)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "blhGet", dispidblhGet, blhGet, VT_EMPTY, VTS_I2 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "xyhGet", dispidxyhGet, xyhGet, VT_EMPTY, VTS_I2 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "SetDatum", dispidSetDatum, SetDatum, VT_EMPTY,
                     VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_BSTR VTS_BSTR VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetTransPar", dispidGetTransPar, GetTransPar, VT_EMPTY,
                     VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "SetTransPar", dispidSetTransPar, SetTransPar, VT_EMPTY,
                     VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetHorAdjPar", dispidGetHorAdjPar, GetHorAdjPar, VT_EMPTY,
                     VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "SetHorAdjPar", dispidSetHorAdjPar, SetHorAdjPar, VT_EMPTY,
                     VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetVerAdjPar", dispidGetVerAdjPar, GetVerAdjPar, VT_EMPTY,
                     VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "SetVerAdjPar", dispidSetVerAdjPar, SetVerAdjPar, VT_EMPTY,
                     VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetDatumPar", dispidGetDatumPar, GetDatumPar, VT_EMPTY,
                     VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vSetShifPar", dispidvSetShifPar, vSetShifPar, VT_EMPTY, VTS_R8 VTS_R8 VTS_R8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vGetShiftPar", dispidvGetShiftPar, vGetShiftPar, VT_EMPTY,
                     VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "BLH842XYZ", dispidBLH842XYZ, BLH842XYZ, VT_EMPTY,
                     VTS_R8 VTS_R8 VTS_R8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "XYZ2BLH84", dispidXYZ2BLH84, XYZ2BLH84, VT_EMPTY,
                     VTS_R8 VTS_R8 VTS_R8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "XYZ2BLHLocoal", dispidXYZ2BLHLocoal, XYZ2BLHLocoal, VT_EMPTY,
                     VTS_R8 VTS_R8 VTS_R8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "BLHLocoal2XYZ", dispidBLHLocoal2XYZ, BLHLocoal2XYZ, VT_EMPTY,
                     VTS_R8 VTS_R8 VTS_R8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "BLHLocoal2XYH", dispidBLHLocoal2XYH, BLHLocoal2XYH, VT_EMPTY,
                     VTS_R8 VTS_R8 VTS_R8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "XYH2BLHLocoal", dispidXYH2BLHLocoal, XYH2BLHLocoal, VT_EMPTY,
                     VTS_R8 VTS_R8 VTS_R8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetAntHeight", dispidGetAntHeight, GetAntHeight, VT_EMPTY, VTS_PI2 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "SetAntHeight", dispidSetAntHeight, SetAntHeight, VT_EMPTY, VTS_I2 VTS_R8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "SetTimeZone", dispidSetTimeZone, SetTimeZone, VT_EMPTY, VTS_I2)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "uGetTimeZone", dispiduGetTimeZone, uGetTimeZone, VT_I2, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetPosPre", dispidGetPosPre, GetPosPre, VT_EMPTY, VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetGPSTime", dispidGetGPSTime, GetGPSTime, VT_EMPTY, VTS_PI2 VTS_PI4)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetLocoalTime", dispidGetLocoalTime, GetLocoalTime, VT_EMPTY,
                     VTS_PI4 VTS_PI4 VTS_PI4 VTS_PI4 VTS_PI4 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "GetPosMode", dispidGetPosMode, GetPosMode, VT_EMPTY, VTS_PI2 VTS_PI2)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vSleepPort", dispidvSleepPort, vSleepPort, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vWakePort", dispidvWakePort, vWakePort, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vStartSurvey", dispidvStartSurvey, vStartSurvey, VT_EMPTY, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vSetRoverStation", dispidvSetRoverStation, vSetRoverStation, VT_EMPTY,
                     VTS_BSTR VTS_I2 VTS_I2 VTS_R4 VTS_I2)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vGetRadioPar", dispidvGetRadioPar, vGetRadioPar, VT_EMPTY,
                     VTS_PI2 VTS_PI2 VTS_PI2 VTS_PR4 VTS_PI2)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "nGetDifFormat", dispidnGetDifFormat, nGetDifFormat, VT_I2, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "vSetDifFormat", dispidvSetDifFormat, vSetDifFormat, VT_EMPTY, VTS_I2)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "nGetSatPar", dispidnGetSatPar, nGetSatPar, VT_I2, VTS_UNKNOWN)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "nGetEleMask", dispidnGetEleMask, nGetEleMask, VT_I2, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "nGetGPSType", dispidnGetGPSType, nGetGPSType, VT_I2, VTS_NONE)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "bHCheck", dispidbHCheck, bHCheck, VT_BOOL,
                     VTS_I4 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "bVCheck", dispidbVCheck, bVCheck, VT_BOOL,
                     VTS_I4 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8)
    DISP_FUNCTION_ID(CKestromOcxCtrl, "AboutBox", DISPID_ABOUTBOX, AboutBox, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()

namespace {

// Lets the host pass null for a result it does not want.
void Put(double* out, double v) {
    if (out) *out = v;
}

// Pi / 180. The OEM4 logs carry latitude and longitude in degrees, while BLH holds radians: 180
// degrees becomes 3.14159.
constexpr double kDegToRad = 0.017453292519943295;

}  // namespace

// Raw bytes of the text, no NUL; cut to fit the host's buffer at a whole UTF-8 character.
void CKestromOcxCtrl::vCopyTextOut(const CString& text, short* out) {
    // A null buffer skips this text only; the calling getter goes on to its other values.
    if (!out) return;
    const char* bytes = static_cast<LPCTSTR>(text);
    int n = text.GetLength();
    // bytes[n] is the first byte to be dropped. If it is a continuation byte (10xxxxxx), the cut
    // would split a character, so n steps back to that character's lead byte and the whole
    // character is left out. With a three-byte character starting at n - 1, one step back is
    // enough.
    if (n > kKestromOcxTextBuffer - 1) {
        n = kKestromOcxTextBuffer - 1;
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80) --n;
    }
    // Neither the length nor an end mark is handed over, so bytes past n keep what the host had
    // there.
    std::memcpy(out, bytes, static_cast<size_t>(n));
}

void CKestromOcxCtrl::vSetMsg() { ::MessageBox(m_hWnd, "测试对话框", "提示", MB_OK); }

// Clears the event flag and nothing else: the port object stays as it is, and the host can still
// poll the getters. vWakePort sets the flag again.
void CKestromOcxCtrl::vSleepPort() { m_bFireEvents = 0; }

void CKestromOcxCtrl::vWakePort() { m_bFireEvents = 1; }

short CKestromOcxCtrl::nGetGPSType() { return static_cast<short>(m_nGPSType); }

short CKestromOcxCtrl::nGetEleMask() { return m_uEleMask; }

void CKestromOcxCtrl::GetPosMode(short* uPosMode, short* uDifLag) {
    if (uPosMode) *uPosMode = m_uPosMode;
    if (uDifLag) *uDifLag = m_uDifAge;
}

// ------------------------------------------------------------------ the live decoder's values

float CKestromOcxCtrl::fGetPDOP() {
    // The decoder pointers are tested in a fixed order and the first one that is not null answers.
    // The other live getters below use the same order, so they all read the same receiver; a new
    // family has to be added to each of them.
    if (m_pTrimble) return m_pTrimble->m_fPdop;
    if (m_pOEM4) return m_pOEM4->m_Dop.fPdop;
    if (m_pZVOEM4) return m_pZVOEM4->m_Dop.fPdop;
    if (m_pTSIP) return m_pTSIP->m_fPdop;
    if (m_pCMC) return m_pCMC->m_fDop;
    return 0.0f;
}

void CKestromOcxCtrl::vGetSatElev(short* uSat, float* fElev) {
    // These defaults are what the host gets when there is no decoder.
    short sats = 0;
    float elev = 0.0f;
    if (m_pTrimble) {
        sats = static_cast<short>(m_pTrimble->nGetStatusSatellites());
        elev = m_pTrimble->uGetEleMask();
    } else if (m_pOEM4 || m_pZVOEM4) {
        // CZVOEM4Format converts to CNOEM4Format, so one pointer serves both families. The cast
        // gives the two arms of the conditional a common type.
        const CNOEM4Format* oem4 = m_pOEM4 ? static_cast<const CNOEM4Format*>(m_pOEM4) : m_pZVOEM4;
        sats = static_cast<short>(oem4->m_Dop.lSatellites);
        elev = oem4->m_Dop.fCutoff;
    } else if (m_pTSIP) {
        elev = m_pTSIP->m_fEleMask;
        // The count is reached through a pointer that may still be null; it is then reported as 0,
        // while the elevation mask is valid on its own.
        if (m_pTSIP->m_pSatCount) sats = *m_pTSIP->m_pSatCount;
    } else if (m_pCMC) {
        elev = m_pCMC->m_fEleMask;
        sats = m_pCMC->m_uSatsUsed;
    }
    if (uSat) *uSat = sats;
    if (fElev) *fElev = elev;
}

// The live WGS-84 position; FALSE when an OEM4 receiver has no solution yet (blh untouched).
BOOL CKestromOcxCtrl::bLivePosition(short bAntHgt, BLH& blh) {
    if (m_pTrimble) {
        // SetSystem returns the parameters it replaces. The position is assigned with those of
        // system 1 in force, and the previous ones are put back straight after. An early return
        // between the two calls would leave every later conversion on the wrong system.
        const SYSTEM_PARAMETERS previous = SetSystem(CDatum().GetSystemParameters(1));
        blh = m_pTrimble->m_Pos;
        SetSystem(previous);
    } else if (m_pOEM4 || m_pZVOEM4) {
        const CNOEM4Format* oem4 = m_pOEM4 ? static_cast<const CNOEM4Format*>(m_pOEM4) : m_pZVOEM4;
        // This test comes before any write to blh, which is what lets the callers rely on their
        // own value after FALSE.
        if (oem4->m_BestPos.dwPositionType == 0) return FALSE;
        blh.B = oem4->m_BestPos.dLatitude * kDegToRad;
        blh.L = oem4->m_BestPos.dLongitude * kDegToRad;
        // The log gives the height above mean sea level; adding the geoid undulation turns it into
        // the height above the ellipsoid. A height of 50.0 with an undulation of -10.0 gives 40.0.
        blh.H = static_cast<float>(oem4->m_BestPos.dHeight) + oem4->m_BestPos.fUndulation;
    } else if (m_pTSIP) {
        blh = m_pTSIP->m_Pos;
    } else if (m_pCMC) {
        blh = m_pCMC->m_Pos;
    } else {
        // No decoder at all counts as success with a default position, unlike an OEM4 receiver
        // without a solution, which returns FALSE.
        blh = BLH();
    }
    // Brings the height from the antenna's phase centre down to the ground mark: 52.0 with a phase
    // height of 2.0 gives 50.0. It applies to every family, and to the default position too.
    if (bAntHgt) blh.H -= g_Antenna.m_fPhaseHeight;
    return TRUE;
}

void CKestromOcxCtrl::blhGet(short bAntHgt, double* dB, double* dL, double* dH) {
    BLH blh;
    // Without a solution the host's variables keep their old values, so a host that must notice
    // this has to preset them.
    if (!bLivePosition(bAntHgt, blh)) return;
    Put(dB, blh.B);
    Put(dL, blh.L);
    Put(dH, blh.H);
}

void CKestromOcxCtrl::xyhGet(short bAntHgt, double* dX, double* dY, double* dH) {
    BLH blh;
    // Here a missing solution does not end the call: a default position is converted instead, so
    // the outputs are written in either case, unlike in blhGet.
    if (!bLivePosition(bAntHgt, blh)) blh = BLH();
    const XYH xyh = BLH842XYH(blh, 1, 1);
    Put(dX, xyh.x);
    Put(dY, xyh.y);
    Put(dH, xyh.h);
}

void CKestromOcxCtrl::GetPosPre(double* dX, double* dY, double* dH) {
    // Zeros go out when no decoder exists. In the results X is the north axis and Y the east axis,
    // matching the order of the Put calls at the end.
    float north = 0, east = 0, up = 0;
    if (m_pTrimble) {
        north = m_pTrimble->m_Sigma.fSigmaNorth;
        east = m_pTrimble->m_Sigma.fSigmaEast;
        up = m_pTrimble->m_Sigma.fSigmaUp;
    } else if (m_pOEM4 || m_pZVOEM4) {
        const CNOEM4Format* oem4 = m_pOEM4 ? static_cast<const CNOEM4Format*>(m_pOEM4) : m_pZVOEM4;
        north = oem4->m_BestPos.fLatitudeSigma;
        east = oem4->m_BestPos.fLongitudeSigma;
        up = oem4->m_BestPos.fHeightSigma;
    } else if (m_pTSIP) {
        north = m_pTSIP->m_f8BPrecision[0];
        east = m_pTSIP->m_f8BPrecision[1];
        up = m_pTSIP->m_f8BPrecision[2];
    } else if (m_pCMC) {
        // This family has a single horizontal figure, so it stands for both axes.
        north = east = m_pCMC->m_fHPrecision;
        up = m_pCMC->m_fVPrecision;
    }
    Put(dX, north);
    Put(dY, east);
    Put(dH, up);
}

// GPS week and whole seconds of week of the last fix; zeros without a receiver.
void CKestromOcxCtrl::vLiveGpsTime(short& week, LONG& seconds) {
    week = 0;
    seconds = 0;
    if (m_pTrimble) {
        week = static_cast<short>(m_pTrimble->m_PosTime.wWeek);
        // Integer division drops the milliseconds: 345678900 becomes 345678. The TSIP and CMC
        // branches lose their fraction through the cast instead.
        seconds = static_cast<LONG>(m_pTrimble->m_PosTime.dwMilliseconds / 1000);
    } else if (m_pOEM4 || m_pZVOEM4) {
        const CNOEM4Format* oem4 = m_pOEM4 ? static_cast<const CNOEM4Format*>(m_pOEM4) : m_pZVOEM4;
        week = static_cast<short>(oem4->m_Header.wWeek);
        seconds = static_cast<LONG>(oem4->m_Header.dwMilliseconds / 1000);
    } else if (m_pTSIP) {
        week = static_cast<short>(m_pTSIP->m_wWeek);
        seconds = static_cast<LONG>(m_pTSIP->m_fTime);
    } else if (m_pCMC) {
        week = static_cast<short>(m_pCMC->m_lWeek);
        seconds = static_cast<LONG>(m_pCMC->m_dSeconds);
    }
}

void CKestromOcxCtrl::GetGPSTime(short* GPSWeek, LONG* lngGPSTime) {
    // Locals take the values first because vLiveGpsTime needs real references, while either host
    // pointer may be null.
    short week = 0;
    LONG seconds = 0;
    vLiveGpsTime(week, seconds);
    if (GPSWeek) *GPSWeek = week;
    if (lngGPSTime) *lngGPSTime = seconds;
}

void CKestromOcxCtrl::GetLocoalTime(LONG* lYear, LONG* lMonth, LONG* lDay, LONG* lHour, LONG* lMinute,
                                    double* dSec) {
    short week = 0;
    LONG seconds = 0;
    vLiveGpsTime(week, seconds);
    int gpsWeek = week;
    // The zone offset is added in seconds, and as a double because the calendar conversion takes
    // one. A sum beyond 604800 is not wrapped here; it goes to gps_to_ymdhms with the week
    // unchanged.
    double local = static_cast<double>(seconds) + lngGetTimeZoneSec();
    // West of Greenwich early in a week the local time falls in the week before.
    while (local < 0) {
        // With week 2300, 3600 s and a zone of -18000 s the sum is -14400; one pass makes it
        // 590400 s of week 2299, which is Saturday 20:00.
        local += 604800.0;
        --gpsWeek;
    }
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    double sec = 0.0;
    gps_to_ymdhms(gpsWeek, local, &year, &month, &day, &hour, &minute, &sec);
    if (lYear) *lYear = year;
    if (lMonth) *lMonth = month;
    if (lDay) *lDay = day;
    if (lHour) *lHour = hour;
    if (lMinute) *lMinute = minute;
    Put(dSec, sec);
}

short CKestromOcxCtrl::nGetSatPar(LPUNKNOWN pSat) {
    // The count can never reach beyond the 12 records of the table.
    const int count = std::clamp<int>(m_nSats, 0, 12);
    // pSat is declared as an interface pointer but used as the plain address of the host's array,
    // so no COM call may be made on it. The host must provide room for 12 records of 6 bytes, 72
    // in all. With null it just learns the count.
    if (pSat && count > 0) std::memcpy(reinterpret_cast<BYTE*>(pSat), m_Sats, static_cast<size_t>(count) * 6);
    return static_cast<short>(count);
}

// ------------------------------------------------------------------ rover options

void CKestromOcxCtrl::vSetRoverStation(LPCTSTR strIndex, short nRadioFromat, short bViaVRS, float fEleMask,
                                       short bCheckIndex) {
    // Only the stored options change here; nothing is sent until vStartSurvey passes them to the
    // port.
    m_RoverConfig.m_strIndex = strIndex;
    m_RoverConfig.m_fElevMask = fEleMask;
    m_RoverConfig.m_bCheckIndex = bCheckIndex;
    m_RoverConfig.vSetRadioType(nRadioFromat, bViaVRS);
}

void CKestromOcxCtrl::vGetRadioPar(short* strIndex, short* nRadioFromat, short* bViaVRS, float* fEleMask,
                                   short* bCheckIndex) {
    vCopyTextOut(m_RoverConfig.m_strIndex, strIndex);
    // vGetRadioType fills ints by reference, so the values are narrowed to short afterwards, and
    // only for pointers the host supplied.
    int type = 0, vrs = 0;
    m_RoverConfig.vGetRadioType(type, vrs);
    if (nRadioFromat) *nRadioFromat = static_cast<short>(type);
    if (bViaVRS) *bViaVRS = static_cast<short>(vrs);
    if (fEleMask) *fEleMask = m_RoverConfig.m_fElevMask;
    if (bCheckIndex) *bCheckIndex = static_cast<short>(m_RoverConfig.m_bCheckIndex & 0xFFFF);
}

short CKestromOcxCtrl::nGetDifFormat() { return 0; }

void CKestromOcxCtrl::vSetDifFormat(short nDifFormat) {
    // Only the low byte is kept: 258 is stored as 2.
    m_RoverConfig.m_uDifFormat = static_cast<BYTE>(nDifFormat & 0xFF);
}

// ------------------------------------------------------------------ commands to the receiver

void CKestromOcxCtrl::OnInstrumentReset() {
    const GPSOEMTYPE type = static_cast<GPSOEMTYPE>(m_nGPSType);
    // Without an open port no command goes out, but the identification flag below is still
    // cleared.
    if (m_pPort) {
        switch (m_nGPSType) {
        case 1:
            // The restore has to go first, because freset restarts the receiver; the pause gives
            // it time to take the first command.
            m_pPort->vSendNOEM4Cmd("nvmrestore\r\n", type, &m_RoverConfig, 0);
            Sleep(100);
            m_pPort->vSendNOEM4Cmd("freset\r\n", type, &m_RoverConfig, 0);
            break;
        case 5:
        case 6:
            // The data time-out is stopped while the receiver is being reset and starts afresh
            // after the pause, so the silence caused by the command is not counted against it.
            vRestartDataTimer(FALSE);
            if (m_RoverConfig.bViaVRS())
                m_pPort->vSendTarvelRMCmd(type, 0xFF, 0);
            else
                m_pPort->vSendTarvelRKCmd(type, 0xFF, 0);
            Sleep(100);
            vRestartDataTimer(TRUE);
            break;
        case 0:
        case 7:
        case 8:
            m_pPort->vResetTBGPS();
            break;
        // Other types get no command.
        default:
            break;
        }
    }
    m_bIdentified = 0;  // timer 1 identifies the receiver again
}

void CKestromOcxCtrl::vStartSurvey() {
    // Leaves before the timer is touched, so a call without a port changes nothing.
    if (!m_pPort) return;
    const GPSOEMTYPE type = static_cast<GPSOEMTYPE>(m_nGPSType);
    vRestartDataTimer(FALSE);
    m_pPort->vSetRoverStation(&m_RoverConfig, type);
    if (m_nGPSType != 5) return;  // the next frame restarts the data time-out
    // The two strings are sent half a second apart. Sleep blocks the calling thread, so this path
    // holds up the host for 700 ms in all, against 200 ms without it.
    if (m_RoverConfig.bGetDifSource()) {
        m_pPort->vSendTarvelString(type, "SB,B247", 0);
        Sleep(500);
        m_pPort->vSendTarvelString(type, "RC,B1", 0);
    }
    Sleep(200);
    // Restarted last, so the pauses above do not use up part of the time-out.
    vRestartDataTimer(TRUE);
}
