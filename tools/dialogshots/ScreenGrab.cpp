/*
 * Cuts areas out of the virtual screen and writes them as PNG files. Shot, ShotRect and ShotActive
 * pump the program's events, settle on a rectangle and hand it to Save, which reads the
 * framebuffer file afresh and counts a success or a failure. ShotModalBox and ShotAfterKeys do the
 * capture on a helper thread, since the calling thread is busy in the action or the event loop.
 * Both join that thread before returning, so the counters are settled by then.
 */
#include "ScreenGrab.h"

#include "TestHarness.h"
#include "Wnd.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace shots {
namespace {

// Returns the command's standard output, or an empty string when it cannot be started; the callers
// read that as no window or no frame. pclose waits for the command to end, so XdoKeys returns only
// after xdotool has finished.
std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The XWD header stores its words most significant byte first, whatever the machine: 00 00 00 64
// gives 100.
std::uint32_t Be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Counts the zero bits below the mask's lowest set bit: 0xFF0000 gives 16. A zero mask gives 0, as
// the loop would otherwise never end.
int Shift(std::uint32_t mask) {
    int s = 0;
    while (mask && !((mask >> s) & 1u)) ++s;
    return s;
}

// Xvfb's framebuffer file is an XWD picture of the screen (TrueColor, 24 or 32 bits a pixel).
platform::Image ReadFramebuffer(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The fixed header is 25 words of 4 bytes; a shorter file gives a null image, which Save
    // counts as a failure.
    if (data.size() < 100) return {};
    std::uint32_t f[25];
    for (int i = 0; i < 25; ++i) f[i] = Be32(&data[static_cast<size_t>(i) * 4]);
    const std::uint32_t headerSize = f[0], width = f[4], height = f[5], byteOrder = f[7];
    const std::uint32_t bpp = f[11], bpl = f[12], redMask = f[14], greenMask = f[15], blueMask = f[16];
    const std::uint32_t colours = f[19];
    // The pixels start after the header and a colour table of 12 bytes an entry: a header of 160
    // bytes and 256 colours give 160 + 3072 = 3232.
    const size_t offset = headerSize + static_cast<size_t>(colours) * 12;
    const int step = static_cast<int>(bpp / 8);
    if ((step != 3 && step != 4) || offset + static_cast<size_t>(bpl) * height > data.size()) return {};
    const int rs = Shift(redMask), gs = Shift(greenMask), bs = Shift(blueMask);
    platform::Image image(static_cast<int>(width), static_cast<int>(height));
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are bpl bytes apart, which may exceed width * step when they are padded.
        const unsigned char* line = &data[offset + static_cast<size_t>(y) * bpl];
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = line + static_cast<size_t>(x) * step;
            std::uint32_t v = 0;
            for (int i = 0; i < step; ++i) {
                // Byte order 0 means least significant first. With 4 bytes a pixel, p[0] is then
                // shifted by 0, otherwise by 24.
                const int shift = byteOrder == 0 ? 8 * i : 8 * (step - 1 - i);
                v |= std::uint32_t(p[i]) << shift;
            }
            image.SetPixel(static_cast<int>(x), static_cast<int>(y),
                           RGB((v & redMask) >> rs, (v & greenMask) >> gs, (v & blueMask) >> bs));
        }
    }
    return image;
}

}  // namespace

std::string ActiveWindowId() {
    // The newline has to go because the id is pasted into other command lines.
    std::string id = Run("xdotool getactivewindow 2>/dev/null");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

// Leaves *rect untouched on failure. xwininfo measures the window without its frame, so the
// extents are added: 300x200 at (100,80) with extents 2, 2, 24, 2 gives (98,56)-(402,282).
bool ActiveWindowRect(RECT* rect) {
    const std::string id = ActiveWindowId();
    if (id.empty()) return false;
    std::istringstream info(Run("xwininfo -id " + id + " 2>/dev/null"));
    int x = 0, y = 0, w = 0, h = 0;
    for (std::string line; std::getline(info, line);) {
        // A line that doesn't match a pattern leaves that variable alone, so each line can be
        // tried against all four.
        std::sscanf(line.c_str(), " Absolute upper-left X: %d", &x);
        std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &y);
        std::sscanf(line.c_str(), " Width: %d", &w);
        std::sscanf(line.c_str(), " Height: %d", &h);
    }
    if (w <= 0 || h <= 0) return false;
    // The window manager's frame: left, right, top, bottom.
    int l = 0, r = 0, t = 0, b = 0;
    const std::string extents = Run("xprop -id " + id + " _NET_FRAME_EXTENTS 2>/dev/null");
    const size_t eq = extents.find('=');
    // Without the property there is no '=' and the extents stay 0.
    if (eq != std::string::npos) std::sscanf(extents.c_str() + eq + 1, " %d , %d , %d , %d", &l, &r, &t, &b);
    *rect = RECT{x - l, y - t, x + w + r, y + h + b};
    return true;
}

