// A pseudo-terminal whose slave a COM port is mapped to ("Serial Devices" of "Platform.ini"):
// what the test writes to it arrives at the program's serial port.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace shell_test {

class PseudoTerminal {
public:
    PseudoTerminal() {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) m_path = ::ptsname(m_master);
    }
    ~PseudoTerminal() {
        if (m_master >= 0) ::close(m_master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& Path() const { return m_path; }
    void Send(const std::string& text) const {
        if (::write(m_master, text.data(), text.size()) != static_cast<ssize_t>(text.size())) ADD_FAILURE() << m_path;
    }

private:
    int m_master = -1;
    std::string m_path;
};

// A capture's sentences, each with its line end.
inline std::vector<std::string> CaptureSentences(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream capture(path);
    for (std::string line; std::getline(capture, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '$') out.push_back(line + "\r\n");
    }
    return out;
}

}  // namespace shell_test
