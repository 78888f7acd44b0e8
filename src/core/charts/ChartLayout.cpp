#include "charts/ChartLayout.h"

#include <algorithm>

#include "charts/ChartSize.h"
#include "contour/CContourValues.h"
#include "document/ZoneRecord.h"

namespace corvane {

int CellSizeFromDisplayScale(int displayScale) {
    return displayScale;
}

std::vector<PointCell> BuildPointCells(const ZoneRecord& zone, int cellSize) {
    const std::int64_t sx = std::max(zone.spacingX, 1);
    const std::int64_t sy = std::max(zone.spacingY, 1);
    const std::int64_t cell = cellSize;
    std::vector<PointCell> cells;
    cells.reserve(zone.points.size());
    for (const PointRecord& p : zone.points) {
        const std::int64_t ix = p.x / sx;
        const std::int64_t iy = p.y / sy;
        PointCell c;
        c.ix = static_cast<std::int32_t>(ix);
        c.iy = static_cast<std::int32_t>(iy);
        c.left = static_cast<std::int32_t>(ix * cell);
        c.top = static_cast<std::int32_t>(iy * cell);
        c.right = static_cast<std::int32_t>((ix + 1) * cell);
        c.bottom = static_cast<std::int32_t>((iy + 1) * cell);
        c.value = p.potential;
        cells.push_back(c);
    }
    return cells;
}

IntRect ChartExtent(const std::vector<PointCell>& cells) {
    IntRect r;
    for (const PointCell& c : cells) {
        r.right = std::max(r.right, c.right);
        r.bottom = std::max(r.bottom, c.bottom);
    }
    return r;
}

GridFrame BuildChartFrame(const ZoneRecord& zone, int cellSize, int item) {
    CheckChartSize(zone, cellSize, item);
    std::vector<PointCell> cells = BuildPointCells(zone, cellSize);
    const IntRect extent = ChartExtent(cells);
    return ComputeGridFrame(std::move(cells), extent.Width(), extent.Height(), &zone);
}

std::vector<float> DefaultSegments(int testType, int zmin, int zmax) {
    const float step = testType == 1 ? 50.0f : 100.0f;
    return SteppedLevels(static_cast<float>(zmin), static_cast<float>(zmax), step);
}

}  // namespace corvane
