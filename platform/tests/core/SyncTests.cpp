/*
 * Checks Windows-style events, mutexes, threads and lock classes, along with the text of system
 * error codes. State is mostly probed by waiting with a time-out of 0, which answers at once and,
 * for auto-reset events and mutexes, also takes the object when it succeeds. The order of the
 * waits therefore matters, since each one can change what the next sees. Waits that depend on
 * another thread usually have a generous limit, and short sleeps let that thread reach its
 * blocking call first.
 */
#include "PlatformCore.h"
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// Rounds down to whole milliseconds, so a check for a minimum time cannot pass through rounding.
long long MsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The pointer merely carries a number, which comes back as the thread's exit code.
DWORD ReturnParameter(LPVOID param) { return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(param)); }

// The exit code tells how the wait ended: 7 when the object was signalled, 99 for anything else.
DWORD WaitOnEvent(LPVOID param) {
    return WaitForSingleObject(static_cast<HANDLE>(param), INFINITE) == WAIT_OBJECT_0 ? 7 : 99;
}
}  // namespace

TEST(Sync, ManualEventsStaySignalledAutoEventsResetOnAWait) {
    struct Case {
        BOOL manual;
        BOOL initial;
        DWORD first, second;
    } cases[] = {
        {TRUE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
        {TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0},
        {FALSE, TRUE, WAIT_OBJECT_0, WAIT_TIMEOUT},
        {FALSE, FALSE, WAIT_TIMEOUT, WAIT_TIMEOUT},
    };
    for (const Case& c : cases) {
        HANDLE e = CreateEvent(nullptr, c.manual, c.initial, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(WaitForSingleObject(e, 0), c.first) << "manual " << c.manual << " initial " << c.initial;
        // The second poll separates the two kinds: a signalled manual event answers again, while
        // an auto-reset event was used up by the first poll.
        EXPECT_EQ(WaitForSingleObject(e, 0), c.second) << "manual " << c.manual << " initial " << c.initial;
        ASSERT_TRUE(SetEvent(e));
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
        // One SetEvent lets one wait through on an auto-reset event, and the check above has
        // already taken it.
        EXPECT_EQ(WaitForSingleObject(e, 0), c.manual ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
        ASSERT_TRUE(ResetEvent(e));
        EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
        EXPECT_TRUE(CloseHandle(e));
    }
}

TEST(Sync, WaitForMultipleObjectsReportsTheLowestSignalledIndexAndWaitsForAll) {
    HANDLE events[3];
    for (HANDLE& e : events) e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Index 2 is signalled before index 1, so the answer 1 shows that position in the array
    // decides, not the order of signalling.
    SetEvent(events[2]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_TIMEOUT);
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);

    // Wait-all takes every auto-reset event at once, and none while one is missing.
    HANDLE autos[2] = {CreateEvent(nullptr, FALSE, TRUE, nullptr), CreateEvent(nullptr, FALSE, FALSE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, autos, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForSingleObject(autos[0], 0), WAIT_OBJECT_0) << "a failed wait-all must not consume";
    SetEvent(autos[0]);
    SetEvent(autos[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, autos, TRUE, 0), WAIT_OBJECT_0);
    // The successful wait-all reset both events, so not even one is left to satisfy a wait for
    // any.
    EXPECT_EQ(WaitForMultipleObjects(2, autos, FALSE, 0), WAIT_TIMEOUT);
    for (HANDLE e : events) CloseHandle(e);
    for (HANDLE e : autos) CloseHandle(e);
}

TEST(Sync, TimedWaitsLastTheirTimeAndAnotherThreadWakesAnInfiniteWait) {
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    auto start = Clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 80), WAIT_TIMEOUT);
    EXPECT_GE(MsSince(start), 80);

    std::thread setter([e] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        SetEvent(e);
    });
    HANDLE both[2] = {CreateEvent(nullptr, TRUE, FALSE, nullptr), e};
    // The event at index 0 is never signalled, so the result must name index 1, set by the other
    // thread while this one waits without a limit.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    // The thread uses the event handle, so it must finish before the handle is closed.
    setter.join();
    CloseHandle(both[0]);
    CloseHandle(e);
}

