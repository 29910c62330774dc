// Test helpers for the receiver port and the sockets: an owner window that records what is posted
// to it, a pseudo-terminal registered as a COM port of a temporary program folder with a fake
// receiver on its other side, and frame builders written from the wire formats.
#pragma once

#include "PlatformUi.h"
#include "SerialPort.h"
#include "TestHarness.h"
#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace porttest {

using Clock = std::chrono::steady_clock;

// A window that records the messages of the port and the sockets (1000 to 3999) posted to it.
class CRecorderWnd : public CWnd {
public:
    struct Msg {
        UINT message;
        WPARAM w;
        LPARAM l;
    };
    BOOL CreateHidden();
    std::vector<Msg> messages;
    // Runs for every recorded message, after it is recorded (the owner's handler).
    std::function<void(const Msg&)> onMessage;

    size_t Count(UINT message) const;
    size_t Count(UINT message, WPARAM w) const;
    WPARAM SumW(UINT message) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// One packet of a port's write queue, taken out of it.
struct Packet {
    std::string bytes;
    int pause;
    DWORD group;
};
// Empties the queue of a port whose monitor thread is not running and returns what it held.
std::vector<Packet> TakeQueue(CSerialPort& port);
std::string Joined(const std::vector<Packet>& packets);

// The other end of a pseudo-terminal whose slave is COM port `comNumber` of a temporary program
// folder. A reader thread collects everything the port sends, with arrival times; an optional
// responder sees each complete line ending in CR LF and may answer it.
class FakeReceiver {
public:
    explicit FakeReceiver(int comNumber = 7);
    ~FakeReceiver();
    FakeReceiver(const FakeReceiver&) = delete;
    FakeReceiver& operator=(const FakeReceiver&) = delete;

    bool ok() const { return m_master >= 0; }
    void Write(const std::string& bytes);
    std::string Received();
    // Waits until `count` bytes have arrived (or the time runs out).
    bool WaitFor(size_t count, int timeoutMs = 5000);
    // Waits until the bytes received contain text.
    bool WaitForText(const std::string& text, int timeoutMs = 5000);
    // When the byte at this offset arrived.
    Clock::time_point TimeOf(size_t offset);
    void Clear();
    // Answers every text line starting with a letter with "<OK " + the line + CR LF.
    void AnswerLinesWithOk() { m_answerLines = true; }
    // Stops reading: what the port sends stays in the terminal's buffer.
    void StopReading() { m_reading = false; }
    // The far end goes away, as a receiver that is unplugged.
    void CloseMaster();
    // Plugged in again: a new pseudo-terminal behind the same COM port number.
    bool Replug();
    // Keeps writing chunk to the port from a thread of its own, never blocking on a full line.
    void StartFlood(const std::string& chunk);
    void StopFlood();
    size_t Flooded() const { return m_flooded; }

private:
    bool OpenTerminal();
    void ReadLoop();

    testing_support::TempDir m_dir;
    int m_com;
    std::atomic<int> m_master {-1};  // read by the reader and flood threads while a test unplugs
    std::thread m_thread;
    std::atomic<bool> m_run {true};
    std::atomic<bool> m_reading {true};
    std::atomic<bool> m_answerLines {false};
    std::mutex m_lock;
    std::string m_received;
    std::vector<std::pair<size_t, Clock::time_point>> m_chunks;  // start offset, arrival
    size_t m_lineStart = 0;
    std::thread m_flood;
    std::atomic<bool> m_flooding {false};
    std::atomic<size_t> m_flooded {0};
};

// The maker's "$$" frame, from its wire layout.
std::string Tarvel(const std::string& letters, BYTE target, const std::string& payload);
// The same carried through an OEM4 receiver's second port.
std::string SendHex(const std::string& frame);
// text + "*hh\r\n" with the XOR of the characters after the first.
std::string Checked(const std::string& text);
std::string Hex(const std::string& bytes);
// "02 00 06" -> the three bytes.
std::string FromHex(const char* hex);

}  // namespace porttest
