/*
 * Holds independent helpers that share no state of their own. The naming code works on single
 * ASCII characters: it finds the last digit or letter, steps it and carries leftward, while larger
 * steps switch to whole-number arithmetic. The two launchers go through one spawn routine, which
 * reports whether the program started and leaves the wait for its exit to a detached thread.
 */
#include "Utilities.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

extern char** environ;

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The kind of the stepped character decides where a carry stops: digits carry only into digits,
// letters only into letters.
enum class Kind { None, Digit, Letter };

// Advances the character at pos by step, then carries or borrows leftward.
void StepCharacter(std::string& s, int pos, int step, Kind kind) {
    s[static_cast<size_t>(pos)] = static_cast<char>(s[static_cast<size_t>(pos)] + step);
    // Only the first change uses the full step. Later passes carry or borrow exactly one, and step
    // then matters only for its sign.
    for (;;) {
        char c = s[static_cast<size_t>(pos)];
        // P009 stepped by 1 turns '9' into ':', which wraps to '0' and carries, giving P010. With
        // no digit to the left a new one is inserted, so A9 becomes A10.
        if (kind == Kind::Digit && step > 0 && c > '9') {
            s[static_cast<size_t>(pos)] = static_cast<char>(c - 10);
            if (pos == 0) {
                s.insert(0, "1");
                return;
            }
            if (IsDigit(s[static_cast<size_t>(pos - 1)])) {
                --pos;
                ++s[static_cast<size_t>(pos)];
                continue;
            }
            s.insert(static_cast<size_t>(pos), "1");
            return;
        }
        if (kind == Kind::Digit && step < 0 && c < '0') {
            s[static_cast<size_t>(pos)] = static_cast<char>(c + 10);
            if (pos == 0) {
                s.insert(0, "9");
                return;
            }
            if (IsDigit(s[static_cast<size_t>(pos - 1)])) {
                --pos;
                --s[static_cast<size_t>(pos)];
                continue;
            }
            s.insert(static_cast<size_t>(pos), "9");
            return;
        }
        // The ranges hold the five codes after 'Z' and after 'z', enough for the steps up to 5
        // that strGetNextName sends here. Az becomes Ba; a carry with no letter to its left
        // inserts a capital, so z becomes Aa.
        if (kind == Kind::Letter && step > 0 &&
            ((c >= 0x5B && c <= 0x5F) || (static_cast<unsigned char>(c) >= 0x7B && static_cast<unsigned char>(c) <= 0x7F))) {
            s[static_cast<size_t>(pos)] = static_cast<char>(c - 26);
            if (pos == 0) {
                s.insert(0, "A");
                return;
            }
            if (IsLetter(s[static_cast<size_t>(pos - 1)])) {
                --pos;
                ++s[static_cast<size_t>(pos)];
                continue;
            }
            s.insert(static_cast<size_t>(pos), "A");
            return;
        }
        if (kind == Kind::Letter && step < 0 && ((c >= 0x3C && c <= 0x40) || (c >= 0x5C && c <= 0x60))) {
            s[static_cast<size_t>(pos)] = static_cast<char>(c + 26);
            if (pos == 0 || !IsLetter(s[static_cast<size_t>(pos - 1)])) {
                s.insert(static_cast<size_t>(pos), "Z");
                return;
            }
            --pos;
            --s[static_cast<size_t>(pos)];
            continue;
        }
        return;
    }
}

