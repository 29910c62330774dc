/*
 * Runs Windows-style threads as detached std::threads, with id, suspend count, exit code and
 * priority in a shared Thread object behind a handle. A new thread records its identity, waits
 * until it is not suspended, runs the routine and the end hook, then publishes its exit code. The
 * control functions only change that shared state: running code is not interrupted, and a
 * suspended thread pauses when it next waits on handles.
 */
#include "KernelObjects.h"

#include <atomic>
#include <system_error>
#include <thread>

using namespace platform::kernel;

namespace {
// Starts at 1 because 0 stands for "no id yet" here and for "no owner" in a mutex.
std::atomic<DWORD> g_nextThreadId{1};
std::atomic<ThreadEndHook> g_threadEndHook{nullptr};
thread_local DWORD t_threadId = 0;
thread_local Thread* t_self = nullptr;

constexpr DWORD kMaxSuspendCount = 127;
}  // namespace

DWORD GetCurrentThreadId() {
    // Threads not started by CreateThread get their id on first use.
    if (t_threadId == 0) t_threadId = g_nextThreadId.fetch_add(1);
    return t_threadId;
}

Thread* platform::kernel::CurrentThread() { return t_self; }

void platform::kernel::SetThreadEndHook(ThreadEndHook hook) { g_threadEndHook = hook; }

void platform::kernel::RunThreadEndHook() {
    // Loaded once, so the pointer tested is the one called even if the hook is replaced meanwhile.
    if (ThreadEndHook hook = g_threadEndHook.load()) hook();
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, size_t, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD creationFlags, DWORD* threadId) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto thread = std::make_shared<Thread>();
    thread->id = g_nextThreadId.fetch_add(1);
    thread->suspendCount = (creationFlags & CREATE_SUSPENDED) ? 1 : 0;
    HANDLE handle = Insert(thread);
    try {
        // The captured shared pointer keeps the Thread object alive after its handle is closed.
        std::thread([thread, start, parameter] {
            t_threadId = thread->id;
            t_self = thread.get();
            {
                std::unique_lock<std::mutex> lock(WaitLock());
                // ended is tested too, so that terminating a thread created suspended releases it
                // without running the routine.
                WaitCondition().wait(lock, [&] { return thread->suspendCount == 0 || thread->ended; });
                if (thread->ended) return;  // terminated before it ever ran
            }
            DWORD code = start(parameter);
            // Runs before ended is set, so the hook's work is done when the normal end becomes
            // visible.
            RunThreadEndHook();
            Signal([&] {
                // An exit code already set by TerminateThread is kept.
                if (!thread->ended) {
                    thread->ended = true;
                    thread->exitCode = code;
                }
            });
            t_self = nullptr;
        }).detach();
    } catch (const std::system_error&) {
        // std::thread throws when the system cannot start a thread; the handle was registered
        // beforehand and must be withdrawn.
        Remove(handle);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) *threadId = thread->id;
    return handle;
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode) {
    auto thread = LookupAs<Thread>(handle);
    if (!thread || !exitCode) {
        SetLastError(thread ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    *exitCode = thread->ended ? thread->exitCode : STILL_ACTIVE;
    return TRUE;
}

DWORD SuspendThread(HANDLE handle) {
    auto thread = LookupAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    // No waiter is notified, since a higher suspend count cannot complete a wait.
    std::lock_guard<std::mutex> lock(WaitLock());
    DWORD previous = thread->suspendCount;
    if (previous >= kMaxSuspendCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0xFFFFFFFF;
    }
    ++thread->suspendCount;
    return previous;
}

DWORD ResumeThread(HANDLE handle) {
    auto thread = LookupAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    DWORD previous = 0;
    Signal([&] {
        // Returns the count from before the call: two suspensions need two resumes, which return 2
        // and 1.
        previous = thread->suspendCount;
        if (thread->suspendCount > 0) --thread->suspendCount;
    });
    return previous;
}

BOOL TerminateThread(HANDLE handle, DWORD exitCode) {
    auto thread = LookupAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Signal([&] {
        if (!thread->ended) {
            thread->ended = true;
            thread->exitCode = exitCode;
        }
    });
    return TRUE;
}

BOOL SetThreadPriority(HANDLE handle, int priority) {
    auto thread = LookupAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    // Only stored for GetThreadPriority; the running thread's scheduling is not changed here.
    thread->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE handle) {
    auto thread = LookupAs<Thread>(handle);
    if (!thread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard<std::mutex> lock(WaitLock());
    return thread->priority;
}
