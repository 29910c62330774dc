// Section "Leeway View" of the main settings file: the yaw indicator's colours, font and ranges.
#pragma once

#include "PlatformCore.h"

struct LeewaySettings {
    COLORREF clrBack = RGB(128, 128, 128);
    COLORREF clrFront = RGB(235, 235, 235);
    COLORREF clrLeft = RGB(0, 51, 153);
    COLORREF clrRight = RGB(51, 153, 51);
    COLORREF clrFont = 0;
    int nFontSize = 20;
    CString strFace = "Arial Narrow";
    int nMax = 200;
    CString strWarning = "100.0";
    int nMaxCur = 60;
    CString strWarningCur = "30.0";
};

// Reads every key, a missing one keeping the value it had in `s`; FALSE (and nothing changed) when the
// file does not exist.
BOOL ReadLeewaySection(const CString& iniPath, LeewaySettings& s);
// Writes every key; FALSE (and nothing written) when the file does not exist.
BOOL WriteLeewaySection(const CString& iniPath, const LeewaySettings& s);
