// The projection classes forward and inverse, each beside PROJ's implementation of the same
// projection on the same points. Items per second are points per second.
#include "Lambert2Datum.h"
#include "PolarstDatum.h"
#include "TranMercDatum.h"
#include "UtmDatum.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct Point {
    double a, b;  // latitude and longitude, or easting and northing
};

struct ProjectionCase {
    std::string name;
    std::function<std::unique_ptr<CDatumBase>()> make;
    std::string proj;
    double latFrom, latTo, lonFrom, lonTo;
};

std::vector<Point> Geodetic(const ProjectionCase& c) {
    std::vector<Point> points;
    for (int i = 0; i < 64; ++i)
        for (int j = 0; j < 64; ++j)
            points.push_back({(c.latFrom + (c.latTo - c.latFrom) * i / 63) * kDeg,
                              (c.lonFrom + (c.lonTo - c.lonFrom) * j / 63) * kDeg});
    return points;
}

// Grid points of the case from its own forward conversion, which also leaves state such as the
// UTM zone in the object for the inverse. Empty when any point is refused.
std::vector<Point> Grid(const ProjectionCase& c, CDatumBase& p) {
    std::vector<Point> grid;
    for (const Point& g : Geodetic(c)) {
        Point out{};
        if (p.LocBL2XY(g.a, g.b, &out.a, &out.b) != 0) return {};
        grid.push_back(out);
    }
    return grid;
}

void OursForward(benchmark::State& state, const ProjectionCase& c) {
    std::unique_ptr<CDatumBase> p = c.make();
    const std::vector<Point> points = Geodetic(c);
    double e = 0, n = 0;
    for (auto _ : state) {
        for (const Point& g : points) {
            benchmark::DoNotOptimize(p->LocBL2XY(g.a, g.b, &e, &n));
            benchmark::DoNotOptimize(e);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void OursInverse(benchmark::State& state, const ProjectionCase& c) {
    std::unique_ptr<CDatumBase> p = c.make();
    const std::vector<Point> points = Grid(c, *p);
    if (points.empty()) {
        state.SkipWithError("the forward conversion refused a point of the case");
        return;
    }
    double lat = 0, lon = 0;
    for (auto _ : state) {
        for (const Point& g : points) {
            benchmark::DoNotOptimize(p->LocXY2BL(g.a, g.b, &lat, &lon));
            benchmark::DoNotOptimize(lat);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void ProjRun(benchmark::State& state, const ProjectionCase& c, PJ_DIRECTION direction) {
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, c.proj.c_str());
    if (!pj) {
        state.SkipWithError(("PROJ refused " + c.proj).c_str());
        proj_context_destroy(ctx);
        return;
    }
    std::unique_ptr<CDatumBase> ours = c.make();
    const std::vector<Point> points = direction == PJ_FWD ? Geodetic(c) : Grid(c, *ours);
    for (auto _ : state) {
        for (const Point& g : points) {
            // PROJ takes longitude, latitude.
            PJ_COORD in = direction == PJ_FWD ? proj_coord(g.b, g.a, 0, 0) : proj_coord(g.a, g.b, 0, 0);
            PJ_COORD out = proj_trans(pj, direction, in);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
    proj_destroy(pj);
    proj_context_destroy(ctx);
}

std::vector<ProjectionCase> Cases() {
    std::vector<ProjectionCase> cases;
    cases.push_back({"TransverseMercator",
                     [] {
                         auto p = std::make_unique<CTranMercDatum>();
                         p->Set_Transverse_Mercator_Parameters(0, 117 * kDeg, 500000, 0, 0.9996);
                         return std::unique_ptr<CDatumBase>(std::move(p));
                     },
                     "+proj=tmerc +lon_0=117 +k_0=0.9996 +x_0=500000 +ellps=WGS84", -60, 60, 112, 122});
    cases.push_back({"Utm", [] { return std::unique_ptr<CDatumBase>(std::make_unique<CUtmDatum>()); },
                     "+proj=utm +zone=50 +ellps=WGS84", 1, 80, 114.1, 119.9});
    cases.push_back({"PolarStereographic",
                     [] {
                         auto p = std::make_unique<CPolarstDatum>();
                         p->Set_Polar_Stereographic_Parameters(-71 * kDeg, 0, 0, 0);
                         return std::unique_ptr<CDatumBase>(std::move(p));
                     },
                     "+proj=stere +lat_0=-90 +lat_ts=-71 +ellps=WGS84", -89, -50, -180, 180});
    cases.push_back({"Lambert2",
                     [] {
                         auto p = std::make_unique<CLambert2Datum>();
                         p->Set_Lambert_2_Parameters(23 * kDeg, -96 * kDeg, 29.5 * kDeg, 45.5 * kDeg, 0, 0);
                         return std::unique_ptr<CDatumBase>(std::move(p));
                     },
                     "+proj=lcc +lat_0=23 +lat_1=29.5 +lat_2=45.5 +lon_0=-96 +ellps=WGS84", 20, 55, -125, -65});
    return cases;
}

const bool registered = [] {
    for (const ProjectionCase& c : Cases()) {
        benchmark::RegisterBenchmark((c.name + "/Forward/ours").c_str(), OursForward, c);
        benchmark::RegisterBenchmark((c.name + "/Forward/proj").c_str(), ProjRun, c, PJ_FWD);
        benchmark::RegisterBenchmark((c.name + "/Inverse/ours").c_str(), OursInverse, c);
        benchmark::RegisterBenchmark((c.name + "/Inverse/proj").c_str(), ProjRun, c, PJ_INV);
    }
    return true;
}();

}  // namespace
