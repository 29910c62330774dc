// A host for the engine in tests: it keeps what the engine hands out (telegrams, commands,
// messages, drawn pings) and can route the commands back to a simulated sounder.
#pragma once

#include "DepthTelegram.h"
#include "EchoSimulator.h"
#include "XSound.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TestHost : public SounderHost {
public:
    explicit TestHost(XSound& engine, int depType = 0) : m_engine(engine), m_depType(depType) {}

    void WriteToSounder(const BYTE* bytes, int count) override {
        std::lock_guard<std::mutex> lock(m_lock);
        commands.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
        if (sim) sim->FeedCommandBytes(bytes, static_cast<size_t>(count));
    }
    void SendDepthTelegram() override {
        char text[DepthTelegram::kMaxText];
        int n = DepthTelegram::Format(m_engine.m_dAvgDepth, m_depType, text);
        std::lock_guard<std::mutex> lock(m_lock);
        telegrams.emplace_back(text, static_cast<size_t>(n));
        averages.push_back(m_engine.m_dAvgDepth);
    }
    void ShowDepth(double) override { ++shown; }
    void DrawPing() override {
        ++drawn;
        bottoms.push_back(m_engine.m_dBottomDepth);
    }
    void ClearEchogram() override { ++cleared; }
    void ShowMessage(const char* text) override { messages.emplace_back(text); }
    void ShowMessage(SounderNotice notice) override { notices.push_back(notice); }

    std::vector<double> Averages() {
        std::lock_guard<std::mutex> lock(m_lock);
        return averages;
    }
    std::vector<std::string> Telegrams() {
        std::lock_guard<std::mutex> lock(m_lock);
        return telegrams;
    }

    EchoSimulator* sim = nullptr;  // receives the commands when set
    std::vector<std::string> commands;
    std::vector<std::string> telegrams;
    std::vector<double> averages;
    std::vector<std::string> messages;
    std::vector<SounderNotice> notices;
    std::vector<double> bottoms;  // bottom depth of each drawn ping
    int shown = 0, drawn = 0, cleared = 0;

private:
    XSound& m_engine;
    int m_depType;
    std::mutex m_lock;
};

// The engine is large (its replay index alone holds 500000 offsets): always on the heap.
inline std::unique_ptr<XSound> NewEngine() { return std::make_unique<XSound>(); }

inline void Feed(XSound& engine, const std::vector<BYTE>& bytes) {
    engine.SounderFrameParser(bytes.data(), static_cast<int>(bytes.size()));
}

// One simulated ping through the parser and one processing pass, as the two threads do it.
inline bool PingOnce(XSound& engine, EchoSimulator& sim) {
    Feed(engine, sim.NextFrame());
    if (!engine.IsFrameReady()) return false;
    engine.ProcessingPass();
    return engine.m_bProcessed != 0;
}

// One sample's depth at the sounder's settings of the last frame.
inline double OneSample(const EchoSimulator& sim) {
    return 1.0 / sim.SamplesPerMetre(sim.Range(), sim.Shift());
}
