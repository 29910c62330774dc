// Methods of _DKestromOcx that front the coordinate library: the control's coordinate system and
// its file, the shift parameters, the conversions, the antenna, the time zone and the site
// calibration solvers.
#include "AntType.h"
#include "Convert.h"
#include "CurrentSystem.h"
#include "Datum.h"
#include "KestromOcxCtrl.h"

#include <cstring>

namespace {

// Lets a caller pass null for a result it does not want; the getters and conversions below write
// their doubles through it.
void Put(double* out, double v) {
    if (out) *out = v;
}

}  // namespace

// Every datum setter ends here: the record becomes the current system and is kept on disk.
void CKestromOcxCtrl::vApplyDatum() {
    // Takes the whole of m_Datum, so a setter must have stored its fields before it calls this.
    // The file is the one vInitial reads back.
    SetSystem(m_Datum.GetSystemParameters(1));
    m_Datum.vWrite2FileOcx(m_strModuleDir + "\\DatumOcx.ini");
}

// Replaces the ellipsoid and projection fields only. The seven shift parameters and the horizontal
// and vertical adjustments stay in m_Datum and are installed again with the new values.
void CKestromOcxCtrl::SetDatum(LPCTSTR strName, double dA, double dF, double dM, double dMapHigh, LPCTSTR strBm,
                               LPCTSTR strB0, LPCTSTR strL0, double dN0, double dE0) {
    m_Datum.m_strName = strName;
    m_Datum.m_dA = dA;
    m_Datum.m_dF = dF;
    m_Datum.m_dM = dM;
    m_Datum.m_dMapHigh = dMapHigh;
    m_Datum.m_strBm = strBm;
    m_Datum.m_strB0 = strB0;
    m_Datum.m_strL0 = strL0;
    m_Datum.m_dN0 = dN0;
    m_Datum.m_dE0 = dE0;
    vApplyDatum();
}

// The four texts go out as arrays of short through vCopyTextOut. No length is passed, so the
// caller has to size the arrays for the stored texts.
void CKestromOcxCtrl::GetDatumPar(short* strName, double* dA, double* dF, double* dM, double* dMapHigh,
                                  short* strBm, short* strB0, short* strL0, double* dN0, double* dE0) {
    vCopyTextOut(m_Datum.m_strName, strName);
    Put(dA, m_Datum.m_dA);
    Put(dF, m_Datum.m_dF);
    Put(dM, m_Datum.m_dM);
    Put(dMapHigh, m_Datum.m_dMapHigh);
    vCopyTextOut(m_Datum.m_strBm, strBm);
    vCopyTextOut(m_Datum.m_strB0, strB0);
    vCopyTextOut(m_Datum.m_strL0, strL0);
    Put(dN0, m_Datum.m_dN0);
    Put(dE0, m_Datum.m_dE0);
}

// Reports what m_Datum holds, which is not necessarily the current system: XYZ2BLH84 replaces that
// one for a moment without touching m_Datum.
void CKestromOcxCtrl::GetTransPar(short* uSevenPar, double* dDx, double* dDy, double* dDz, double* dEx,
                                  double* dEy, double* dEz, double* dK) {
    if (uSevenPar) *uSevenPar = m_Datum.m_uSevenPar;
    Put(dDx, m_Datum.m_dDx);
    Put(dDy, m_Datum.m_dDy);
    Put(dDz, m_Datum.m_dDz);
    Put(dEx, m_Datum.m_dEx);
    Put(dEy, m_Datum.m_dEy);
    Put(dEz, m_Datum.m_dEz);
    Put(dK, m_Datum.m_dK);
}

void CKestromOcxCtrl::SetTransPar(short uSevenPar, double dDx, double dDy, double dDz, double dEx, double dEy,
                                  double dEz, double dK) {
    // The flag is kept in one byte, so only 0 to 255 survive the cast.
    m_Datum.m_uSevenPar = static_cast<BYTE>(uSevenPar);
    m_Datum.m_dDx = dDx;
    m_Datum.m_dDy = dDy;
    m_Datum.m_dDz = dDz;
    m_Datum.m_dEx = dEx;
    m_Datum.m_dEy = dEy;
    m_Datum.m_dEz = dEz;
    m_Datum.m_dK = dK;
    vApplyDatum();
}

void CKestromOcxCtrl::GetHorAdjPar(short* bHorAdj, double* dOrgx, double* dOrgy, double* dTransx,
                                   double* dTransy, double* dCa, double* dCk) {
    if (bHorAdj) *bHorAdj = static_cast<short>(m_Datum.m_bHorAdj);
    Put(dOrgx, m_Datum.m_dOrgx);
    Put(dOrgy, m_Datum.m_dOrgy);
    Put(dTransx, m_Datum.m_dTransx);
    Put(dTransy, m_Datum.m_dTransy);
    Put(dCa, m_Datum.m_dCa);
    Put(dCk, m_Datum.m_dCk);
}

