/*
 * Formats the live position globals as one sentence, hands it to a serial port and offers a
 * counter to pace the sending. An unknown format yields empty text, which SendOutputSentence takes
 * as nothing to send.
 */
#include "OutputSentence.h"

#include "RealTimeState.h"
#include "SerialPort.h"

#include <vector>

int g_nOutputFormat = 0;
int g_nOutputId = 0;
int g_nOutputInterval = 1;

CString BuildOutputSentence() {
    CString text;
    switch (g_nOutputFormat) {
    case 0:
        text.Format("$,%03d,%d,%.4lf,%.4lf,%.3f,%.3f,#", g_nOutputId, 0, g_dPosX, g_dPosY, g_dSurfaceH, g_dDepth);
        break;
    case 1:
        text.Format("$,%03d,%d,%.5lf,%.5lf,%.3f,%.3f,#", g_nOutputId, 1, g_dLatNmea, g_dLonNmea, g_dHeight,
                    g_dDepth);
        break;
    default:
        break;
    }
    return text;
}

BOOL SendOutputSentence(CSerialPort* outputPort, DWORD portMask) {
    if (!outputPort || !(portMask & kOutputPortBit)) return FALSE;
    const CString text = BuildOutputSentence();
    if (text.IsEmpty()) return FALSE;
    // Copied by length, so the string's terminating zero is not sent.
    const std::vector<char> bytes(static_cast<const char*>(text), static_cast<const char*>(text) + text.GetLength());
    outputPort->WriteToPort(bytes.data(), static_cast<int>(bytes.size()));
    return TRUE;
}

BOOL OutputTimer::Tick() {
    const int interval = g_nOutputInterval < 1 ? 1 : g_nOutputInterval;
    // With an interval of 3 the calls give FALSE, FALSE, TRUE, then counting restarts.
    if (++m_nTicks < interval) return FALSE;
    m_nTicks = 0;
    return TRUE;
}
