// Internal: one open serial port, the object behind a comm handle.
#pragma once

#include "KernelObjects.h"
#include "Serial.h"

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform::serial {

using Clock = std::chrono::steady_clock;

// Line settings on termios (Serial.cpp).
DWORD ApplyLineSettings(int fd, const DCB& dcb);
void DcbFromDevice(int fd, DCB& dcb);
// Baud rates outside the termios list (SerialBaud.cpp).
bool SetCustomBaud(int fd, DWORD rate);

// Every member function returns a platform error code: 0 when the operation completed at once,
// ERROR_IO_PENDING when it goes on, anything else when it failed.
class CommPort : public kernel::Object, public std::enable_shared_from_this<CommPort> {
public:
    static std::shared_ptr<CommPort> Open(const std::string& path, DWORD& error);
    ~CommPort() override;

    bool Waitable() const override { return true; }
    bool Signalled(DWORD) const override { return m_signalled; }
    void HandleClosed() override { Close(); }

    DWORD Read(void* buffer, DWORD size, DWORD* read, OVERLAPPED* ov);
    DWORD Write(const void* buffer, DWORD size, DWORD* written, OVERLAPPED* ov);
    DWORD WaitEvent(DWORD* mask, OVERLAPPED* ov);
    DWORD SetMask(DWORD mask);
    DWORD GetMask(DWORD* mask);
    DWORD ClearError(DWORD* errors, COMSTAT* status);
    DWORD Purge(DWORD flags);
    DWORD Cancel();
    DWORD GetState(DCB* dcb);
    DWORD SetState(const DCB* dcb);
    DWORD GetTimeouts(COMMTIMEOUTS* timeouts);
    DWORD SetTimeouts(const COMMTIMEOUTS* timeouts);
    DWORD Setup(DWORD inQueue);
    DWORD Escape(DWORD function);
    DWORD ModemStatus(DWORD* status);
    void Close();
    // Ends the pending operations that `thread` started, as the platform does when a thread ends.
    void CancelThread(DWORD thread);

private:
    struct ReadOp {
        OVERLAPPED* ov;
        DWORD thread;  // the thread that started it
        BYTE* buffer;
        DWORD size;
        DWORD done = 0;
        Clock::time_point total = Clock::time_point::max();
        Clock::time_point interval = Clock::time_point::max();
        bool anyByte = false;  // completes as soon as it holds a byte
        bool active = false;
    };
    struct WriteOp {
        OVERLAPPED* ov;
        DWORD thread;
        std::vector<BYTE> data;
        size_t done = 0;
        Clock::time_point deadline = Clock::time_point::max();
    };
    struct WaitOp {
        OVERLAPPED* ov;
        DWORD* mask;
        DWORD thread;
    };

    CommPort(int fd, int wakeFd);
    void Run();
    void Wake();
    // All of the following run under m_lock.
    void Start(OVERLAPPED* ov);
    void Complete(OVERLAPPED* ov, DWORD error, DWORD bytes);
    void Record(DWORD events);
    void CompleteWaitIfDue();
    void ActivateFrontRead(Clock::time_point now);
    void ServeReads();
    void WriteSome();
    void CheckTimeouts(Clock::time_point now);
    void PollModem();
    void HangUp();
    void AbortReads(DWORD error);
    void AbortWrites(DWORD error);
    void AbortWait(DWORD error);
    void Unpark();
    size_t Queued() const { return m_in.size() - m_inHead; }
    DWORD Synchronous(DWORD error, OVERLAPPED& ov, std::unique_lock<std::mutex>& lock, DWORD* bytes);

    std::mutex m_lock;
    int m_fd;
    int m_wakeFd;
    std::thread m_reader;
    bool m_closing = false;
    bool m_hangup = false;
    bool m_inputParked = false;  // the reader stopped taking input because the queue was full
    bool m_modemLines = false;
    DWORD m_modem = 0;
    DCB m_dcb{};
    COMMTIMEOUTS m_timeouts{};
    DWORD m_mask = 0;
    DWORD m_occurred = 0;
    DWORD m_errors = 0;
    size_t m_inCap = 16384;
    std::vector<BYTE> m_in;
    size_t m_inHead = 0;
    std::deque<ReadOp> m_reads;
    std::deque<WriteOp> m_writes;
    std::unique_ptr<WaitOp> m_wait;
    bool m_signalled = false;  // under WaitLock: the handle's own completion state
};

}  // namespace platform::serial
