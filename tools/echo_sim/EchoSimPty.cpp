/*
 * Owns both ends of a pseudo-terminal and runs the loop that moves bytes between it and the
 * simulator. Open has to succeed before Run, which writes a frame whenever one is due and spends
 * the time between frames polling for command bytes. Those go to the same simulator, so a command
 * changes the frames built after it.
 */
#include "EchoSimPty.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

EchoSimPty::~EchoSimPty() { Unplug(); }

void EchoSimPty::Unplug() {
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
    // Reset to -1 so that a second call, such as the destructor's after an explicit Unplug, closes
    // nothing twice.
    m_slave = m_master = -1;
}

bool EchoSimPty::Open() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) return false;
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return false;
    char name[128];
    if (::ptsname_r(m_master, name, sizeof name) != 0) return false;
    m_slavePath = name;
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) return false;
    // Raw both ways: frames carry every byte value, none may be taken as a control character.
    termios t {};
    if (::tcgetattr(m_slave, &t) != 0) return false;
    ::cfmakeraw(&t);
    if (::tcsetattr(m_slave, TCSANOW, &t) != 0) return false;
    // Without O_NONBLOCK a full buffer would stall Run in write; now the write fails or falls
    // short and the frame counts as dropped.
    int flags = ::fcntl(m_master, F_GETFL);
    return ::fcntl(m_master, F_SETFL, flags | O_NONBLOCK) == 0;
}

// maxPings is compared with the totals since construction, not with the pings of this call.
void EchoSimPty::Run(double pingsPerSecond, long maxPings) {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (pingsPerSecond > 0 ? pingsPerSecond : 10.0)));
    auto next = Clock::now();
    while (!m_stop && (maxPings < 0 || m_sent + m_dropped < maxPings)) {
        auto now = Clock::now();
        if (now >= next) {
            std::vector<std::uint8_t> frame = m_sim.NextFrame();
            ssize_t w = ::write(m_master, frame.data(), frame.size());
            if (w == static_cast<ssize_t>(frame.size())) {
                ++m_sent;
            } else {
                ++m_dropped;
                // A frame cut short would corrupt the next; the line's buffer is cleared instead.
                if (w > 0) ::tcflush(m_slave, TCIFLUSH);
            }
            next += period;
            if (next < now) next = now + period;  // we fell behind: do not burst
            continue;
        }
        // Rounded down to milliseconds, so 0.4 ms gives 0; the minimum of 1 below keeps the loop
        // from spinning.
        int wait = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count());
        pollfd p {m_master, POLLIN, 0};
        if (::poll(&p, 1, wait < 1 ? 1 : wait) > 0 && (p.revents & POLLIN)) {
            std::uint8_t buf[256];
            ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0) m_sim.FeedCommandBytes(buf, static_cast<size_t>(n));
        }
    }
}
