// The receiver control: a child window of its host that opens the port or ports of one GNSS
// receiver, recognises and decodes the frames of its family, keeps the position mode, reference
// station and satellite table, and fires OnUpdate and OnUpdateSat.
#pragma once

#include "Datum.h"
#include "GpsOemType.h"
#include "NOut.h"
#include "PlatformUi.h"
#include "RefPt.h"
#include "RoverConfig.h"

class CTrimblePort;
class CTrimbleFormat;
class CNOEM4Format;
class CZVOEM4Format;
class CCMCFormat;
class CTSIPFormat;
class CNOutUnknown;

// One satellite as nGetSatPar copies it to the host.
#pragma pack(push, 1)
struct SAT_RECORD {
    BYTE uPrn;        // TSIP: bit 6 acquisition flag 1, bit 7 flag 2
    BYTE uElevation;  // whole degrees
    WORD wAzimuth;    // whole degrees
    BYTE uSnr;
    BYTE uSpare;
};
#pragma pack(pop)
static_assert(sizeof(SAT_RECORD) == 6);

constexpr UINT WM_OEM4_SETUP = WM_USER + 3;  // 1027

// The face picture: an image decoded from the library's IMAGE resource or a file.
class CPicture {
public:
    CPicture();
    CPicture(const CPicture& other);
    CPicture& operator=(const CPicture& other);
    ~CPicture();

    BOOL Load(UINT nIDRes);
    BOOL Load(LPCTSTR pszPathName);
    BOOL Load(CFile& file);
    BOOL Load(CArchive& ar);
    BOOL Load(const BYTE* data, size_t size);  // stands for the stream form
    BOOL Render(CDC* pDC, CRect rc = CRect(0, 0, 0, 0), LPCRECT prcMFBounds = nullptr) const;
    CSize GetImageSize(CDC* pDC = nullptr) const;
    CSize GetHIMETRICSize() const;
    void Free();
    bool IsLoaded() const;
    HRESULT m_hr = 0;

private:
    struct Data;
    Data* m_pData = nullptr;  // shared between copies, counted
};

class CKestromOcxCtrl : public COleControl {
    DECLARE_DYNCREATE(CKestromOcxCtrl)
public:
    CKestromOcxCtrl();

    // Events of _DKestromOcxEvents: a new position, a complete satellite table.
    enum { eventidOnUpdate = 1L, eventidOnUpdateSat = 2L };
    void FireOnUpdate() { FireEvent(eventidOnUpdate, EVENT_PARAM(VTS_NONE)); }
    void FireOnUpdateSat() { FireEvent(eventidOnUpdateSat, EVENT_PARAM(VTS_NONE)); }

    // Dispatch methods
    // (declared by the dispatch interface's own files; the dispatch map is in KestromOcxDispatch.cpp)
    void vSetMsg();
    void OnInstrumentReset();
    float fGetPDOP();
    void vGetSatElev(short* uSat, float* fElev);
    void blhGet(short bAntHgt, double* dB, double* dL, double* dH);
    void xyhGet(short bAntHgt, double* dX, double* dY, double* dH);
    void SetDatum(LPCTSTR strName, double dA, double dF, double dM, double dMapHigh, LPCTSTR strBm, LPCTSTR strB0,
                  LPCTSTR strL0, double dN0, double dE0);
    void GetTransPar(short* uSevenPar, double* dDx, double* dDy, double* dDz, double* dEx, double* dEy, double* dEz,
                     double* dK);
    void SetTransPar(short uSevenPar, double dDx, double dDy, double dDz, double dEx, double dEy, double dEz,
                     double dK);
    void GetHorAdjPar(short* bHorAdj, double* dOrgx, double* dOrgy, double* dTransx, double* dTransy, double* dCa,
                      double* dCk);
    void SetHorAdjPar(short bHorAdj, double dOrgx, double dOrgy, double dTransx, double dTransy, double dCa,
                      double dCk);
    void GetVerAdjPar(short* bVerAdj, double* dA0, double* dA1, double* dA2, double* dX0, double* dY0);
    void SetVerAdjPar(short bVerAdj, double dA0, double dA1, double dA2, double dX0, double dY0);
    // Texts go out as raw bytes, at most kKestromOcxTextBuffer - 1 of them.
    void GetDatumPar(short* strName, double* dA, double* dF, double* dM, double* dMapHigh, short* strBm,
                     short* strB0, short* strL0, double* dN0, double* dE0);
    void vSetShifPar(double dX0, double dY0, double dH);
    void vGetShiftPar(double* dX0, double* dY0, double* dH);
    void BLH842XYZ(double dB, double dL, double dH, double* dX, double* dY, double* dZ);
    void XYZ2BLH84(double dX, double dY, double dZ, double* dB, double* dL, double* dH);
    void XYZ2BLHLocoal(double dX, double dY, double dZ, double* dB, double* dL, double* dH);
    void BLHLocoal2XYZ(double dB, double dL, double dH, double* dX, double* dY, double* dZ);
    void BLHLocoal2XYH(double dB, double dL, double dH, double* dX, double* dY, double* dHLocoal);
    void XYH2BLHLocoal(double dX, double dY, double dHLocoal, double* dB, double* dL, double* dH);
    void GetAntHeight(short* uSurveyTo, double* dHeight);
    void SetAntHeight(short uSurveyTo, double dHeight);
    void SetTimeZone(short uTimeZone);
    short uGetTimeZone();
    void GetPosPre(double* dX, double* dY, double* dH);
    void GetGPSTime(short* GPSWeek, LONG* lngGPSTime);
    void GetLocoalTime(LONG* lYear, LONG* lMonth, LONG* lDay, LONG* lHour, LONG* lMinute, double* dSec);
    void GetPosMode(short* uPosMode, short* uDifLag);
    void vSleepPort();
    void vWakePort();
    void vStartSurvey();
    void vSetRoverStation(LPCTSTR strIndex, short nRadioFromat, short bViaVRS, float fEleMask, short bCheckIndex);
    void vGetRadioPar(short* strIndex, short* nRadioFromat, short* bViaVRS, float* fEleMask, short* bCheckIndex);
    short nGetDifFormat();
    void vSetDifFormat(short nDifFormat);
    short nGetSatPar(LPUNKNOWN pSat);
    short nGetEleMask();
    short nGetGPSType();
    // Site calibration: FALSE for a negative count and for a set the solver cannot fit.
    BOOL bHCheck(LONG nSize, double* pdX0, double* pdY0, double* pdX1, double* pdY1, double* pdResult);
    BOOL bVCheck(LONG nSize, double* pdX, double* pdY, double* pdH0, double* pdH1, double* pResult);

private:
    static void vCopyTextOut(const CString& text, short* out);
    void vApplyDatum();
    BOOL bLivePosition(short bAntHgt, BLH& blh);
    void vLiveGpsTime(short& week, LONG& seconds);

public:
    // End of dispatch methods

