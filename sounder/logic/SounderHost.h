// What the engine needs of the program around it: the sounder port, the main frame's depth
// telegram, the monitor window, the settings dialogs that follow the engine, the echogram view and
// message boxes. The main frame implements it; every call may come from the processing thread
// unless noted. Each does nothing by default, as when that window or port does not exist.
#pragma once

#include "Types.h"

// The engine's own messages; the program shows each in its language.
enum class SounderNotice {
    RecordingTooLarge,  // the recording reached its record limit and stopped
    NoIndexFile,        // a replay without its ".idx" file
    BadIndexFile,       // a replay whose ".idx" file is damaged
    NoDataFile,         // a replay without its ".sd" file
    OutOfTimeRange,     // a time search beyond the last record
};

class SounderHost {
public:
    virtual ~SounderHost() = default;

    // Writes to the sounder port when it is open (CSerialPort::WriteToPort).
    virtual void WriteToSounder(const BYTE* bytes, int count) { (void)bytes; (void)count; }
    // CMainFrame::SendDepthTelegram: the averaged depth to the output port and the main program.
    virtual void SendDepthTelegram() {}
    // CSee::ShowDepth of the monitor window.
    virtual void ShowDepth(double depth) { (void)depth; }
    // The range and parameter dialogs show the requested range and shift again.
    virtual void RefreshRange() {}
    // The gain dialog and the parameter dialog's gain field show the gain again.
    virtual void RefreshGain() {}
    // The active view draws the column of the ping just processed.
    virtual void DrawPing() {}
    // The echogram is cleared (replay start, time search).
    virtual void ClearEchogram() {}
    // A message box with this text (user-interface thread).
    virtual void ShowMessage(const char* text) { (void)text; }
    virtual void ShowMessage(SounderNotice notice) { (void)notice; }
};
