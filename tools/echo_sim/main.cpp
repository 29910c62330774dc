// sounder_sim: an echo sounder on a pseudo-terminal, for tests and for working without the
// instrument. It prints the terminal's path; map the sounder program's COM1 to it in the
// program folder's Platform.ini ("[Serial Devices]" COM1=<path>) or pass --link.
#include "EchoSimPty.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {
// The signal handlers take no context argument, so they reach the runner through this pointer. It
// is set before they are installed.
EchoSimPty* g_runner = nullptr;
EchoSimulator* g_sim = nullptr;
// A handler may interrupt main anywhere, so it only sets flags of this type and the runner's
// atomic stop flag; the real work is left to main's loop.
volatile std::sig_atomic_t g_markRequested = 0;
volatile std::sig_atomic_t g_unplugRequested = 0;

volatile std::sig_atomic_t g_stopRequested = 0;
// This stop is final: g_stopRequested is never cleared, and the runner is resumed only after an
// unplugging during which no stop came.
void OnStop(int) {
    g_stopRequested = 1;
    if (g_runner) g_runner->Stop();
}
void OnMark(int) { g_markRequested = 1; }
void OnUnplug(int) {
    g_unplugRequested = 1;
    if (g_runner) g_runner->Stop();  // the running slice ends, so the line can be taken away
}

void Usage() {
    std::fprintf(stderr,
        "usage: sounder_sim [options]\n"
        "  --depth M        bottom depth at the start (default 10)\n"
        "  --slope M        change of depth per ping (default 0)\n"
        "  --amplitude M    sine swing of the bottom (default 0)\n"
        "  --period N       pings per sine cycle (default 0: none)\n"
        "  --noise P        chance per sample of a stray echo (default 0)\n"
        "  --mark-every N   press the mark key every N pings (default 0: never; SIGUSR1 presses it)\n"
        "  --draft M        transducer depth (default 0.5)\n"
        "  --speed V        sound speed m/s (default 1500)\n"
        "  --echo-length N  samples of bottom echo (default 40)\n"
        "  --rate N         pings per second (default 10)\n"
        "  --count N        stop after N pings (default: run until interrupted)\n"
        "  --seed N         noise seed (default 1)\n"
        "  --link PATH      also make PATH a symbolic link to the terminal\n"
        "  --down S         on SIGUSR2 the sounder is unplugged: the terminal closes (the reader\n"
        "                   sees the line hang up) and a new one is made on the same --link S seconds\n"
        "                   later (default 10)\n");
}
}  // namespace

int main(int argc, char** argv) {
    EchoSimSettings s;
    double rate = 10, down = 10;
    long count = -1;
    std::string link;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        // Every option except help takes a value, so one that stands last without it is a usage
        // error.
        if (i + 1 >= argc) {
            Usage();
            return 2;
        }
        const char* v = argv[++i];
        if (a == "--depth") s.depth = std::atof(v);
        else if (a == "--slope") s.slope = std::atof(v);
        else if (a == "--amplitude") s.amplitude = std::atof(v);
        else if (a == "--period") s.period = std::atof(v);
        else if (a == "--noise") s.noise = std::atof(v);
        else if (a == "--mark-every") s.markEvery = std::atoi(v);
        else if (a == "--draft") s.draft = std::atof(v);
        else if (a == "--speed") s.soundSpeed = std::atof(v);
        else if (a == "--echo-length") s.echoLength = std::atoi(v);
        else if (a == "--rate") rate = std::atof(v);
        else if (a == "--count") count = std::atol(v);
        else if (a == "--seed") s.seed = static_cast<unsigned>(std::atol(v));
        else if (a == "--link") link = v;
        else if (a == "--down") down = std::atof(v);
        else {
            Usage();
            return 2;
        }
    }
    // Written as negated comparisons so that NaN is refused too. Text that isn't a number is read
    // by atof as 0 and is refused as well.
    if (!(s.soundSpeed > 0) || !(rate > 0)) {
        std::fprintf(stderr, "sounder_sim: the sound speed and the rate must be above 0\n");
        return 2;
    }
    // Declared before the runner, which keeps a reference to it and is therefore destroyed first.
    EchoSimulator sim(s);
    EchoSimPty runner(sim);
    if (!runner.Open()) {
        std::perror("sounder_sim: pseudo-terminal");
        return 1;
    }
    // symlink fails when the name already exists, so a link left from an earlier run is removed
    // first.
    if (!link.empty()) {
        ::unlink(link.c_str());
        if (::symlink(runner.SlavePath().c_str(), link.c_str()) != 0) {
            std::perror("sounder_sim: link");
            return 1;
        }
    }
    std::printf("%s\n", runner.SlavePath().c_str());
    // Flushed because a script reading this through a pipe would otherwise not see the path while
    // the simulator keeps running.
    std::fflush(stdout);
    g_runner = &runner;
    g_sim = &sim;
    std::signal(SIGINT, OnStop);
    std::signal(SIGTERM, OnStop);
    std::signal(SIGUSR1, OnMark);
    std::signal(SIGUSR2, OnUnplug);
    // Run in short slices so a mark request from the signal handler reaches the generator.
    long sent = 0;
    while (count < 0 || sent < count) {
        // Several requests within one slice count as a single press.
        if (g_markRequested) {
            g_markRequested = 0;
            sim.PressMark();
        }
        // About one second of pings: rate 10 gives 11, so a count of 25 runs as 11, 11 and 3. The
        // added 1 keeps a rate below 1 from giving an empty slice.
        long slice = count < 0 ? static_cast<long>(rate) + 1 : std::min<long>(count - sent, static_cast<long>(rate) + 1);
        long before = runner.FramesSent() + runner.FramesDropped();
        // Run's limit is a running total, so the slice is added to the pings made so far.
        runner.Run(rate, before + slice);
        // Dropped frames count toward --count too, so a run with nobody reading still ends.
        sent = runner.FramesSent() + runner.FramesDropped();
        if (g_unplugRequested) {
            // Unplugged: the line hangs up, and comes back as a new terminal on the same link.
            g_unplugRequested = 0;
            // Possible only here, after Run has returned, because Run uses both descriptors.
            runner.Unplug();
            if (!link.empty()) ::unlink(link.c_str());
            std::fprintf(stderr, "sounder_sim: unplugged\n");
            // Waits in steps of a tenth of a second, so a stop request ends even a long pause
            // quickly.
            for (double slept = 0; slept < down && !g_stopRequested; slept += 0.1) ::usleep(100000);
            if (g_stopRequested) break;
            // The new terminal may have another path. Only the link keeps its name, so a reader
            // that wants to reconnect should open the link.
            if (!runner.Open() || (!link.empty() && ::symlink(runner.SlavePath().c_str(), link.c_str()) != 0)) {
                std::perror("sounder_sim: plugging in again");
                return 1;
            }
            std::fprintf(stderr, "sounder_sim: plugged %s\n", runner.SlavePath().c_str());
            // OnUnplug had set the stop flag to end the slice; unless it is cleared, the next Run
            // would return at once.
            runner.Resume();
            continue;
        }
        // A stop in mid-slice has usually sent something, so the loop goes round once more. The
        // flag is still set, Run returns without a ping, and the loop ends here.
        if (sent == before) break;  // stopped by a signal
    }
    // After a stop during the unplugged pause the link is already gone, and this call fails
    // without effect.
    if (!link.empty()) ::unlink(link.c_str());
    std::fprintf(stderr, "sounder_sim: %ld frames sent, %ld dropped, %d commands taken\n",
                 runner.FramesSent(), runner.FramesDropped(), sim.CommandsTaken());
    return 0;
}
