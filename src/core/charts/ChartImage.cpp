#include "charts/ChartImage.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "charts/ChartModel.h"
#include "charts/RasterColouring.h"
#include "contour/ParallelFor.h"
#include "platform/Progress.h"

namespace corvane {
namespace {

// Rows done of the whole image, reported as a percentage when it grows.
class FillProgress {
public:
    FillProgress(ProgressSink* sink, int rows) : sink_(sink), rows_(rows) {}
    bool Cancelled() const { return sink_ != nullptr && sink_->IsCancelled(); }
    void Done(int rows) {
        if (sink_ == nullptr || rows_ <= 0) {
            return;
        }
        const int done = done_.fetch_add(rows) + rows;
        const int percent = static_cast<int>(static_cast<long long>(done) * 100 / rows_);
        std::lock_guard lock(mutex_);
        if (percent > reported_) {
            reported_ = percent;
            sink_->SetProgress(percent);
        }
    }

private:
    ProgressSink* sink_;
    int rows_;
    std::atomic<int> done_{0};
    std::mutex mutex_;
    int reported_ = -1;
};

// Runs fill(row) for every row on the workers, in bands of rows, checking
// the cancel request between bands. False when cancelled.
template <typename Fill>
bool ForEachRow(int height, int threads, FillProgress& progress, Fill fill) {
    constexpr int kBand = 16;
    std::atomic<int> next{0};
    std::atomic<bool> cancelled{false};
    RunOnThreads(threads, [&](int) {
        for (;;) {
            const int r0 = next.fetch_add(kBand);
            if (r0 >= height) {
                return;
            }
            if (cancelled.load() || progress.Cancelled()) {
                cancelled.store(true);
                return;
            }
            const int r1 = std::min(height, r0 + kBand);
            for (int r = r0; r < r1; ++r) {
                fill(r);
            }
            progress.Done(r1 - r0);
        }
    });
    return !cancelled.load();
}

void FillCellRect(const PointCell& c, int width, int height, std::uint32_t* pixels,
                  std::size_t stride, std::uint32_t colour) {
    const int x0 = std::max(c.left, 0), x1 = std::min(c.right, width);
    const int y0 = std::max(c.top, 0), y1 = std::min(c.bottom, height);
    for (int y = y0; y < y1; ++y) {
        std::fill(pixels + static_cast<std::size_t>(y) * stride + x0,
                  pixels + static_cast<std::size_t>(y) * stride + x1, colour);
    }
}

void DrawGlyphs(const ChartModel& m, int width, int height, std::uint32_t* pixels,
                std::size_t stride) {
    const int size = m.cellSize;
    if (size <= 0) {
        return;
    }
    // Which glyph column and row each pixel of a cell falls on.
    std::vector<int> glyphPos(static_cast<std::size_t>(size));
    for (int p = 0; p < size; ++p) {
        glyphPos[static_cast<std::size_t>(p)] = static_cast<int>(static_cast<double>(p) / size * 8);
    }
    constexpr std::uint32_t kInk = 0xFF000000u;
    constexpr std::uint32_t kPaper = 0xFFFFFFFFu;
    for (const PointCell& c : m.cells()) {
        const std::uint8_t* rows = GlyphRows(GlyphIndex(m.range, c.value));
        for (int py = 0; py < size; ++py) {
            const int y = c.top + py;
            if (y < 0 || y >= height) {
                continue;
            }
            const int gy = glyphPos[static_cast<std::size_t>(py)];
            std::uint32_t* line = pixels + static_cast<std::size_t>(y) * stride;
            for (int px = 0; px < size; ++px) {
                const int x = c.left + px;
                if (x < 0 || x >= width) {
                    continue;
                }
                const int gx = glyphPos[static_cast<std::size_t>(px)];
                const bool ink = gx <= 7 && gy <= 7 && (rows[gy] & (0x80 >> gx)) != 0;
                line[x] = ink ? kInk : kPaper;
            }
        }
    }
}

}  // namespace

bool FillChartImage(const ChartModel& m, std::uint32_t* pixels, std::size_t stride,
                    COLORREF background, ProgressSink* progress, int threads) {
    if (!DrawnFromImage(m.item)) {
        return false;
    }
    const int width = m.extent.Width();
    const int height = m.extent.Height();
    if (width <= 0 || height <= 0) {
        return true;
    }
    if (threads <= 0) {
        threads = DefaultThreadCount();
    }
    const bool large = static_cast<long long>(width) * height >= kLargeChartImagePixels;
    const std::uint32_t blank = large ? PixelOf(background) : 0xFFFFFFFFu;
    const bool raster =
        HasRaster(m.item) && m.raster && m.raster->cols == width && m.raster->rows == height;
    FillProgress fillProgress(large || raster ? progress : nullptr, height);

    if (raster) {
        const ZoneGrid& g = *m.raster;
        if (m.item == DisplayItem::ZoneSpectrum) {
            const BandColours band(m.levels, m.RasterMin(), m.RasterMax(), m.range.potentialTest,
                                   m.scheme, m.reversed);
            return ForEachRow(height, threads, fillProgress, [&](int r) {
                ColourBandRow(band, g.Row(r), pixels + static_cast<std::size_t>(r) * stride, width);
            });
        }
        const SimulatedColours simulated(m.range.potentialTest, m.scheme, m.reversed);
        return ForEachRow(height, threads, fillProgress, [&](int r) {
            ColourSimulatedRow(simulated, g.Row(r), pixels + static_cast<std::size_t>(r) * stride,
                               width);
        });
    }

    const bool filled = ForEachRow(height, threads, fillProgress, [&](int r) {
        std::uint32_t* out = pixels + static_cast<std::size_t>(r) * stride;
        std::fill(out, out + width, blank);
    });
    if (!filled) {
        return false;
    }
    if (m.item == DisplayItem::DataIcons) {
        DrawGlyphs(m, width, height, pixels, stride);
    } else if (m.item == DisplayItem::DataSpectrum) {
        for (const PointCell& c : m.cells()) {
            FillCellRect(c, width, height, pixels, stride,
                         PixelOf(SpectrumColour(m.range, c.value)));
        }
    }
    return true;
}

}  // namespace corvane
