// Hand-overs between threads through the toolkit's event queue, told to the thread sanitizer.
// The toolkit's libraries are not instrumented, so the sanitizer cannot see that everything a
// thread did before it posted an event happens before that event's delivery; these calls say it.
// Outside a thread-sanitizer build they are empty.
#pragma once

#if defined(__SANITIZE_THREAD__)
#define SUITE_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SUITE_TSAN 1
#endif
#endif

#ifdef SUITE_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

#include <functional>

namespace platform::ui {

// Runs `call` on the user-interface thread's next turn of its event loop (false: no event loop).
// Everything the caller did before, including making `call`, happens before it runs.
bool PostToUiThread(std::function<void()> call);

#ifdef SUITE_TSAN
inline char g_queueSync;
// Before an event is queued (any thread).
inline void QueueRelease() { __tsan_release(&g_queueSync); }
// Before an event is delivered.
inline void QueueAcquire() { __tsan_acquire(&g_queueSync); }
#else
inline void QueueRelease() {}
inline void QueueAcquire() {}
#endif

}  // namespace platform::ui
