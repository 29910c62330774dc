// The echogram's cost per ping: 2 x 475 pixels painted into the strips, one W x 525 composition
// with the scale, and its copy to the window. A ping every 50 ms leaves it plenty of room.
#include "MainFrame.h"
#include "SounderApp.h"
#include "SounderGlobals.h"
#include "SounderView.h"

#include "TestHarness.h"
#include "TestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The program with its frame and view, in a temporary program folder, made once.
struct Program {
    testing_support::TempDir dir;
    std::unique_ptr<CSounderApp> app;
    Program() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform::EnsureUiRuntime();
        platform::SetProgramDir((dir.dir() + "/").c_str());
        platform::SetConfigDir(dir.dir().c_str());
        platform::SetRuntimeDir(dir.dir().c_str());
        app = std::make_unique<CSounderApp>();
        app->InitInstance();
    }
    CSounderView* View() const { return static_cast<CMainFrame*>(app->m_pMainWnd)->GetSounderView(); }
};

Program& TheProgram() {
    static Program* program = new Program;
    return *program;
}

void BM_DrawEchogramColumn(benchmark::State& state) {
    CSounderView* view = TheProgram().View();
    XSound& s = TheSound();
    s.m_bZoom = static_cast<BYTE>(state.range(0));
    s.m_nRange = 1;
    std::memset(s.m_Samples, 0, sizeof s.m_Samples);
    for (int i = 0; i < 600; ++i) s.m_Samples[i] = static_cast<BYTE>(i % 8);
    s.m_nSampleCount = 600;
    s.m_bEchoPresent = 1;
    long ping = 0;
    for (auto _ : state) {
        s.m_dBottomDepth = 5 + (ping++ % 40) * 0.1;
        view->DrawEchogramColumn();
    }
    state.SetItemsProcessed(state.iterations());
    platform::test::Pump();
}
BENCHMARK(BM_DrawEchogramColumn)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
