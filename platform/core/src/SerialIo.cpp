// The driver side of a serial port: a reader thread per port moves the device's bytes into the
// input queue, records comm events and completes pending operations, as the platform's driver
// does.
#include "SerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

using namespace platform::serial;
using platform::kernel::Event;

namespace {
// The modem events PollModem can report. With none of them in the mask, Run sets no periodic
// wake-up and the thread can sleep until something else happens.
constexpr DWORD kModemEvents = EV_CTS | EV_DSR | EV_RLSD | EV_RING;
constexpr auto kModemPoll = std::chrono::milliseconds(50);
// Bounds that Setup puts on a requested queue size: a request for 1000 bytes gives 16384, one for
// 10 MiB gives 4 MiB.
constexpr size_t kMinInQueue = 16384;
constexpr size_t kMaxInQueue = 4u << 20;

// Gives null when the record names no event, so callers test the result. A handle value of 0x105
// is looked up as 0x104.
std::shared_ptr<Event> EventOf(const OVERLAPPED* ov) {
    if (!ov->hEvent) return nullptr;
    // The low bit of the event handle is a flag of the platform, not part of the handle.
    auto value = reinterpret_cast<std::uintptr_t>(ov->hEvent) & ~std::uintptr_t{1};
    return platform::kernel::LookupAs<Event>(reinterpret_cast<HANDLE>(value));
}

// True once Internal no longer holds STATUS_PENDING. Start and Complete both change it with m_lock
// held, so under that lock the answer can't change between the test and its use.
bool Done(const OVERLAPPED* ov) { return HasOverlappedIoCompleted(ov); }

// Every request on a valid handle clears the event of its OVERLAPPED record first, also one
// that then fails at once: the event then stays clear, so a caller waiting on it is not woken by
// the failed request (the suite's monitor loops rely on this when a second WaitCommEvent is
// refused while one is pending).
void ClearEventOf(const OVERLAPPED* ov) {
    if (!ov) return;
    if (auto event = EventOf(ov)) platform::kernel::Signal([&] { event->SetLocked(false); });
}

// Translates the kernel's line bits into the platform's status bits. The result is also what
// m_modem stores, so two snapshots can be compared with a plain XOR.
DWORD ModemBits(int lines) {
    DWORD s = 0;
    if (lines & TIOCM_CTS) s |= MS_CTS_ON;
    if (lines & TIOCM_DSR) s |= MS_DSR_ON;
    if (lines & TIOCM_RNG) s |= MS_RING_ON;
    if (lines & TIOCM_CAR) s |= MS_RLSD_ON;
    return s;
}

DWORD DeviceError(int err) {
    return err == EIO ? ERROR_GEN_FAILURE : platform::ErrorFromErrno(err);
}

// The ports on which the calling thread left an operation pending, so that its end can cancel
// them. Weak references: a port closed and destroyed meanwhile is skipped, and one still alive is
// kept alive while its operations are cancelled.
thread_local std::vector<std::weak_ptr<CommPort>> t_ioPorts;

// Takes each port's m_lock through CancelThread, so it must not run while the calling thread holds
// one. The list is swapped out first; a second run, from the hook and then from the thread-local
// destructor, finds it empty and does nothing.
void CancelThreadIo() {
    if (t_ioPorts.empty()) return;
    std::vector<std::weak_ptr<CommPort>> ports;
    ports.swap(t_ioPorts);
    DWORD me = GetCurrentThreadId();
    for (const auto& weak : ports)
        if (auto port = weak.lock()) port->CancelThread(me);
}

// Threads not started by CreateThread cancel at their end through this.
struct IoThreadEnd {
    ~IoThreadEnd() { CancelThreadIo(); }
};
// Keep this below t_ioPorts: thread locals are destroyed in reverse order, so the list still
// exists when this destructor walks it.
thread_local IoThreadEnd t_ioThreadEnd;

// Called when an operation stays pending, so that the thread's end can find the port. A port is
// listed once however many operations the thread starts on it.
void NoteStartedIo(const std::shared_ptr<CommPort>& port) {
    (void)&t_ioThreadEnd;  // makes sure the thread's end runs its destructor
    // When neither pointer orders before the other, both share one control block and so mean the
    // same port. The comparison also works on expired entries, without locking them.
    for (const auto& weak : t_ioPorts)
        if (!weak.owner_before(port) && !port.owner_before(weak)) return;
    // Ports closed since leave expired entries; drop them so the list stays short.
    std::erase_if(t_ioPorts, [](const std::weak_ptr<CommPort>& w) { return w.expired(); });
    t_ioPorts.push_back(port);
}
}  // namespace

