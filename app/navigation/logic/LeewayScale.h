// The arithmetic of the yaw indicator's two scales: where a value sits on the three-segment,
// roughly logarithmic division, the scale labels, and the colour a deviation is written in.
#pragma once

#include "PlatformCore.h"

// Divisions of the whole scale area; each side of a scale uses 38 of them.
constexpr int kLeewayDivisions = 80;

// Pixels from the scale centre of a non-negative value a on a scale of range M (M > 0) with the
// division width u: 0-20 divisions up to M/100, 20-29 up to M/10, 29-38 up to M, 38 beyond.
// The segment bounds compare with the real quotients, the offsets subtract the integer ones.
int LeewayScaleOffset(double a, int range, int unit);

// The same for the alarm band and marks: integer arithmetic throughout with the alarm value
// truncated; 0 when it is not above 0.
int LeewayAlarmOffset(double alarm, int range, int unit);

// The signed pixel offset of a pointer for a value of either sign.
int LeewayPointerOffset(double value, int range, int unit);

// Black for 0, red from the alarm value on, else the colour of the deviation's side.
COLORREF LeewayDeviationColor(double value, double alarm, COLORREF left, COLORREF right);

// "%.1f" of the label at -38..38 divisions: index -3..3 gives -M, -M/10, -M/100, 0, M/100...
CString LeewayScaleLabel(int range, int index);
