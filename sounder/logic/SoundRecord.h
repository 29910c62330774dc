// The three files of a recording: the raw records (".sd"), their index (".idx") and the
// time-and-depth text log (".txt").
#pragma once

#include "Files.h"
#include "SounderFrame.h"

#include <cstdint>
#include <ctime>
#include <string>

// One received frame with the settings it was processed under; little-endian, no padding.
struct SoundRecord {
    static constexpr int kFixedBytes = 45;          // every field but the frame
    static constexpr double kMaxSoundSpeed = 1700;  // a record claiming more is damaged

    DWORD frameLength = 0;
    BYTE frame[SounderFrame::kMaxBytes] = {};
    double soundSpeed = 0;
    double draft = 0;
    BYTE bottomMode = 0;
    double fixedDepth = 0;
    std::int64_t time = 0;
    BYTE mark = 0;
    DWORD markNumber = 0;
    BYTE range = 0;
    BYTE shift = 0;
    signed char gain = 0;

    // The record's bytes as written to the ".sd" file.
    std::string Encode() const;

    enum ReadResult { readOk = 0, readShort, readBadLength, readBadSpeed, readBadField };
    // Reads the record at the file's position. With timeOnly the fields after the time are left
    // unread (the frame is still read). The speed check is skipped with checkSpeed false. A range
    // or shift outside the tables is damage too.
    static ReadResult Read(CFile& file, SoundRecord& rec, bool timeOnly, bool checkSpeed = true);
};

// The ".idx" file: a record count, then that many record offsets into the ".sd" file.
class RecordIndex {
public:
    static constexpr DWORD kMaxRecords = 500000;

    enum Result { ok = 0, missing, damaged };
    // Reads the count and offsets (offsets must hold kMaxRecords). A count above the limit or a file
    // too short for its count is damaged; nothing is read then.
    static Result Read(const char* path, DWORD* offsets, DWORD& count);
    // Writes the whole index through a temporary file, so a reader never sees half of it.
    static bool Write(const char* path, const DWORD* offsets, DWORD count);
};

// The ".txt" log: a header line, then one line of time and bottom depth per live ping.
class RecordTextLog {
public:
    static const char* const kHeader;

    // Creates (truncating) and writes the header line.
    bool Create(const char* path);
    // Opens an existing log to append to it (created with its header when missing).
    bool OpenAppend(const char* path);
    bool IsOpen() const { return m_file.IsOpen(); }
    void WriteLine(std::time_t time, double depth);
    void Close();
    // "%Y/%m/%d %H:%M:%S   " then "%.2f".
    static CString FormatLine(std::time_t time, double depth);

private:
    CStdioFile m_file;
};
