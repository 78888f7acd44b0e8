#pragma once

#include <cstdint>
#include <string>

namespace corvane {

struct ZoneRecord;

// Display item of the potential contour map, the one chart that builds the
// measuring grid.
inline constexpr int kItemContourMap = 3;

// Positions (cm) a chart accepts: ten kilometres either way of the origin.
inline constexpr std::int64_t kMaxPositionCm = 1'000'000;
// Cell sizes (pixels) a chart accepts: far beyond the display ratios offered.
inline constexpr int kMaxCellSize = 1000;

enum class ChartSizeProblem { kNone, kCellSize, kPosition, kImage, kGrid };

// The sizes of a zone's chart, measured in 64 bits from the stored points
// before anything is built, and what is wrong with them, if anything.
struct ChartSize {
    ChartSizeProblem problem = ChartSizeProblem::kNone;
    int cellSize = 0;
    std::int64_t width = 0;  // chart extent in pixels, from (0, 0)
    std::int64_t height = 0;
    std::int64_t cols = 1;  // measuring grid nodes
    std::int64_t rows = 1;
    int point = -1;  // index of the point out of range (kPosition)
    std::int64_t pointX = 0;
    std::int64_t pointY = 0;

    bool Ok() const { return problem == ChartSizeProblem::kNone; }
    // The text for the user when the chart is refused; empty when Ok().
    std::string Message() const;
};

// Measures the chart of display item `item` for `zone` at `cellSize` pixels
// per raster step. Refused: a cell size outside 1..kMaxCellSize, a position
// beyond kMaxPositionCm, a chart image beyond kMaxImagePixels, and for the
// contour map a measuring grid beyond kMaxGridNodes. Call it before
// allocating a chart's image; the chart's computations check it themselves.
ChartSize MeasureChart(const ZoneRecord& zone, int cellSize, int item);

// Throws SizeLimitException with the message when MeasureChart refuses.
void CheckChartSize(const ZoneRecord& zone, int cellSize, int item);

}  // namespace corvane
