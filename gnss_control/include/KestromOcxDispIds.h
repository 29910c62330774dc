// The dispatch ids of _DKestromOcx and the size of the text buffers its getters fill, shared by
// the control and its host.
#pragma once

#include "Com.h"

enum KestromOcxDispId : DISPID {
    dispidvSetMsg = 1,
    dispidvInitial = 2,
    dispidbSetGPSType = 3,
    dispidvClosePort = 4,
    dispidOnInstrumentReset = 5,
    dispidvReOpenPort = 6,
    dispidfGetPDOP = 7,
    dispidvGetSatElev = 8,
    dispidblhGet = 9,
    dispidxyhGet = 10,
    dispidSetDatum = 11,
    dispidGetTransPar = 12,
    dispidSetTransPar = 13,
    dispidGetHorAdjPar = 14,
    dispidSetHorAdjPar = 15,
    dispidGetVerAdjPar = 16,
    dispidSetVerAdjPar = 17,
    dispidGetDatumPar = 18,
    dispidvSetShifPar = 19,
    dispidvGetShiftPar = 20,
    dispidBLH842XYZ = 21,
    dispidXYZ2BLH84 = 22,
    dispidXYZ2BLHLocoal = 23,
    dispidBLHLocoal2XYZ = 24,
    dispidBLHLocoal2XYH = 25,
    dispidXYH2BLHLocoal = 26,
    dispidGetAntHeight = 27,
    dispidSetAntHeight = 28,
    dispidSetTimeZone = 29,
    dispiduGetTimeZone = 30,
    dispidGetPosPre = 31,
    dispidGetGPSTime = 32,
    dispidGetLocoalTime = 33,
    dispidGetPosMode = 34,
    dispidvSleepPort = 35,
    dispidvWakePort = 36,
    dispidvStartSurvey = 37,
    dispidvSetRoverStation = 38,
    dispidvGetRadioPar = 39,
    dispidnGetDifFormat = 40,
    dispidvSetDifFormat = 41,
    dispidnGetSatPar = 42,
    dispidnGetEleMask = 43,
    dispidnGetGPSType = 44,
    dispidbHCheck = 46,
    dispidbVCheck = 47,
};

// Texts leave through short* out-parameters as raw bytes without a NUL. The host hands buffers
// of this many bytes, zeroed; the control writes at most one byte less, so the text always ends
// inside the buffer.
constexpr int kKestromOcxTextBuffer = 200;

// The satellite table nGetSatPar copies: 12 records of 6 bytes.
constexpr int kKestromOcxSatBuffer = 72;
