// Raw recording, replay and time search of the engine.
#include "XSound.h"

#include "DateTime.h"

#include <algorithm>

namespace {
constexpr DWORD kMinKeptRecords = 3;  // a shorter recording leaves no files
}  // namespace

// Cuts at the first dot after the last separator of either kind, so dots in folder names survive:
// "C:\run.v1\a.b.sd" gives "C:\run.v1\a". Without a separator both searches return -1 and the scan
// starts at 0; without a dot the whole path is the base.
CString XSound::RecordingBaseName(const char* chosenPath) {
    CString path(chosenPath);
    int sep = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    int dot = path.Find('.', sep + 1);
    return dot < 0 ? path : path.Left(dot);
}

// Starting and replaying both take their names from here, so choosing the ".txt" or ".idx" of a
// recording leads to the same ".sd".
void XSound::MakeRecordingPaths(const char* chosenPath) {
    CString base = RecordingBaseName(chosenPath);
    m_strSdPath = base + ".sd";
    m_strTxtPath = base + ".txt";
    m_strIdxPath = base + ".idx";
}

// ---------------------------------------------------------------- recording

bool XSound::StartRecording(const char* chosenPath) {
    // Recording and replay share m_DataFile, m_Offsets and m_nCursor, so a start is refused while
    // either is active.
    if (m_bRecording || m_nPlayState != playLive) return false;
    MakeRecordingPaths(chosenPath);
    std::lock_guard<std::mutex> lock(m_fileLock);
    // An empty ".sd" holds no record to continue: it starts a new recording.
    CFileStatus sdStatus;
    const bool hasRecords = CFile::GetStatus(m_strSdPath, sdStatus) && sdStatus.m_size != 0;
    if (hasRecords) {
        // Continue: new records go after everything already in the file.
        DWORD count = 0;
        // The old offsets must be back in m_Offsets because stopping writes the whole table again.
        // If they cannot be read, the start fails before the data file is opened.
        if (RecordIndex::Read(m_strIdxPath, m_Offsets.data(), count) != RecordIndex::ok) return false;
        if (!m_DataFile.Open(m_strSdPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite))
            return false;
        ULONGLONG end = 0;
        try {
            // Gives the length that the old offsets are checked against and leaves the position at
            // the end, where AppendSoundRecord takes the offset of its next record.
            end = m_DataFile.SeekToEnd();
        } catch (const CFileException&) {
            m_DataFile.Abort();
            return false;
        }
        // Offsets past the data (a file cut short) name no record.
        DWORD kept = 0;
        while (kept < count && m_Offsets[kept] < end) ++kept;
        if (!m_Log.OpenAppend(m_strTxtPath)) {
            m_DataFile.Abort();
            return false;
        }
        // While recording, the cursor is both the number of records held and the slot of the next
        // one. With offsets 0, 400 and 800 but 700 bytes of data, kept is 2 and the next record
        // gets slot 2 with offset 700.
        m_nCursor = kept;
    } else {
        if (!m_DataFile.Open(m_strSdPath, CFile::modeCreate | CFile::modeWrite)) return false;
        if (!m_Log.Create(m_strTxtPath)) {
            m_DataFile.Abort();
            // This branch runs for an absent or empty file, so no record is lost; a failed start
            // would otherwise leave an empty ".sd" behind.
            DeleteFile(m_strSdPath);
            return false;
        }
        m_nCursor = 0;
    }
    // Zero means that nothing has been stored since this start; WriteTextLogLine tests for it.
    m_tLastStored = 0;
    m_bRecording = 1;
    m_nMarkNo = 0;
    return true;
}

