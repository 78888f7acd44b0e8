// Tracing five levels over a smooth measuring grid (1000 x 1000 and
// 4000 x 4000 nodes) with one tracer, as the contour map generates them, with
// the ratio to the plain reference tracer timed whole in the same run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "BenchSupport.h"
#include "contour/CContourTracer.h"
#include "reference/ReferenceTracer.h"

namespace {

using namespace corvane;
namespace cb = corvane::bench;

constexpr float kLevels[] = {-400.0f, -300.0f, -200.0f, -100.0f, 0.0f};

struct SmoothGrid {
    GridInfo info;
    std::vector<std::vector<float>> h;
    std::vector<float*> rows;

    explicit SmoothGrid(int n) {
        info.rows = info.cols = n;
        info.xmin = info.ymin = 8.0f;
        info.xmax = info.ymax = 8.0f + 16.0f * static_cast<float>(n - 1);
        info.zmin = -400.0f;
        h.assign(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(n)));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const double x = static_cast<double>(j) / n, y = static_cast<double>(i) / n;
                h[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] = static_cast<float>(
                    -220.0 + 160.0 * std::sin(6.0 * x + 1.0) * std::cos(5.0 * y) +
                    60.0 * std::sin(17.0 * x * y));
            }
        }
        for (auto& r : h) {
            rows.push_back(r.data());
        }
    }
};

std::size_t TraceAll(const SmoothGrid& g) {
    CContourTracer t;
    t.SetGridInfo(g.info);
    t.SetValues(const_cast<float**>(g.rows.data()));
    std::size_t points = 0;
    for (float level : kLevels) {
        LevelCurveList list;
        t.SetCurveList(&list);
        t.TraceLevel(level);
        for (const auto& c : list) {
            points += c.size();
        }
    }
    return points;
}

void BM_TraceFiveLevels(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const SmoothGrid g(n);
    double total = 0.0;
    long iterations = 0;
    const double cpu0 = cb::ProcessCpuSeconds();
    std::size_t points = 0;
    for (auto _ : state) {
        total += cb::SecondsOf([&] { points = TraceAll(g); });
        ++iterations;
    }
    const double mean = total / static_cast<double>(iterations);
    const double cpu = (cb::ProcessCpuSeconds() - cpu0) / static_cast<double>(iterations);
    state.counters["seconds"] = mean;
    state.counters["cpu_seconds"] = cpu;
    state.counters["points"] = static_cast<double>(points);
    state.counters["peak_MiB"] = cb::PeakRssMiB();
    if (cb::ReferenceEnabled()) {
        std::size_t refPoints = 0;
        const double ref = cb::SecondsOf([&] {
            reference::Tracer r(g.info, g.h);
            for (float level : kLevels) {
                for (const auto& c : r.Trace(level)) {
                    refPoints += c.size();
                }
            }
        });
        state.counters["ref_seconds"] = ref;
        state.counters["speedup"] = ref / mean;
        std::fprintf(stderr,
                     "e_trace_%d: %.4f s (cpu %.4f s over all threads), reference %.3f s (whole), "
                     "ratio %.1fx%s\n",
                     n, mean, cpu, ref, ref / mean,
                     refPoints == points ? "" : " POINT COUNTS DIFFER");
    }
}

BENCHMARK(BM_TraceFiveLevels)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