// Reaps a started child in the background so that it never lingers as a zombie.
void Reap(pid_t pid) {
    // The pid is captured by value because the thread outlives this call. waitpid is retried only
    // when a signal interrupted it.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

bool Spawn(const std::string& program, const std::string* argument, bool newSession) {
    if (program.empty()) return false;
    std::string path = platform::NativePath(program.c_str());
    // A path with a slash that is not executable and ends in .exe, in any case, is tried without
    // the ending. The shorter path is taken only if it can be executed; otherwise the original
    // goes on to the spawn call.
    if (path.find('/') != std::string::npos && ::access(path.c_str(), X_OK) != 0 && path.size() > 4 &&
        strcasecmp(path.c_str() + path.size() - 4, ".exe") == 0) {
        std::string bare = path.substr(0, path.size() - 4);  // programs carry no extension here
        if (::access(bare.c_str(), X_OK) == 0) path = bare;
    }
    // argv needs writable strings that live until the spawn call returns, hence the local copies.
    std::string arg0 = path;
    std::string arg1 = argument ? *argument : std::string();
    char* argv[3] = {arg0.data(), argument ? arg1.data() : nullptr, nullptr};

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
#ifdef POSIX_SPAWN_SETSID
    if (newSession) posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
#else
    (void)newSession;
#endif
    pid_t pid = 0;
    // The error number comes back as the result, not through errno. A bare program name is
    // searched for in PATH.
    int rc = ::posix_spawnp(&pid, path.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    Reap(pid);
    return true;
}
}  // namespace

// The passed name is only read; the new one is returned. Characters after the last digit or letter
// stay in place for small steps, so "P9)" with step 1 gives "P10)". A name without either gets "1"
// appended.
CString strGetNextName(CString& name, int step) {
    std::string s = name.str();
    int pos = -1;
    Kind kind = Kind::None;
    for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
        char c = s[static_cast<size_t>(i)];
        if (IsDigit(c)) {
            kind = Kind::Digit;
            pos = i;
            break;
        }
        if (IsLetter(c)) {
            kind = Kind::Letter;
            pos = i;
            break;
        }
    }

    CString step_text;
    step_text.Format("%d", step);
    // Large steps add to the number that ends the name and drop its leading zeros: P009 with step
    // 10 gives P19. If the digits are not at the very end, the step is appended as text.
    if (step > 5) {
        if (kind == Kind::Digit) {
            size_t end = s.size();
            size_t begin = end;
            while (begin > 0 && IsDigit(s[begin - 1])) --begin;
            long long value = begin < end ? std::strtoll(s.c_str() + begin, nullptr, 10) : 0;
            long long sum = value + step;
            if (sum > INT_MAX) sum = INT_MAX;
            CString number;
            number.Format("%d", static_cast<int>(sum));
            return CString(s.substr(0, begin)) + number;
        }
        return CString(s) + step_text;
    }
    if (kind == Kind::None) return CString(s) + "1";
    StepCharacter(s, pos, step, kind);
    return CString(s);
}

int nStringRNum(CString text) {
    const std::string& s = text.str();
    size_t begin = s.size();
    while (begin > 0 && IsDigit(s[begin - 1])) --begin;
    if (begin == s.size()) return 0;
    long long v = std::strtoll(s.c_str() + begin, nullptr, 10);
    // strtoll saturates on very long digit runs, so those also end up at INT_MAX.
    if (v > INT_MAX) v = INT_MAX;
    return static_cast<int>(v);
}

// Lower-case digits are refused, and value is left unchanged on FALSE.
BOOL bGetChar(char c, unsigned char& value) {
    if (c >= '0' && c <= '9') {
        value = static_cast<unsigned char>(c - '0');
        return TRUE;
    }
    if (c >= 'A' && c <= 'F') {
        value = static_cast<unsigned char>(c - 'A' + 10);
        return TRUE;
    }
    return FALSE;
}

// Swaps from both ends inward; an odd count leaves the middle byte where it is.
void SwapWord(int count, void* bytes) {
    if (!bytes || count < 2) return;
    unsigned char* p = static_cast<unsigned char*>(bytes);
    for (int i = 0; i < count / 2; ++i) {
        unsigned char t = p[i];
        p[i] = p[count - 1 - i];
        p[count - 1 - i] = t;
    }
}

unsigned int MapRand(unsigned int n) {
    // The run-time generator of the original platform yields 0 to 32767.
    unsigned int r = static_cast<unsigned int>(std::rand()) % 32768u;
    // The factor is about 1/32767, so the largest r maps to n itself. Rounding gives 0 and n about
    // half the share of the values between: with n = 10, only r up to 1638 yields 0.
    const float kInv = 3.0518509e-05f;
    return static_cast<unsigned int>(static_cast<double>(r) * n * kInv + 0.5);
}

BOOL bPtInPolyline(const POINT* points, int count, CPoint point) {
    if (!points || count < 2) return FALSE;
    auto dist = [](double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); };
    for (int i = 0; i + 1 < count; ++i) {
        double ax = points[i].x, ay = points[i].y, bx = points[i + 1].x, by = points[i + 1].y;
        double ab = dist(ax, ay, bx, by);
        double via = dist(point.x, point.y, ax, ay) + dist(point.x, point.y, bx, by);
        // Compares the detour through the point with the segment length, so the hit area is an
        // ellipse around the segment. For a length of 100 it reaches about 12 units beside the
        // middle but only 1.5 beyond an end.
        if (std::fabs(via - ab) < 3.0) return TRUE;
    }
    return FALSE;
}

// The argument is passed even when empty, as an empty entry.
BOOL bRunProcess(CString program, CString argument) {
    std::string arg = argument.str();
    return Spawn(program.str(), &arg, false) ? TRUE : FALSE;
}

// A null program gives FALSE. The child gets its own session where the platform supports it.
BOOL WinExec(const char* program) { return program && Spawn(program, nullptr, true) ? TRUE : FALSE; }
