// The echo-sounder engine: turns the sounder's byte stream into frames, frames into samples,
// finds the bottom, steers range, shift and gain, averages depths and hands them on; it also
// records raw frames and replays them. The program keeps one global engine; the main frame,
// views, dialogs and the processing thread read and write its fields directly.
//
// Threads: the user-interface thread feeds received bytes into SounderFrameParser and runs the
// commands; the processing thread processes each complete frame or replayed record. The frame
// buffer changes hands only through the frame-ready flag: the parser writes the buffer while the
// flag is clear, the processing thread reads it while the flag is set, and clears the flag once
// the whole ping is processed. The recording and replay files are shared under one lock. The
// settings and readings both threads use are SharedValue fields.
#pragma once

#include "SoundRecord.h"
#include "SounderFrame.h"
#include "SounderHost.h"
#include "SharedValue.h"

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

class XSound {
public:
    static constexpr int kRangeCount = 5;
    static constexpr int kShiftCount = 3;
    static constexpr int kMaxSamples = 20000;
    static constexpr int kDepthSlots = 6;
    static constexpr int kMinGain = -40;
    static constexpr int kMaxGain = 40;
    static constexpr int kSpeedSteps = 7;  // replay delay index 0-6, 20 ms a step
    static constexpr DWORD kMaxRecords = RecordIndex::kMaxRecords;

    // Playback states.
    enum { playLive = 0, playReplaying = 1, playPaused = 2 };
    // Results of OpenPlayback.
    enum { openOk = 0, openNoIndex, openBadIndex, openNoData };

    struct RangeSpec {
        BYTE span;  // metres
        BYTE code;  // sets the minimum echo length
    };

    XSound();
    ~XSound();
    XSound(const XSound&) = delete;
    XSound& operator=(const XSound&) = delete;

    // The program around the engine; null for none.
    void SetHost(SounderHost* host);
    SounderHost* Host() const { return m_pHost.load(std::memory_order_acquire); }

    // ---- frames and pings (user-interface thread: the parser; processing thread: the rest)
    void SounderFrameParser(const BYTE* bytes, int count);
    bool ProcessLivePing();
    void ResetPingFlags();
    void BlankDraft();
    void EchoFrameDecoder();
    void BottomDetector();
    void AutoGain();
    void AutoRange();
    void DepthAverager();
    void SounderControlMessage();
    // The ten command bytes from the requested range and shift, the gain and the control byte.
    void BuildControlMessage(BYTE out[SounderCommand::kBytes]) const;
    unsigned DepthToSamples(double depth) const;
    double SamplesToDepth(unsigned index) const;
    void SetDefaultColours();
    // A sound speed of zero or below (or not a number) is refused and the old one kept.
    BOOL SetSoundSpeed(double speed);
    // Smallest qualifying echo run, in samples, at a range index.
    int MinimumRunLength(int range) const;
    bool IsFrameReady() const { return m_bFrameReady.load(std::memory_order_acquire); }

    // ---- the processing thread
    bool StartProcessingThread();
    // Ends the thread (the engine's destruction does this); waits for its last pass.
    void StopProcessingThread();
    // One pass of the thread's loop, without its sleep; returns the milliseconds to sleep after it.
    DWORD ProcessingPass();

    // ---- recording (user-interface thread)
    // Opens or continues the recording of the chosen path; false when its files cannot be
    // opened or the index of the recording to continue is missing or damaged (nothing changes).
    bool StartRecording(const char* chosenPath);
    void StopRecording();
    void AppendSoundRecord();
    void WriteTextLogLine();  // processing thread
    // The index as it stands, for the periodic flush; the raw records are flushed first.
    void FlushRecordIndex();
    // The chosen path cut before the first "." of its file name ("a.b/c.sd" gives "a.b/c").
    static CString RecordingBaseName(const char* chosenPath);

    // ---- replay (user-interface thread unless noted)
    int OpenPlayback(const char* chosenPath);
    void EndPlayback();
    void ReplayFaster();
    void ReplaySlower();
    void TogglePause();
    void ToggleDirection();
    // Reads the record at the data file's position into rec: -1 on failure, else its frame length.
    int ReadSoundRecord(SoundRecord& rec, bool timeOnly);
    // The whole record at the cursor into the engine's values: -1 on failure, else the frame length.
    int ReadCurrentRecord();
    bool ReadRecordTimes();
    bool ProcessRecordedPing();  // processing thread
    // Moves the cursor to the target time; false (cursor unchanged) when it lies beyond the last record.
    bool TimeSeek(std::time_t target);

