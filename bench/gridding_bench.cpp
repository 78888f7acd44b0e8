// Raster gridding of the zone and simulated colour spectra: inverse distance
// and Kriging on the production kernels (all cores), each with its ratio to
// the single-threaded plain reference timed in the same run. A reference too
// slow to run whole is timed on a band of rows and scaled to the whole
// raster ("ref_rows" says how many rows it ran). Then the Kriging
// decomposition alone, against the column walk timed on its first columns
// and scaled to the whole ("ref_seconds").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include "BenchSupport.h"
#include "contour/LUDecompose.h"
#include "contour/RasterGridder.h"
#include "reference/RandomZones.h"
#include "reference/ReferenceGridding.h"

namespace {

using corvane::Matrix;
using corvane::SamplePoint;
namespace ref = corvane::reference;
namespace cb = corvane::bench;

struct Case {
    const char* name;
    int method;
    int raster;
    int samples;
    int refRows;  // rows of the reference band (0: whole raster)
};

// Samples on a 16-pixel lattice in raster coordinates, as CScatterSet leaves
// the cell centres of a zone drawn with 16-pixel cells.
std::vector<SamplePoint> Samples(const Case& c) {
    const int q = (c.raster / 2) / 2;
    return ref::LatticeSamples(c.samples, c.samples, 16.0, -static_cast<double>(q));
}

struct RefTime {
    double seconds = 0.0;  // scaled to the whole raster
    int rows = 0;
};

RefTime ReferenceTime(const Case& c) {
    static std::map<std::string, RefTime> cache;
    const auto it = cache.find(c.name);
    if (it != cache.end()) {
        return it->second;
    }
    const auto s = Samples(c);
    RefTime t;
    t.rows = c.refRows > 0 ? c.refRows : c.raster;
    if (c.method == 1 && c.refRows > 0) {
        // Decomposition once, then the per-node solves of the band.
        double decompose = cb::SecondsOf([&] {
            ref::Kriging k(s);
            benchmark::DoNotOptimize(&k);
        });
        const double band =
            cb::SecondsOf([&] { ref::Raster(s, c.raster, c.raster, 1, -400, 0, -1, c.refRows); }) -
            decompose;
        t.seconds = decompose + band * c.raster / c.refRows;
    } else {
        const double band = cb::SecondsOf(
            [&] { ref::Raster(s, c.raster, c.raster, c.method, -400, 0, -1, t.rows); });
        t.seconds = band * c.raster / t.rows;
    }
    cache[c.name] = t;
    return t;
}

void RunCase(benchmark::State& state, const Case& c) {
    const auto s = Samples(c);
    double total = 0.0;
    long iterations = 0;
    const double cpu0 = cb::ProcessCpuSeconds();
    for (auto _ : state) {
        total += cb::SecondsOf([&] {
            auto g = corvane::ComputeRaster(s, c.raster, c.raster, c.method, -400, 0);
            benchmark::DoNotOptimize(g);
        });
        ++iterations;
    }
    const double mean = total / static_cast<double>(iterations);
    const double cpu = (cb::ProcessCpuSeconds() - cpu0) / static_cast<double>(iterations);
    state.counters["seconds"] = mean;
    state.counters["cpu_seconds"] = cpu;
    state.counters["peak_MiB"] = cb::PeakRssMiB();
    if (cb::ReferenceEnabled()) {
        const RefTime r = ReferenceTime(c);
        state.counters["ref_seconds"] = r.seconds;
        state.counters["ref_rows"] = r.rows;
        state.counters["speedup"] = r.seconds / mean;
        std::fprintf(
            stderr,
            "%s: %.4f s (cpu %.4f s over all threads), reference %.2f s (%s), ratio %.1fx\n",
            c.name, mean, cpu, r.seconds,
            r.rows < c.raster ? ("timed on " + std::to_string(r.rows) + " rows, scaled").c_str()
                              : "whole raster",
            r.seconds / mean);
    }
}

const Case kIdw640{"a_idw_640_40x40", 0, 640, 40, 16};
const Case kIdw1600{"b_idw_1600_100x100", 0, 1600, 100, 2};
const Case kKriging20{"c_kriging_640_20x20", 1, 640, 20, 8};
const Case kKriging40{"d_kriging_640_40x40", 1, 640, 40, 1};

void BM_IdwRaster640(benchmark::State& s) {
    RunCase(s, kIdw640);
}
void BM_IdwRaster1600(benchmark::State& s) {
    RunCase(s, kIdw1600);
}
void BM_KrigingRaster640x20(benchmark::State& s) {
    RunCase(s, kKriging20);
}
void BM_KrigingRaster640x40(benchmark::State& s) {
    RunCase(s, kKriging40);
}

// (f) The decomposition alone of the system of samples x samples lattice
// samples (order n + 1), in GFLOP/s as 2/3 n^3 over the time.
struct DecompositionCase {
    const char* name;
    int nx, ny;
    int refColumns;  // columns of the column walk timed, the rest scaled
};

Matrix KrigingSystem(const std::vector<SamplePoint>& s) {
    const int n = static_cast<int>(s.size());
    Matrix a;
    a.Resize(n + 1, n + 1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            a.Row(i)[j] = corvane::kKrigingSlope * std::hypot(s[i].x - s[j].x, s[i].y - s[j].y);
        }
        a.Row(i)[n] = 1.0;
        a.Row(n)[i] = 1.0;
    }
    return a;
}

