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

// The text is an angle as typed into an angle entry: degrees, or "D:M" or "D:M:S", each part a
// decimal number, a leading minus, a hemisphere letter only at the end, blanks around.
bool IsTypedAngleForm(const CString& text);

// What an angle field holds: a latitude (a hemisphere letter N or S), a longitude (E or W), or a
// rotation or azimuth (no letter).
enum class AngleKind { Latitude, Longitude, Turn };
// The largest angle of a kind either way, in degrees: 90, 180 and 360.
double AngleLimit(AngleKind kind);
// The degrees of an angle text in any form the angle fields show or take: the sign form
// "D°M′S″", the colon form "D:M:S" or "D:M", or "DDD.MMSSSSSS" as typed; a leading minus or a
// trailing hemisphere letter of the kind (S and W) makes it negative; blanks around are allowed.
// False for any other text, an empty one included; the range is not checked.
bool ReadAngleDegrees(const CString& text, AngleKind kind, double& degrees);
