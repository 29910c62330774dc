// CDKestromOcx: the main program's window around the receiver control of Falcrest. Create hosts
// the control by its class id; each member calls one method of _DKestromOcx by its dispatch id.
// Text out-parameters (short*) point to zeroed buffers of kKestromOcxTextBuffer bytes.
#pragma once

#include "KestromOcxDispIds.h"
#include "KestromOcxIds.h"
#include "PlatformUi.h"

// Gives the program typed C++ calls on an ActiveX control that lives inside this window, so that
// callers need no dispatch code. Construct the object first, then call Create; until it succeeds
// there is no control to receive the other calls. Results come back through pointers or the return
// value. The class declares no fields of its own, so it keeps no copy of what the setters pass on.
// Parameter types and their order must stay those the control expects.
class CDKestromOcx : public CWnd {
    DECLARE_DYNCREATE(CDKestromOcx)
public:
    CDKestromOcx() = default;
    ~CDKestromOcx() override = default;

    static CLSID GetClsid() { return CLSID_KestromOcx; }
    // Hides the CWnd::Create overloads for callers of this type. No window class name is asked
    // for, because the class id from GetClsid selects what is created.
    BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void vSetMsg();
    void vInitial();
    BOOL bSetGPSType(short nTxPort, short nRxPort, short nGPSType);
    void vClosePort();
    void OnInstrumentReset();
    void vReOpenPort();
    float fGetPDOP();
    // No buffer length is passed, so both arrays must already have room for what the control
    // writes.
    void vGetSatElev(short* uSat, float* fElev);
    void blhGet(short bAntHgt, double* dB, double* dL, double* dH);
    void xyhGet(short bAntHgt, double* dX, double* dY, double* dH);
    // Takes the same ten values in the same order as GetDatumPar returns them. The four texts go
    // in as strings here but come back through short* buffers there, so reading them needs four
    // separate buffers.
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
    void GetDatumPar(short* strName, double* dA, double* dF, double* dM, double* dMapHigh, short* strBm,
                     short* strB0, short* strL0, double* dN0, double* dE0);
    void vSetShifPar(double dX0, double dY0, double dH);
    void vGetShiftPar(double* dX0, double* dY0, double* dH);
    // The conversions can be chained: the results here fit the inputs of XYZ2BLHLocoal, and its
    // results fit those of BLHLocoal2XYH. Every argument is a double or a double pointer, so the
    // compiler does not notice two that are swapped.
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
    // pSat: a buffer of kKestromOcxSatBuffer bytes passed as the unknown pointer.
    short nGetSatPar(LPUNKNOWN pSat);
    short nGetEleMask();
    short nGetGPSType();
    // The array pointers carry no length; nSize is the one size passed with them.
    BOOL bHCheck(LONG nSize, double* pdX0, double* pdY0, double* pdX1, double* pdY1, double* pdResult);
    BOOL bVCheck(LONG nSize, double* pdX, double* pdY, double* pdH0, double* pdH1, double* pResult);
    void AboutBox();
};
