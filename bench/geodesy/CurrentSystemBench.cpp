// Gauss-Krueger on a million points within 3 degrees of the central meridian: the current
// system's chain and the projection class, each beside PROJ's transverse Mercator on the same
// ellipsoid and origin, both its series (+approx) and its exact algorithm. The "ours" runs also
// report the largest distance from PROJ's exact result, in millimetres. Items are points.
#include "CurrentSystem.h"
#include "GaussDatum.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times two Gauss-Krueger implementations and PROJ, forward and inverse, over one shared array of
// points. SystemForward and ClassForward also run untimed, to supply the grid points for the
// inverse runs and the accuracy counters. The conversions between BLH and XYH depend on the
// process-wide system, so InstallSystem has to run before them. The benchmarks are registered by a
// static initialiser before main. Angles are in radians and grid values in metres.
constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr int kPoints = 1000000;

struct LatLon {
    double lat, lon;  // radians
};

// Northing comes first, like x and y of XYH. LocBL2XY and PROJ give the easting first, so the
// order is swapped where they meet.
struct Grid {
    double northing, easting;
};

// Latitudes 18..54 degrees, longitudes within 3 degrees of 117 E, from a fixed generator.
const std::vector<LatLon>& Points() {
    static const std::vector<LatLon> points = [] {
        std::vector<LatLon> p;
        p.reserve(kPoints);
        // A fixed start value gives the same points in every run, which keeps timings and
        // deviations comparable.
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        const auto next = [&state] {
            // Unsigned arithmetic wraps modulo 2^64, and the generator relies on that.
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            // The shift leaves 53 bits, as many as a double holds exactly, and the divisor is
            // 2^53, so the result lies in [0, 1).
            return static_cast<double>(state >> 11) / 9007199254740992.0;
        };
        for (int i = 0; i < kPoints; ++i) {
            // Latitude is drawn before longitude, and swapping the two lines would change the
            // whole set. A draw of 0.5 gives 36 degrees here and 117 degrees below.
            const double lat = 18.0 + 36.0 * next();
            const double lon = 114.0 + 6.0 * next();
            p.push_back({lat * kDeg, lon * kDeg});
        }
        return p;
    }();
    return points;
}

// Ellipsoid and central meridian have to agree with InstallSystem. A mismatch would show in
// max_mm_vs_exact as if it were an error of the conversion.
const char* const kSystemProj = "+proj=tmerc +lat_0=0 +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +a=6378137 +rf=298.257222101";
// Central meridian, false easting and scale repeat the arguments in MakeGauss and have to change
// together with them.
const char* const kClassProj = "+proj=tmerc +lat_0=0 +lon_0=117 +k_0=1 +x_0=500000 +y_0=0 +ellps=WGS84";

// Owns a PROJ context and one transformation made in it. A definition that PROJ refuses leaves
// get() null, which ProjRun checks before it starts timing.
class Proj {
public:
    explicit Proj(const std::string& definition) {
        m_ctx = proj_context_create();
        m_pj = proj_create(m_ctx, definition.c_str());
    }
    ~Proj() {
        // The transformation goes before the context it was created in.
        if (m_pj) proj_destroy(m_pj);
        proj_context_destroy(m_ctx);
    }
    // A copy would destroy the same handles a second time.
    Proj(const Proj&) = delete;
    Proj& operator=(const Proj&) = delete;
    PJ* get() const { return m_pj; }

private:
    PJ_CONTEXT* m_ctx = nullptr;
    PJ* m_pj = nullptr;
};

// Replaces the current system for the whole process. Fields not set here stay as SYSTEM_PARAMETERS
// leaves them.
void InstallSystem() {
    SYSTEM_PARAMETERS s;
    s.dA = s.dAProj = 6378137.0;
    // The flattening itself, about 0.00335, where PROJ's +rf takes the reciprocal.
    s.dF = 1 / 298.257222101;
    s.dL0 = 117.0 * kDeg;
    SetSystem(s);
}