// The port owns both descriptors from here on; Close releases them.
CommPort::CommPort(int fd, int wakeFd) : m_fd(fd), m_wakeFd(wakeFd) {}

CommPort::~CommPort() { Close(); }

// Returns null with the reason in error, or a port whose reader thread is running. The thread
// starts last because it uses the settings and modem state filled in before it.
std::shared_ptr<CommPort> CommPort::Open(const std::string& path, DWORD& error) {
    // O_NONBLOCK matters beyond the open itself: the reads and writes on this descriptor are made
    // with m_lock held, and a blocking one would stall every other call on the port. O_NOCTTY
    // keeps the device from becoming the process's controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = ErrorFromErrno(errno);
        return nullptr;
    }
    if (!::isatty(fd)) {
        ::close(fd);
        error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    // Ports are exclusive, as on the platform; the lock also holds between processes.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        error = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    // The eventfd gives poll a second descriptor to watch, so other threads can interrupt the
    // reader's sleep.
    int wake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wake < 0) {
        // errno is read before close, which may overwrite it.
        error = ErrorFromErrno(errno);
        ::close(fd);
        return nullptr;
    }
    // The private constructor rules out make_shared. From this line an early return needs no close
    // calls, since dropping the port runs its destructor.
    std::shared_ptr<CommPort> port(new CommPort(fd, wake));
    DcbFromDevice(fd, port->m_dcb);
    if (DWORD e = ApplyLineSettings(fd, port->m_dcb)) {
        error = e;
        return nullptr;
    }
    int lines = 0;
    // Devices without modem lines, such as pseudo-terminals, fail this request and are then never
    // polled for line changes. The first snapshot is the base against which later changes are
    // measured.
    port->m_modemLines = ::ioctl(fd, TIOCMGET, &lines) == 0;
    port->m_modem = port->m_modemLines ? ModemBits(lines) : 0;
    platform::kernel::SetThreadEndHook(&CancelThreadIo);
    // The thread gets a raw pointer on purpose: a shared one would keep the port alive as long as
    // its own thread runs. Close joins the thread before the members go away.
    port->m_reader = std::thread([p = port.get()] { p->Run(); });
    return port;
}

// Works in three steps: abort what is pending under the lock, wake and join the reader without it,
// then close the descriptors. Run needs m_lock to leave its loop, so joining while holding it
// would deadlock. A later repeat finds nothing left to do.
void CommPort::Close() {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_closing) {
            m_closing = true;
            AbortReads(ERROR_OPERATION_ABORTED);
            AbortWrites(ERROR_OPERATION_ABORTED);
            AbortWait(ERROR_OPERATION_ABORTED);
        }
    }
    Wake();
    // A thread can't join itself, hence the id test. The descriptors are closed after the join so
    // that the reader doesn't poll a number already reused by another open.
    if (m_reader.joinable() && m_reader.get_id() != std::this_thread::get_id()) m_reader.join();
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_fd >= 0) ::close(m_fd);  // also releases the exclusive lock
    if (m_wakeFd >= 0) ::close(m_wakeFd);
    m_fd = m_wakeFd = -1;
}

// Writes add up in the eventfd counter, so several wakes before the reader runs collapse into one.
// The result can be ignored: a full counter already makes the descriptor readable.
void CommPort::Wake() {
    if (m_wakeFd < 0) return;
    std::uint64_t one = 1;
    ssize_t r = ::write(m_wakeFd, &one, sizeof one);
    (void)r;
}

// ---- Completion (under m_lock) ----

