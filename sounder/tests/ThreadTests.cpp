// Commands of the user-interface thread while the processing thread replays or records: the
// cursor, the files and the log are shared between the two.
#include "SounderTestHost.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

using testing_support::ReadBytes;
using testing_support::TempDir;

namespace {

DWORD Le32(const std::string& b, size_t at) {
    DWORD v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<BYTE>(b[at + static_cast<size_t>(i)]);
    return v;
}

TEST(ProcessingThread, TimeSearchesDuringAReplay) {
    TempDir dir;
    // A recording of 600 pings, ten a second.
    {
        EchoSimSettings cfg;
        cfg.depth = 6;
        cfg.range = 1;
        EchoSimulator sim(cfg);
        std::string sd, idx;
        const DWORD count = 600;
        idx.append(reinterpret_cast<const char*>(&count), 4);
        for (DWORD k = 0; k < count; ++k) {
            SoundRecord r;
            std::vector<std::uint8_t> f = sim.NextFrame();
            r.frameLength = static_cast<DWORD>(f.size() - 3);
            std::copy(f.begin(), f.end() - 3, r.frame);
            r.soundSpeed = 1500;
            r.draft = 0.5;
            r.range = 1;
            r.time = 1700000000 + k / 10;
            DWORD offset = static_cast<DWORD>(sd.size());
            idx.append(reinterpret_cast<const char*>(&offset), 4);
            sd += r.Encode();
        }
        testing_support::WriteBytes(dir.file("r.sd"), sd);
        testing_support::WriteBytes(dir.file("r.idx"), idx);
    }
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    ASSERT_EQ(s->OpenPlayback(dir.file("r.sd").c_str()), XSound::openOk);
    s->m_nSpeedIdx = 0;
    ASSERT_TRUE(s->StartProcessingThread());
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> second(-5, 65);
    for (int i = 0; i < 200; ++i) {
        std::time_t target = 1700000000 + second(rng);
        bool ok = s->TimeSeek(target);
        EXPECT_EQ(ok, target <= 1700000059) << target;
        EXPECT_LE(s->m_nCursor, 600u);
        if (i % 50 == 0) s->TogglePause();
        if (i % 50 == 25) s->TogglePause();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    s->EndPlayback();
    s->StopProcessingThread();
    EXPECT_GT(host.drawn, 0);
}

TEST(ProcessingThread, StoppingARecordingWhilePingsAreProcessed) {
    TempDir dir;
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    EchoSimSettings cfg;
    cfg.depth = 7;
    EchoSimulator sim(cfg);
    ASSERT_TRUE(s->StartRecording(dir.file("r.sd").c_str()));
    ASSERT_TRUE(s->StartProcessingThread());
    for (int i = 0; i < 120; ++i) {
        Feed(*s, sim.NextFrame());
        if (i == 80) s->StopRecording();  // the processing thread may be writing a log line
        for (int wait = 0; s->IsFrameReady() && wait < 1000; ++wait)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    s->StopProcessingThread();
    EXPECT_FALSE(s->m_bRecording);

    const std::string sd = ReadBytes(dir.file("r.sd"));
    const std::string idx = ReadBytes(dir.file("r.idx"));
    const DWORD count = Le32(idx, 0);
    EXPECT_EQ(count, 81u);
    // The index names every record of the data file, back to back.
    DWORD at = 0;
    for (DWORD k = 0; k < count; ++k) {
        ASSERT_EQ(Le32(idx, 4 + 4 * k), at);
        at += Le32(sd, at) + 45;
    }
    EXPECT_EQ(at, sd.size());
    const std::string txt = ReadBytes(dir.file("r.txt"));
    const auto lines = std::count(txt.begin(), txt.end(), '\n');
    EXPECT_GE(lines, 1 + 80);
    EXPECT_LE(lines, 1 + 81);
}

// The dialogs and the status timer work on the settings while the processing thread uses them
// for every ping; under the thread sanitizer this shows any of them left unshared.
TEST(ProcessingThread, SettingsChangeWhilePingsAreProcessed) {
    auto s = NewEngine();
    TestHost host(*s);
    s->SetHost(&host);
    EchoSimSettings cfg;
    cfg.depth = 9;
    cfg.range = 1;
    EchoSimulator sim(cfg);
    ASSERT_TRUE(s->StartProcessingThread());
    double shownDepth = 0;
    int shownRange = 0;
    for (int i = 0; i < 150; ++i) {
        Feed(*s, sim.NextFrame());
        // What the parameter dialog's buttons and radios do, one change a ping.
        switch (i % 10) {
        case 0: s->m_bAutoGain = !s->m_bAutoGain; break;
        case 1: s->m_nGain += 1; break;
        case 2: s->m_bAutoRange = static_cast<BYTE>(i % 20 == 2); break;
        case 3: s->m_nRangeReq = static_cast<BYTE>(i % 5); s->m_nShiftReq = 0; break;
        case 4: s->m_nBottomMode = static_cast<BYTE>(i % 3); break;
        case 5: s->m_dFixDepth = 0.1 * i; break;
        case 6: s->m_dDraft += 0.01; break;
        case 7: s->SetSoundSpeed(1450 + i); break;
        case 8: s->m_crWaveL1 = static_cast<COLORREF>(i); s->m_bZoom = !s->m_bZoom; break;
        case 9: s->m_nShiftReq = static_cast<BYTE>(i % 3); break;
        }
        // What the status timer and the monitor window read.
        shownDepth += s->m_dAvgDepth + s->m_dBottomDepth;
        shownRange += s->m_nRange + s->m_nShift + s->m_nGain;
        for (int wait = 0; s->IsFrameReady() && wait < 1000; ++wait)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    s->StopProcessingThread();
    EXPECT_GT(host.drawn, 100);
    EXPECT_GE(s->m_nGain, XSound::kMinGain);
    EXPECT_LE(s->m_nGain, XSound::kMaxGain);
    EXPECT_LT(s->m_nRangeReq, XSound::kRangeCount);
    EXPECT_NEAR(s->m_dDraft, 0.5 + 0.15, 1e-9);
    EXPECT_GE(shownDepth, 0);
    EXPECT_GE(shownRange, -40 * 150);
}

}  // namespace
