// The output sentence: the boat's position and depth sent to another device on the output serial
// port, "$,<boat>,<format>,<x or lat>,<y or lon>,<height>,<depth>,#" without a line end.
#pragma once

#include "PlatformCore.h"

class CSerialPort;

extern int g_nOutputFormat;    // 0 grid, 1 geographic (NMEA numbers)
extern int g_nOutputId;        // boat number
extern int g_nOutputInterval;  // seconds between sentences

constexpr DWORD kOutputPortBit = 8;  // the output port's bit in the main frame's port mask

// The sentence of the live state in g_nOutputFormat; empty for an unknown format.
CString BuildOutputSentence();

// Sends the sentence on the output port; FALSE (nothing sent) without a port object, when the
// port's enable bit is clear or when the format gives no text.
BOOL SendOutputSentence(CSerialPort* outputPort, DWORD portMask);

// The one-second tick counter that paces the sentence: Tick() is TRUE every g_nOutputInterval
// ticks. An interval below 1 counts as 1, so it never divides by zero.
class OutputTimer {
public:
    BOOL Tick();
    void Reset() { m_nTicks = 0; }

private:
    int m_nTicks = 0;
};
