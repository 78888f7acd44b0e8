// Tracing five levels over a smooth measuring grid (1000 x 1000 and
// 4000 x 4000 nodes, values within -1..1) with one tracer on all cores, as
// the contour map generates them, with the ratio to the plain reference
// tracer timed whole in the same run and, where GDAL is there, to GDAL's
// contour generator on the same grid and levels.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#ifdef CORVANE_BENCH_GDAL
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#endif

#include "BenchSupport.h"
#include "contour/CContourTracer.h"
#include "contour/ParallelFor.h"
#include "reference/ReferenceTracer.h"

namespace {

using namespace corvane;
namespace cb = corvane::bench;

constexpr float kLevels[] = {-0.8f, -0.4f, 0.0f, 0.4f, 0.8f};

struct SmoothGrid {
    GridInfo info;
    std::vector<std::vector<float>> h;
    std::vector<float*> rows;

    explicit SmoothGrid(int n) {
        info.rows = info.cols = n;
        info.xmin = info.ymin = 8.0f;
        info.xmax = info.ymax = 8.0f + 16.0f * static_cast<float>(n - 1);
        info.zmin = -1.0f;
        info.zmax = 1.0f;
        h.assign(static_cast<std::size_t>(n), std::vector<float>(static_cast<std::size_t>(n)));
        for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
                const double x = static_cast<double>(j) / n, y = static_cast<double>(i) / n;
                h[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                    static_cast<float>((160.0 * std::sin(6.0 * x + 1.0) * std::cos(5.0 * y) +
                                        60.0 * std::sin(17.0 * x * y)) /
                                       220.0);
            }
        }
        for (auto& r : h) {
            rows.push_back(r.data());
        }
    }
};

// The points of all lines, or nothing when the tracer refused the grid.
std::optional<std::size_t> TraceAll(const SmoothGrid& g) {
    CContourTracer t;
    t.SetGridInfo(g.info);
    t.SetValues(const_cast<float**>(g.rows.data()));
    std::size_t points = 0;
    for (float level : kLevels) {
        LevelCurveList list;
        t.SetCurveList(&list);
        if (!t.TraceLevel(level)) {
            return std::nullopt;
        }
        for (const auto& c : list) {
            points += c.size();
        }
    }
    return points;
}

#ifdef CORVANE_BENCH_GDAL
struct GdalTime {
    double seconds = 0.0;  // the best of three runs
    double cpuSeconds = 0.0;
    std::size_t points = 0;
};

// GDAL's contour generator over the same values and levels, from an
// in-memory raster into an in-memory layer.
GdalTime GdalContours(const SmoothGrid& g) {
    GDALAllRegister();
    const int n = g.info.cols;
    GDALDatasetH raster =
        GDALCreate(GDALGetDriverByName("MEM"), "", n, g.info.rows, 1, GDT_Float32, nullptr);
    GDALRasterBandH band = GDALGetRasterBand(raster, 1);
    for (int i = 0; i < g.info.rows; ++i) {
        if (GDALRasterIO(band, GF_Write, 0, i, n, 1, const_cast<float*>(g.rows[i]), n, 1,
                         GDT_Float32, 0, 0) != CE_None) {
            std::abort();
        }
    }
    char levels[] = "FIXED_LEVELS=-0.8,-0.4,0,0.4,0.8";
    char idField[] = "ID_FIELD=0";
    char elevField[] = "ELEV_FIELD=1";
    char* options[] = {levels, idField, elevField, nullptr};
    GdalTime best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 0};
    for (int run = 0; run < 3; ++run) {
        GDALDatasetH vectors =
            GDALCreate(GDALGetDriverByName("Memory"), "", 0, 0, 0, GDT_Unknown, nullptr);
        OGRLayerH layer =
            GDALDatasetCreateLayer(vectors, "contours", nullptr, wkbLineString, nullptr);
        OGRFieldDefnH id = OGR_Fld_Create("ID", OFTInteger);
        OGRFieldDefnH elev = OGR_Fld_Create("ELEV", OFTReal);
        OGR_L_CreateField(layer, id, TRUE);
        OGR_L_CreateField(layer, elev, TRUE);
        OGR_Fld_Destroy(id);
        OGR_Fld_Destroy(elev);
        const double cpu0 = cb::ProcessCpuSeconds();
        const double seconds = cb::SecondsOf([&] {
            if (GDALContourGenerateEx(band, layer, options, nullptr, nullptr) != CE_None) {
                std::abort();
            }
        });
        const double cpu = cb::ProcessCpuSeconds() - cpu0;
        std::size_t points = 0;
        OGR_L_ResetReading(layer);
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            points += static_cast<std::size_t>(OGR_G_GetPointCount(OGR_F_GetGeometryRef(f)));
            OGR_F_Destroy(f);
        }
        GDALClose(vectors);
        best = {std::min(best.seconds, seconds), std::min(best.cpuSeconds, cpu), points};
    }
    GDALClose(raster);
    return best;
}
#endif

void BM_TraceFiveLevels(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const SmoothGrid g(n);
    double total = 0.0;
    long iterations = 0;
    const double cpu0 = cb::ProcessCpuSeconds();
    std::optional<std::size_t> points;
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const double seconds = cb::SecondsOf([&] { points = TraceAll(g); });
        total += seconds;
        best = std::min(best, seconds);
        ++iterations;
    }
    if (!points) {
        state.SkipWithError("the tracer refused the grid");
        return;
    }
    const double mean = total / static_cast<double>(iterations);
    const double cpu = (cb::ProcessCpuSeconds() - cpu0) / static_cast<double>(iterations);
    state.counters["seconds"] = mean;
    state.counters["cpu_seconds"] = cpu;
    state.counters["best_seconds"] = best;
    state.counters["points"] = static_cast<double>(*points);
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
                     refPoints == *points ? "" : " POINT COUNTS DIFFER");
    }
#ifdef CORVANE_BENCH_GDAL
    const GdalTime gdal = GdalContours(g);
    state.counters["gdal_seconds"] = gdal.seconds;
    state.counters["gdal_cpu_seconds"] = gdal.cpuSeconds;
    state.counters["vs_gdal"] = gdal.seconds / best;
    std::fprintf(stderr,
                 "e_trace_%d: best %.4f s (cpu %.4f s), %zu points on %d threads; GDAL "
                 "ContourGenerateEx best %.4f s (cpu %.4f s), %zu points; GDAL / ours %.1fx\n",
                 n, best, cpu, *points, DefaultThreadCount(), gdal.seconds, gdal.cpuSeconds,
                 gdal.points, gdal.seconds / best);
#endif
}

BENCHMARK(BM_TraceFiveLevels)
    ->Arg(1000)
    ->Arg(4000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
