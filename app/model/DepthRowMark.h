// What the "E" field of a fix line says about its depth ("S"). "0", as the field has always been
// written, is a sounding taken at the fix's moment; the recorder marks a row whose depth is no such
// sounding with a letter, never a digit, so that a reader taking "S" and what follows it as one
// number ("12.345E1" would be 123.45) still reads the depth right. The office tools that sample,
// grid or convert depths leave marked rows out; the editors and the printout show them as they are.
#pragma once

#include "PlatformCore.h"

enum class DepthMark {
    Sounded,     // "0" (or no field): a depth measured within its limit before the fix
    NotCurrent,  // "U": no depth was current at the fix; "S" holds the last one, or 0
    Demo,        // "V": a row of demo mode, the simulated boat's position and depth
    Other,       // any other text (another program's error report): no sounding to rely on
};

// The field's text the recorder writes for a mark ("0", "U", "V"; "U" for Other).
const char* DepthMarkText(DepthMark mark);
// The mark of an "E" field's text: Sounded for an empty text or a number equal to 0.
DepthMark DepthMarkOf(const CString& errorField);
inline bool IsSoundedDepthRow(const CString& errorField) { return DepthMarkOf(errorField) == DepthMark::Sounded; }
