// A depth file of a survey day is tens of thousands of lines, each one grid row of eight cells:
// filling the grid row by row must stay linear, and a repaint must cost only the rows in sight.
#include "GridCtrl.h"
#include "TestHarness.h"
#include "UiRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

struct Host {
    CWnd frame;
    CGridCtrl grid;
    Host() {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        platform::EnsureUiRuntime();
        frame.CreateEx(0, nullptr, "grid", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr);
        grid.Create(CRect(0, 0, 800, 600), &frame, 2000);
        grid.SetColumnCount(8);
        grid.SetRowCount(1);
        grid.SetFixedRowCount(1);
    }
    void Fill(int rows) {
        char text[32];
        for (int i = 1; i <= rows; ++i) {
            std::snprintf(text, sizeof text, "%d", i);
            int r = grid.InsertRow(text);
            for (int c = 1; c < 8; ++c) {
                std::snprintf(text, sizeof text, "%d.%03d", (i * 37 + c) % 1000, i % 1000);
                grid.SetItemText(r, c, text);
            }
        }
    }
};

void BM_FillRows(benchmark::State& state) {
    for (auto _ : state) {
        Host host;
        host.Fill(static_cast<int>(state.range(0)));
        platform::test::Pump();  // the layout and the paint that follow
        benchmark::DoNotOptimize(host.grid.GetRowCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillRows)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_RepaintLongTable(benchmark::State& state) {
    Host host;
    host.Fill(static_cast<int>(state.range(0)));
    host.grid.EnsureVisible(static_cast<int>(state.range(0)) / 2, 3);
    for (auto _ : state) {
        platform::Image img = platform::test::CaptureWindow(&host.grid);
        benchmark::DoNotOptimize(img.Width());
        host.grid.Invalidate();
    }
}
BENCHMARK(BM_RepaintLongTable)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_SortNumeric(benchmark::State& state) {
    Host host;
    host.Fill(static_cast<int>(state.range(0)));
    bool ascending = true;
    for (auto _ : state) {
        host.grid.SortItems(CGridCtrl::pfnCellNumericCompare, 1, ascending);
        ascending = !ascending;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortNumeric)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
