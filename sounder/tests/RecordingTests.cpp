// Raw recording, replay and time search, on real files in a temporary folder.
#include "SounderTestHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>

using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Base time of the test recordings, in seconds. It is below 2^31, so the high half of the stored
// 64-bit time is 0, as the layout test expects.
const std::int64_t kT0 = 1700000000;

// Cuts at '\n' and leaves the '\r' on each line, so callers must match it too. Text after the last
// newline is dropped: a final line without its newline is not counted.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0, nl;
    while ((nl = text.find('\n', start)) != std::string::npos) {
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return lines;
}

// Each byte goes through BYTE first, as a negative char would otherwise spread its sign over the
// higher bits. The top byte is widened to DWORD before the shift so that it is not shifted into an
// int's sign bit. There is no bounds check: at + 3 must lie inside the string.
DWORD Le32(const std::string& b, size_t at) {
    return static_cast<DWORD>(static_cast<BYTE>(b[at]) | static_cast<BYTE>(b[at + 1]) << 8 |
                              static_cast<BYTE>(b[at + 2]) << 16 | static_cast<DWORD>(static_cast<BYTE>(b[at + 3])) << 24);
}

// The inverse of Le32, lowest byte first: 501 (0x1F5) gives F5 01 00 00.
std::string Le32Bytes(DWORD v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// A record of a simulated ping at 6 m on range 1.
SoundRecord MakeRecord(std::int64_t time, EchoSimulator& sim) {
    SoundRecord r;
    std::vector<std::uint8_t> f = sim.NextFrame();
    // The three bytes after the frame's end byte are left out, so the stored frame runs from the
    // start byte 0x0A to the end byte 0xCA.
    r.frameLength = static_cast<DWORD>(f.size() - 3);
    std::copy(f.begin(), f.end() - 3, r.frame);
    r.soundSpeed = 1500;
    r.draft = 0.5;
    r.time = time;
    r.range = 1;
    r.gain = -15;
    return r;
}

// Writes base.sd and base.idx from records, each given as its bytes.
void WriteRecording(const std::string& base, const std::vector<std::string>& records) {
    // The index is the record count followed by one 4-byte offset per record. Both come from the
    // strings as given, so a test can pass damaged records and still get an index that points to
    // where each one begins.
    std::string sd, idx = Le32Bytes(static_cast<DWORD>(records.size()));
    for (const std::string& r : records) {
        // The offset is taken before the record is appended: records of 100 and 120 bytes give the
        // offsets 0 and 100.
        idx += Le32Bytes(static_cast<DWORD>(sd.size()));
        sd += r;
    }
    WriteBytes(base + ".sd", sd);
    WriteBytes(base + ".idx", idx);
}

// Records at kT0 + k / perSecond.
std::vector<std::string> TimedRecords(int count, int perSecond) {
    EchoSimSettings cfg;
    cfg.depth = 6;
    cfg.range = 1;
    EchoSimulator sim(cfg);
    std::vector<std::string> out;
    // The integer division lets neighbours share a second: at 3 per second records 0 to 2 are at
    // kT0 and 3 to 5 at kT0 + 1.
    for (int k = 0; k < count; ++k) out.push_back(MakeRecord(kT0 + k / perSecond, sim).Encode());
    return out;
}

// A live engine at range 1 recording simulated pings.
struct LiveRig {
    explicit LiveRig(double depth = 6.0, double noise = 0.0) : engine(NewEngine()), host(*engine) {
        EchoSimSettings cfg;
        cfg.depth = depth;
        cfg.noise = noise;
        cfg.range = 1;
        sim = std::make_unique<EchoSimulator>(cfg);
        host.sim = sim.get();
        engine->SetHost(&host);
        // Both range fields must agree with the range the simulator was given above, as its frames
        // are encoded for range 1.
        engine->m_nRange = engine->m_nRangeReq = 1;
    }
    void Pings(int n) {
        // A failed ASSERT here leaves Pings but not the calling test, which goes on with fewer
        // pings and fails again at its own checks.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(PingOnce(*engine, *sim));
    }
    // The order matters: host is built from *engine, so engine must come first. Destruction runs
    // the other way, which keeps the engine alive until the host that refers to it is gone.
    std::unique_ptr<XSound> engine;
    TestHost host;
    std::unique_ptr<EchoSimulator> sim;
};

// Replays everything from the cursor on, as the processing thread does.
void ReplayToEnd(XSound& s) {
    // A pass that leaves the cursor where it is, as in a paused replay, would loop forever without
    // the guard.
    for (int guard = 0; s.m_nCursor < s.m_nRecordCount && guard < 100000; ++guard) s.ProcessingPass();
}

// The 45 bytes around the frame are 4 for the length in front, then speed 8, draft 8, bottom mode
// 1, fixed depth 8, time 8, mark 1, mark number 4, range 1, shift 1 and gain 1. The offsets below
// are sums of these; a new or resized field moves all that follow it and makes existing recordings
// unreadable.
TEST(SoundRecordFile, LayoutIsTheFrameAndFortyFiveBytes) {
    EchoSimulator sim;
    SoundRecord r = MakeRecord(kT0, sim);
    r.bottomMode = 2;
    r.fixedDepth = 3.5;
    r.mark = 1;
    // Four different bytes, so that a wrong byte order shows up in the check.
    r.markNumber = 0x01020304;
    r.shift = 2;
    std::string b = r.Encode();
    const size_t n = r.frameLength;
    ASSERT_EQ(b.size(), n + 45);
    EXPECT_EQ(Le32(b, 0), n);
    EXPECT_EQ(static_cast<BYTE>(b[4]), 0x0A);
    EXPECT_EQ(static_cast<BYTE>(b[4 + n - 1]), 0xCA);
    double speed;
    // Copied rather than read through a double pointer, because the frame's length decides the
    // offset and it need not be aligned for a double.
    std::memcpy(&speed, b.data() + 4 + n, 8);
    EXPECT_EQ(speed, 1500);
    EXPECT_EQ(b[4 + n + 16], 2);  // bottom mode after speed and draft
    EXPECT_EQ(Le32(b, 4 + n + 25), static_cast<DWORD>(kT0));
    EXPECT_EQ(Le32(b, 4 + n + 29), 0u);  // high half of the 64-bit time
    EXPECT_EQ(b[4 + n + 33], 1);
    EXPECT_EQ(Le32(b, 4 + n + 34), 0x01020304u);
    EXPECT_EQ(b[4 + n + 38], 1);
    EXPECT_EQ(b[4 + n + 39], 2);
    // Plain char may be unsigned, and then the stored byte 0xF1 would read as 241 instead of -15.
    EXPECT_EQ(static_cast<signed char>(b[4 + n + 40]), -15);
}

TEST(SoundRecordFile, ReaderRefusesDamage) {
    TempDir dir;
    EchoSimulator sim;
    struct Case {
        const char* name;
        // A case changes either the record before it is encoded or the bytes afterwards. Both are
        // plain function pointers, so the lambdas in the table cannot capture anything.
        void (*damage)(SoundRecord&);
        std::string (*cut)(const std::string&);
        SoundRecord::ReadResult expected;
    };
    auto none = [](const std::string& b) { return b; };
    const Case cases[] = {
        {"sound", [](SoundRecord&) {}, none, SoundRecord::readOk},
        {"speed above 1700", [](SoundRecord& r) { r.soundSpeed = 1700.5; }, none, SoundRecord::readBadSpeed},
        {"speed zero", [](SoundRecord& r) { r.soundSpeed = 0; }, none, SoundRecord::readBadSpeed},
        {"range outside the table", [](SoundRecord& r) { r.range = 9; }, none, SoundRecord::readBadField},
        {"frame longer than 500", [](SoundRecord&) {},
         [](const std::string& b) { return Le32Bytes(501) + b.substr(4); }, SoundRecord::readBadLength},
        {"cut short", [](SoundRecord&) {}, [](const std::string& b) { return b.substr(0, b.size() - 1); },
         SoundRecord::readShort},
    };
    for (const Case& c : cases) {
        SoundRecord r = MakeRecord(kT0, sim);
        c.damage(r);
        WriteBytes(dir.file("r.sd"), c.cut(r.Encode()));
        CFile f;
        ASSERT_TRUE(f.Open(dir.file("r.sd").c_str(), CFile::modeRead));
        SoundRecord back;
        EXPECT_EQ(SoundRecord::Read(f, back, false), c.expected) << c.name;
        if (c.expected == SoundRecord::readOk) {
            // Comparing the encodings checks all stored fields at once, the frame included.
            EXPECT_EQ(back.Encode(), r.Encode());
        }
    }
}

TEST(Recording, BaseNameIsCutInTheFileNameOnly) {
    // The name is cut at its first dot, so line.1.sd becomes line. Dots in folder names do not
    // count, with either kind of slash; a name without a dot stays whole.
    const std::pair<const char*, const char*> cases[] = {
        {"/data/20240101.sd", "/data/20240101"},
        {"/data/survey.v2/20240101.sd", "/data/survey.v2/20240101"},
        {"D:\\Sounder.data\\line.1.sd", "D:\\Sounder.data\\line"},
        {"/data/no_extension", "/data/no_extension"},
        {"/data.d/no_extension", "/data.d/no_extension"},
    };
    for (const auto& [path, base] : cases) EXPECT_STREQ(XSound::RecordingBaseName(path), base) << path;
}

TEST(Recording, WritesRecordsIndexAndLog) {
    TempDir dir;
    LiveRig rig;
    ASSERT_TRUE(rig.engine->StartRecording(dir.file("20240101.sd").c_str()));
    EXPECT_TRUE(rig.engine->m_bRecording);
    rig.Pings(5);
    // The files are examined after the stop, when the index and the log are complete.
    rig.engine->StopRecording();
    EXPECT_FALSE(rig.engine->m_bRecording);

    std::string sd = ReadBytes(dir.file("20240101.sd"));
    std::string idx = ReadBytes(dir.file("20240101.idx"));
    ASSERT_EQ(idx.size(), 4u + 5 * 4);
    EXPECT_EQ(Le32(idx, 0), 5u);
    // Offsets follow the records' own lengths.
    DWORD at = 0;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(Le32(idx, 4 + 4 * k), at) << k;
        // A record takes its frame length plus 45 bytes, and the next one must begin right there.
        // The sum after the last record is then compared with the file size, which rules out gaps
        // and leftover bytes.
        at += Le32(sd, at) + 45;
    }
    EXPECT_EQ(at, sd.size());

    std::string txt = ReadBytes(dir.file("20240101.txt"));
    std::vector<std::string> lines = Lines(txt);
    ASSERT_EQ(lines.size(), 6u);
    // The log ends its lines with "\r\n"; Lines removes the '\n', so the '\r' is part of the
    // comparison here and in the pattern below.
    EXPECT_EQ(lines[0], std::string(RecordTextLog::kHeader) + "\r");
    const std::regex line(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d   (\d+\.\d\d)\r)");
    for (int k = 1; k <= 5; ++k) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[k], m, line)) << lines[k];
        char depth[32];
        std::snprintf(depth, sizeof depth, "%.2f", rig.host.bottoms[k - 1]);
        EXPECT_EQ(m[1].str(), depth);
    }
}

