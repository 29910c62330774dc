// The two record files of a survey line (high and low frequency): opened at the start of
// recording, closed at its stop and at a lane switch. A file that cannot be created is reported
// and left closed; recording goes on without it.
#pragma once

#include "PlatformUi.h"

class RecordFiles {
public:
    CString m_strRecFileHigh;
    CString m_strRecFileLow;
    CStdioFile m_fileRecHigh;
    CStdioFile m_fileRecLow;

    // Creates the high-frequency file and, for a dual-frequency sounder, the low-frequency one.
    // FALSE when any of them could not be created (each failure shows "文件路径错误").
    BOOL OpenRecordFiles(BOOL dualFreq, HWND owner = nullptr);
    void CloseRecordFiles(BOOL dualFreq);

private:
    static BOOL OpenOne(CStdioFile& file, const CString& path, HWND owner);
};
