// corvane-cli grid run as a command for a zone of 100 x 100 points drawn
// with 16-pixel cells: the inverse-distance raster of 1600 x 1600 pixels,
// written as an ESRI ASCII grid, against the computation alone in the same
// run, and the command's peak memory against the raster's size.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "charts/ChartRaster.h"
#include "contour/RasterGridder.h"
#include "document/ProjectFile.h"
#include "reference/RandomZones.h"

extern char** environ;

namespace {

namespace cb = corvane::bench;
namespace fs = std::filesystem;

corvane::ZoneRecord LatticeZone() {
    corvane::ZoneRecord z;
    for (const corvane::SamplePoint& p : corvane::reference::LatticeSamples(100, 100, 1.0, 0.0)) {
        z.points.push_back({static_cast<int>(p.x) * z.spacingX, static_cast<int>(p.y) * z.spacingY,
                            static_cast<int>(std::lround(p.z))});
    }
    return z;
}

struct CommandRun {
    double seconds = 0.0;
    double cpuSeconds = 0.0;  // user and system, all threads
    double peakMiB = 0.0;
};

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// A child's peak memory counts the parent's at the spawn, so the command
// runs while this process is still small, before the computation below.
CommandRun RunCommand(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    CommandRun run;
    int status = 0;
    rusage usage{};
    run.seconds = cb::SecondsOf([&] {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            wait4(pid, &status, 0, &usage) != pid) {
            status = -1;
        }
    });
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::abort();
    }
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    return run;
}

void BM_GridCommand(benchmark::State& state) {
    const fs::path dir =
        fs::temp_directory_path() / ("corvane-bench-g-" + std::to_string(getpid()));
    fs::create_directories(dir);
    corvane::Project project;
    project.zones.push_back(LatticeZone());
    const fs::path xsy = dir / "lattice.xsy";
    const fs::path asc = dir / "lattice.asc";
    if (!corvane::SaveProjectFile(xsy, project).ok) {
        state.SkipWithError("cannot write the project");
        return;
    }
    // CORVANE_BENCH_CLI names another build of the command to time (an
    // earlier one, for a before-and-after table).
    const char* other = std::getenv("CORVANE_BENCH_CLI");
    const std::string cli = other != nullptr && other[0] != '\0' ? other : CORVANE_CLI;
    const std::vector<std::string> command = {cli,      "grid", xsy.string(), "--zone", "1",
                                              "--item", "4",    "--method",   "idw",    "--scale",
                                              "2",      "-o",   asc.string()};
    const corvane::ChartRasterInput in = corvane::PrepareChartRaster(project.zones[0], 4, 16);
    double best = std::numeric_limits<double>::max(), bestCpu = best, peak = 0.0;
    for (auto _ : state) {
        const CommandRun run = RunCommand(command);
        best = std::min(best, run.seconds);
        bestCpu = std::min(bestCpu, run.cpuSeconds);
        peak = std::max(peak, run.peakMiB);
    }
    // The computation alone, in the same run.
    double computation = std::numeric_limits<double>::max(), computationCpu = computation;
    for (int k = 0; k < 3; ++k) {
        const double cpu0 = cb::ProcessCpuSeconds();
        const double seconds = cb::SecondsOf([&] {
            auto g = corvane::ComputeRaster(in.scatter.Samples(), in.frame.width, in.frame.height,
                                            0, -400, 0);
            benchmark::DoNotOptimize(g);
        });
        computation = std::min(computation, seconds);
        computationCpu = std::min(computationCpu, cb::ProcessCpuSeconds() - cpu0);
    }
    const double rasterMiB =
        static_cast<double>(in.frame.width) * in.frame.height * sizeof(float) / (1 << 20);
    state.counters["best_seconds"] = best;
    state.counters["computation_seconds"] = computation;
    state.counters["ratio_to_computation"] = best / computation;
    state.counters["cpu_seconds"] = bestCpu;
    state.counters["computation_cpu_seconds"] = computationCpu;
    state.counters["peak_MiB"] = peak;
    state.counters["raster_MiB"] = rasterMiB;
    std::fprintf(stderr,
                 "g_grid_command %d x %d: best %.4f s for %.1f MB, computation alone %.4f s, "
                 "ratio %.2fx (cpu over all threads %.3f s against %.3f s); peak %.1f MiB "
                 "(raster %.1f MiB + %.1f MiB)\n",
                 in.frame.width, in.frame.height, best,
                 static_cast<double>(fs::file_size(asc)) / 1e6, computation, best / computation,
                 bestCpu, computationCpu, peak, rasterMiB, peak - rasterMiB);
    fs::remove_all(dir);
}

BENCHMARK(BM_GridCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