void CKestromOcxCtrl::SetHorAdjPar(short bHorAdj, double dOrgx, double dOrgy, double dTransx, double dTransy,
                                   double dCa, double dCk) {
    // All seven values are stored before vApplyDatum runs, so no half-changed adjustment becomes
    // the current system.
    m_Datum.m_bHorAdj = bHorAdj;
    m_Datum.m_dOrgx = dOrgx;
    m_Datum.m_dOrgy = dOrgy;
    m_Datum.m_dTransx = dTransx;
    m_Datum.m_dTransy = dTransy;
    m_Datum.m_dCa = dCa;
    m_Datum.m_dCk = dCk;
    vApplyDatum();
}

void CKestromOcxCtrl::GetVerAdjPar(short* bVerAdj, double* dA0, double* dA1, double* dA2, double* dX0,
                                   double* dY0) {
    if (bVerAdj) *bVerAdj = static_cast<short>(m_Datum.m_bVerAdj);
    Put(dA0, m_Datum.m_dA0);
    Put(dA1, m_Datum.m_dA1);
    Put(dA2, m_Datum.m_dA2);
    Put(dX0, m_Datum.m_dX0);
    Put(dY0, m_Datum.m_dY0);
}

// Takes the coefficients first and the origin last; bVCheck returns the origin first, so its
// results must be reordered before they are passed here.
void CKestromOcxCtrl::SetVerAdjPar(short bVerAdj, double dA0, double dA1, double dA2, double dX0, double dY0) {
    m_Datum.m_bVerAdj = bVerAdj;
    m_Datum.m_dA0 = dA0;
    m_Datum.m_dA1 = dA1;
    m_Datum.m_dA2 = dA2;
    m_Datum.m_dX0 = dX0;
    m_Datum.m_dY0 = dY0;
    vApplyDatum();
}

// The shift is held by the coordinate library and not by m_Datum, so vApplyDatum is not needed.
// SetShiftPar has to come before the write, or the file would keep the old shift.
void CKestromOcxCtrl::vSetShifPar(double dX0, double dY0, double dH) {
    SetShiftPar(dX0, dY0, dH);
    // The file carries the shift after the record.
    m_Datum.vWrite2FileOcx(m_strModuleDir + "\\DatumOcx.ini");
}

// Reads the shift back from the coordinate library, where vSetShifPar put it.
void CKestromOcxCtrl::vGetShiftPar(double* dX0, double* dY0, double* dH) {
    const XYH shift = GetShiftPar();
    Put(dX0, shift.x);
    Put(dY0, shift.y);
    Put(dH, shift.h);
}

// ------------------------------------------------------------------ conversions

void CKestromOcxCtrl::BLH842XYZ(double dB, double dL, double dH, double* dX, double* dY, double* dZ) {
    // The conversion runs on this object's own ellipsoid, so the datum chosen by the host has no
    // influence and nothing has to be restored.
    CConvert convert;  // WGS-84 by construction
    double x = 0, y = 0, z = 0;
    convert.BLHtoXYZ(dB, dL, dH, &x, &y, &z, false);
    Put(dX, x);
    Put(dY, y);
    Put(dZ, z);
}

void CKestromOcxCtrl::XYZ2BLH84(double dX, double dY, double dZ, double* dB, double* dL, double* dH) {
    // The assignment from XYZ to BLH works with the current system, so a default datum is
    // installed just for it. The previous system must be put back before returning, or the later
    // local conversions would run on the wrong one.
    const SYSTEM_PARAMETERS previous = SetSystem(CDatum().GetSystemParameters(1));
    BLH blh;
    blh = XYZ(dX, dY, dZ);
    SetSystem(previous);
    Put(dB, blh.B);
    Put(dL, blh.L);
    Put(dH, blh.H);
}

void CKestromOcxCtrl::XYZ2BLHLocoal(double dX, double dY, double dZ, double* dB, double* dL, double* dH) {
    XYZ xyz(dX, dY, dZ);
    // The datum change works on Cartesian coordinates, so it comes before the step to latitude,
    // longitude and height, which then uses the current system.
    xyz.bConvert();
    BLH blh;
    blh = xyz;
    Put(dB, blh.B);
    Put(dL, blh.L);
    Put(dH, blh.H);
}

// Runs the steps of XYZ2BLHLocoal backwards: first to Cartesian coordinates in the current system,
// then InConvert out of the local datum.
void CKestromOcxCtrl::BLHLocoal2XYZ(double dB, double dL, double dH, double* dX, double* dY, double* dZ) {
    XYZ xyz;
    xyz = BLH(dB, dL, dH);
    xyz.InConvert();
    Put(dX, xyz.X);
    Put(dY, xyz.Y);
    Put(dZ, xyz.Z);
}

