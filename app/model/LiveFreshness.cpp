/*
 * Judges whether a live value is still recent by the pace at which it has been arriving. Measured
 * stores the gaps between arrivals in a ring, IntervalMs takes their median, and IsCurrent
 * compares the value's age with a limit derived from it.
 */
#include "LiveFreshness.h"

#include <algorithm>
#include <chrono>

LiveFreshnessSet g_LiveFresh;

namespace {

std::function<long long()>& Clock() {
    static std::function<long long()> clock;
    return clock;
}

}  // namespace

long long LiveClockMs() {
    // A clock that was set replaces the steady clock; an empty function brings the steady one
    // back.
    if (Clock()) return Clock()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void SetLiveClock(std::function<long long()> clock) { Clock() = std::move(clock); }

void LiveFreshness::Measured(long long now) {
    // The first measurement has no gap, and a clock that went back records none.
    if (m_bMeasured && now >= m_nLast) {
        m_intervals[static_cast<size_t>(m_nNext)] = now - m_nLast;
        m_nNext = (m_nNext + 1) % kKept;
        m_nIntervals = std::min(m_nIntervals + 1, kKept);
    }
    m_bMeasured = true;
    m_nLast = now;
}

void LiveFreshness::Reset() { *this = LiveFreshness(); }

long long LiveFreshness::IntervalMs() const {
    if (m_nIntervals == 0) return 0;
    // The few kept intervals in order, by insertion.
    std::array<long long, kKept> sorted{};
    for (int i = 0; i < m_nIntervals; ++i) {
        int j = i;
        for (; j > 0 && sorted[static_cast<size_t>(j - 1)] > m_intervals[static_cast<size_t>(i)]; --j)
            sorted[static_cast<size_t>(j)] = sorted[static_cast<size_t>(j - 1)];
        sorted[static_cast<size_t>(j)] = m_intervals[static_cast<size_t>(i)];
    }
    // With an even count this is the upper middle: 100 and 200 give 200.
    return sorted[static_cast<size_t>(m_nIntervals / 2)];
}

// A median of 1000 allows 3000 ms, unless the floor is higher.
long long LiveFreshness::LimitMs() const { return std::max(kLiveCurrentFloorMs, 3 * IntervalMs()); }

bool LiveFreshness::IsCurrent(long long now) const {
    // A clock that went back (a replaced clock) counts the value as just measured.
    return m_bMeasured && now - m_nLast <= LimitMs();
}