TEST(Recording, FewerThanThreeRecordsLeaveNoFiles) {
    // The two sides of the limit: two records are discarded with all three files, three are kept
    // with all three.
    for (int pings : {2, 3}) {
        TempDir dir;
        LiveRig rig;
        ASSERT_TRUE(rig.engine->StartRecording(dir.file("r.sd").c_str()));
        rig.Pings(pings);
        rig.engine->StopRecording();
        for (const char* ext : {".sd", ".idx", ".txt"})
            EXPECT_EQ(PathFileExists(dir.file(std::string("r") + ext).c_str()) != 0, pings == 3) << pings << ext;
    }
}

TEST(Recording, ContinuingKeepsEveryEarlierRecord) {
    TempDir dir;
    const std::string path = dir.file("r.sd");
    LiveRig rig;
    ASSERT_TRUE(rig.engine->StartRecording(path.c_str()));
    rig.Pings(3);
    rig.engine->StopRecording();
    const std::string before = ReadBytes(path);

    ASSERT_TRUE(rig.engine->StartRecording(path.c_str()));
    rig.Pings(2);
    rig.engine->StopRecording();
    std::string sd = ReadBytes(path);
    std::string idx = ReadBytes(dir.file("r.idx"));
    EXPECT_EQ(sd.substr(0, before.size()), before);
    ASSERT_EQ(Le32(idx, 0), 5u);
    // Byte 16 of the index, after the count and three offsets, holds the fourth record's offset.
    EXPECT_EQ(Le32(idx, 4 + 3 * 4), before.size());  // the first new record follows the old ones
    std::vector<std::string> lines = Lines(ReadBytes(dir.file("r.txt")));
    EXPECT_EQ(lines.size(), 1u + 5);  // one header

    // Every indexed record replays.
    auto replay = NewEngine();
    TestHost host(*replay);
    replay->SetHost(&host);
    ASSERT_EQ(replay->OpenPlayback(path.c_str()), XSound::openOk);
    ReplayToEnd(*replay);
    EXPECT_EQ(host.drawn, 5);
}

