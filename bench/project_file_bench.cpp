// Store and load of a large project image (20 zones of 40 x 30 points with
// stored rasters), the work behind every open and save.
#include <benchmark/benchmark.h>

#include "document/ProjectFile.h"

namespace {

corvane::Project LargeProject() {
    corvane::Project p;
    for (int z = 0; z < 20; ++z) {
        corvane::ZoneRecord zone;
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 40; ++c) {
                zone.points.push_back({c * 20, r * 20, -150 - (r * c) % 300});
            }
        }
        zone.grid1.cols = 320;
        zone.grid1.rows = 240;
        zone.grid1.data.assign(320 * 240, -250.0f);
        p.zones.push_back(std::move(zone));
    }
    return p;
}

void BM_StoreProject(benchmark::State& state) {
    const corvane::Project p = LargeProject();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto image = corvane::StoreProject(p);
        bytes = image.size();
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_StoreProject)->Unit(benchmark::kMillisecond);

void BM_LoadProject(benchmark::State& state) {
    const auto image = corvane::StoreProject(LargeProject());
    for (auto _ : state) {
        corvane::Project p;
        auto status = corvane::LoadProject(image, p);
        benchmark::DoNotOptimize(status);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(image.size() * state.iterations()));
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
