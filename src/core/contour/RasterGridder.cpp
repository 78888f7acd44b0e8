#include "contour/RasterGridder.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <new>

#include "contour/KrigingInterpolator.h"
#include "contour/ParallelFor.h"
#include "contour/SimdKernels.h"
#include "contour/SizeLimitException.h"
#include "platform/Progress.h"

namespace corvane {
namespace {

constexpr double kFarAway = 1e100;  // padding sample position, never within any radius

// Row progress and cancel shared by the workers. The rows run from `base`
// percent (what came before them) to 100.
class RowProgress {
public:
    RowProgress(ProgressSink* sink, int totalRows) : sink_(sink), total_(totalRows) {}

    ProgressSink* Sink() const { return sink_; }
    void SetBase(int percent) { base_ = percent; }
    void Cancel() { cancelled_.store(true, std::memory_order_relaxed); }

    bool Cancelled() {
        if (cancelled_.load(std::memory_order_relaxed)) {
            return true;
        }
        if (sink_ != nullptr && sink_->IsCancelled()) {
            cancelled_.store(true, std::memory_order_relaxed);
            return true;
        }
        return false;
    }

    void RowsDone(int rows) {
        const int done = done_.fetch_add(rows, std::memory_order_relaxed) + rows;
        if (sink_ == nullptr) {
            return;
        }
        const int percent =
            base_ + static_cast<int>(static_cast<long long>(done) * (100 - base_) / total_);
        std::lock_guard lock(mutex_);
        if (percent > reported_) {
            reported_ = percent;
            sink_->SetProgress(percent);
        }
    }

    bool WasCancelled() const { return cancelled_.load(std::memory_order_relaxed); }

private:
    ProgressSink* sink_;
    int total_;
    std::atomic<int> done_{0};
    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    int reported_ = -1;
    int base_ = 0;
};

// Passes a sub-task's 0..100 on as 0..`share` of the whole.
class ShareOfProgress : public ProgressSink {
public:
    ShareOfProgress(ProgressSink* sink, int share) : sink_(sink), share_(share) {}
    void SetProgress(int percent) override {
        if (sink_ != nullptr) {
            sink_->SetProgress(percent * share_ / 100);
        }
    }
    bool IsCancelled() const override { return sink_ != nullptr && sink_->IsCancelled(); }

private:
    ProgressSink* sink_;
    int share_;
};

// Sample indices per square bucket, each bucket's indices ascending. The
// buckets cover only the samples that can lie within the radius of some node
// of the raster, so the table is sized by the raster it serves (and never
// beyond kMaxBuckets), whatever the samples' spread.
struct BucketGrid {
    static constexpr double kMinSize = 32.0;
    static constexpr double kMaxBuckets = 1 << 20;

    double x0 = 0.0, y0 = 0.0, size = kMinSize;
    int nx = 1, ny = 1;
    std::vector<int> start;  // nx * ny + 1 offsets into index
    std::vector<int> index;

    // Nodes at x in [nodeX0, nodeX1] and y in [nodeY0, nodeY1]; a sample
    // farther than `reach` from that box in x or y is left out.
    BucketGrid(const std::vector<SamplePoint>& s, double nodeX0, double nodeY0, double nodeX1,
               double nodeY1, double reach) {
        x0 = nodeX0 - reach;
        y0 = nodeY0 - reach;
        double x1 = nodeX1 + reach;
        double y1 = nodeY1 + reach;
        // Shrink the box to the samples inside it, when there are any.
        double sx0 = x1, sy0 = y1, sx1 = x0, sy1 = y0;
        for (const SamplePoint& p : s) {
            if (Inside(p, x1, y1)) {
                sx0 = std::min(sx0, p.x);
                sy0 = std::min(sy0, p.y);
                sx1 = std::max(sx1, p.x);
                sy1 = std::max(sy1, p.y);
            }
        }
        if (sx0 <= sx1) {
            x0 = sx0;
            y0 = sy0;
            x1 = sx1;
            y1 = sy1;
        }
        size = std::max(kMinSize, std::sqrt((x1 - x0) * (y1 - y0) / kMaxBuckets));
        nx = static_cast<int>((x1 - x0) / size) + 1;
        ny = static_cast<int>((y1 - y0) / size) + 1;
        start.assign(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny) + 1, 0);
        std::vector<int> cell(s.size(), -1);
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (Inside(s[i], x1, y1)) {
                cell[i] = CellOf(s[i].x, s[i].y);
                ++start[static_cast<std::size_t>(cell[i]) + 1];
            }
        }
        for (std::size_t c = 1; c < start.size(); ++c) {
            start[c] += start[c - 1];
        }
        index.resize(static_cast<std::size_t>(start.back()));
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (cell[i] >= 0) {
                index[static_cast<std::size_t>(fill[static_cast<std::size_t>(cell[i])]++)] =
                    static_cast<int>(i);
            }
        }
    }

    bool Inside(const SamplePoint& p, double x1, double y1) const {
        return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
    }
    int Clamp(double v, double origin, int count) const {
        const double f = std::floor((v - origin) / size);
        if (f < 0) {
            return 0;
        }
        if (f >= count) {
            return count - 1;
        }
        return static_cast<int>(f);
    }
    int CellOf(double x, double y) const { return Clamp(y, y0, ny) * nx + Clamp(x, x0, nx); }
};

