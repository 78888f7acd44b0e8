#include "charts/ChartLayout.h"

#include <algorithm>

#include "contour/CContourValues.h"
#include "document/ZoneRecord.h"

namespace corvane {

int CellSizeFromDisplayScale(int displayScale) {
    return displayScale;
}

std::vector<PointCell> BuildPointCells(const ZoneRecord& zone, int cellSize) {
    const int sx = std::max(zone.spacingX, 1);
    const int sy = std::max(zone.spacingY, 1);
    std::vector<PointCell> cells;
    cells.reserve(zone.points.size());
    for (const PointRecord& p : zone.points) {
        PointCell c;
        c.ix = p.x / sx;
        c.iy = p.y / sy;
        c.left = c.ix * cellSize;
        c.top = c.iy * cellSize;
        c.right = c.left + cellSize;
        c.bottom = c.top + cellSize;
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

std::vector<float> DefaultSegments(int testType, int zmin, int zmax) {
    const float step = testType == 1 ? 50.0f : 100.0f;
    return SteppedLevels(static_cast<float>(zmin), static_cast<float>(zmax), step);
}

}  // namespace corvane
