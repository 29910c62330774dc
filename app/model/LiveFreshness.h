// How long each live value stays current after it was measured. A value is current for three of
// its source's own intervals (the median of the last few, so that neither a burst of records nor a
// silence moves it), and never for less than two seconds. Ages count on a monotonic millisecond
// clock that tests may replace.
#pragma once

#include <array>
#include <functional>

constexpr long long kLiveCurrentFloorMs = 2000;

// Milliseconds of a monotonic clock.
long long LiveClockMs();
// Replaces the clock; an empty function brings the monotonic clock back.
void SetLiveClock(std::function<long long()> clock);

class LiveFreshness {
public:
    // A measurement at now (milliseconds of LiveClockMs).
    void Measured(long long now);
    void Measured() { Measured(LiveClockMs()); }
    // Forgotten: not current until the next measurement, and the intervals learnt so far go too.
    void Reset();
    bool IsCurrent(long long now) const;
    bool IsCurrent() const { return IsCurrent(LiveClockMs()); }
    // How long after its measurement the value is current.
    long long LimitMs() const;
    // The median of the last intervals between measurements; 0 while none is known.
    long long IntervalMs() const;
    // Measured at all since it was made or reset.
    bool EverMeasured() const { return m_bMeasured; }

private:
    static constexpr int kKept = 7;
    bool m_bMeasured = false;
    long long m_nLast = 0;
    std::array<long long, kKept> m_intervals{};
    int m_nIntervals = 0;  // kept so far, up to kKept
    int m_nNext = 0;       // where the next interval goes
};

// The freshness of the live values (RealTimeState.h), kept by whatever writes them.
struct LiveFreshnessSet {
    LiveFreshness position;  // a GGA with a position: the fix, its solution, the grid position, the track's course
    LiveFreshness speed;     // a speed computed from the positions
    LiveFreshness heading;   // a heading sensor's heading
    LiveFreshness depth;     // g_dDepth
    LiveFreshness depthLow;  // g_dDepthLow
    void Reset() { *this = LiveFreshnessSet(); }
};
extern LiveFreshnessSet g_LiveFresh;
