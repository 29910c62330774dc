// The echo-sounder output format: built-in layouts or a user format (header, end character,
// value position and length, adjustment and multiplier). g_SoundParam is the active one; its end
// character also ends the sounder assembler's records.
#pragma once

#include "PlatformCore.h"

struct SoundParam {
    int nEnable = 1;        // 0: built-in layouts; otherwise this user format
    int nIndex = 0;         // number of the format in the list (line of "Orlith.dev")
    CString strName;        // "Tarvel-W61" selects the dual-frequency sounder
    CString strHead;        // header text at the start of a record
    int nTail = 13;         // character code that ends the value part and the record
    int nBegin = 2;         // start of the value behind the header (0 = first character)
    int nEnd = 5;           // number of characters of the value
    double dWrap = 0.0;     // added to the number read
    double dMult = 1.0;     // applied after the addition
    CString strError;       // error marker kind: "1" position marker, "E" error character
    int nErrPos = 0;
    int nErrAnd = 0;
};

extern SoundParam g_SoundParam;
