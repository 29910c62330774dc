// Internal: the objects behind handles, the handle table and the one lock under which every
// waitable object's signal state changes.
#pragma once

#include "Sync.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace platform::kernel {

// Guards the signal state of every waitable object; the condition is notified on every change.
// Lock order: an object's own lock may be held while taking this one, never the reverse.
std::mutex& WaitLock();
std::condition_variable& WaitCondition();

class Object {
public:
    virtual ~Object() = default;
    virtual bool Waitable() const { return false; }
    // Under WaitLock: whether a wait by thread `thread` would be satisfied now ...
    virtual bool Signalled(DWORD /*thread*/) const { return false; }
    // ... and taking it (an auto-reset event resets, a mutex becomes owned). Returns true when
    // the object was abandoned.
    virtual bool Acquire(DWORD /*thread*/) { return false; }
    // A handle to the object was closed (a serial port closes its device on it).
    virtual void HandleClosed() {}
};

HANDLE Insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(HANDLE handle);
template <class T>
std::shared_ptr<T> LookupAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Lookup(handle));
}
std::shared_ptr<Object> Remove(HANDLE handle);

// Changes a signal state: runs f under WaitLock, then wakes all waiters.
template <class F>
void Signal(F&& f) {
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        f();
    }
    WaitCondition().notify_all();
}

class Event : public Object {
public:
    Event(bool manual, bool state) : m_manual(manual), m_state(state) {}
    bool Waitable() const override { return true; }
    bool Signalled(DWORD) const override { return m_state; }
    bool Acquire(DWORD) override {
        if (!m_manual) m_state = false;
        return false;
    }
    // Under WaitLock.
    void SetLocked(bool state) { m_state = state; }

private:
    bool m_manual;
    bool m_state;
};

// Sets or resets an event by handle; false when the handle is no event.
bool SetEventState(HANDLE event, bool state);

class Thread : public Object {
public:
    bool Waitable() const override { return true; }
    bool Signalled(DWORD) const override { return ended; }

    // Under WaitLock.
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD suspendCount = 0;
    int priority = THREAD_PRIORITY_NORMAL;
    DWORD id = 0;
};

// The calling thread's object when CreateThread started it; null for other threads.
Thread* CurrentThread();

// Runs when a thread ends (its function has returned): ends the I/O it left pending. Set by the
// serial ports when the first one opens.
using ThreadEndHook = void (*)();
void SetThreadEndHook(ThreadEndHook hook);
void RunThreadEndHook();

// Waits under WaitLock (held by `lock`) until pred() or the deadline; false on time-out.
template <class Pred>
bool WaitUntil(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Pred pred) {
    if (milliseconds == INFINITE) {
        WaitCondition().wait(lock, pred);
        return true;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    return WaitCondition().wait_until(lock, deadline, pred);
}

}  // namespace platform::kernel
