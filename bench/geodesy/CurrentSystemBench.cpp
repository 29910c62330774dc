// Geodetic to grid and back through the library's current system, side by side with PROJ's
// transverse Mercator on the same ellipsoid and origin. Items per second are points per second.
#include "CurrentSystem.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

std::vector<BLH> Points() {
    std::vector<BLH> points;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j)
            points.emplace_back((20.0 + i * 0.4) * kDeg, (114.0 + j * 0.09) * kDeg, 10.0 + i);
    return points;
}

void InstallSystem() {
    SYSTEM_PARAMETERS s;
    s.dA = s.dAProj = 6378137.0;
    s.dF = 1 / 298.257222101;
    s.dL0 = 117.0 * kDeg;
    SetSystem(s);
}

void BM_CurrentSystemForward(benchmark::State& state) {
    InstallSystem();
    const std::vector<BLH> points = Points();
    XYH grid;
    for (auto _ : state) {
        for (const BLH& p : points) {
            grid = p;
            benchmark::DoNotOptimize(grid);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_CurrentSystemForward);

void BM_CurrentSystemRoundTrip(benchmark::State& state) {
    InstallSystem();
    const std::vector<BLH> points = Points();
    XYH grid;
    BLH back;
    for (auto _ : state) {
        for (const BLH& p : points) {
            grid = p;
            back = grid;
            benchmark::DoNotOptimize(back);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_CurrentSystemRoundTrip);

class ProjTmerc {
public:
    ProjTmerc() {
        m_ctx = proj_context_create();
        m_pj = proj_create(m_ctx,
                           "+proj=tmerc +lat_0=0 +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +a=6378137 "
                           "+rf=298.257222101");
    }
    ~ProjTmerc() {
        if (m_pj) proj_destroy(m_pj);
        proj_context_destroy(m_ctx);
    }
    ProjTmerc(const ProjTmerc&) = delete;
    ProjTmerc& operator=(const ProjTmerc&) = delete;
    PJ* get() const { return m_pj; }

private:
    PJ_CONTEXT* m_ctx = nullptr;
    PJ* m_pj = nullptr;
};

void BM_ProjTmercForward(benchmark::State& state) {
    const ProjTmerc proj;
    if (!proj.get()) {
        state.SkipWithError("PROJ refused the definition");
        return;
    }
    const std::vector<BLH> points = Points();
    for (auto _ : state) {
        for (const BLH& p : points) {
            PJ_COORD out = proj_trans(proj.get(), PJ_FWD, proj_coord(p.L, p.B, 0, 0));
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_ProjTmercForward);

void BM_ProjTmercRoundTrip(benchmark::State& state) {
    const ProjTmerc proj;
    if (!proj.get()) {
        state.SkipWithError("PROJ refused the definition");
        return;
    }
    const std::vector<BLH> points = Points();
    for (auto _ : state) {
        for (const BLH& p : points) {
            PJ_COORD grid = proj_trans(proj.get(), PJ_FWD, proj_coord(p.L, p.B, 0, 0));
            PJ_COORD back = proj_trans(proj.get(), PJ_INV, grid);
            benchmark::DoNotOptimize(back);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_ProjTmercRoundTrip);

}  // namespace