// Both sides belong to the local system, so there is no bConvert or InConvert, only the projection
// done by the assignment.
void CKestromOcxCtrl::BLHLocoal2XYH(double dB, double dL, double dH, double* dX, double* dY, double* dHLocoal) {
    XYH xyh;
    xyh = BLH(dB, dL, dH);
    Put(dX, xyh.x);
    Put(dY, xyh.y);
    Put(dHLocoal, xyh.h);
}

void CKestromOcxCtrl::XYH2BLHLocoal(double dX, double dY, double dHLocoal, double* dB, double* dL, double* dH) {
    BLH blh;
    blh = XYH(dX, dY, dHLocoal);
    Put(dB, blh.B);
    Put(dL, blh.L);
    Put(dH, blh.H);
}

// ------------------------------------------------------------------ antenna and time zone

void CKestromOcxCtrl::GetAntHeight(short* uSurveyTo, double* dHeight) {
    if (uSurveyTo) *uSurveyTo = g_Antenna.m_uMeasureTo;
    Put(dHeight, g_Antenna.dGetAntHeight());
}

void CKestromOcxCtrl::SetAntHeight(short uSurveyTo, double dHeight) {
    // The antenna is set before it is written, so the file holds the new values for the next
    // vInitial.
    g_Antenna.vSetAntHeight(dHeight, uSurveyTo);
    g_Antenna.vWrite2FileOcx(m_strModuleDir + "\\AntennaOcx.ini");
}

// The zone is narrowed to a char: 8 stays 8, but 256 would become 0.
void CKestromOcxCtrl::SetTimeZone(short uTimeZone) { vSetTimeZone(static_cast<char>(uTimeZone)); }

short CKestromOcxCtrl::uGetTimeZone() { return chGetTimeZone(); }

// ------------------------------------------------------------------ site calibration

BOOL CKestromOcxCtrl::bHCheck(LONG nSize, double* pdX0, double* pdY0, double* pdX1, double* pdY1,
                              double* pdResult) {
    // An empty set passes with null arrays and goes on to the solver. The result array is needed
    // in any case, because it is also filled when the fit fails.
    if (nSize < 0 || !pdResult) return FALSE;
    if (nSize > 0 && (!pdX0 || !pdY0 || !pdX1 || !pdY1)) return FALSE;
    CConvert convert;
    convert.m_arrPlane.SetSize(nSize);
    for (LONG i = 0; i < nSize; ++i) {
        PLANE_PAIR& pair = convert.m_arrPlane[i];
        // Clears the members that the four assignments below do not set.
        pair = PLANE_PAIR{};
        // The arrays ending in 1 fill xs and ys, those ending in 0 fill xt and yt. This pairing
        // decides which way the fit runs, so it must not be swapped.
        pair.xs = pdX1[i];
        pair.ys = pdY1[i];
        pair.xt = pdX0[i];
        pair.yt = pdY0[i];
    }
    const int solved = convert.CalFourParameter();
    if (solved) {
        // The caller provides room for six doubles. Their order is that of SetHorAdjPar after its
        // flag: origin, shift, rotation, scale.
        pdResult[0] = convert.m_dOrgX;
        pdResult[1] = convert.m_dOrgY;
        pdResult[2] = convert.m_dShiftX;
        pdResult[3] = convert.m_dShiftY;
        pdResult[4] = convert.m_dRotate;
        pdResult[5] = convert.m_dScale;
    } else {
        // Zero shift, zero rotation and scale 1 leave a point where it is, so the array holds
        // defined numbers even when FALSE is returned.
        const double identity[6] = {0, 0, 0, 0, 0, 1};
        std::memcpy(pdResult, identity, sizeof identity);
    }
    // A set the solver cannot fit is a failure for the caller, not a silent identity.
    return solved ? TRUE : FALSE;
}

// Fits the height correction from points with two heights each. The caller provides room for five
// doubles.
BOOL CKestromOcxCtrl::bVCheck(LONG nSize, double* pdX, double* pdY, double* pdH0, double* pdH1, double* pResult) {
    if (nSize < 0 || !pResult) return FALSE;
    if (nSize > 0 && (!pdX || !pdY || !pdH0 || !pdH1)) return FALSE;
    CConvert convert;
    convert.m_arrHeight.SetSize(nSize);
    for (LONG i = 0; i < nSize; ++i) {
        HEIGHT_POINT& point = convert.m_arrHeight[i];
        point.X = pdX[i];
        point.Y = pdY[i];
        point.H0 = pdH0[i];
        point.H1 = pdH1[i];
    }
    const int solved = convert.bCalnihe();
    // Copied whether or not the solver succeeded, unlike bHCheck with its identity, so the caller
    // must look at the return value before using them.
    pResult[0] = convert.m_dX0;
    pResult[1] = convert.m_dY0;
    pResult[2] = convert.m_dA0;
    pResult[3] = convert.m_dA1;
    pResult[4] = convert.m_dA2;
    return solved ? TRUE : FALSE;
}
