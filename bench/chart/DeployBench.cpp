// Regional line deployment over an area 10 km wide with lines 1 m apart: about 10,000 lines.
#include "LineDeployment.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

class BenchDeployment : public CLineDeployment {
public:
    ~BenchDeployment() override { Clear(); }
    void Clear() {
        for (INT_PTR i = 0; i < lines.GetSize(); ++i) delete lines[i];
        lines.RemoveAll();
    }
    CTypedPtrArray<CObArray, CPline*> lines;

protected:
    CTypedPtrArray<CObArray, CPline*>* GetDeployTarget() override { return &lines; }
    void GetDeployPen(COLORREF* colour, short* width, short* style) const override {
        *colour = 0;
        *width = 1;
        *style = 0;
    }
};

// A wavy outline of `vertices` vertices, 10 km east-west and about 4 km north-south.
void MakeArea(CPline& area, int vertices) {
    for (int i = 0; i < vertices; ++i) {
        const double t = 2.0 * M_PI * i / vertices;
        const double wobble = 1.0 + 0.05 * std::sin(7.0 * t);
        area.m_arrVertex.Add(CFloatPoint(3000000.0 + 2000.0 * wobble * std::sin(t),
                                         500000.0 + 5000.0 * std::cos(t), 0.0));
    }
}

// Arguments: direction in degrees, vertices of the outline.
void BM_DeployTenKilometres(benchmark::State& state) {
    CPline area;
    MakeArea(area, static_cast<int>(state.range(1)));
    BenchDeployment deployment;
    int added = 0;
    for (auto _ : state) {
        added = deployment.DeployLines(&area, 1.0, static_cast<double>(state.range(0)));
        state.PauseTiming();
        deployment.Clear();
        state.ResumeTiming();
    }
    state.counters["lines"] = added;
}
BENCHMARK(BM_DeployTenKilometres)
    ->Args({0, 64})
    ->Args({30, 64})
    ->Args({0, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