void CommPort::Start(OVERLAPPED* ov) {
    auto event = EventOf(ov);
    // Lock order is m_lock first, then WaitLock. Status, event and m_signalled change together
    // under WaitLock, so a waiter doesn't see a record half reset.
    std::lock_guard<std::mutex> lock(platform::kernel::WaitLock());
    ov->InternalHigh = 0;
    __atomic_store_n(&ov->Internal, STATUS_PENDING, __ATOMIC_RELEASE);
    if (event) event->SetLocked(false);
    m_signalled = false;
}

// Ends an operation: error goes to Internal, the byte count to InternalHigh. Once this has run the
// owner may reuse or free the record, so callers only drop their queue entry afterwards and don't
// touch ov again.
void CommPort::Complete(OVERLAPPED* ov, DWORD error, DWORD bytes) {
    auto event = EventOf(ov);
    platform::kernel::Signal([&] {
        ov->InternalHigh = bytes;
        // Stored after the byte count and with release order: a thread that polls Internal with an
        // acquiring load and sees the end also sees the final count.
        __atomic_store_n(&ov->Internal, static_cast<ULONG_PTR>(error), __ATOMIC_RELEASE);
        if (event) event->SetLocked(true);
        m_signalled = true;
    });
}

// Events outside the mask are dropped, not kept for a later mask. With a mask of EV_RXCHAR,
// EV_RXCHAR | EV_RXFLAG leaves just EV_RXCHAR. The rest gathers in m_occurred until a wait
// collects it.
void CommPort::Record(DWORD events) {
    m_occurred |= events & m_mask;
    CompleteWaitIfDue();
}

// The caller's mask is filled before Complete, which lets the waiter go on and read it. Clearing
// m_occurred means the next wait needs a new event.
void CommPort::CompleteWaitIfDue() {
    if (!m_wait || !(m_occurred & m_mask)) return;
    *m_wait->mask = m_occurred & m_mask;
    m_occurred = 0;
    Complete(m_wait->ov, ERROR_SUCCESS, 0);
    m_wait.reset();
}

// Starts the clock of the first read in the queue. Reads behind it have no deadline yet, so time
// spent queuing doesn't count against them. The total is fixed here; a later SetTimeouts doesn't
// move it.
void CommPort::ActivateFrontRead(Clock::time_point now) {
    ReadOp& r = m_reads.front();
    if (r.active) return;
    r.active = true;
    const COMMTIMEOUTS& t = m_timeouts;
    if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == 0 && t.ReadTotalTimeoutConstant == 0) {
        r.total = now;  // return at once with what is queued
    } else if (t.ReadIntervalTimeout == MAXDWORD && t.ReadTotalTimeoutMultiplier == MAXDWORD &&
               t.ReadTotalTimeoutConstant != 0 && t.ReadTotalTimeoutConstant != MAXDWORD) {
        r.anyByte = true;
        r.total = now + std::chrono::milliseconds(t.ReadTotalTimeoutConstant);
    } else {
        // Computed in 64 bits because the product can exceed a DWORD. A multiplier of 10, a size
        // of 100 and a constant of 500 give 1500 ms. A sum of zero leaves the deadline at max,
        // meaning no total limit.
        std::uint64_t total = std::uint64_t{t.ReadTotalTimeoutMultiplier} * r.size + t.ReadTotalTimeoutConstant;
        if (total) r.total = now + std::chrono::milliseconds(total);
    }
}

