// Progress of a load or save as whole percentages: 0 first, then each time the percentage grows,
// 100 last.
#pragma once

#include <cstdint>
#include <functional>

// Receives the percentage done of a load or save.
using DxfProgressFn = std::function<void(int percent)>;

class DxfProgress {
public:
    explicit DxfProgress(const DxfProgressFn& sink) : m_sink(sink) {}
    void Start() { Send(0); }
    // done out of total; nothing is sent while total is 0. Below the point where the percentage
    // next grows there is nothing to work out.
    void Update(std::uint64_t done, std::uint64_t total) {
        if (total == 0) return;
        if (total != m_total) {
            m_total = total;
            m_next = NextAt();
        }
        if (done < m_next) return;
        const int percent = static_cast<int>(done >= total ? 100 : done * 100 / total);
        if (percent > m_last) Send(percent);
    }
    void Finish() {
        if (m_last < 100) Send(100);
    }

private:
    void Send(int percent) {
        m_last = percent;
        if (m_total) m_next = NextAt();
        if (m_sink) m_sink(percent);
    }
    // The least done out of m_total whose percentage is above the last one sent.
    std::uint64_t NextAt() const {
        if (m_last >= 100) return UINT64_MAX;
        const auto p = static_cast<std::uint64_t>(m_last + 1);
        return p == 100 ? m_total : (p * m_total + 99) / 100;
    }
    const DxfProgressFn& m_sink;
    int m_last = -1;
    std::uint64_t m_total = 0;
    std::uint64_t m_next = 0;
};
