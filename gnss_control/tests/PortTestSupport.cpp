/*
 * Puts a scripted receiver and a recording window around the port under test. A reader thread
 * appends what arrives at the pseudo-terminal's master side to one buffer under m_lock, and the
 * waiting and timing calls look at that buffer under the same lock. Stopping a thread means
 * clearing its flag and then joining it, which works because its polls time out. The frame
 * builders compute their checksums here, so tests can compare them with what the port really
 * sends.
 */
#include "PortTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace porttest {

BOOL CRecorderWnd::CreateHidden() {
    return CreateEx(0, nullptr, "recorder", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
}

// Recording doesn't consume a message: it still reaches the base class afterwards.
LRESULT CRecorderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= 1000 && message < 4000) {
        messages.push_back({message, wParam, lParam});
        if (onMessage) onMessage(messages.back());
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

size_t CRecorderWnd::Count(UINT message) const {
    size_t n = 0;
    for (const Msg& m : messages) n += m.message == message;
    return n;
}

size_t CRecorderWnd::Count(UINT message, WPARAM w) const {
    size_t n = 0;
    for (const Msg& m : messages) n += m.message == message && m.w == w;
    return n;
}

WPARAM CRecorderWnd::SumW(UINT message) const {
    WPARAM sum = 0;
    for (const Msg& m : messages)
        if (m.message == message) sum += m.w;
    return sum;
}

// Holds the port's lock from the first copy until the queue is emptied. Packets are copied by
// length, so zero bytes inside a frame survive.
std::vector<Packet> TakeQueue(CSerialPort& port) {
    std::vector<Packet> out;
    port.vLock();
    for (INT_PTR i = 0; i < port.m_WriteQueue.GetSize(); ++i) {
        auto* p = static_cast<CSerialWrite*>(port.m_WriteQueue[i]);
        out.push_back({std::string(reinterpret_cast<const char*>(p->m_pData), p->m_dwLength), p->m_nPause,
                       p->m_dwGroup});
    }
    port.m_WriteQueue.vRemoveAll();
    port.vUnlock();
    return out;
}

std::string Joined(const std::vector<Packet>& packets) {
    std::string all;
    for (const Packet& p : packets) all += p.bytes;
    return all;
}

// If the terminal can't be opened, no reader starts and m_master stays -1, which ok() reports.
FakeReceiver::FakeReceiver(int comNumber) : m_com(comNumber) {
    platform::SetProgramDir(m_dir.dir().c_str());
    if (OpenTerminal()) m_thread = std::thread([this] { ReadLoop(); });
}

bool FakeReceiver::OpenTerminal() {
    // O_NONBLOCK makes a full line return EAGAIN, on which Write depends, instead of hanging a
    // thread.
    int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (master < 0) return false;
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        ::close(master);
        return false;
    }
    const std::string slave = ::ptsname(master);
    testing_support::WriteBytes(m_dir.file("Platform.ini"),
                                "[Serial Devices]\r\nCOM" + std::to_string(m_com) + "=" + slave + "\r\n");
    // Set last, so ok() turns true only after the COM mapping has been written.
    m_master = master;
    return true;
}

// Both threads are joined before the old descriptor closes, because the new terminal may get the
// same number. On failure there is no reader and ok() is false.
bool FakeReceiver::Replug() {
    StopFlood();
    m_run = false;
    if (m_thread.joinable()) m_thread.join();
    CloseMaster();
    Clear();
    // Must be true before the thread starts, or ReadLoop would return at once.
    m_run = true;
    if (!OpenTerminal()) return false;
    m_thread = std::thread([this] { ReadLoop(); });
    return true;
}

// Joins come first: destroying a joinable std::thread ends the process.
FakeReceiver::~FakeReceiver() {
    StopFlood();
    m_run = false;
    if (m_thread.joinable()) m_thread.join();
    CloseMaster();
    platform::SetProgramDir(nullptr);
}

void FakeReceiver::StartFlood(const std::string& chunk) {
    StopFlood();
    m_flooding = true;
    // chunk is captured by value because the thread outlives this call.
    m_flood = std::thread([this, chunk] {
        while (m_flooding) {
            pollfd p {m_master, POLLOUT, 0};
            // After CloseMaster the descriptor is -1, which poll ignores, so the loop idles in 10
            // ms steps until stopped.
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLOUT)) continue;
            const ssize_t n = ::write(m_master, chunk.data(), chunk.size());
            // Counts bytes accepted, not chunks; after a partial write the next round starts again
            // at the chunk's first byte.
            if (n > 0) m_flooded += static_cast<size_t>(n);
        }
    });
}

void FakeReceiver::StopFlood() {
    m_flooding = false;
    if (m_flood.joinable()) m_flood.join();
}