// Hands queued bytes to reads in the order they were started. With 10 bytes queued and reads of 4
// and 8, the first completes with 4, the second holds 6 and stays pending for 2 more.
void CommPort::ServeReads() {
    auto now = Clock::now();
    const DWORD interval = m_timeouts.ReadIntervalTimeout;
    while (!m_reads.empty()) {
        ReadOp& r = m_reads.front();
        ActivateFrontRead(now);
        size_t take = std::min<size_t>(r.size - r.done, Queued());
        if (take) {
            std::memcpy(r.buffer + r.done, m_in.data() + m_inHead, take);
            m_inHead += take;
            r.done += static_cast<DWORD>(take);
            // The interval clock restarts whenever bytes arrive and isn't running before the first
            // one, so a silent line can't trip it.
            if (interval != 0 && interval != MAXDWORD) r.interval = now + std::chrono::milliseconds(interval);
        }
        // A read of size zero finishes at once, as done equals size. After a hang-up no read stays
        // pending.
        bool finished = r.done == r.size || (r.anyByte && r.done > 0) || r.total <= now || m_hangup;
        if (!finished) break;
        // A hang-up is an error just for a read that holds nothing and still had time left. One
        // that already has 3 bytes succeeds with those 3.
        DWORD error = (m_hangup && r.done == 0 && r.size > 0 && r.total > now) ? ERROR_GEN_FAILURE : ERROR_SUCCESS;
        Complete(r.ov, error, r.done);
        m_reads.pop_front();
    }
    // Taken bytes stay in front of m_inHead, which makes taking cheap. They are dropped when the
    // queue is empty or more than 64 KiB have piled up, so the remainder isn't moved for each
    // small read.
    if (m_inHead == m_in.size()) {
        m_in.clear();
        m_inHead = 0;
    } else if (m_inHead > 65536) {
        m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(m_inHead));
        m_inHead = 0;
    }
    Unpark();
}

// A parked reader sleeps without watching for input, so making room isn't enough: it has to be
// woken to build a new poll set.
void CommPort::Unpark() {
    if (m_inputParked && Queued() < m_inCap) {
        m_inputParked = false;
        Wake();
    }
}

// Pushes writes to the device in order until it takes no more. Write calls it for a first attempt
// and Run calls it on POLLOUT; w.done lets either continue where the other stopped.
void CommPort::WriteSome() {
    while (!m_writes.empty()) {
        WriteOp& w = m_writes.front();
        DWORD error = ERROR_SUCCESS;
        while (w.done < w.data.size()) {
            ssize_t n = ::write(m_fd, w.data.data() + w.done, w.data.size() - w.done);
            if (n > 0) {
                w.done += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return;  // the reader thread goes on when the device takes more
            } else {
                // A failed write completes with the bytes sent before the error, and the loop goes
                // on with the next one.
                error = DeviceError(errno);
                break;
            }
        }
        Complete(w.ov, error, static_cast<DWORD>(w.done));
        m_writes.pop_front();
        // Recorded when the last write has been handed to the driver, which may still hold bytes
        // to transmit.
        if (m_writes.empty() && error == ERROR_SUCCESS) Record(EV_TXEMPTY);
    }
}

// Removing an expired read brings the next one to the front, and ServeReads then starts its clock.
void CommPort::CheckTimeouts(Clock::time_point now) {
    while (!m_reads.empty() && m_reads.front().active &&
           (m_reads.front().total <= now || m_reads.front().interval <= now)) {
        // A read that runs out of time succeeds with the bytes it holds.
        Complete(m_reads.front().ov, ERROR_SUCCESS, m_reads.front().done);
        m_reads.pop_front();
        ServeReads();
    }
    // A write's deadline runs from the Write call, not from its turn in the queue.
    while (!m_writes.empty() && m_writes.front().deadline <= now) {
        Complete(m_writes.front().ov, ERROR_SUCCESS, static_cast<DWORD>(m_writes.front().done));
        m_writes.pop_front();
        WriteSome();
    }
}

void CommPort::PollModem() {
    if (!m_modemLines || !(m_mask & kModemEvents) || m_fd < 0) return;
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) != 0) return;
    // XOR leaves the lines that differ from the last snapshot: CTS going from off to on, or back,
    // leaves MS_CTS_ON and reports EV_CTS.
    DWORD now = ModemBits(lines), changed = now ^ m_modem;
    m_modem = now;
    DWORD events = 0;
    if (changed & MS_CTS_ON) events |= EV_CTS;
    if (changed & MS_DSR_ON) events |= EV_DSR;
    if (changed & MS_RLSD_ON) events |= EV_RLSD;
    // Ring is reported when it starts, not when it stops; the other lines report both edges.
    if ((changed & MS_RING_ON) && (now & MS_RING_ON)) events |= EV_RING;
    if (events) Record(events);
}

