// From the last byte of a GGA sentence written into the receiver's pseudo-terminal to its fix line
// on disk and the ship redrawn: the serial port's monitor thread, the posted data message, the
// assembler, the position processor, the ship's inverting redraw and the recorder's flushed line.
// Reports the median and the 99th percentile over 10,000 fixes.
#include "BrelmontDoc.h"
#include "GpsFormat.h"
#include "LiveSurvey.h"
#include "RealTimeProcessor.h"
#include "RealTimeState.h"
#include "RecordSet.h"
#include "SerialPort.h"
#include "ShipModel.h"
#include "ShipTracker.h"
#include "SurveyModes.h"
#include "UpdateHints.h"

#include "TestHarness.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The chart window: the map window is a 1280 x 800 view around the survey area.
class Chart : public CWnd, public CChartViewBase {
public:
    MapWindow map = MakeInitialMapWindow(nullptr);
    void GetMapWindow(MapWindow* out) const override { *out = map; }
    CWnd* GetChartWnd() override { return this; }
    int GetFixNumber() const override { return g_nFixNumber; }
};

// The frame's share: the port drained into the assembler, each record to the survey.
class Owner : public CWnd {
public:
    // Null until the port is running and again before it is deleted; OnSerialData then reads
    // nothing.
    CSerialPort* port = nullptr;
    LiveSurvey* live = nullptr;
    // Keeps a partly received sentence between messages, so a sentence split over two reads is
    // still completed.
    CGpsFormat assembler;
    // The benchmark loop waits for this count to rise, so it may only be raised once OnUpdate has
    // returned.
    int handled = 0;
    std::vector<double> handlerMicros;  // the program's own share: assembler to fix line and ship

protected:
    // Handles whatever has arrived, which may be part of a sentence or several of them. It runs
    // while the benchmark pumps messages, so the counters it shares with the loop need no lock.
    LRESULT OnSerialData(WPARAM, LPARAM) {
        BYTE buffer[16384];
        const int n = port ? port->ReadBuffer(buffer) : 0;
        for (int i = 0; i < n; ++i)
            if (assembler.AddChar(static_cast<char>(buffer[i]))) {
                // The clock starts after AddChar has completed the record, so this share holds
                // OnUpdate alone and not the assembling of the characters.
                const auto t0 = std::chrono::steady_clock::now();
                live->OnUpdate(HINT_GPS_SENTENCE, &assembler);
                handlerMicros.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
                ++handled;
            }
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Owner, CWnd)
ON_MESSAGE(WM_SERIAL_DATA_ARRIVED, &Owner::OnSerialData)
END_MESSAGE_MAP()

void BM_GgaToFixLineAndShip(benchmark::State& state) {
    // The last argument 0 leaves a value already set by the user in place. Qt picks its platform
    // when the application object is created, so this must come before the runtime is started.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::EnsureUiRuntime();
    testing_support::TempDir dir;
    // O_NOCTTY keeps the terminal from becoming the controlling one of this process. The other
    // side can be opened only after grantpt and unlockpt have succeeded.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    platform::SetProgramDir(dir.dir().c_str());
    // Ties COM5, the port number 5 given to InitPort below, to the far side of the
    // pseudo-terminal. The file must therefore be written before the port is opened.
    testing_support::WriteBytes(dir.file("Platform.ini"),
                                std::string("[Serial Devices]\r\nCOM5=") + ::ptsname(master) + "\r\n");

    Chart chart;
    chart.CreateEx(0, nullptr, "chart", WS_OVERLAPPEDWINDOW, 0, 0, 1280, 800, nullptr, nullptr);
    chart.ShowWindow(SW_SHOW);
    SurveyModes modes(chart);
    RealTimeProcessor processor;
    LiveSurvey live(chart, modes, processor);
    CBrelmontDoc doc;
    doc.m_strRecordDir = dir.path().c_str();
    ShipModel model;
    ShipTracker tracker;
    tracker.m_fnDrawShip = [&](CDC* dc, double n, double e, double h) { model.Draw(dc, &chart, n, e, h); };
    live.m_fnDocument = [&] { return &doc; };
    live.m_fnFrameWork = [] { return FrameWork(); };
    live.m_fnPilingMark = nullptr;
    // Answers the request for a line name at once with B1, so that the run needs no user.
    live.m_fnAskLineName = [](LineNaming&, CString& name) {
        name = "B1";
        return TRUE;
    };
    live.m_fnUpdateShip = [&](const CFloatPoint& p, double heading) {
        CClientDC dc(&chart);
        tracker.UpdateShip(&dc, p.x, p.y, p.z, heading, nullptr, FALSE);
    };
    live.m_nScreenMode = 1;
    chart.m_nWorkMode = SurveyModes::kMeasure;
    // These recording settings are in place, like the hooks above, before OnStartRecord, so the
    // first fix already runs under them.
    g_nRecType = kRecByTime;
    g_nRecTime = 0;
    g_nRecLimit = 1;
    live.OnStartRecord();

    Owner owner;
    owner.live = &live;
    owner.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr);
    CSerialPort* port = new CSerialPort;
    port->InitPort(&owner, 5, 115200, 'N', 8, 1, EV_RXCHAR, 512);
    port->StartMonitoring();
    // Nothing has been written to the master side yet, so no sentence can arrive while the owner
    // still lacks its port.
    owner.port = port;