std::unique_ptr<CGaussDatum> MakeGauss() {
    auto p = std::make_unique<CGaussDatum>();
    p->Set_Gauss_Parameters(0, 117 * kDeg, 500000, 0, 1);
    return p;
}

// Installs the system itself, so a caller that converts the result back needs no InstallSystem of
// its own.
std::vector<Grid> SystemForward(const std::vector<LatLon>& points) {
    InstallSystem();
    std::vector<Grid> out;
    out.reserve(points.size());
    for (const LatLon& p : points) {
        XYH g;
        // The assignment from BLH to XYH is what performs the projection. The result has the
        // northing in x and the easting in y.
        g = BLH(p.lat, p.lon, 0.0);
        out.push_back({g.x, g.y});
    }
    return out;
}

std::vector<Grid> ClassForward(const std::vector<LatLon>& points) {
    auto gk = MakeGauss();
    std::vector<Grid> out;
    out.reserve(points.size());
    for (const LatLon& p : points) {
        Grid g{};
        // The easting pointer comes first, the reverse of the member order in Grid.
        gk->LocBL2XY(p.lat, p.lon, &g.easting, &g.northing);
        out.push_back(g);
    }
    return out;
}

// Largest distance in millimetres between the grid points and PROJ's exact forward conversion.
double MaxDeviationMm(const std::vector<LatLon>& points, const std::vector<Grid>& grid, const char* definition) {
    const Proj exact(definition);
    double worst = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // PROJ takes longitude before latitude, in radians for a plain +proj definition.
        const PJ_COORD r = proj_trans(exact.get(), PJ_FWD, proj_coord(points[i].lon, points[i].lat, 0, 0));
        // Plane distance between the two results: 0.0020 m east and 0.0015 m north make 0.0025 m,
        // reported as 2.5 mm.
        worst = std::max(worst, std::hypot(r.xy.x - grid[i].easting, r.xy.y - grid[i].northing));
    }
    return worst * 1000.0;
}

// Largest distance in millimetres on the ground between the points and the inverse conversion
// of their grid points (radians to metres on a 6.4e6 m sphere, enough for a bound).
double MaxInverseDeviationMm(const std::vector<LatLon>& points, const std::vector<LatLon>& back) {
    double worst = 0.0;
    // A longitude difference covers less ground away from the equator, hence the cosine: at 54
    // degrees it counts for about 0.59 of the same difference in latitude.
    for (std::size_t i = 0; i < points.size(); ++i)
        worst = std::max(worst, std::hypot(points[i].lat - back[i].lat,
                                           (points[i].lon - back[i].lon) * std::cos(points[i].lat)));
    // 6.4e6 m times 1000 mm: 1e-12 radians come out as 0.0064 mm.
    return worst * 6.4e9;
}

