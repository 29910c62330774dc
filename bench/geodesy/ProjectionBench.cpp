// The projection classes forward and inverse, each beside PROJ's implementation of the same
// projection on the same points. Items per second are points per second.
#include "AlbersDatum.h"
#include "AzeqDatum.h"
#include "BonneDatum.h"
#include "CassiniDatum.h"
#include "CyleqaDatum.h"
#include "Eckert4Datum.h"
#include "Eckert6Datum.h"
#include "EqdcylDatum.h"
#include "GaussDatum.h"
#include "GnomonicDatum.h"
#include "GrintenDatum.h"
#include "Lambert2Datum.h"
#include "MillerDatum.h"
#include "MollweidDatum.h"
#include "NeysDatum.h"
#include "NzmgDatum.h"
#include "OmercDatum.h"
#include "PolarstDatum.h"
#include "PolyconDatum.h"
#include "SinusoidDatum.h"
#include "StereogrDatum.h"
#include "TranMercDatum.h"
#include "TrcyleqaDatum.h"
#include "UtmDatum.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times a table of projection classes and PROJ's counterparts in both directions. Cases describes
// a projection by a factory, a PROJ definition and a latitude and longitude box; Geodetic turns
// the box into points, and Grid projects them with the class itself to feed both inverse runs. A
// static initialiser registers four benchmarks per case before main. Only times are reported: the
// results of the two sides are not compared.
constexpr double kDeg = 3.14159265358979323846 / 180.0;

// Geodetic fills it with latitude and longitude in radians, Grid with easting and northing. The
// type does not tell them apart, so the call that receives a point has to match its source.
struct Point {
    double a, b;  // latitude and longitude, or easting and northing
};

// make returns a newly configured object for every run, so state kept in one object cannot leak
// into another run. The bounds are in degrees, and make and proj have to describe the same
// projection for the times to be comparable.
struct ProjectionCase {
    std::string name;
    std::function<std::unique_ptr<CDatumBase>()> make;
    std::string proj;
    double latFrom, latTo, lonFrom, lonTo;
};

