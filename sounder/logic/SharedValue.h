// A value that the user-interface thread and the processing thread both read and write: the
// settings the dialogs change while pings are processed, and the readings the processing thread
// leaves for the windows. Each value stands alone (no other data is handed over through it), so
// relaxed loads and stores are enough; the frame buffer's hand-over uses its own flag.
#pragma once

#include <atomic>

template <class T>
class SharedValue {
public:
    constexpr SharedValue(T v = T()) noexcept : m_v(v) {}
    SharedValue(const SharedValue&) = delete;
    SharedValue& operator=(const SharedValue& other) noexcept { return *this = other.Get(); }

    T Get() const noexcept { return m_v.load(std::memory_order_relaxed); }
    operator T() const noexcept { return Get(); }
    SharedValue& operator=(T v) noexcept {
        m_v.store(v, std::memory_order_relaxed);
        return *this;
    }
    // Steps are one read-modify-write, so a step never undoes the other thread's store.
    SharedValue& operator+=(T d) noexcept {
        T old = Get();
        while (!m_v.compare_exchange_weak(old, static_cast<T>(old + d), std::memory_order_relaxed)) {}
        return *this;
    }
    SharedValue& operator-=(T d) noexcept {
        T old = Get();
        while (!m_v.compare_exchange_weak(old, static_cast<T>(old - d), std::memory_order_relaxed)) {}
        return *this;
    }
    SharedValue& operator++() noexcept { return *this += T(1); }
    SharedValue& operator--() noexcept { return *this -= T(1); }

private:
    std::atomic<T> m_v;
};