// The order matters. m_hangup must be set before ServeReads, which then finishes the queued reads
// with what input is left. EV_ERR is recorded before AbortWait, so a wait that asked for it
// completes with the event instead of failing.
void CommPort::HangUp() {
    if (m_hangup) return;
    m_hangup = true;
    Record(EV_ERR);
    ServeReads();
    AbortWrites(ERROR_GEN_FAILURE);
    AbortWait(ERROR_GEN_FAILURE);
}

// Each read reports the bytes already copied into its buffer along with the error.
void CommPort::AbortReads(DWORD error) {
    for (ReadOp& r : m_reads) Complete(r.ov, error, r.done);
    m_reads.clear();
}

void CommPort::AbortWrites(DWORD error) {
    for (WriteOp& w : m_writes) Complete(w.ov, error, static_cast<DWORD>(w.done));
    m_writes.clear();
}

// A wait that fails reports no events: its mask is left as it is (it may live on the stack of a
// thread that has ended).
void CommPort::AbortWait(DWORD error) {
    if (!m_wait) return;
    Complete(m_wait->ov, error, 0);
    m_wait.reset();
}

// ---- The reader thread ----

void CommPort::Run() {
    std::vector<BYTE> chunk(4096);
    std::unique_lock<std::mutex> lock(m_lock);
    // m_lock is held throughout the loop except during poll. The poll set is rebuilt on each pass,
    // which is why other threads call Wake after changing what it depends on.
    while (!m_closing) {
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_fd, 0, 0}};
        // With a full queue POLLIN is left out; otherwise poll would return at once over and over
        // for input that can't be stored.
        m_inputParked = Queued() >= m_inCap;
        if (!m_inputParked) fds[1].events |= POLLIN;
        if (!m_writes.empty()) fds[1].events |= POLLOUT;
        auto now = Clock::now();
        long long timeout = -1;
        // Keeps the earliest deadline as the poll timeout. The cast cuts off fractions, so 1 is
        // added: 4.7 ms left becomes 5, and poll doesn't return just short of the deadline. With
        // no deadline at all the timeout stays -1, an endless wait.
        auto consider = [&](Clock::time_point t) {
            if (t == Clock::time_point::max()) return;
            long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - now).count() + 1;
            ms = std::max(ms, 0LL);
            if (timeout < 0 || ms < timeout) timeout = ms;
        };
        if (!m_reads.empty()) {
            consider(m_reads.front().total);
            consider(m_reads.front().interval);
        }
        if (!m_writes.empty()) consider(m_writes.front().deadline);
        if (m_modemLines && (m_mask & kModemEvents)) consider(now + kModemPoll);
        // A device that hung up is no longer watched, since poll would report POLLHUP on it
        // immediately each time.
        nfds_t count = m_hangup ? 1 : 2;
        lock.unlock();
        // A timeout cut to INT_MAX does no harm: the loop works out the rest on its next pass.
        int ready = ::poll(fds, count, static_cast<int>(std::min<long long>(timeout, INT_MAX)));
        lock.lock();
        if (m_closing) break;
        // Reading resets the counter; left alone, it would make every following poll return at
        // once.
        if (ready > 0 && fds[0].revents) {
            std::uint64_t v;
            ssize_t r = ::read(m_wakeFd, &v, sizeof v);
            (void)r;
        }
        short events = count > 1 && ready > 0 ? fds[1].revents : 0;
        if (events & POLLIN) {
            // Worked out again because Purge, Setup or a read may have changed the queue during
            // poll. With a limit of 16384 and 16000 bytes queued, at most 384 are read.
            size_t room = m_inCap > Queued() ? m_inCap - Queued() : 0;
            // Without room nothing is read and got is -1 by hand; the room test below then keeps
            // an old errno from passing for a hang-up.
            ssize_t got = room ? ::read(m_fd, chunk.data(), std::min(room, chunk.size())) : -1;
            if (got > 0) {
                m_in.insert(m_in.end(), chunk.begin(), chunk.begin() + got);
                DWORD occurred = EV_RXCHAR;
                if (std::memchr(chunk.data(), static_cast<unsigned char>(m_dcb.EvtChar), static_cast<size_t>(got)))
                    occurred |= EV_RXFLAG;
                // Pending reads are served before the event is recorded. A wait can therefore
                // report EV_RXCHAR for bytes that a read has already taken.
                ServeReads();
                Record(occurred);
            } else if (room && (got == 0 || (errno != EAGAIN && errno != EINTR))) {
                HangUp();  // the device went away (a closed pseudo-terminal reads EIO)
            }
        } else if (events & (POLLHUP | POLLERR | POLLNVAL)) {
            // Reached when there is no POLLIN, so input reported together with the hang-up is read
            // first.
            HangUp();
        }
        if (events & POLLOUT) WriteSome();
        CheckTimeouts(Clock::now());
        PollModem();
    }
}