void FakeReceiver::CloseMaster() {
    // The exchange hands the descriptor to one caller only, so a repeated call closes nothing.
    const int master = m_master.exchange(-1);
    if (master >= 0) ::close(master);
}

void FakeReceiver::ReadLoop() {
    char buffer[4096];
    while (m_run) {
        if (!m_reading) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        pollfd p {m_master, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN)) continue;
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0) continue;
        std::string answers;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Noted before the append, so the size is the new chunk's start: reads of 10 and 5
            // bytes give starts 0 and 10.
            m_chunks.emplace_back(m_received.size(), Clock::now());
            m_received.append(buffer, static_cast<size_t>(n));
            // m_lineStart moves past complete lines only, so a line or a CR LF split between two
            // reads is found once the rest arrives.
            for (size_t end; (end = m_received.find("\r\n", m_lineStart)) != std::string::npos;) {
                const std::string line = m_received.substr(m_lineStart, end - m_lineStart);
                m_lineStart = end + 2;
                if (m_answerLines && !line.empty() && std::isalpha(static_cast<unsigned char>(line[0])))
                    answers += "<OK " + line + "\r\n";
            }
        }
        // Sent after the lock is released, since Write can take up to 5 s and would hold up
        // Received.
        if (!answers.empty()) Write(answers);
    }
}

// Gives up silently after 5 s or on an error other than EAGAIN, possibly with only part written.
void FakeReceiver::Write(const std::string& bytes) {
    size_t done = 0;
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (done < bytes.size() && Clock::now() < end) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            pollfd p {m_master, POLLOUT, 0};
            ::poll(&p, 1, 10);
        } else {
            return;
        }
    }
}

std::string FakeReceiver::Received() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

// count is the total since the last Clear. The check after the loop catches bytes that came during
// the final sleep.
bool FakeReceiver::WaitFor(size_t count, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (Received().size() >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Received().size() >= count;
}

// Searches everything since the last Clear, so clear first when waiting for a text to come again.
bool FakeReceiver::WaitForText(const std::string& text, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
        if (Received().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Received().find(text) != std::string::npos;
}

// Takes the last chunk starting at or before offset: with starts 0 and 10, offset 9 gives the
// first time and 10 the second. With no chunks it returns the clock's epoch.
Clock::time_point FakeReceiver::TimeOf(size_t offset) {
    std::lock_guard<std::mutex> lock(m_lock);
    Clock::time_point t {};
    for (const auto& [start, when] : m_chunks)
        if (start <= offset) t = when;
    return t;
}

void FakeReceiver::Clear() {
    std::lock_guard<std::mutex> lock(m_lock);
    m_received.clear();
    m_chunks.clear();
    // An offset into m_received, so it has to be reset along with it.
    m_lineStart = 0;
}

// The size is one byte, so a payload can be at most 255 bytes. The XOR skips "$$": "RH", 0x18 and
// no payload give 52^48^18^00 = 02.
std::string Tarvel(const std::string& letters, BYTE target, const std::string& payload) {
    std::string f = "$$" + letters;
    f += static_cast<char>(target);
    f += static_cast<char>(payload.size());
    f += payload;
    BYTE x = 0;
    for (size_t i = 2; i < f.size(); ++i) x ^= static_cast<BYTE>(f[i]);
    f += static_cast<char>(x);
    return f + "\r\n";
}

std::string Hex(const std::string& bytes) {
    std::string s;
    char two[3];
    for (char c : bytes) {
        // Without the BYTE cast a negative char would be sign-extended and print as more than two
        // digits.
        std::snprintf(two, sizeof two, "%02X", static_cast<BYTE>(c));
        s += two;
    }
    return s;
}

std::string FromHex(const char* hex) {
    std::string out;
    // Needs two characters to go on, so a single digit left at the end is dropped.
    for (const char* p = hex; p[0] && p[1];) {
        if (*p == ' ') {
            ++p;
            continue;
        }
        out += static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16));
        p += 2;
    }
    return out;
}

std::string SendHex(const std::string& frame) {
    char head[64];
    // The 14 is the 10 bytes written in hex before the frame plus the 4 zero bytes after it: a
    // 9-byte frame announces 23.
    std::snprintf(head, sizeof head, "SENDHEX COM2 %zu AA44120A00000000%02zX00", frame.size() + 14, frame.size());
    return head + Hex(frame) + "00000000\r\n";
}

std::string Checked(const std::string& text) {
    BYTE x = 0;
    // Starts at 1 to leave out the leading character: "$AB" gives 41^42 = 03, so "$AB*03".
    for (size_t i = 1; i < text.size(); ++i) x ^= static_cast<BYTE>(text[i]);
    char tail[8];
    std::snprintf(tail, sizeof tail, "*%02X\r\n", x);
    return text + tail;
}

}  // namespace porttest
