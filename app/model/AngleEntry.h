// Angle texts of the coordinate fields: the colon form "D:M:S" of the records, the sign form
// "D°M′S″" the fields show, and an angle as typed into an angle entry.
#pragma once

#include "PlatformCore.h"

// The signs of a converted angle (the degree, minute and second signs of the GB2312 set).
extern const char* const kDegreeSign;
extern const char* const kMinuteSign;
extern const char* const kSecondSign;

// The text holds a degree, minute or second sign.
bool HasAngleSigns(const CString& text);
// N, S, E or W in either case.
bool IsHemisphereLetter(UINT c);

// Converts an angle between the colon form "D:M:S" (mode 0 gives it) and the sign form
// "D°M′S″" (mode 1 gives it), either with an optional hemisphere letter; other modes give "".
CString ConvertAngleText(const CString& text, int mode);

// The sign form of an angle typed as degrees, minutes and seconds run together ("DDD.MMSSSSSS")
// or with colons ("D:M:S"), with a leading minus or a trailing hemisphere letter (S and W
// negative); seconds to five decimals, minutes and seconds above 59 carried over.
CString TypedAngleText(const CString& typed);