// ---- Operations ----

DWORD CommPort::Synchronous(DWORD error, OVERLAPPED& ov, std::unique_lock<std::mutex>& lock, DWORD* bytes) {
    // Turns a pending operation into a blocking call. m_lock must be released first, because the
    // reader thread needs it to complete the operation. A completion that slips in before the wait
    // begins is caught by the predicate.
    if (error != ERROR_IO_PENDING) return error;
    lock.unlock();
    std::unique_lock<std::mutex> wait(platform::kernel::WaitLock());
    platform::kernel::WaitCondition().wait(wait, [&] { return Done(&ov); });
    if (bytes) *bytes = static_cast<DWORD>(ov.InternalHigh);
    return static_cast<DWORD>(ov.Internal);
}

DWORD CommPort::Read(void* buffer, DWORD size, DWORD* read, OVERLAPPED* ov) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    ClearEventOf(ov);
    // Bytes received before the hang-up can still be read; the error comes once they are gone.
    if (m_hangup && Queued() == 0 && size > 0) return ERROR_GEN_FAILURE;
    // Stands in for a missing OVERLAPPED. It may live on this stack because Synchronous doesn't
    // return before the operation has ended.
    OVERLAPPED own{};
    OVERLAPPED* op = ov ? ov : &own;
    Start(op);
    ReadOp r{};
    r.thread = GetCurrentThreadId();
    r.ov = op;
    r.buffer = static_cast<BYTE*>(buffer);
    r.size = size;
    m_reads.push_back(r);
    // May complete the read on the spot. Since it was added at the back, it gets bytes after the
    // reads before it are satisfied.
    ServeReads();
    DWORD result = ERROR_IO_PENDING;
    if (Done(op)) {
        if (read) *read = static_cast<DWORD>(op->InternalHigh);
        result = static_cast<DWORD>(op->Internal);
    } else {
        NoteStartedIo(shared_from_this());
        Wake();  // the reader thread keeps the new deadlines
    }
    return ov ? result : Synchronous(result, own, lock, read);
}

DWORD CommPort::Write(const void* buffer, DWORD size, DWORD* written, OVERLAPPED* ov) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    ClearEventOf(ov);
    if (m_hangup) return ERROR_GEN_FAILURE;
    OVERLAPPED own{};
    OVERLAPPED* op = ov ? ov : &own;
    Start(op);
    WriteOp w{};
    w.thread = GetCurrentThreadId();
    w.ov = op;
    const BYTE* bytes = static_cast<const BYTE*>(buffer);
    // The data is copied, so the caller's buffer isn't needed after this call returns, even if the
    // write is pending.
    w.data.assign(bytes, bytes + size);
    // A multiplier of 2, a size of 50 and a constant of 100 give 200 ms; a sum of zero means no
    // deadline.
    std::uint64_t total = std::uint64_t{m_timeouts.WriteTotalTimeoutMultiplier} * size + m_timeouts.WriteTotalTimeoutConstant;
    if (total) w.deadline = Clock::now() + std::chrono::milliseconds(total);
    m_writes.push_back(std::move(w));
    // If other writes are queued, the device is already full and the reader thread will reach this
    // one in turn.
    if (m_writes.size() == 1) WriteSome();
    DWORD result = ERROR_IO_PENDING;
    if (Done(op)) {
        if (written) *written = static_cast<DWORD>(op->InternalHigh);
        result = static_cast<DWORD>(op->Internal);
    } else {
        NoteStartedIo(shared_from_this());
        // The reader may be asleep without POLLOUT in its poll set, or with a later deadline.
        Wake();
    }
    return ov ? result : Synchronous(result, own, lock, written);
}

