// Pieces of the GGA sentences that the decoders build from their state.
#pragma once

#include "PlatformCore.h"

namespace gnss_detail {
// "hhmmss.ss," of a GPS week and whole seconds of week (GPS time of day, no leap seconds).
CString GgaTime(int week, double seconds);
// Appends "*%02X\r\n" with the XOR of every character after the leading '$'.
CString FinishSentence(const CString& sentence);
}  // namespace gnss_detail
