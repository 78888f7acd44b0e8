// From a zone switch to the finished image of the zone colour spectrum and
// the simulated colour spectrum of the bridge-deck's zone 2 (40 x 30
// points): the chart model, the raster (inverse distance or Kriging) and the
// colouring of the image, at display ratio 2 (640 x 480) and 10
// (3200 x 2400). Each case prints its total and the share of the image fill
// and colouring, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "SampleProjects.h"
#include "charts/ChartModel.h"
#include "render/ChartSurfacePainter.h"

namespace {

namespace cb = corvane::bench;
using corvane::DisplayItem;

const corvane::ZoneRecord& DeckZone2() {
    static const corvane::ZoneRecord zone = [] {
        for (auto& s : corvane::samples::MakeSampleProjects()) {
            if (s.fileName == "bridge-deck.xsy") {
                return s.project.zones.at(1);
            }
        }
        return corvane::ZoneRecord{};
    }();
    return zone;
}

void RunChart(benchmark::State& state, DisplayItem item, int method, int ratio) {
    corvane::ZoneRecord zone = DeckZone2();
    (item == DisplayItem::ZoneSpectrum ? zone.modeZone : zone.modeSimulated) = method;
    double prepare = 0.0, grid = 0.0, colour = 0.0;
    long n = 0;
    const double cpu0 = cb::ProcessCpuSeconds();
    for (auto _ : state) {
        corvane::ChartModel m;
        prepare += cb::SecondsOf([&] { m = corvane::PrepareChart(zone, item, 8 * ratio); });
        grid += cb::SecondsOf([&] {
            m.raster = std::make_shared<corvane::ZoneGrid>(*corvane::GridChartRaster(m, nullptr));
        });
        colour += cb::SecondsOf([&] {
            QImage image = render::RenderChartImage(m, QColor(255, 255, 255));
            benchmark::DoNotOptimize(image);
        });
        ++n;
    }
    const double total = (prepare + grid + colour) / static_cast<double>(n);
    const double share = colour / static_cast<double>(n) / total;
    state.counters["seconds"] = total;
    state.counters["grid_seconds"] = grid / static_cast<double>(n);
    state.counters["colour_seconds"] = colour / static_cast<double>(n);
    state.counters["colour_share"] = share;
    state.counters["cpu_seconds"] = (cb::ProcessCpuSeconds() - cpu0) / static_cast<double>(n);
    state.counters["peak_MiB"] = cb::PeakRssMiB();
    std::fprintf(stderr,
                 "%s %s ratio %d: %.3f s (model %.4f, raster %.3f, image fill and colouring %.4f "
                 "= %.1f %%)\n",
                 item == DisplayItem::ZoneSpectrum ? "zone spectrum" : "simulated spectrum",
                 method == 1 ? "Kriging" : "IDW", ratio, total, prepare / static_cast<double>(n),
                 grid / static_cast<double>(n), colour / static_cast<double>(n), 100.0 * share);
}

void BM_ZoneSpectrum(benchmark::State& s) {
    RunChart(s, DisplayItem::ZoneSpectrum, static_cast<int>(s.range(0)),
             static_cast<int>(s.range(1)));
}
void BM_SimulatedSpectrum(benchmark::State& s) {
    RunChart(s, DisplayItem::SimulatedSpectrum, static_cast<int>(s.range(0)),
             static_cast<int>(s.range(1)));
}

// Arguments: method (0 inverse distance, 1 Kriging), display ratio.
BENCHMARK(BM_ZoneSpectrum)
    ->ArgsProduct({{0, 1}, {2, 10}})
    ->ArgNames({"kriging", "ratio"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(BM_SimulatedSpectrum)
    ->ArgsProduct({{0, 1}, {2, 10}})
    ->ArgNames({"kriging", "ratio"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