TEST(Recording, ContinuingWithADamagedIndexIsRefused) {
    TempDir dir;
    WriteRecording(dir.file("r"), TimedRecords(4, 1));
    std::string sd = ReadBytes(dir.file("r.sd"));
    // In turn: a count above the limit of 500000, a count of 9 with a single offset, and a file
    // too short to hold even the count.
    for (const std::string& idx : {Le32Bytes(500001), Le32Bytes(9) + Le32Bytes(0), std::string("\x01")}) {
        WriteBytes(dir.file("r.idx"), idx);
        auto s = NewEngine();
        EXPECT_FALSE(s->StartRecording(dir.file("r.sd").c_str()));
        EXPECT_FALSE(s->m_bRecording);
        // A refused start must leave both files byte for byte as they were, or trying to continue
        // would cost the user the earlier records.
        EXPECT_EQ(ReadBytes(dir.file("r.sd")), sd);
        EXPECT_EQ(ReadBytes(dir.file("r.idx")), idx);
    }
}

TEST(Recording, PeriodicFlushWritesTheIndexSoFar) {
    TempDir dir;
    LiveRig rig;
    ASSERT_TRUE(rig.engine->StartRecording(dir.file("r.sd").c_str()));
    rig.Pings(4);
    rig.engine->FlushRecordIndex();
    std::string idx = ReadBytes(dir.file("r.idx"));
    ASSERT_EQ(idx.size(), 4u + 4 * 4);
    EXPECT_EQ(Le32(idx, 0), 4u);
    // The records it names are on disk already.
    std::string sd = ReadBytes(dir.file("r.sd"));
    // Byte 16 is the offset of the fourth and last record; adding its frame length and 45 must
    // reach exactly the end of the data. An index flushed ahead of its records would name data
    // that a crash could lose.
    EXPECT_EQ(sd.size(), Le32(idx, 16) + Le32(sd, Le32(idx, 16)) + 45);
    rig.Pings(1);
    rig.engine->StopRecording();
    EXPECT_EQ(Le32(ReadBytes(dir.file("r.idx")), 0), 5u);
}