DWORD CommPort::WaitEvent(DWORD* mask, OVERLAPPED* ov) {
    std::unique_lock<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    ClearEventOf(ov);
    // One wait at a time, and with an empty mask a wait could never be met.
    if (m_wait || m_mask == 0) return ERROR_INVALID_PARAMETER;
    if (m_hangup && !(m_occurred & m_mask)) return ERROR_GEN_FAILURE;
    OVERLAPPED own{};
    OVERLAPPED* op = ov ? ov : &own;
    Start(op);
    m_wait = std::make_unique<WaitOp>(WaitOp{op, mask, GetCurrentThreadId()});
    // Events recorded since the last wait satisfy this one at once.
    CompleteWaitIfDue();
    DWORD result = Done(op) ? static_cast<DWORD>(op->Internal) : ERROR_IO_PENDING;
    // No Wake is needed: a wait has no deadline, and the modem polling depends on the mask, for
    // which SetMask wakes the reader.
    if (result == ERROR_IO_PENDING) NoteStartedIo(shared_from_this());
    return ov ? result : Synchronous(result, own, lock, nullptr);
}

// Discards events gathered under the old mask and ends a pending wait successfully with a mask of
// 0, which tells its caller that no event occurred.
DWORD CommPort::SetMask(DWORD mask) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    m_mask = mask;
    m_occurred = 0;
    if (m_wait) {
        *m_wait->mask = 0;
        Complete(m_wait->ov, ERROR_SUCCESS, 0);
        m_wait.reset();
    }
    int lines = 0;
    // A fresh snapshot, so line changes from before this call aren't reported under the new mask.
    if (m_modemLines && ::ioctl(m_fd, TIOCMGET, &lines) == 0) m_modem = ModemBits(lines);
    Wake();
    return ERROR_SUCCESS;
}

DWORD CommPort::GetMask(DWORD* mask) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    *mask = m_mask;
    return ERROR_SUCCESS;
}

DWORD CommPort::ClearError(DWORD* errors, COMSTAT* status) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    if (errors) *errors = m_errors;
    m_errors = 0;
    if (status) {
        *status = COMSTAT{};
        status->cbInQue = static_cast<DWORD>(Queued());
        size_t out = 0;
        // Counts what the driver hasn't accepted yet: a write of 100 with 60 done plus a waiting
        // one of 20 give 60.
        for (const WriteOp& w : m_writes) out += w.data.size() - w.done;
        status->cbOutQue = static_cast<DWORD>(out);
    }
    return ERROR_SUCCESS;
}

DWORD CommPort::Purge(DWORD flags) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    // Unknown flags are refused before anything is purged.
    if (flags & ~(PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR)) return ERROR_INVALID_PARAMETER;
    if (flags & PURGE_TXABORT) AbortWrites(ERROR_OPERATION_ABORTED);
    if (flags & PURGE_RXABORT) AbortReads(ERROR_OPERATION_ABORTED);
    if (flags & PURGE_TXCLEAR) ::tcflush(m_fd, TCOFLUSH);
    // Input sits in two places, this queue and the kernel's, and both are emptied. Pending reads
    // stay queued unless PURGE_RXABORT is given too.
    if (flags & PURGE_RXCLEAR) {
        m_in.clear();
        m_inHead = 0;
        ::tcflush(m_fd, TCIFLUSH);
        Unpark();
    }
    return ERROR_SUCCESS;
}

// Ends the operations of all threads, unlike CancelThread, and succeeds when nothing is pending.
DWORD CommPort::Cancel() {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    AbortReads(ERROR_OPERATION_ABORTED);
    AbortWrites(ERROR_OPERATION_ABORTED);
    AbortWait(ERROR_OPERATION_ABORTED);
    return ERROR_SUCCESS;
}

