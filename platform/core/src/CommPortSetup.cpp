/*
 * Opens a serial port for overlapped I/O and then sets its timeouts, event mask and line settings
 * in turn. An invalid handle means the open itself failed. If a later step fails, its name goes
 * into failedStep and the handle is still returned, so the caller must test both and still close
 * the port.
 */
#include "CommPortSetup.h"

#include <cstdio>

namespace platform {

HANDLE OpenCommPort(UINT port, UINT baud, char parity, UINT dataBits, UINT stopBits, DWORD eventMask,
                    COMMTIMEOUTS& timeouts, DCB& line, const char*& failedStep) {
    failedStep = nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\COM%u", port);
    HANDLE h = CreateFile(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED, nullptr);
    if (h == INVALID_HANDLE_VALUE || h == nullptr) return INVALID_HANDLE_VALUE;

    char definition[80];
    std::snprintf(definition, sizeof definition, "baud=%u parity=%c data=%u stop=%u", baud, parity, dataBits, stopBits);
    timeouts = {1000, 1000, 1000, 1000, 1000};
    if (!SetCommTimeouts(h, &timeouts)) failedStep = "SetCommTimeouts()";
    else if (!SetCommMask(h, eventMask)) failedStep = "SetCommMask()";
    else if (!GetCommState(h, &line)) failedStep = "GetCommState()";
    else {
        line.fRtsControl = RTS_CONTROL_ENABLE;
        if (!BuildCommDCB(definition, &line)) failedStep = "BuildCommDCB()";
        else if (!SetCommState(h, &line)) failedStep = "SetCommState()";
    }
    return h;
}

}  // namespace platform
