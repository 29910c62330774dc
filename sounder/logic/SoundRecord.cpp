/*
 * Converts soundings to bytes and back, and keeps their text log. PutBytes and GetBytes fix the
 * byte order for both the raw records and the index, so each writer must change together with its
 * reader. Reading checks lengths and counts before it fills fixed arrays, and reports damage as a
 * result code. The text log works apart from this: it must be opened before it takes lines.
 */
#include "SoundRecord.h"

#include "DateTime.h"

#include <cstring>

namespace {

void PutBytes(std::string& out, std::uint64_t v, int n) {
    // Lowest byte first: a frame length of 500 (0x1F4) in four bytes becomes F4 01 00 00. GetBytes
    // starts at the highest byte to undo this.
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutDouble(std::string& out, double d) {
    std::uint64_t v;
    std::memcpy(&v, &d, sizeof v);
    PutBytes(out, v, 8);
}

std::uint64_t GetBytes(const BYTE* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

double GetDouble(const BYTE* p) {
    std::uint64_t v = GetBytes(p, 8);
    double d;
    std::memcpy(&d, &v, sizeof d);
    return d;
}

bool ReadExact(CFile& file, BYTE* buffer, UINT count) {
    return file.Read(buffer, count) == count;
}

}  // namespace

std::string SoundRecord::Encode() const {
    std::string out;
    out.reserve(frameLength + kFixedBytes);
    // Order and widths here are the file format: 4+8+8+1+8+8+1+4+1+1+1 gives the 45 of
    // kFixedBytes, and Read takes the fields in the same order.
    PutBytes(out, frameLength, 4);
    out.append(reinterpret_cast<const char*>(frame), frameLength);
    PutDouble(out, soundSpeed);
    PutDouble(out, draft);
    PutBytes(out, bottomMode, 1);
    PutDouble(out, fixedDepth);
    PutBytes(out, static_cast<std::uint64_t>(time), 8);
    PutBytes(out, mark, 1);
    PutBytes(out, markNumber, 4);
    PutBytes(out, range, 1);
    PutBytes(out, shift, 1);
    // A gain of -15 is stored as 0xF1; Read casts it back through signed char to recover the sign.
    PutBytes(out, static_cast<BYTE>(gain), 1);
    return out;
}

SoundRecord::ReadResult SoundRecord::Read(CFile& file, SoundRecord& rec, bool timeOnly, bool checkSpeed) {
    BYTE buf[32];
    if (!ReadExact(file, buf, 4)) return readShort;
    DWORD length = static_cast<DWORD>(GetBytes(buf, 4));
    // Tested before the frame is read, since rec.frame holds only 500 bytes; a length of exactly
    // 500 passes.
    if (length > static_cast<DWORD>(SounderFrame::kMaxBytes)) return readBadLength;
    if (!ReadExact(file, rec.frame, length)) return readShort;
    rec.frameLength = length;
    if (!ReadExact(file, buf, 8)) return readShort;
    rec.soundSpeed = GetDouble(buf);
    // A speed of zero or below could not be processed (the sample conversion divides by it).
    if (checkSpeed && !(rec.soundSpeed > 0 && rec.soundSpeed <= kMaxSoundSpeed)) return readBadSpeed;
    // 25 bytes in one read: draft at 0, bottom mode at 8, fixed depth at 9, time at 17.
    if (!ReadExact(file, buf, 8 + 1 + 8 + 8)) return readShort;
    rec.draft = GetDouble(buf);
    rec.bottomMode = buf[8];
    rec.fixedDepth = GetDouble(buf + 9);
    rec.time = static_cast<std::int64_t>(GetBytes(buf + 17, 8));
    // The file position now stands 8 bytes before the end of the record, so a caller must seek
    // before reading another one.
    if (timeOnly) return readOk;
    if (!ReadExact(file, buf, 1 + 4 + 1 + 1 + 1)) return readShort;
    rec.mark = buf[0];
    rec.markNumber = static_cast<DWORD>(GetBytes(buf + 1, 4));
    rec.range = buf[5];
    rec.shift = buf[6];
    rec.gain = static_cast<signed char>(buf[7]);
    // Range and shift index the engine's tables.
    if (rec.range > 4 || rec.shift > 2) return readBadField;
    return readOk;
}

// ---------------------------------------------------------------- RecordIndex

RecordIndex::Result RecordIndex::Read(const char* path, DWORD* offsets, DWORD& count) {
    std::string bytes;
    if (!PathFileExists(path) || !platform::ReadWholeFile(path, bytes)) return missing;
    if (bytes.size() < 4) return damaged;
    const BYTE* p = reinterpret_cast<const BYTE*>(bytes.data());
    DWORD n = static_cast<DWORD>(GetBytes(p, 4));
    // Three offsets need at least 16 bytes; extra bytes at the end are ignored. offsets and count
    // are written only after this test.
    if (n > kMaxRecords || bytes.size() < 4 + 4 * static_cast<size_t>(n)) return damaged;
    for (DWORD i = 0; i < n; ++i) offsets[i] = static_cast<DWORD>(GetBytes(p + 4 + 4 * i, 4));
    count = n;
    return ok;
}

bool RecordIndex::Write(const char* path, const DWORD* offsets, DWORD count) {
    std::string out;
    out.reserve(4 + 4 * static_cast<size_t>(count));
    PutBytes(out, count, 4);
    for (DWORD i = 0; i < count; ++i) PutBytes(out, offsets[i], 4);
    return platform::WriteFileAtomically(path, out);
}

// ---------------------------------------------------------------- RecordTextLog

const char* const RecordTextLog::kHeader =
    "  日期      时间      深度      经度      维度      航向      航速    ";

bool RecordTextLog::Create(const char* path) {
    Close();
    if (!m_file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return false;
    try {
        m_file.WriteString(kHeader);
        m_file.WriteString("\n");
    } catch (const CFileException&) {
        // Abort closes the file without throwing, so after a failed header the log is closed and
        // WriteLine does nothing.
        m_file.Abort();
        return false;
    }
    return true;
}

bool RecordTextLog::OpenAppend(const char* path) {
    Close();
    if (!m_file.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText))
        return false;
    try {
        // modeNoTruncate keeps existing lines; a length of zero means the file is new or empty and
        // still needs its header.
        if (m_file.SeekToEnd() == 0) {
            m_file.WriteString(kHeader);
            m_file.WriteString("\n");
        }
    } catch (const CFileException&) {
        m_file.Abort();
        return false;
    }
    return true;
}

CString RecordTextLog::FormatLine(std::time_t time, double depth) {
    CString line = CTime(time).Format("%Y/%m/%d %H:%M:%S   ");
    line.AppendFormat("%.2f", depth);
    return line;
}

void RecordTextLog::WriteLine(std::time_t time, double depth) {
    if (!m_file.IsOpen()) return;
    try {
        m_file.WriteString(FormatLine(time, depth) + "\n");
    } catch (const CFileException&) {
        // A full disk loses log lines, not the recording.
    }
}

void RecordTextLog::Close() {
    try {
        m_file.Close();
    } catch (const CFileException&) {
    }
}
