// Numbers typed into the program's fields and written in its settings file: each setting's limits
// (what the engine and the replay can use) and the check of a text against them. A field that
// holds anything else is refused with a message in the program's language and shows the value
// kept.
#pragma once

#include "PlatformUi.h"

struct NumberLimits {
    double low;
    double high;
    bool integer;  // whole numbers only
    UINT message;  // says what the field takes (a format with the two limits as %g)
};

extern const NumberLimits kDraftLimits;     // m
extern const NumberLimits kSpeedLimits;     // m/s
extern const NumberLimits kGainLimits;
extern const NumberLimits kFixDepthLimits;  // m

// The number of a text: the whole text, blanks around it aside, is a decimal number (a sign and,
// unless integer, a fraction allowed; no exponent).
bool ParseNumberText(const char* text, bool integer, double& value);
// A value with at least `fewest` decimals and as many more as it needs to read back the same: a
// field or the settings file shows the value that was typed, not a rounded one.
CString DecimalText(double value, int fewest);
// The number of a text when it lies within the limits.
bool NumberWithin(const char* text, const NumberLimits& limits, double& value);

// The field's number when it lies within the limits.
bool ReadNumberField(CWnd* dialog, int id, const NumberLimits& limits, double& value);
// Says what the field takes, puts the kept value's text back into it and gives it the focus with
// its text selected.
void RefuseNumberField(CWnd* dialog, int id, const NumberLimits& limits, const CString& kept);