TEST(Sync, StaleAndBadHandlesAreRefused) {
    // Created signalled, so a wait that still reached the old object would succeed instead of
    // failing.
    HANDLE e = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    ASSERT_TRUE(CloseHandle(e));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(e));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(e));
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));

    HANDLE live = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    HANDLE mixed[2] = {live, e};
    // The first handle is valid and signalled, yet the call fails: one bad handle spoils the whole
    // array, even in a wait for any.
    EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(0, mixed, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    HANDLE twice[2] = {live, live};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED) << "wait-all on one object twice";
    CloseHandle(live);
}

TEST(Sync, ThreadHandlesAreWaitableAndKeepTheExitCode) {
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, &ReturnParameter, reinterpret_cast<LPVOID>(std::uintptr_t{42}), 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0) << "a thread handle stays signalled";
    CloseHandle(t);

    HANDLE gate = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    t = CreateThread(nullptr, 0, &WaitOnEvent, gate, 0, nullptr);
    ASSERT_TRUE(GetExitCodeThread(t, &code));
    // The thread cannot have ended, because the gate it waits for is not set until later.
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(t, 20), WAIT_TIMEOUT);
    SetEvent(gate);
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 7u);
    CloseHandle(t);
    CloseHandle(gate);
}

TEST(Sync, SuspendedThreadsWaitForResume) {
    // Static because the thread body must be a lambda without captures to convert to a plain
    // function pointer. It is set to 0 again so that a repeated run in the same process starts
    // fresh.
    static std::atomic<int> runs{0};
    runs = 0;
    auto body = [](LPVOID) -> DWORD {
        ++runs;
        return 0;
    };
    HANDLE t = CreateThread(nullptr, 0, body, nullptr, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, 50), WAIT_TIMEOUT);
    EXPECT_EQ(runs.load(), 0);
    // Returns the suspend count from before the call: 1 here, for the suspended start.
    // SuspendThread does the same further down and gives 0 for a running thread.
    EXPECT_EQ(ResumeThread(t), 1u);
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(runs.load(), 1);
    CloseHandle(t);

    // A thread suspended while it waits does not return from its wait, even once the object it
    // waits for is signalled, until it is resumed.
    HANDLE gate = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    t = CreateThread(nullptr, 0, &WaitOnEvent, gate, 0, nullptr);
    // Lets the thread reach its wait, so that the suspension falls inside it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(SuspendThread(t), 0u);
    SetEvent(gate);
    EXPECT_EQ(WaitForSingleObject(t, 100), WAIT_TIMEOUT);
    EXPECT_EQ(ResumeThread(t), 1u);
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    CloseHandle(t);
    CloseHandle(gate);
}

TEST(Sync, TerminateThreadReleasesItsWaitersWithTheGivenCode) {
    HANDLE gate = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE t = CreateThread(nullptr, 0, &WaitOnEvent, gate, 0, nullptr);
    ASSERT_TRUE(TerminateThread(t, 1));
    // The handle must be signalled as soon as TerminateThread returns, although the gate is still
    // closed, hence the time-out of 0.
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 1u);
    SetEvent(gate);  // lets the thread itself finish; its own exit code does not replace the given one
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, 1u);
    CloseHandle(t);
    CloseHandle(gate);
}