std::vector<Point> Geodetic(const ProjectionCase& c) {
    std::vector<Point> points;
    // 64 steps divided by 63 include both ends of the box, 4096 points in all. From -60 to 60 the
    // step is about 1.9 degrees and i = 63 gives exactly 60.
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
        // Zero means the point was accepted. One refusal drops the whole set, so an inverse is not
        // timed on part of its box.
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
    // Has to use the object timed below, because its inverse may depend on state the forward
    // conversion left behind.
    const std::vector<Point> points = Grid(c, *p);
    // After SkipWithError the function returns without entering the timing loop.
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
    // Each run has a context of its own, which is released on the early return as well as at the
    // end.
    PJ_CONTEXT* ctx = proj_context_create();
    PJ* pj = proj_create(ctx, c.proj.c_str());
    if (!pj) {
        state.SkipWithError(("PROJ refused " + c.proj).c_str());
        proj_context_destroy(ctx);
        return;
    }
    // Needed only to make grid points for the inverse. It is built before the loop and adds
    // nothing to PROJ's time.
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

// A case whose object only needs one setter call after construction.
template <class T, class Setup>
ProjectionCase Case(std::string name, Setup setup, std::string proj, double latFrom, double latTo, double lonFrom,
                    double lonTo) {
    // The factory keeps its own copy of setup, since it is called long after Case has returned.
    return {std::move(name),
            [setup] {
                auto p = std::make_unique<T>();
                // Runs while the pointer still has the concrete type, because the setters take
                // that class and not CDatumBase.
                setup(*p);
                return std::unique_ptr<CDatumBase>(std::move(p));
            },
            std::move(proj), latFrom, latTo, lonFrom, lonTo};
}

// The leading space lets it follow a definition directly. It has to stay above registered:
// initialisers in one source file run in order, and Cases reads this string.
const std::string kSphere = " +R=6371007.1810824";

// The parameters appear twice in each entry, for the class in radians and for PROJ in degrees, and
// have to be changed together. Where the set-up is empty, the class runs with its default
// parameters.
std::vector<ProjectionCase> Cases() {
    std::vector<ProjectionCase> cases;
    cases.push_back({"TransverseMercator",
                     [] {
                         auto p = std::make_unique<CTranMercDatum>();
                         // The arguments match +lon_0, +x_0 and +k_0 below. The box reaches 5
                         // degrees to either side of the central meridian.
                         p->Set_Transverse_Mercator_Parameters(0, 117 * kDeg, 500000, 0, 0.9996);
                         return std::unique_ptr<CDatumBase>(std::move(p));
                     },
                     "+proj=tmerc +lon_0=117 +k_0=0.9996 +x_0=500000 +ellps=WGS84", -60, 60, 112, 122});
    // Scale 1 and a zero false northing are PROJ's defaults, so the definition leaves them out.
    // The box is the 6 degree zone around 117 E.
    cases.push_back(Case<CGaussDatum>(
        "GaussKrueger", [](CGaussDatum& p) { p.Set_Gauss_Parameters(0, 117 * kDeg, 500000, 0, 1); },
        "+proj=tmerc +lon_0=117 +x_0=500000 +ellps=WGS84", -60, 60, 114, 120));
    // No zone is passed to the class. Zone 50 covers 114 to 120 E, and the box stays 0.1 degree
    // inside it and north of the equator, so its points share one zone and hemisphere.
    cases.push_back({"Utm", [] { return std::unique_ptr<CDatumBase>(std::make_unique<CUtmDatum>()); },
                     "+proj=utm +zone=50 +ellps=WGS84", 1, 80, 114.1, 119.9});
    // A southern aspect, true to scale at 71 S. The box circles the pole but stops at 89 S, one
    // degree short of it.
    cases.push_back({"PolarStereographic",
                     [] {
                         auto p = std::make_unique<CPolarstDatum>();
                         p->Set_Polar_Stereographic_Parameters(-71 * kDeg, 0, 0, 0);
                         return std::unique_ptr<CDatumBase>(std::move(p));
                     },
                     "+proj=stere +lat_0=-90 +lat_ts=-71 +ellps=WGS84", -89, -50, -180, 180});
    // Origin, standard parallels and box are the same as in the Albers case, so the two conics can
    // be compared on equal input.
    cases.push_back({"Lambert2",
                     [] {
                         auto p = std::make_unique<CLambert2Datum>();
                         p->Set_Lambert_2_Parameters(23 * kDeg, -96 * kDeg, 29.5 * kDeg, 45.5 * kDeg, 0, 0);
                         return std::unique_ptr<CDatumBase>(std::move(p));
                     },
                     "+proj=lcc +lat_0=23 +lat_1=29.5 +lat_2=45.5 +lon_0=-96 +ellps=WGS84", 20, 55, -125, -65});
    // The PROJ definition gives the centre line by two points, 40 N 5 W and 50 N 5 E, with the
    // origin at 45 N.
    cases.push_back(Case<COmercDatum>(
        "ObliqueMercator", [](COmercDatum&) {},
        "+proj=omerc +lat_0=45 +lat_1=40 +lon_1=-5 +lat_2=50 +lon_2=5 +k_0=1 +ellps=WGS84", 30, 60, -20, 20));
    cases.push_back(Case<CNzmgDatum>("Nzmg", [](CNzmgDatum&) {},
                                     "+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150 +ellps=intl", -47,
                                     -35, 167, 178));
    // Kept within about 3 degrees of the central meridian 35.2 E.
    cases.push_back(Case<CCassiniDatum>(
        "Cassini", [](CCassiniDatum& p) { p.Set_Cassini_Parameters(31.7 * kDeg, 35.2 * kDeg, 0, 0); },
        "+proj=cass +lat_0=31.7 +lon_0=35.2 +ellps=WGS84", 25, 40, 32, 38));
    cases.push_back(Case<CAlbersDatum>(
        "Albers",
        [](CAlbersDatum& p) { p.Set_Albers_Parameters(23 * kDeg, -96 * kDeg, 29.5 * kDeg, 45.5 * kDeg, 0, 0); },
        "+proj=aea +lat_0=23 +lon_0=-96 +lat_1=29.5 +lat_2=45.5 +ellps=WGS84", 20, 55, -125, -65));
    // The world-wide boxes stop at 80 degrees of latitude and 170 of longitude, short of the poles
    // and of the map's edge at 180.
    cases.push_back(Case<CSinusoidDatum>("Sinusoidal", [](CSinusoidDatum&) {}, "+proj=sinu +ellps=WGS84", -80, 80,
                                         -170, 170));
    cases.push_back(Case<CEckert4Datum>("Eckert4", [](CEckert4Datum&) {}, "+proj=eck4" + kSphere, -80, 80, -170,
                                        170));
    cases.push_back(Case<CEckert6Datum>("Eckert6", [](CEckert6Datum&) {}, "+proj=eck6" + kSphere, -80, 80, -170,
                                        170));
    cases.push_back(Case<CMollweidDatum>("Mollweide", [](CMollweidDatum&) {}, "+proj=moll" + kSphere, -80, 80,
                                         -170, 170));
    cases.push_back(Case<CMillerDatum>("Miller", [](CMillerDatum&) {}, "+proj=mill" + kSphere, -80, 80, -170, 170));
    cases.push_back(Case<CGrintenDatum>("VanDerGrinten", [](CGrintenDatum&) {}, "+proj=vandg" + kSphere, -80, 80,
                                        -170, 170));
    cases.push_back(Case<CAzeqDatum>(
        "AzimuthalEquidistant",
        [](CAzeqDatum& p) { p.Set_Azimuthal_Equidistant_Parameters(40 * kDeg, 20 * kDeg, 0, 0); },
        "+proj=aeqd +lat_0=40 +lon_0=20" + kSphere, 0, 80, -40, 80));
    // A gnomonic map cannot show points 90 degrees or more from its centre. The farthest corner
    // here, 10 N 10 W, is about 40 degrees away.
    cases.push_back(Case<CGnomonicDatum>(
        "Gnomonic", [](CGnomonicDatum& p) { p.Set_Gnomonic_Parameters(40 * kDeg, 20 * kDeg, 0, 0); },
        "+proj=gnom +lat_0=40 +lon_0=20" + kSphere, 10, 75, -10, 50));
    // Same centre and box as the azimuthal equidistant case. The point opposite the centre, which
    // has no image, lies far outside.
    cases.push_back(Case<CStereogrDatum>(
        "Stereographic", [](CStereogrDatum& p) { p.Set_Stereographic_Parameters(40 * kDeg, 20 * kDeg, 0, 0); },
        "+proj=stere +lat_0=40 +lon_0=20" + kSphere, 0, 80, -40, 80));
    cases.push_back(Case<CBonneDatum>("Bonne", [](CBonneDatum&) {}, "+proj=bonne +lat_1=45 +ellps=WGS84", -80, 80,
                                      -170, 170));
    cases.push_back(Case<CPolyconDatum>(
        "Polyconic", [](CPolyconDatum& p) { p.Set_Polyconic_Parameters(30 * kDeg, -96 * kDeg, 0, 0); },
        "+proj=poly +lat_0=30 +lon_0=-96 +ellps=WGS84", -60, 80, -140, -50));
    // The second parallel is 89 degrees 59 minutes 59 seconds, one second short of the pole.
    cases.push_back(Case<CNeysDatum>("Neys", [](CNeysDatum&) {},
                                     "+proj=lcc +lat_0=80 +lat_1=71 +lat_2=89.99972222222222 +ellps=WGS84", 60, 89,
                                     -180, 180));
    cases.push_back(Case<CCyleqaDatum>(
        "CylindricalEqualArea", [](CCyleqaDatum& p) { p.Set_Cyl_Eq_Area_Parameters(30 * kDeg, 0, 0, 0); },
        "+proj=cea +lat_ts=30 +ellps=WGS84", -80, 80, -170, 170));
    cases.push_back(Case<CEqdcylDatum>(
        "EquidistantCylindrical",
        [](CEqdcylDatum& p) { p.Set_Equidistant_Cyl_Parameters(30 * kDeg, 0, 0, 0); },
        "+proj=eqc +lat_ts=30" + kSphere, -80, 80, -170, 170));
    // PROJ has this one on the sphere only; it is timed beside the ellipsoidal class all the same.
    cases.push_back(Case<CTrcyleqaDatum>(
        "TransverseCylindricalEqualArea", [](CTrcyleqaDatum&) {}, "+proj=tcea" + kSphere, -80, 80, -30, 30));
    return cases;
}

const bool registered = [] {
    // The table is a temporary that ends with the loop. Registration stores a copy of c for each
    // benchmark, so the cases outlive it.
    for (const ProjectionCase& c : Cases()) {
        benchmark::RegisterBenchmark((c.name + "/Forward/ours").c_str(), OursForward, c);
        benchmark::RegisterBenchmark((c.name + "/Forward/proj").c_str(), ProjRun, c, PJ_FWD);
        benchmark::RegisterBenchmark((c.name + "/Inverse/ours").c_str(), OursInverse, c);
        benchmark::RegisterBenchmark((c.name + "/Inverse/proj").c_str(), ProjRun, c, PJ_INV);
    }
    return true;
}();

}  // namespace