void XdoKeys(const std::string& keys) {
    if (!keys.empty()) Run("xdotool key --delay 120 " + keys + " 2>/dev/null");
}

Grabber::Grabber(std::string fbFile, std::string outDir, std::string prefix)
    : m_fb(std::move(fbFile)), m_dir(std::move(outDir)), m_prefix(std::move(prefix)) {}

// Touches no window, only the file and the counters, so the helper threads can call it too.
bool Grabber::Save(const std::string& name, const RECT& area) {
    const platform::Image screen = ReadFramebuffer(m_fb);
    const std::string path = m_dir + "/" + m_prefix + "-" + name + ".png";
    // A window partly off the screen is clipped: a left edge of -10 becomes 0.
    const int left = std::max<int>(0, area.left), top = std::max<int>(0, area.top);
    const int right = std::min<int>(screen.Width(), area.right), bottom = std::min<int>(screen.Height(), area.bottom);
    if (screen.IsNull() || right <= left || bottom <= top) {
        std::fprintf(stderr, "no picture for %s\n", path.c_str());
        ++m_failed;
        return false;
    }
    platform::Image cut(right - left, bottom - top);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) cut.SetPixel(x - left, y - top, screen.Pixel(x, y));
    if (!cut.SavePng(path.c_str())) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++m_failed;
        return false;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    ++m_written;
    return true;
}

bool Grabber::Shot(const std::string& name, CWnd* wnd) {
    platform::test::Pump(600);
    // Tested after pumping, since the events just handled may have destroyed the window.
    if (!wnd || !::IsWindow(wnd->m_hWnd)) {
        std::fprintf(stderr, "no window for %s\n", name.c_str());
        ++m_failed;
        return false;
    }
    RECT r{};
    wnd->GetWindowRect(&r);
    return Save(name, r);
}

bool Grabber::ShotRect(const std::string& name, const RECT& area) {
    platform::test::Pump(600);
    return Save(name, area);
}

bool Grabber::ShotActive(const std::string& name) {
    platform::test::Pump(600);
    RECT r{};
    if (!ActiveWindowRect(&r)) {
        std::fprintf(stderr, "no active window for %s\n", name.c_str());
        ++m_failed;
        return false;
    }
    return Save(name, r);
}

// `action` blocks until its box closes, and the helper's keys are what close it, so closeKeys must
// suit the box.
void Grabber::ShotModalBox(const std::string& name, const std::function<void()>& action,
                           const std::string& closeKeys) {
    // Taken before the action starts; the helper recognises the box by the change of id.
    const std::string before = ActiveWindowId();
    std::thread helper([this, name, before, closeKeys] {
        // Waits up to 80 polls of 100 ms, about 8 s plus the time xdotool takes.
        for (int i = 0; i < 80 && ActiveWindowId() == before; ++i) Sleep(100);
        Sleep(1200);  // shown and painted
        RECT r{};
        if (ActiveWindowId() != before && ActiveWindowRect(&r)) {
            Save(name, r);
        } else {
            std::fprintf(stderr, "%s did not open\n", name.c_str());
            ++m_failed;
        }
        // Sent even when no picture was taken, so that a box that opened late does not hold up
        // `action`.
        XdoKeys(closeKeys);
    });
    action();
    helper.join();
}

void Grabber::ShotAfterKeys(const std::string& name, const std::string& keys, const RECT& area,
                            const std::string& closeKeys) {
    // Written by the helper and polled by the pumping thread, hence atomic.
    std::atomic<bool> done{false};
    std::thread helper([&] {
        Sleep(500);
        XdoKeys(keys);
        Sleep(1500);
        Save(name, area);
        XdoKeys(closeKeys);
        // The program is still pumping here, which lets it handle the closing keys.
        Sleep(300);
        done = true;
    });
    // The helper's own sleeps add up to 2.3 s; pumping stops after 20 s at the latest, and the
    // join waits for whatever remains.
    platform::test::PumpUntil([&] { return done.load(); }, 20000);
    helper.join();
    platform::test::Pump(300);
}

}  // namespace shots