void RunDecomposition(benchmark::State& state, const DecompositionCase& c) {
    const Matrix system = KrigingSystem(ref::LatticeSamples(c.nx, c.ny, 16.0, -400.0));
    const double order = system.Rows();
    const double flops = 2.0 / 3.0 * order * order * order;
    double total = 0.0, best = std::numeric_limits<double>::max();
    long iterations = 0;
    const double cpu0 = cb::ProcessCpuSeconds();
    for (auto _ : state) {
        Matrix a = system;
        std::vector<int> permutation;
        int parity = 0;
        const double t = cb::SecondsOf([&] { corvane::LUDecompose(a, permutation, parity); });
        total += t;
        best = std::min(best, t);
        ++iterations;
    }
    const double mean = total / static_cast<double>(iterations);
    state.counters["seconds"] = mean;
    state.counters["best_seconds"] = best;
    state.counters["cpu_seconds"] = (cb::ProcessCpuSeconds() - cpu0) / iterations;
    state.counters["GFLOPs"] = flops / best * 1e-9;
    if (cb::ReferenceEnabled()) {
        Matrix a = system;
        std::vector<int> permutation;
        int parity = 0;
        const double part =
            cb::SecondsOf([&] { ref::LUDecompose(a, permutation, parity, c.refColumns); });
        const double x = c.refColumns / order;
        const double whole = part / (x * x * (3.0 - x) / 2.0);
        state.counters["ref_seconds"] = whole;
        state.counters["speedup"] = whole / mean;
        std::fprintf(stderr,
                     "%s: order %d, best %.4f s = %.1f GFLOP/s (mean %.4f s), column walk %.2f s "
                     "(timed on %d columns, scaled), ratio %.1fx\n",
                     c.name, system.Rows(), best, flops / best * 1e-9, mean, whole, c.refColumns,
                     whole / mean);
    }
}

const DecompositionCase kDecompose1600{"f_decompose_1600", 40, 40, 400};
const DecompositionCase kDecompose2500{"f_decompose_2500", 50, 50, 400};
const DecompositionCase kDecompose5000{"f_decompose_5000", 100, 50, 400};

void BM_Decompose1600(benchmark::State& s) {
    RunDecomposition(s, kDecompose1600);
}
void BM_Decompose2500(benchmark::State& s) {
    RunDecomposition(s, kDecompose2500);
}
void BM_Decompose5000(benchmark::State& s) {
    RunDecomposition(s, kDecompose5000);
}

BENCHMARK(BM_IdwRaster640)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_IdwRaster1600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_KrigingRaster640x20)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_KrigingRaster640x40)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Decompose1600)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Decompose2500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Decompose5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