TEST(Recording, RecordLimitStopsTheRecording) {
    TempDir dir;
    LiveRig rig;
    ASSERT_TRUE(rig.engine->StartRecording(dir.file("r.sd").c_str()));
    rig.Pings(3);
    // Flushed so that the size measured next includes all three records; otherwise the later
    // comparison could not tell buffered data from a fourth record.
    rig.engine->FlushRecordIndex();
    const size_t size = ReadBytes(dir.file("r.sd")).size();
    ASSERT_GT(size, 0u);
    // The index takes its count from the cursor while recording, so raising the cursor is enough
    // to reach the limit without writing that many frames. The next ping must then be refused, not
    // written.
    rig.engine->m_nCursor = XSound::kMaxRecords;  // as after 500000 frames
    rig.Pings(1);
    EXPECT_FALSE(rig.engine->m_bRecording);
    EXPECT_EQ(rig.host.notices, std::vector<SounderNotice>{SounderNotice::RecordingTooLarge});
    EXPECT_EQ(ReadBytes(dir.file("r.sd")).size(), size);
    EXPECT_EQ(Le32(ReadBytes(dir.file("r.idx")), 0), XSound::kMaxRecords);
}

TEST(Replay, RecordingReplaysToTheSameDepths) {
    TempDir dir;
    LiveRig rig(7.3, 0.02);
    ASSERT_TRUE(rig.engine->StartRecording(dir.file("r.sd").c_str()));
    rig.Pings(40);
    rig.engine->StopRecording();
    ASSERT_EQ(rig.host.averages.size(), 8u);  // five depths each on range 1

    auto replay = NewEngine();
    TestHost host(*replay);
    replay->SetHost(&host);
    ASSERT_EQ(replay->OpenPlayback(dir.file("r.sd").c_str()), XSound::openOk);
    EXPECT_EQ(replay->m_nPlayState, XSound::playReplaying);
    EXPECT_EQ(host.cleared, 1);
    EXPECT_EQ(replay->m_nRecordCount, 40u);
    ReplayToEnd(*replay);
    EXPECT_EQ(host.drawn, 40);
    // Exact equality without a tolerance: the replay decodes the same stored frames with the same
    // settings, so even noisy depths must come out identical.
    EXPECT_EQ(host.bottoms, rig.host.bottoms);
    EXPECT_EQ(host.averages, rig.host.averages);
    EXPECT_EQ(host.telegrams, rig.host.telegrams);
    // The settings stored with the records drive the replay.
    EXPECT_EQ(replay->m_nRange, 1);
    EXPECT_EQ(replay->m_dDraft, 0.5);
}

