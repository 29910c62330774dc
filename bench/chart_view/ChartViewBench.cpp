// The chart view of the running program at 1280 x 800 over a generated DXF background of
// 100,000 entities: a full repaint (the map window moved, so grid, ruler and background are drawn
// again), a repaint with only the chart objects changed, and one ship update (erase and redraw
// the ship and extend the track), whose cost must not depend on the background.
#include "BrelmontApp.h"
#include "BrelmontDoc.h"
#include "BrelmontView.h"
#include "MainFrm.h"
#include "PlatformUi.h"
#include "Pline.h"
#include "TestHarness.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

void Pair(std::string& s, int code, const std::string& value) {
    s += std::to_string(code);
    s += '\n';
    s += value;
    s += '\n';
}
void Pair(std::string& s, int code, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", value);
    Pair(s, code, std::string(buf));
}

// Lines, polylines, circles and texts spread over 1280 x 800 metres.
std::string GeneratedDrawing(int entities) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> px(0, 1280), py(0, 800), d(-20, 20);
    std::string s;
    Pair(s, 0, "SECTION"), Pair(s, 2, "ENTITIES");
    for (int i = 0; i < entities; ++i) {
        const double x = px(rng), y = py(rng);
        switch (i % 10) {
        case 0:
            Pair(s, 0, "CIRCLE"), Pair(s, 8, "0"), Pair(s, 10, x), Pair(s, 20, y), Pair(s, 40, 3.0);
            break;
        case 1:
            Pair(s, 0, "TEXT"), Pair(s, 8, "0"), Pair(s, 10, x), Pair(s, 20, y), Pair(s, 40, 4.0),
                Pair(s, 1, "S" + std::to_string(i));
            break;
        case 2:
            Pair(s, 0, "POLYLINE"), Pair(s, 8, "0"), Pair(s, 66, "1");
            for (int v = 0; v < 4; ++v)
                Pair(s, 0, "VERTEX"), Pair(s, 8, "0"), Pair(s, 10, x + v * 5.0), Pair(s, 20, y + d(rng));
            Pair(s, 0, "SEQEND");
            break;
        default:
            Pair(s, 0, "LINE"), Pair(s, 8, "0"), Pair(s, 62, std::to_string(1 + i % 7)), Pair(s, 10, x),
                Pair(s, 20, y), Pair(s, 11, x + d(rng)), Pair(s, 21, y + d(rng));
            break;
        }
    }
    Pair(s, 0, "ENDSEC"), Pair(s, 0, "EOF");
    return s;
}

// The program started in a scratch program folder with a project open and the background shown.
struct Program {
    std::filesystem::path dir;
    CMainFrame* frame = nullptr;
    CBrelmontView* view = nullptr;

    explicit Program(int entities) {
        platform::EnsureUiRuntime();
        dir = std::filesystem::temp_directory_path() / ("chart_view_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "program");
        std::filesystem::create_directories(dir / "config");
        std::filesystem::create_directories(dir / "run");
        const std::string program = (dir / "program").string() + "/";
        platform::SetProgramDir(program.c_str());
        platform::SetModuleDir(SUITE_BIN_DIR);
        platform::SetConfigDir((dir / "config").string().c_str());
        platform::SetRuntimeDir((dir / "run").string().c_str());
        const std::string dxf = (dir / "background.dxf").string();
        std::ofstream(dxf, std::ios::binary) << GeneratedDrawing(entities);
        const std::string ini = program + "Quorvane.ini";
        WritePrivateProfileString("Global Setting", "Start", "0", ini.c_str());
        WritePrivateProfileString("Global Setting", "DxfPath", dxf.c_str(), ini.c_str());
        WritePrivateProfileString("Global Setting", "DxfShow", "1", ini.c_str());
        if (!theApp.InitInstance()) return;
        frame = dynamic_cast<CMainFrame*>(theApp.m_pMainWnd);
        view = dynamic_cast<CBrelmontView*>(frame->GetActiveView());
        frame->m_bProjectOpen = TRUE;
        frame->ShowWindow(SW_SHOWNORMAL);
        // A 1280 x 800 client area.
        CRect client;
        view->GetClientRect(&client);
        CRect outer;
        frame->GetWindowRect(&outer);
        frame->MoveWindow(0, 0, outer.Width() + 1280 - client.Width(), outer.Height() + 800 - client.Height());
        platform::test::Pump();
        // The offscreen screen may be smaller than the frame asked for: the view itself is sized.
        view->GetClientRect(&client);
        if (client.Width() != 1280 || client.Height() != 800) {
            CRect placed;
            view->GetWindowRect(&placed);
            frame->ScreenToClient(&placed);
            view->MoveWindow(placed.left, placed.top, 1280 + placed.Width() - client.Width(),
                             800 + placed.Height() - client.Height());
        }
        view->LoadProjectDisplay();
        view->OnViewRefresh();
        platform::test::Pump();
        // Everything is read; the drawing can go now, the scratch folder at the end.
        std::error_code ec;
        std::filesystem::remove(dxf, ec);
        ScratchFolder() = dir;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(ScratchFolder(), ignored);
        });
    }
    static std::filesystem::path& ScratchFolder() {
        static std::filesystem::path path;
        return path;
    }
    // Left running to the process's end: the windows must not outlive the toolkit's objects,
    // which static destruction would not guarantee.
};

Program& TheProgram() {
    static Program* program = new Program(100000);
    return *program;
}

void Repaint(CBrelmontView* view) {
    CClientDC dc(view);
    view->OnDraw(&dc);
}

void BM_FullRepaint(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.view || !p.view->IsBackgroundShown()) {
        state.SkipWithError("program or background not ready");
        return;
    }
    int side = 1;
    for (auto _ : state) {
        // One pixel of pan each time: the background is drawn afresh.
        MapWindow mw;
        p.view->GetMapWindow(&mw);
        mw.dMinY += side / mw.Scale();
        side = -side;
        p.view->ApplyMapWindow(mw);
        Repaint(p.view);
    }
    CRect client;
    p.view->GetClientRect(&client);
    state.counters["width"] = client.Width();
    state.counters["height"] = client.Height();
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_RepaintObjectsOnly(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.view) {
        state.SkipWithError("program not ready");
        return;
    }
    for (auto _ : state) Repaint(p.view);
}
BENCHMARK(BM_RepaintObjectsOnly)->Unit(benchmark::kMillisecond);

// One ship update: the symbol erased and drawn at the next position, the track extended; with
// the background hidden (0) and shown (1).
void BM_ShipUpdate(benchmark::State& state) {
    Program& p = TheProgram();
    if (!p.view) {
        state.SkipWithError("program not ready");
        return;
    }
    if (state.range(0)) p.view->m_nDisplayFlags |= kDxfShown;
    else p.view->m_nDisplayFlags &= ~kDxfShown;
    CBrelmontDoc* doc = p.view->GetDocument();
    auto* track = new CPline(0xFF0000, 1, PS_SOLID);
    track->m_nKind = CPline::kTrack;
    doc->m_arrPline.Add(track);
    Repaint(p.view);
    double t = 0;
    for (auto _ : state) {
        t += 0.01;
        const double north = 400 + 150 * std::sin(t), east = 640 + 300 * std::cos(t * 0.7);
        p.view->UpdateShip(CFloatPoint(north, east, 0), std::fmod(t * 40, 360));
        p.view->ExtendTrack(track, north, east, 0);
    }
    state.counters["background_shown"] = p.view->IsBackgroundShown() ? 1 : 0;
    p.view->m_nDisplayFlags |= kDxfShown;
}
BENCHMARK(BM_ShipUpdate)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
