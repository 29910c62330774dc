// Plays an EchoSimulator into a pseudo-terminal at a ping rate and answers the commands that
// come back on it. The engine (or any serial program) opens the pseudo-terminal's slave side.
#pragma once

#include "EchoSimulator.h"

#include <atomic>
#include <string>

class EchoSimPty {
public:
    explicit EchoSimPty(EchoSimulator& sim) : m_sim(sim) {}
    ~EchoSimPty();
    EchoSimPty(const EchoSimPty&) = delete;
    EchoSimPty& operator=(const EchoSimPty&) = delete;

    // Creates the pseudo-terminal in raw mode; false when the system refuses one.
    bool Open();
    const std::string& SlavePath() const { return m_slavePath; }

    // Sends frames at pingsPerSecond until Stop() or until maxPings frames were sent (negative:
    // no limit), reading commands in between. Frames that do not fit into the terminal's buffer
    // (nobody reading) are dropped, as on a line nobody listens to.
    void Run(double pingsPerSecond, long maxPings = -1);
    void Stop() { m_stop = true; }
    // Run may run again after a Stop.
    void Resume() { m_stop = false; }
    // The sounder goes away, as one unplugged: the terminal is closed (not while Run runs).
    void Unplug();
    // Frames written whole / dropped.
    long FramesSent() const { return m_sent; }
    long FramesDropped() const { return m_dropped; }

private:
    EchoSimulator& m_sim;
    int m_master = -1;
    int m_slave = -1;  // kept open so the line stays up between the engine's connections
    std::string m_slavePath;
    std::atomic<bool> m_stop {false};
    std::atomic<long> m_sent {0};
    std::atomic<long> m_dropped {0};
};