void SystemForwardOurs(benchmark::State& state) {
    const std::vector<LatLon>& points = Points();
    InstallSystem();
    // Declared outside the loop, so that only the conversion and the assignment are timed.
    XYH grid;
    for (auto _ : state) {
        for (const LatLon& p : points) {
            grid = BLH(p.lat, p.lon, 0.0);
            benchmark::DoNotOptimize(grid);
        }
    }
    // Runs after the loop, so neither the second conversion nor PROJ's reference counts towards
    // the time.
    state.counters["max_mm_vs_exact"] = MaxDeviationMm(points, SystemForward(points), kSystemProj);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void SystemInverseOurs(benchmark::State& state) {
    const std::vector<LatLon>& points = Points();
    // This call also installs the system that the inverse below depends on.
    const std::vector<Grid> grid = SystemForward(points);
    BLH back;
    for (auto _ : state) {
        for (const Grid& g : grid) {
            back = XYH(g.northing, g.easting, 0.0);
            benchmark::DoNotOptimize(back);
        }
    }
    // The timed loop overwrites back at each point, so an untimed second pass collects the
    // results.
    std::vector<LatLon> result;
    result.reserve(grid.size());
    for (const Grid& g : grid) {
        back = XYH(g.northing, g.easting, 0.0);
        result.push_back({back.B, back.L});
    }
    // Compares with the starting points and not with PROJ, so errors of the forward and inverse
    // conversions both enter.
    state.counters["round_trip_max_mm"] = MaxInverseDeviationMm(points, result);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}

void ClassForwardOurs(benchmark::State& state) {
    const std::vector<LatLon>& points = Points();
    auto gk = MakeGauss();
    double e = 0, n = 0;
    for (auto _ : state) {
        for (const LatLon& p : points) {
            // Both the return value and the easting are marked as used, so that the call cannot be
            // optimised away.
            benchmark::DoNotOptimize(gk->LocBL2XY(p.lat, p.lon, &e, &n));
            benchmark::DoNotOptimize(e);
        }
    }
    state.counters["max_mm_vs_exact"] = MaxDeviationMm(points, ClassForward(points), kClassProj);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}

void ClassInverseOurs(benchmark::State& state) {
    const std::vector<LatLon>& points = Points();
    const std::vector<Grid> grid = ClassForward(points);
    auto gk = MakeGauss();
    double lat = 0, lon = 0;
    for (auto _ : state) {
        for (const Grid& g : grid) {
            benchmark::DoNotOptimize(gk->LocXY2BL(g.easting, g.northing, &lat, &lon));
            benchmark::DoNotOptimize(lat);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(grid.size()));
}

// systemPoints matters only for the inverse. It selects which of the two forward conversions
// supplies the grid points, so that PROJ inverts the same points as the run it is compared with.
void ProjRun(benchmark::State& state, std::string definition, PJ_DIRECTION direction, bool systemPoints) {
    const Proj proj(definition);
    // Checked before the points are prepared, and the return keeps a null transformation out of
    // the loop.
    if (!proj.get()) {
        state.SkipWithError("PROJ refused the definition");
        return;
    }
    const std::vector<LatLon>& points = Points();
    std::vector<PJ_COORD> in;
    in.reserve(points.size());
    if (direction == PJ_FWD) {
        for (const LatLon& p : points) in.push_back(proj_coord(p.lon, p.lat, 0, 0));
    } else {
        for (const Grid& g : systemPoints ? SystemForward(points) : ClassForward(points))
            in.push_back(proj_coord(g.easting, g.northing, 0, 0));
    }
    for (auto _ : state) {
        for (const PJ_COORD& c : in) {
            PJ_COORD out = proj_trans(proj.get(), direction, c);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(in.size()));
}

// The initialiser runs before main, so the benchmarks are known when the library starts them. It
// only registers; the million points are built when a benchmark first calls Points.
const bool registered = [] {
    // The leading space separates the option from the definition it is appended to.
    const std::string approx = " +approx";
    benchmark::RegisterBenchmark("CurrentSystemGK/Forward/ours", SystemForwardOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CurrentSystemGK/Forward/proj_approx", ProjRun, kSystemProj + approx, PJ_FWD, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CurrentSystemGK/Forward/proj_exact", ProjRun, std::string(kSystemProj), PJ_FWD, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CurrentSystemGK/Inverse/ours", SystemInverseOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CurrentSystemGK/Inverse/proj_approx", ProjRun, kSystemProj + approx, PJ_INV, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CurrentSystemGK/Inverse/proj_exact", ProjRun, std::string(kSystemProj), PJ_INV, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GaussKrueger1M/Forward/ours", ClassForwardOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GaussKrueger1M/Forward/proj_approx", ProjRun, kClassProj + approx, PJ_FWD, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GaussKrueger1M/Forward/proj_exact", ProjRun, std::string(kClassProj), PJ_FWD, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GaussKrueger1M/Inverse/ours", ClassInverseOurs)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GaussKrueger1M/Inverse/proj_approx", ProjRun, kClassProj + approx, PJ_INV, false)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("GaussKrueger1M/Inverse/proj_exact", ProjRun, std::string(kClassProj), PJ_INV, false)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
