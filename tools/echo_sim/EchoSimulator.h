// A stand-in for the echo sounder: builds the echo frame of each ping for a configurable bottom
// and follows the range, phase-shift and gain command the way the instrument does. Written from
// the frame and command layouts alone, so that it checks the engine rather than mirrors it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

struct EchoSimSettings {
    // Bottom below the water surface (m) at ping n: depth + slope * n + amplitude * sin(2 pi n / period),
    // unless a profile is given.
    double depth = 10.0;
    double slope = 0.0;
    double amplitude = 0.0;
    double period = 0.0;
    std::function<double(long ping)> profile;

    double noise = 0.0;      // chance per sample of a stray single-sample echo
    int markEvery = 0;       // pings between presses of the mark key; 0 never
    double draft = 0.5;      // transducer depth (m): samples start there
    double soundSpeed = 1500.0;
    int echoLength = 40;     // samples of bottom echo after its leading edge
    unsigned seed = 1;

    // The instrument's state until a command arrives.
    int range = 0;
    int shift = 0;
    int gain = -15;
};

class EchoSimulator {
public:
    static constexpr int kMaxFrameBytes = 500;

    explicit EchoSimulator(EchoSimSettings settings = {});

    // The next ping's frame: start byte, samples, end byte and the three trailer bytes.
    std::vector<std::uint8_t> NextFrame();
    // Bytes received from the engine; every complete command sets range, shift and gain.
    // Returns the number of commands taken.
    int FeedCommandBytes(const std::uint8_t* bytes, std::size_t count);
    // The next frame carries the mark key.
    void PressMark() { m_markPending = true; }

    double BottomDepth(long ping) const;
    // Depth of the bottom in the last frame made.
    double LastDepth() const { return m_lastDepth; }
    // Sample index (from the surface) of the last frame's bottom; -1 when outside the frame.
    long LastBottomIndex() const { return m_lastBottomIndex; }
    long Pings() const { return m_ping; }
    int Range() const { return m_range; }
    int Shift() const { return m_shift; }
    int Gain() const { return m_gain; }
    int CommandsTaken() const { return m_commands; }
    const EchoSimSettings& Settings() const { return m_settings; }

    // Samples per metre of depth at a range and shift (half the rate at range 4 with a shift).
    double SamplesPerMetre(int range, int shift) const;
    // Window bottom (m) of a range and shift: its top plus its span.
    static double WindowBottom(int range, int shift);

    // Frame bytes (start to end byte) for a ping's samples, runs of three or more as run codes.
    static std::vector<std::uint8_t> Encode(const std::vector<std::uint8_t>& samples);

private:
    EchoSimSettings m_settings;
    std::mt19937 m_rng;
    long m_ping = 0;
    int m_range, m_shift, m_gain;
    int m_commands = 0;
    bool m_markPending = false;
    double m_lastDepth = 0;
    long m_lastBottomIndex = -1;
    std::vector<std::uint8_t> m_pending;  // command bytes not yet complete
};
