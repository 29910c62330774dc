/*
 * Provides Windows-style handles, waits, events, mutexes and critical sections on the standard C++
 * threading types, with the class wrappers over them. A handle is a number that one table maps to
 * a shared Object. A wait first turns its handles into shared pointers, then tests and acquires
 * the objects under the one WaitLock, sleeping until a change lets it succeed. The table's own
 * lock is released before WaitLock is taken. Critical sections use neither: each is a recursive
 * timed mutex built inside the caller's structure.
 */
#include "KernelObjects.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

using namespace platform::kernel;

namespace {

// Leaked on purpose: threads that outlive main() may still signal or wait during exit.
struct HandleTable {
    // Guards the map and next only; the state inside the objects belongs to WaitLock.
    std::mutex lock;
    std::map<std::uintptr_t, std::shared_ptr<Object>> objects;
    // Only ever increases, so a closed handle's value is not given to a later object and looking
    // it up finds nothing.
    std::uintptr_t next = 0x1000;
};
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

// A recursive mutex owned by thread id. Owner 0 means free, which works because thread ids start
// at 1.
class Mutex : public Object, public std::enable_shared_from_this<Mutex> {
public:
    bool Waitable() const override { return true; }
    bool Signalled(DWORD thread) const override { return owner == 0 || owner == thread; }
    bool Acquire(DWORD thread) override;

    // Under WaitLock.
    DWORD owner = 0;
    // How many releases the owner still owes; 0 while the mutex is free.
    DWORD count = 0;
    // Set when an owner ends without releasing, and cleared by the next Acquire, so exactly one
    // acquirer learns of it.
    bool abandoned = false;
};

// The mutexes a thread owns, so that its end can abandon them.
struct OwnedMutexes {
    // Weak, so that having owned a mutex does not keep it alive after its handle is closed.
    std::vector<std::weak_ptr<Mutex>> list;
    ~OwnedMutexes() {
        DWORD me = GetCurrentThreadId();
        bool any = false;
        {
            std::lock_guard<std::mutex> lock(WaitLock());
            for (auto& w : list) {
                // ReleaseMutex leaves entries in the list, so being listed proves nothing; only
                // the owner field tells whether this thread still holds the mutex.
                if (auto m = w.lock(); m && m->owner == me) {
                    m->owner = 0;
                    m->count = 0;
                    m->abandoned = true;
                    any = true;
                }
            }
        }
        if (any) WaitCondition().notify_all();
    }
};
thread_local OwnedMutexes t_owned;

// Needs WaitLock held and Signalled(thread) true, since it does not check for another owner.
// Returns whether the previous owner abandoned the mutex; taking it again recursively returns
// false.
bool Mutex::Acquire(DWORD thread) {
    if (owner == thread) {
        ++count;
        return false;
    }
    owner = thread;
    count = 1;
    bool wasAbandoned = abandoned;
    abandoned = false;
    // This is the calling thread's list, so Acquire must run on the thread that becomes the owner.
    auto& list = t_owned.list;
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }), list.end());
    // weak_from_this only works because CreateMutex makes the object with make_shared.
    list.push_back(weak_from_this());
    return wasAbandoned;
}

// Marks a section whose mutex has been constructed; DeleteCriticalSection destroys nothing without
// it.
constexpr ULONGLONG kSectionReady = 0x5345435449304E31ULL;

std::recursive_timed_mutex& SectionLock(LPCRITICAL_SECTION section) {
    // The mutex was created by placement new in raw storage, so launder is needed to reach it
    // through a pointer to that storage.
    return *std::launder(reinterpret_cast<std::recursive_timed_mutex*>(section->storage));
}
static_assert(sizeof(std::recursive_timed_mutex) <= sizeof(CRITICAL_SECTION::storage));
static_assert(alignof(std::recursive_timed_mutex) <= alignof(std::max_align_t));

}  // namespace

// ---- Handles ----

std::mutex& platform::kernel::WaitLock() {
    // Allocated and not destroyed, like the handle table, because OwnedMutexes may still lock it
    // while threads end during exit.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::condition_variable& platform::kernel::WaitCondition() {
    static std::condition_variable* cv = new std::condition_variable;
    return *cv;
}