    // Receiver set-up (DISPIDs 2, 3, 4, 6 and the about box are bound in the dispatch map).
    void vInitial();
    BOOL bSetGPSType(short nTxPort, short nRxPort, short nGPSType);
    void vClosePort();
    void vReOpenPort();
    void AboutBox();

    // Timer ids.
    enum { TIMER_POLL = 1, TIMER_DATA = 2, TIMER_TSIP = 4, TIMER_ZV = 5 };
    // Stops the data time-out and, when asked, starts it again (9 s for types 5 and 6).
    void vRestartDataTimer(BOOL bStart = TRUE);

    // The data path: frames of the receive port's recogniser to the live decoder.
    LRESULT OnDataArrived(WPARAM wParam, LPARAM lParam);
    int OnFrame(DWORD dwId, LOG_TYPE eType);
    void OnZVFrames();
    void OnTrimblePacket(BYTE uType);
    void OnOem4Log(CNOutUnknown* pOut);
    LRESULT OnOem4Setup(WPARAM wParam, LPARAM lParam);
    void OnPosition();
    void OnCmcSatellites(const BYTE* frame, DWORD size);
    void OnGpgsv(const char* sentence);
    void OnTsipSatellite(const BYTE* frame);

    // Members in the record's order.
    int m_bDataAlive = 0;
    BYTE m_bIdentified = 0;
    CTrimblePort* m_pRxPort = nullptr;
    CTrimblePort* m_pPort = nullptr;
    CTrimbleFormat* m_pTrimble = nullptr;
    CNOEM4Format* m_pOEM4 = nullptr;
    CZVOEM4Format* m_pZVOEM4 = nullptr;
    CCMCFormat* m_pCMC = nullptr;
    CTSIPFormat* m_pTSIP = nullptr;
    CRoverConfig m_RoverConfig;
    CRefPt m_RefPt;
    CDatum m_Datum;
    int m_nTxPort = 0;
    int m_nRxPort = 0;
    int m_nGPSType = 0;
    BYTE m_uPosMode = 0;
    BYTE m_uDifAge = 0;
    int m_bFireEvents = 1;
    SAT_RECORD m_Sats[12] = {};
    short m_nSats = 0;
    signed char m_cTsipLastSlot = -1;
    BYTE m_uEleMask = 0;
    BYTE m_uTsipSatIndex = 0;
    BYTE m_uPollPhase = 0;
    BYTE m_bVersionSeen = 0;
    CString m_strModuleDir;
    CPicture m_Picture;

protected:
    ~CKestromOcxCtrl() override;

    void OnDraw(CDC* pdc, const CRect& rcBounds, const CRect& rcInvalid) override;
    void DoPropExchange(CPropExchange* pPX) override;
    void OnResetState() override;
    HRESULT GetClassID(LPCLSID pclsid) override;
    UINT GetUserTypeNameID() override;
    DWORD GetMiscStatus() override;

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();

    DECLARE_OLECREATE_EX(CKestromOcxCtrl)
    DECLARE_MESSAGE_MAP()
    DECLARE_DISPATCH_MAP()
    DECLARE_EVENT_MAP()

private:
    void OnPollTick();
    void OnTsipTick();
    void OnZVTick();
    GPSOEMTYPE eType() const { return static_cast<GPSOEMTYPE>(m_nGPSType); }
};
