// The averaged depth as the text handed to the main program and to the depth-output port.
#pragma once

#include "Types.h"

namespace DepthTelegram {

constexpr int kMaxText = 32;

// "DT %.6d\r\n" for depth-output formats 0 and 1 (and any other value), " et  %.5d\r\n" for 2,
// with the depth in whole centimetres, truncated toward zero. Returns the text's length.
int Format(double depth, int depType, char text[kMaxText]);

}  // namespace DepthTelegram

// The main program's window titled "Altmere", reached with WM_COPYDATA; the main frame plugs the
// window message in, tests capture the text.
class DepthTelegramPeer {
public:
    virtual ~DepthTelegramPeer() = default;
    // Sends the text (cbData = length, no terminating zero) when the window exists.
    virtual void Deliver(const char* text, int length) = 0;
};