    // ================================================================ fields
    // Colours of the echogram and the monitor window (0x00BBGGRR).
    SharedValue<COLORREF> m_crBack, m_crWaveL1, m_crDesk, m_crLine1, m_crLine2, m_crSeeBack, m_crSeeEdit;
    std::atomic<std::int64_t> m_tPing {0};      // time of the current ping
    std::atomic<BYTE> m_bProcessEnable {1};     // 0 during one step of backward replay
    SharedValue<double> m_dZoomTop {0}, m_dZoomBottom {1};  // zoomed echogram window (m)
    SharedValue<signed char> m_nGain {-15};
    SharedValue<BYTE> m_nRange {0};     // range index of the frame being processed
    SharedValue<BYTE> m_nRangeReq {0};  // range index asked of the sounder
    RangeSpec m_RangeTable[kRangeCount];
    SharedValue<BYTE> m_nShift {0};     // phase shift of the frame being processed
    SharedValue<BYTE> m_nShiftReq {0};
    int m_WindowTop[kRangeCount][kShiftCount];  // window top (m) by range and shift
    SharedValue<BYTE> m_bAutoRange {1};
    SharedValue<BYTE> m_bAutoGain {1};
    SharedValue<BYTE> m_nBottomMode {0};  // 0 normal, 1 fixed depth, 2 tracking
    SharedValue<double> m_dFixDepth {0};
    SharedValue<double> m_dSoundSpeed {1500};
    SharedValue<double> m_dDraft {0.5};
    std::atomic<BYTE> m_nIdleTicks {0};     // 400 ms ticks since the last complete frame
    std::atomic<BYTE> m_bMark {0};          // the next drawn column carries a mark
    std::atomic<DWORD> m_nMarkNo {0};
    BYTE m_nControlByte = 1;
    SharedValue<double> m_dAvgDepth {0};
    std::atomic<int> m_nMarkDebounce {0};   // 100 ms ticks since the last sounder mark, up to 100
    int m_nBottomIndex = 0;
    int m_nRunLength = 0, m_nStrongCount = 0, m_nSaturatedCount = 0, m_nLevelSum = 0;
    SharedValue<double> m_dBottomDepth {0};
    BYTE m_Samples[kMaxSamples];
    int m_nSampleCount = 0;
    BYTE m_bBottomFound = 0;
    BYTE m_bEchoPresent = 0;
    BYTE m_bEchoLost = 0;
    BYTE m_bProcessed = 0;
    SounderFrame m_Frame;                   // the last complete frame, start to end byte

    // ---- recording and replay
    CString m_strSdPath, m_strIdxPath, m_strTxtPath;
    std::atomic<std::int64_t> m_tSearch {0};
    std::time_t m_tFirstRecord = 0, m_tLastRecord = 0;
    SharedValue<BYTE> m_nRightRange {0}, m_nRightShift {0};  // kept for the scale during backward replay
    std::atomic<int> m_nSpeedIdx {3};
    std::atomic<BYTE> m_bBackward {0};
    std::atomic<BYTE> m_bRecording {0};
    std::atomic<BYTE> m_nPlayState {playLive};
    SoundRecord m_Staged;                   // the record being written
    CFile m_DataFile;                       // ".sd" while recording or replaying
    DWORD m_nRecordCount = 0;
    std::vector<DWORD> m_Offsets;           // the index in memory (kMaxRecords)
    std::atomic<DWORD> m_nCursor {0};       // recording: records written; replay: next record
    RecordTextLog m_Log;

    // ---- display, shared with the echogram view
    SharedValue<int> m_nDisplayWidth {800};  // W: 800, or 150 in the compact layout
    SharedValue<int> m_nWindowLeft {0};
    SharedValue<int> m_nWriteColumn {800};
    SharedValue<BYTE> m_bZoom {0};

private:
    bool StoreFrameByte(BYTE b);
    void DropFrame();
    void ZeroSamples(int from, int to);
    void MakeRecordingPaths(const char* chosenPath);
    void StopRecordingLocked();
    int ReadRecordAtLocked(DWORD index, SoundRecord& rec, bool timeOnly);
    bool ProcessRecordAt(DWORD index);
    void ReplayPass();
    void ApplyRecord(const SoundRecord& rec);

    std::atomic<SounderHost*> m_pHost;  // changed while the processing thread runs
    std::atomic<bool> m_bFrameReady {false};

    // Parser state, kept between chunks (user-interface thread).
    bool m_bCollecting = false;
    bool m_bAfterRunCode = false;
    bool m_bInTrailer = false;
    int m_nTrailerCount = 0;
    BYTE m_Trailer[SounderFrame::kTrailerBytes] = {};

    // Processing-thread state for the whole run.
    double m_dTrackHalfWidth = 5;
    int m_nTrackMisses = 0;
    int m_nBottomMisses = 0;
    int m_nEchoMisses = 0;
    int m_nLastRangeReq = -1;
    double m_Slots[kDepthSlots] = {};
    int m_nSlotPos = 0;
    int m_nAvgLastRange = -1;
    int m_nSeenDirection = -1;

    // Recording and replay files, cursor and offsets: used by both threads.
    std::mutex m_fileLock;
    std::time_t m_tLastStored = 0;  // time of the last stored record; 0 before the first

    std::thread m_thread;
    std::atomic<bool> m_bStopThread {false};
};