HANDLE platform::kernel::Insert(std::shared_ptr<Object> object) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.lock);
    std::uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

// Returns a shared pointer, so the object outlives a CloseHandle on another thread while the
// caller works with it.
std::shared_ptr<Object> platform::kernel::Lookup(HANDLE handle) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

std::shared_ptr<Object> platform::kernel::Remove(HANDLE handle) {
    HandleTable& t = Table();
    std::lock_guard<std::mutex> lock(t.lock);
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    if (it == t.objects.end()) return nullptr;
    // Moved out so that the object's destructor, if this was the last reference, runs in the
    // caller after the table lock is released.
    std::shared_ptr<Object> object = std::move(it->second);
    t.objects.erase(it);
    return object;
}

BOOL CloseHandle(HANDLE handle) {
    // Taking the entry out first means that of two threads closing the same handle only one gets
    // the object and calls HandleClosed.
    std::shared_ptr<Object> object = Remove(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->HandleClosed();
    return TRUE;
}

// ---- Waits ----

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
    if (!handles || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::vector<std::shared_ptr<Object>> objects(count);
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = Lookup(handles[i]);
        if (!objects[i] || !objects[i]->Waitable()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // Waiting for all objects refuses the same object twice, comparing objects rather than
        // handle values; waiting for any allows it.
        if (waitAll)
            for (DWORD j = 0; j < i; ++j)
                if (objects[j] == objects[i]) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
    }
    const DWORD me = GetCurrentThreadId();
    Thread* self = CurrentThread();
    DWORD result = WAIT_TIMEOUT;
    // Runs under WaitLock and both tests and acquires, so no other thread can take an object
    // between the two.
    auto satisfied = [&] {
        // A suspended thread stays in its wait even if its objects are ready. self is null for
        // threads not started by CreateThread.
        if (self && self->suspendCount > 0) return false;
        if (!waitAll) {
            // The lowest ready index wins: with a busy mutex at 0 and set events at 1 and 2, the
            // result is WAIT_OBJECT_0 + 1 and event 2 is left untouched.
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->Signalled(me)) {
                    bool abandoned = objects[i]->Acquire(me);
                    result = (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
                    return true;
                }
            }
            return false;
        }
        // All objects are tested before the first is acquired, so a wait that cannot finish yet
        // holds none of them.
        for (DWORD i = 0; i < count; ++i)
            if (!objects[i]->Signalled(me)) return false;
        result = WAIT_OBJECT_0;
        // Acquire must stay on the left of &&, or the objects after an abandoned one would not be
        // acquired. The second test keeps the index of the first abandoned mutex.
        for (DWORD i = 0; i < count; ++i)
            if (objects[i]->Acquire(me) && result == WAIT_OBJECT_0) result = WAIT_ABANDONED_0 + i;
        return true;
    };
    std::unique_lock<std::mutex> lock(WaitLock());
    return WaitUntil(lock, milliseconds, satisfied) ? result : WAIT_TIMEOUT;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &handle, FALSE, milliseconds);
}

// ---- Events ----

HANDLE CreateEvent(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR) {
    // The attributes and the name have no effect; each call makes a new event.
    return Insert(std::make_shared<Event>(manualReset != FALSE, initialState != FALSE));
}

bool platform::kernel::SetEventState(HANDLE event, bool state) {
    auto e = LookupAs<Event>(event);
    if (!e) return false;
    Signal([&] { e->SetLocked(state); });
    return true;
}

