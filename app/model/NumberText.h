// A number typed or read as text: the whole text, blanks around it aside, as the class library's
// data exchange reads it.
#pragma once

#include "PlatformCore.h"

// The text as a finite real number; false (value as it was) for anything else, an empty text
// included.
bool ReadWholeNumber(const CString& text, double& value);
// The text as a whole number in the range of long long; false (value as it was) otherwise.
bool ReadWholeInteger(const CString& text, long long& value);
