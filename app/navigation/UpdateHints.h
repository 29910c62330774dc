// The hints with which a complete record reaches the views (UpdateAllViews), with the assembler
// that holds it as the hint object.
#pragma once

#include "Types.h"

constexpr LPARAM HINT_GPS_SENTENCE = 1;    // CGpsFormat (or the receiver control's window)
constexpr LPARAM HINT_SOUNDER_RECORD = 2;  // CSoundFormat
constexpr LPARAM HINT_POSE_RECORD = 3;     // CPoseFormat