TEST(Sync, MutexesAreRecursiveOwnedAndAbandonedWithTheirThread) {
    // The creating thread owns the mutex from the start, and the wait below adds a second level.
    // That is why two releases succeed and a third fails.
    HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0) << "the owner may take it again";
    DWORD other = 0;
    std::thread([&] {
        // The attempt needs a second thread, since the owner would simply be let in again. Joining
        // at once keeps the steps in sequence.
        other = WaitForSingleObject(m, 0);
        SetLastError(0);
        EXPECT_FALSE(ReleaseMutex(m));
        EXPECT_EQ(GetLastError(), ERROR_NOT_OWNER);
    }).join();
    EXPECT_EQ(other, WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));

    // A thread that ends while owning the mutex abandons it; the next owner is told once.
    std::thread([&] { other = WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(other, WAIT_OBJECT_0);
    // The wait does grant ownership, despite its special result, so a release has to follow. The
    // next wait returns the ordinary code because the abandoned state has been reported.
    EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED_0);
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    ReleaseMutex(m);
    CloseHandle(m);
}

TEST(Sync, LockClassesSerialiseThreads) {
    CCriticalSection section;
    CMutex mutex;
    long counter = 0;
    LONG atomicCounter = 0;
    auto work = [&](CSyncObject* lock) {
        for (int i = 0; i < 5000; ++i) {
            CSingleLock guard(lock, TRUE);
            ASSERT_TRUE(guard.IsLocked());
            // A plain read and write, so two threads inside the lock at once could lose an update.
            // Three threads with 5000 rounds each must give exactly 15000.
            counter = counter + 1;
            InterlockedIncrement(&atomicCounter);
        }
    };
    for (CSyncObject* lock : {static_cast<CSyncObject*>(&section), static_cast<CSyncObject*>(&mutex)}) {
        counter = 0;
        atomicCounter = 0;
        std::thread a(work, lock), b(work, lock), c(work, lock);
        a.join();
        b.join();
        c.join();
        EXPECT_EQ(counter, 15000);
        EXPECT_EQ(atomicCounter, 15000);
    }

    // A timed lock gives up while another thread holds the lock.
    CSingleLock held(&section, TRUE);
    BOOL got = TRUE;
    // The attempt runs on another thread because a critical section lets its owner enter again, so
    // a try from this thread would succeed.
    std::thread([&] { got = section.Lock(30); }).join();
    EXPECT_FALSE(got);
    held.Unlock();
    EXPECT_FALSE(held.IsLocked());
    std::thread([&] {
        got = section.Lock(30);
        if (got) section.Unlock();
    }).join();
    EXPECT_TRUE(got);

    CEvent event;  // auto-reset, not signalled
    CSingleLock waiter(&event);
    EXPECT_FALSE(waiter.Lock(10));
    event.SetEvent();
    // Locking an event means waiting for it. The wait uses up the auto-reset signal, so the poll
    // that follows times out.
    EXPECT_TRUE(waiter.Lock(0));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);

    LONG v = 5;
    // The old value is returned whether or not the exchange happens. Comparing with 4 leaves the 5
    // in place; comparing with 5 stores the 9.
    EXPECT_EQ(InterlockedCompareExchange(&v, 9, 4), 5);
    EXPECT_EQ(v, 5);
    EXPECT_EQ(InterlockedCompareExchange(&v, 9, 5), 5);
    EXPECT_EQ(v, 9);
}

TEST(Sync, FormatMessageGivesTheSystemTextOfACode) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer,
    // hence the cast. The function allocates the text, and the caller must free it with LocalFree,
    // which returns null on success.
    DWORD n = FormatMessage(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                            nullptr, ERROR_ACCESS_DENIED, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                            reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, n), "Access is denied.\r\n");
    EXPECT_EQ(LocalFree(text), nullptr);

    char small[8];
    // The text has 19 characters and a terminator, so 8 bytes cannot hold it. The call must report
    // failure rather than return a shortened text.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, sizeof small, nullptr), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    char buffer[64];
    ASSERT_GT(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 4242, 0, buffer, sizeof buffer, nullptr), 0u);
    EXPECT_STREQ(buffer, "System error 4242.\r\n") << "an unknown code still gets a text";
}