// The caller must hold m_fileLock. AppendSoundRecord stops from inside its own lock, and
// std::mutex is not recursive, so calling StopRecording there would deadlock. A second call does
// nothing.
void XSound::StopRecordingLocked() {
    if (!m_bRecording) return;
    // A failing close must not keep the index from being written or the flag from being cleared.
    try {
        m_DataFile.Close();
    } catch (const CFileException&) {
    }
    DWORD written = m_nCursor;
    RecordIndex::Write(m_strIdxPath, m_Offsets.data(), written);
    m_Log.Close();
    // The count includes records kept from a continued recording: two old ones and one new one
    // make 3, and the files stay. Deletion comes after both files are closed, since Windows can
    // refuse to delete an open file.
    if (written < kMinKeptRecords) {
        DeleteFile(m_strSdPath);
        DeleteFile(m_strIdxPath);
        DeleteFile(m_strTxtPath);
    }
    m_bRecording = 0;
}

void XSound::StopRecording() {
    std::lock_guard<std::mutex> lock(m_fileLock);
    StopRecordingLocked();
}

// Stores the current frame with the settings it was taken with, and notes its offset for the
// index. Does nothing unless a recording is running.
void XSound::AppendSoundRecord() {
    // Both results are carried out of the locked block, so the host shows its message without
    // m_fileLock held and may call back into methods that take it.
    CString message;
    bool tooLarge = false;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        if (!m_bRecording) return;
        DWORD cursor = m_nCursor;
        // Valid slots run from 0 to kMaxRecords - 1. With the table full, this frame is dropped
        // and the recording is closed with what it has.
        if (cursor >= kMaxRecords) {
            StopRecordingLocked();
            tooLarge = true;
        } else {
            SoundRecord& r = m_Staged;
            // Bounds the copy below, whatever length the frame claims.
            r.frameLength = std::min<DWORD>(m_Frame.length, SounderFrame::kMaxBytes);
            std::copy(m_Frame.bytes, m_Frame.bytes + r.frameLength, r.frame);
            r.soundSpeed = m_dSoundSpeed;
            r.draft = m_dDraft;
            r.bottomMode = m_nBottomMode;
            r.fixedDepth = m_dFixDepth;
            std::time_t now = std::time(nullptr);
            r.time = static_cast<std::int64_t>(now);
            r.mark = m_bMark;
            r.markNumber = m_nMarkNo;
            r.range = m_nRange;
            r.shift = m_nShift;
            r.gain = m_nGain;
            std::string bytes = r.Encode();
            try {
                // Taken before the write, because afterwards the position is already the start of
                // the next record.
                DWORD offset = static_cast<DWORD>(m_DataFile.GetPosition());
                m_DataFile.Write(bytes.data(), static_cast<UINT>(bytes.size()));
                // Slot and cursor change after the write has succeeded. If the write at cursor 7
                // fails, the index holds slots 0 to 6, and any partial bytes at the end of the
                // data have no entry.
                m_Offsets[cursor] = offset;
                m_nCursor = cursor + 1;
                m_tLastStored = now;
            } catch (const CFileException& e) {
                // The records written so far stay a complete recording.
                StopRecordingLocked();
                message = e.Describe();
            }
        }
    }
    if (tooLarge) Host()->ShowMessage(SounderNotice::RecordingTooLarge);
    if (!message.IsEmpty()) Host()->ShowMessage(message);
}

void XSound::WriteTextLogLine() {
    std::lock_guard<std::mutex> lock(m_fileLock);
    if (!m_bRecording) return;
    // Log lines carry the time of the last stored record, so text and data can be matched. Before
    // the first record the current time stands in, until the next append replaces it.
    if (m_tLastStored == 0) m_tLastStored = std::time(nullptr);
    m_Log.WriteLine(m_tLastStored, m_dBottomDepth);
}

// Saves the index while recording goes on; otherwise it is written on stopping, and a program that
// ended abruptly would leave an index without the newest records.
void XSound::FlushRecordIndex() {
    std::lock_guard<std::mutex> lock(m_fileLock);
    if (!m_bRecording) return;
    try {
        m_DataFile.Flush();  // the index never names bytes that are not on disk
    } catch (const CFileException&) {
    }
    RecordIndex::Write(m_strIdxPath, m_Offsets.data(), m_nCursor);
}