void CommPort::CancelThread(DWORD thread) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return;
    for (auto it = m_reads.begin(); it != m_reads.end();) {
        if (it->thread != thread) {
            ++it;
            continue;
        }
        Complete(it->ov, ERROR_OPERATION_ABORTED, it->done);
        it = m_reads.erase(it);
    }
    for (auto it = m_writes.begin(); it != m_writes.end();) {
        // A write already under way finishes; only waiting ones are dropped.
        if (it->thread != thread || (it == m_writes.begin() && it->done > 0)) {
            ++it;
            continue;
        }
        Complete(it->ov, ERROR_OPERATION_ABORTED, static_cast<DWORD>(it->done));
        it = m_writes.erase(it);
    }
    if (m_wait && m_wait->thread == thread) AbortWait(ERROR_OPERATION_ABORTED);
    // If the front read was removed, another thread's read may now be first and needs its clock
    // started and any queued bytes.
    ServeReads();
}

DWORD CommPort::GetState(DCB* dcb) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    *dcb = m_dcb;
    return ERROR_SUCCESS;
}

DWORD CommPort::SetState(const DCB* dcb) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    // The stored settings change only after the device accepted the new ones, so GetState keeps
    // reporting the old ones after a failure.
    if (DWORD e = ApplyLineSettings(m_fd, *dcb)) return e;
    m_dcb = *dcb;
    m_dcb.DCBlength = sizeof(DCB);
    return ERROR_SUCCESS;
}

DWORD CommPort::GetTimeouts(COMMTIMEOUTS* timeouts) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    *timeouts = m_timeouts;
    return ERROR_SUCCESS;
}

DWORD CommPort::SetTimeouts(const COMMTIMEOUTS* timeouts) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    // Writes already queued keep their deadlines and an active read keeps its total; its interval
    // uses the new value when the next bytes arrive.
    m_timeouts = *timeouts;
    return ERROR_SUCCESS;
}

DWORD CommPort::Setup(DWORD inQueue) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    // A smaller limit drops no queued bytes; the reader just stops taking input until the queue
    // falls below it.
    m_inCap = std::clamp<size_t>(inQueue, kMinInQueue, kMaxInQueue);
    Unpark();
    return ERROR_SUCCESS;
}

DWORD CommPort::Escape(DWORD function) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    int line = 0;
    unsigned long request = 0;
    switch (function) {
    // TIOCMBIS and TIOCMBIC change just the line named, so RTS and DTR can be set independently.
    case SETRTS: line = TIOCM_RTS; request = TIOCMBIS; break;
    case CLRRTS: line = TIOCM_RTS; request = TIOCMBIC; break;
    case SETDTR: line = TIOCM_DTR; request = TIOCMBIS; break;
    case CLRDTR: line = TIOCM_DTR; request = TIOCMBIC; break;
    case SETBREAK: return ::ioctl(m_fd, TIOCSBRK) == 0 ? ERROR_SUCCESS : DeviceError(errno);
    case CLRBREAK: return ::ioctl(m_fd, TIOCCBRK) == 0 ? ERROR_SUCCESS : DeviceError(errno);
    case SETXOFF: return ::tcflow(m_fd, TCOOFF) == 0 ? ERROR_SUCCESS : DeviceError(errno);
    case SETXON: return ::tcflow(m_fd, TCOON) == 0 ? ERROR_SUCCESS : DeviceError(errno);
    default: return ERROR_INVALID_PARAMETER;
    }
    if (::ioctl(m_fd, request, &line) == 0) return ERROR_SUCCESS;
    // A pseudo-terminal has no modem lines to set.
    return (errno == ENOTTY || errno == EINVAL) ? ERROR_SUCCESS : DeviceError(errno);
}

// Asks the device directly and leaves m_modem alone; updating it here would hide the change from
// PollModem. A device without modem lines reports 0.
DWORD CommPort::ModemStatus(DWORD* status) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_closing) return ERROR_INVALID_HANDLE;
    int lines = 0;
    *status = ::ioctl(m_fd, TIOCMGET, &lines) == 0 ? ModemBits(lines) : 0;
    return ERROR_SUCCESS;
}
