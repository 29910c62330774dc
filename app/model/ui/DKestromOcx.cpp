/*
 * Forwards calls to an ActiveX control through MFC's InvokeHelper, which receives a dispatch id, a
 * return type, an address for the result and a string of parameter type codes. The codes must
 * match the arguments after them in number, order and type, because the compiler cannot check a
 * variable argument list. Create attaches the control and has to come before the other calls.
 * Methods without a return value deliver results through the caller's pointers. A failed dispatch
 * call surfaces as an MFC exception, not as a return code.
 */
#include "DKestromOcx.h"

// Lets MFC create the object from its runtime class; it pairs with the DYNCREATE declaration in
// the class.
IMPLEMENT_DYNCREATE(CDKestromOcx, CWnd)

BOOL CDKestromOcx::Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // The class id selects the control to load. FALSE means that no control was created, and the
    // wrappers then have nothing to call.
    return CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

// VT_EMPTY with a null result address means no return value is expected, and null type codes mean
// no arguments. The other wrappers without parameters and result use the same form.
void CDKestromOcx::vSetMsg() { InvokeHelper(dispidvSetMsg, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CDKestromOcx::vInitial() { InvokeHelper(dispidvInitial, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

BOOL CDKestromOcx::bSetGPSType(short nTxPort, short nRxPort, short nGPSType) {
    // Preset so that the caller gets a defined value even if the call stores none.
    BOOL result = FALSE;
    // The VTS_ macros are string literals that the compiler joins, so no commas stand between
    // them; the literal's closing zero ends the list. Shorts are widened to int on the way and
    // narrowed again by the VTS_I2 code.
    static const BYTE parms[] = VTS_I2 VTS_I2 VTS_I2;
    // MFC turns the control's VARIANT_BOOL, where true is -1, into an ordinary BOOL.
    InvokeHelper(dispidbSetGPSType, DISPATCH_METHOD, VT_BOOL, &result, parms, nTxPort, nRxPort, nGPSType);
    return result;
}

void CDKestromOcx::vClosePort() { InvokeHelper(dispidvClosePort, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CDKestromOcx::OnInstrumentReset() {
    InvokeHelper(dispidOnInstrumentReset, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
}

void CDKestromOcx::vReOpenPort() { InvokeHelper(dispidvReOpenPort, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

float CDKestromOcx::fGetPDOP() {
    float result = 0.0f;
    // The return code must fit the variable: VT_R4 stores four bytes, the size of a float. VT_R8
    // would write eight and run past it.
    InvokeHelper(dispidfGetPDOP, DISPATCH_METHOD, VT_R4, &result, nullptr);
    return result;
}

void CDKestromOcx::vGetSatElev(short* uSat, float* fElev) {
    // Both pointers are passed by reference and have to stay valid until the call returns. No
    // element count goes with them, so the caller must know how much room the control needs.
    static const BYTE parms[] = VTS_PI2 VTS_PR4;
    InvokeHelper(dispidvGetSatElev, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, uSat, fElev);
}

void CDKestromOcx::blhGet(short bAntHgt, double* dB, double* dL, double* dH) {
    // bAntHgt travels as a two-byte integer, not as an automation Boolean, so its number reaches
    // the control unchanged. The three results come back through the pointers.
    static const BYTE parms[] = VTS_I2 VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidblhGet, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bAntHgt, dB, dL, dH);
}

void CDKestromOcx::xyhGet(short bAntHgt, double* dX, double* dY, double* dH) {
    static const BYTE parms[] = VTS_I2 VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidxyhGet, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bAntHgt, dX, dY, dH);
}

void CDKestromOcx::SetDatum(LPCTSTR strName, double dA, double dF, double dM, double dMapHigh, LPCTSTR strBm,
                            LPCTSTR strB0, LPCTSTR strL0, double dN0, double dE0) {
    // Ten codes for ten arguments, with the strings in places 1, 6, 7 and 8. For VTS_BSTR the
    // caller passes a plain string; MFC builds the BSTR and releases it after the call.
    static const BYTE parms[] = VTS_BSTR VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_BSTR VTS_BSTR VTS_BSTR VTS_R8 VTS_R8;
    InvokeHelper(dispidSetDatum, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, strName, dA, dF, dM, dMapHigh, strBm,
                 strB0, strL0, dN0, dE0);
}

void CDKestromOcx::GetTransPar(short* uSevenPar, double* dDx, double* dDy, double* dDz, double* dEx, double* dEy,
                               double* dEz, double* dK) {
    // The same order as in SetTransPar, with pointers in place of values, so a set that was read
    // can be changed and passed back argument for argument.
    static const BYTE parms[] = VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidGetTransPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, uSevenPar, dDx, dDy, dDz, dEx, dEy,
                 dEz, dK);
}

void CDKestromOcx::SetTransPar(short uSevenPar, double dDx, double dDy, double dDz, double dEx, double dEy,
                               double dEz, double dK) {
    // VTS_R8 takes the value itself and VTS_PR8 an address. Mixing up the two lists would make the
    // control take an address for a number or the reverse, without a compiler message.
    static const BYTE parms[] = VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(dispidSetTransPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, uSevenPar, dDx, dDy, dDz, dEx, dEy,
                 dEz, dK);
}

void CDKestromOcx::GetHorAdjPar(short* bHorAdj, double* dOrgx, double* dOrgy, double* dTransx, double* dTransy,
                                double* dCa, double* dCk) {
    // One short and six doubles by reference. Each pointer needs a real variable behind it, as the
    // wrapper makes no substitute for a null.
    static const BYTE parms[] = VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidGetHorAdjPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bHorAdj, dOrgx, dOrgy, dTransx,
                 dTransy, dCa, dCk);
}

void CDKestromOcx::SetHorAdjPar(short bHorAdj, double dOrgx, double dOrgy, double dTransx, double dTransy,
                                double dCa, double dCk) {
    // All seven values go over in one call, so changing a single one means reading the rest with
    // GetHorAdjPar first.
    static const BYTE parms[] = VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(dispidSetHorAdjPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bHorAdj, dOrgx, dOrgy, dTransx,
                 dTransy, dCa, dCk);
}

void CDKestromOcx::GetVerAdjPar(short* bVerAdj, double* dA0, double* dA1, double* dA2, double* dX0, double* dY0) {
    // Six codes: the short first, then five doubles, in the order SetVerAdjPar takes them.
    static const BYTE parms[] = VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidGetVerAdjPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bVerAdj, dA0, dA1, dA2, dX0, dY0);
}

void CDKestromOcx::SetVerAdjPar(short bVerAdj, double dA0, double dA1, double dA2, double dX0, double dY0) {
    // By-value counterpart of the list in GetVerAdjPar; a parameter added to one has to be added
    // to both.
    static const BYTE parms[] = VTS_I2 VTS_R8 VTS_R8 VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(dispidSetVerAdjPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, bVerAdj, dA0, dA1, dA2, dX0, dY0);
}

void CDKestromOcx::GetDatumPar(short* strName, double* dA, double* dF, double* dM, double* dMapHigh, short* strBm,
                               short* strB0, short* strL0, double* dN0, double* dE0) {
    // The text items are pointers to short here but strings in SetDatum, so they need converting
    // before they can be passed back. No buffer length is sent with them.
    static const BYTE parms[] = VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PI2 VTS_PI2 VTS_PI2 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidGetDatumPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, strName, dA, dF, dM, dMapHigh, strBm,
                 strB0, strL0, dN0, dE0);
}

void CDKestromOcx::vSetShifPar(double dX0, double dY0, double dH) {
    // Three values in the order vGetShiftPar returns them.
    static const BYTE parms[] = VTS_R8 VTS_R8 VTS_R8;
    InvokeHelper(dispidvSetShifPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, dX0, dY0, dH);
}

void CDKestromOcx::vGetShiftPar(double* dX0, double* dY0, double* dH) {
    static const BYTE parms[] = VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidvGetShiftPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, dX0, dY0, dH);
}

namespace {
// The six conversions share one form: three values in, three out.
const BYTE kThreeInThreeOut[] = VTS_R8 VTS_R8 VTS_R8 VTS_PR8 VTS_PR8 VTS_PR8;
}  // namespace

// The inputs are passed by value in the first three places and the results by address in the last
// three. All six conversions use the same type codes, so exchanging two inputs or two outputs goes
// unnoticed by compiler and MFC alike.
void CDKestromOcx::BLH842XYZ(double dB, double dL, double dH, double* dX, double* dY, double* dZ) {
    InvokeHelper(dispidBLH842XYZ, DISPATCH_METHOD, VT_EMPTY, nullptr, kThreeInThreeOut, dB, dL, dH, dX, dY, dZ);
}

// Takes its inputs in the order BLH842XYZ writes its outputs, so the results of one can be fed
// straight to the other.
void CDKestromOcx::XYZ2BLH84(double dX, double dY, double dZ, double* dB, double* dL, double* dH) {
    InvokeHelper(dispidXYZ2BLH84, DISPATCH_METHOD, VT_EMPTY, nullptr, kThreeInThreeOut, dX, dY, dZ, dB, dL, dH);
}

void CDKestromOcx::XYZ2BLHLocoal(double dX, double dY, double dZ, double* dB, double* dL, double* dH) {
    InvokeHelper(dispidXYZ2BLHLocoal, DISPATCH_METHOD, VT_EMPTY, nullptr, kThreeInThreeOut, dX, dY, dZ, dB, dL, dH);
}

void CDKestromOcx::BLHLocoal2XYZ(double dB, double dL, double dH, double* dX, double* dY, double* dZ) {
    InvokeHelper(dispidBLHLocoal2XYZ, DISPATCH_METHOD, VT_EMPTY, nullptr, kThreeInThreeOut, dB, dL, dH, dX, dY, dZ);
}

// The third output is dHLocoal, which XYH2BLHLocoal takes as its third input; it is a separate
// variable from the dH passed in.
void CDKestromOcx::BLHLocoal2XYH(double dB, double dL, double dH, double* dX, double* dY, double* dHLocoal) {
    InvokeHelper(dispidBLHLocoal2XYH, DISPATCH_METHOD, VT_EMPTY, nullptr, kThreeInThreeOut, dB, dL, dH, dX, dY,
                 dHLocoal);
}

void CDKestromOcx::XYH2BLHLocoal(double dX, double dY, double dHLocoal, double* dB, double* dL, double* dH) {
    InvokeHelper(dispidXYH2BLHLocoal, DISPATCH_METHOD, VT_EMPTY, nullptr, kThreeInThreeOut, dX, dY, dHLocoal, dB, dL,
                 dH);
}

void CDKestromOcx::GetAntHeight(short* uSurveyTo, double* dHeight) {
    // The short comes back by reference beside the double, so both variables are needed even if
    // only one is of interest.
    static const BYTE parms[] = VTS_PI2 VTS_PR8;
    InvokeHelper(dispidGetAntHeight, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, uSurveyTo, dHeight);
}

void CDKestromOcx::SetAntHeight(short uSurveyTo, double dHeight) {
    static const BYTE parms[] = VTS_I2 VTS_R8;
    InvokeHelper(dispidSetAntHeight, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, uSurveyTo, dHeight);
}

void CDKestromOcx::SetTimeZone(short uTimeZone) {
    static const BYTE parms[] = VTS_I2;
    InvokeHelper(dispidSetTimeZone, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, uTimeZone);
}

short CDKestromOcx::uGetTimeZone() {
    // Zero is also an ordinary result, so the caller cannot tell it from a call that stored
    // nothing.
    short result = 0;
    InvokeHelper(dispiduGetTimeZone, DISPATCH_METHOD, VT_I2, &result, nullptr);
    return result;
}

void CDKestromOcx::GetPosPre(double* dX, double* dY, double* dH) {
    static const BYTE parms[] = VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidGetPosPre, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, dX, dY, dH);
}

void CDKestromOcx::GetGPSTime(short* GPSWeek, LONG* lngGPSTime) {
    // VTS_PI4 matches LONG, which is 32 bits wide on Windows; the week is a short and needs
    // VTS_PI2.
    static const BYTE parms[] = VTS_PI2 VTS_PI4;
    InvokeHelper(dispidGetGPSTime, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, GPSWeek, lngGPSTime);
}

void CDKestromOcx::GetLocoalTime(LONG* lYear, LONG* lMonth, LONG* lDay, LONG* lHour, LONG* lMinute, double* dSec) {
    // Five LONG pointers and then one to a double: dSec is the only field that can carry a
    // fraction.
    static const BYTE parms[] = VTS_PI4 VTS_PI4 VTS_PI4 VTS_PI4 VTS_PI4 VTS_PR8;
    InvokeHelper(dispidGetLocoalTime, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, lYear, lMonth, lDay, lHour, lMinute,
                 dSec);
}

void CDKestromOcx::GetPosMode(short* uPosMode, short* uDifLag) {
    static const BYTE parms[] = VTS_PI2 VTS_PI2;
    InvokeHelper(dispidGetPosMode, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, uPosMode, uDifLag);
}

void CDKestromOcx::vSleepPort() { InvokeHelper(dispidvSleepPort, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CDKestromOcx::vWakePort() { InvokeHelper(dispidvWakePort, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CDKestromOcx::vStartSurvey() { InvokeHelper(dispidvStartSurvey, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CDKestromOcx::vSetRoverStation(LPCTSTR strIndex, short nRadioFromat, short bViaVRS, float fEleMask,
                                    short bCheckIndex) {
    // VTS_R4 stands for a float, but a variable argument list carries floats as doubles. The cast
    // below spells out that promotion, and MFC narrows the value again for the control.
    static const BYTE parms[] = VTS_BSTR VTS_I2 VTS_I2 VTS_R4 VTS_I2;
    InvokeHelper(dispidvSetRoverStation, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, strIndex, nRadioFromat, bViaVRS,
                 static_cast<double>(fEleMask), bCheckIndex);
}

void CDKestromOcx::vGetRadioPar(short* strIndex, short* nRadioFromat, short* bViaVRS, float* fEleMask,
                                short* bCheckIndex) {
    // By reference a float keeps its own size, so VTS_PR4 takes fEleMask's address without a cast.
    // strIndex is a pointer to short here, whereas vSetRoverStation takes a string.
    static const BYTE parms[] = VTS_PI2 VTS_PI2 VTS_PI2 VTS_PR4 VTS_PI2;
    InvokeHelper(dispidvGetRadioPar, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, strIndex, nRadioFromat, bViaVRS,
                 fEleMask, bCheckIndex);
}

short CDKestromOcx::nGetDifFormat() {
    short result = 0;
    InvokeHelper(dispidnGetDifFormat, DISPATCH_METHOD, VT_I2, &result, nullptr);
    return result;
}

void CDKestromOcx::vSetDifFormat(short nDifFormat) {
    static const BYTE parms[] = VTS_I2;
    InvokeHelper(dispidvSetDifFormat, DISPATCH_METHOD, VT_EMPTY, nullptr, parms, nDifFormat);
}

short CDKestromOcx::nGetSatPar(LPUNKNOWN pSat) {
    short result = 0;
    // The interface pointer is passed on without adding or releasing a reference, so the caller
    // has to hold its own until the call returns.
    static const BYTE parms[] = VTS_UNKNOWN;
    InvokeHelper(dispidnGetSatPar, DISPATCH_METHOD, VT_I2, &result, parms, pSat);
    return result;
}

short CDKestromOcx::nGetEleMask() {
    short result = 0;
    InvokeHelper(dispidnGetEleMask, DISPATCH_METHOD, VT_I2, &result, nullptr);
    return result;
}

short CDKestromOcx::nGetGPSType() {
    short result = 0;
    InvokeHelper(dispidnGetGPSType, DISPATCH_METHOD, VT_I2, &result, nullptr);
    return result;
}

BOOL CDKestromOcx::bHCheck(LONG nSize, double* pdX0, double* pdY0, double* pdX1, double* pdY1, double* pdResult) {
    BOOL result = FALSE;
    // nSize is the only count in the call; the type codes describe the five pointers merely as
    // addresses of doubles. The caller must make the memory behind them fit nSize.
    static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidbHCheck, DISPATCH_METHOD, VT_BOOL, &result, parms, nSize, pdX0, pdY0, pdX1, pdY1, pdResult);
    return result;
}

BOOL CDKestromOcx::bVCheck(LONG nSize, double* pdX, double* pdY, double* pdH0, double* pdH1, double* pResult) {
    BOOL result = FALSE;
    // The same codes as in bHCheck although the pointers have other roles, so a mix-up of the two
    // argument orders would compile and run.
    static const BYTE parms[] = VTS_I4 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    InvokeHelper(dispidbVCheck, DISPATCH_METHOD, VT_BOOL, &result, parms, nSize, pdX, pdY, pdH0, pdH1, pResult);
    return result;
}

// Uses the standard OLE id for an about box, unlike the other wrappers, whose ids belong to this
// control.
void CDKestromOcx::AboutBox() { InvokeHelper(DISPID_ABOUTBOX, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