// ---------------------------------------------------------------- replay

int XSound::ReadSoundRecord(SoundRecord& rec, bool timeOnly) {
    if (!m_DataFile.IsOpen()) return -1;
    if (SoundRecord::Read(m_DataFile, rec, timeOnly) != SoundRecord::readOk) return -1;
    if (timeOnly) m_tPing = rec.time;
    return static_cast<int>(rec.frameLength);
}

int XSound::ReadRecordAtLocked(DWORD index, SoundRecord& rec, bool timeOnly) {
    // The offsets past the count belong to no record of this recording.
    if (index >= m_nRecordCount || !m_DataFile.IsOpen()) return -1;
    try {
        m_DataFile.Seek(m_Offsets[index], CFile::begin);
    } catch (const CFileException&) {
        return -1;
    }
    return ReadSoundRecord(rec, timeOnly);
}

// The counterpart of AppendSoundRecord: the saved settings and frame go back into the members a
// live ping uses, so the same decoding chain can run on them.
void XSound::ApplyRecord(const SoundRecord& rec) {
    m_dSoundSpeed = rec.soundSpeed;
    m_dDraft = rec.draft;
    m_nBottomMode = rec.bottomMode;
    m_dFixDepth = rec.fixedDepth;
    m_tPing = rec.time;
    m_bMark = rec.mark;
    m_nMarkNo = rec.markNumber;
    m_nRange = rec.range;
    m_nShift = rec.shift;
    m_nGain = rec.gain;
    std::copy(rec.frame, rec.frame + rec.frameLength, m_Frame.bytes);
    m_Frame.length = rec.frameLength;
}

// The record is read into a local under the lock and applied after it, so a failed read leaves the
// engine's settings as they were.
int XSound::ReadCurrentRecord() {
    SoundRecord rec;
    int result;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        result = ReadRecordAtLocked(m_nCursor, rec, false);
    }
    if (result >= 0) ApplyRecord(rec);
    return result;
}

bool XSound::ReadRecordTimes() {
    // The first and the last record that can be read; a damaged end does not hide the rest.
    SoundRecord rec;
    // Reads directly instead of through ReadSoundRecord, which would change m_tPing with each
    // probe. The caller holds the lock and has set m_nRecordCount.
    auto readTime = [&](DWORD i) {
        try {
            m_DataFile.Seek(m_Offsets[i], CFile::begin);
        } catch (const CFileException&) {
            return false;
        }
        return SoundRecord::Read(m_DataFile, rec, true, false) == SoundRecord::readOk;
    };
    DWORD first = 0;
    while (first < m_nRecordCount && !readTime(first)) ++first;
    if (first >= m_nRecordCount) return false;
    m_tFirstRecord = static_cast<std::time_t>(rec.time);
    DWORD last = m_nRecordCount - 1;
    while (last > first && !readTime(last)) --last;
    // The loop stops at first without reading it again, so rec may hold the remains of a failed
    // read. With five records of which just record 1 is readable, 4, 3 and 2 were tried last.
    if (last == first) readTime(first);
    m_tLastRecord = static_cast<std::time_t>(rec.time);
    return true;
}