TEST(Replay, SpeedPauseAndEnd) {
    TempDir dir;
    WriteRecording(dir.file("r"), TimedRecords(10, 1));
    auto s = NewEngine();
    ASSERT_EQ(s->OpenPlayback(dir.file("r.sd").c_str()), XSound::openOk);
    EXPECT_EQ(s->m_tPing, kT0);
    EXPECT_EQ(s->m_tFirstRecord, kT0);
    EXPECT_EQ(s->m_tLastRecord, kT0 + 9);
    EXPECT_EQ(s->m_nSpeedIdx, 3);
    // Five steps from index 3 go past the fastest setting, and the index must stop at 0.
    for (int k = 0; k < 5; ++k) s->ReplayFaster();
    EXPECT_EQ(s->m_nSpeedIdx, 0);
    EXPECT_EQ(s->ProcessingPass(), 1u);
    // Indexes 1 to 6 give 20 to 120, and the seventh step stays at 6. Each pass also replays a
    // record, so eight of the ten are used here and two remain for the pause check.
    for (DWORD expected : {20u, 40u, 60u, 80u, 100u, 120u, 120u}) {
        s->ReplaySlower();
        EXPECT_EQ(s->ProcessingPass(), expected);
    }
    const DWORD at = s->m_nCursor;
    s->TogglePause();
    EXPECT_EQ(s->m_nPlayState, XSound::playPaused);
    s->ProcessingPass();
    EXPECT_EQ(s->m_nCursor, at);
    s->TogglePause();
    s->ProcessingPass();
    EXPECT_EQ(s->m_nCursor, at + 1);

    s->m_nMarkNo = 12;
    s->EndPlayback();
    EXPECT_EQ(s->m_nPlayState, XSound::playLive);
    EXPECT_EQ(s->m_nMarkNo, 0u);
    EXPECT_FALSE(s->m_DataFile.IsOpen());
}