    constexpr int kFixes = 10000;
    std::vector<double> micros;
    micros.reserve(kFixes);
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < kFixes; ++i) {
            // The fraction of the minutes runs from .1000 at i = 0 to .9999 at i = 8999 and falls
            // back to .1000 at i = 9000, so it keeps four digits throughout. One step is 0.0001
            // minute, about 0.19 m of latitude.
            char line[160];
            // A boat moving south-east in the southern hemisphere, one fix a step.
            std::snprintf(line, sizeof line,
                          "$GPGGA,%06d.00,3747.%04d,S,17518.%04d,E,1,08,1.1,59.9,M,23.7,M,,0000\r\n", i % 240000,
                          1000 + i % 9000, 1000 + i % 9000);
            const size_t n = std::strlen(line);
            // Taken before the write, so that the wait below ends with this sentence. Only one
            // sentence is under way at a time, and none waits behind another.
            const int before = owner.handled;
            if (::write(master, line, n) != static_cast<ssize_t>(n)) {
                // The break leaves only the inner loop, so the port, the recording and the windows
                // are still closed in order below.
                state.SkipWithError("write failed");
                break;
            }
            const auto t0 = Clock::now();
            platform::test::PumpUntil([&] { return owner.handled > before; }, 5000);
            micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    // Cleared first, so a data message still in the queue finds no port to read. The port is
    // deleted before the window it posts to is destroyed.
    owner.port = nullptr;
    delete port;
    live.OnStopRecord();
    owner.DestroyWindow();
    chart.DestroyWindow();
    ::close(master);
    platform::SetProgramDir(nullptr);

    // Without a single measurement, the indexing and back() below would reach into an empty
    // vector.
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["fixes"] = static_cast<double>(micros.size());
    // With 10,000 sorted values the median is index 5000 and the 99th percentile index 9900,
    // leaving 100 values from there to the end. Dividing by 1000 turns microseconds into
    // milliseconds.
    state.counters["median_ms"] = micros[micros.size() / 2] / 1000.0;
    state.counters["p99_ms"] = micros[micros.size() * 99 / 100] / 1000.0;
    state.counters["max_ms"] = micros.back() / 1000.0;
    std::vector<double>& own = owner.handlerMicros;
    if (!own.empty()) {
        std::sort(own.begin(), own.end());
        state.counters["handler_median_ms"] = own[own.size() / 2] / 1000.0;
        state.counters["handler_p99_ms"] = own[own.size() * 99 / 100] / 1000.0;
    }
}

// One iteration is enough, as it already loops over all the fixes and clears micros at its start.
BENCHMARK(BM_GgaToFixLineAndShip)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
