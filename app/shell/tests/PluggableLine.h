// A device on a pseudo-terminal reached through a fixed path (a link the program's COM port is
// mapped to), which can be unplugged (the terminal closed: the program's side hangs up) and
// plugged in again (a new terminal behind the same path), as a USB adapter is.
#pragma once

#include "TestHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace shell_test {

class PluggableLine {
public:
    explicit PluggableLine(std::string link) : m_link(std::move(link)) { Plug(); }
    ~PluggableLine() { Unplug(); }
    PluggableLine(const PluggableLine&) = delete;
    PluggableLine& operator=(const PluggableLine&) = delete;

    const std::string& Path() const { return m_link; }
    bool Plugged() const { return m_master >= 0; }

    void Unplug() {
        std::error_code ignored;
        std::filesystem::remove(m_link, ignored);
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }
    // A new terminal behind the path; false when the system gives none.
    bool Plug() {
        Unplug();
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) return false;
        std::error_code error;
        std::filesystem::create_symlink(::ptsname(m_master), m_link, error);
        return !error;
    }

    // Writes the bytes in pieces of `piece`, the program running between them; a line that takes
    // nothing for two seconds ends the writing. The bytes taken.
    size_t Send(const std::string& bytes, size_t piece = 5) {
        size_t at = 0;
        int stalled = 0;
        while (m_master >= 0 && at < bytes.size() && stalled < 2000) {
            const ssize_t n = ::write(m_master, bytes.data() + at, std::min(piece, bytes.size() - at));
            if (n > 0) {
                at += static_cast<size_t>(n);
                stalled = 0;
                platform::test::Pump();
            } else if (n < 0 && errno == EAGAIN) {
                ++stalled;
                platform::test::Pump(1);
            } else {
                break;
            }
        }
        return at;
    }
    // What the program wrote to the device so far (without waiting).
    std::string Received() {
        std::string got;
        char buffer[4096];
        for (ssize_t n; m_master >= 0 && (n = ::read(m_master, buffer, sizeof buffer)) > 0;)
            got.append(buffer, static_cast<size_t>(n));
        return got;
    }

private:
    std::string m_link;
    int m_master = -1;
};

}  // namespace shell_test