TEST(Replay, BackwardNeedsAWindowOfRecordsBehindTheCursor) {
    TempDir dir;
    WriteRecording(dir.file("r"), TimedRecords(300, 3));
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    s->m_nDisplayWidth = 150;  // compact layout: a window of 120 records
    s->m_nWriteColumn = 400;
    ASSERT_EQ(s->OpenPlayback(dir.file("r.sd").c_str()), XSound::openOk);
    s->ProcessingPass();  // first pass: forward
    EXPECT_EQ(s->m_nCursor, 1u);

    // A cursor equal to the window is not enough to go back; the test at 130 below is.
    s->m_nCursor = 120;
    s->ToggleDirection();
    s->ProcessingPass();
    EXPECT_EQ(s->m_bBackward, 0);  // refused: the replay goes on forward
    EXPECT_EQ(s->m_nCursor, 121u);

    s->m_nCursor = 130;
    s->m_bZoom = 1;
    s->ToggleDirection();
    EXPECT_EQ(s->m_bZoom, 0);
    int drawn = host.drawn;
    s->ProcessingPass();
    EXPECT_EQ(s->m_bBackward, 1);
    EXPECT_EQ(s->m_nCursor, 9u);        // moved back by 120, record 10 processed, then one back
    EXPECT_EQ(host.drawn, drawn + 1);   // the record at the right edge is processed but not drawn
    // The write column goes back by the same 120 as the cursor, 400 - 120, and becomes the
    // window's left edge.
    EXPECT_EQ(s->m_nWriteColumn, 280);
    EXPECT_EQ(s->m_nWindowLeft, 280);
    EXPECT_EQ(s->m_bProcessEnable, 1);
    // At the start nothing more happens, and the cursor never wraps.
    for (DWORD start : {1u, 0u}) {
        // The cursor is unsigned: one step back from 0 would give 4294967295.
        s->m_nCursor = start;
        s->ProcessingPass();
        EXPECT_EQ(s->m_nCursor, start);
    }

    s->m_nCursor = 200;
    s->ToggleDirection();  // forward again: the cursor jumps ahead by the window
    s->ProcessingPass();
    EXPECT_EQ(s->m_bBackward, 0);
    EXPECT_EQ(s->m_nCursor, 320u);  // past the end: nothing left to replay
    // The column regains its 120, 280 + 120, and the left edge is the display width behind it, 400
    // - 150.
    EXPECT_EQ(s->m_nWriteColumn, 400);
    EXPECT_EQ(s->m_nWindowLeft, 250);

    // A replay ended while it runs backward leaves the live echogram running forward.
    s->ToggleDirection();
    // No pass has run since the toggle, so EndPlayback itself has to clear the flag.
    ASSERT_EQ(s->m_bBackward, 1);
    s->EndPlayback();
    EXPECT_EQ(s->m_bBackward, 0);
}

TEST(Replay, TimeSearchLandsOnTheRightRecord) {
    TempDir dir;
    std::vector<std::string> records = TimedRecords(30, 3);  // three records a second
    // Record 15 is damaged: searches pass over it.
    records[15] = Le32Bytes(501) + records[15].substr(4);
    WriteRecording(dir.file("r"), records);
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    EXPECT_FALSE(s->TimeSeek(kT0));  // only while replaying
    ASSERT_EQ(s->OpenPlayback(dir.file("r.sd").c_str()), XSound::openOk);

    struct Case {
        DWORD from;
        std::int64_t target;
        bool ok;
        DWORD to;
    };
    // With three records a second, 12 to 14 are at kT0 + 4 and 15 to 17 at kT0 + 5. The same
    // target therefore gives 12 when searched forward and 11, the last one at kT0 + 3, when
    // searched backward.
    const Case cases[] = {
        {0, kT0 + 4, true, 12},    // forward: the first record at the target time
        {0, kT0 + 5, true, 16},    // ... passing over the damaged one
        {29, kT0 + 4, true, 11},   // backward: the latest record before it
        {20, kT0 - 100, true, 0},  // before the first record: the first
        {0, kT0 + 9, true, 27},    // the last second
        {20, kT0 + 10, false, 20}, // beyond the last record: the cursor stays
        {0, kT0, true, 0},
    };
    for (const Case& c : cases) {
        s->m_nCursor = c.from;
        int cleared = host.cleared;
        EXPECT_EQ(s->TimeSeek(static_cast<std::time_t>(c.target)), c.ok) << c.from << " to " << c.target - kT0;
        EXPECT_EQ(s->m_nCursor, c.to) << c.from << " to " << c.target - kT0;
        EXPECT_EQ(host.cleared, cleared + (c.ok ? 1 : 0));
    }
    // The one failed search in the table gives the one notice; the call before the recording was
    // opened gives none.
    EXPECT_EQ(host.notices, std::vector<SounderNotice>{SounderNotice::OutOfTimeRange});
}

