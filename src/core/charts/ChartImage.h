#pragma once

#include <cstddef>
#include <cstdint>

#include "contour/ColorRef.h"

namespace corvane {

struct ChartModel;
class ProgressSink;

// Images of at least this many pixels are filled with the window colour
// (smaller ones are white) and report their progress.
inline constexpr long long kLargeChartImagePixels = 10'000'000;

// The whole-chart image of the data icons, the data colour spectrum and the
// two raster spectra, `model.extent` in size: rows of `stride` pixels, each
// pixel 0xFFRRGGBB. Data icons draw each point's glyph scaled to its cell
// (black ink on white), the data spectrum fills each cell with its class
// colour, the spectra colour each raster node by band or continuously.
// Rows are split over `threads` workers (0: all cores); progress and cancel
// go through `progress`. False when cancelled (the image is then partial) or
// when the item is not drawn from an image.
bool FillChartImage(const ChartModel& model, std::uint32_t* pixels, std::size_t stride,
                    COLORREF background, ProgressSink* progress = nullptr, int threads = 0);

// A chart colour as an opaque 0xFFRRGGBB pixel.
constexpr std::uint32_t PixelOf(COLORREF c) {
    return 0xFF000000u | (static_cast<std::uint32_t>(RedOf(c)) << 16) |
           (static_cast<std::uint32_t>(GreenOf(c)) << 8) | static_cast<std::uint32_t>(BlueOf(c));
}

}  // namespace corvane
