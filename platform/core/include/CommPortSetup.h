// The set-up every serial port of the suite gives its device when it opens it.
#pragma once

#include "Serial.h"

namespace platform {

// Opens COM port n for overlapped reading and writing and sets it up: every timeout 1000 ms, the
// event mask, and the line "baud=B parity=P data=D stop=S" with RTS on; timeouts and line receive
// what was set. Returns the handle, or INVALID_HANDLE_VALUE when the port cannot be opened. A step
// of the set-up that fails leaves the port open and is named in failedStep ("SetCommMask()" ...),
// its error code still GetLastError's; the steps after it are not made. failedStep is null when
// every step was made.
HANDLE OpenCommPort(UINT port, UINT baud, char parity, UINT dataBits, UINT stopBits, DWORD eventMask,
                    COMMTIMEOUTS& timeouts, DCB& line, const char*& failedStep);

}  // namespace platform
