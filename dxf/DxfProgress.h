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
    // done out of total; nothing is sent while total is 0.
    void Update(std::uint64_t done, std::uint64_t total) {
        if (total == 0) return;
        const int percent = static_cast<int>(done >= total ? 100 : done * 100 / total);
        if (percent > m_last) Send(percent);
    }
    void Finish() {
        if (m_last < 100) Send(100);
    }

private:
    void Send(int percent) {
        m_last = percent;
        if (m_sink) m_sink(percent);
    }
    const DxfProgressFn& m_sink;
    int m_last = -1;
};