struct IdwScratch {
    std::vector<std::uint64_t> marks;
    std::vector<double> cx, cy, cz, dy2;
};

void IdwRaster(const std::vector<SamplePoint>& samples, int width, int height, int q, float* out,
               RowProgress& progress, int threads) {
    constexpr int kTile = 8;
    const double r2 = SquaredRadiusBound(kIdwRadius);
    // One unit more than the radius keeps every sample within the radius of
    // a node inside the buckets whatever the rounding.
    const BucketGrid buckets(samples, -q, -q, width - 1 - q, height - 1 - q, kIdwRadius + 1.0);
    const std::size_t n = samples.size();
    const int bands = (height + kTile - 1) / kTile;
    std::atomic<int> nextBand{0};

    RunOnThreads(threads, [&](int) {
        IdwScratch s;
        s.marks.assign(n / 64 + 1, 0);
        s.cx.resize(n + 8);
        s.cy.resize(n + 8);
        s.cz.resize(n + 8);
        s.dy2.resize(n + 8);
        for (;;) {
            const int band = nextBand.fetch_add(1, std::memory_order_relaxed);
            if (band >= bands || progress.WasCancelled()) {
                return;
            }
            const int r0 = band * kTile;
            const int r1 = std::min(height, r0 + kTile);
            for (int c0 = 0; c0 < width; c0 += kTile) {
                const int c1 = std::min(width, c0 + kTile);
                const double tx0 = c0 - q, tx1 = c1 - 1 - q;
                const double ty0 = r0 - q, ty1 = r1 - 1 - q;
                const int bx0 = buckets.Clamp(tx0 - kIdwRadius, buckets.x0, buckets.nx);
                const int bx1 = buckets.Clamp(tx1 + kIdwRadius, buckets.x0, buckets.nx);
                const int by0 = buckets.Clamp(ty0 - kIdwRadius, buckets.y0, buckets.ny);
                const int by1 = buckets.Clamp(ty1 + kIdwRadius, buckets.y0, buckets.ny);
                // Mark the samples that can be within the radius of some
                // node of the tile, then take them in sample order.
                for (int by = by0; by <= by1; ++by) {
                    for (int bx = bx0; bx <= bx1; ++bx) {
                        const std::size_t cell = static_cast<std::size_t>(by) * buckets.nx + bx;
                        for (int k = buckets.start[cell]; k < buckets.start[cell + 1]; ++k) {
                            const int i = buckets.index[static_cast<std::size_t>(k)];
                            const SamplePoint& p = samples[static_cast<std::size_t>(i)];
                            const double dx = std::max({tx0 - p.x, 0.0, p.x - tx1});
                            const double dy = std::max({ty0 - p.y, 0.0, p.y - ty1});
                            if (dx * dx + dy * dy <= r2 * (1.0 + 1e-12)) {
                                s.marks[static_cast<std::size_t>(i) / 64] |= std::uint64_t{1}
                                                                             << (i % 64);
                            }
                        }
                    }
                }
                int count = 0;
                for (std::size_t w = 0; w < s.marks.size(); ++w) {
                    std::uint64_t bits = s.marks[w];
                    s.marks[w] = 0;
                    while (bits != 0) {
                        const std::size_t i =
                            w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                        bits &= bits - 1;
                        s.cx[static_cast<std::size_t>(count)] = samples[i].x;
                        s.cy[static_cast<std::size_t>(count)] = samples[i].y;
                        s.cz[static_cast<std::size_t>(count)] = samples[i].z;
                        ++count;
                    }
                }
                while (count % 8 != 0) {
                    s.cx[static_cast<std::size_t>(count)] = kFarAway;
                    s.cy[static_cast<std::size_t>(count)] = kFarAway;
                    s.cz[static_cast<std::size_t>(count)] = 0.0;
                    ++count;
                }
                for (int row = r0; row < r1; ++row) {
                    if (progress.Cancelled()) {
                        return;
                    }
                    float* line = out + static_cast<std::size_t>(row) * width;
                    const double y = row - q;
                    bool mayHit = false;
                    for (int k = 0; k < count; ++k) {
                        const double dy = y - s.cy[static_cast<std::size_t>(k)];
                        s.dy2[static_cast<std::size_t>(k)] = dy * dy;
                        mayHit = mayHit || dy == 0.0;
                    }
                    for (int col = c0; col < c1; ++col) {
                        line[col] = static_cast<float>(simd::IdwPower4(
                            col - q, s.cx.data(), s.dy2.data(), s.cz.data(), count, r2, mayHit));
                    }
                }
            }
            progress.RowsDone(r1 - r0);
        }
    });
}

