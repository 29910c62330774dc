// log_replay: plays a capture file into a pseudo-terminal, as the instrument would send it, so the
// programs can read it through a COM port. It prints the terminal's path; map the port to it in
// the program folder's Platform.ini ("[Serial Devices]" COM3=<path>) or pass --link.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;
volatile std::sig_atomic_t g_unplug = 0;
void OnStop(int) { g_stop = 1; }
void OnUnplug(int) { g_unplug = 1; }

void Usage() {
    std::fprintf(stderr,
        "usage: log_replay [options] CAPTURE\n"
        "  --baud N       line rate in bits per second, 10 bits a byte (default 9600)\n"
        "  --lines N      send N lines per second instead of a byte rate\n"
        "  --chunk N      at the byte rate, write N bytes at a time (default: about 20 writes a\n"
        "                 second); 1 gives a byte at a time, as a USB adapter delivers a slow line\n"
        "  --loop         start again at the end (default: stop at the end)\n"
        "  --link PATH    also make PATH a symbolic link to the terminal\n"
        "  --wait         wait for Enter before sending (time to start the program)\n"
        "  --hold         at the end keep the terminal open until interrupted\n"
        "  --down S       on SIGUSR2 the device is unplugged: the terminal closes (the reader sees\n"
        "                 the line hang up) and a new one is made on the same --link S seconds\n"
        "                 later (default 10); the capture goes on where it was\n");
}

bool ReadAll(const char* path, std::vector<char>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    std::fclose(f);
    return true;
}

void Sleep(double seconds) {
    if (seconds <= 0) return;
    timespec ts{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR && !g_stop) {
    }
}

// Writes the whole chunk; a reader that is not there yet (no open end) is waited for.
bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0 && !g_stop) {
        ssize_t w = ::write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<size_t>(w);
        } else if (w < 0 && errno != EAGAIN && errno != EINTR && errno != EIO) {
            return false;
        } else {
            Sleep(0.05);
        }
    }
    return true;
}

// A new pseudo-terminal in raw mode with its slave held open, linked from `link` when given; false
// when the system gives none.
bool OpenTerminal(int& master, int& slave, char* name, size_t size, const std::string& link) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, size) != 0) {
        std::fprintf(stderr, "log_replay: no pseudo-terminal: %s\n", std::strerror(errno));
        return false;
    }
    // Raw line on the program's side; the slave stays open here so the line never hangs up.
    slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios t{};
    if (slave >= 0 && ::tcgetattr(slave, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
    }
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(name, link.c_str()) != 0) std::fprintf(stderr, "log_replay: cannot link %s\n", link.c_str());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    double baud = 9600, lines = 0, chunkBytes = 0, down = 10;
    bool loop = false, wait = false, hold = false;
    std::string link, capture;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a == "--loop") {
            loop = true;
        } else if (a == "--wait") {
            wait = true;
        } else if (a == "--hold") {
            hold = true;
        } else if ((a == "--baud" || a == "--lines" || a == "--link" || a == "--chunk" || a == "--down") &&
                   i + 1 < argc) {
            const char* v = argv[++i];
            if (a == "--baud") baud = std::atof(v);
            else if (a == "--lines") lines = std::atof(v);
            else if (a == "--chunk") chunkBytes = std::atof(v);
            else if (a == "--down") down = std::atof(v);
            else link = v;
        } else if (!a.empty() && a[0] != '-' && capture.empty()) {
            capture = a;
        } else {
            Usage();
            return 2;
        }
    }
    if (capture.empty() || baud <= 0 || lines < 0 || chunkBytes < 0 || down < 0) {
        Usage();
        return 2;
    }
    std::vector<char> data;
    if (!ReadAll(capture.c_str(), data) || data.empty()) {
        std::fprintf(stderr, "log_replay: cannot read %s\n", capture.c_str());
        return 1;
    }
    int master = -1, slave = -1;
    char name[256] = {};
    if (!OpenTerminal(master, slave, name, sizeof name, link)) return 1;
    std::printf("%s\n", name);
    std::fflush(stdout);
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGUSR2, OnUnplug);
    if (wait) {
        std::fprintf(stderr, "press Enter to start\n");
        std::getchar();
    }
    // Writes keep to the clock: small chunks do not fall behind by the time each write takes.
    timespec due{};
    clock_gettime(CLOCK_MONOTONIC, &due);
    do {
        size_t pos = 0;
        while (pos < data.size() && !g_stop) {
            if (g_unplug) {
                // Unplugged: the line hangs up, and comes back as a new terminal on the same link.
                g_unplug = 0;
                if (!link.empty()) ::unlink(link.c_str());
                if (slave >= 0) ::close(slave);
                ::close(master);
                std::fprintf(stderr, "unplugged\n");
                Sleep(down);
                if (g_stop || !OpenTerminal(master, slave, name, sizeof name, link)) return g_stop ? 0 : 1;
                std::fprintf(stderr, "plugged %s\n", name);
                clock_gettime(CLOCK_MONOTONIC, &due);
            }
            size_t end = pos;
            double pause = 0;
            if (lines > 0) {
                while (end < data.size() && data[end] != '\n') ++end;
                if (end < data.size()) ++end;
                pause = 1.0 / lines;
            } else {
                // About 20 writes a second at the byte rate, or the chunk asked for.
                size_t chunk = chunkBytes >= 1 ? static_cast<size_t>(chunkBytes) : static_cast<size_t>(baud / 10 / 20) + 1;
                end = std::min(data.size(), pos + chunk);
                pause = static_cast<double>(end - pos) * 10.0 / baud;
            }
            if (!WriteAll(master, data.data() + pos, end - pos)) {
                std::fprintf(stderr, "log_replay: write failed: %s\n", std::strerror(errno));
                g_stop = 1;
                break;
            }
            pos = end;
            const long long next = due.tv_nsec + static_cast<long long>(pause * 1e9);
            due.tv_sec += static_cast<time_t>(next / 1000000000);
            due.tv_nsec = static_cast<long>(next % 1000000000);
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            if (now.tv_sec > due.tv_sec + 1) due = now;  // long behind (a reader that was not there): no burst
            while (!g_stop && clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
            }
        }
    } while (loop && !g_stop);
    if (hold && !g_stop) {
        // The reader sees no hang-up; "end" tells a script that the whole capture was written.
        std::fprintf(stderr, "end\n");
        while (!g_stop) Sleep(0.2);
    }
    if (!link.empty()) ::unlink(link.c_str());
    if (slave >= 0) ::close(slave);
    ::close(master);
    return 0;
}