BOOL SetEvent(HANDLE event) {
    if (SetEventState(event, true)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

BOOL ResetEvent(HANDLE event) {
    if (SetEventState(event, false)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

// ---- Mutexes ----

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR) {
    auto m = std::make_shared<Mutex>();
    if (initialOwner) {
        // The mutex is owned before Insert gives it a handle, so no other thread can get in first.
        std::lock_guard<std::mutex> lock(WaitLock());
        m->Acquire(GetCurrentThreadId());
    }
    return Insert(m);
}

BOOL ReleaseMutex(HANDLE mutex) {
    auto m = LookupAs<Mutex>(mutex);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    bool released = false;
    {
        std::lock_guard<std::mutex> lock(WaitLock());
        if (m->owner != GetCurrentThreadId()) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
        // Each acquisition needs its own release: a mutex taken three times becomes free at the
        // third call.
        if (--m->count == 0) {
            m->owner = 0;
            released = true;
        }
    }
    // Notified after WaitLock is released, so that woken threads do not at once block on it.
    if (released) WaitCondition().notify_all();
    return TRUE;
}

// ---- Critical sections ----

void InitializeCriticalSection(LPCRITICAL_SECTION section) {
    // Always set up: the section's memory may hold anything before its first initialisation.
    if (!section) return;
    new (section->storage) std::recursive_timed_mutex;
    section->initialized = kSectionReady;
}

void DeleteCriticalSection(LPCRITICAL_SECTION section) {
    // The marker makes a second delete do nothing.
    if (!section || section->initialized != kSectionReady) return;
    SectionLock(section).~recursive_timed_mutex();
    section->initialized = 0;
}

// Entering, trying and leaving do not check the marker, so the section must be initialised first.
void EnterCriticalSection(LPCRITICAL_SECTION section) { SectionLock(section).lock(); }

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section) { return SectionLock(section).try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(LPCRITICAL_SECTION section) { SectionLock(section).unlock(); }

// ---- The class library's classes ----

CSyncObject::CSyncObject(LPCSTR) {}

CSyncObject::~CSyncObject() {
    if (m_hObject) CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD timeout) {
    DWORD r = WaitForSingleObject(m_hObject, timeout);
    // An abandoned mutex counts as locked, because the wait has made this thread its owner.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED_0;
}

CCriticalSection::CCriticalSection() : m_sect{} { InitializeCriticalSection(&m_sect); }

CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock(DWORD timeout) {
    if (timeout == INFINITE) {
        EnterCriticalSection(&m_sect);
        return TRUE;
    }
    // Timed steps on the wall clock, whose timed lock the thread sanitizer follows (it misses the
    // steady clock's), against a steady deadline, so that setting the clock cannot stretch the wait.
    using namespace std::chrono;
    std::recursive_timed_mutex& lock = SectionLock(&m_sect);
    const auto deadline = steady_clock::now() + milliseconds(timeout);
    for (;;) {
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        // Also serves a timeout of 0, which becomes a single try without blocking.
        if (left <= milliseconds(0)) return lock.try_lock() ? TRUE : FALSE;
        // Waits in steps of at most 50 ms: a timeout of 120 on a held lock takes about 50, 50 and
        // 20, then the last try above.
        if (lock.try_lock_until(system_clock::now() + std::min(left, milliseconds(50)))) return TRUE;
    }
}

BOOL CCriticalSection::Unlock() {
    LeaveCriticalSection(&m_sect);
    return TRUE;
}

CMutex::CMutex(BOOL initiallyOwn, LPCSTR name, LPSECURITY_ATTRIBUTES attributes) : CSyncObject(name) {
    m_hObject = CreateMutex(attributes, initiallyOwn, name);
}

BOOL CMutex::Unlock() { return ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL initiallyOwn, BOOL manualReset, LPCSTR name, LPSECURITY_ATTRIBUTES attributes)
    : CSyncObject(name) {
    // initiallyOwn serves as the event's initial state, so TRUE creates it already set.
    m_hObject = CreateEvent(attributes, manualReset, initiallyOwn, name);
}

// The :: is needed because the member's own name hides the free function.
BOOL CEvent::SetEvent() { return ::SetEvent(m_hObject); }

BOOL CEvent::ResetEvent() { return ::ResetEvent(m_hObject); }

// The object is only borrowed and must outlive this lock, whose destructor may still unlock it.
CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock)
    : m_pObject(object), m_hObject(object ? object->m_hObject : nullptr) {
    if (initialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeout) {
    if (!m_pObject) return FALSE;
    m_bAcquired = m_pObject->Lock(timeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
    // If the object's Unlock fails, the lock still counts as held. The result tells whether it is
    // now free, so it is also TRUE when nothing had been acquired.
    if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG count, LONG* previousCount) {
    if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock(count, previousCount);
    return !m_bAcquired;
}