int XSound::OpenPlayback(const char* chosenPath) {
    // Must come before the lock below, which StopRecording takes itself, and before the new paths
    // replace those the index is written to.
    if (m_bRecording) StopRecording();
    Host()->ClearEchogram();
    MakeRecordingPaths(chosenPath);
    int result = openOk;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        try {
            m_DataFile.Close();
        } catch (const CFileException&) {
        }
        // The index read overwrites m_Offsets, so the old count must not vouch for them if opening
        // fails.
        m_nRecordCount = 0;
        DWORD count = 0;
        RecordIndex::Result r = RecordIndex::Read(m_strIdxPath, m_Offsets.data(), count);
        if (r == RecordIndex::missing) {
            result = openNoIndex;
        } else if (r != RecordIndex::ok || count == 0) {
            result = openBadIndex;
        } else if (!m_DataFile.Open(m_strSdPath, CFile::modeRead)) {
            result = openNoData;
        } else {
            // ReadRecordTimes scans up to this count, so it is set first and withdrawn if no
            // record is readable.
            m_nRecordCount = count;
            if (!ReadRecordTimes()) {
                m_DataFile.Abort();
                m_nRecordCount = 0;
                result = openBadIndex;
            }
        }
        if (result == openOk) {
            m_tPing = static_cast<std::int64_t>(m_tFirstRecord);
            m_nCursor = 0;
            m_bBackward = 0;
            // -1 makes the first ReplayPass adopt the current direction instead of treating it as
            // a turn and jumping the cursor.
            m_nSeenDirection = -1;
            m_nPlayState = playReplaying;
        } else {
            m_nPlayState = playLive;
        }
    }
    if (result == openNoIndex) Host()->ShowMessage(SounderNotice::NoIndexFile);
    else if (result == openBadIndex) Host()->ShowMessage(SounderNotice::BadIndexFile);
    else if (result == openNoData) Host()->ShowMessage(SounderNotice::NoDataFile);
    return result;
}

void XSound::EndPlayback() {
    m_nPlayState = playLive;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        m_bBackward = 0;  // live pings are drawn forward
        try {
            m_DataFile.Close();
        } catch (const CFileException&) {
        }
        // With a count of 0, ReadRecordAtLocked refuses any index, so a replay pass still under
        // way reads nothing more.
        m_nRecordCount = 0;
    }
    // ApplyRecord left the mark number of the recording here; live marks start again from 0.
    m_nMarkNo = 0;
}

// A lower index is faster. It stays within 0 and kSpeedSteps - 1, so further calls at either end
// change nothing.
void XSound::ReplayFaster() {
    if (m_nSpeedIdx > 0) --m_nSpeedIdx;
}

void XSound::ReplaySlower() {
    if (m_nSpeedIdx < kSpeedSteps - 1) ++m_nSpeedIdx;
}

void XSound::TogglePause() {
    if (m_nPlayState == playReplaying) m_nPlayState = playPaused;
    else if (m_nPlayState == playPaused) m_nPlayState = playReplaying;
}

void XSound::ToggleDirection() {
    // Under the lock the replay pass holds while it turns the cursor or refuses the direction,
    // so a turn is never lost to or mixed with a refusal.
    std::lock_guard<std::mutex> lock(m_fileLock);
    // Just the wish is noted here; the next ReplayPass sees it differ from m_nSeenDirection and
    // moves cursor and window.
    const BYTE backward = m_bBackward ? 0 : 1;
    m_bBackward = backward;
    if (backward) m_bZoom = 0;
    if (m_nPlayState == playPaused) m_nPlayState = playReplaying;
}

// Runs one record through the steps of a ping: flags reset, draft blanked, frame decoded, bottom
// searched. An unreadable record returns false before any of that state changes.
bool XSound::ProcessRecordAt(DWORD index) {
    SoundRecord rec;
    int result;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        result = ReadRecordAtLocked(index, rec, false);
    }
    if (result < 0) return false;
    ApplyRecord(rec);
    ResetPingFlags();
    BlankDraft();
    EchoFrameDecoder();
    m_Frame.length = 0;
    BottomDetector();
    if (m_bProcessEnable) AutoGain();
    m_bProcessed = 1;
    return true;
}

bool XSound::ProcessRecordedPing() { return ProcessRecordAt(m_nCursor); }