TEST(Replay, DamagedRecordingsFailCleanly) {
    const std::vector<std::string> good = TimedRecords(5, 1);
    struct Case {
        const char* name;
        // Each case writes a good recording first and then spoils or deletes one file, so the
        // other file cannot be the cause of the failure.
        void (*make)(const std::string& base, const std::vector<std::string>& good);
        int result;
        SounderNotice message;
    };
    const Case cases[] = {
        {"no index", [](const std::string& b, const std::vector<std::string>& g) {
             WriteRecording(b, g);
             DeleteFile((b + ".idx").c_str());
         }, XSound::openNoIndex, SounderNotice::NoIndexFile},
        {"count above the limit", [](const std::string& b, const std::vector<std::string>& g) {
             WriteRecording(b, g);
             WriteBytes(b + ".idx", Le32Bytes(500001) + std::string(20, '\0'));
         }, XSound::openBadIndex, SounderNotice::BadIndexFile},
        {"index shorter than its count", [](const std::string& b, const std::vector<std::string>& g) {
             WriteRecording(b, g);
             WriteBytes(b + ".idx", Le32Bytes(10) + Le32Bytes(0));
         }, XSound::openBadIndex, SounderNotice::BadIndexFile},
        {"empty index", [](const std::string& b, const std::vector<std::string>& g) {
             WriteRecording(b, g);
             WriteBytes(b + ".idx", Le32Bytes(0));
         }, XSound::openBadIndex, SounderNotice::BadIndexFile},
        {"offsets past the data", [](const std::string& b, const std::vector<std::string>& g) {
             WriteRecording(b, g);
             // Five records of at most 545 bytes end long before 100000, so both offsets point
             // past the data.
             WriteBytes(b + ".idx", Le32Bytes(2) + Le32Bytes(100000) + Le32Bytes(200000));
         }, XSound::openBadIndex, SounderNotice::BadIndexFile},
        {"no records", [](const std::string& b, const std::vector<std::string>& g) {
             WriteRecording(b, g);
             DeleteFile((b + ".sd").c_str());
         }, XSound::openNoData, SounderNotice::NoDataFile},
    };
    for (const Case& c : cases) {
        TempDir dir;
        c.make(dir.file("r"), good);
        auto s = NewEngine();
        TestHost host(*s);
        s->SetHost(&host);
        EXPECT_EQ(s->OpenPlayback(dir.file("r.sd").c_str()), c.result) << c.name;
        // After a failed open the engine must be as before: live, with the data file closed and
        // exactly one notice given.
        EXPECT_EQ(s->m_nPlayState, XSound::playLive) << c.name;
        EXPECT_EQ(host.notices, std::vector<SounderNotice>{c.message}) << c.name;
        EXPECT_FALSE(s->m_DataFile.IsOpen()) << c.name;
    }
}

TEST(Replay, DamagedRecordsAreSkipped) {
    TempDir dir;
    std::vector<std::string> records = TimedRecords(8, 1);
    auto patchSpeed = [](std::string& r, double speed) {
        // The speed follows the length and the frame. The position comes from the length field, so
        // the speed has to be patched while that field is still intact.
        std::memcpy(r.data() + 4 + Le32(r, 0), &speed, 8);
    };
    patchSpeed(records[1], 1800);
    patchSpeed(records[2], -1);
    records[3] = Le32Bytes(600) + records[3].substr(4);
    // The last record has to be the one cut, so that the file ends inside it; in the middle, the
    // reader would run on into the next record's bytes.
    records[7] = records[7].substr(0, 20);  // the recording was cut short
    WriteRecording(dir.file("r"), records);
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    ASSERT_EQ(s->OpenPlayback(dir.file("r.sd").c_str()), XSound::openOk);
    EXPECT_EQ(s->m_tLastRecord, kT0 + 6);  // the last record that can be read
    ReplayToEnd(*s);
    EXPECT_EQ(host.drawn, 4);  // records 0, 4, 5, 6
    // The 1800 and -1 of the skipped records must not reach the engine's settings.
    EXPECT_EQ(s->m_dSoundSpeed, 1500);
}

}  // namespace