void KrigingRaster(const std::vector<SamplePoint>& given, int width, int height, int q, float* out,
                   RowProgress& progress, int threads) {
    // The decomposition's share of the progress: about n^3 / 3 multiply-adds
    // against one distance per sample and pixel.
    const double n3 = std::pow(static_cast<double>(given.size()), 3.0) / 3.0;
    const double pixels = static_cast<double>(width) * height * static_cast<double>(given.size());
    const int share = static_cast<int>(100.0 * n3 / (n3 + pixels + 1.0));
    ShareOfProgress decomposition(progress.Sink(), share);
    const KrigingInterpolator kriging(given.data(), given.data() + given.size(), kKrigingSlope,
                                      &decomposition);
    if (!kriging.Decomposed()) {
        progress.Cancel();
        return;
    }
    progress.SetBase(share);
    const std::vector<SamplePoint>& samples = kriging.MergedSamples();
    const std::vector<double> dual = kriging.DualWeights();
    const std::size_t n = samples.size();
    const std::size_t padded = (n + 7) / 8 * 8;
    std::vector<double> sx(padded, 0.0), sy(padded, 0.0), w(padded, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        sx[i] = samples[i].x;
        sy[i] = samples[i].y;
        w[i] = dual[i] * kKrigingSlope;
    }
    const double lagrange = dual[n];
    std::atomic<int> nextRow{0};
    RunOnThreads(threads, [&](int) {
        for (;;) {
            const int row = nextRow.fetch_add(1, std::memory_order_relaxed);
            if (row >= height || progress.Cancelled()) {
                return;
            }
            float* line = out + static_cast<std::size_t>(row) * width;
            const double y = row - q;
            for (int col = 0; col < width; ++col) {
                line[col] = static_cast<float>(simd::WeightedDistanceSum(col - q, y, sx.data(),
                                                                         sy.data(), w.data(),
                                                                         static_cast<int>(padded)) +
                                               lagrange);
            }
            progress.RowsDone(1);
        }
    });
}

}  // namespace

int RasterNodeShift(int width, int height) {
    const int nmax = width > height ? width : height;
    return (nmax / 2) / 2;
}

double SquaredRadiusBound(double radius) {
    double r2 = radius * radius;
    while (std::sqrt(r2) > radius) {
        r2 = std::nextafter(r2, 0.0);
    }
    for (;;) {
        const double next = std::nextafter(r2, HUGE_VAL);
        if (std::sqrt(next) > radius) {
            return r2;
        }
        r2 = next;
    }
}

void RasterMinMax(const float* values, std::size_t count, int rangeLow, int rangeHigh,
                  float& minimum, float& maximum) {
    minimum = maximum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float v = values[i];
        if (i == 0) {
            minimum = maximum = v;
        } else {
            if (v < minimum) {
                minimum = v;
            }
            if (v > maximum) {
                maximum = v;
            }
        }
        if (minimum == maximum) {
            minimum = static_cast<float>(rangeLow);
            maximum = static_cast<float>(rangeHigh);
        }
    }
}

std::optional<ZoneGrid> ComputeRaster(const std::vector<SamplePoint>& samples, int width,
                                      int height, int method, int rangeLow, int rangeHigh,
                                      ProgressSink* progress, int threads) {
    if (width < 1 || height < 1 || !ImageWithinLimit(width, height)) {
        return std::nullopt;
    }
    ZoneGrid grid;
    try {
        grid.data.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    grid.cols = width;
    grid.rows = height;
    const int q = RasterNodeShift(width, height);
    if (threads <= 0) {
        threads = DefaultThreadCount();
    }
    RowProgress rows(progress, height);
    if (method == kMethodKriging) {
        KrigingRaster(samples, width, height, q, grid.data.data(), rows, threads);
    } else {
        IdwRaster(samples, width, height, q, grid.data.data(), rows, threads);
    }
    if (rows.WasCancelled()) {
        if (progress != nullptr) {
            progress->SetProgress(0);
        }
        return std::nullopt;
    }
    RasterMinMax(grid.data.data(), grid.data.size(), rangeLow, rangeHigh, grid.aux2, grid.aux1);
    return grid;
}

}  // namespace corvane