void XSound::ReplayPass() {
    const int width = m_nDisplayWidth;
    // How far the cursor jumps on a turn, nearly one window: a width of 800 gives 770. Widths up
    // to 30 give 1, which avoids a zero or negative step.
    const DWORD step = width > 30 ? static_cast<DWORD>(width - 30) : 1;
    bool backward;
    DWORD cursor;
    DWORD count;  // the replay may end meanwhile
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        count = m_nRecordCount;
        backward = m_bBackward != 0;
        if (m_nSeenDirection < 0) {
            m_nSeenDirection = backward;
        } else if (backward != (m_nSeenDirection != 0)) {
            if (backward) {
                // A turn back continues at the window's left side. With step 770, cursor 1000
                // becomes 230, while cursor 770 is refused.
                if (m_nCursor > step) {
                    m_nCursor = m_nCursor - step;
                    m_nWriteColumn -= static_cast<int>(step);
                    m_nWindowLeft = m_nWriteColumn;
                    m_nSeenDirection = 1;
                } else {
                    m_bBackward = 0;  // too few records behind the cursor
                    backward = false;
                }
            } else {
                // The opposite jump: cursor 230 returns to 1000, and the window is placed so that
                // its right edge lies at the write column.
                m_nCursor = m_nCursor + step;
                m_nWriteColumn += static_cast<int>(step);
                m_nWindowLeft = m_nWriteColumn - width;
                m_nSeenDirection = 0;
            }
        }
        cursor = m_nCursor;
    }
    auto advance = [&](DWORD next) {
        std::lock_guard<std::mutex> lock(m_fileLock);
        if (m_nCursor == cursor) m_nCursor = next;  // unless a time search moved it meanwhile
    };
    if (backward) {
        // Going back ends here: record 2 is the last one drawn, and the cursor rests at 1.
        if (cursor <= 1) return;
        // Keeps AutoGain out of the left record's processing. That record must be drawn before the
        // right one is processed, because both use the same sample buffer and settings.
        m_bProcessEnable = 0;
        if (ProcessRecordAt(cursor)) Host()->DrawPing();
        m_bProcessEnable = 1;
        // The record at the window's right edge feeds the readout, the averager and the telegram.
        ProcessRecordAt(cursor + step);
        // Saved because the next pass overwrites m_nRange and m_nShift with the left record's
        // values.
        m_nRightRange = m_nRange;
        m_nRightShift = m_nShift;
        advance(cursor - 1);
    } else if (cursor < count) {
        // An unreadable record is not drawn, but the cursor still moves on, so damage does not
        // stall the replay.
        if (ProcessRecordAt(cursor)) Host()->DrawPing();
        advance(cursor + 1);
    }
}

// With times 100, 110, 120, 130 and target 115, a search from record 3 goes back to record 1
// (110), while one from record 0 goes forward to record 2 (120), the first not earlier than the
// target.
bool XSound::TimeSeek(std::time_t target) {
    if (m_nPlayState == playLive) return false;
    m_tSearch = static_cast<std::int64_t>(target);
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_fileLock);
        const DWORD count = m_nRecordCount;
        if (count == 0) return false;
        SoundRecord rec;
        // After a forward replay has run out the cursor equals count, one past the last record.
        DWORD c = std::min<DWORD>(m_nCursor, count - 1);
        // The first readable record from the cursor on.
        bool readable = ReadRecordAtLocked(c, rec, true) >= 0;
        while (!readable && c + 1 < count) readable = ReadRecordAtLocked(++c, rec, true) >= 0;
        if (readable) {
            std::time_t t = static_cast<std::time_t>(rec.time);
            if (target < t) {
                // Back to the latest record earlier than the target, or the first record.
                while (c > 0) {
                    if (ReadRecordAtLocked(--c, rec, true) >= 0 && static_cast<std::time_t>(rec.time) < target)
                        break;
                }
                found = true;
            } else {
                found = true;
                while (t < target) {
                    if (c + 1 >= count) {
                        found = false;
                        break;
                    }
                    // An unreadable record leaves t unchanged, so the search passes over it.
                    if (ReadRecordAtLocked(++c, rec, true) >= 0) t = static_cast<std::time_t>(rec.time);
                }
            }
        }
        // A failed search leaves the replay position alone.
        if (found) m_nCursor = c;
    }
    if (!found) {
        Host()->ShowMessage(SounderNotice::OutOfTimeRange);
        return false;
    }
    Host()->ClearEchogram();
    return true;
}
